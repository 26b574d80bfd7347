// The base-parameter stream (the "PARAM" section of a base file) on any
// bytes, read into a timetable base kept from input to input. First byte
// even: the rest is the stream. Odd: the rest replaces the bytes of a
// well-formed version 7 stream from the position its next two bytes give
// (bit 1: the stream then goes on with its own bytes, else it ends there),
// so that inputs reach the sets behind the header.
// A read that raises leaves every set, the grid and the last-run record as
// they were; a stream read cleanly is written again and reads back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "fuzz/collecte_fuzz.h"
#include "model/base/unites_modele.h"
#include "model/tests/modele_essai.h"

namespace {

std::string Ecrit(tq::TNetBase* base) {
  tq::TMemoryStream flux;
  {
    tq::TBinaryFormatter f(&flux, false, nullptr);
    tq::EcrireParametresBase(base, &f);
  }
  return std::string(flux.Contenu());
}

void Lire(tq::TNetBase* base, const std::string& octets) {
  tq::TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
  tq::TBinaryFormatter f(&flux, false, nullptr);
  tq::LireParametresBase(base, &f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  TCollecteFinEntree collecte;
  if (taille == 0) return 0;
  static essai::TTraducteurModeleEssai* traducteur = new essai::TTraducteurModeleEssai();
  static essai::TBaseModeleConnectee* connectee = new essai::TBaseModeleConnectee();
  static const std::string valide = Ecrit(connectee->base.get());
  (void)traducteur;
  TNetBase* base = connectee->base.get();

  std::string octets;
  if ((donnees[0] & 1) == 0) {
    octets.assign(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  } else {
    if (taille < 3) return 0;
    const size_t position = (donnees[1] | (donnees[2] << 8)) % (valide.size() + 1);
    const std::string reste(reinterpret_cast<const char*>(donnees + 3), taille - 3);
    octets = valide.substr(0, position) + reste;
    if ((donnees[0] & 2) && position + reste.size() < valide.size())
      octets += valide.substr(position + reste.size());
  }

  const std::string avant = Ecrit(base);
  try {
    Lire(base, octets);
  } catch (const Exception&) {
    if (Ecrit(base) != avant) __builtin_trap();
    connectee->envoyees.clear();
    return 0;
  }
  // Nothing is sent while a stream is read.
  if (!connectee->envoyees.empty()) __builtin_trap();
  const std::string premier = Ecrit(base);
  try {
    Lire(base, premier);
  } catch (const Exception&) {
    __builtin_trap();
  }
  if (Ecrit(base) != premier) __builtin_trap();
  return 0;
}

// The single base file on any bytes, read again from the data server's
// stream value (its Int32 size put first) into a base of two tables made
// for the input and freed after it with the temporary objects it left, so
// that no input keeps memory for the next. Every input ends in a
// base read, or an exception of ours that leaves the base empty (no
// parameters, no record). A base read cleanly and written cleanly reads
// its own bytes back without an exception. First byte: ignored (room for
// other modes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/flux/flux.h"
#include "fuzz/collecte_fuzz.h"
#include "replica/tests/entites_decrites_essai.h"

namespace {

// The base's bytes as a stream value, read again into the base.
tq::Ref<tq::IResultat> RelireValeurFuzz(tq::essai::TBaseFichierEssai& base, const void* octets, size_t taille) {
  tq::TMemoryStream flux;
  tq::TBinaryFormatter f(&flux, false, nullptr);
  f.EcrireInteger(static_cast<int32_t>(taille));
  flux.Write(octets, static_cast<int32_t>(taille));
  flux.SetPosition(0);
  return tq::Ref<tq::IResultat>(base.Relire(&f, nullptr));
}

bool EstVideFuzz(tq::essai::TBaseFichierEssai& base) {
  if (base.Parametres()) return false;
  for (int32_t i = 0; i < base.NombreTables(); ++i)
    if (base.GetTable(i)->NombreArticles() != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0 || taille > (size_t{1} << 24)) return 0;
  TCollecteFinEntree collecte;
  std::unique_ptr<essai::TBaseFichierEssai> base = essai::BaseFichierVide();
  Ref<IResultat> lu;
  try {
    lu = RelireValeurFuzz(*base, donnees + 1, taille - 1);
  } catch (const Exception&) {
    if (!EstVideFuzz(*base)) __builtin_trap();
    return 0;
  }
  if (lu && lu->EstErreur()) return 0;
  TMemoryStream ecrit;
  {
    TBinaryFormatter f(&ecrit, false, nullptr);
    try {
      Ref<IResultat> r(base->Ecrire(&f, nullptr));
      if (r && r->EstErreur()) return 0;
    } catch (const Exception&) {
      return 0;
    }
  }
  // The value written, without its size, read back.
  const std::string_view valeur = ecrit.Contenu();
  if (valeur.size() < 4) __builtin_trap();
  try {
    Ref<IResultat> relu = RelireValeurFuzz(*base, valeur.data() + 4, valeur.size() - 4);
  } catch (const Exception&) {
    __builtin_trap();
  }
  return 0;
}

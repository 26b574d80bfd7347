// The whole user parameters stream from any bytes. First byte even: the
// stream as it stands; odd: a well-formed current stream whose bytes from
// the position given by bytes 1-2 are replaced by the rest of the input.
// Read into a base of a few subjects and courses kept from input to input,
// its settings set back to their defaults after each;
// every input ends read or in an exception of ours, the stream never stands
// past its end, and the settings read, once written, read again up to the
// closing block of what was written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/collecteur/ramasse_miettes.h"
#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "fuzz/application_fuzz.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/settings/flux_parametres_utilisateur.h"
#include "model/settings/sup_net_base_utilisateur.h"

namespace tq {
namespace {

std::string Ecrire(TSupNetBase* base) {
  TMemoryStream flux;
  if (!EcrireParametresUtilisateur(base, flux)) return {};
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// The base, with two subjects and three courses, and a stream it wrote.
TSupNetBase* Preparer(std::string& bienForme) {
  static TSupNetBase* base = nullptr;
  static std::string flux;
  if (!base) {
    base = BaseApplicationFuzz();
    if (!base) __builtin_trap();
    TNetXi* matieres = base->ChercherTable("MATIERE");
    TNetXi* cours = base->ChercherTable("COURS");
    for (int i = 0; i < 2; ++i) {
      TypeMatiereMemoire m{};
      m.Code[0] = 1;
      m.Code[1] = static_cast<uint8_t>('A' + i);
      uint32_t article = 0;
      Ref<IResultat> r(matieres->CreerArticle(&m, article));
    }
    for (int i = 0; i < 3; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      c.Duree = 1;
      uint32_t article = 0;
      Ref<IResultat> r(cours->CreerArticle(&c, article));
    }
    InitialiserParametresUtilisateur(base);
    flux = Ecrire(base);
  }
  bienForme = flux;
  return base;
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  std::string octets;
  TSupNetBase* base = Preparer(octets);
  if ((donnees[0] & 1) == 0 || taille < 3) {
    octets.assign(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  } else {
    const size_t position = (static_cast<size_t>(donnees[1]) | static_cast<size_t>(donnees[2]) << 8) % (octets.size() + 1);
    octets.replace(position, std::string::npos, reinterpret_cast<const char*>(donnees + 3), taille - 3);
  }
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
  try {
    LireParametresUtilisateur(base, flux, nullptr);
  } catch (const Exception&) {
    InitialiserParametresUtilisateur(base);
  }
  if (flux.Position() > flux.Size()) __builtin_trap();
  const std::string ecrit = Ecrire(base);
  if (!ecrit.empty()) {
    TMemoryStream relu;
    relu.Write(ecrit.data(), static_cast<int32_t>(ecrit.size()));
    relu.SetPosition(0);
    LireParametresUtilisateur(base, relu, nullptr);
    // Everything but the closing 4-byte block and its size.
    if (relu.Position() != relu.Size() - 8) __builtin_trap();
  }
  // The base goes back to its defaults: no input keeps what it read for the
  // next; and the server's loop collects its temporary results at each turn.
  InitialiserParametresUtilisateur(base);
  TSingletonRamasseMiettes::Collecter();
  return 0;
}

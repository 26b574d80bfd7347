// The four visibility blocks of the user-parameter stream on any bytes, in
// their order (subjects, resources, students, preferences), read into a
// base of a few subjects and resources kept from input to input, its
// tables made again empty first unless the first byte is odd. A table
// never holds a record whose subject, resource or user group is missing,
// nor more records than the input could carry; the stream never stands
// past its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"
#include "model/entities/visibilite.h"
#include "model/entities/visibilite_eleves.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace {

using tq::essai::TBaseModeleEssai;

TBaseModeleEssai* BaseVisibiliteFuzz() {
  static TBaseModeleEssai* base = [] {
    using namespace tq;
    auto* b = new TBaseModeleEssai();
    b->SetVersionBase(essai::VersionModeleEssai(7, 0, 7, 5), true);
    b->CreerParametresBase();
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = 2;
    g.Nom = Type_ChaineCourte32::DepuisTexte("G2");
    BaseUtilisateurs().AjouterGroupe(g);
    for (int i = 0; i < 3; ++i) {
      TypeMatiereMemoire m;
      InitialiserMatiere(m);
      SetLibelleMatiere(m, "M" + std::to_string(i));
      uint32_t article = 0;
      Ref<IResultat>(b->ChercherTable("MATIERE")->CreerArticle(&m, article));
      TypeRessourceMemoire r{};
      r.Genre = static_cast<uint8_t>(i);
      r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(i));
      Ref<IResultat>(TableRessourcesDe(b)->CreerArticle(&r, article));
    }
    return b;
  }();
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  TBaseModeleEssai* base = BaseVisibiliteFuzz();
  if ((donnees[0] & 1) == 0) CreerCachesModules(base);
  const uint32_t avant = XiNombreArticles(VisibiliteMatieres(base)) + XiNombreArticles(VisibiliteRessources(base)) +
                         XiNombreArticles(VisibiliteEleves(base)) + XiNombreArticles(PreferencesVisibilite(base));
  TMemoryStream flux;
  flux.Write(donnees + 1, static_cast<int32_t>(taille - 1));
  flux.SetPosition(0);
  LireVisibiliteMatieres(base, flux);
  LireVisibiliteRessources(base, flux);
  LireVisibiliteEleves(base, flux);
  LirePreferencesVisibilite(base, flux);
  if (flux.Position() > flux.Size()) __builtin_trap();
  // No student table and one user group: no student record, one preference
  // at most; three subjects and three resources.
  if (XiNombreArticles(VisibiliteEleves(base)) != 0 || XiNombreArticles(PreferencesVisibilite(base)) > 1 ||
      XiNombreArticles(VisibiliteMatieres(base)) > 3 || XiNombreArticles(VisibiliteRessources(base)) > 3)
    __builtin_trap();
  const uint32_t apres = XiNombreArticles(VisibiliteMatieres(base)) + XiNombreArticles(VisibiliteRessources(base)) +
                         XiNombreArticles(PreferencesVisibilite(base));
  if (apres > avant + taille / 8) __builtin_trap();
  return 0;
}

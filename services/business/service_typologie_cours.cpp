/*
 * Creates, edits and deletes course typologies in their table, one record per typology. The
 * single-typology operations open a TOperationService first; creation and structure change, which
 * may write several times, also hold a TGardeTransaction. Refusals are raised through Declencher
 * before the operation's first write, so a result that comes back empty stands for success. Array
 * deletion passes the numbers to the single deletion, which keeps the same checks for both.
 */
#include "services/business/service_typologie_cours.h"

#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cours.h"
#include "model/entities/typologie_cours.h"
#include "replica/base/net_xi.h"
#include "services/business/cascades.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

// The record is written twice: creation gives the number, then the duration is filled in and saved
// under that number.
Ref<IResultat> TServiceTypologieCours::Creer(const std::string& ANom, TypeStructureTypologie AStructure,
                                             uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // The guard receives resultat, so resultat is declared first: locals are destroyed in reverse
  // order and it must outlive the guard.
  TGardeTransaction transaction(*this, resultat);
  if (ANom.empty()) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  TNetTypologieCours* typologies = GetNetTypologieCours();
  TypeTypologieCoursMemoire t;
  InitialiserTypologie(t);
  t.Nom = ChaineCourte13DeTexte(ANom);
  t.Structure = AStructure;
  CreerArticle(typologies, &t, ANumeroCree);
  // The default record keeps the duration that initialisation gave it; another record takes
  // DureeTypologieAucun, which needs the second write.
  if (!typologies->EstEnregistrementParDefaut(&t)) {
    t.Duree = DureeTypologieAucun();
    ModifierArticle(typologies, ANumeroCree, &t);
  }
  return resultat;
}

Ref<IResultat> TServiceTypologieCours::ModifierNom(uint32_t ANumeroTypologieCours, const std::string& ANom) {
  TOperationService operation;
  // Renaming and deletion pass the flag against the default article, while duration, structure and
  // colour pass 0.
  ChangerArticle<TypeTypologieCoursMemoire>(GetNetTypologieCours(), ANumeroTypologieCours, kRefuserArticleParDefaut,
                                            [&](TypeTypologieCoursMemoire& t) { t.Nom = ChaineCourte13DeTexte(ANom); });
  return nullptr;
}

Ref<IResultat> TServiceTypologieCours::ModifierDuree(uint32_t ANumeroTypologieCours, int32_t ADuree) {
  TOperationService operation;
  ChangerArticle<TypeTypologieCoursMemoire>(GetNetTypologieCours(), ANumeroTypologieCours, 0,
                                            [&](TypeTypologieCoursMemoire& t) { t.Duree = ADuree; });
  return nullptr;
}

Ref<IResultat> TServiceTypologieCours::ModifierStructure(uint32_t ANumeroTypologieCours,
                                                         TypeStructureTypologie AStructure) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // One walk of the contributions serves both steps.
  std::vector<uint32_t> apports;
  // The list is taken before any write, because it decides the refusal below and then drives the
  // clean-up.
  ListerApportsDeTypologie(ANumeroTypologieCours, apports);
  // A typology with 2 contributions cannot go to ST_Aucune; with none, the change goes on and the
  // clean-up loop has nothing to visit.
  if (AStructure == ST_Aucune && !apports.empty())
    Ref<IResultat>(Nouveau<TResultatBaseModificationImpossible>())->Declencher();
  TNetTypologieCours* typologies = GetNetTypologieCours();
  TypeTypologieCoursMemoire t;
  LireArticle(typologies, ANumeroTypologieCours, 0, &t);
  // t still holds the stored structure here, so this test must stay before the assignment. Asking
  // for the same structure leaves the personalisations alone, though the record is saved again.
  if (AStructure != t.Structure)
    for (const uint32_t a : apports) EnleverPersonnalisationsDApport(ListeProxies(), a);
  t.Structure = AStructure;
  ModifierArticle(typologies, ANumeroTypologieCours, &t);
  return resultat;
}

Ref<IResultat> TServiceTypologieCours::ModifierCouleur(uint32_t ANumeroTypologieCours, int32_t ACouleur) {
  TOperationService operation;
  // The colour is stored unsigned with the same 32 bits: -1 becomes 0xFFFFFFFF.
  ChangerArticle<TypeTypologieCoursMemoire>(
      GetNetTypologieCours(), ANumeroTypologieCours, 0,
      [&](TypeTypologieCoursMemoire& t) { t.Couleur = static_cast<uint32_t>(ACouleur); });
  return nullptr;
}

Ref<IResultat> TServiceTypologieCours::Supprimer(uint32_t ANumeroTypologieCours) {
  TOperationService operation;
  TNetTypologieCours* typologies = GetNetTypologieCours();
  VerifierArticle(typologies, ANumeroTypologieCours, kRefuserArticleParDefaut);
  std::vector<uint32_t> porteurs;
  // Just the counts matter, porteurs being a scratch list. With 1 course the contributions are not
  // even listed; with 0 courses and 2 contributions the deletion is still refused.
  if (ListerCoursDeTypologie(ANumeroTypologieCours, porteurs) > 0 ||
      ListerApportsDeTypologie(ANumeroTypologieCours, porteurs) > 0)
    Ref<IResultat>(Nouveau<TResultatBaseAnnulationElementAffecteAAutreElement>())->Declencher();
  SupprimerArticle(typologies, ANumeroTypologieCours);
  return nullptr;
}

Ref<IResultat> TServiceTypologieCours::SupprimerTableau(TArrayOfNumero* ATableauTypologieCours,
                                                        TypeOptionOperationTableau AOption) {
  const std::vector<uint32_t> articles = ArticlesDuTableau(ATableauTypologieCours);
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // The second parameter of the callback is left unnamed, as a deletion has no new number to give
  // back.
  return ExecuterTableau(
      GetNetTypologieCours(), articles, AOption, [this](uint32_t t, uint32_t&) { return Supprimer(t); }, options);
}

void TServiceTypologieCours::DeclarerProxies() {
  // The IID is the key under which clients look the service up, so both sides must use the same
  // one.
  DeclarerProxy(IServiceTypologieCours::IID, NouveauProxyArticles(InfoInterface<IServiceTypologieCours>()));
}

TQ_DECLARER_CLASSE(TServiceTypologieCours);

namespace {
// The constant exists for its initialiser, which registers the factory during static
// initialisation.
const bool gTypologieCoursRecense = RecenserService(42, &FabriquerService<TServiceTypologieCours>);
}  // namespace

}  // namespace tq

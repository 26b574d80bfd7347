/*
 * Keeps a grouping's components and its courses in step. Adding or removing a component first
 * checks the kinds of both resources, then changes the relation between them, then carries the
 * change to the grouping's courses through the course service, all inside one transaction.
 * Creation and the head count recount lean on the inherited resource operations.
 */
#include "services/business/service_groupe.h"

#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/ressource.h"
#include "model/walks/composantes_groupe.h"
#include "model/walks/parcours_relations.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_cours.h"

namespace tq {

Ref<IResultat> TServiceGroupe::Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                                     uint32_t& ANumeroCree) {
  TOperationService operation;
  // The result is dropped and null returned, so the caller learns of a refusal only if it is
  // raised as an exception.
  Ref<IResultat> ignore = CreerRessource(TypeGenreRessource::Groupe, ACode, ANom, "", 0, true, AEffectif, ANumeroCree);
  return nullptr;
}

// Accepts a class, a TD group or an option as component, and a grouping as the other resource. Two
// numbers passed in the wrong order are therefore refused, as is a grouping put inside another.
void TServiceGroupe::LireComposanteEtGroupe(uint32_t composante, uint32_t groupe) {
  TypeRessourceMemoire c, g;
  LireRessource(composante, 0, c);
  LireRessource(groupe, 0, g);
  const bool composanteValide = c.Genre == GenreClasse || c.Genre == GenreTD || c.Genre == GenreOption;
  if (!composanteValide || g.Genre != GenreGroupe) RefuserAvec<TResultatBaseContexteIncorrect>();
}

// Collects the grouping's courses over the valid weeks, then reads each one to drop the parents.
// If 10 is a CoursPere and 11 and 12 are not, the answer is 11 and 12.
std::vector<uint32_t> TServiceGroupe::CoursSuivantLeGroupe(uint32_t groupe) {
  std::vector<uint32_t> tous, suivants;
  CollecterCoursDeRessourceDomaine(&BaseCouranteTQ(), groupe, TypeDomaine{kSemainesValides}, tous);
  TNetCours* cours = GetNetCours();
  for (uint32_t c : tous) {
    TypeCoursMemoire e;
    LireArticle(cours, c, 0, &e);
    if (e.Parente != CoursPere) suivants.push_back(c);
  }
  return suivants;
}

Ref<IResultat> TServiceGroupe::AjouterComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  LireComposanteEtGroupe(ANumeroRessource, ANumeroGroupe);
  if (VerifierAjoutComposante(ANumeroRessource, ANumeroGroupe) != kComposanteAcceptee)
    RefuserAvec<TResultatBaseCreationImpossible>();
  // The relation is written before the courses are visited, and a protected course may still
  // refuse further down: the transaction is what ties the two together. The relation's number is
  // not needed afterwards.
  uint32_t relation = 0;
  Ref<IResultat> ignore = CreerRelationRessources(ANumeroGroupe, ANumeroRessource, relation, false);
  Ref<IServiceCours> service;
  GetServiceCoursDeListe(ListeProxies(), service);
  // The list is a separate vector built beforehand, so changing the courses does not disturb the
  // loop.
  for (uint32_t c : CoursSuivantLeGroupe(ANumeroGroupe)) {
    if (!EstCoursProtegePourUtilisateur(c)) {
      // The result is dropped: one returned by the course service does not stop the remaining
      // courses.
      Ref<IResultat> r = service->AjouterRessourceNumero(c, ANumeroRessource, DOMAINE_COMPLET, true);
      continue;
    }
    if (!EstGroupeCoursIncoherentArticle(c, true)) RefuserAvec<TResultatBaseCreationImpossible>();
  }
  return resultat;
}

Ref<IResultat> TServiceGroupe::SoustraireComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // Asked of the grouping alone, before either kind is read. When both this test and the kinds
  // would fail, the caller gets TResultatBaseSuppressionImpossible.
  if (!PeutSoustraireComposante(ANumeroGroupe)) RefuserAvec<TResultatBaseSuppressionImpossible>();
  // Both kinds, as for an addition: a teacher is never a component.
  LireComposanteEtGroupe(ANumeroRessource, ANumeroGroupe);
  Ref<IResultat> ignore = SupprimerRelationsEntreLesRessources(ANumeroGroupe, ANumeroRessource);
  Ref<IServiceCours> service;
  GetServiceCoursDeListe(ListeProxies(), service);
  for (uint32_t c : CoursSuivantLeGroupe(ANumeroGroupe)) {
    if (EstCoursProtegePourUtilisateur(c)) continue;
    Ref<IResultat> r =
        service->SoustraireRessourceNumero(c, ANumeroRessource, DOMAINE_COMPLET, DOMAINE_COMPLET, 0, false);
  }
  return resultat;
}

Ref<IResultat> TServiceGroupe::MettreAJourEffectifCalculeTousLesGroupes(TypeOptionOperationTableau AOption) {
  TOperationService operation;
  std::vector<uint32_t> groupes;
  ListerRessourcesNonParDefaut(GenreGroupe, groupes);
  // Each grouping is recounted on its own, and AOption is left to ModifierTableau. Groupings that
  // are default resources are not in the list.
  return ModifierTableau(groupes, AOption, [&](uint32_t g) -> Ref<IResultat> {
    RecalculerEffectifGroupe(g);
    return nullptr;
  });
}

void TServiceGroupe::DeclarerProxies() {
  DeclarerProxy(IServiceGroupe::IID, NouveauProxyArticles(InfoInterface<IServiceGroupe>()));
}

TQ_DECLARER_CLASSE(TServiceGroupe);

namespace {
const bool gGroupeRecense = RecenserService(17, &FabriquerService<TServiceGroupe>);
}  // namespace

}  // namespace tq

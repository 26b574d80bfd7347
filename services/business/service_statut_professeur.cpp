/*
 * Manages teacher statuses: creation, changes of a single figure, changes of the weeks a status
 * applies to, and deletion. The simple setters share ModifierChamp, which does the read, change
 * and write for them. Deleting a status is the long path: a replacement is found, the teachers are
 * moved to it through the teacher service, the record is removed, and a new default is chosen if
 * the deleted one held that flag. Array forms call the single forms for each number, so both
 * follow the same rules.
 */
#include "services/business/service_statut_professeur.h"

#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/resultats/catalogue.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_professeur.h"

namespace tq {

Ref<IResultat> TServiceStatutProfesseur::Creer(const std::string& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
                                               uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeStatutProfesseurMemoire s;
  // Fills the record first; the name and the three figures from the caller then replace what it
  // set. The fields with no parameter here, such as T2Forfait or the weeks, keep their initial
  // values.
  InitialiserEnregistrementStatut(s);
  SetNomStatut(s, ANom);
  s.QuotiteAnnuelle = AQuotite;
  s.T1 = AT1;
  s.T3 = AT3;
  CreerArticle(GetNetStatutProfesseur(), &s, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceStatutProfesseur::ModifierNom(uint32_t ANumeroStatutProfesseur, const std::string& ANom) {
  TOperationService operation;
  TNetStatutProfesseur* statuts = GetNetStatutProfesseur();
  TypeStatutProfesseurMemoire s;
  LireArticle(statuts, ANumeroStatutProfesseur, kRefuserArticleParDefaut, &s);
  SetNomStatut(s, ANom);
  ModifierArticle(statuts, ANumeroStatutProfesseur, &s);
  return nullptr;
}

// The change is a plain function pointer, so the lambdas passed in must capture nothing; the new
// value travels separately as valeur. The read passes 0 where ModifierNom passes
// kRefuserArticleParDefaut, so the figures of a built-in status can be changed although its name
// cannot.
Ref<IResultat> TServiceStatutProfesseur::ModifierChamp(uint32_t statut,
                                                       void (*change)(TypeStatutProfesseurMemoire&, int32_t),
                                                       int32_t valeur) {
  TOperationService operation;
  TNetStatutProfesseur* statuts = GetNetStatutProfesseur();
  TypeStatutProfesseurMemoire s;
  LireArticle(statuts, statut, 0, &s);
  change(s, valeur);
  ModifierArticle(statuts, statut, &s);
  return nullptr;
}

Ref<IResultat> TServiceStatutProfesseur::ModifierQuotite(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) {
  return ModifierChamp(
      ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.QuotiteAnnuelle = v; }, AQuotite);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierT1(uint32_t ANumeroStatutProfesseur, int32_t AT1) {
  return ModifierChamp(ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.T1 = v; }, AT1);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierT2Forfait(uint32_t ANumeroStatutProfesseur, int32_t AT2Forfait) {
  return ModifierChamp(
      ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.T2Forfait = v; }, AT2Forfait);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierT3(uint32_t ANumeroStatutProfesseur, int32_t AT3) {
  return ModifierChamp(ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.T3 = v; }, AT3);
}

// The bool passes through ModifierChamp as an int32_t and is stored as 1 or 0. Since only this one
// record is written, a caller moving the default must clear the old holder itself, as
// RetablirStatutParDefaut does.
Ref<IResultat> TServiceStatutProfesseur::ModifierDefaut(uint32_t ANumeroStatutProfesseur, bool ADefaut) {
  return ModifierChamp(
      ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.Defaut = v ? 1 : 0; }, ADefaut);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierMaxT1ParSemaine(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) {
  return ModifierChamp(
      ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.MaxT1ParSemaine = v; }, AMaxT1);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierMaxT1ParCycle(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) {
  return ModifierChamp(
      ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.MaxT1ParCycle = v; }, AMaxT1);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierQuotiteHebdo(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) {
  return ModifierChamp(
      ANumeroStatutProfesseur, [](TypeStatutProfesseurMemoire& s, int32_t v) { s.QuotiteHebdomadaire = v; },
      AQuotite);
}

Ref<IResultat> TServiceStatutProfesseur::ModifierDomaineApplication(uint32_t ANumeroStatutProfesseur,
                                                                    const TypeDomaineHebdomadaire& ADomaine) {
  TOperationService operation;
  const TypeDomaine domaine = DomaineDepuisHebdomadaire(ADomaine);
  // Returns before the record is read, so with an empty set even the status number goes unchecked.
  if (domaine.EstVide()) return nullptr;
  TNetStatutProfesseur* statuts = GetNetStatutProfesseur();
  TypeStatutProfesseurMemoire s;
  LireArticle(statuts, ANumeroStatutProfesseur, 0, &s);
  s.DomaineApplication = domaine;
  ModifierArticle(statuts, ANumeroStatutProfesseur, &s);
  return nullptr;
}

// Adds and removes weeks relative to what each status already has, so statuses with different
// weeks stay different. The two sets are converted once, outside the loop. The lambda holds
// references to locals of this method and may therefore run only while the call lasts.
Ref<IResultat> TServiceStatutProfesseur::ModifierDomaineApplicationTableau(const TypeDomaineHebdomadaire& ADomAAjouter,
                                                                           const TypeDomaineHebdomadaire& ADomAEnlever,
                                                                           TArrayOfNumero* ATabStatutsProf,
                                                                           TypeOptionOperationTableau AOption) {
  TOperationService operation;
  const uint64_t ajout = DomaineDepuisHebdomadaire(ADomAAjouter).Bits;
  const uint64_t retrait = DomaineDepuisHebdomadaire(ADomAEnlever).Bits;
  TNetStatutProfesseur* statuts = GetNetStatutProfesseur();
  return ExecuterTableau(statuts, ArticlesDuTableau(ATabStatutsProf), AOption, [&](uint32_t a, uint32_t&) {
    TypeStatutProfesseurMemoire s;
    LireArticle(statuts, a, 0, &s);
    // Removal is applied after addition, so a week present in both sets ends up removed. With
    // current bits 0110, ajout 1000 and retrait 0010, the union is 1110 and the result 1100,
    // provided kSemainesValides holds those bits. If nothing remains, ModifierDomaineApplication
    // leaves the status with its old weeks.
    const TypeDomaine nouveau{((s.DomaineApplication.Bits | ajout) & ~retrait) & kSemainesValides};
    return ModifierDomaineApplication(a, DomaineVersHebdomadaire(nouveau));
  });
}

Ref<IResultat> TServiceStatutProfesseur::Supprimer(uint32_t ANumeroStatutProfesseur) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // Teachers moved before a failing one would stay on the replacement.
  TGardeTransaction transaction(*this, resultat);
  TNetStatutProfesseur* statuts = GetNetStatutProfesseur();
  TypeStatutProfesseurMemoire s;
  // Besides refusing a built-in status, this read keeps a copy of the record: s.Defaut is needed
  // after the deletion, when the record can no longer be read.
  LireArticle(statuts, ANumeroStatutProfesseur, kRefuserArticleParDefaut, &s);
  // The deleted status itself is no replacement: its teachers would be
  // left on a status that no longer exists.
  const uint32_t remplacant = statuts->ChercherStatutProfesseur(kCibleRatioStatutParDefaut, ANumeroStatutProfesseur);
  // Tested before any teacher is moved, and also when the status has no teachers, so the last
  // remaining status cannot be deleted.
  if (!remplacant) RefuserAvec<TResultatBaseSuppressionImpossible>();
  // The teacher service is fetched only when there is somebody to move. The numbers are listed
  // beforehand because each ModifierStatut changes which teachers belong to the status.
  if (std::vector<uint32_t> professeurs; ListerProfesseursDuStatut(ANumeroStatutProfesseur, professeurs) > 0) {
    Ref<IServiceProfesseur> service;
    GetServiceProfesseurDeListe(ListeProxies(), service);
    for (uint32_t p : professeurs) service->ModifierStatut(p, remplacant, true);
  }
  SupprimerArticle(statuts, ANumeroStatutProfesseur);
  // Must follow SupprimerArticle: the search made there excludes no number, and would otherwise be
  // able to pick the status being deleted.
  if (s.Defaut) RetablirStatutParDefaut();
  return resultat;
}

// Searches with the same target ratio as Supprimer, so the status that received the teachers is
// normally the one that becomes the default.
void TServiceStatutProfesseur::RetablirStatutParDefaut() {
  TNetStatutProfesseur* statuts = GetNetStatutProfesseur();
  const uint32_t nouveau = statuts->ChercherStatutProfesseur(kCibleRatioStatutParDefaut);
  if (!nouveau) return;
  // A failure here leaves the deletion done, as the client routines would.
  try {
    // The current holder is cleared before the new one is set. If both are the same status, this
    // order still leaves it flagged; the reverse order would end with the flag off. A zero from
    // GetStatutParDefaut means there is nothing to clear.
    if (const uint32_t actuel = statuts->GetStatutParDefaut()) ModifierDefaut(actuel, false);
    ModifierDefaut(nouveau, true);
  } catch (const EResultat&) {
  }
}

Ref<IResultat> TServiceStatutProfesseur::SupprimerTableau(TArrayOfNumero* ATableauStatuts,
                                                          TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // Statuses are deleted one after another, each looking for its replacement among those left at
  // that moment. If A and B are both listed and B is nearest the ratio, the teachers of A go to B,
  // then move again when B is deleted.
  return ExecuterTableau(
      GetNetStatutProfesseur(), ArticlesDuTableau(ATableauStatuts), AOption,
      [this](uint32_t a, uint32_t&) { return Supprimer(a); }, options);
}

void TServiceStatutProfesseur::DeclarerProxies() {
  DeclarerProxy(IServiceStatutProfesseur::IID, NouveauProxyArticles(InfoInterface<IServiceStatutProfesseur>()));
}

TQ_DECLARER_CLASSE(TServiceStatutProfesseur);

namespace {
const bool gStatutProfesseurRecense = RecenserService(39, &FabriquerService<TServiceStatutProfesseur>);
}  // namespace

}  // namespace tq

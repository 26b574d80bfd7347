/*
 * Implements three separate services: countries, curriculum personalisations and web-publication
 * variables. Their methods follow one pattern: open an operation, check or read the records
 * involved, change the memory copy and write it back. Work that touches several records runs under
 * a transaction guard, as in deleting a country or spreading a personalisation over the parts of a
 * class. The mass removals first list the record numbers, then apply a single-record method to
 * each through ExecuterTableau. A null result means there is nothing to report.
 */
#include "services/business/service_pays.h"

#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/eleve.h"
#include "model/entities/lieu.h"
#include "model/entities/pays.h"
#include "model/entities/publication_internet.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_lieu.h"

namespace tq {

// ------------------------------------------------------------ the countries

Ref<IResultat> TServicePays::Creer(const std::string& ANom, const std::string& ANationalite, const std::string& ACode,
                                   uint32_t& ANumeroCree) {
  TOperationService operation;
  TypePaysMemoire p;
  // Gives the fields that are not set below their starting values before the record is written.
  InitialiserPays(p);
  p.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  p.Nationalite = Type_ChaineCourte30::DepuisTexte(ANationalite);
  // ModifierCode uses the same conversion, so a code is stored alike whether it is given at
  // creation or later.
  p.Code = ChaineVersCodePays(ACode);
  CreerArticle(GetNetPays(), &p, ANumeroCree);
  return nullptr;
}

// Common path of the three field changes. The callers' lambdas hold references to their own
// arguments, so changer must be run before this method returns and must not be kept.
Ref<IResultat> TServicePays::ModifierChamp(uint32_t pays, const std::function<void(TypePaysMemoire&)>& changer) {
  TOperationService operation;
  ChangerArticle<TypePaysMemoire>(GetNetPays(), pays, 0, changer);
  return nullptr;
}

Ref<IResultat> TServicePays::ModifierNom(uint32_t ANumeroPays, const std::string& ANomPays) {
  return ModifierChamp(ANumeroPays, [&](TypePaysMemoire& p) { p.Nom = Type_ChaineCourte30::DepuisTexte(ANomPays); });
}

Ref<IResultat> TServicePays::ModifierNationalite(uint32_t ANumeroPays, const std::string& ANationalitePays) {
  return ModifierChamp(ANumeroPays,
                       [&](TypePaysMemoire& p) { p.Nationalite = Type_ChaineCourte30::DepuisTexte(ANationalitePays); });
}

Ref<IResultat> TServicePays::ModifierCode(uint32_t ANumeroPays, const std::string& ACodePays) {
  return ModifierChamp(ANumeroPays, [&](TypePaysMemoire& p) { p.Code = ChaineVersCodePays(ACodePays); });
}

// Moves the places and students of the country to the default country, then deletes it. The
// deletion comes last so that none of the listed records is left pointing at a deleted country.
Ref<IResultat> TServicePays::Supprimer(uint32_t ANumeroPays) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetPays* table = GetNetPays();
  // Checked before the moves, so an unknown number is refused without touching a place or a
  // student.
  VerifierArticle(table, ANumeroPays, 0);
  // The condition itself fills the list and tests the count, so the place service is fetched only
  // when there is something to move.
  if (std::vector<uint32_t> lieux; ListerLieuxDuPays(ANumeroPays, lieux) > 0) {
    Ref<IServiceLieu> service;
    GetServiceLieuDeListe(ListeProxies(), service);
    resultat = service->ModifierPaysTableau(lieux, GetPaysParDefaut(), OOT_AnnulerSiErreur);
  }
  if (std::vector<uint32_t> eleves; ListerElevesDuPays(ANumeroPays, eleves) > 0) {
    Ref<IServiceEleve> service;
    GetServiceEleveDeListe(ListeProxies(), service);
    resultat = service->ModifierPaysTableau(eleves, GetPaysParDefaut(), OOT_AnnulerSiErreur);
  }
  SupprimerArticle(table, ANumeroPays);
  return resultat;
}

void TServicePays::DeclarerProxies() {
  DeclarerProxy(IServicePays::IID, NouveauProxyArticles(InfoInterface<IServicePays>()));
}

// ------------------------------------------ the curriculum personalisations

uint32_t TServicePersonnalisationCursus::LireCursusRessource(uint32_t ressource) {
  TypeRessourceMemoire r;
  LireArticle(GetNetRessource(), ressource, 0, &r);
  return r.Eleves.Cursus;
}

// Finds the record of the pair (ressource, apport) or creates it, and returns its number either
// way. Going through this method keeps one record per pair, which both CreerOuModifier and
// CreerOuModifierCoche then share.
uint32_t TServicePersonnalisationCursus::PersonnaliserRessource(
    uint32_t ressource, uint32_t apport, const std::function<void(TypeRelationApportPeriodeMemoire&)>& changer) {
  TNetRelationApportPeriode* table = GetNetRelationApportPeriode();
  TypeRelationApportPeriodeMemoire p;
  if (uint32_t trouvee = ChercherPersonnalisationCursus(ressource, apport)) {
    LireArticle(table, trouvee, 0, &p);
    // changer works on the stored values, so fields it leaves alone survive: ticking an existing
    // personalisation keeps its calendar and period.
    changer(p);
    ModifierArticle(table, trouvee, &p);
    return trouvee;
  }
  // The copy is reset and the pair filled in before changer runs. A pair first created by
  // CreerOuModifierCoche therefore has no calendar or period set.
  p = TypeRelationApportPeriodeMemoire{};
  p.Ressource = ressource;
  p.Apport = apport;
  changer(p);
  uint32_t creee = 0;
  CreerArticle(table, &p, creee);
  return creee;
}

Ref<IResultat> TServicePersonnalisationCursus::CreerOuModifier(uint32_t ANumeroRessource, uint32_t ANumeroApportMatiere,
                                                               uint32_t ANumeroCalendrier, uint32_t ANumeroPeriode,
                                                               uint32_t& ANumeroCree) {
  // Writes the calendar and period on the resource itself, or, for a class whose contribution is
  // taught in parts, on each of its TDs or options by calling itself once per part. The guard
  // makes those calls one unit, so a refusal at the third part also undoes the first two.
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRessource* ressources = GetNetRessource();
  VerifierArticle(ressources, ANumeroRessource, 0);
  TypeApportMatiereMemoire a;
  LireArticle(GetNetApportMatiere(), ANumeroApportMatiere, 0, &a);
  // Only the calendar is checked with kAccepterNul: a personalisation may have no calendar, the
  // state that MettreA0Calendrier also produces.
  VerifierArticle(GetNetCalendrier(), ANumeroCalendrier, kAccepterNul);
  TypeRessourceMemoire r;
  LireArticle(ressources, ANumeroRessource, 0, &r);
  const uint8_t structure = GetStructureTypologie(a.Typologie);
  // Two cases are written directly: a resource that is not a class, whatever the structure, and a
  // class whose contribution is for the whole class. The first also stops the recursion, since the
  // TDs and options listed below are not classes.
  if (r.Genre != GenreClasse || structure == ST_Classe) {
    ANumeroCree =
        PersonnaliserRessource(ANumeroRessource, ANumeroApportMatiere, [&](TypeRelationApportPeriodeMemoire& p) {
          p.Calendrier = ANumeroCalendrier;
          p.Periode = ANumeroPeriode;
        });
    return resultat;
  }
  std::vector<uint32_t> parties;
  // Every structure other than ST_Classe and ST_Td is treated as options.
  if (structure == ST_Td)
    ListerTDDeClasse(ANumeroRessource, parties);
  else
    ListerOptionsDeClasse(ANumeroRessource, parties);
  for (const uint32_t partie : parties) {
    // A part must follow the same curriculum as its class. The check is made part by part inside
    // the loop, so earlier parts may already be written when it raises its refusal.
    if (LireCursusRessource(partie) != r.Eleves.Cursus)
      Ref<IResultat>(Nouveau<TResultatBaseRessourceErronnee>())->Declencher();
    // Each call overwrites ANumeroCree, so with three TDs the caller receives the number of the
    // third one's personalisation. If the class has no parts, the loop does not run and
    // ANumeroCree keeps the value it came in with.
    CreerOuModifier(partie, ANumeroApportMatiere, ANumeroCalendrier, ANumeroPeriode, ANumeroCree);
  }
  return resultat;
}

Ref<IResultat> TServicePersonnalisationCursus::CreerOuModifierCoche(uint32_t ANumeroRessource,
                                                                    uint32_t ANumeroApportMatiere, bool AEstCoche,
                                                                    uint32_t& ANumeroCree) {
  TOperationService operation;
  VerifierArticle(GetNetRessource(), ANumeroRessource, 0);
  VerifierArticle(GetNetApportMatiere(), ANumeroApportMatiere, 0);
  // The tick is written on the given resource only. Unlike CreerOuModifier, it is not spread over
  // the TDs or options of a class.
  ANumeroCree = PersonnaliserRessource(ANumeroRessource, ANumeroApportMatiere,
                                       [&](TypeRelationApportPeriodeMemoire& p) { p.Coche = AEstCoche ? 1 : 0; });
  return nullptr;
}

// Clears the calendar and the period together, since the period was chosen along with the
// calendar, and keeps the record with its tick.
Ref<IResultat> TServicePersonnalisationCursus::MettreA0Calendrier(uint32_t ANumeroPersonnalisationCursus) {
  TOperationService operation;
  ChangerArticle<TypeRelationApportPeriodeMemoire>(GetNetRelationApportPeriode(), ANumeroPersonnalisationCursus, 0,
                                                   [](TypeRelationApportPeriodeMemoire& p) {
                                                     p.Calendrier = 0;
                                                     p.Periode = 0;
                                                   });
  return nullptr;
}

Ref<IResultat> TServicePersonnalisationCursus::Supprimer(uint32_t ANumeroPersonnalisationCursus) {
  TOperationService operation;
  TNetRelationApportPeriode* table = GetNetRelationApportPeriode();
  VerifierArticle(table, ANumeroPersonnalisationCursus, 0);
  SupprimerArticle(table, ANumeroPersonnalisationCursus);
  return nullptr;
}

// Shared by the three mass removals. They pass a list that is already complete, so deleting
// records while it is walked does not disturb it.
Ref<IResultat> TServicePersonnalisationCursus::PourChaquePersonnalisation(
    const std::vector<uint32_t>& personnalisations, TypeOptionOperationTableau option,
    const std::function<Ref<IResultat>(uint32_t)>& operation) {
  // Nothing to do: nil, whatever the option.
  if (personnalisations.empty()) return nullptr;
  return ExecuterTableau(GetNetRelationApportPeriode(), personnalisations, option,
                         [&operation](uint32_t p, uint32_t&) { return operation(p); });
}

Ref<IResultat> TServicePersonnalisationCursus::EnleverTousDeRessource(uint32_t ANumeroRessource,
                                                                      TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // An unknown resource is refused here; without this check it would look like one that has no
  // personalisations.
  VerifierArticle(GetNetRessource(), ANumeroRessource, 0);
  std::vector<uint32_t> liste;
  ListerRelationsApportPeriodeDeRessource(ANumeroRessource, liste);
  return PourChaquePersonnalisation(liste, AOption, [this](uint32_t p) { return Supprimer(p); });
}

Ref<IResultat> TServicePersonnalisationCursus::EnleverTousDApport(uint32_t ANumeroApport,
                                                                  TypeOptionOperationTableau AOption) {
  TOperationService operation;
  VerifierArticle(GetNetApportMatiere(), ANumeroApport, 0);
  std::vector<uint32_t> liste;
  ListerRelationsApportPeriodeDApport(ANumeroApport, liste);
  return PourChaquePersonnalisation(liste, AOption, [this](uint32_t p) { return Supprimer(p); });
}

Ref<IResultat> TServicePersonnalisationCursus::EnleverTousDeCalendrier(uint32_t ANumeroCalendrier,
                                                                       TypeOptionOperationTableau AOption) {
  TOperationService operation;
  VerifierArticle(GetNetCalendrier(), ANumeroCalendrier, 0);
  std::vector<uint32_t> liste;
  ListerRelationsApportPeriodeDeCalendrier(ANumeroCalendrier, liste);
  // The personalisations are detached from the calendar, not deleted: their resource, contribution
  // and tick do not depend on it.
  return PourChaquePersonnalisation(liste, AOption, [this](uint32_t p) { return MettreA0Calendrier(p); });
}

void TServicePersonnalisationCursus::DeclarerProxies() {
  DeclarerProxy(IServicePersonnalisationCursus::IID,
                NouveauProxyArticles(InfoInterface<IServicePersonnalisationCursus>()));
}

// ------------------------------------------- the web-publication variables

Ref<IResultat> TServicePublicationSurInternet::Creer(uint32_t AIdentPere, const std::string& ANom, uint32_t AIndice,
                                                     const std::string& AValeur, TypeHttpVariable ATypeVariable,
                                                     uint32_t& ANumeroCree, bool APublie, bool AModifie) {
  TOperationService operation;
  TNetPublicationSurInternet* table = GetNetPublicationSurInternet();
  TypePublicationSurInternetMemoire v;
  // Clears the whole record first, so fields not assigned below do not hold stray values.
  THttpParametres::ViderEnregistrement(v);
  v.IdentPere = AIdentPere;
  v.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  v.Indice = AIndice;
  v.Valeur = Type_ChaineCourte255::DepuisTexte(AValeur);
  // The first value is also the default, even when AModifie is true. It is copied from the cut
  // text, so the two are identical at creation.
  v.ValeurParDefaut = v.Valeur;
  v.TypeVariable = static_cast<uint8_t>(ATypeVariable);
  v.Publie = APublie ? 1 : 0;
  v.Modifie = AModifie ? 1 : 0;
  CreerArticle(table, &v, ANumeroCree);
  // The variables made during a pass of the default tree are its own.
  TypePublicationSurInternetMemoire creee;
  // The record is read back because Ident is not set here. Both bounds are included: 1 and 20000
  // are marked as declared, 0 and 20001 are not.
  if (table->LireVariable(ANumeroCree, creee) && creee.Ident >= 1 && creee.Ident <= 20000)
    table->MarquerDeclaree(creee.Ident);
  return nullptr;
}

Ref<IResultat> TServicePublicationSurInternet::ModifierValeur(uint32_t ANumeroPublicationSurInternet,
                                                              const std::string& AValeur, bool AModifie) {
  TOperationService operation;
  TNetPublicationSurInternet* table = GetNetPublicationSurInternet();
  TypePublicationSurInternetMemoire v;
  LireArticle(table, ANumeroPublicationSurInternet, 0, &v);
  // The text is cut before the comparison, so a longer one whose stored part is unchanged is not
  // taken for a new value.
  const Type_ChaineCourte255 valeur = Type_ChaineCourte255::DepuisTexte(AValeur);
  // Both the value and the flag must match to skip the write; the same value with another flag is
  // still saved.
  if (v.Valeur.Egale(valeur) && (v.Modifie != 0) == AModifie) return nullptr;
  v.Valeur = valeur;
  // A value set with AModifie false becomes the new default. From value and default "10", setting
  // "12" with true leaves the default at "10", while false makes both "12".
  if (!AModifie) v.ValeurParDefaut = valeur;
  v.Modifie = AModifie ? 1 : 0;
  ModifierArticle(table, ANumeroPublicationSurInternet, &v);
  return nullptr;
}

Ref<IResultat> TServicePublicationSurInternet::ModifierIndice(uint32_t ANumeroPublicationSurInternet,
                                                              uint32_t AIndice) {
  TOperationService operation;
  TNetPublicationSurInternet* table = GetNetPublicationSurInternet();
  TypePublicationSurInternetMemoire v;
  LireArticle(table, ANumeroPublicationSurInternet, 0, &v);
  // An unchanged index is not written again.
  if (v.Indice == AIndice) return nullptr;
  v.Indice = AIndice;
  ModifierArticle(table, ANumeroPublicationSurInternet, &v);
  return nullptr;
}

Ref<IResultat> TServicePublicationSurInternet::ModifierPublie(uint32_t ANumeroPublicationSurInternet, bool APublie,
                                                              bool AModifie) {
  TOperationService operation;
  TNetPublicationSurInternet* table = GetNetPublicationSurInternet();
  TypePublicationSurInternetMemoire v;
  LireArticle(table, ANumeroPublicationSurInternet, 0, &v);
  // Only the published state is compared. If it is already as asked, AModifie is not stored
  // either, unlike in ModifierValeur.
  if ((v.Publie != 0) == APublie) return nullptr;
  v.Publie = APublie ? 1 : 0;
  v.Modifie = AModifie ? 1 : 0;
  ModifierArticle(table, ANumeroPublicationSurInternet, &v);
  return nullptr;
}

Ref<IResultat> TServicePublicationSurInternet::Supprimer(uint32_t ANumeroPublicationSurInternet) {
  TOperationService operation;
  TNetPublicationSurInternet* table = GetNetPublicationSurInternet();
  VerifierArticle(table, ANumeroPublicationSurInternet, 0);
  SupprimerArticle(table, ANumeroPublicationSurInternet);
  return nullptr;
}

void TServicePublicationSurInternet::DeclarerProxies() {
  DeclarerProxy(IServicePublicationSurInternet::IID,
                NouveauProxyArticles(InfoInterface<IServicePublicationSurInternet>()));
}

TQ_DECLARER_CLASSE(TServicePays);
TQ_DECLARER_CLASSE(TServicePersonnalisationCursus);
TQ_DECLARER_CLASSE(TServicePublicationSurInternet);

namespace {
// These constants exist for their initialisers, which register the three factories when the
// program loads. Each service has its own number, and two services must not share one.
const bool gPaysRecense = RecenserService(26, &FabriquerService<TServicePays>);
const bool gPersonnalisationCursusRecense = RecenserService(27, &FabriquerService<TServicePersonnalisationCursus>);
const bool gPublicationSurInternetRecense = RecenserService(32, &FabriquerService<TServicePublicationSurInternet>);
}  // namespace

}  // namespace tq

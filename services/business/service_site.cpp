/*
 * Manages sites and the journeys between them, and passes the site settings on to the object
 * returned by GetSites. Creating a site also creates its journeys to and from the others, so
 * deleting one has to clear the courses, rooms and journeys that refer to it before the site
 * itself goes. Both run in a transaction, because a partial result would leave journeys missing or
 * references dangling. Courses are changed through their own service, and so are rooms, except
 * when the default site is deleted. The remaining edits read one record, change one field and
 * write it back.
 */
#include "services/business/service_site.h"

#include "base/domaines/domaine_hebdomadaire.h"
#include "model/entities/cours.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/sites.h"
#include "model/entities/trajet_site.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_salle.h"

namespace tq {

Ref<IResultat> TServiceSite::Creer(const std::string& ANom, int32_t ACouleur, uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetSite* sites = GetNetSite();
  TypeSiteMemoire s;
  InitialiserSite(s);
  SetNomSite(s, ANom);
  s.Couleur = ACouleur;
  CreerArticle(sites, &s, ANumeroCree);
  const uint32_t nouveau = ANumeroCree;
  std::vector<uint32_t> tous;
  // The list is taken after the creation, so it contains the new site, which the loop must skip to
  // avoid a journey from a site to itself. With 3 sites already present, the fourth adds 6
  // journeys, one each way for each older site.
  ListerSites(sites, tous);
  for (uint32_t autre : tous) {
    if (autre == nouveau) continue;
    CreerTrajet(autre, nouveau);
    CreerTrajet(nouveau, autre);
  }
  return resultat;
}

// Makes one direction only; the caller swaps the arguments for the way back. The duration stays as
// InitialiserTrajetSite sets it until ModifierDureeTrajet changes it.
void TServiceSite::CreerTrajet(uint32_t siteA, uint32_t siteB) {
  TNetSite* sites = GetNetSite();
  VerifierArticle(sites, siteA, 0);
  VerifierArticle(sites, siteB, 0);
  TypeTrajetSiteMemoire t;
  InitialiserTrajetSite(t);
  t.SiteA = siteA;
  t.SiteB = siteB;
  uint32_t cree = 0;
  CreerArticle(GetNetTrajetSite(), &t, cree);
}

Ref<IResultat> TServiceSite::ModifierNom(uint32_t ANumeroSite, const std::string& ANom) {
  TOperationService operation;
  TNetSite* sites = GetNetSite();
  TypeSiteMemoire s;
  // Renaming refuses the default article, whereas ModifierCouleur below reads with no such option.
  LireArticle(sites, ANumeroSite, kRefuserArticleParDefaut, &s);
  SetNomSite(s, ANom);
  ModifierArticle(sites, ANumeroSite, &s);
  return nullptr;
}

Ref<IResultat> TServiceSite::ModifierCouleur(uint32_t ANumeroSite, int32_t ACouleur) {
  TOperationService operation;
  TNetSite* sites = GetNetSite();
  TypeSiteMemoire s;
  LireArticle(sites, ANumeroSite, 0, &s);
  s.Couleur = ACouleur;
  ModifierArticle(sites, ANumeroSite, &s);
  return nullptr;
}

Ref<IResultat> TServiceSite::ModifierDureeTrajet(uint32_t ANumeroTrajetSite, int32_t ADureeTrajet) {
  TOperationService operation;
  TNetTrajetSite* trajets = GetNetTrajetSite();
  TypeTrajetSiteMemoire t;
  LireArticle(trajets, ANumeroTrajetSite, 0, &t);
  t.DureeTrajet = ADureeTrajet;
  ModifierArticle(trajets, ANumeroTrajetSite, &t);
  return nullptr;
}

Ref<IResultat> TServiceSite::SupprimerTrajet(uint32_t trajet) {
  TNetTrajetSite* trajets = GetNetTrajetSite();
  VerifierArticle(trajets, trajet, 0);
  SupprimerArticle(trajets, trajet);
  return nullptr;
}

// Runs SupprimerTrajet on each number through ExecuterTableau, with the genre set to deletion.
// Supprimer calls it inside its own transaction.
Ref<IResultat> TServiceSite::SupprimerTrajetsTableau(const std::vector<uint32_t>& trajets,
                                                     TypeOptionOperationTableau option) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetTrajetSite(), trajets, option, [this](uint32_t t, uint32_t&) { return SupprimerTrajet(t); }, options);
}

// Writes the room records directly, because TServiceSalle::ModifierSite verifies its target site
// without kAccepterNul, the option used elsewhere for a number that may be 0. Each record is
// stored before its courses are refreshed, as the refresh receives only the room's number.
void TServiceSite::RetirerSiteDesSalles(const std::vector<uint32_t>& salles) {
  TNetRessource* ressources = GetNetRessource();
  for (uint32_t s : salles) {
    TypeRessourceMemoire r;
    LireArticle(ressources, s, 0, &r);
    r.Salle.Site = 0;
    ModifierArticle(ressources, s, &r);
    ActualiserCoursDeSalle(s);
  }
}

Ref<IResultat> TServiceSite::Supprimer(uint32_t ANumeroSite, bool AForcerSiParDefaut) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetSite* sites = GetNetSite();
  VerifierArticle(sites, ANumeroSite, AForcerSiParDefaut ? 0 : kRefuserArticleParDefaut);
  // Read while the site still exists; it decides below where the rooms go.
  const uint32_t parDefaut = GetSites().GetSiteParDefaut(GenreClasse);
  if (std::vector<uint32_t> cours; ListerCoursDeSite(ANumeroSite, cours) > 0) {
    Ref<IServiceCours> service;
    GetServiceCoursDeListe(ListeProxies(), service);
    // The courses are given site 0 over DOMAINE_COMPLET, and are not moved to the default site as
    // the rooms are.
    std::vector<uint32_t> destination;
    resultat = service->ModifierSiteTableau(cours, 0, DOMAINE_COMPLET, destination, OOT_AnnulerSiErreur);
  }
  if (std::vector<uint32_t> salles; ListerSallesDuSite(ANumeroSite, salles) > 0) {
    // The default site going, its rooms are left without one rather than
    // pointed at the deleted site.
    if (ANumeroSite == parDefaut) {
      RetirerSiteDesSalles(salles);
    } else {
      // If the default site is 1 and site 3 is deleted, the rooms of 3 are sent to site 1. This
      // goes through the room service, whose ModifierSite asks for right 29 although this service
      // asks for none itself.
      Ref<IServiceSalle> service;
      GetServiceSalleDeListe(ListeProxies(), service);
      resultat = service->ModifierSiteDuTableau(salles, parDefaut, OOT_AnnulerSiErreur);
    }
  }
  if (std::vector<uint32_t> trajets; ListerTrajetsDuSite(GetNetTrajetSite(), ANumeroSite, trajets) > 0)
    resultat = SupprimerTrajetsTableau(trajets, OOT_AnnulerSiErreur);
  // Comes last, once the courses, rooms and journeys found above no longer refer to the site.
  SupprimerArticle(sites, ANumeroSite);
  return resultat;
}

void TServiceSite::ModifierActivation(TypeGenreActivation AGenreActivation) {
  TOperationService operation;
  GetSites().ModifierActivation(AGenreActivation, true);
}

void TServiceSite::ModifierActivationPause(uint32_t ANumeroPause, bool AActivation) {
  TOperationService operation;
  GetSites().ModifierActivationPause(static_cast<int32_t>(ANumeroPause), AActivation, true);
}

void TServiceSite::ModifierPositionPause(uint32_t ANumeroPause, uint32_t APosition) {
  TOperationService operation;
  GetSites().ModifierPositionPause(static_cast<int32_t>(ANumeroPause), static_cast<int32_t>(APosition), true);
}

void TServiceSite::ModifierMaxChangementsProf(uint32_t AMaxChangement) {
  TOperationService operation;
  GetSites().ModifierMaxChangements(GenreProfesseur, AMaxChangement, true);
}

void TServiceSite::ModifierMaxChangementsEleves(uint32_t AMaxChangement) {
  TOperationService operation;
  // The pupils' limit is kept under GenreClasse, the teachers' under GenreProfesseur, so the two
  // calls set separate values.
  GetSites().ModifierMaxChangements(GenreClasse, AMaxChangement, true);
}

void TServiceSite::DeclarerProxies() {
  DeclarerProxy(IServiceSite::IID, NouveauProxyArticles(InfoInterface<IServiceSite>()));
}

TQ_DECLARER_CLASSE(TServiceSite);

namespace {
const bool gSiteRecense = RecenserService(37, &FabriquerService<TServiceSite>);
}  // namespace

}  // namespace tq

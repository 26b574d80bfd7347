/*
 * Serves curricula and modules, two record kinds joined by a link table, with subject
 * contributions hanging on either of them. Each public method opens an operation and checks a
 * right or, for arrays, hands every number to the method that treats a single element. A
 * curriculum is deleted by cascade: its contributions, module links, subfamilies and resource
 * attachments go before its record, in one transaction. A module is not taken out of its curricula
 * that way: its deletion is refused while one still holds it. The static constants at the end
 * register both services when the program loads.
 */
#include "services/business/service_cursus.h"

#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cursus_module.h"
#include "model/entities/famille.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "services/business/cascades.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

namespace {

// Modules share these three rights with the curricula: creating, deleting or renaming a module
// checks the same numbers.
constexpr int kDroitCreationCursus = 38;
constexpr int kDroitSuppressionCursus = 39;
constexpr int kDroitModificationCursus = 40;

// CreerAvecCode passes a module record here as well, so the module record type has to remain
// usable as a TypeCursusMemoire. Call it after the record's initialiser, since it sets two fields
// and leaves the others as they are.
void RemplirCursus(TypeCursusMemoire& c, const std::string& libelle, const std::string& code) {
  c.Libelle = Type_ChaineCourte50::DepuisTexte(libelle);
  c.Code = Type_ChaineCourte20::DepuisTexte(code);
}

}  // namespace

// ------------------------------------------------------------ the curricula

Ref<IResultat> TServiceCursus::Creer(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) {
  // The record is initialised before the label and code go in, so that fields the caller does not
  // give hold their defaults when the row is created. The new number comes back through
  // ANumeroCree.
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCreationCursus);
  TypeCursusMemoire c;
  InitialiserCursus(c);
  RemplirCursus(c, ALibelle, ACode);
  CreerArticle(GetNetCursus(), &c, ANumeroCree);
  return nullptr;
}

// Compares the module's contributions with those already reachable from the curriculum, and
// creates the link only when no (subject, typology) pair is in both. If module 7 brings (3, 1) and
// linked module 4 already has (3, 1), the call is refused; (3, 2) would pass, since both halves
// must match.
Ref<IResultat> TServiceCursus::AjouterModule(uint32_t ANumeroCursus, uint32_t ANumeroModule, uint32_t& ANumeroCree) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitModificationCursus);
  // A link to a missing curriculum or module would be left dangling.
  VerifierArticle(GetNetCursus(), ANumeroCursus, 0);
  VerifierArticle(GetNetModule(), ANumeroModule, 0);
  TNetApportMatiere* table = GetNetApportMatiere();
  std::vector<uint32_t> nouveaux;
  ListerApportsMatiere(ANumeroModule, ApportModule, nouveaux);
  // A module without contributions cannot collide with anything, so the whole comparison is
  // skipped and only the link is created.
  if (!nouveaux.empty()) {
    // The contributions already in the curriculum: its other modules', then
    // its own.
    std::vector<uint32_t> presents, liste;
    std::vector<uint32_t> relations;
    ListerRelationsDeCursus(ANumeroCursus, relations);
    TNetRelationCursusModule* liens = GetNetRelationCursusModule();
    for (const uint32_t l : relations) {
      TypeRelationCursusModuleMemoire r;
      // A link that cannot be read is passed over. The module being added is left out too, because
      // its contributions would otherwise collide with themselves.
      if (!liens->GetArticle(l, &r) || r.Module == ANumeroModule) continue;
      ListerApportsMatiere(r.Module, ApportModule, liste);
      presents.insert(presents.end(), liste.begin(), liste.end());
    }
    // Contributions can be attached to the curriculum directly, under another genre than the
    // modules' ones, so they need this second listing.
    ListerApportsMatiere(ANumeroCursus, ApportCursus, liste);
    presents.insert(presents.end(), liste.begin(), liste.end());
    // The new contributions are read once, ahead of the double loop, instead of once for each
    // contribution already present.
    std::vector<TypeApportMatiereMemoire> lus(nouveaux.size());
    for (size_t i = 0; i < nouveaux.size(); ++i) LireArticle(table, nouveaux[i], 0, &lus[i]);
    for (const uint32_t p : presents) {
      TypeApportMatiereMemoire a;
      LireArticle(table, p, 0, &a);
      for (const TypeApportMatiereMemoire& n : lus)
        if (n.Matiere == a.Matiere && n.Typologie == a.Typologie)
          Ref<IResultat>(Nouveau<TResultatBaseCoupleMatiereTypeExistant>())->Declencher();
    }
  }
  TypeRelationCursusModuleMemoire r;
  InitialiserRelationCursusModule(r);
  r.Cursus = ANumeroCursus;
  r.Module = ANumeroModule;
  CreerArticle(GetNetRelationCursusModule(), &r, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceCursus::ModifierLibelle(uint32_t ANumeroCursus, const std::string& ALibelle) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitModificationCursus);
  // The change touches the label alone, so the code and the other fields of the record keep their
  // values.
  ChangerArticle<TypeCursusMemoire>(GetNetCursus(), ANumeroCursus, 0, [&](TypeCursusMemoire& c) {
    c.Libelle = Type_ChaineCourte50::DepuisTexte(ALibelle);
  });
  return nullptr;
}

Ref<IResultat> TServiceCursus::ModifierCode(uint32_t ANumeroCursus, const std::string& ACode) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitModificationCursus);
  ChangerArticle<TypeCursusMemoire>(GetNetCursus(), ANumeroCursus, 0,
                                    [&](TypeCursusMemoire& c) { c.Code = Type_ChaineCourte20::DepuisTexte(ACode); });
  return nullptr;
}

// Runs the cascade from the dependants to the record itself. A curriculum that has a class is
// refused before the deletion right is looked at, so that refusal comes first even for a user who
// lacks the right.
Ref<IResultat> TServiceCursus::Supprimer(uint32_t ANumeroCursus) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetCursus* cursus = GetNetCursus();
  VerifierArticle(cursus, ANumeroCursus, 0);
  // Reported as a missing right: the caller sees the class.
  if (CursusAUneClasse(ANumeroCursus)) Ref<IResultat>(Nouveau<TResultatBaseDroitsInsuffisants>())->Declencher();
  TOperationService::VerifierDroit(kDroitSuppressionCursus);
  SupprimerApportsDeLElement(ListeProxies(), ANumeroCursus, ApportCursus);
  // Each removal goes through EnleverModule, which verifies that the curriculum exists, so this
  // has to run while its record is still there. The cancelling option is passed because a link
  // left behind would point to a deleted curriculum.
  if (std::vector<uint32_t> modules; ListerModulesDeCursus(ANumeroCursus, modules) > 0)
    EnleverTableauModule(ANumeroCursus, modules, OOT_AnnulerSiErreur);
  EnleverSousFamillesDeLElement(ListeProxies(), ANumeroCursus, GF_Cursus);
  // The resources outlive the curriculum: each one is detached by setting its curriculum number to
  // 0.
  if (std::vector<uint32_t> ressources; ListerRessourcesDuCursus(ANumeroCursus, ressources) > 0) {
    Ref<IServiceRessource> service;
    GetServiceRessourceDeListe(ListeProxies(), service);
    for (const uint32_t r : ressources) service->ModifierCursus(r, 0);
  }
  SupprimerArticle(cursus, ANumeroCursus);
  return resultat;
}

// Each number goes through Supprimer with its own checks and cascade; AOption is handed to the
// array runner, which deals with failures.
Ref<IResultat> TServiceCursus::SupprimerTableau(const std::vector<uint32_t>& ATableauCursus,
                                                TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetCursus(), ATableauCursus, AOption, [this](uint32_t c, uint32_t&) { return Supprimer(c); }, options);
}

// Takes the module out of one curriculum and leaves the module record in place. Both records are
// verified before the right is checked, so an unknown number is reported first.
Ref<IResultat> TServiceCursus::EnleverModule(uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetCursus(), ANumeroCursus, 0);
  VerifierArticle(GetNetModule(), ANumeroModule, 0);
  TOperationService::VerifierDroit(kDroitModificationCursus);
  TNetRelationCursusModule* liens = GetNetRelationCursusModule();
  uint32_t lien = 0;
  // The search takes the module first and the curriculum second, the reverse of this method's own
  // parameters. Both are plain integers, so a swap would compile without a warning.
  ChercherRelationCursusModule(ANumeroModule, ANumeroCursus, lien);
  TypeRelationCursusModuleMemoire r;
  LireArticle(liens, lien, 0, &r);
  // What was personalised on the module's contributions is removed before the link, while the link
  // record just read still names the module.
  if (std::vector<uint32_t> apports; ListerApportsMatiere(r.Module, ApportModule, apports) > 0)
    for (const uint32_t a : apports) EnleverPersonnalisationsDApport(ListeProxies(), a);
  SupprimerArticle(liens, lien);
  return resultat;
}

Ref<IResultat> TServiceCursus::EnleverTableauModule(uint32_t ANumeroCursus, const std::vector<uint32_t>& ATableauModule,
                                                    TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetRelationCursusModule(), ATableauModule, AOption,
      [this, ANumeroCursus](uint32_t m, uint32_t&) { return EnleverModule(ANumeroCursus, m); }, options);
}

void TServiceCursus::DeclarerProxies() {
  DeclarerProxy(IServiceCursus::IID, NouveauProxyArticles(InfoInterface<IServiceCursus>()));
}

// -------------------------------------------------------------- the modules

Ref<IResultat> TServiceModule::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  // Hands over to CreerAvecCode, so the right check and the record's initialisation exist in one
  // place.
  return CreerAvecCode(ALibelle, "", ANumeroCree);
}

Ref<IResultat> TServiceModule::CreerAvecCode(const std::string& ALibelle, const std::string& ACode,
                                             uint32_t& ANumeroCree) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCreationCursus);
  TypeModuleMemoire m;
  InitialiserModule(m);
  RemplirCursus(m, ALibelle, ACode);
  CreerArticle(GetNetModule(), &m, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceModule::ModifierLibelle(uint32_t ANumeroModule, const std::string& ALibelle) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitModificationCursus);
  ChangerArticle<TypeModuleMemoire>(GetNetModule(), ANumeroModule, 0, [&](TypeModuleMemoire& c) {
    c.Libelle = Type_ChaineCourte50::DepuisTexte(ALibelle);
  });
  return nullptr;
}

Ref<IResultat> TServiceModule::ModifierCode(uint32_t ANumeroModule, const std::string& ACode) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitModificationCursus);
  ChangerArticle<TypeModuleMemoire>(GetNetModule(), ANumeroModule, 0,
                                    [&](TypeModuleMemoire& c) { c.Code = Type_ChaineCourte20::DepuisTexte(ACode); });
  return nullptr;
}

// Unlike a curriculum, which drops its modules by itself, a module must first be taken out of
// every curriculum with EnleverModule. Its contributions and subfamilies are then removed before
// the record that they refer to.
Ref<IResultat> TServiceModule::Supprimer(uint32_t ANumeroModule) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitSuppressionCursus);
  TNetModule* modules = GetNetModule();
  if (EstModuleDansUnCursus(ANumeroModule)) Ref<IResultat>(Nouveau<TResultatBaseSuppressionImpossible>())->Declencher();
  VerifierArticle(modules, ANumeroModule, 0);
  SupprimerApportsDeLElement(ListeProxies(), ANumeroModule, ApportModule);
  EnleverSousFamillesDeLElement(ListeProxies(), ANumeroModule, GF_Modules);
  SupprimerArticle(modules, ANumeroModule);
  return resultat;
}

Ref<IResultat> TServiceModule::SupprimerTableau(const std::vector<uint32_t>& ATableauModules,
                                                TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetModule(), ATableauModules, AOption, [this](uint32_t m, uint32_t&) { return Supprimer(m); }, options);
}

void TServiceModule::DeclarerProxies() {
  DeclarerProxy(IServiceModule::IID, NouveauProxyArticles(InfoInterface<IServiceModule>()));
}

TQ_DECLARER_CLASSE(TServiceCursus);
TQ_DECLARER_CLASSE(TServiceModule);

namespace {
// The constants exist for their initialisers, which register the factories during static
// initialisation. No code outside this unit can name them, so the object file itself has to be
// linked in for the services to be known.
const bool gCursusRecense = RecenserService(13, &FabriquerService<TServiceCursus>);
const bool gModuleRecense = RecenserService(23, &FabriquerService<TServiceModule>);
}  // namespace

}  // namespace tq

/*
 * Manages programme records and their binding to one subject and a set of resources. The binding
 * is held in two places, the Matiere field of the programme and one relation record per resource
 * or teacher, so AssocierUnService writes both and EnleverLeServiceAssocie undoes both. Deleting a
 * programme unbinds it, has its contents deleted by their own service, then removes the record.
 */
#include "services/business/service_programme.h"

#include <memory>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "model/entities/matiere.h"
#include "model/entities/programme.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "services/business/fichiers_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_programme_contenu.h"

namespace tq {

Ref<IResultat> TServiceProgramme::Creer(uint32_t ANumeroRessource, const std::string& ANom, uint32_t& ANumeroCree) {
  TOperationService operation;
  VerifierArticle(GetNetRessource(), ANumeroRessource, 0);
  TypeProgrammeMemoire p;
  ViderEnregistrementProgramme(p);
  p.Ressource = ANumeroRessource;
  p.Nom = ConvertirTexteEnChaine40(ANom);
  // A new programme starts out deployed; ModifierDeploiement can turn that off later.
  p.EstDeploye = 1;
  CreerArticle(GetNetProgramme(), &p, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceProgramme::ModifierNom(uint32_t ANumeroProgramme, const std::string& ANomProgramme) {
  TOperationService operation;
  TNetProgramme* programmes = GetNetProgramme();
  TypeProgrammeMemoire p;
  // The whole record is read first because the whole record is written back: the fields not
  // touched here keep their stored values.
  LireArticle(programmes, ANumeroProgramme, 0, &p);
  p.Nom = ConvertirTexteEnChaine40(ANomProgramme);
  ModifierArticle(programmes, ANumeroProgramme, &p);
  return nullptr;
}

Ref<IResultat> TServiceProgramme::ModifierDeploiement(uint32_t ANumeroProgramme, const bool& AEstDeploye) {
  TOperationService operation;
  TNetProgramme* programmes = GetNetProgramme();
  TypeProgrammeMemoire p;
  LireArticle(programmes, ANumeroProgramme, 0, &p);
  p.EstDeploye = AEstDeploye ? 1 : 0;
  ModifierArticle(programmes, ANumeroProgramme, &p);
  return nullptr;
}

// Shared by binding and unbinding. It opens no TOperationService of its own, since both callers
// have already opened one.
void TServiceProgramme::AffecterMatiere(uint32_t programme, uint32_t matiere) {
  TNetProgramme* programmes = GetNetProgramme();
  TypeProgrammeMemoire p;
  LireArticle(programmes, programme, 0, &p);
  // Zero has to pass here, because EnleverLeServiceAssocie hands it over to clear the subject.
  VerifierArticle(GetNetMatiere(), matiere, kAccepterNul);
  p.Matiere = matiere;
  ModifierArticle(programmes, programme, &p);
}

Ref<IResultat> TServiceProgramme::AssocierUnService(uint32_t ANumeroProgramme, TArrayOfNumero* ATableauRessource,
                                                    TArrayOfNumero* ATableauProf, uint32_t ANumeroMatiere) {
  TOperationService operation;
  TypeProgrammeMemoire p;
  LireArticle(GetNetProgramme(), ANumeroProgramme, 0, &p);
  // A subject other than 0 marks the programme as already bound, so a second binding is refused
  // until EnleverLeServiceAssocie has put the field back to 0.
  if (p.Matiere != 0) Ref<IResultat>(Nouveau<TResultatBaseElementAffecteAAutreElement>())->Declencher();
  std::vector<uint32_t> ressources = ArticlesDuTableau(ATableauRessource);
  // Teachers are resources too, so both arrays become one list: resources 4 and 7 with teacher 9
  // give 4, 7, 9, hence three checks and three links.
  for (const uint32_t r : ArticlesDuTableau(ATableauProf)) ressources.push_back(r);
  for (const uint32_t r : ressources) VerifierArticle(GetNetRessource(), r, 0);
  AffecterMatiere(ANumeroProgramme, ANumeroMatiere);
  TNetRelationProgrammeRessource* liens = GetNetRelationProgrammeRessource();
  for (const uint32_t r : ressources) {
    TypeRelationProgrammeRessourceMemoire l;
    ViderEnregistrementRelationProgrammeRessource(l);
    l.Programme = ANumeroProgramme;
    l.Ressource = r;
    // The number of the new link is dropped; unbinding finds the links again through the
    // programme's number.
    uint32_t cree = 0;
    CreerArticle(liens, &l, cree);
  }
  return nullptr;
}

Ref<IResultat> TServiceProgramme::EnleverLeServiceAssocie(uint32_t ANumeroProgramme) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // The subject and the links are cleared in one transaction, so that a failure halfway does not
  // leave links on a programme without subject.
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetProgramme(), ANumeroProgramme, 0);
  AffecterMatiere(ANumeroProgramme, 0);
  TNetRelationProgrammeRessource* liens = GetNetRelationProgrammeRessource();
  std::vector<uint32_t> relations;
  // The link numbers are collected before the first deletion, so the loop does not walk a table
  // that is shrinking under it.
  liens->GetRelationsProgramme(ANumeroProgramme, relations);
  for (const uint32_t l : relations) SupprimerArticle(liens, l);
  return resultat;
}

Ref<IResultat> TServiceProgramme::SupprimerProgramme(uint32_t programme) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetProgramme(), programme, 0);
  // Must come before the record is deleted, since unbinding reads the programme and writes it
  // back.
  EnleverLeServiceAssocie(programme);
  std::vector<uint32_t> contenus;
  ListerContenusDeProgramme(programme, contenus);
  if (!contenus.empty()) {
    // The array belongs to this block; the service only receives a bare pointer to it for the
    // length of the call.
    std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecTaille(0, static_cast<int32_t>(contenus.size())));
    for (const uint32_t c : contenus) tableau->Ajouter(c);
    Ref<IServiceProgrammeContenu> service;
    GetServiceProgrammeContenuDeListe(ListeProxies(), service);
    // The contents go through their service rather than straight from the table because it also
    // deals with their attached documents and ranks.
    Ref<IResultat> supprimes = service->SupprimerTableau(tableau.get(), OOT_AnnulerSiErreur);
  }
  SupprimerArticle(GetNetProgramme(), programme);
  return resultat;
}

Ref<IResultat> TServiceProgramme::SupprimerTableau(TArrayOfNumero* ATableauProgrammes,
                                                   TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetProgramme(), ArticlesDuTableau(ATableauProgrammes), AOption,
      [this](uint32_t p, uint32_t&) { return SupprimerProgramme(p); }, options);
}

void TServiceProgramme::DeclarerProxies() {
  DeclarerProxy(IServiceProgramme::IID, NouveauProxyArticles(InfoInterface<IServiceProgramme>()));
}

TQ_DECLARER_CLASSE(TServiceProgramme);

namespace {
// The constant exists for its initialiser, which registers the factory under number 30 during
// static initialisation.
const bool gProgrammeRecense = RecenserService(30, &FabriquerService<TServiceProgramme>);
}  // namespace

}  // namespace tq

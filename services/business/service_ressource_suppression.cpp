// The deletion of a resource with everything that refers to it, in one
// transaction: any failure of the cascade undoes it all and reaches the
// caller as "Suppression impossible" carrying the cause.
#include <algorithm>
#include <memory>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/courriers.h"
#include "model/entities/document_joint.h"
#include "model/entities/eleve.h"
#include "model/entities/famille.h"
#include "model/entities/partition.h"
#include "model/entities/programme.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "services/business/cascades.h"
#include "services/business/service_eleve.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_document_joint.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_sms.h"

namespace tq {

namespace {


// Converts a list for the services that take a TArrayOfNumero. The requested size is at least 1,
// even for an empty list. The caller owns the array; the calls below pass it with get(), and the
// temporary lives until the end of the full call expression.
std::unique_ptr<TArrayOfNumero> TableauNumeros(const std::vector<uint32_t>& articles) {
  std::unique_ptr<TArrayOfNumero> tableau(
      TArrayOfNumero::CreateAvecTaille(0, static_cast<int32_t>(std::max<size_t>(articles.size(), 1))));
  for (const uint32_t a : articles) tableau->Ajouter(a);
  return tableau;
}

// The family genre of a resource kind; false for a grouping.
bool GenreFamilleDe(uint8_t genre, uint8_t& famille) {
  switch (genre) {
    case GenreProfesseur:
      famille = GF_Professeurs;
      return true;
    case GenreClasse:
    case GenreTD:
    case GenreOption:
      famille = GF_Classes;
      return true;
    case GenreSalle:
      famille = GF_Salles;
      return true;
    // famille is left unwritten here, so the caller must test the returned value before using it.
    default:
      return false;
  }
}

}  // namespace

// Checks that the resource still exists, so it has to run before the resource's own row is
// deleted. The relations go through their service, and one failure cancels the batch.
void TServiceRessource::SupprimerRelationsRessource(uint32_t ressource) {
  VerifierArticle(GetNetRessource(), ressource, 0);
  std::vector<uint32_t> relations;
  ListerRelationsDeRessource(ressource, relations);
  if (relations.empty()) return;
  Ref<IServiceRelationRessources> service;
  GetServiceRelationRessourcesDeListe(ListeProxies(), service);
  service->SupprimerTableau(relations, OOT_AnnulerSiErreur);
}

// Removes what only a teacher has, while the teacher's row still exists. Programmes are removed
// with the option that cancels on error; documents, letters and SMS use the one that continues, so
// one refusal does not keep the others from being tried.
void TServiceRessource::SupprimerCascadeProfesseur(uint32_t professeur) {
  TListeProxiesServicesInvocables* liste = ListeProxies();
  Ref<IServiceProfesseur> professeurs;
  GetServiceProfesseurDeListe(liste, professeurs);
  // A teacher holds at most one quota record, possibly none: removing a
  // missing one would refuse the whole deletion.
  if (ChercherQuotitesProfesseur(professeur)) professeurs->EnleverQuotites(professeur);
  if (std::vector<uint32_t> programmes; ListerProgrammesDeProfesseur(professeur, programmes) > 0) {
    Ref<IServiceProgramme> service;
    GetServiceProgrammeDeListe(liste, service);
    service->SupprimerTableau(TableauNumeros(programmes).get(), OOT_AnnulerSiErreur);
  }
  std::vector<uint32_t> documents;
  TDocumentJoint::ListerDocumentsDeProfesseur(professeur, documents);
  if (!documents.empty()) {
    Ref<IServiceDocumentJoint> service;
    GetServiceDocumentJointDeListe(liste, service);
    service->SupprimerTableau(TableauNumeros(documents).get(), OOT_ContinuerSiErreur);
  }
  std::vector<uint32_t> courriers;
  ListerCourriersDeRessource(kDestinataireRessource, professeur, courriers);
  if (!courriers.empty()) {
    Ref<IServiceCourrierEnvoye> service;
    GetServiceCourrierEnvoyeDeListe(liste, service);
    service->SupprimerTableau(courriers, OOT_ContinuerSiErreur);
  }
  std::vector<uint32_t> sms;
  ListerSMSDeRessource(kDestinataireRessource, professeur, sms);
  if (!sms.empty()) {
    Ref<IServiceSMS> service;
    GetServiceSMSDeListe(liste, service);
    service->SupprimerTableau(sms, OOT_ContinuerSiErreur);
  }
  Ref<IServiceClasse> classes;
  GetServiceClasseDeListe(liste, classes);
  // This clears the preferred diplomas from the teacher's side; SupprimerRessource does it from
  // the pupils' side through the teacher service.
  classes->SupprimerDiplomePreferentiel(professeur);
}

// Opens no transaction of its own: Supprimer provides it, and another caller would have to do the
// same for the cascade to be undone as a whole. The dependent data goes first and the resource's
// row near the end, because several steps check that the resource exists.
void TServiceRessource::SupprimerRessource(uint32_t ressource) {
  TNetRessource* ressources = GetNetRessource();
  // A number that no longer exists is a success, so a table naming the same resource twice does
  // not fail on the second one.
  if (!ressources->ExisteArticle(ressource)) return;
  TypeRessourceMemoire r;
  LireRessource(ressource, kRefuserArticleParDefaut, r);
  if (const int droit = DroitSuppression(r.Genre)) TOperationService::VerifierDroit(droit);
  const uint8_t genre = r.Genre;
  // The owner is read now because the row will be gone when it is needed at the end. For kinds
  // other than TD groups and options it stays 0, which skips the final recolouring.
  const uint32_t proprietaire = (genre == GenreTD || genre == GenreOption) ? GetProprietaireRessource(ressource) : 0;
  TListeProxiesServicesInvocables* liste = ListeProxies();

  // A room record that stands for several rooms is first separated from them. With NombreSalles at
  // 1 or less there is nothing to separate.
  if (genre == GenreSalle && r.Salle.NombreSalles > 1) {
    Ref<IServiceSalle> salles;
    GetServiceSalleDeListe(liste, salles);
    salles->DissocierLesSallesDuGroupe(ressource);
  }
  if (genre == GenreClasse) {
    if (std::vector<uint32_t> partitions; ListerPartitionsDeClasse(ressource, partitions) > 0) {
      Ref<IServicePartition> service;
      GetServicePartitionDeListe(liste, service);
      service->SupprimerTableau(TableauNumeros(partitions).get(), OOT_AnnulerSiErreur);
    }
  }
  if (EstGenreEleves(genre)) {
    std::vector<uint32_t> programmes;
    ListerProgrammesDeRessource(ressource, programmes);
    if (!programmes.empty()) {
      Ref<IServiceProgramme> service;
      GetServiceProgrammeDeListe(liste, service);
      // A programme that keeps its association does not stop the deletion.
      for (const uint32_t p : programmes) {
        // The try is inside the loop, so a failure on one programme does not keep the following
        // ones from being handled. Only exceptions derived from std::exception are absorbed.
        try {
          service->EnleverLeServiceAssocie(p);
        } catch (const std::exception&) {
        }
      }
    }
  }
  if (std::vector<uint32_t> eleves; ListerElevesDeRessource(ressource, eleves) > 0) {
    // This right is asked only when there are pupils to withdraw, so an empty resource can be
    // deleted without it.
    TOperationService::VerifierDroit(kDroitModifierEleves);
    Ref<IServiceEleve> service;
    GetServiceEleveDeListe(liste, service);
    for (const uint32_t e : eleves) service->RetirerDeLaRessource(e, ressource, true);
  }
  {
    Ref<IServicePersonnalisationCursus> service;
    GetServicePersonnalisationCursusDeListe(liste, service);
    service->EnleverTousDeRessource(ressource, OOT_AnnulerSiErreur);
  }
  EnleverToutesLesProtections(ressource, OOT_AnnulerSiErreur);
  SupprimerRelationsRessource(ressource);
  // Mandatory links must be included: with false, SupprimerLien would leave them in place without
  // an error, and they would outlive the resource.
  SupprimerTousLesLiens(ressource, true, OOT_AnnulerSiErreur);
  if (EstGenreEleves(genre)) {
    // EffacerLibelleClasse refuses kinds that have no pupils, so it must stay under this test.
    EffacerLibelleClasse(ressource);
    Ref<IServiceProfesseur> professeurs;
    GetServiceProfesseurDeListe(liste, professeurs);
    professeurs->SupprimerDiplomePreferentiel(ressource);
  }
  if (genre == GenreSalle) {
    Ref<IServiceSalle> salles;
    GetServiceSalleDeListe(liste, salles);
    salles->EffacerLibelleSalle(ressource);
  }
  Ref<IResultat> disponibilites;
  TServiceDonnee::SupprimerDisponibilites(kDisponibilitesRessource, ressource, disponibilites);
  EnleverToutesLesMatieres(ressource, OOT_AnnulerSiErreur);
  // A grouping has no family genre, so this step is skipped for it.
  if (uint8_t famille = 0; GenreFamilleDe(genre, famille)) EnleverSousFamillesDeLElement(liste, ressource, famille);
  SupprimerApportsDeLElement(liste, ressource, ApportClasse);
  if (genre == GenreProfesseur) SupprimerCascadeProfesseur(ressource);
  // Through the course service of this list, so that a refused relation
  // fails the deletion instead of staying behind a deleted resource.
  std::vector<uint32_t> relationsCours;
  TRelationCours::ListerRelationsRessource(ressource, relationsCours);
  if (!relationsCours.empty()) {
    Ref<IServiceCours> cours;
    GetServiceCoursDeListe(liste, cours);
    for (const uint32_t rc : relationsCours) cours->SupprimerRelationCours(rc, false);
  }
  SupprimerArticle(ressources, ressource);
  // Recolouring comes after the deletion, so that the owner's partitions are coloured without the
  // resource that has just gone.
  if (proprietaire) {
    VerifierArticle(ressources, proprietaire, kAccepterNul);
    AttribuerCouleursPartitions(proprietaire);
  }
}

// Gives the cascade its transaction and its error. The guard lives inside the try block, so it is
// destroyed during unwinding, before the catch body runs.
Ref<IResultat> TServiceRessource::Supprimer(uint32_t ANumeroRessource) {
  TOperationService operation;
  try {
    Ref<IResultat> resultat;
    TGardeTransaction transaction(*this, resultat);
    SupprimerRessource(ANumeroRessource);
    return resultat;
  } catch (EResultat& e) {
    // The exception is caught by reference and thrown again with a bare throw, so the caller gets
    // the same object with its new result. Exceptions of other types pass through without this
    // wrapping.
    e.SetResultat(Nouveau<TResultatBaseSuppressionImpossible>());
    throw;
  }
}

// Each resource goes through Supprimer, with its own transaction and its own error. AOption
// decides whether the table goes on after a refusal.
Ref<IResultat> TServiceRessource::SupprimerTableau(const std::vector<uint32_t>& ATableauRessources,
                                                   TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetRessource(), ATableauRessources, AOption, [this](uint32_t r, uint32_t&) { return Supprimer(r); },
      options);
}

}  // namespace tq

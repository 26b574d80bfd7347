/*
 * Manages the files that teachers attach, each made of a document record, a stored external file
 * whose number the record holds, and relation records linking the document to programme contents.
 * Creation stores the file first, then the record, then an optional link; deletion goes the other
 * way round. Adding and removing a link are operations of their own, which creation and deletion
 * reuse. The displayed name is not in the record: it goes into the path of the stored file.
 */
#include "services/business/service_document_joint.h"

#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat_base.h"
#include "model/entities/document_joint.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/programme.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "services/business/fichiers_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceDocumentJoint::Creer(uint32_t ANumeroProfesseur, const std::string& ANom,
                                            const std::string& APathOriginalSurClient, TStream* AStream,
                                            uint32_t ANumeroProgrammeContenu, uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // The stream is checked before the transaction opens, so a refused stream leaves nothing to
  // undo.
  VerifierFluxFichierService(AStream);
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetRessource(), ANumeroProfesseur, 0);
  TNetDocumentJoint* documents = GetNetDocumentJoint();
  std::string chemin;
  documents->CheminRelatifRessource(ANumeroProfesseur, ANom, chemin);
  uint32_t fichier = 0;
  // The file comes before the record because the record needs the number returned in fichier.
  GetNetTableFichiersExternes()->AjouterFichier(chemin, kGenreDocumentJoint, fichier, *AStream);
  TypeDocumentJointMemoire d;
  // Initialised first so that the fields not assigned below hold defined values when the record is
  // created.
  InitialiserEnregistrementDocumentJoint(d);
  d.Professeur = ANumeroProfesseur;
  d.FichierExterne = fichier;
  d.CheminOriginalSurClient = ConvertirTexteEnChaine255(APathOriginalSurClient);
  CreerArticle(documents, &d, ANumeroCree);
  // 0 means no programme content. The link has to follow CreerArticle, since it needs the new
  // number and checks that the document exists.
  if (ANumeroProgrammeContenu != 0) AjouterAuProgrammeContenu(ANumeroCree, ANumeroProgrammeContenu);
  return resultat;
}

Ref<IResultat> TServiceDocumentJoint::ModifierDocumentJoint(uint32_t ANumeroDocumentJoint,
                                                            const std::string& APathOriginalSurClient,
                                                            TStream* AStream) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TNetDocumentJoint* documents = GetNetDocumentJoint();
  TypeDocumentJointMemoire d;
  // This first read supplies the number of the stored file to replace.
  LireArticle(documents, ANumeroDocumentJoint, 0, &d);
  VerifierFluxFichierService(AStream);
  TGardeTransaction transaction(*this, resultat);
  GetNetTableFichiersExternes()->RemplacerFichier(d.FichierExterne, *AStream, false);
  // Read again after the file replacement, so that the write below starts from the record as it
  // now stands and alters just the client path.
  LireArticle(documents, ANumeroDocumentJoint, 0, &d);
  d.CheminOriginalSurClient = ConvertirTexteEnChaine255(APathOriginalSurClient);
  ModifierArticle(documents, ANumeroDocumentJoint, &d);
  return resultat;
}

// Renames the stored file and leaves the document record untouched: the new path is built from the
// record's teacher and the new name, the same way as in Creer.
Ref<IResultat> TServiceDocumentJoint::ModifierNom(uint32_t ANumeroDocumentJoint, const std::string& ANomDocumentJoint) {
  TOperationService operation;
  TNetDocumentJoint* documents = GetNetDocumentJoint();
  TypeDocumentJointMemoire d;
  LireArticle(documents, ANumeroDocumentJoint, 0, &d);
  std::string chemin;
  documents->CheminRelatifRessource(d.Professeur, ANomDocumentJoint, chemin);
  GetNetTableFichiersExternes()->RenommerFichier(d.FichierExterne, chemin);
  return nullptr;
}

// The content comes back through AStream; the result is always true, so it tells the caller
// nothing more.
bool TServiceDocumentJoint::RecupererDocumentJointClient(uint32_t ANumeroDocumentJoint, TMemoryStream*& AStream) {
  TOperationService operation;
  TypeDocumentJointMemoire d;
  LireArticle(GetNetDocumentJoint(), ANumeroDocumentJoint, 0, &d);
  AStream = ContenuFichierStocke(GetNetTableFichiersExternes(), d.FichierExterne);
  return true;
}

// The order matters. EnleverAuProgrammeContenu checks that the document exists, so the links go
// before the record; the file goes last, found through the number kept in d. A document linked to
// three contents thus loses three relations, then its record, then its file.
Ref<IResultat> TServiceDocumentJoint::SupprimerDocumentJoint(uint32_t document) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetDocumentJoint* documents = GetNetDocumentJoint();
  TypeDocumentJointMemoire d;
  LireArticle(documents, document, 0, &d);
  std::vector<uint32_t> contenus;
  // The contents are gathered in a vector first, so removing relations in the loop does not
  // disturb the listing.
  ListerProgrammesContenusDocumentJoint(document, contenus);
  for (const uint32_t c : contenus) EnleverAuProgrammeContenu(document, c);
  SupprimerArticle(documents, document);
  GetNetTableFichiersExternes()->SupprimerFichier(d.FichierExterne, true);
  return resultat;
}

Ref<IResultat> TServiceDocumentJoint::SupprimerTableau(TArrayOfNumero* ATableauDocumentJoints,
                                                       TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetDocumentJoint(), ArticlesDuTableau(ATableauDocumentJoints), AOption,
      [this](uint32_t d, uint32_t&) { return SupprimerDocumentJoint(d); }, options);
}

Ref<IResultat> TServiceDocumentJoint::AjouterAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                                                uint32_t ANumeroProgrammeContenu) {
  TOperationService operation;
  VerifierArticle(GetNetDocumentJoint(), ANumeroDocumentJoint, 0);
  VerifierArticle(GetNetProgrammeContenu(), ANumeroProgrammeContenu, 0);
  TNetRelationDocumentJoint* relations = GetNetRelationDocumentJoint();
  TypeRelationDocumentJointMemoire r;
  // A pair can be linked just once: a non-zero number means the relation already exists, and a
  // creation-impossible result is triggered. ChercherRelation takes the programme content first,
  // the reverse of this method's parameters.
  if (relations->ChercherRelation(ANumeroProgrammeContenu, ANumeroDocumentJoint, r) != 0)
    Ref<IResultat>(Nouveau<TResultatBaseCreationImpossible>())->Declencher();
  // The lookup above was handed r, so it is initialised again before being filled as a new
  // relation.
  InitialiserRelationDocumentJoint(r);
  r.ProgrammeContenu = ANumeroProgrammeContenu;
  r.DocumentJoint = ANumeroDocumentJoint;
  // Receives the relation's number, which is not passed on: a link is found again by its pair, as
  // EnleverAuProgrammeContenu does.
  uint32_t cree = 0;
  CreerArticle(relations, &r, cree);
  return nullptr;
}

Ref<IResultat> TServiceDocumentJoint::EnleverAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                                                uint32_t ANumeroProgrammeContenu) {
  TOperationService operation;
  VerifierArticle(GetNetDocumentJoint(), ANumeroDocumentJoint, 0);
  VerifierArticle(GetNetProgrammeContenu(), ANumeroProgrammeContenu, 0);
  TNetRelationDocumentJoint* relations = GetNetRelationDocumentJoint();
  TypeRelationDocumentJointMemoire r;
  const uint32_t lien = relations->ChercherRelation(ANumeroProgrammeContenu, ANumeroDocumentJoint, r);
  // 0 means the pair is not linked. Removing a missing link is therefore an error, not a silent
  // success, and the deletion below must be reached with a real relation number.
  if (lien == 0) Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>())->Declencher();
  SupprimerArticle(relations, lien);
  return nullptr;
}

void TServiceDocumentJoint::DeclarerProxies() {
  DeclarerProxy(IServiceDocumentJoint::IID, NouveauProxyArticles(InfoInterface<IServiceDocumentJoint>()));
}

TQ_DECLARER_CLASSE(TServiceDocumentJoint);

namespace {
// Runs at static initialization to register the factory; the stored value is not read here.
const bool gDocumentJointRecense = RecenserService(14, &FabriquerService<TServiceDocumentJoint>);
}  // namespace

}  // namespace tq

/*
 * Manages the contents of a programme and keeps their ranks usable as an order. Creation takes the
 * next rank, ModifierNoOrdre sets a rank or swaps two, and deletion moves the contents ranked
 * above the removed one down by one. That renumbering goes through ModifierNoOrdre without
 * inversion, so a change to that branch also changes deletion. The other edits read the whole
 * record, change one field and write it back.
 */
#include "services/business/service_programme_contenu.h"

#include <vector>

#include "base/debogage/journal_debug.h"
#include "base/resultats/resultat.h"
#include "model/entities/document_joint.h"
#include "model/entities/programme.h"
#include "replica/base/net_xi.h"
#include "services/business/fichiers_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_document_joint.h"

namespace tq {

Ref<IResultat> TServiceProgrammeContenu::Creer(uint32_t ANumeroProgramme, const std::string& ANom,
                                               uint32_t& ANumeroCree) {
  TOperationService operation;
  VerifierArticle(GetNetProgramme(), ANumeroProgramme, 0);
  TypeProgrammeContenuMemoire c;
  ViderEnregistrementContenu(c);
  c.Programme = ANumeroProgramme;
  c.Nom = ChaineVersChaineCourte20(ANom);
  c.NbSeance = 1;
  // The rank is computed from the programme's existing contents, so it has to be asked for before
  // the new record is created.
  c.NoOrdre = ProchainNoOrdreProgrammeContenu(ANumeroProgramme);
  CreerArticle(GetNetProgrammeContenu(), &c, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceProgrammeContenu::ModifierNom(uint32_t ANumeroProgrammeContenu,
                                                     const std::string& ANomProgrammeContenu) {
  TOperationService operation;
  TNetProgrammeContenu* contenus = GetNetProgrammeContenu();
  TypeProgrammeContenuMemoire c;
  // Read in full before the edit: ModifierArticle receives the complete record, rank and programme
  // included.
  LireArticle(contenus, ANumeroProgrammeContenu, 0, &c);
  c.Nom = ChaineVersChaineCourte20(ANomProgrammeContenu);
  ModifierArticle(contenus, ANumeroProgrammeContenu, &c);
  return nullptr;
}

Ref<IResultat> TServiceProgrammeContenu::ModifierDescription(uint32_t ANumeroProgrammeContenu,
                                                             const std::string& ADescriptionProgrammeContenu) {
  TOperationService operation;
  TNetProgrammeContenu* contenus = GetNetProgrammeContenu();
  TypeProgrammeContenuMemoire c;
  LireArticle(contenus, ANumeroProgrammeContenu, 0, &c);
  c.Description = ChaineVersChaineCourte80(ADescriptionProgrammeContenu);
  ModifierArticle(contenus, ANumeroProgrammeContenu, &c);
  return nullptr;
}

// Without inversion the rank is written as given, with no look at who holds it; the caller answers
// for the order. With inversion the two contents exchange ranks.
Ref<IResultat> TServiceProgrammeContenu::ModifierNoOrdre(uint32_t ANumeroProgrammeContenu,
                                                         int32_t ANoOrdreProgrammeContenu, bool AAvecInversion) {
  TOperationService operation;
  TNetProgrammeContenu* contenus = GetNetProgrammeContenu();
  TypeProgrammeContenuMemoire c;
  LireArticle(contenus, ANumeroProgrammeContenu, 0, &c);
  if (!AAvecInversion) {
    c.NoOrdre = ANoOrdreProgrammeContenu;
    ModifierArticle(contenus, ANumeroProgrammeContenu, &c);
    return nullptr;
  }
  // The search is limited to the content's own programme, since ranks repeat from one programme to
  // another. When the content already holds the requested rank it may be found as its own
  // occupant, and both writes then store the rank it had.
  const uint32_t occupant = ChercherProgrammeContenuParNoOrdre(ANoOrdreProgrammeContenu, c.Programme);
  if (occupant == 0) return nullptr;
  // Both writes or neither: a failure of the second would leave two equal ranks.
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeProgrammeContenuMemoire o;
  LireArticle(contenus, occupant, 0, &o);
  // The occupant must be served while c still holds its old rank. Moving a content from rank 1 to
  // rank 3 gives 1 to the holder of 3, then 3 to the moved one; in the other order both would end
  // at 3.
  o.NoOrdre = c.NoOrdre;
  ModifierArticle(contenus, occupant, &o);
  c.NoOrdre = ANoOrdreProgrammeContenu;
  ModifierArticle(contenus, ANumeroProgrammeContenu, &c);
  return resultat;
}

Ref<IResultat> TServiceProgrammeContenu::ModifierNbSeance(uint32_t ANumeroProgrammeContenu,
                                                          int32_t ANbSeanceProgrammeContenu) {
  TOperationService operation;
  TNetProgrammeContenu* contenus = GetNetProgrammeContenu();
  TypeProgrammeContenuMemoire c;
  LireArticle(contenus, ANumeroProgrammeContenu, 0, &c);
  c.NbSeance = ANbSeanceProgrammeContenu;
  ModifierArticle(contenus, ANumeroProgrammeContenu, &c);
  return nullptr;
}

Ref<IResultat> TServiceProgrammeContenu::SupprimerContenu(uint32_t contenu) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetProgrammeContenu* contenus = GetNetProgrammeContenu();
  TypeProgrammeContenuMemoire c;
  // Read before the deletion because the programme and the rank are needed afterwards for the
  // renumbering.
  LireArticle(contenus, contenu, 0, &c);
  std::vector<uint32_t> documents;
  ListerDocumentsJointsProgrammeContenu(contenu, documents);
  if (!documents.empty()) {
    Ref<IServiceDocumentJoint> service;
    GetServiceDocumentJointDeListe(ListeProxies(), service);
    // The attached documents are taken off while the content still exists, and the document
    // service is fetched only when there is at least one.
    for (const uint32_t d : documents) Ref<IResultat> enleve = service->EnleverAuProgrammeContenu(d, contenu);
  }
  SupprimerArticle(contenus, contenu);
  // The ranks above close the gap; a renumbering that fails is no failure
  // of the deletion.
  std::vector<uint32_t> restants;
  // Listed after the deletion, so the removed content is not among those to renumber.
  ListerContenusDeProgramme(c.Programme, restants);
  for (const uint32_t r : restants) {
    const int32_t rang = contenus->GetNoOrdreContenu(r);
    // Contents below the gap stay put. With ranks 1, 2, 3, 4 and rank 2 deleted, 1 is skipped, 3
    // becomes 2 and 4 becomes 3.
    if (rang <= c.NoOrdre) continue;
    try {
      // Inversion must be off: the rank just below the gap has no holder, and with inversion the
      // call would return without changing anything.
      ModifierNoOrdre(r, rang - 1, false);
    } catch (EResultat& e) {
      // The catch sits inside the loop, so one content that cannot be renumbered is logged and the
      // following ones still get their turn.
      EcrireJournalDebug("Renumérotation du contenu " + std::to_string(r) + " : " + e.Message());
    }
  }
  return resultat;
}

Ref<IResultat> TServiceProgrammeContenu::SupprimerTableau(TArrayOfNumero* ATableauProgrammeContenus,
                                                          TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetProgrammeContenu(), ArticlesDuTableau(ATableauProgrammeContenus), AOption,
      [this](uint32_t c, uint32_t&) { return SupprimerContenu(c); }, options);
}

void TServiceProgrammeContenu::DeclarerProxies() {
  DeclarerProxy(IServiceProgrammeContenu::IID, NouveauProxyArticles(InfoInterface<IServiceProgrammeContenu>()));
}

TQ_DECLARER_CLASSE(TServiceProgrammeContenu);

namespace {
// Registers the factory under number 31 while static objects are initialised; the value itself is
// not read here.
const bool gProgrammeContenuRecense = RecenserService(31, &FabriquerService<TServiceProgrammeContenu>);
}  // namespace

}  // namespace tq

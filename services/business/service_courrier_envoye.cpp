/*
 * A sent letter is a record that points to a stored file, and this code keeps the two together.
 * Creation checks its arguments, stores the file, then writes the record with the file's number;
 * deletion reads that number back and removes both. Each pair of writes runs under a transaction
 * guard. Reading a letter's contents and finding the letters whose files are obsolete also go
 * through that file number. The array forms repeat the single operations.
 */
#include "services/business/service_courrier_envoye.h"

#include <cstddef>

#include "base/flux/flux.h"
#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "services/business/fichiers_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceCourrierEnvoye::Creer(const std::string& ANomDuFichier, TStream* AStream,
                                             uint32_t ANumeroRessource, uint32_t ANumeroEleve, int32_t ADestinataire,
                                             double ADate, const std::string& ACommentaire,
                                             uint32_t ANumeroLettreType, uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // A letter has at most one recipient here: a resource and a student given together are refused.
  // Both at 0 get past this test and the checks below, which accept 0.
  if (ANumeroRessource != 0 && ANumeroEleve != 0)
    Ref<IResultat>(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>())->Declencher();
  if (ANomDuFichier.empty()) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  // The arguments are checked before the transaction opens and before any file is stored.
  VerifierFluxFichierService(AStream);
  VerifierArticle(GetNetRessource(), ANumeroRessource, kAccepterNul);
  VerifierArticle(GetNetEleve(), ANumeroEleve, kAccepterNul);
  VerifierArticle(GetNetLettreType(), ANumeroLettreType, kAccepterNul);
  TGardeTransaction transaction(*this, resultat);
  uint32_t fichier = 0;
  // The file comes first because the record needs its number. The guard ties both writes, so that
  // a failure on the record does not leave a file no letter refers to.
  GetNetTableFichiersExternes()->AjouterFichier(TNetCourrierEnvoye::GetNomFichierStocke(ANomDuFichier), kGenreCourrierEnvoye, fichier, *AStream);
  TypeCourrierEnvoyeMemoire c;
  InitialiserCourrierEnvoye(c);
  c.GenreDestinataire = ADestinataire;
  // One field serves both kinds of recipient: student 12 with resource 0 gives 12, resource 7 with
  // student 0 gives 7. Only GenreDestinataire, stored as the caller gave it, tells a reader which
  // table the number belongs to.
  c.Destinataire = ANumeroEleve != 0 ? ANumeroEleve : ANumeroRessource;
  c.Date = ADate;
  c.Commentaire = ConvertirTexteEnChaine50(ACommentaire);
  c.FichierExterne = fichier;
  c.LettreType = ANumeroLettreType;
  CreerArticle(GetNetCourrierEnvoye(), &c, ANumeroCree);
  return resultat;
}

Ref<IResultat> TServiceCourrierEnvoye::RecupererStreamFichier(uint32_t ANumeroCourrierEnvoye, TMemoryStream*& AStream) {
  TOperationService operation;
  TypeCourrierEnvoyeMemoire c;
  LireArticle(GetNetCourrierEnvoye(), ANumeroCourrierEnvoye, 0, &c);
  // The caller's pointer is overwritten without being read, so it must not come in owning a
  // stream.
  AStream = ContenuFichierStocke(GetNetTableFichiersExternes(), c.FichierExterne);
  return nullptr;
}

Ref<IResultat> TServiceCourrierEnvoye::RecupererFichiersObsoletesDuGenre(uint32_t AGenre,
                                                                         std::vector<uint32_t>& AListeLettresObsoletes) {
  TOperationService operation;
  // The offset tells the general search where a letter record keeps its file number; it follows
  // the field if the record's layout changes.
  ArticlesAuxFichiersObsoletes(GetNetTableFichiersExternes(), AGenre, GetNetCourrierEnvoye(), offsetof(TypeCourrierEnvoyeMemoire, FichierExterne),
                               AListeLettresObsoletes);
  return nullptr;
}

Ref<IResultat> TServiceCourrierEnvoye::Supprimer(uint32_t ANumeroCourrierEnvoye, bool) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetCourrierEnvoye* courriers = GetNetCourrierEnvoye();
  TypeCourrierEnvoyeMemoire c;
  // Read before anything is removed, since the file's number is known only from this record.
  LireArticle(courriers, ANumeroCourrierEnvoye, 0, &c);
  GetNetTableFichiersExternes()->SupprimerFichier(c.FichierExterne, true);
  SupprimerArticle(courriers, ANumeroCourrierEnvoye);
  return resultat;
}

Ref<IResultat> TServiceCourrierEnvoye::SupprimerTableau(const std::vector<uint32_t>& ATableauCourrierEnvoyes,
                                                        TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetCourrierEnvoye(), ATableauCourrierEnvoyes, AOption,
      [this](uint32_t c, uint32_t&) { return Supprimer(c, false); }, options);
}

Ref<IResultat> TServiceCourrierEnvoye::ModifierLettreType(uint32_t ANumeroCourrierEnvoye, uint32_t ANumeroLettreType) {
  TOperationService operation;
  // Type 0 is accepted, which is how a letter is detached from its type.
  VerifierArticle(GetNetLettreType(), ANumeroLettreType, kAccepterNul);
  TNetCourrierEnvoye* courriers = GetNetCourrierEnvoye();
  TypeCourrierEnvoyeMemoire c;
  LireArticle(courriers, ANumeroCourrierEnvoye, kRefuserArticleParDefaut, &c);
  // A letter already of the requested type is not written again.
  if (c.LettreType != ANumeroLettreType) {
    c.LettreType = ANumeroLettreType;
    ModifierArticle(courriers, ANumeroCourrierEnvoye, &c);
  }
  return nullptr;
}

Ref<IResultat> TServiceCourrierEnvoye::ModifierLettreTypeTableau(const std::vector<uint32_t>& ATableauCourriersEnvoyes,
                                                                 uint32_t ANumeroLettreType,
                                                                 TypeOptionOperationTableau AOption) {
  return ExecuterTableau(GetNetCourrierEnvoye(), ATableauCourriersEnvoyes, AOption,
                         [this, ANumeroLettreType](uint32_t c, uint32_t&) { return ModifierLettreType(c, ANumeroLettreType); });
}

void TServiceCourrierEnvoye::DeclarerProxies() {
  DeclarerProxy(IServiceCourrierEnvoye::IID, NouveauProxyArticles(InfoInterface<IServiceCourrierEnvoye>()));
}

TQ_DECLARER_CLASSE(TServiceCourrierEnvoye);

namespace {
const bool gCourrierEnvoyeRecense = RecenserService(45, &FabriquerService<TServiceCourrierEnvoye>);
}  // namespace

}  // namespace tq

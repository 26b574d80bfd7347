/*
 * Manages letter templates as pairs: an external file holding the text and an article holding its
 * label, settings and the file's number. Operations reach the file through the article, so the
 * article is read first and the file table is then called with FichierExterne. Creation, renaming
 * and deletion touch both halves and run in a transaction. Restoring replaces the stored content
 * with the template of the same name, loaded from a folder on disk by ChargerModeleLettre.
 */
#include "services/business/service_lettre_type.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "base/debogage/journal_debug.h"
#include "base/flux/flux.h"
#include "base/flux/flux_fichier.h"
#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/fichier_externe.h"
#include "platform/fichiers/fichier_partage.h"
#include "replica/base/net_xi.h"
#include "services/business/fichiers_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_courrier_envoye.h"

namespace tq {

namespace fs = std::filesystem;

namespace {

// The throw after Declencher keeps the promise of [[noreturn]] even if that call were to come
// back.
[[noreturn]] void RefuserContexte() {
  Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  throw EResultat();
}

// The length 4 matters: without it the string would end at the \0, and a name with an embedded
// null would pass. "lettre.rtf" is accepted; "../lettre.rtf", "C:lettre.rtf" and ".." are not.
// Callers can then append the name to a folder without leaving it.
bool EstNomDUnComposant(const std::string& nom) {
  return !nom.empty() && nom != "." && nom != ".." && nom.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

}  // namespace

// Two kinds of failure are kept apart: a name or link that could lead outside the folder raises,
// while a missing, oversized or unreadable file is written to the journal and gives null. The
// caller must test the pointer.
std::unique_ptr<TMemoryStream> ChargerModeleLettre(const std::string& nom) {
  if (!EstNomDUnComposant(nom)) RefuserContexte();
  std::error_code e;
  // The canonical path needs an existing folder and has its links resolved, so links are accepted
  // in the folder's own path but not for the file. The error code replaces the exception.
  const fs::path dossier = fs::canonical(fs::path(DossierModelesLettres()), e);
  if (e || !fs::is_directory(dossier, e)) {
    EcrireJournalDebug("Modèle de lettre " + nom + " : pas de dossier " + DossierModelesLettres());
    return nullptr;
  }
  const fs::path chemin = dossier / nom;
  // symlink_status describes the link itself; status would follow it and report the target as a
  // regular file.
  const fs::file_status etat = fs::symlink_status(chemin, e);
  if (fs::is_symlink(etat)) RefuserContexte();
  if (e || !fs::is_regular_file(etat)) {
    EcrireJournalDebug("Modèle de lettre absent : " + chemin.string());
    return nullptr;
  }
  try {
    TFileStream fichier(chemin.string(), fmOpenRead | fmShareDenyWrite);
    // Tested before the copy, so that an oversized file is not loaded into memory.
    if (fichier.GetSize() > TailleMaximaleFichierService()) {
      EcrireJournalDebug("Modèle de lettre trop gros : " + chemin.string());
      return nullptr;
    }
    auto flux = std::make_unique<TMemoryStream>();
    // A count of 0 stands for the whole source, as in Delphi's streams.
    flux->CopyFrom(fichier, 0);
    // The copy leaves the position at the end; readers of the returned stream expect the start.
    flux->SetPosition(0);
    return flux;
  } catch (Exception& x) {
    EcrireJournalDebug("Modèle de lettre illisible : " + chemin.string() + " : " + x.Message());
    return nullptr;
  }
}

Ref<IResultat> TServiceLettreType::Creer(const std::string& ANomDuFichier, TStream* AStream,
                                         const std::string& ALibelle, int32_t ACategorie, int32_t ADestinataire,
                                         double ADateCreation, bool AEstModifiable, bool AEstDefaut,
                                         uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  if (ANomDuFichier.empty()) RefuserContexte();
  // The name and the stream are checked before the transaction opens, so a bad argument is refused
  // with nothing begun.
  VerifierFluxFichierService(AStream);
  TGardeTransaction transaction(*this, resultat);
  uint32_t fichier = 0;
  // The file goes in first because the article must carry the number it receives.
  GetNetTableFichiersExternes()->AjouterFichier(TNetLettreType::GetNomFichierStocke(ANomDuFichier), kGenreLettreType, fichier, *AStream);
  TypeLettreTypeMemoire l;
  InitialiserLettreType(l);
  l.Libelle = ConvertirTexteEnChaine40(ALibelle);
  l.Categorie = ACategorie;
  l.Destinataire = ADestinataire;
  l.FichierExterne = fichier;
  l.DateCreation = ADateCreation;
  l.EstModifiable = AEstModifiable ? 1 : 0;
  l.EstDefaut = AEstDefaut ? 1 : 0;
  CreerArticle(GetNetLettreType(), &l, ANumeroCree);
  return resultat;
}

// Derives the label from a file name by cutting at the last dot: "Relance.v2.rtf" gives
// "Relance.v2", a name without a dot is kept whole, and ".rtf" gives an empty label. The result is
// then converted to the 40-character type.
void TServiceLettreType::ModifierLibelle(uint32_t lettreType, const std::string& nomFichier) {
  TNetLettreType* lettres = GetNetLettreType();
  TypeLettreTypeMemoire l;
  LireArticle(lettres, lettreType, kRefuserArticleParDefaut, &l);
  const size_t point = nomFichier.rfind('.');
  l.Libelle = ConvertirTexteEnChaine40(point == std::string::npos ? nomFichier : nomFichier.substr(0, point));
  ModifierArticle(lettres, lettreType, &l);
}

Ref<IResultat> TServiceLettreType::ModifierNomFichier(uint32_t ANumeroLettreType, const std::string& ANomLettreType) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeLettreTypeMemoire l;
  // Read for the file's number alone; ModifierLibelle reads the article again for itself before
  // writing it.
  LireArticle(GetNetLettreType(), ANumeroLettreType, kRefuserArticleParDefaut, &l);
  GetNetTableFichiersExternes()->RenommerFichier(l.FichierExterne, TNetLettreType::GetNomFichierStocke(ANomLettreType));
  ModifierLibelle(ANumeroLettreType, ANomLettreType);
  return resultat;
}

Ref<IResultat> TServiceLettreType::ModifierEstDefaut(uint32_t ANumeroLettreType, bool AEstDefaut) {
  TOperationService operation;
  TNetLettreType* lettres = GetNetLettreType();
  TypeLettreTypeMemoire l;
  LireArticle(lettres, ANumeroLettreType, kRefuserArticleParDefaut, &l);
  // Other templates that already carry the flag are not looked for here.
  l.EstDefaut = AEstDefaut ? 1 : 0;
  ModifierArticle(lettres, ANumeroLettreType, &l);
  return nullptr;
}

Ref<IResultat> TServiceLettreType::ModifierEstDefautTableau(const std::vector<uint32_t>& ATableauLettresType,
                                                            bool AEstDefaut, TypeOptionOperationTableau AOption) {
  return ExecuterTableau(GetNetLettreType(), ATableauLettresType, AOption,
                         [this, AEstDefaut](uint32_t l, uint32_t&) { return ModifierEstDefaut(l, AEstDefaut); });
}

Ref<IResultat> TServiceLettreType::Supprimer(uint32_t ANumeroLettreType, bool) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetLettreType* lettres = GetNetLettreType();
  TypeLettreTypeMemoire l;
  // Must come before the deletions, since the file's number is known from this record alone.
  LireArticle(lettres, ANumeroLettreType, kRefuserArticleParDefaut, &l);
  std::vector<uint32_t> courriers;
  ListerCourriersDeLettreType(ANumeroLettreType, courriers);
  if (!courriers.empty()) {
    // A letter listed twice is passed on once.
    TrierSansDoublons(courriers);
    Ref<IServiceCourrierEnvoye> service;
    GetServiceCourrierEnvoyeDeListe(ListeProxies(), service);
    // Number 0 leaves the sent letters without a template. One that fails does not stop the
    // others, and the result is dropped, so the deletion goes on.
    Ref<IResultat> detaches = service->ModifierLettreTypeTableau(courriers, 0, OOT_ContinuerSiErreur);
  }
  // The file goes while the record read above still gives its number, then the article that
  // referred to it.
  GetNetTableFichiersExternes()->SupprimerFichier(l.FichierExterne, true);
  SupprimerArticle(lettres, ANumeroLettreType);
  return resultat;
}

Ref<IResultat> TServiceLettreType::ModifierFichier(uint32_t ANumeroLettreType, TStream* AStream) {
  TOperationService operation;
  VerifierFluxFichierService(AStream);
  TypeLettreTypeMemoire l;
  LireArticle(GetNetLettreType(), ANumeroLettreType, 0, &l);
  // The content changes under the same file number, so the article needs no writing.
  GetNetTableFichiersExternes()->RemplacerFichier(l.FichierExterne, *AStream, false);
  return nullptr;
}

Ref<IResultat> TServiceLettreType::RecupererStreamFichier(uint32_t ANumeroLettreType, TMemoryStream*& AStream) {
  TOperationService operation;
  TypeLettreTypeMemoire l;
  LireArticle(GetNetLettreType(), ANumeroLettreType, 0, &l);
  // A raw pointer is handed over; nothing here keeps it or frees it.
  AStream = ContenuFichierStocke(GetNetTableFichiersExternes(), l.FichierExterne);
  return nullptr;
}

Ref<IResultat> TServiceLettreType::RecupererFichiersObsoletesDuGenre(uint32_t AGenre,
                                                                     std::vector<uint32_t>& AListeLettresObsoletes) {
  TOperationService operation;
  // The offset tells the shared helper where a template's record holds its file number, so that it
  // can match obsolete files to articles.
  ArticlesAuxFichiersObsoletes(GetNetTableFichiersExternes(), AGenre, GetNetLettreType(), offsetof(TypeLettreTypeMemoire, FichierExterne),
                               AListeLettresObsoletes);
  return nullptr;
}

Ref<IResultat> TServiceLettreType::RestaurerLettreModele(uint32_t ANumeroLettreType) {
  TOperationService operation;
  TypeLettreTypeMemoire l;
  LireArticle(GetNetLettreType(), ANumeroLettreType, 0, &l);
  // A template marked as modifiable is refused: its content may be the user's own and has no
  // shipped text to return to.
  if (l.EstModifiable) RefuserContexte();
  TNetFichierExterne* fichiers = GetNetTableFichiersExternes();
  std::string nom;
  fichiers->GetNomFichier(l.FichierExterne, nom);
  if (!fichiers->ExisteFichier(kGenreLettreType, nom)) RefuserContexte();
  std::unique_ptr<TMemoryStream> modele = ChargerModeleLettre(nom);
  // With no model loaded the stored file stays as it was, and the call still ends normally.
  if (modele) fichiers->RemplacerFichier(l.FichierExterne, *modele, false);
  return nullptr;
}

Ref<IResultat> TServiceLettreType::RestaurerTableauModeles(const std::vector<uint32_t>& ATableauModelesTypes,
                                                           TypeOptionOperationTableau AOption) {
  return ExecuterTableau(GetNetLettreType(), ATableauModelesTypes, AOption,
                         [this](uint32_t l, uint32_t&) { return RestaurerLettreModele(l); });
}

void TServiceLettreType::DeclarerProxies() {
  DeclarerProxy(IServiceLettreType::IID, NouveauProxyArticles(InfoInterface<IServiceLettreType>()));
}

TQ_DECLARER_CLASSE(TServiceLettreType);

namespace {
// Registers the factory under number 44 as the statics are initialised.
const bool gLettreTypeRecense = RecenserService(44, &FabriquerService<TServiceLettreType>);
}  // namespace

}  // namespace tq

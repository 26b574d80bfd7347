/*
 * Takes a timetable base through its file operations: examining a file, checking it before
 * opening, saving, saving under another name and closing. Construction with a file name records
 * the format, the version and a failure flag, which callers must read because a refusal is shown
 * and not thrown. The smaller steps signal failure by exceptions, and the two save methods turn
 * these into a false answer. The manager's own file name and the base's can differ after a save
 * under a new name, so the manager adopts the base's name before later steps use it.
 */
#include "model/base/gestionnaire_fichier.h"

#include <memory>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/fichiers/fichier.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/text/casse.h"
#include "base/verification/verifiable.h"
#include "model/base/ouverture_base.h"
#include "model/base/sup_net_base.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/ordres/exceptions_reseau.h"
#include "platform/fichiers/chemins.h"
#include "replica/base/application_netlib.h"
#include "replica/files/net_fichier.h"

namespace tq {

namespace {

constexpr const char* kExtensionSmp = ".smp";
constexpr int kEtatAncienneDisposition = 3;
constexpr int kEtatJamaisAtteint = 5;
constexpr int32_t kEtatBaseEnregistree = 0;

std::string SuffixeAncien() { return Formater("_ancien%s", {std::string(kExtensionBase)}); }

void AfficherFermer(const std::string& texte) {
  AfficherMessage(true, texte, "", TGenreMessage::Automatique, kBoutonsFermer);
}

// Opened exclusively then closed at once: no other process holds it.
bool PeutOuvrirExclusivement(const std::string& nom) {
  // The exception is the answer here: whatever its cause, a refused opening counts as a file in
  // use. On success the pointer closes the file on return, so the test itself holds nothing.
  try {
    std::unique_ptr<TFichierReseau> f(TFichierReseau::CreateFichier(nom, GOF_LectureEcritureExclusive,
                                                                    TBinaryFormatter::ClasseStatique(), false, false,
                                                                    false));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void ExigerNonUtilise(const std::string& nom, const char* cleRaison) {
  // A missing file passes at once, without an attempt to open it.
  if (!TFile::Existe(nom) || PeutOuvrirExclusivement(nom)) return;
  const std::string texte =
      TraduireDefaut("SupFichiImpossibleDOuvrirLaBase") + " " + nom + " ! " + TraduireDefaut(cleRaison);
  throw EExceptionNet(Ref<IResultat>(TErreur::Create(texte)));
}

TGestionnaireFichier* FabriquerParDefaut(const std::string& nomFichier, TNetBase* base) {
  return new TGestionnaireFichier(nomFichier, base);
}

// Shared by the whole program and never null, since the installer puts the default back when given
// null. CreerGestionnaireFichier can therefore call it untested.
TFabriqueGestionnaireFichier fabrique = &FabriquerParDefaut;

}  // namespace

void InstallerFabriqueGestionnaireFichier(TFabriqueGestionnaireFichier f) { fabrique = f ? f : &FabriquerParDefaut; }

TGestionnaireFichier* CreerGestionnaireFichier(const std::string& nomFichier, TNetBase* base) {
  return fabrique(nomFichier, base);
}

TGestionnaireFichier::TGestionnaireFichier(const std::string& nomFichier, TNetBase* base)
    : nomFichier_(nomFichier), base_(base) {
  // An empty name skips the examination, which lets FermerBaseCourante make a manager just to
  // close a base.
  if (!nomFichier_.empty()) Examiner();
}

TGestionnaireFichier::~TGestionnaireFichier() = default;

void TGestionnaireFichier::Examiner() {
  // Set before anything can fail, so that a null base or an exception leaves the examination
  // marked as failed. Only a normal return from VerifierFichierBase clears it.
  echecExamen_ = 1;
  if (!base_) return;
  try {
    base_->VerifierFichierBase(nomFichier_, classeFormatter_, version_);
    echecExamen_ = 0;
  } catch (EExceptionNet& e) {
    AfficherFermer(TexteResultatDetaille(e.GetResultat().get()));
  } catch (const Exception& e) {
    AfficherFermer(e.Message());
  } catch (const std::exception& e) {
    AfficherFermer(e.what());
  }
}

void TGestionnaireFichier::AdopterFichierBase(TNetBase* base) {
  nomFichier_ = base->GetNomFichier();
  base->LireEnteteFichierControle(classeFormatter_, version_);
}

void TGestionnaireFichier::AvantOuverture() { VerifierFichiersAnciens(); }

void TGestionnaireFichier::VerifierFichiersAnciens() {
  if (nomFichier_.empty()) return;
  const std::string suffixe = SuffixeAncien();
  // Opening "ecole.tvq" requires that "ecole_ancien.tvq" is not in use.
  ExigerNonUtilise(ChangerExtension(nomFichier_, "") + suffixe, "SupFichiFichierAncienUtilise");
  // The opposite case: opening "Ecole_ANCIEN.TVQ" requires that "Ecole.tvq" is not in use. The
  // lower-case form serves the comparison only, and the original name is cut so that its case is
  // kept. The suffix must itself stay in lower case to match, and the strict size test leaves at
  // least one character after the cut.
  const std::string minuscules = MinusculesAnsi(nomFichier_);
  if (minuscules.size() > suffixe.size() &&
      minuscules.compare(minuscules.size() - suffixe.size(), suffixe.size(), suffixe) == 0) {
    const std::string original = nomFichier_.substr(0, nomFichier_.size() - suffixe.size()) + kExtensionBase;
    ExigerNonUtilise(original, "SupFichiFichierOriginalUtilise");
  }
}

void TGestionnaireFichier::VerifierFormatOuverture(bool drapeau) {
  if (!base_) return;
  auto* sup = dynamic_cast<TSupNetBase*>(base_);
  if (drapeau) {
    if (sup) sup->LibererParametresBase();
    else base_->LibererParametresBase();
    return;
  }
  if (!base_->EstDansEtat(kEtatAncienneDisposition) || base_->EstDansEtat(kEtatJamaisAtteint)) return;
  if (MinusculesAnsi(ExtensionDe(base_->GetNomFichier())) != kExtensionSmp) return;
  // The new file goes into the folder of the present one. The save catches its own failures and
  // answers false, which is turned here into an exception that abandons the reading.
  if (!EnregistrerSousDansDossier(DossierDe(base_->GetNomFichier()))) throw EExceptionAbandonLecture();
}

std::string TGestionnaireFichier::NomVersionPrecedente(const std::string& nomFichier, const TypeVersion& version) {
  // The suffix is inserted in place, hence the copy: "ecole.tvq" last written by 6.2.1 gives
  // "ecole_V_6_2_1.tvq".
  std::string nom = nomFichier;
  AjouterSuffixeVersion(version, nom);
  return nom;
}

void TGestionnaireFichier::CopierVersionPrecedente() {
  if (!base_ || !base_->EstDansEtat(kEtatAncienneDisposition)) return;
  const std::string cible = NomVersionPrecedente(nomFichier_, base_->VersionLecture());
  // A null pointer means success. Otherwise the error is handed to a Ref, which the exception
  // carries to the caller.
  if (TErreur* erreur = base_->CopierBaseAvecCompagnons(cible, TNetBase::GetSuffixesFichiersBase(), false))
    throw EExceptionNet(Ref<IResultat>(erreur));
}

void TGestionnaireFichier::SupprimerFichiersObsoletes() {
  if (!base_) return;
  const TypeVersion& ecrite = base_->VersionLecture();
  const std::string& nom = base_->GetNomFichier();
  // The two limits are tested independently: a base written by 5.1.0 loses its ".RLP" but keeps
  // its ".DIS", while one written by 3.2.0 loses both.
  if (VersionInferieureAuxNumeros(ecrite, 4, 0, 99, 0, 3)) TFile::Supprimer(ChangerExtension(nom, ".DIS"));
  if (VersionInferieureAuxNumeros(ecrite, 7, 0, 0, 0, 3)) TFile::Supprimer(ChangerExtension(nom, ".RLP"));
}

void TGestionnaireFichier::EcrireFichier() {
  // Developer text, not translated.
  if (!base_) throw EExceptionEcritureFichier("Aucune base à enregistrer");
  Ref<IResultat> resultat(base_->Enregistrer(nullptr));
  // Both a null result and a result that is not an error count as a successful write.
  if (resultat && resultat->EstErreur()) throw EExceptionEcritureFichier(resultat);
}

void TGestionnaireFichier::MarquerEnregistree() {
  if (base_) base_->GetSessionDeTravail()->MarquerEnregistree();
}

void TGestionnaireFichier::SignalerFichierCharge() {
  auto* sup = dynamic_cast<TSupNetBase*>(base_);
  if (!sup) return;
  sup->Fichier().Charge = true;
  // Taken from the manager's name, not the base's, so AdopterFichierBase must have run first when
  // the save changed the name.
  sup->Fichier().NomFichier = NomDe(nomFichier_);
  sup->Fichier().Repertoire = DossierDe(nomFichier_);
}

bool TGestionnaireFichier::Fermer() {
  auto* sup = dynamic_cast<TSupNetBase*>(base_);
  if (sup && sup->Fichier().Charge) {
    // Verification goes off while the parameters still exist; they are freed just after. Clearing
    // Charge makes a second close skip this block.
    if (IVerifiable* verifiable = sup->GetVerifiable()) verifiable->SetVerificationActive(false);
    sup->Fichier().Charge = false;
    sup->LibererParametresBase();
  }
  // The application's slot that holds this base; without a base, the
  // current index's.
  int32_t index = IndexBaseCourante();
  if (base_) {
    // A base found in no slot keeps -1 and frees nothing, instead of falling back on the current
    // index and closing another base.
    index = -1;
    if (TApplicationNetlib* application = GetApplicationNetlib())
      for (int32_t i = 0; i < application->NombreEntrees(); ++i)
        if (application->ExisteNetBase(i) && application->GetNetBase(i) == base_) index = i;
  }
  // The temporary Ref takes the returned result and releases it at once. The pointer is cleared
  // next, so that later calls on this manager find no base.
  if (index >= 0 && ExisteNetBaseApplication(index)) Ref<IResultat>(LibererNetBaseApplication(index));
  base_ = nullptr;
  return true;
}

bool TGestionnaireFichier::FermerBaseCourante(bool) {
  // The base may be null here, in which case Fermer works on the slot of the current index.
  std::unique_ptr<TGestionnaireFichier> gestionnaire(CreerGestionnaireFichier({}, GetBaseCourante()));
  return gestionnaire->Fermer();
}

bool TGestionnaireFichier::Enregistrer() {
  try {
    // The base may have changed its name since this manager was made.
    if (base_) nomFichier_ = base_->GetNomFichier();
    EcrireFichier();
    // Reached only when the write did not throw. Without a data client the state is not sent, but
    // the session is still marked saved.
    if (TWzClient* client = ClientReseauDonnees()) client->SignalerEtatBase(kEtatBaseEnregistree);
    MarquerEnregistree();
    return true;
  } catch (EExceptionEcritureFichier&) {
    // Also shown when there is no base: the developer text thrown by EcrireFichier is replaced by
    // this message.
    AfficherFermer(ChargerRessource(GestionnaireFichier_RS_EcritureFichierEnErreur));
  } catch (EExceptionNet& e) {
    AfficherFermer(TexteResultatDetaille(e.GetResultat().get()));
  } catch (const Exception& e) {
    AfficherFermer(e.Message());
  } catch (const std::exception& e) {
    AfficherFermer(e.what());
  }
  return false;
}

bool TGestionnaireFichier::EnregistrerSousDansDossier(const std::string& dossier) {
  if (!base_) return false;
  try {
    // Must precede the save: the backup is made from the old file and named after the manager's
    // old name, both of which the save may replace. If it throws, nothing is saved.
    CopierVersionPrecedente();
    Ref<IResultat> erreur(
        base_->EnregistrerSous({base_->ModeOuverture()}, nullptr, TNetBase::GetSuffixesFichiersBase(), false, dossier));
    if (erreur && erreur->EstErreur()) throw EExceptionEcritureFichier(erreur);
    // Brings the name, format and version in line with the new file before SignalerFichierCharge
    // publishes the name.
    if (base_->GetNomFichier() != nomFichier_) AdopterFichierBase(base_);
    SupprimerFichiersObsoletes();
    SignalerFichierCharge();
    return true;
  } catch (EExceptionEcritureFichier&) {
    // Only a failed write is shown; the two handlers below just let the method answer false.
    AfficherFermer(ChargerRessource(GestionnaireFichier_RS_EcritureFichierEnErreur));
  } catch (const Exception&) {
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace tq

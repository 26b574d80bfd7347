/*
 * Keeps the state of a file object between readings and writings: its name and extension, the open
 * stream it owns, and the data objects it lists without owning them. A name is set first, then
 * Creer or Ouvrir supplies the open stream, which stays until Fermer, a replacement or the
 * destructor deletes it. Reading and writing use that stream, check it with VerifierFichierOuvert,
 * and raise the events whose ids are made here at start-up. The small parameter classes at the end
 * only delegate or look up by name.
 */
#include "replica/files/net_fichier.h"

#include <algorithm>

#include "base/core/format.h"
#include "base/evenements/liste_event_id.h"
#include "base/fichiers/fichier.h"
#include "base/resultats/resultat.h"
#include "net/fichiers/ecriture_parametres.h"
#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"

namespace tq {

namespace {

// The members are initialised in the order they are declared, so moving one changes which call
// supplies its id.
struct IdsFichier {
  TypeEventId AvantLecture = NouvelEventId();
  TypeEventId ApresLecture = NouvelEventId();
  TypeEventId AvantEcriture = NouvelEventId();
  TypeEventId ApresEcriture = NouvelEventId();
};
const IdsFichier& IdsFichiers() {
  // A local static is built once, on first use, so a caller in another file gets valid ids even if
  // it runs earlier during start-up.
  static const IdsFichier ids;
  return ids;
}
// Made at start-up, in this order, like the data objects' ids.
[[maybe_unused]] const IdsFichier& idsAuDemarrage = IdsFichiers();

size_t DebutExtension(const std::string& nom) {
  size_t sep = nom.find_last_of("/\\");
  size_t point = nom.rfind('.');
  // A dot counts only after the last separator: /a.b/c has no extension, while that of /a/c.tar.gz
  // starts at .gz.
  if (point == std::string::npos || (sep != std::string::npos && point < sep)) return std::string::npos;
  return point;
}

}  // namespace

std::string ExtensionDe(const std::string& nom) {
  size_t p = DebutExtension(nom);
  // The dot is part of the result, as ChangerExtension expects.
  return p == std::string::npos ? std::string() : nom.substr(p);
}

std::string ChangerExtension(const std::string& nom, const std::string& extension) {
  size_t p = DebutExtension(nom);
  // The extension is appended as given, so it must bring its own dot: x.dat with .bak gives x.bak,
  // with bak it gives xbak. An empty one removes the extension.
  return (p == std::string::npos ? nom : nom.substr(0, p)) + extension;
}

TNetFichier* TNetFichier::Fabriquer(TBaseDesFichiers* base, const std::string& extension, TClasse classeFlux) {
  return Nouveau<TNetFichier>(base, extension, classeFlux);
}

TNetFichier::TNetFichier(TBaseDesFichiers* base, std::string extension, TClasse classeFlux)
    : TObjetEvent(false, nullptr, false), base_(base), extension_(std::move(extension)), classeFlux_(classeFlux) {
  // Avoids early reallocations; it is not a limit.
  donnees_.reserve(100);
}

TNetFichier::~TNetFichier() {
  // The base forgets this object before it goes away. The data objects are not deleted here.
  if (base_) base_->RetirerFichier(this);
  Fermer();
}

void TNetFichier::SetExtension(const std::string& extension) {
  extension_ = extension;
  // Changes only the name held here; a file on disk keeps its own.
  if (!nomFichier_.empty()) nomFichier_ = ChangerExtension(nomFichier_, extension_);
}

bool TNetFichier::SetNomFichier(const std::string& nom, bool prendreExtension) {
  // An empty name is ignored and the previous one stays, yet the call succeeds.
  if (nom.empty()) return true;
  if (prendreExtension) {
    std::string e = ExtensionDe(nom);
    // A name without an extension keeps the current one. Without prendreExtension the current one
    // always wins: a.txt becomes a.dat when extension_ is .dat.
    if (!e.empty()) extension_ = e;
  }
  nomFichier_ = ChangerExtension(nom, extension_);
  return true;
}

bool TNetFichier::Existe() const { return !nomFichier_.empty() && TFile::Existe(nomFichier_); }

// A file that doesn't exist counts as deleted.
bool TNetFichier::Supprimer() { return !Existe() || TFile::Supprimer(nomFichier_); }

void TNetFichier::SetFichierOuvert(TFichierReseau* fichier) {
  // This object becomes the owner. Setting the same file again must stop here, or Fermer would
  // delete the file about to be kept.
  if (fichier == fichierOuvert_) return;
  Fermer();
  fichierOuvert_ = fichier;
}

TFichierReseau* TNetFichier::PrendreFichierOuvert() {
  TFichierReseau* f = fichierOuvert_;
  // Ownership passes to the caller; without this reset Fermer would delete the file in the
  // caller's hands.
  fichierOuvert_ = nullptr;
  return f;
}

TDonneeFichier* TNetFichier::GetDonnee(int32_t index) const {
  if (index < 0 || index >= GetNombreDonnees()) return nullptr;
  return donnees_[static_cast<size_t>(index)];
}

int32_t TNetFichier::AjouterDonnee(TDonneeFichier* donnee) {
  donnees_.push_back(donnee);
  // Returns the new count, not the index: the first object added gives 1. Duplicates are not
  // looked for.
  return GetNombreDonnees();
}

void TNetFichier::RetirerDonnee(TDonneeFichier* donnee) {
  auto it = std::find(donnees_.begin(), donnees_.end(), donnee);
  // Removes the first match only and doesn't delete the object; one that isn't listed is ignored.
  if (it != donnees_.end()) donnees_.erase(it);
}

TErreur* TNetFichier::Creer(TypeModeOuvertureFichier mode) {
  // The file open until now is closed even if the creation then fails.
  Fermer();
  try {
    TFichierReseau* f = TFichierReseau::CreateFichier(nomFichier_, mode, classeFlux_, true, TFile::Existe(nomFichier_), false);
    // A replaced file starts empty: commit it so that the name holds it.
    if (f->EnRemplacement()) f->Valider();
    fichierOuvert_ = f;
    return nullptr;
  } catch (const Exception&) {
    return TErreur::Create(Formater("Impossible de créer le fichier %s", {nomFichier_}));
  }
}

TErreur* TNetFichier::Ouvrir(TypeModeOuvertureFichier mode, bool reessayer) {
  // A file already open counts as a success, whatever mode is asked for.
  if (fichierOuvert_) return nullptr;
  if (!Existe()) return TErreur::Create(Formater("Le fichier %s n'existe pas", {nomFichier_}));
  try {
    fichierOuvert_ = TFichierReseau::CreateFichier(nomFichier_, mode, classeFlux_, false, false, reessayer);
    return nullptr;
  } catch (const Exception&) {
    return TErreur::Create(Formater("Impossible d'ouvrir le fichier %s", {nomFichier_}));
  }
}

void TNetFichier::Fermer() {
  delete fichierOuvert_;
  // Makes a second call harmless, such as the one from the destructor.
  fichierOuvert_ = nullptr;
}

bool TNetFichier::FichierOuvertValide() const { return TFichierReseau::EstValide(fichierOuvert_); }

void TNetFichier::VerifierFichierOuvert(bool rouvrir) {
  if (FichierOuvertValide()) return;
  if (!rouvrir) throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("Fichier ouvert invalide")));
  // Needed before Ouvrir, which returns at once when fichierOuvert_ is set and would report the
  // invalid file as opened.
  Fermer();
  TypeModeOuvertureFichier mode = base_ ? base_->ModeOuvertureFichiers() : GOF_LectureEcriture;
  if (TErreur* e = Ouvrir(mode, false)) {
    TErreur* entete = TErreur::Create("RéOuverture fichier impossible");
    // The cause is attached under the general error, so the caller sees both.
    entete->AjouterResultat(e);
    throw EExceptionEcritureFichier(Ref<IResultat>(entete));
  }
}

TClasse TNetFichier::ClasseEcriture() {
  // The choice is kept once made; a null one is tried again at the next call.
  if (!classeEcriture_) classeEcriture_ = TNetFormatter::ChoisirClasseEcriture(this);
  return classeEcriture_;
}

int32_t TNetFichier::GetTailleEntete() { return TNetFormatter::GetTailleEntete(ClasseEcriture()); }

void TNetFichier::Activer() {
  active_ = true;
  // Data objects that don't offer INetActivation are passed over.
  for (TDonneeFichier* d : donnees_)
    if (Ref<INetActivation> a = Interroger<INetActivation>(d->InterfaceDonnee())) a->Activer();
}

void TNetFichier::Desactiver() {
  active_ = false;
  for (TDonneeFichier* d : donnees_)
    if (Ref<INetActivation> a = Interroger<INetActivation>(d->InterfaceDonnee())) a->Desactiver();
}

TypeEventId TNetFichier::EventAvantLecture() { return IdsFichiers().AvantLecture; }
TypeEventId TNetFichier::EventApresLecture() { return IdsFichiers().ApresLecture; }
TypeEventId TNetFichier::EventAvantEcriture() { return IdsFichiers().AvantEcriture; }
TypeEventId TNetFichier::EventApresEcriture() { return IdsFichiers().ApresEcriture; }

TResultat* TNetFichier::AvantLecture() {
  Notifier(EventAvantLecture(), this);
  // Null means that there is nothing to add to the chain that Lire builds.
  return nullptr;
}
TResultat* TNetFichier::ApresLecture() {
  Notifier(EventApresLecture(), this);
  return nullptr;
}
TResultat* TNetFichier::AvantEcriture() {
  Notifier(EventAvantEcriture(), this);
  return nullptr;
}
TResultat* TNetFichier::ApresEcriture() {
  Notifier(EventApresEcriture(), this);
  return nullptr;
}

bool TNetFichier::PeutEtreLu() const {
  // A file with no data objects, one without a base and the control file are always readable.
  if (donnees_.empty() || !base_ || base_->EstFichierControle(this)) return true;
  const TypeVersion& stockee = base_->VersionLectureFichiers();
  for (TDonneeFichier* d : donnees_)
    if (VersionInferieureOuEgale(d->VersionDonnee(), stockee, 3)) return true;
  return false;
}

}  // namespace tq

namespace tq {

Ref<IResultat> TNetFichierParametres::Ecrire(bool tolererEchec, bool reessayer) {
  return EcrireFichierParametres(this, tolererEchec, reessayer);
}

void TDictionnaireParametresBase::Ajouter(const std::string& nom, std::unique_ptr<TObject> ensemble) {
  // An existing entry of that name is replaced and its object deleted, so pointers obtained
  // earlier from Chercher must no longer be used.
  ensembles_[nom] = std::move(ensemble);
}

TObject* TDictionnaireParametresBase::Chercher(const std::string& nom) const {
  auto it = ensembles_.find(nom);
  // The dictionary keeps ownership; an unknown name gives null.
  return it == ensembles_.end() ? nullptr : it->second.get();
}

}  // namespace tq

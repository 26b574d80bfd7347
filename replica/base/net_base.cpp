#include "replica/base/net_base.h"

#include <algorithm>

#include "base/evenements/liste_event_id.h"
#include "base/fichiers/fichier.h"
#include "base/text/collation.h"
#include "net/ordres/notifiant_reseau.h"
#include "net/ordres/ordre_reseau.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/net_xi.h"

namespace tq {

TypeEventId TNetBase::EventChangementNom() {
  static const TypeEventId id = NouvelEventId();
  return id;
}

TNetBase::TNetBase(int32_t index, TClasse classeFlux, TNetControleBase::TFabrique fabriqueControle,
                   TNetSessionDeTravail::TFabrique fabriqueSession)
    : TObjetEvent(false, nullptr, false),
      index_(index),
      classeFlux_(classeFlux),
      fabriqueControle_(fabriqueControle),
      fabriqueSession_(fabriqueSession ? fabriqueSession : &TNetSessionDeTravail::Fabriquer),
      proxiesServeur_(new TListeProxiesServicesInvocables(false, nullptr, false)),
      proxiesLocaux_(new TListeProxiesServicesInvocables(false, nullptr, false)) {
  if (!fabriqueControle_) throw Exception("TNetBase : classe de contrôle abstraite");
  controle_ = fabriqueControle_(this, classeFlux_);
  fichiers_.emplace_back(controle_);
  controle_->SetNomFichier(nomFichier_, false);
  EnregistrerVerifiable();
}

TNetBase::~TNetBase() {
  RetirerVerifiable();
  DetacherEditeurs();
  // Data objects detach from their files, which go last (the control object
  // with them).
  tables_.clear();
  parNom_.clear();
  donnees_.clear();
  for (auto& f : fichiers_) f->Fermer();
  fichiers_.clear();
}

// ---- states ------------------------------------------------------------------

void TNetBase::EntrerDansEtat(int etat) {
  if (etat < 0 || etat >= 16 || EstDansEtat(etat)) return;
  for (TNetXi* t : tables_) t->EntrerDansEtat(etat);
  etats_ = static_cast<TypeEtatsBase>(etats_ | (1u << etat));
  if (etat == 7)
    for (auto& d : donnees_) d->SetEcriturePartielle(true);
}

void TNetBase::SortirDeEtat(int etat) {
  if (etat < 0 || etat >= 16 || !EstDansEtat(etat)) return;
  etats_ = static_cast<TypeEtatsBase>(etats_ & ~(1u << etat));
  if (etat == 7)
    for (auto& d : donnees_) d->SetEcriturePartielle(false);
  for (TNetXi* t : tables_) t->SortirDeEtat(etat);
}

// ---- version -----------------------------------------------------------------

void TNetBase::DetruireTables() {
  tables_.clear();
  parNom_.clear();
  donnees_.clear();
  while (fichiers_.size() > 1) fichiers_.pop_back();
}

void TNetBase::SetVersionBase(const TypeVersion& version, bool aussiLecture) {
  if (VersionsEgales(version, version_, 3)) {
    version_ = version;
    if (aussiLecture) versionLecture_ = version;
    return;
  }
  version_ = version;
  if (aussiLecture) versionLecture_ = version;
  static const TypeVersion zero{};
  if (VersionsEgales(version, zero, 4)) {
    DetruireTables();
    versionLecture_ = zero;
    return;
  }
  TAssociationInfos infos;
  for (TNetXi* t : tables_) t->SauverInfoDans(infos);
  DetruireTables();
  CreerTables();
  for (auto& d : donnees_) d->DeclarerVerificateurs();
  ApresCreerTables();
  for (TNetXi* t : tables_) t->RestaurerInfoDepuis(infos);
}

// ---- files and data objects --------------------------------------------------

TNetFichier* TNetBase::ChercherFichier(const std::string& nom) const {
  for (auto& f : fichiers_)
    if (TextesEgaux(f->GetNomFichier(), nom)) return f.get();
  return nullptr;
}

TNetFichier* TNetBase::GetFichier(const std::string& fichier, TNetFichier::TFabrique fabrique,
                                  TCustomNetDonnee* donnee) {
  TNetFichier* f = ChercherFichier(fichier);
  if (!f) {
    f = (fabrique ? fabrique : &TNetFichier::Fabriquer)(this, fichier, classeFlux_);
    f->SetNomFichier(nomFichier_, false);
    fichiers_.emplace_back(f);
  }
  AjouterDonnee(donnee);
  donnee->fichier_ = f;
  f->AjouterDonnee(donnee);
  return f;
}

void TNetBase::AjouterDonnee(TCustomNetDonnee* donnee) {
  if (std::none_of(donnees_.begin(), donnees_.end(), [&](auto& d) { return d.get() == donnee; }))
    donnees_.emplace_back(donnee);
  parNom_[donnee->Nom()] = donnee;
  donnee->AjouterAbonne(this, {TCustomNetDonnee::EventOrdreAEnvoyer()});
}

void TNetBase::AjouterTable(TNetXi* table) {
  table->numero_ = static_cast<int32_t>(tables_.size());
  tables_.push_back(table);
}

TCustomNetDonnee* TNetBase::ChercherDonnee(const std::string& nom) const {
  auto it = parNom_.find(nom);
  return it == parNom_.end() ? nullptr : it->second;
}

TNetXi* TNetBase::GetTable(int32_t numero) const { return tables_[static_cast<size_t>(numero)]; }

TNetXi* TNetBase::ChercherTable(const std::string& nom) const {
  for (TNetXi* t : tables_)
    if (t->Nom() == nom) return t;
  return nullptr;
}

bool TNetBase::SetNomFichier(const std::string& nom) {
  const std::string ancien = fichiers_.front()->GetNomFichier();
  if (!fichiers_.front()->SetNomFichier(TFile::CheminComplet(nom), false)) {
    fichiers_.front()->SetNomFichier(ancien, false);
    return false;
  }
  for (size_t i = 1; i < fichiers_.size(); ++i)
    if (!fichiers_[i]->SetNomFichier(nom, false)) return false;
  const std::string nouveau = fichiers_.front()->GetNomFichier();
  const bool change = nouveau != nomFichier_;
  nomFichier_ = nouveau;
  if (change) Notifier(EventChangementNom(), this);
  return true;
}

std::string TNetBase::GetNomFichierParametresUtilisateur() const {
  // The login becomes a file extension: nothing in it may leave the folder.
  std::string login = BaseUtilisateurs().GetNomUtilisateurCourant(), code;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : login) {
    if (c == '%' || c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
      code += '%';
      code += hex[c >> 4];
      code += hex[c & 15];
    } else {
      code += static_cast<char>(c);
    }
  }
  return ChangerExtension(nomFichier_, "." + code);
}

// ---- parameters --------------------------------------------------------------

void TNetBase::CreerParametresBase() {
  parametres_ = std::make_unique<TDictionnaireParametresBase>();
  for (TNetXi* t : tables_) t->CreerTableXi();
}

void TNetBase::LibererParametresBase() {
  proxiesServeur_->Vider();
  proxiesLocaux_->Vider();
  SortirDeEtat(13);
  parametres_.reset();
  for (TNetXi* t : tables_) t->ViderTable();
}

void TNetBase::SauverPositions() {
  for (TNetXi* t : tables_) t->SauverPosition();
}

void TNetBase::RestaurerPositions() {
  for (TNetXi* t : tables_) t->RestaurerPosition();
}

// ---- copy and snapshots ------------------------------------------------------

TNetBase* TNetBase::Dupliquer() {
  std::unique_ptr<TNetBase> copie(CreerSemblable());
  copie->EntrerDansEtat(8);
  copie->SetVersionBase(version_, false);
  TAssociationInfos infos;
  for (TNetXi* t : tables_) t->SauverInfoDans(infos);
  for (TNetXi* t : copie->tables_) t->RestaurerInfoDepuis(infos);
  return copie.release();
}

int32_t TNetBase::MemoriserEtat() {
  if (int32_t e = OublierEtat()) return e;
  infosSnapshot_.clear();
  for (TNetXi* t : tables_) t->SauverInfoDans(infosSnapshot_);
  for (TNetXi* t : tables_)
    if (int32_t e = t->MemoriserEtat()) return e;
  snapshot_ = true;
  return 0;
}

int32_t TNetBase::RestaurerEtat(bool garder) {
  if (!snapshot_) return 0;
  for (TNetXi* t : tables_)
    if (int32_t e = t->RestaurerEtat(garder)) return e;
  for (TNetXi* t : tables_) t->RestaurerInfoDepuis(infosSnapshot_);
  if (!garder) {
    infosSnapshot_.clear();
    snapshot_ = false;
  }
  return 0;
}

int32_t TNetBase::OublierEtat() {
  if (!snapshot_) return 0;
  for (TNetXi* t : tables_)
    if (int32_t e = t->OublierEtat()) return e;
  infosSnapshot_.clear();
  snapshot_ = false;
  return 0;
}

// ---- proxies, session, notifications -----------------------------------------

TListeProxiesServicesInvocables* TNetBase::GetListeProxiesServices() const {
  return proxiesLocauxForces_ != 0 || const_cast<TNetBase*>(this)->EstLocale() ? proxiesLocaux_.get()
                                                                              : proxiesServeur_.get();
}

TNetSessionDeTravail* TNetBase::GetSessionDeTravail() {
  if (!session_) {
    session_.reset(fabriqueSession_());
    session_->SetBase(this);
  }
  return session_.get();
}

void TNetBase::CreerNotifiantReseau(int32_t seuil, int32_t taillePaquet) {
  notifiant_ = std::make_unique<TNetNotifiantReseau>(seuil, taillePaquet);
}

bool TNetBase::DebuterGroupeNotifications() {
  if (groupeOuvert_) return false;
  groupeOuvert_ = true;
  if (notifiant_) notifiant_->DebutGroupe();
  return true;
}

void TNetBase::TerminerGroupeNotifications() {
  groupeOuvert_ = false;
  if (notifiant_) notifiant_->Envoyer(0);
}

bool TNetBase::TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) {
  if (id == TCustomNetDonnee::EventOrdreAEnvoyer()) {
    Notifier(id, donnees);
    if (notifiant_ && donnees) notifiant_->AjouterNotification(static_cast<TOrdreReseau*>(donnees));
  }
  return true;
}

}  // namespace tq

/*
 * Holds a base together: its file objects, the data objects stored in them, the tables, the
 * parameter dictionary and the snapshot. The control file is created with the base and stays first
 * in the file list, while tables and other files are built and rebuilt by SetVersionBase when the
 * version changes. fichiers_ and donnees_ own their objects; tables_ and parNom_ are plain
 * pointers that must be cleared along with them. State changes are passed on to the tables, and
 * orders raised by data objects come back through TraiterEvenement, which relays them to
 * subscribers and to the network notifier.
 */
#include "replica/base/net_base.h"

#include <algorithm>

#include "base/application/application_quorv.h"
#include "base/core/fabrique_guid.h"
#include "base/core/format.h"
#include "base/evenements/liste_event_id.h"
#include "base/fichiers/fichier.h"
#include "base/systeme/registre_application.h"
#include "base/xi/curseur_xi.h"
#include "base/text/collation.h"
#include "net/ordres/notifiant_reseau.h"
#include "net/ordres/ordre_reseau.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/net_xi.h"

namespace tq {

TypeEventId TNetBase::EventChangementNom() {
  // The identifier is allocated on the first call and stays the same for the life of the process.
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
  // fichiers_ owns the control object and controle_ merely points to it. It must remain element 0:
  // SetNomFichier and DetruireTables rely on that.
  fichiers_.emplace_back(controle_);
  controle_->SetNomFichier(nomFichier_, false);
  EnregistrerVerifiable();
}

TNetBase::~TNetBase() {
  RetirerVerifiable();
  DetacherEditeurs();
  for (auto& t : tablesSupplementaires_) XiDetruire(t.Xi);
  // Data objects detach from their files, which go last (the control object
  // with them).
  tables_.clear();
  // parNom_ holds bare pointers to the data objects, so it is emptied before their owner.
  parNom_.clear();
  donnees_.clear();
  for (auto& f : fichiers_) f->Fermer();
  fichiers_.clear();
}

int32_t TNetBase::QueryInterface(const TGUID& iid, void** out) {
  // File interfaces are answered by the control file and the session interface by the session, so
  // the pointer obtained belongs to that object and not to the base. Asking for the session
  // creates it if needed.
  if (iid == INetFichierParametres::IID || iid == INetFichier::IID) return controle_->QueryInterface(iid, out);
  if (iid == ISessionDeTravail::IID) return GetSessionDeTravail()->QueryInterface(iid, out);
  if (ChercherVerifiableBase(iid, out)) return S_OK;
  return TObjetEvent::QueryInterface(iid, out);
}

// ---- states ------------------------------------------------------------------

void TNetBase::EntrerDansEtat(int etat) {
  // Each state is one bit of a 16-bit set: state 4 is 1 << 4 = 16. Entering twice changes nothing
  // and one exit ends the state, so nested users must remember whether it was already set.
  if (etat < 0 || etat >= 16 || EstDansEtat(etat)) return;
  for (TNetXi* t : tables_) t->EntrerDansEtat(etat);
  etats_ = static_cast<TypeEtatsBase>(etats_ | (1u << etat));
  if (etat == 7)
    for (auto& d : donnees_) d->SetEcriturePartielle(true);
}

void TNetBase::SortirDeEtat(int etat) {
  if (etat < 0 || etat >= 16 || !EstDansEtat(etat)) return;
  // The reverse of the entry order: the base drops its bit before the tables are told. In both
  // directions a table called here sees the base's bit still off.
  etats_ = static_cast<TypeEtatsBase>(etats_ & ~(1u << etat));
  if (etat == 7)
    for (auto& d : donnees_) d->SetEcriturePartielle(false);
  for (TNetXi* t : tables_) t->SortirDeEtat(etat);
}

// ---- version -----------------------------------------------------------------

void TNetBase::DetruireTables() {
  // Data objects go before the files they are attached to, and the last loop stops at one file so
  // that the control file survives.
  tables_.clear();
  parNom_.clear();
  donnees_.clear();
  while (fichiers_.size() > 1) fichiers_.pop_back();
}

void TNetBase::SetVersionBase(const TypeVersion& version, bool aussiLecture) {
  // Versions that agree in their first three components share the same tables: going from build 4
  // to build 9 only updates the numbers.
  if (VersionsEgales(version, version_, 3)) {
    version_ = version;
    if (aussiLecture) versionLecture_ = version;
    return;
  }
  version_ = version;
  if (aussiLecture) versionLecture_ = version;
  static const TypeVersion zero{};
  // An all-zero version means no base layout: tables and extra files are removed and none are
  // created.
  if (VersionsEgales(version, zero, 4)) {
    DetruireTables();
    versionLecture_ = zero;
    return;
  }
  TAssociationInfos infos;
  // Settings are saved before the tables are destroyed and restored by RestaurerInfoDepuis into
  // the new ones.
  for (TNetXi* t : tables_) t->SauverInfoDans(infos);
  // The records stay with the table of the same name: only the classes that
  // read the stored layouts change.
  std::map<std::string, void*> contenus;
  // Detaching takes the contents away from the old tables; until they are attached again, contenus
  // is their only holder.
  for (TNetXi* t : tables_)
    if (void* xi = t->DetacherXi()) contenus[t->Nom()] = xi;
  DetruireTables();
  CreerTables();
  for (auto& d : donnees_) d->DeclarerVerificateurs();
  ApresCreerTables();
  for (TNetXi* t : tables_) {
    t->RestaurerInfoDepuis(infos);
    auto it = contenus.find(t->Nom());
    // Contents move only to a table of the same name that has none yet. Erasing the entry keeps
    // the final loop from destroying what was just attached.
    if (it != contenus.end() && !t->GetXi()) {
      t->AttacherXi(it->second);
      contenus.erase(it);
    }
  }
  // What remains belongs to tables that the new version does not have, or that already had
  // contents.
  for (auto& c : contenus) XiDetruire(c.second);
  // A new parameters' data object gets the dictionary the base still holds.
  DonnerParametres();
}

void TNetBase::DonnerParametres() {
  // The data object receives a bare pointer, so this must be called after each change of
  // parametres_, including its reset, which passes null.
  if (TCustomNetDonnee* d = ChercherDonnee("PARAMBASE")) d->SetDictionnaireParametres(parametres_.get());
}

// ---- files and data objects --------------------------------------------------

TNetFichier* TNetBase::ChercherFichier(const std::string& nom) const {
  // A match on the file name wins over a match on the extension. An empty name skips the second
  // search, where it could match a file object without extension.
  for (auto& f : fichiers_)
    if (TextesEgaux(f->NomFichier(), nom)) return f.get();
  // A file identifier (".tvq") names the file object of that extension.
  if (!nom.empty())
    for (auto& f : fichiers_)
      if (TextesEgaux(f->GetExtension(), nom)) return f.get();
  return nullptr;
}

TNetFichier* TNetBase::GetFichier(const std::string& fichier, TNetFichier::TFabrique fabrique,
                                  TCustomNetDonnee* donnee) {
  TNetFichier* f = ChercherFichier(fichier);
  if (!f) {
    // The new file object is owned by fichiers_ and takes the base's current name at once. The
    // data object must not be null: it is registered and linked in both directions below.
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
  // The check prevents a second owner for the same object, which would delete it twice. Under one
  // name, parNom_ keeps the latest object.
  if (std::none_of(donnees_.begin(), donnees_.end(), [&](auto& d) { return d.get() == donnee; }))
    donnees_.emplace_back(donnee);
  parNom_[donnee->Nom()] = donnee;
  donnee->AjouterAbonne(this, {TCustomNetDonnee::EventOrdreAEnvoyer()});
}

TNetXi* TNetBase::DeclarerTable(TNetXi::TFabrique classe, const std::string& nom, const std::string& fichier) {
  return classe ? classe(this, nom, fichier) : nullptr;
}

TNetXi* TNetBase::DeclarerTable(void** variable) {
  // Remembers both the variable and its present value, so that the release can tell whether the
  // variable still points to that table.
  if (variable && *variable) tablesSupplementaires_.push_back({variable, *variable});
  return nullptr;
}

void TNetBase::GetVersionProgramme(TypeVersion& version) {
  // Without an application instance the program version is zero, and VerifierVersionLecture then
  // refuses a stored version above 0.0.0.
  version = TInstanceApplicationQuorv::Existe() ? GetApplicationQuorv()->GetVersion() : TypeVersion{};
}

bool TNetBase::VerifierVersionLecture(int32_t, TClasse, const TypeVersion& stockee, TErreur*& erreur) {
  TypeVersion programme{};
  GetVersionProgramme(programme);
  // Returning true means refused, with the error set. For a program 7.1.3, a base 7.1.3 of any
  // build passes and 7.1.4 is refused.
  if (VersionInferieureOuEgale(stockee, programme, 3)) return false;
  erreur = TErreur::Create("Lecture de base ultérieure impossible");
  return true;
}

std::string TNetBase::GetTexteConversion(const TypeVersion& cible) {
  auto titre = [](const TypeVersion& v) {
    return TInstanceApplicationQuorv::Existe() ? GetApplicationQuorv()->GetTitreVersion(v, 4, "")
                                               : VersionVersChaine(v, true, 4, "");
  };
  return Formater("Conversion de la base de %s en %s", {titre(versionLecture_), titre(cible)});
}

void TNetBase::SupprimerFichiers(const std::vector<std::string>& noms) {
  for (const std::string& n : noms) TFile::Supprimer(n);
}

void TNetBase::SetFichiersASupprimer(std::vector<std::string> noms) {
  // Replaces any list still waiting; the next write to the base's own files consumes it.
  fichiersASupprimer_ = std::make_unique<std::vector<std::string>>(std::move(noms));
}

bool TNetBase::SupprimerBase() {
  for (auto& f : fichiers_)
    if (!f->Supprimer()) return false;
  NettoyerFichiersBase(nomFichier_);
  return true;
}

// State 11 hides the identifier without erasing it: it is visible again once the state is left.
std::string TNetBase::GetIdentifiantEcriture() const { return EstDansEtat(11) ? std::string() : identifiantEcriture_; }

void TNetBase::RenouvelerIdentifiantEcriture() { identifiantEcriture_ = TWZFactoryGUID::NouveauGUID(); }

bool TNetBase::ChoisirNomFichier(const std::string&, std::string& nom, bool& ecraser) {
  nom.clear();
  ecraser = false;
  return false;
}

void TNetBase::MemoriserBaseRecente() { EnregistrerBaseRecente(nomFichier_); }

void TNetBase::Fermer(bool sauverParametresUtilisateur, IProgression* progression) {
  if (sauverParametresUtilisateur && GererParametresUtilisateur(1))
    Ref<IResultat> ignore(EnregistrerParametresUtilisateur(progression));
  LibererParametresBase();
}

void TNetBase::AjouterTable(TNetXi* table) {
  // The number is the table's index in tables_, so the third table gets 2 and GetTable can use it
  // directly. The number passed to GetTable must be a valid index.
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
  // The control file decides whether the name is acceptable; if it refuses, its former name is put
  // back and the other files are not touched.
  if (!fichiers_.front()->SetNomFichier(TFile::CheminComplet(nom), false)) {
    fichiers_.front()->SetNomFichier(ancien, false);
    return false;
  }
  for (size_t i = 1; i < fichiers_.size(); ++i)
    if (!fichiers_[i]->SetNomFichier(nom, false)) return false;
  // The name is taken back from the control file, which may have adjusted it, and subscribers are
  // told only if it really changed.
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
    // Writes such a character as % and two hex digits: '/' is 0x2F, so "a/b" becomes "a%2Fb".
    // Encoding '%' itself keeps a login "a%2Fb" distinct, as "a%252Fb".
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
  // Replaces the dictionary instead of emptying it, so a base that shares the old one through
  // PartagerParametres keeps it intact.
  parametres_ = std::make_shared<TDictionnaireParametresBase>();
  DonnerParametres();
  for (TNetXi* t : tables_) t->CreerTableXi();
}

void TNetBase::LibererParametresBase() {
  proxiesServeur_->Vider();
  proxiesLocaux_->Vider();
  SortirDeEtat(13);
  // The reset and the call after it belong together: in between, the parameters' data object still
  // points to the old dictionary.
  parametres_.reset();
  DonnerParametres();
  for (TNetXi* t : tables_) t->ViderTable();
  for (auto& t : tablesSupplementaires_) {
    // The variable is cleared only if it still points to the recorded table; one that has since
    // been given another table is left alone.
    if (t.Variable && *t.Variable == t.Xi) *t.Variable = nullptr;
    XiDetruire(t.Xi);
  }
  tablesSupplementaires_.clear();
}

void TNetBase::PartagerParametres(TNetBase* autre) {
  if (!autre || autre == this) return;
  // Both bases now hold the same dictionary, not a copy, so a change made through one is seen by
  // the other.
  autre->parametres_ = parametres_;
  autre->DonnerParametres();
}

void TNetBase::ApresChargementTables() {
  for (TNetXi* t : tables_) t->ApresChargement();
}

void TNetBase::SauverPositions() {
  for (TNetXi* t : tables_) t->SauverPosition();
}

void TNetBase::RestaurerPositions() {
  for (TNetXi* t : tables_) t->RestaurerPosition();
}

// ---- copy and snapshots ------------------------------------------------------

TNetBase* TNetBase::Dupliquer() {
  // The unique_ptr frees the copy if a step throws; on success the caller owns it. State 8 is
  // entered before SetVersionBase, so it is already set when that call creates tables.
  std::unique_ptr<TNetBase> copie(CreerSemblable());
  copie->EntrerDansEtat(8);
  PartagerParametres(copie.get());
  copie->SetVersionBase(version_, false);
  TAssociationInfos infos;
  for (TNetXi* t : tables_) t->SauverInfoDans(infos);
  for (TNetXi* t : copie->tables_) t->RestaurerInfoDepuis(infos);
  return copie.release();
}

int32_t TNetBase::MemoriserEtat() {
  // There is one snapshot at a time, so an older one is dropped first. A nonzero code from any
  // step stops the work and is returned.
  if (int32_t e = OublierEtat()) return e;
  if (int32_t e = TraiterAvantMemorisation()) return e;
  infosSnapshot_.clear();
  for (TNetXi* t : tables_) t->SauverInfoDans(infosSnapshot_);
  for (TNetXi* t : tables_)
    if (int32_t e = t->MemoriserEtat()) return e;
  // Set once every table has succeeded; until then RestaurerEtat and OublierEtat return 0 without
  // doing anything.
  snapshot_ = true;
  return TraiterApresMemorisation();
}

int32_t TNetBase::RestaurerEtat(bool garder) {
  if (!snapshot_) return 0;
  if (int32_t e = TraiterAvantRestauration(garder)) return e;
  for (TNetXi* t : tables_)
    if (int32_t e = t->RestaurerEtat(garder)) return e;
  // With garder the snapshot stays and can be restored again; without it, the saved settings are
  // cleared after this use.
  for (TNetXi* t : tables_) t->RestaurerInfoDepuis(infosSnapshot_);
  if (!garder) {
    infosSnapshot_.clear();
    snapshot_ = false;
  }
  return TraiterApresRestauration(garder);
}

int32_t TNetBase::OublierEtat() {
  if (!snapshot_) return 0;
  if (int32_t e = TraiterAvantOubli()) return e;
  for (TNetXi* t : tables_)
    if (int32_t e = t->OublierEtat()) return e;
  infosSnapshot_.clear();
  snapshot_ = false;
  return TraiterApresOubli();
}

// ---- proxies, session, notifications -----------------------------------------

TListeProxiesServicesInvocables* TNetBase::GetListeProxiesServices() const {
  // The condition groups as (forced or local) ? local list : server list, since || binds tighter
  // than the conditional operator.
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
  // Groups do not nest: a caller that gets false must leave the closing to the one that got true,
  // because TerminerGroupeNotifications closes without counting.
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
    // Relayed under the same identifier, so the base's subscribers need not follow each data
    // object. The data must be a TOrdreReseau; a null one is relayed but not queued.
    Notifier(id, donnees);
    if (notifiant_ && donnees) notifiant_->AjouterNotification(static_cast<TOrdreReseau*>(donnees));
  }
  return true;
}

}  // namespace tq

// TNetBase: the local replica of one database. It owns its data objects
// (tables and others), the file objects that store them (the control object
// first), the version of its table layout, a set of states that tells the
// tables what the base is doing, the work session, two lists of service
// proxies and the network notifier through which local changes reach the
// server.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/evenements/objet_event.h"
#include "base/version/version.h"
#include "net/fichiers/interfaces_fichier.h"
#include "net/ordres/base_de_donnees.h"
#include "replica/base/donnee.h"
#include "replica/base/session_de_travail.h"
#include "replica/files/controle_base.h"

namespace tq {

class TNetNotifiantReseau;
class TListeProxiesServicesInvocables;
class TNetXi;

using TypeEtatsBase = uint16_t;

class TNetBase : public TObjetEvent,
                 public TBaseDesFichiers,
                 public virtual IBaseDeDonnees,
                 public virtual IControleBase {
 public:
  TQ_CLASSE(TNetBase, TObjetEvent)
  TQ_INTERFACES(TObjetEvent, IBaseDeDonnees, IControleBase)

  // fabriqueControle is required (the control class's virtual constructor);
  // no session class: TNetSessionDeTravail.
  TNetBase(int32_t index, TClasse classeFlux, TNetControleBase::TFabrique fabriqueControle,
           TNetSessionDeTravail::TFabrique fabriqueSession = nullptr);
  ~TNetBase() override;

  // A base of the same class with the same index, formatter and control
  // class (the copy of Dupliquer).
  virtual TNetBase* CreerSemblable() = 0;

  // ---- IBaseDeDonnees
  bool EstLocale() override { return index_ != 0; }
  bool EstEnTransaction() override { return false; }

  // ---- IControleBase, by the control object
  bool FichierControleOuvert() override { return controle_->GetFichierOuvert() != nullptr; }
  bool GetDisponible() override { return controle_->GetDisponible(); }
  void SetDisponible(bool valeur) override { controle_->SetDisponible(valeur); }
  uint8_t GetConnecte() override { return controle_->GetConnecte(); }
  void SetConnecte(uint8_t valeur) override { controle_->SetConnecte(valeur); }
  bool ArretServeurSurEchecEcriture() override { return controle_->ArretServeurSurEchecEcriture(); }

  // ---- what the file objects ask
  const TypeVersion& VersionLectureFichiers() const override { return versionLecture_; }
  bool EstFichierControle(const TNetFichier* fichier) const override { return fichier == controle_; }
  TypeModeOuvertureFichier ModeOuvertureFichiers() const override { return modeOuverture_; }

  int32_t Index() const { return index_; }
  TClasse ClasseFlux() const { return classeFlux_; }
  TNetControleBase* Controle() const { return controle_; }

  // ---- states (0 to 15)
  void EntrerDansEtat(int etat);
  void SortirDeEtat(int etat);
  bool EstDansEtat(int etat) const { return etat >= 0 && etat < 16 && (etats_ >> etat & 1) != 0; }
  TypeEtatsBase Etats() const { return etats_; }

  // ---- version
  void GetVersionBase(TypeVersion& version) const { version = version_; }
  const TypeVersion& VersionBase() const { return version_; }
  const TypeVersion& VersionLecture() const { return versionLecture_; }
  // Rebuilds the tables unless equal on three components (IDENT counters kept by name).
  void SetVersionBase(const TypeVersion& version, bool aussiLecture);
  virtual void CreerTables() {}
  virtual void ApresCreerTables() {}

  // ---- files and data objects
  // The file object named fichier (created through fabrique when missing),
  // to which donnee is attached.
  TNetFichier* GetFichier(const std::string& fichier, TNetFichier::TFabrique fabrique, TCustomNetDonnee* donnee);
  // Case-insensitive; two empty names are equal.
  TNetFichier* ChercherFichier(const std::string& nom) const;
  int32_t NombreFichiers() const { return static_cast<int32_t>(fichiers_.size()); }
  TNetFichier* GetFichierIndex(int32_t i) const { return fichiers_[static_cast<size_t>(i)].get(); }
  void AjouterDonnee(TCustomNetDonnee* donnee);
  // Called by a table once constructed: its number is its position.
  void AjouterTable(TNetXi* table);
  TCustomNetDonnee* ChercherDonnee(const std::string& nom) const;
  int32_t NombreDonnees() const { return static_cast<int32_t>(parNom_.size()); }
  int32_t NombreTables() const { return static_cast<int32_t>(tables_.size()); }
  // numero is below NombreTables().
  TNetXi* GetTable(int32_t numero) const;
  TNetXi* ChercherTable(const std::string& nom) const;
  const std::string& GetNomFichier() const { return nomFichier_; }
  bool SetNomFichier(const std::string& nom);
  static TypeEventId EventChangementNom();
  // The base's name with the user's login (percent-encoded) as extension.
  std::string GetNomFichierParametresUtilisateur() const;

  void SetModeOuverture(TypeModeOuvertureFichier mode) { modeOuverture_ = mode; }
  TypeModeOuvertureFichier ModeOuverture() const { return modeOuverture_; }

  // ---- parameters and tables' contents
  void CreerParametresBase();
  void LibererParametresBase();
  TDictionnaireParametresBase* Parametres() const { return parametres_.get(); }
  void SauverPositions();
  void RestaurerPositions();

  // ---- copy and snapshots
  TNetBase* Dupliquer();
  int32_t MemoriserEtat();
  int32_t RestaurerEtat(bool garder);
  int32_t OublierEtat();
  bool EnSnapshot() const { return snapshot_; }

  // ---- proxies, session, notifications
  TListeProxiesServicesInvocables* GetListeProxiesServices() const;
  TListeProxiesServicesInvocables* ProxiesServeur() const { return proxiesServeur_.get(); }
  TListeProxiesServicesInvocables* ProxiesLocaux() const { return proxiesLocaux_.get(); }
  TNetSessionDeTravail* GetSessionDeTravail();
  void CreerNotifiantReseau(int32_t seuil, int32_t taillePaquet);
  TNetNotifiantReseau* NotifiantReseau() const { return notifiant_.get(); }
  bool DebuterGroupeNotifications();
  void TerminerGroupeNotifications();
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override;

  // ---- verification (verification_article.cpp)
  // Answers IVerifiable through a verifiable made on first use, registered
  // with the verifiables service while the base lives.
  int32_t QueryInterface(const TGUID& iid, void** out) override;
  IVerifiable* GetVerifiable();
  // Every table's verifiers, tables in order; the chained errors, none when
  // there are none. The tables' current articles are kept.
  virtual TErreur* Verifier(TOptionsVerification* options);
  // Switches the base's verification off.
  virtual void TraiterErreursVerification(TOptionsVerification* options, TErreur* erreurs);
  virtual TResultat* TraiterAvantVerifier(TOptionsVerification* options) { return nullptr; }
  virtual TResultat* TraiterApresVerifier(TOptionsVerification* options) { return nullptr; }

 protected:
  // Empties the tables and the name association and removes every file
  // object but the control object.
  void DetruireTables();

 private:
  void EnregistrerVerifiable();
  void RetirerVerifiable();

  int32_t index_;
  TClasse classeFlux_;
  TNetControleBase::TFabrique fabriqueControle_;
  TNetSessionDeTravail::TFabrique fabriqueSession_;
  TNetControleBase* controle_ = nullptr;
  std::unique_ptr<TNetNotifiantReseau> notifiant_;
  TypeEtatsBase etats_ = 0;
  std::unique_ptr<TDictionnaireParametresBase> parametres_;
  bool snapshot_ = false;
  TAssociationInfos infosSnapshot_;
  TypeModeOuvertureFichier modeOuverture_ = GOF_LectureEcriture;
  std::unique_ptr<TListeProxiesServicesInvocables> proxiesServeur_;
  std::unique_ptr<TListeProxiesServicesInvocables> proxiesLocaux_;
  uint8_t proxiesLocauxForces_ = 0;
  TypeVersion version_{};
  TypeVersion versionLecture_{};
  std::string nomFichier_;
  std::vector<std::unique_ptr<TNetFichier>> fichiers_;
  // The base owns its data objects; the tables are also listed in order.
  std::vector<std::unique_ptr<TCustomNetDonnee>> donnees_;
  std::map<std::string, TCustomNetDonnee*> parNom_;
  std::vector<TNetXi*> tables_;
  std::unique_ptr<TNetSessionDeTravail> session_;
  bool groupeOuvert_ = false;
  std::unique_ptr<TCustomVerifiable, TLibererVerifiable> verifiable_;
};

}  // namespace tq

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
#include "replica/base/net_xi.h"
#include "replica/base/session_de_travail.h"
#include "replica/files/controle_base.h"

namespace tq {

class TNetNotifiantReseau;
class TListeProxiesServicesInvocables;
class TNetXi;
class TCompresseurZip;
class TStream;
struct IProgression;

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

  // The control object answers INetFichierParametres and INetFichier, the
  // work session ISessionDeTravail, the verifiable IVerifiable.
  int32_t QueryInterface(const TGUID& iid, void** out) override;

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
  IInterface* InterfaceBase() override { return static_cast<IBaseDeDonnees*>(this); }
  const TypeVersion& VersionLectureFichiers() const override { return versionLecture_; }
  bool EstFichierControle(const TNetFichier* fichier) const override { return fichier == controle_; }
  TypeModeOuvertureFichier ModeOuvertureFichiers() const override { return modeOuverture_; }
  TDonneeFichier* ChercherDonneeFichier(const std::string& nom) override { return ChercherDonnee(nom); }
  void PrendreVersionStockee(const TypeVersion& version) override { SetVersionBase(version, true); }
  bool EnRelecture() const override { return EstDansEtat(10); }
  void RecreerParametres() override { CreerParametresBase(); }
  void VersionProgrammeFichiers(TypeVersion& version) override { GetVersionProgramme(version); }
  int32_t NombreEtapesLecture() const override { return NombreFichiers() + NombreTables(); }
  // A modification command applies to this base (whatever the current base).
  Ref<IResultat> ExecuterCommandeFichier(TOrdreReseau* commande) override;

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
  // The table made by classe's virtual constructor; it attaches itself to
  // the file object named fichier (a base may store it elsewhere).
  virtual TNetXi* DeclarerTable(TNetXi::TFabrique classe, const std::string& nom, const std::string& fichier);
  // Without a table class: the record table held in *variable, when there is
  // one, joins the extra record tables, which LibererParametresBase frees
  // (clearing the variable). None is returned.
  TNetXi* DeclarerTable(void** variable);
  int32_t NombreTablesSupplementaires() const { return static_cast<int32_t>(tablesSupplementaires_.size()); }
  // The program's version (the application object's).
  virtual void GetVersionProgramme(TypeVersion& version);
  // Refused (true, with the error) when the stored version is later than the
  // program's on three components.
  virtual bool VerifierVersionLecture(int32_t reponseFormatter, TClasse classeFormatter, const TypeVersion& stockee,
                                      TErreur*& erreur);
  // "Conversion de la base de %s en %s": the read version, then cible.
  virtual std::string GetTexteConversion(const TypeVersion& cible);

  // ---- files and data objects
  // The file object named fichier (created through fabrique when missing),
  // to which donnee is attached.
  TNetFichier* GetFichier(const std::string& fichier, TNetFichier::TFabrique fabrique, TCustomNetDonnee* donnee);
  // By name, else by extension; case-insensitive; two empty names are equal.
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
  virtual bool SetNomFichier(const std::string& nom);
  static TypeEventId EventChangementNom();
  // The base's name with the user's login (percent-encoded) as extension.
  std::string GetNomFichierParametresUtilisateur() const;

  virtual void SetModeOuverture(TypeModeOuvertureFichier mode) { modeOuverture_ = mode; }
  TypeModeOuvertureFichier ModeOuverture() const { return modeOuverture_; }
  // The modes tried in order when the files are opened.
  virtual std::vector<TypeModeOuvertureFichier> GetModesOuverture() { return {GOF_LectureEcriture}; }
  virtual void TraiterEchecModeOuverture(TypeModeOuvertureFichier mode, TypeModeOuvertureFichier suivant,
                                         const std::vector<TNetFichier*>& echecs) {}
  // Files that could not be opened and do not exist.
  virtual void TraiterFichiersManquants(const std::vector<TNetFichier*>& fichiers) {}
  // Deletes each named file.
  virtual void SupprimerFichiers(const std::vector<std::string>& noms);
  // Deleted at the next write of the base's own files; none unless set.
  const std::vector<std::string>* FichiersASupprimer() const { return fichiersASupprimer_.get(); }
  void SetFichiersASupprimer(std::vector<std::string> noms);
  // Every file object deletes its file, in order; false at the first
  // refusal. When all are gone, NettoyerFichiersBase.
  virtual bool SupprimerBase();
  // The write identifier: empty in state 11. A new one is made at every
  // write of the base's own files.
  std::string GetIdentifiantEcriture() const;
  void RenouvelerIdentifiantEcriture();

  // ---- moving the whole base between memory and its files
  // Flag 1 of OuvrirFichiers leaves the control object alone, flag 2 the
  // file objects already open.
  static constexpr int32_t kOuvrirSansControle = 1;
  static constexpr int32_t kOuvrirSansOuverts = 2;
  // The first mode in which every file object opens becomes the open mode;
  // the files created by a failed mode are deleted. When every mode fails
  // the files stay closed.
  void OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& modes, int32_t drapeaux);
  void FermerFichiers();
  // Every file object read from source's next stream value(s), or from the
  // base's own files (none); the chain of errors, none when all went well.
  // A file that cannot be read raises, the base then left empty.
  TResultat* Lire(IFormatter* source, IProgression* progression);
  // Lire inside state 10: the tables' after-load reactions are skipped.
  TResultat* Relire(IFormatter* source, IProgression* progression);
  // Every file object written into target, or over the base's own files
  // (none): the errors returned; an exception on the way raises
  // EExceptionEcritureFichier carrying them. The base is marked saved only
  // after a clean write.
  TResultat* Ecrire(IFormatter* cible, IProgression* progression);
  TResultat* Enregistrer(IProgression* progression);
  // Creates the base file nom (modes: GetModesOuverture when none).
  void CreerBase(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                 IProgression* progression);
  // Tables of the program's version, empty, with their parameters.
  using TInitialiseurBase = void (*)(TNetBase& base, void* donnees);
  void InitialiserBaseVide(TInitialiseurBase initialiseur = nullptr, void* donnees = nullptr);
  void AfficherProgressionLecture(IProgression* progression);
  // Raises EExceptionNet when the file cannot be opened as a base of a
  // version this program reads; gives its formatter class and version.
  void VerifierFichierBase(const std::string& nom, TClasse& classe, TypeVersion& version);
  // -3 without control object, -1 without open control file; else 0 when
  // its header was read, 1 when no format accepts it.
  int32_t LireEnteteFichierControle(TClasse& classe, TypeVersion& version);

  // ---- hooks of reading, creating, closing and saving the base
  virtual TResultat* TraiterAvantLecture() { return nullptr; }
  virtual TResultat* TraiterApresLecture() { return nullptr; }
  virtual bool TraiterAvantChargement(bool drapeau) { return true; }
  virtual bool TraiterApresChargement(const TypeVersion& version, bool drapeau) { return true; }
  virtual void TraiterEchecCreation() {}
  virtual void CopierDocumentsJoints(const std::string& ancienNom, IProgression* progression) {}
  // Asks for a file name: none here.
  virtual bool ChoisirNomFichier(const std::string& dossier, std::string& nom, bool& ecraser);
  // The file name first in the list of recent bases.
  virtual void MemoriserBaseRecente();
  // Saves the user parameters when asked and managed with the base, then
  // frees the parameters.
  virtual void Fermer(bool sauverParametresUtilisateur, IProgression* progression);
  // Whether the user parameters are saved (sens 1) and loaded (0) with the base.
  virtual bool GererParametresUtilisateur(int sens) { return false; }
  virtual TResultat* InitialiserParametresUtilisateur() { return nullptr; }
  virtual TResultat* LireParametresUtilisateur(IFormatter* reader, IProgression* progression) { return nullptr; }
  virtual TResultat* EcrireParametresUtilisateur(IFormatter* writer) { return nullptr; }

  // ---- the base's files as a whole (fichiers_base.cpp, fichiers_base.h)
  // ".sem", ".bak", ".tmp", ".zip", ".sav".
  static const std::vector<std::string>& GetSuffixesFichiersBase();
  std::vector<TNetFichier*> FichiersBase() const;
  // The files of the base's folder named like it with any extension
  // (folders skipped): those whose extension is one of extensions, or with
  // exclure those whose is none of them; never a file of fichiers. Full
  // names, sorted. Empty with exclure false and no extension.
  static std::vector<std::string> ListerFichiersCompagnons(const std::string& nomFichierBase,
                                                            const std::vector<std::string>& extensions, bool exclure,
                                                            const std::vector<TNetFichier*>& fichiers);
  // The file objects, then each existing companion, copied to nouveauNom
  // (a companion keeps its extension); the first error, none when all went.
  static TErreur* CopierFichiersBase(const std::string& nouveauNom, const std::vector<TNetFichier*>& fichiers,
                                     const std::vector<std::string>& compagnons, bool depuisDisque);
  TErreur* CopierBaseAvecCompagnons(const std::string& nouveauNom, const std::vector<std::string>& extensions,
                                    bool exclure);
  // The file objects, then the companions, added to archive; true when every
  // addition succeeded. An exception raises EExceptionNet.
  static bool ZipperFichiers(const std::string& nomFichierBase, TCompresseurZip& archive,
                             const std::vector<TNetFichier*>& fichiers, const std::vector<std::string>& compagnons);
  bool ZipperBase(TCompresseurZip& archive, const std::vector<std::string>& extensions, bool exclure);
  // A base given by name: its file is one of its companions.
  static bool ZipperBaseAvecCompagnons(const std::string& nomFichierBase, TCompresseurZip& archive,
                                       const std::vector<std::string>& extensions, bool exclure);
  // ZipperBase with the attached files (through their hook), and
  // ZipperBaseAvecCompagnons.
  bool ArchiverBase(TCompresseurZip& archive, const std::vector<std::string>& suffixes, bool exclure);
  static bool ArchiverFichiersBase(const std::string& nomFichierBase, TCompresseurZip& archive, bool exclure,
                                   const std::vector<std::string>& suffixes);
  // Saves the base under the name that ChoisirNomFichier gives (a refusal
  // raises EExceptionAbandonUtilisateur), with its companions; the same name
  // only saves. An error, none when all went well.
  TErreur* EnregistrerSous(const std::vector<TypeModeOuvertureFichier>& modes, IProgression* progression,
                           const std::vector<std::string>& extensions, bool exclure, const std::string& dossierInitial);
  // Writes the base's current data to nouveauNom (never the base's own
  // files) and copies its companions there; an error, none when all went well.
  TErreur* EnregistrerUneCopieSous(const std::string& nouveauNom, const std::vector<std::string>& extensions,
                                   bool exclure, bool supprimerHomonymes);
  // Deletes the plain files named like the base with an extension of one or
  // two characters, its ".bak" and its ".SPR"; never a folder or a link.
  static void NettoyerFichiersBase(const std::string& nomFichierBase);
  // The user-parameter file read (InitialiserParametresUtilisateur when
  // there is none), and written atomically when the base's drive is usable.
  void ChargerParametresUtilisateur(IProgression* progression);
  virtual TResultat* EnregistrerParametresUtilisateur(IProgression* progression);
  // The user parameters as one size-prefixed stream value of flux.
  TResultat* EcrireInfosUtilisateurDansStream(TStream& flux);
  TResultat* LireInfosUtilisateurDansStream(TStream& flux, IProgression* progression);

  // ---- parameters and tables' contents
  // A new empty dictionary (given to "PARAMBASE"), then every table's empty
  // record table.
  virtual void CreerParametresBase();
  virtual void LibererParametresBase();
  TDictionnaireParametresBase* Parametres() const { return parametres_.get(); }
  // Gives autre this base's parameter dictionary; it stays alive while a
  // base holds it.
  virtual void PartagerParametres(TNetBase* autre);
  // Every table's reaction to a completed load, in order.
  void ApresChargementTables();
  void SauverPositions();
  void RestaurerPositions();

  // ---- copy and snapshots
  TNetBase* Dupliquer();
  int32_t MemoriserEtat();
  int32_t RestaurerEtat(bool garder);
  int32_t OublierEtat();
  bool EnSnapshot() const { return snapshot_; }
  virtual int32_t TraiterAvantMemorisation() { return 0; }
  virtual int32_t TraiterApresMemorisation() { return 0; }
  virtual int32_t TraiterAvantRestauration(bool garder) { return 0; }
  virtual int32_t TraiterApresRestauration(bool garder) { return 0; }
  virtual int32_t TraiterAvantOubli() { return 0; }
  virtual int32_t TraiterApresOubli() { return 0; }

  // ---- proxies, session, notifications
  TListeProxiesServicesInvocables* GetListeProxiesServices() const;
  TListeProxiesServicesInvocables* ProxiesServeur() const { return proxiesServeur_.get(); }
  TListeProxiesServicesInvocables* ProxiesLocaux() const { return proxiesLocaux_.get(); }
  TNetSessionDeTravail* GetSessionDeTravail();
  void CreerNotifiantReseau(int32_t seuil, int32_t taillePaquet);
  TNetNotifiantReseau* NotifiantReseau() const { return notifiant_.get(); }
  // False when a group is already open.
  virtual bool DebuterGroupeNotifications();
  // Closes the group and sends every queued notification.
  virtual void TerminerGroupeNotifications();
  bool GroupeNotificationsOuvert() const { return groupeOuvert_; }
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override;

  // ---- verification (verification_article.cpp)
  // Answers IVerifiable through a verifiable made on first use, registered
  // with the verifiables service while the base lives.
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
  // IVerifiable, answered by the verifiable (uncounted).
  bool ChercherVerifiableBase(const TGUID& iid, void** out);
  // To the data object "PARAMBASE", when there is one.
  void DonnerParametres();

  int32_t index_;
  TClasse classeFlux_;
  TNetControleBase::TFabrique fabriqueControle_;
  TNetSessionDeTravail::TFabrique fabriqueSession_;
  TNetControleBase* controle_ = nullptr;
  std::unique_ptr<TNetNotifiantReseau> notifiant_;
  TypeEtatsBase etats_ = 0;
  std::string identifiantEcriture_;
  std::shared_ptr<TDictionnaireParametresBase> parametres_;
  bool snapshot_ = false;
  TAssociationInfos infosSnapshot_;
  struct TTableSupplementaire {
    void** Variable;
    void* Xi;
  };
  std::vector<TTableSupplementaire> tablesSupplementaires_;
  TypeModeOuvertureFichier modeOuverture_ = GOF_LectureEcriture;
  std::unique_ptr<std::vector<std::string>> fichiersASupprimer_;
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

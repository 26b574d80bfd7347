// TWzClient: the client component through which the system talks to one
// server process of the timetable product (the controller, then the data
// server of the planning chosen). On top of the client/server component it
// connects by TCP to a server found by UDP, logs in (identification,
// authentication, login), follows the server's reconnection demand, logs out,
// asks for streams, receives the user base (full transfers and single
// changes, stored in BaseUtilisateurs()) and hands the planning's
// modification orders to the replica through TraiterOrdreModif.
//
// TWzClientDonnees, the data server's client, checks the server's version,
// answers the exclusive-mode messages and holds the modification orders and
// notifications while the base is being loaded, replaying them in arrival
// order at the end of the hold. TWzClientLicences is the controller's client.
//
// Orders and changes from the server are taken only once the login answer
// LoginOk has arrived on the connection; the network orders only of the
// classes of ordres_serveur_permis.h. A login that gets no answer, or an
// answer that cannot be read, ends with NonAutorise and ConnexionRefusee.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/liste_numeros.h"
#include "base/version/version.h"
#include "net/autorisation/autorisation.h"
#include "net/client_serveur/client_serveur.h"
#include "net/utilisateurs/resultat_login.h"

namespace tq {

class TWzClient;

// The tables of a change of the user base sent by the server.
enum TypeTableUtilisateurs : int32_t {
  TU_ProfilsServeurs = 1,
  TU_Utilisateurs = 2,
  TU_GroupesUtilisateurs = 3,
  TU_Affectations = 4,
};

// The host's hooks around each change of the user base from the server
// (table, action); unset by default.
using TCrochetOrdreModifUtilisateur = std::function<void(int32_t table, TypeGenreModif action)>;
extern TCrochetOrdreModifUtilisateur AvantOrdreModifUtilisateur;
extern TCrochetOrdreModifUtilisateur ApresOrdreModifUtilisateur;

// Applies a change of the user base (CM_ENVOYER_ORDRE_MODIF_UTIL's layout).
// A change of an unknown table or number, or whose record is not exactly the
// table's (664, a 91-byte serialised user, 80, 20 bytes), changes nothing;
// answers whether it was applied.
bool AppliquerOrdreModifUtilisateur(const uint8_t* donnees, uint32_t taille);

class TWzClient : public TWzClientServeur {
 public:
  TQ_CLASSE(TWzClient, TWzClientServeur)

  using TTraitementReponseLogin = std::function<void(int32_t identConnexion, uint32_t identEtendu,
                                                     TypeStatutConnection statut, TypeResultatReponseLogin resultat)>;
  using TSurReceptionHostServeur =
      std::function<bool(TWzClient& sender, int32_t identConnexion, const TypeEnvoiHostServeur& host)>;
  using TRemplirHostClient = std::function<void(TWzClient& sender, int32_t identConnexion, TypeEnvoiHostClient& host)>;
  using TVerifierVersion = std::function<bool(const TypeVersion& versionServeur)>;
  using TOnReceptionOrdreModif = std::function<void(TWzClient& sender, const uint8_t* parametre, uint32_t taille)>;
  using TNotifyEvent = std::function<void(TWzClient& sender)>;
  using TOnReponseModeExclusif = std::function<void(TWzClient& sender, bool retour)>;
  using TRequeteProgression = std::function<Ref<IProgression>(TWzClient& sender)>;

  // Creates and installs the UDP and TCP communications.
  TWzClient();
  ~TWzClient() override;

  // ---- settings
  // Connect by TCP as soon as a server answers the UDP search.
  bool ConnexionTcpAutomatique = true;
  // The status asked for in the login request.
  TypeStatutConnection StatutDemande = DemandeModif;
  // How long the login may wait for each answer of the server (0: no limit);
  // past it the login ends with NonAutorise and ConnexionRefusee.
  uint32_t DelaiLoginMs = 30000;

  // ---- events (all unset after construction)
  TTraitementReponseLogin SurReponseLogin;
  TNotifyEvent SurChangementServeursPresents;
  TSurReceptionHostServeur SurReceptionHostServeur;
  TRemplirHostClient RemplirHost;
  TVerifierVersion OnVerifierVersionServeur;
  TOnReceptionOrdreModif TraiterOrdreModif;
  TOnReceptionOrdreModif TraiterOrdreModifUtilisateur;
  TNotifyEvent OnChangementUtilisateur;
  TNotifyEvent OnChangementGroupeUtilisateurs;
  TNotifyEvent TraiterDebutRequete, TraiterFinRequete;
  TOnReponseModeExclusif SurReponseDemandeModeExclusif, SurReponseLiberationModeExclusif;
  TRequeteProgression OnRequeteProgressionAttenteReponse;
  // A test hook: true keeps PeutEnvoyer false.
  std::function<bool()> TestEnvoiInterdit;

  // ---- address (the ports are the base's)
  std::string AdresseIpServeur() const;
  void SetAdresseIpServeur(const std::string& a);
  // Keeps the current server ports, which ReinitialiserPorts re-applies.
  void Loaded();
  void ReinitialiserPorts();

  // ---- connection and login
  TCommunicationUdpClient* GetUdp() const { return CommunicationUdp(); }
  TCommunicationTcpClient* GetTcp() const { return CommunicationTcp(); }
  int32_t GetIdentConnexion() const;
  // The server profile the server's host record named (sent back at login).
  uint32_t NumeroProfilServeur() const { return numeroProfilServeur_; }
  uint32_t IdentEtendu() const { return identEtendu_; }
  // The login answer LoginOk arrived on this connection.
  bool EstLogue() const { return logue_; }
  void Identifier(int32_t identConnexion, const TypeIdentifiantCrypte& identifiant,
                  const TypeMotDePasseCrypte& motDePasse, const TypeIdentifiantCrypte& identifiant2,
                  const TypeMotDePasseCrypte& motDePasse2);
  void DemanderLogin(int32_t identConnexion, TypeStatutConnection statut);
  // Logs out (0: the own connection).
  virtual void Deconnecter(int32_t identConnexion = 0);
  void DemanderFlux(TypeGenreStream genre);
  void SignalerEtatBase(uint8_t etat);
  bool PeutSignalerEtatBase() const;
  // Neither the test hook nor the server's long processing forbids sending.
  bool PeutEnvoyer() const;
  // The hold of modification orders, for two reasons that never end each
  // other: the TCP communication's base stream (from the request of the base
  // to the end of the user information) and the replica's base being busy
  // (DebuterRetenue, then TerminerRetenue). The orders replay when the last
  // of the two ends.
  void DebuterRetenue();
  void TerminerRetenue();
  bool EstRetenueEnCours() const;

  // ---- messages to users
  void EnvoyerMessage(int32_t numero, uint8_t genre, int32_t destination, const std::string& texte);
  void EnvoyerMessageSimple(int32_t numero, const std::string& texte);
  void EnvoyerMessageUtilisateur(const TypeIdentifiantCrypte& identifiant, const std::string& texte);

  // ---- user base: full transfers (synchronous; true when the end came)
  bool DemanderProfilsServeurs();
  bool DemanderInfosUtilisateurs();

  // ---- user-base requests. Without waiting: sent, true, number 0. Waiting:
  // the wait's outcome and the server's success byte; a creation's number is
  // the server's value. adresse 0 is the own connection.
  bool CreerUtilisateur(const TypeIdentifiantCrypte& identifiant, uint32_t& numero, int32_t adresse = 0,
                        bool attendre = true);
  bool EnvoyerUtilisateur(const TypeUtilisateur& u, bool attendre = true, int32_t adresse = 0);
  bool SupprimerUtilisateur(uint32_t numero, bool attendre = true, int32_t adresse = 0);
  bool CreerGroupe(const std::string& nom, uint32_t& numero, int32_t adresse = 0, bool attendre = true);
  bool EnvoyerGroupe(const TypeGroupeUtilisateurs& g, bool attendre = true, int32_t adresse = 0);
  bool SupprimerGroupe(uint32_t numero, bool attendre = true, int32_t adresse = 0);
  bool CreerProfilServeur(const TypeProfilServeur& p, uint32_t& numero, int32_t adresse = 0, bool attendre = true);
  bool EnvoyerProfilServeur(const TypeProfilServeur& p, bool attendre = true, int32_t adresse = 0);
  bool SupprimerProfilServeur(uint32_t numero, bool attendre = true, int32_t adresse = 0);
  bool CreerAffectation(const TypeAffectationUtilisateur& a, uint32_t& numero, int32_t adresse = 0,
                        bool attendre = true);
  bool EnvoyerAffectation(const TypeAffectationUtilisateur& a, bool attendre = true, int32_t adresse = 0);
  bool SupprimerAffectation(uint32_t numero, bool attendre = true, int32_t adresse = 0);

 protected:
  // TWzClientDonnees answers for every connection identifier; TWzClient only
  // for its own.
  virtual bool RepondPourToutesConnexions() const { return false; }

  virtual bool TraiterHostServeur(TCommunicationIp& emetteur, int32_t identConnexion, const TypeEnvoiHostServeur& host);
  virtual void RemplirHostClient(int32_t identConnexion, TypeEnvoiHostClient& host);
  virtual void MemoriserIdentification(int32_t identConnexion, const TypeIdentifiantCrypte& identifiant,
                                       const TypeMotDePasseCrypte& motDePasse, const TypeIdentifiantCrypte& identifiant2,
                                       const TypeMotDePasseCrypte& motDePasse2);
  virtual bool TraiterReponseIdentification(const TypeInfosEchange& adresse, const uint8_t* d, uint32_t n);
  virtual bool TraiterReponseAuthentification(const TypeInfosEchange& adresse, const uint8_t* d, uint32_t n);
  virtual bool TraiterReponseLogin(const TypeInfosEchange& adresse, const uint8_t* d, uint32_t n);
  virtual bool TraiterReconnexion();
  virtual bool TraiterReponseDemandeModeExclusif(const uint8_t*) { return true; }
  virtual bool TraiterReponseLiberationModeExclusif(const uint8_t*) { return true; }
  virtual bool TraiterModeExclusifModifie(const uint8_t*) { return true; }
  virtual bool TraiterVerrouModeExclusifModifie(const uint8_t*) { return true; }
  // One modification order (alone or an entry of a list).
  virtual void RecevoirOrdreModif(const uint8_t* d, uint32_t n);
  virtual void DebutRetenueOrdres() {}
  virtual void FinRetenueOrdres() {}

  bool RecevoirProfilServeur(const uint8_t* d, uint32_t n);
  bool RecevoirUtilisateur(const uint8_t* d, uint32_t n);
  bool RecevoirGroupe(const uint8_t* d, uint32_t n);
  bool RecevoirAffectation(const uint8_t* d, uint32_t n);
  bool RecevoirOrdresModifs(const uint8_t* d, uint32_t n);
  bool RecevoirOrdreModifUtilisateur(const uint8_t* d, uint32_t n);

  // The base's execution of a received order, once its class is allowed.
  void ExecuterOrdre(TOrdreReseau* ordre, int32_t autorisations, bool& liberable) override;
  // Raises unless ordre is of the class announced and allowed.
  void VerifierOrdrePermis(const TOrdreReseau* ordre) const;
  void ExecuterOrdreBase(TOrdreReseau* ordre, int32_t autorisations, bool& liberable) {
    TWzClientServeur::ExecuterOrdre(ordre, autorisations, liberable);
  }

  bool AvecProgressionAttente() override { return static_cast<bool>(OnRequeteProgressionAttenteReponse); }
  Ref<IProgression> GetProgressionAttente() override;
  bool TraiterMessage(const TypeMessageStr& message) override { return TWzClientServeur::TraiterMessage(message); }
  bool AccepterDemandeStream(const TypeInfosEchange& adresse, uint8_t genre) override;
  void CreerCommunications() override;
  void EnregistrerMessages() override;
  void TraiterDesactivationTcp() override;
  void TraiterRequeteRecue(const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom, int32_t autorisations,
                           const uint8_t* donnees, uint32_t taille) override;

  // Ends the login under way with NonAutorise and resultat.
  void RefuserLogin(TypeResultatReponseLogin resultat);
  bool EstPourCetteConnexion(const TypeInfosEchange& adresse) const;

 private:
  void ArmerDelaiLogin();
  void ArreterDelaiLogin();

  TypeIdentifiantCrypte identifiant_{}, identifiant2_{};
  TypeMotDePasseCrypte motDePasse_{}, motDePasse2_{};
  uint32_t identEtendu_ = 0;
  uint32_t numeroProfilServeur_ = 0;
  bool logue_ = false;
  bool loginEnCours_ = false;
  bool baseIndisponible_ = false;
  std::string portUdpGarde_, portTcpGarde_;
  // The class the record's name field names, for ExecuterOrdre.
  TClasse classeAnnoncee_ = nullptr;
  TKrwTimer delaiLogin_;
};

class TWzClientDonnees : public TWzClient {
 public:
  TQ_CLASSE(TWzClientDonnees, TWzClient)
  TWzClientDonnees();
  ~TWzClientDonnees() override;

  // The most bytes of modification orders held during a hold. Past it the
  // connection is dropped (its orders could no longer all be replayed) and
  // the base is loaded again at the next connection.
  size_t TailleMaxRetenue = size_t{512} << 20;

  void Deconnecter(int32_t identConnexion = 0) override;
  // What is held now (tests and traces).
  size_t OctetsRetenus() const { return octetsRetenus_.size(); }
  int32_t NombreOrdresRetenus() const { return taillesRetenues_.Nombre(); }
  size_t NombreNotificationsRetenues() const { return notificationsRetenues_.size(); }

 protected:
  bool RepondPourToutesConnexions() const override { return true; }
  void RemplirHostClient(int32_t identConnexion, TypeEnvoiHostClient& host) override;
  void MemoriserIdentification(int32_t identConnexion, const TypeIdentifiantCrypte& identifiant,
                               const TypeMotDePasseCrypte& motDePasse, const TypeIdentifiantCrypte& identifiant2,
                               const TypeMotDePasseCrypte& motDePasse2) override;
  bool TraiterReponseDemandeModeExclusif(const uint8_t* d) override;
  bool TraiterReponseLiberationModeExclusif(const uint8_t* d) override;
  bool TraiterModeExclusifModifie(const uint8_t* d) override;
  bool TraiterVerrouModeExclusifModifie(const uint8_t* d) override;
  bool TraiterFinEnvoiProfilsServeurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                                      uint32_t) override;
  bool TraiterFinEnvoiInfosUtilisateurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                                        uint32_t) override;
  void RecevoirOrdreModif(const uint8_t* d, uint32_t n) override;
  void DebutRetenueOrdres() override;
  void FinRetenueOrdres() override;
  void ExecuterOrdre(TOrdreReseau* ordre, int32_t autorisations, bool& liberable) override;

 private:
  void ViderRetenue();

  std::vector<uint8_t> octetsRetenus_;
  TypeListeNumeros taillesRetenues_;
  std::vector<TOrdreReseau*> notificationsRetenues_;  // owned
};

// The controller's client: the ends of the profile and user lists end its
// own waits.
class TWzClientLicences : public TWzClient {
 public:
  TQ_CLASSE(TWzClientLicences, TWzClient)
  TWzClientLicences();

 protected:
  bool TraiterFinEnvoiProfilsServeurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                                      uint32_t) override;
  bool TraiterFinEnvoiInfosUtilisateurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                                        uint32_t) override;
};

}  // namespace tq

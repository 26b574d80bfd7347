// The stand-in timetable server: the data-server role and the controller
// role in one process, each on its own TCP port, and the UDP discovery of the
// controller. Both roles speak to their connections as the product's servers
// do: connection ident and host records, server profiles, the three-step
// login, the user lists, the user-base requests (each change broadcast to
// every logged-in client of both roles before the requester's answer), the
// base state and the network orders it serves. The data role alone serves
// the base and user-information streams and pushes the records of its
// scenario; the controller refuses every stream and keeps its cipher after
// CM_FERMER_LOGIN (only the data client goes back to plain frames).
//
// Every record goes to the connection it answers (address kind 2). Users,
// streams, orders and user-base requests are served only after a successful
// login; a change of the user base only to a user who holds the
// administration right for it. Main thread only, on the run loop.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/application/krw_timer.h"
#include "base/core/guid.h"
#include "net/transport/serveur_tcp.h"
#include "replica/base/commandes_modification.h"
#include "tools/serveur_substitut/decouverte_udp.h"
#include "tools/serveur_substitut/configuration_substitut.h"
#include "tools/serveur_substitut/planning_heberge.h"

namespace tq {

class TListeProxiesServicesInvocables;
class TOrdreInvocationService;

// The locality routine of the stand-in's bases: true (every right) until a
// connection's first service call, false from then on.
bool BasesHebergeesLocales();

class TServeurSubstitut {
 public:
  // config must outlive the server; the server writes it back after each change.
  explicit TServeurSubstitut(TConfigurationSubstitut& config);
  ~TServeurSubstitut();
  TServeurSubstitut(const TServeurSubstitut&) = delete;
  TServeurSubstitut& operator=(const TServeurSubstitut&) = delete;

  // The ports listened on (0: a free one). The controller's two default to
  // the host's own defaults.
  struct TPorts {
    uint16_t Donnees = 0;
    uint16_t Controleur = 49300;
    uint16_t Udp = 49300;
  };

  // Listens on adresse (dotted IPv4) at the three ports; false with the
  // reason in erreur (nothing left listening).
  bool Demarrer(const std::string& adresse, const TPorts& ports, std::string& erreur);
  void Arreter();
  uint16_t PortDonnees() const { return donnees_.Tcp.Port(); }
  uint16_t PortControleur() const { return controleur_.Tcp.Port(); }
  uint16_t PortUdp() const { return udp_.Port(); }
  const std::string& Adresse() const { return adresse_; }
  size_t NombreConnexions() const { return donnees_.Tcp.NombreConnexions() + controleur_.Tcp.NombreConnexions(); }

  // Lines of this level and below go to the standard error (0: none).
  int NiveauJournal = 0;
  // For each TCP role, set before Demarrer: the connections it keeps at
  // most (at the cap the oldest one not logged in makes room), how long a
  // frame begun may take to arrive whole and a connection to log in (0: no
  // limit), and the largest frame taken before the login.
  size_t MaxConnexions = 256;
  std::chrono::milliseconds DelaiTrame{std::chrono::minutes(2)};
  std::chrono::milliseconds DelaiLogin{std::chrono::seconds(30)};
  uint32_t TailleMaxAvantLogin = 8192;
  // Set before Demarrer: a changed hosted planning is saved this often at
  // most (0: only at the stop), and at the stop.
  std::chrono::seconds Sauvegarde{60};
  // Set before Demarrer: each hosted planning keeps a journal of its changes,
  // durable before any answer (off: a crash loses what changed since the
  // last save), and is saved early once the journal passes JournalMax bytes
  // (0: no bound).
  bool JournalActif = true;
  uint64_t JournalMax = uint64_t{64} << 20;

  // The profile announced in the host record: the first one loaded and
  // published (0: none).
  uint32_t ProfilServi();

  // The planning hosted for that server profile (none: its file is served
  // as it is, with no services).
  TPlanningHeberge* Planning(uint32_t profil) const;
  // Every changed planning saved; false when one could not be.
  bool SauvegarderPlannings();

 private:
  // The fuzz target of the record handlers sets sessions up and feeds them.
  friend struct TAccesFuzzSubstitut;

  enum class TEtape : uint8_t { Aucune, Identifie, Authentifie, Logue };
  struct TSession {
    TEtape Etape = TEtape::Aucune;
    uint32_t Utilisateur = 0;  // found at the identification
    std::array<uint8_t, 16> Positions{};
    std::array<uint8_t, 16> Defi{};
    uint32_t Profil = 0;  // of the login
    uint8_t Statut = 0;   // granted
    uint32_t BlocsBase = 0;  // blocks of the base stream served
    TGUID Identification{};  // of the services handed to it
  };

  // One TCP role: its listener and the sessions of its connections.
  struct TPoste {
    bool Controleur = false;
    TCommunicationTcpServeur Tcp;
    std::map<int32_t, TSession> Sessions;
  };
  using TGestionnaire = bool (TServeurSubstitut::*)(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);

  void Installer(TPoste& p);
  void Enregistrer(TPoste& p, uint32_t code, std::string_view nom, int32_t maximum, int32_t minimum,
                   TGestionnaire gestionnaire);
  void Journal(int niveau, const std::string& texte) const;
  static std::string Nom(const TPoste& p, int32_t ident);
  static TSession* Session(TPoste& p, int32_t ident);
  static TSession* SessionLoguee(TPoste& p, int32_t ident);
  static TypeInfosEchange Adresse(int32_t ident) { return {static_cast<uint32_t>(ident), GIE_Connexion}; }

  // The record of a server listening at port.
  void RemplirHost(TypeEnvoiHostServeur& host, uint16_t port);
  bool ProfilsServeurs(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool Identification(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool Authentification(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool Login(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool FermerLogin(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool InfosUtilisateurs(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool EtatBase(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool DemanderStream(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool StreamSuivant(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  bool StreamBienRecu(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n);
  void RecevoirOrdre(TPoste& p, int32_t ident, const TypeNomOrdreReseau& nom, int32_t autorisations,
                     const uint8_t* d, uint32_t n);

  // ---- hosted plannings and their services
  // Each profile with charge set whose file reads as a base, at index 1
  // plus its rank; and the list of the default identification.
  void Heberger();
  // Runs a service call of data connection ident, refused (raised) unless
  // its identification is the default one or one handed to it.
  void Invoquer(TPoste& p, int32_t ident, TOrdreInvocationService* ordre, int32_t autorisations, bool& liberable);
  // For the session service: the identification of the calling
  // connection's planning, recorded on it.
  bool IdentificationAppelant(TGUID& identification);
  // One TNotificationsReseau of the commands to every logged-in data client
  // of the planning, journaled first.
  void DiffuserCommandes(TPlanningHeberge& planning, TListeCommandes& commandes);
  // Every send of the data role waits for the flush of the turn.
  void Retenir();
  // The batch appended to the planning's journal, sends held.
  void Journaliser(TPlanningHeberge& planning, std::string_view lot);
  // The flush of a turn: the journals made durable (a journal that fails is
  // replaced by a save), then what waited is sent; a change that could be
  // made durable by neither is answered by nothing (its connections close).
  void Vider();
  void DebuterSauvegarde(TPlanningHeberge& planning);

  // ---- user-base requests: each answers whether it was applied, and the
  // number of what it created.
  bool RequeteUtilisateurs(TPoste& p, int32_t ident, uint32_t code, const uint8_t* d, uint32_t n);
  // Whether that user holds the administration right for the request: the
  // supervisor always; else a user with the administrator flag, within the
  // plannings he administers, never over the supervisor's account, a user
  // or user profile in use, nor making an administrator.
  bool RequetePermise(uint32_t demandeur, uint32_t code, const uint8_t* d, uint32_t n);
  bool Appliquer(uint32_t code, const uint8_t* d, uint32_t n, uint32_t& numero);
  bool SupprimerAffectationsDe(uint32_t profil, uint32_t groupe, uint32_t utilisateur);
  // CM_ENVOYER_ORDRE_MODIF_UTIL to every logged-in client of both roles.
  void Diffuser(TypeGenreModif action, int32_t table, uint32_t numero, const void* enregistrement, size_t taille);
  void Sauvegarder();

  // The scenario records of that moment (bloc for TMomentScenario::Bloc).
  // Data clients only.
  void Pousser(int32_t ident, TMomentScenario moment, uint32_t bloc = 0);

  TConfigurationSubstitut& config_;
  TPoste donnees_;
  TPoste controleur_;
  TCommunicationUdpServeur udp_;
  std::string adresse_;

  struct TLibererListe {
    void operator()(TListeProxiesServicesInvocables* l) const;
  };
  std::vector<std::unique_ptr<TPlanningHeberge>> plannings_;
  std::unique_ptr<TListeProxiesServicesInvocables, TLibererListe> listeParDefaut_;
  std::unique_ptr<TKrwTimer> sauvegarde_;
  // The call running: its connection and the commands it made.
  int32_t appelant_ = -1;
  TPlanningHeberge* planningAppele_ = nullptr;
  // A flush is posted for this turn; the plannings whose journal failed in it.
  bool videPrevu_ = false;
  std::vector<TPlanningHeberge*> enEchec_;
  std::shared_ptr<int> vivant_ = std::make_shared<int>(0);
  TListeCommandes commandesAppel_;
};

}  // namespace tq

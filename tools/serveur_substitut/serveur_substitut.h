// The data-server role of the stand-in timetable server: it accepts the
// system's TCP connections and speaks to them as the product's data server
// does: connection ident and host records, server profiles, the three-step
// login, the user lists, the user-base requests (each change broadcast to
// every logged-in client before the requester's answer), the base state,
// the base and user-information streams, the network orders it serves, and
// the records of its scenario.
//
// Every record goes to the connection it answers (address kind 2). Users,
// streams, orders and user-base requests are served only after a successful
// login; a change of the user base only to an administrator. Main thread
// only, on the run loop.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/transport/serveur_tcp.h"
#include "tools/serveur_substitut/configuration_substitut.h"

namespace tq {

class TServeurSubstitut {
 public:
  // config must outlive the server; the server writes it back after each change.
  explicit TServeurSubstitut(TConfigurationSubstitut& config);
  ~TServeurSubstitut();
  TServeurSubstitut(const TServeurSubstitut&) = delete;
  TServeurSubstitut& operator=(const TServeurSubstitut&) = delete;

  // Listens on adresse (dotted IPv4) and port (0: a free one); false with the
  // reason in erreur.
  bool Demarrer(const std::string& adresse, uint16_t port, std::string& erreur);
  void Arreter();
  uint16_t PortDonnees() const { return tcp_.Port(); }
  const std::string& Adresse() const { return adresse_; }
  size_t NombreConnexions() const { return tcp_.NombreConnexions(); }

  // Lines of this level and below go to the standard error (0: none).
  int NiveauJournal = 0;

  // The profile announced in the host record: the first one loaded and
  // published (0: none).
  uint32_t ProfilServi();

 private:
  enum class TEtape : uint8_t { Aucune, Identifie, Authentifie, Logue };
  struct TSession {
    TEtape Etape = TEtape::Aucune;
    uint32_t Utilisateur = 0;  // found at the identification
    std::array<uint8_t, 16> Positions{};
    std::array<uint8_t, 16> Defi{};
    uint32_t Profil = 0;  // of the login
    uint8_t Statut = 0;   // granted
    uint32_t BlocsBase = 0;  // blocks of the base stream served
  };

  void Enregistrer(uint32_t code, std::string_view nom, int32_t maximum, int32_t minimum,
                   bool (TServeurSubstitut::*gestionnaire)(int32_t ident, const uint8_t* d, uint32_t n));
  void Journal(int niveau, const std::string& texte) const;
  TSession* Session(int32_t ident);
  TSession* SessionLoguee(int32_t ident);
  static TypeInfosEchange Adresse(int32_t ident) { return {static_cast<uint32_t>(ident), GIE_Connexion}; }

  void RemplirHost(TypeEnvoiHostServeur& host);
  bool ProfilsServeurs(int32_t ident, const uint8_t* d, uint32_t n);
  bool Identification(int32_t ident, const uint8_t* d, uint32_t n);
  bool Authentification(int32_t ident, const uint8_t* d, uint32_t n);
  bool Login(int32_t ident, const uint8_t* d, uint32_t n);
  bool FermerLogin(int32_t ident, const uint8_t* d, uint32_t n);
  bool InfosUtilisateurs(int32_t ident, const uint8_t* d, uint32_t n);
  bool EtatBase(int32_t ident, const uint8_t* d, uint32_t n);
  bool DemanderStream(int32_t ident, const uint8_t* d, uint32_t n);
  bool StreamSuivant(int32_t ident, const uint8_t* d, uint32_t n);
  bool StreamBienRecu(int32_t ident, const uint8_t* d, uint32_t n);
  void RecevoirOrdre(int32_t ident, const TypeNomOrdreReseau& nom, int32_t autorisations, const uint8_t* d,
                     uint32_t n);

  // ---- user-base requests: each answers whether it was applied, and the
  // number of what it created.
  bool RequeteUtilisateurs(int32_t ident, uint32_t code, const uint8_t* d, uint32_t n);
  bool Appliquer(uint32_t code, const uint8_t* d, uint32_t n, uint32_t& numero);
  bool SupprimerAffectationsDe(uint32_t profil, uint32_t groupe, uint32_t utilisateur);
  // CM_ENVOYER_ORDRE_MODIF_UTIL to every logged-in client.
  void Diffuser(TypeGenreModif action, int32_t table, uint32_t numero, const void* enregistrement, size_t taille);
  void Sauvegarder();

  // The scenario records of that moment (bloc for TMomentScenario::Bloc).
  void Pousser(int32_t ident, TMomentScenario moment, uint32_t bloc = 0);

  TConfigurationSubstitut& config_;
  TCommunicationTcpServeur tcp_;
  std::string adresse_;
  std::map<int32_t, TSession> sessions_;
};

}  // namespace tq

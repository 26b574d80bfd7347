// TCommunicationIp: the base of every transport of the client/server
// protocol. It keeps the table of the messages the component accepts, builds
// message records, wraps each one into a compressed (and, after the login,
// enciphered) frame, cuts received bytes back into frames and records, and
// hands each record to its handler. The transports derive from it and write
// the frames to their sockets (EnvoyerTrame).
//
// Record (little-endian, packed, 15-byte header): format byte 1, reserved 0,
// code (4), address (TypeInfosEchange, 5), data length (4), data.
// Frame (6-byte header): format byte 1, type (1 compressed record, 2
// enciphered type-1 frame; 0 read as 1), payload length (4, at most
// kTailleMaxDonnees), payload (a zlib stream of the record, or the packet of
// TClassCryptageClientServeur).
//
// A framing fault means the byte stream is out of step: the reader reports
// it and the transport closes the connection. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/core/objet.h"
#include "base/temps/date_heure.h"
#include "net/protocole/buffer_dynamique.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/table_messages.h"
#include "net/protocole/types_echange.h"

namespace tq {

class TClassCryptageClientServeur;
class TDeflateur;
class TInflateur;

inline constexpr size_t kTailleEnteteEnregistrement = 15;
inline constexpr size_t kTailleEnteteTrame = 6;
inline constexpr uint8_t kTrameCompressee = 1;
inline constexpr uint8_t kTrameCryptee = 2;

// Modes of TypeParametresCryptage.
inline constexpr uint8_t MC_Compresse = 1;  // frames of type 1
inline constexpr uint8_t MC_Crypte = 2;     // frames enciphered (type 2)

// One direction of a connection.
struct TypeParametresCryptage {
  uint8_t Mode = MC_Compresse;
  Type_ChaineCourte60 TexteCle;  // the session key text

  void Reinitialiser() { *this = {}; }
};

// Filled and read by the owners.
using TypeEnvoiHostClient = std::array<uint8_t, 305>;
using TypeEnvoiHostServeur = std::array<uint8_t, 361>;

// A record read from a frame. Code 0: a frame that was dropped (or a
// keep-alive), which dispatch ignores.
struct TEnregistrementRecu {
  uint32_t Code = 0;
  TypeInfosEchange Adresse;
  uint32_t Longueur = 0;
  std::vector<uint8_t> Enregistrement;  // the whole inflated record

  const uint8_t* Donnees() const { return Enregistrement.data() + kTailleEnteteEnregistrement; }
};

enum class TLectureTrame {
  Incomplete,      // no whole frame queued yet: the bytes stay
  Enregistrement,  // a record is ready
  Faute,           // the stream is out of step: the queue was emptied
};

enum class TFinLecture {
  Attente,   // every whole frame was read; the rest waits for more bytes
  Suspendue, // a handler answered false: the frames left wait for another turn
  Faute,     // framing fault: close the connection
};

enum class TDecryptage {
  Trame,       // the type-1 frame it carried
  Refusee,     // not expected (receive mode 1) or its digest failed: drop this frame
  Endommagee,  // its sizes or its plaintext do not hold: the stream is out of step
};

class TCommunicationIp : public TObject {
 public:
  TQ_CLASSE(TCommunicationIp, TObject)

  using TSurRequeteActivation = std::function<bool(TCommunicationIp& sender)>;
  using TSurActivation = std::function<void(TCommunicationIp& sender)>;
  using TSurRequeteConnexion = std::function<bool(TCommunicationIp& sender, const TypeAdresseSocket& pair)>;
  using TSurConnexionDeconnexion =
      std::function<void(TCommunicationIp& sender, int32_t identConnexion, int32_t identConnexionServeur)>;
  using TRemplirHostClient =
      std::function<void(TCommunicationIp& sender, int32_t identConnexion, TypeEnvoiHostClient& host)>;
  using TSurReceptionHostServeur =
      std::function<bool(TCommunicationIp& sender, int32_t identConnexion, const TypeEnvoiHostServeur& host)>;

  TCommunicationIp();
  ~TCommunicationIp() override;
  TCommunicationIp(const TCommunicationIp&) = delete;
  TCommunicationIp& operator=(const TCommunicationIp&) = delete;

  // ---- fields
  bool Actif = false;
  std::string AdresseLocale = "0.0.0.0";
  std::string AdresseServeur = "127.0.0.1";
  std::string PortLocal = "0";
  std::string PortServeur = "0";
  TypeGenreProcess GenreProcess = GP_Client;
  TypeNomApplication NomApplication;
  TChaineCourte<30> NomMachine;  // the local host name
  uint8_t Protocole = 0;         // 0 UDP, 1 TCP

  TSurRequeteActivation SurRequeteActivation;
  TSurRequeteActivation SurRequeteDesactivation;
  TSurActivation SurActivation;
  TSurActivation SurDesactivation;
  TSurRequeteConnexion SurRequeteConnexion;
  TSurConnexionDeconnexion SurDeconnexion;
  TRemplirHostClient RemplirHost;
  TSurReceptionHostServeur SurReceptionHostServeur;

  TClassCryptageClientServeur& Cryptage() { return *cryptage_; }
  std::string NomProtocole() const;

  // ---- message table
  void CreerTableMessages();
  void DetruireTableMessages() { CreerTableMessages(); }
  bool EnregistrerMessage(uint32_t code, std::string_view nom, TGestionnaireMessage gestionnaire, int32_t maximum,
                          int32_t minimum);
  bool EstMessageEnregistre(uint32_t code) const { return table_.Chercher(code) != nullptr; }
  // The registered CM_ name, else the code in lower-case hexadecimal.
  std::string NomMessage(uint32_t code) const;

  // ---- lifecycle
  // false when already active; otherwise the veto, ActiverCommunication and
  // SurActivation; answers Actif.
  bool Activer();
  // false when inactive; true when inactive afterwards because of this call.
  bool Desactiver(uint8_t cause, bool forcer);

  // ---- sending. Each builds a record and hands its frame to EnvoyerTrame.
  // A record whose data or frame would pass kTailleMaxDonnees is not sent:
  // EExceptionNet (the peer would refuse it).
  void EnvoyerOrdre(const TypeInfosEchange& adresse, uint32_t code, uint8_t format = 1, uint32_t longueur = 0,
                    const void* donnees = nullptr);
  void EnvoyerRequete(const TypeInfosEchange& adresse, uint32_t requete, uint32_t longueur, const void* donnees,
                      uint32_t valeur);
  void EnvoyerOrdreReseau(const TypeInfosEchange& adresse, std::string_view nomOrdre, uint32_t longueur,
                          const void* donnees, uint32_t valeur);
  // 16 bytes: cause, 7 zeros, the date as an IEEE double. No pause after it:
  // the transport flushes before it closes.
  void EnvoyerDeconnexion(const TypeInfosEchange& adresse, uint8_t cause, TDateTime date);
  void DemanderHost(const TypeInfosEchange& adresse);
  void EnvoyerHost(const TypeInfosEchange& adresse);
  bool TransmettreHostServeur(int32_t ident, const TypeEnvoiHostServeur& host);
  bool AccepterConnexion(const TypeAdresseSocket& pair);
  void SignalerDeconnexion(int32_t ident, int32_t identServeur);

  // ---- frames
  // The frame to write for a type-1 frame: itself in mode 1, its
  // encipherment wrapped as type 2 in mode 2 (in a buffer of this object,
  // valid until the next call). EExceptionNet when the packet would pass
  // kTailleMaxDonnees.
  const std::vector<uint8_t>& CrypterTrame(const std::vector<uint8_t>& trame, const TypeParametresCryptage& envoi);
  // The type-1 frame of a type-2 frame's packet, into trame.
  TDecryptage DecrypterTrame(const uint8_t* paquet, size_t taille, const TypeParametresCryptage& reception,
                             std::vector<uint8_t>& trame);
  // Reads the next frame of the queue (see TLectureTrame); a frame declared
  // larger than tailleMax is a fault.
  TLectureTrame LireTrame(TBufferDynamique& file, const TypeParametresCryptage& reception, TEnregistrementRecu& e,
                          uint32_t tailleMax = kTailleMaxDonnees);
  // Reads and dispatches the queued frames while Actif. identImpose, when not
  // 0, replaces the ident of every record's address (the accepting side names
  // the connection the record came from).
  TFinLecture TraiterDonneesRecues(TBufferDynamique& file, const TypeAdresseSocket& emetteur,
                                   const TypeParametresCryptage& reception, uint32_t identImpose = 0);
  // Dispatches one record: ignored (true) when unregistered or of a size
  // outside its bounds; otherwise the handler's answer. A handler's
  // exception is logged and the record counts as refused (true), except a
  // failure that stops the server, which goes to the run loop (false).
  bool TraiterOrdreReseau(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                          const uint8_t* donnees, uint32_t code);

  // ---- virtual operations of the transports
  virtual std::string LirePortServeur() = 0;
  // The largest frame taken from the peer of that ident (the one given to
  // TraiterDonneesRecues), asked before each frame.
  virtual uint32_t TailleMaxTrame(uint32_t identImpose) const { return kTailleMaxDonnees; }
  virtual void PreTraiterOrdre(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t code) {}
  virtual void EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) {}
  virtual bool TraiterEnvoyerHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                  uint32_t longueur, const uint8_t* donnees, uint32_t code) {
    return true;
  }
  virtual bool TraiterDeconnexion(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                  uint32_t longueur, const uint8_t* donnees, uint32_t code) {
    return false;
  }
  virtual bool TraiterDemanderHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                   uint32_t longueur, const uint8_t* donnees, uint32_t code) {
    return true;
  }
  virtual bool ActiverCommunication();
  virtual bool DesactiverCommunication(uint8_t cause);
  virtual TypeInfosEchange AdresseParDefaut() { return {}; }

 protected:
  // The address of this component in trace lines.
  uintptr_t Id() const { return reinterpret_cast<uintptr_t>(this); }

 private:
  void EnvoyerEnregistrement(const TypeInfosEchange& adresse, uint32_t code);
  bool InflaterEnregistrement(const uint8_t* donnees, size_t taille, TEnregistrementRecu& e);
  TLectureTrame Faute(TBufferDynamique& file, std::string_view raison);

  std::unique_ptr<TClassCryptageClientServeur> cryptage_;
  TTableMessages table_;
  std::unique_ptr<TDeflateur> deflateur_;
  std::unique_ptr<TInflateur> inflateur_;
  std::vector<uint8_t> enregistrement_;  // reused between sends
  std::vector<uint8_t> trame_;
  std::vector<uint8_t> trameCryptee_;
  std::vector<uint8_t> lu_;  // reused between reads
  std::vector<uint8_t> clair_;
};

}  // namespace tq

// Records that the client/server component receives from servers, each
// handed to its handler as the reader hands a record it cut from a frame
// (frames have their own target): on UDP the presence, host record, host
// request and disconnection of up to four servers; on TCP the host record
// and the stream transfer in both roles (the announce, blocks and refusal of
// a stream received; a peer's requests for a stream served, whose blocks it
// asks at any position). Every input ends with the transfers done, failed or
// waiting, and a transfer never stands past its size.
//
// Input: records one after the other, each a byte (bit 0: TCP, bits 1-2: the
// UDP sender, bits 3-7: the message in the list of its side), its length (2
// bytes, little-endian), then its data (cut at the end of the input).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/dialogue/message.h"
#include "base/flux/flux.h"
#include "net/client_serveur/client_serveur.h"
#include "net/protocole/codes_messages.h"
#include "net/transport/communication_tcp.h"
#include "net/transport/communication_udp.h"

namespace {

using namespace tq;

// Serves every stream asked: 10000 bytes that do not compress, so that a
// stream served spans three blocks.
class TClientFuzz : public TWzClientServeur {
 public:
  TClientFuzz() {
    SetCommunicationUdp(std::make_unique<TCommunicationUdpClient>());
    SetCommunicationTcp(std::make_unique<TCommunicationTcpClient>());
    // Small limits, so that one input never allocates much.
    TailleMaxStream = 1 << 20;
    TailleMaxStreamDecompresse = 1 << 22;
    SurPreparerStream = [](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
      uint8_t octets[10000];
      uint32_t x = genre + 1u;
      for (uint8_t& o : octets) {
        x = x * 1103515245u + 12345u;
        o = static_cast<uint8_t>(x >> 24);
      }
      flux->Write(octets, sizeof octets);
      return genre != 0xFF;
    };
    SurLireStream = [](TWzClientServeur&, TStream* flux, uint8_t, const TypeIdentifiantCrypte&) {
      uint8_t tampon[4096];
      while (flux->Read(tampon, sizeof tampon) > 0) {
      }
      return true;
    };
  }
  bool AccepterDemandeStream(const TypeInfosEchange&, uint8_t genre) override { return genre != 0xFE; }
};

constexpr uint32_t kMessagesUdp[] = {CM_SIGNALER_PRESENCE, CM_ENVOYER_HOST, CM_DEMANDER_HOST, CM_DECONNEXION};
constexpr uint32_t kMessagesTcp[] = {CM_DEMANDER_STREAM,         CM_STREAM_PRET,    CM_STREAM_REFUSE,
                                     CM_DEMANDER_STREAM_SUIVANT, CM_ENVOYER_STREAM, CM_STREAM_BIEN_RECU,
                                     CM_ENVOYER_HOST};

void VerifierTransfert(const TTransfertStream* t) {
  if (t && t->Flux && t->Position > t->Total) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  // The messages of failed sends (nothing is connected) are answered unseen.
  static const bool muet = [] {
    InstallerPresentationMessage([](bool, std::string_view, std::string_view, TGenreMessage, TBoutonsMessage,
                                    IControle*, int, int, int, bool) { return 1; });
    return true;
  }();
  (void)muet;
  TClientFuzz client;
  TCommunicationTcpClient& tcp = *client.CommunicationTcp();
  TCommunicationUdpClient& udp = *client.CommunicationUdp();
  const TypeInfosEchange connexion{0, GIE_Connexion};
  std::vector<uint8_t> enregistrement;
  for (size_t i = 0; i + 3 <= taille;) {
    const uint8_t choix = donnees[i];
    const size_t longueur = std::min<size_t>(donnees[i + 1] | donnees[i + 2] << 8, taille - i - 3);
    // A copy of exactly its bytes: a handler that reads past them is caught.
    enregistrement.assign(donnees + i + 3, donnees + i + 3 + longueur);
    i += 3 + longueur;
    const uint8_t* d = enregistrement.empty() ? nullptr : enregistrement.data();
    if (choix & 1) {
      const uint32_t code = kMessagesTcp[(choix >> 3) % std::size(kMessagesTcp)];
      tcp.TraiterOrdreReseau({0, 0x0100007F}, connexion, static_cast<uint32_t>(longueur), d, code);
    } else {
      const uint32_t code = kMessagesUdp[(choix >> 3) % std::size(kMessagesUdp)];
      const TypeAdresseSocket emetteur{static_cast<uint16_t>(4000 + (choix >> 1 & 3)), 0x0100007F};
      udp.TraiterOrdreReseau(emetteur, {0, GIE_Connexion}, static_cast<uint32_t>(longueur), d, code);
    }
    VerifierTransfert(tcp.TransfertReception(0));
    VerifierTransfert(tcp.TransfertEnvoi(0));
  }
  return 0;
}

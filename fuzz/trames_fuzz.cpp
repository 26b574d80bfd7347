// The frame reader of the protocol on any bytes, fed in pieces: every input
// ends in records dispatched, frames waiting for more bytes, or a framing
// fault; the handlers read every byte they are given.
// First byte: bit 0 the receive mode (plain or enciphered frames), the other
// bits the size of the pieces the rest arrives in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/protocole/communication_ip.h"

namespace {

class TCommunicationFuzz : public tq::TCommunicationIp {
 public:
  uint32_t somme = 0;
  TCommunicationFuzz() {
    for (uint32_t code : {0x4001u, 0x70001u, 0x70003u}) {
      EnregistrerMessage(
          code, "CM_FUZZ",
          [this](auto&, auto&, uint32_t l, const uint8_t* d, uint32_t) {
            for (uint32_t i = 0; i < l; ++i) somme += d[i];
            return (somme & 7) != 0;
          },
          -1, 0);
    }
    Actif = true;
  }
  std::string LirePortServeur() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  TCommunicationFuzz c;
  TypeParametresCryptage reception;
  if (donnees[0] & 1) {
    reception.Mode = MC_Crypte;
    reception.TexteCle = Type_ChaineCourte60::DepuisTexte("fuzz");
  }
  const size_t morceau = (donnees[0] >> 1) + 1;
  TBufferDynamique file;
  const TypeAdresseSocket emetteur{4000, 0x0100007F};
  for (size_t i = 1; i < taille; i += morceau) {
    file.Ajouter(donnees + i, std::min(morceau, taille - i));
    // A stopped reading goes on at the next piece, as on a later turn.
    if (c.TraiterDonneesRecues(file, emetteur, reception) == TFinLecture::Faute) return 0;
  }
  while (c.TraiterDonneesRecues(file, emetteur, reception) == TFinLecture::Suspendue) {
  }
  return 0;
}

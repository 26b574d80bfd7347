// A communication component without a socket, for the tests: the frames it
// would write are kept, and received bytes are handed to it directly.
// Test support only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/digests/hexa.h"
#include "base/resultats/exceptions_net.h"
#include "net/protocole/arret_serveur.h"
#include "net/protocole/communication_ip.h"

namespace tq {

// Upper-case hexadecimal without blanks, and back.
inline std::string Hexa(const std::vector<uint8_t>& v) {
  return ChaineEnHexa(std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
}
inline std::vector<uint8_t> Octets(const std::string& hexa) {
  std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// A failure that requires the server to stop.
class EArretEssai : public EExceptionNet, public virtual IArretServeurNecessaire {
 public:
  using EExceptionNet::EExceptionNet;
  int32_t QueryInterface(const TGUID& iid, void** out) override {
    if (ChercherParmi<IArretServeurNecessaire>(this, iid, out)) return S_OK;
    return EExceptionNet::QueryInterface(iid, out);
  }
};

struct TEnvoiEssai {
  TypeInfosEchange Adresse;
  std::vector<uint8_t> Trame;
};

struct TRecuEssai {
  uint32_t Code;
  TypeInfosEchange Adresse;
  std::vector<uint8_t> Donnees;
};

class TCommunicationEssai : public TCommunicationIp {
 public:
  TypeParametresCryptage Envoi;
  TypeParametresCryptage Reception;
  TBufferDynamique File;
  std::vector<TEnvoiEssai> Envois;
  std::vector<TRecuEssai> Recus;

  std::string LirePortServeur() override { return PortServeur; }
  void EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) override {
    Envois.push_back({adresse, CrypterTrame(trame, Envoi)});
  }

  // Registers code with a handler that keeps what it receives and answers reponse.
  void Enregistrer(uint32_t code, const std::string& nom, int32_t maximum = -1, int32_t minimum = 0,
                   bool reponse = true) {
    EnregistrerMessage(
        code, nom,
        [this, reponse](const TypeAdresseSocket&, const TypeInfosEchange& a, uint32_t l, const uint8_t* d,
                        uint32_t c) {
          Recus.push_back({c, a, std::vector<uint8_t>(d, d + l)});
          return reponse;
        },
        maximum, minimum);
  }

  TFinLecture Recevoir(const std::vector<uint8_t>& octets) {
    File.Ajouter(octets.data(), octets.size());
    return TraiterDonneesRecues(File, TypeAdresseSocket{4000, 0x0100007Fu}, Reception);
  }
};

}  // namespace tq

// The small IPv4 values of the protocol: an address (TIPAddress), an address
// with its port (TIPEndPoint, serialisable), and the readers of address texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/core/interface.h"
#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {

TQ_RESSOURCE(AdresseIp, RS_AdresseInvalide, "la chaîne %s n'est pas une adresse valide");

class TIPAddress {
 public:
  static constexpr uint16_t kFamilleIPv4 = 2;

  explicit TIPAddress(uint32_t valeur = 0) : Valeur(valeur) {}

  static TIPAddress AdresseQuelconque() { return TIPAddress(0); }
  static TIPAddress Diffusion() { return TIPAddress(0xFFFFFFFFu); }
  static TIPAddress Bouclage();

  // Blanks removed; "255.255.255.255" is the broadcast address; anything else
  // by the classic rules of the sockets library (one to four parts, decimal,
  // octal or hexadecimal: "127.1" is 127.0.0.1). Nothing when refused.
  static std::optional<TIPAddress> Lire(std::string_view texte);

  bool EstBouclage() const { return (Valeur & 0xFF) == 127; }
  std::string Texte() const { return TexteAdresse(Valeur); }
  static std::string TexteAdresse(uint32_t valeur);
  static uint16_t HoteVersReseau16(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }
  static uint16_t ReseauVersHote16(uint16_t v) { return HoteVersReseau16(v); }

  // Network order: the first octet in the lowest byte.
  uint32_t Valeur;
  uint16_t Famille = kFamilleIPv4;
};

std::optional<TIPAddress> LireAdresseIp(std::string_view texte);
// None when texte reads as an address; otherwise an error "la chaîne ... n'est
// pas une adresse valide".
Ref<IResultat> VerifierAdresseIp(std::string_view texte);
// Exactly a dotted quad of decimal parts 0 to 255 (no blanks, no short or
// octal forms): the reader of the host's address checks.
std::optional<TIPAddress> LireAdresseIpStricte(std::string_view texte);

class TIPEndPoint : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TIPEndPoint, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;

  static TIPEndPoint* Create(const TIPAddress& adresse, int32_t port);

  // Family 2, the port in network order, the address, 8 zeros.
  void VersSockAddr(uint8_t sortie[16]) const;
  // The address value as an Integer, then the port as a Word in network order.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  TIPAddress Adresse;
  int32_t Port = 0;  // host order
};

}  // namespace tq

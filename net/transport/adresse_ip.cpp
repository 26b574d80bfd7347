/*
 * Turns IPv4 texts into address values and carries address-port pairs to the wire. Texts enter
 * through a lenient reader or a strict one, and both yield a value whose lowest byte is the first
 * octet. The end point writes that value into a 16-byte socket address or through a formatter,
 * swapping the port between host and network order on the way.
 */
#include "net/transport/adresse_ip.h"

#include <arpa/inet.h>

#include <cstring>

#include "base/core/format.h"

namespace tq {

TQ_DECLARER_CLASSE(TIPEndPoint);

// The literal parses, so the optional is never empty here.
TIPAddress TIPAddress::Bouclage() { return *Lire("127.0.0.1"); }

std::optional<TIPAddress> TIPAddress::Lire(std::string_view texte) {
  std::string sansBlancs;
  for (char c : texte)
    if (c != ' ') sansBlancs += c;
  if (sansBlancs == "255.255.255.255") return Diffusion();
  in_addr a{};
  if (sansBlancs.empty() || ::inet_aton(sansBlancs.c_str(), &a) == 0) return std::nullopt;
  return TIPAddress(a.s_addr);
}

std::string TIPAddress::TexteAdresse(uint32_t v) {
  return Formater("%d.%d.%d.%d", {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24});
}

std::optional<TIPAddress> LireAdresseIp(std::string_view texte) { return TIPAddress::Lire(texte); }

Ref<IResultat> VerifierAdresseIp(std::string_view texte) {
  if (TIPAddress::Lire(texte)) return nullptr;
  return Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(AdresseIp_RS_AdresseInvalide), {texte})));
}

std::optional<TIPAddress> LireAdresseIpStricte(std::string_view texte) {
  std::string s(texte);
  in_addr a{};
  // inet_pton answers 1 only on success; a malformed text gives 0.
  if (::inet_pton(AF_INET, s.c_str(), &a) != 1) return std::nullopt;
  return TIPAddress(a.s_addr);
}

TIPEndPoint* TIPEndPoint::Create(const TIPAddress& adresse, int32_t port) {
  auto* p = Nouveau<TIPEndPoint>(false, nullptr, false);
  p->Adresse = TIPAddress(adresse.Valeur);
  p->Port = port;
  return p;
}

void TIPEndPoint::VersSockAddr(uint8_t sortie[16]) const {
  std::memset(sortie, 0, 16);
  sortie[0] = static_cast<uint8_t>(Adresse.Famille);
  sortie[1] = static_cast<uint8_t>(Adresse.Famille >> 8);
  // High byte first: port 8080 (0x1F90) gives 0x1F, then 0x90.
  sortie[2] = static_cast<uint8_t>(Port >> 8);
  sortie[3] = static_cast<uint8_t>(Port);
  for (int i = 0; i < 4; ++i) sortie[4 + i] = static_cast<uint8_t>(Adresse.Valeur >> (8 * i));
}

void TIPEndPoint::Serialiser(IFormatter* formatter, TClasseFormat) {
  formatter->EcrireInteger(static_cast<int32_t>(Adresse.Valeur));
  if (Adresse.Famille == TIPAddress::kFamilleIPv4)
    formatter->EcrireWord(TIPAddress::HoteVersReseau16(static_cast<uint16_t>(Port)));
}

void TIPEndPoint::Deserialiser(IFormatter* formatter, TClasseFormat) {
  int32_t valeur = 0;
  formatter->LireInteger(valeur);
  Adresse = TIPAddress(static_cast<uint32_t>(valeur));
  uint16_t port = 0;
  formatter->LireWord(port);
  Port = TIPAddress::ReseauVersHote16(port);
}

}  // namespace tq

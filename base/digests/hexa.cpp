/*
 * Converts bytes to upper-case hexadecimal and back. The readers accept either case and raise
 * through one shared function, while EstChaineHexa refuses lower case, so callers such as
 * OuvrirTexteScelle raise the case before testing.
 */
#include "base/digests/hexa.h"

#include "base/core/exception.h"
#include "base/core/format.h"

namespace tq {

TQ_RESSOURCE(Hexa, RS_PasHexa, "'%s' n'est pas une valeur hexadécimale correcte");

namespace {

constexpr char kChiffres[] = "0123456789ABCDEF";

int ValeurChiffre(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

[[noreturn]] void PasHexa(std::string_view texte) {
  throw EConvertError(Formater(ChargerRessource(Hexa_RS_PasHexa), {texte}));
}

}  // namespace

std::string OctetEnHexa(uint8_t octet) { return {kChiffres[octet >> 4], kChiffres[octet & 15]}; }

std::string ChaineEnHexa(std::string_view texte) {
  std::string r;
  r.reserve(texte.size() * 2);
  for (char c : texte) {
    // Where char is signed, a byte such as 0xE9 would be negative and index outside the table;
    // unsigned, it gives 14 and 9, "E9".
    uint8_t o = static_cast<uint8_t>(c);
    r += kChiffres[o >> 4];
    r += kChiffres[o & 15];
  }
  return r;
}

uint32_t HexaEnEntier(std::string_view texte) {
  // Eight digits fill 32 bits, so the shift loses none; leading zeros count. Empty text gives 0.
  if (texte.size() > 8) PasHexa(texte);
  uint32_t v = 0;
  for (char c : texte) {
    int d = ValeurChiffre(c);
    if (d < 0) PasHexa(texte);
    v = v << 4 | static_cast<uint32_t>(d);
  }
  return v;
}

std::string HexaEnChaine(std::string_view texte) {
  std::string r;
  r.reserve(texte.size() / 2);
  // Stops before an unpaired last digit: "414" gives the single byte 0x41.
  for (size_t i = 0; i + 1 < texte.size(); i += 2) {
    int h = ValeurChiffre(texte[i]), l = ValeurChiffre(texte[i + 1]);
    if (h < 0 || l < 0) PasHexa(texte.substr(i, 2));
    r += static_cast<char>(h << 4 | l);
  }
  return r;
}

bool EstChaineHexa(std::string_view texte) {
  if (texte.size() % 2) return false;
  for (char c : texte)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace tq

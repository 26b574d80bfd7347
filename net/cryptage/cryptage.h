// Scrambling of short texts in fixed-width fields (login identifiers of 36
// bytes, passwords of 16, other stored passwords), and hexadecimal text.
//
// A field of width W holds a random 4-byte head, then the text's bytes and
// zeros, everything after the head XORed with a pseudo-random sequence keyed
// by the head. Anyone with this code reads it back: it is a scrambling that
// keeps texts out of plain sight, not a cipher.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/cryptage/constantes_cryptage.h"

namespace tq {

// The keyed sequence of 16-bit words (constants in constantes_cryptage.h).
class TSuitePseudoAleatoire {
 public:
  TSuitePseudoAleatoire(const uint8_t* cle, size_t longueur);
  uint16_t Suivant();

 private:
  uint16_t r1_, r2_, r3_, r4_, c1_, c2_;
  uint16_t reserve_[kSuiteTailleReserve];
};

// A random 32-bit head, from the system's secure generator.
uint32_t GenererGraineAleatoire();

// XORs the bytes after the head, two at a time (the word's low byte on the
// first), with the sequence keyed by the head's bytes; the same call
// scrambles and unscrambles. An odd count after the head leaves the last byte
// as is when impairAutorise, else raises ERangeError and changes nothing.
void CrypterTampon(uint8_t* tampon, size_t taille, size_t tailleEntete, bool impairAutorise);

// largeur >= 4 (ERangeError otherwise). At most largeur - 4 bytes are kept.
void CrypterVersChampFixe(const void* donnees, size_t longueur, uint8_t* champ, size_t largeur,
                          bool impairAutorise);
void DecrypterChampFixe(const uint8_t* champ, size_t largeur, void* destination, size_t tailleDestination,
                        bool impairAutorise);
void CrypterChaine(std::string_view texte, uint8_t* champ, size_t largeur);
// The text, cut at its first zero byte.
std::string DecrypterChaine(const uint8_t* champ, size_t largeur);
// 0 for the same or byte-equal fields; otherwise the plain texts compared
// with the name collation (case ignored): -1, 0 or 1.
int ComparerChampsCryptes(const uint8_t* a, const uint8_t* b, size_t largeur);

inline constexpr size_t kTailleIdentifiantCrypte = 36;
inline constexpr size_t kTailleMotDePasseCrypte = 16;
using TypeIdentifiantCrypte = std::array<uint8_t, kTailleIdentifiantCrypte>;
using TypeMotDePasseCrypte = std::array<uint8_t, kTailleMotDePasseCrypte>;

// Trimmed and upper-cased first: at most 32 characters kept.
TypeIdentifiantCrypte CrypterIdentifiant(std::string_view nom);
std::string DecrypterIdentifiant(const TypeIdentifiantCrypte& champ);
int ComparerIdentifiantsCryptes(const TypeIdentifiantCrypte& a, const TypeIdentifiantCrypte& b);
bool SontEgauxIdentifiantsCryptes(const TypeIdentifiantCrypte& a, const TypeIdentifiantCrypte& b);
// Exactly 72 upper-case digits, else EConvertError.
TypeIdentifiantCrypte HexaVersIdentifiantCrypte(std::string_view texte);

// Upper-cased, not trimmed: at most 12 characters kept.
TypeMotDePasseCrypte CrypterMotDePasse(std::string_view texte);
std::string DecrypterMotDePasse(const TypeMotDePasseCrypte& champ);
// The placeholder that older records store for an empty password.
inline constexpr std::string_view kMotDePasseFictif = "%tomaxifè84!";
// A password stored in a field of largeurMoinsUn + 1 bytes, scrambled again
// into a 16-byte field (the placeholder becomes empty).
void ConvertirMotDePasseCrypte(TypeMotDePasseCrypte& sortie, const uint8_t* champ, size_t largeurMoinsUn);

// Upper-case digits, high nibble first.
std::string BinaireVersHexa(const void* octets, size_t nombre);
// "0" to "9" and "A" to "F" only.
bool ChiffreHexaVersValeur(char c, uint8_t& valeur);
// Exactly 2 * nombre upper-case digits; otherwise false and destination untouched.
bool HexaVersBinaire(std::string_view texte, void* destination, size_t nombre);
// The same; EConvertError "Valeur héxadécimale incorrecte" on failure.
void HexaVersBinaireVerifie(std::string_view texte, void* destination, size_t nombre);

}  // namespace tq

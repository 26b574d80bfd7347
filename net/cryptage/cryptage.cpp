/*
 * Hides short texts in fixed-width fields, reads them back, compares fields by their plain text
 * and converts bytes to and from hexadecimal. CrypterTampon does the XOR for both directions, with
 * words drawn from a TSuitePseudoAleatoire keyed by the field's own first four bytes. Writing lays
 * out head, text and zeros in CrypterVersChampFixe and then runs the XOR over them; reading works
 * on a copy, so the caller's field stays scrambled. The identifier and password functions add
 * their widths and the normalising of the text to these steps.
 */
#include "net/cryptage/cryptage.h"

#include <algorithm>
#include <cstring>

#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "base/digests/hexa.h"
#include "base/text/casse.h"
#include "base/text/collation.h"
#include "platform/crypto/crypto.h"

namespace tq {

TQ_RESSOURCE(Cryptage, RS_SansHasard, "Générateur aléatoire indisponible");
TQ_RESSOURCE(Cryptage, RS_HexaIncorrect, "Valeur héxadécimale incorrecte");


namespace {

constexpr size_t kTailleEntete = 4;

// One step on two registers and a counter; answers the new y.
inline uint16_t G(uint16_t& x, uint16_t& y, uint16_t& c) {
  // The sum wraps at 16 bits, then its two bytes are swapped. With x = 0x0102, y = 0x0304 and c =
  // 1, s is 0x0407, x becomes 0x0304, y 0x0704 and c 2.
  uint16_t s = static_cast<uint16_t>(x + y + c);
  ++c;
  x = y;
  y = static_cast<uint16_t>((s << 8) | (s >> 8));
  return y;
}

// Blanks and control characters at both ends, as the class library's Trim.
std::string_view Rogner(std::string_view s) {
  while (!s.empty() && static_cast<uint8_t>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<uint8_t>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The plain text of a field into buffer, cut at the first zero byte.
std::string_view TexteClair(const uint8_t* champ, size_t largeur, uint8_t* tampon) {
  // The result is a view into tampon, which must hold largeur bytes and must not be wiped or freed
  // before the caller has finished with the view.
  std::memcpy(tampon, champ, largeur);
  if (largeur <= kTailleEntete) return {};
  CrypterTampon(tampon, largeur, kTailleEntete, true);
  const char* debut = reinterpret_cast<const char*>(tampon + kTailleEntete);
  size_t n = largeur - kTailleEntete;
  const void* zero = std::memchr(debut, 0, n);
  // A text that fills the field has no zero byte after it; n then stays at largeur - 4.
  if (zero) n = static_cast<size_t>(static_cast<const char*>(zero) - debut);
  return {debut, n};
}

}  // namespace

TSuitePseudoAleatoire::TSuitePseudoAleatoire(const uint8_t* cle, size_t longueur)
    : r1_(kSuiteDepartR1),
      r2_(kSuiteDepartR2),
      r3_(kSuiteDepartR3),
      r4_(kSuiteDepartR4),
      c1_(kSuiteDepartC1),
      c2_(kSuiteDepartC2) {
  // G changes its arguments as well as answering, so the order of these four calls is part of the
  // stored format: another order gives another sequence, and existing fields no longer read back.
  // c1_ advances by four for each key byte, while c2_ keeps its starting value.
  for (size_t i = 0; i < longueur; ++i) {
    const uint16_t b = cle[i];
    r1_ = static_cast<uint16_t>(G(r1_, r3_, c1_) + b);
    r2_ = static_cast<uint16_t>(b + G(r1_, r4_, c1_));
    r3_ = static_cast<uint16_t>(b + G(r2_, r3_, c1_));
    r4_ = static_cast<uint16_t>(b + G(r2_, r4_, c1_));
  }
  // Filled after the key is mixed in, so that the first words drawn already depend on it.
  for (auto& mot : reserve_) mot = G(r1_, r3_, c1_);
}

uint16_t TSuitePseudoAleatoire::Suivant() {
  // Done before the refill below, the one place where this method advances c1_, so that the refill
  // already counts from 0.
  if (c1_ == kSuiteRemiseAZeroC1) c1_ = 0;
  // Two generators work together: r2_, r4_ and c2_ choose a slot, and r1_, r3_ and c1_ refill it.
  // The word answered is the one the slot held before, so words leave in another order than they
  // were made.
  const size_t i = G(r2_, r4_, c2_) % kSuiteTailleReserve;
  const uint16_t r = reserve_[i];
  reserve_[i] = G(r1_, r3_, c1_);
  return r;
}

uint32_t GenererGraineAleatoire() {
  uint32_t v = 0;
  // Raising here prevents a field from being written with a head of 0, which would give the same
  // mask each time.
  if (!OctetsAleatoires(&v, sizeof v)) throw Exception(ChargerRessource(Cryptage_RS_SansHasard));
  return v;
}

void CrypterTampon(uint8_t* tampon, size_t taille, size_t tailleEntete, bool impairAutorise) {
  if (taille <= tailleEntete) return;
  size_t n = taille - tailleEntete;
  // Developer text, not translated: the caller's buffer.
  if (n % 2 && !impairAutorise) throw ERangeError("La mémoire tampon de cryptage doit être de taille paire");
  // The key is read from the buffer itself. The head is never XORed, so a second call builds the
  // same sequence and undoes the first.
  TSuitePseudoAleatoire suite(tampon, tailleEntete);
  uint8_t* p = tampon + tailleEntete;
  // With n = 5, i takes 0 and 2: bytes 0 to 3 are XORed and byte 4 is left alone.
  for (size_t i = 0; i + 1 < n; i += 2) {
    const uint16_t m = suite.Suivant();
    p[i] ^= static_cast<uint8_t>(m);
    p[i + 1] ^= static_cast<uint8_t>(m >> 8);
  }
}

void CrypterVersChampFixe(const void* donnees, size_t longueur, uint8_t* champ, size_t largeur,
                          bool impairAutorise) {
  // Developer text, not translated: the caller's field widths.
  if (largeur < kTailleEntete) throw ERangeError("Champ crypté trop court");
  // CrypterTampon makes the same test, but only after the plain text would have been laid in
  // champ; testing here leaves champ untouched on error.
  if ((largeur - kTailleEntete) % 2 && !impairAutorise)
    throw ERangeError("La mémoire tampon de cryptage doit être de taille paire");
  std::memset(champ, 0, largeur);
  const uint32_t tete = GenererGraineAleatoire();
  // Low byte first whatever the machine's byte order: 0x11223344 is stored as 44 33 22 11.
  for (size_t i = 0; i < kTailleEntete; ++i) champ[i] = static_cast<uint8_t>(tete >> (8 * i));
  // A longer text is cut without an error: a 16-byte field keeps 12 bytes.
  const size_t n = std::min(longueur, largeur - kTailleEntete);
  if (n) std::memcpy(champ + kTailleEntete, donnees, n);
  CrypterTampon(champ, largeur, kTailleEntete, impairAutorise);
}

void DecrypterChampFixe(const uint8_t* champ, size_t largeur, void* destination, size_t tailleDestination,
                        bool impairAutorise) {
  // Comes before the early return, so a field with nothing after its head still gives a zeroed
  // destination.
  std::memset(destination, 0, tailleDestination);
  if (largeur <= kTailleEntete) return;
  std::string copie(reinterpret_cast<const char*>(champ), largeur);
  auto* octets = reinterpret_cast<uint8_t*>(copie.data());
  CrypterTampon(octets, largeur, kTailleEntete, impairAutorise);
  std::memcpy(destination, octets + kTailleEntete, std::min(largeur - kTailleEntete, tailleDestination));
  EffacerSecret(copie.data(), copie.size());
}

void CrypterChaine(std::string_view texte, uint8_t* champ, size_t largeur) {
  CrypterVersChampFixe(texte.data(), texte.size(), champ, largeur, true);
}

std::string DecrypterChaine(const uint8_t* champ, size_t largeur) {
  std::string tampon(largeur, '\0');
  // r takes its own copy of the characters, since the view points into tampon, which is wiped
  // next.
  std::string r(TexteClair(champ, largeur, reinterpret_cast<uint8_t*>(tampon.data())));
  EffacerSecret(tampon.data(), tampon.size());
  return r;
}

int ComparerChampsCryptes(const uint8_t* a, const uint8_t* b, size_t largeur) {
  // Equal bytes mean equal heads and so equal texts. The reverse does not hold: the same text
  // scrambled twice normally has two different heads, so differing fields must be decoded.
  if (a == b || std::memcmp(a, b, largeur) == 0) return 0;
  // The user index compares identifiers all the time: no allocation for them.
  constexpr size_t kPile = 64;
  uint8_t pileA[kPile], pileB[kPile];
  std::string tasA, tasB;
  uint8_t* ta = pileA;
  uint8_t* tb = pileB;
  if (largeur > kPile) {
    tasA.resize(largeur);
    tasB.resize(largeur);
    ta = reinterpret_cast<uint8_t*>(tasA.data());
    tb = reinterpret_cast<uint8_t*>(tasB.data());
  }
  // Both views point into ta and tb, so the wiping has to wait until the comparison is done.
  int r = ComparerTextes(TexteClair(a, largeur, ta), TexteClair(b, largeur, tb));
  EffacerSecret(ta, largeur);
  EffacerSecret(tb, largeur);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

TypeIdentifiantCrypte CrypterIdentifiant(std::string_view nom) {
  TypeIdentifiantCrypte champ;
  // Trimming comes before the cut to the field's width, so leading blanks do not use up any of the
  // 32 bytes.
  CrypterChaine(MajusculesAnsi(Rogner(nom)), champ.data(), champ.size());
  return champ;
}

std::string DecrypterIdentifiant(const TypeIdentifiantCrypte& champ) {
  return DecrypterChaine(champ.data(), champ.size());
}

int ComparerIdentifiantsCryptes(const TypeIdentifiantCrypte& a, const TypeIdentifiantCrypte& b) {
  return ComparerChampsCryptes(a.data(), b.data(), a.size());
}

bool SontEgauxIdentifiantsCryptes(const TypeIdentifiantCrypte& a, const TypeIdentifiantCrypte& b) {
  // Comparing the arrays directly would report one name scrambled twice as two different names.
  return ComparerIdentifiantsCryptes(a, b) == 0;
}

TypeIdentifiantCrypte HexaVersIdentifiantCrypte(std::string_view texte) {
  TypeIdentifiantCrypte champ{};
  // The digits spell the scrambled bytes, head included; nothing is scrambled here.
  HexaVersBinaireVerifie(texte, champ.data(), champ.size());
  return champ;
}

TypeMotDePasseCrypte CrypterMotDePasse(std::string_view texte) {
  TypeMotDePasseCrypte champ;
  // Kept in a named string so that the upper-cased password can be wiped after use.
  std::string maj = MajusculesAnsi(texte);
  CrypterChaine(maj, champ.data(), champ.size());
  EffacerSecret(maj.data(), maj.size());
  return champ;
}

std::string DecrypterMotDePasse(const TypeMotDePasseCrypte& champ) {
  return DecrypterChaine(champ.data(), champ.size());
}

void ConvertirMotDePasseCrypte(TypeMotDePasseCrypte& sortie, const uint8_t* champ, size_t largeurMoinsUn) {
  std::string clair = DecrypterChaine(champ, largeurMoinsUn + 1);
  // Must come before the new scrambling: the comparison is exact, and CrypterMotDePasse
  // upper-cases the text, after which the placeholder would no longer match.
  if (clair == kMotDePasseFictif) clair.clear();
  sortie = CrypterMotDePasse(clair);
  EffacerSecret(clair.data(), clair.size());
}

std::string BinaireVersHexa(const void* octets, size_t nombre) {
  return ChaineEnHexa(std::string_view(static_cast<const char*>(octets), nombre));
}

// valeur is written only on success; lower-case letters are refused. 'B' gives 'B' - 'A' + 10 =
// 11.
bool ChiffreHexaVersValeur(char c, uint8_t& valeur) {
  if (c >= '0' && c <= '9') {
    valeur = static_cast<uint8_t>(c - '0');
    return true;
  }
  if (c >= 'A' && c <= 'F') {
    valeur = static_cast<uint8_t>(c - 'A' + 10);
    return true;
  }
  return false;
}

bool HexaVersBinaire(std::string_view texte, void* destination, size_t nombre) {
  // Both tests precede the copy, which takes nombre bytes from the decoded text and so needs
  // exactly two digits for each.
  if (texte.size() != 2 * nombre || !EstChaineHexa(texte)) return false;
  const std::string octets = HexaEnChaine(texte);
  std::memcpy(destination, octets.data(), nombre);
  return true;
}

void HexaVersBinaireVerifie(std::string_view texte, void* destination, size_t nombre) {
  if (!HexaVersBinaire(texte, destination, nombre)) throw EConvertError(ChargerRessource(Cryptage_RS_HexaIncorrect));
}

}  // namespace tq

/*
 * Checks the client-server packet cipher, the even-width field scrambler and the strict
 * hexadecimal readers. Packets make a round trip through one cipher object: key text, direction
 * and input are set first, then the output size is asked, a buffer of that size is made, and the
 * work is done into it. The same bytes also go as hexadecimal text to Python scripts, so that the
 * format is judged by a second implementation and not by the round trip alone. The remaining tests
 * pin refusals, exact sizes and the lifetime of the work buffer.
 */
#include "net/cryptage/cryptage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/digests/hexa.h"
#include "base/tests/reference_python.h"
#include "net/cryptage/cryptage_client_serveur.h"

namespace tq {
namespace {

// The order matters: the size answered by TailleSortie depends on the input given just before, and
// Traiter writes that many bytes into a buffer it cannot measure.
std::vector<uint8_t> Crypter(const std::vector<uint8_t>& clair, const std::string& cle,
                             TClassCryptageClientServeur& c) {
  c.TexteCle = cle;
  c.Sens = TClassCryptageClientServeur::kSensCrypter;
  c.DefinirEntree(clair.data(), clair.size());
  std::vector<uint8_t> paquet(c.TailleSortie());
  EXPECT_TRUE(c.Traiter(paquet.data()));
  return paquet;
}

// Deciphers; false when refused or when the digest fails.
bool Decrypter(const std::vector<uint8_t>& paquet, const std::string& cle, TClassCryptageClientServeur& c,
               std::vector<uint8_t>& clair) {
  c.TexteCle = cle;
  c.Sens = TClassCryptageClientServeur::kSensDecrypter;
  c.DefinirEntree(paquet.data(), paquet.size());
  // A refused packet has an output size of 0, so clair is emptied and does not keep the result of
  // an earlier call.
  clair.assign(c.TailleSortie(), 0);
  return c.Traiter(clair.data());
}

// The callers seed the generator with constants, so a failing case comes back with the same bytes
// on the next run.
std::vector<uint8_t> Aleatoire(size_t n, std::mt19937& g) {
  std::vector<uint8_t> v(n);
  for (auto& o : v) o = static_cast<uint8_t>(g());
  return v;
}

std::string HexaDe(const std::vector<uint8_t>& v) { return BinaireVersHexa(v.data(), v.size()); }

TEST(CryptageClientServeur, TaillesDesPaquets) {
  // The size is 40 + 16 * (P / 16 + 1). For 15 bytes that is 40 + 16 = 56, for 16 bytes 40 + 32 =
  // 72: a plaintext that fills its last block still gets one more block.
  const std::pair<size_t, size_t> cas[] = {{0, 56}, {1, 56}, {15, 56}, {16, 72}, {17, 72}, {48, 104}, {61, 104}};
  TClassCryptageClientServeur c;
  for (auto [p, t] : cas) {
    std::vector<uint8_t> clair(p, 'x');
    c.DefinirEntree(clair.data(), clair.size());
    EXPECT_EQ(c.TailleSortie(), t) << p;
  }
}

// The enciphered part is standard AES-128-CTR under MD5 (key text), its IV the
// counter block, as the openssl command reads it; the digest is the MD5 of
// the plaintext.
TEST(CryptageClientServeur, PaquetLuParOpensslEtHashlib) {
  std::mt19937 g(17);
  TClassCryptageClientServeur c;
  const std::string cle = TexteCleIdentification("ALICE", "SERVEUR");
  for (size_t p : {0u, 5u, 16u, 61u, 4000u}) {
    auto clair = Aleatoire(p, g);
    auto paquet = Crypter(clair, cle, c);
    // The script answers two lines, the plaintext in hexadecimal and its verdict on the digest.
    // Hexadecimal keeps zero bytes and line breaks of the random data out of the text exchanged.
    auto lignes = LignesPython("paquet.py", ChaineEnHexa(cle), HexaDe(paquet), "net/tests/tools");
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0], HexaDe(clair)) << p;
    EXPECT_EQ(lignes[1], "empreinte ok") << p;
    std::vector<uint8_t> relu;
    EXPECT_TRUE(Decrypter(paquet, cle, c, relu));
    EXPECT_EQ(relu, clair);
  }
}

TEST(CryptageClientServeur, PaquetVideEtBitChange) {
  TClassCryptageClientServeur c;
  // Even an empty plaintext gives one block after the 40 bytes of head, so there is a packet to
  // decipher and a digest to verify.
  auto paquet = Crypter({}, "k", c);
  ASSERT_EQ(paquet.size(), 56u);
  std::vector<uint8_t> relu;
  EXPECT_TRUE(Decrypter(paquet, "k", c, relu));
  EXPECT_TRUE(relu.empty());

  std::vector<uint8_t> clair(30, 'a');
  paquet = Crypter(clair, "k", c);
  // With 30 bytes of plaintext, bytes 40 to 69 of the packet carry it. The three flips hit its
  // first byte, one in the middle and its very last one, at the lowest, an inner and the highest
  // bit.
  for (size_t bit : {40u * 8, 50u * 8 + 3, 69u * 8 + 7}) {
    auto altere = paquet;
    altere[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    EXPECT_FALSE(Decrypter(altere, "k", c, relu)) << bit;
  }
  // Another key leaves the lengths in the head valid, so the refusal has to come from the digest.
  // The next line shows that failures do not spoil the object for a good packet.
  EXPECT_FALSE(Decrypter(paquet, "autre", c, relu));
  EXPECT_TRUE(Decrypter(paquet, "k", c, relu));
}

// A malformed packet is refused before it is deciphered, and nothing past
// its end is read (the sanitizer build watches the last case).
TEST(CryptageClientServeur, PaquetsRefuses) {
  TClassCryptageClientServeur c;
  std::vector<uint8_t> clair(20, 'z');
  const auto bon = Crypter(clair, "k", c);  // T = 72, P = 20
  // Builds a variant of the good packet with chosen T, P and real length. Both fields are
  // little-endian, T at bytes 32 to 35 and P at 36 to 39, so T = 72 is written 72, 0, 0, 0.
  auto avec = [&](uint32_t t, uint32_t p, size_t longueur) {
    auto v = bon;
    v.resize(longueur);
    for (int i = 0; i < 4; ++i) {
      // Each field is written only if it fits whole in the shortened vector.
      if (longueur >= 36) v[32 + i] = static_cast<uint8_t>(t >> (8 * i));
      if (longueur >= 40) v[36 + i] = static_cast<uint8_t>(p >> (8 * i));
    }
    return v;
  };
  // One rule is broken at a time where possible. With T = 72 the accepted P runs from 16 to 31,
  // hence 15 and 32 as nearest misses. 0xFFFFFFF0 would wrap to 0 in 32 bits if 16 were added to
  // it, and the 39-byte packet stops one byte short of the head.
  const std::vector<uint8_t> cas[] = {
      avec(72, 20, 71),      // T is not the length received
      avec(80, 20, 72),      // idem
      avec(40, 0, 40),       // T < 56
      avec(71, 20, 71),      // T - 40 not a multiple of 16
      avec(72, 15, 72),      // P below T - 56
      avec(72, 32, 72),      // P above T - 41
      avec(72, 0xFFFFFFF0u, 72),
      std::vector<uint8_t>(bon.begin(), bon.begin() + 39),
  };
  for (const auto& v : cas) {
    std::vector<uint8_t> relu;
    c.Sens = TClassCryptageClientServeur::kSensDecrypter;
    c.DefinirEntree(v.data(), v.size());
    EXPECT_EQ(c.TailleSortie(), 0u);
    uint8_t sortie[64];
    EXPECT_FALSE(c.Traiter(sortie));
  }
}

TEST(CryptageClientServeur, TamponDeTravailOublieApres50UtilisationsPlusPetites) {
  TClassCryptageClientServeur c;
  std::vector<uint8_t> grand(1000), petit(10);
  Crypter(grand, "k", c);
  const size_t taille = c.TailleTampon();
  EXPECT_EQ(taille, 1008u);  // T - 40 for 1000 bytes
  // Fifty smaller packets in a row keep the 1008 bytes; the 51st brings the buffer down to the
  // single block that 10 bytes need.
  for (int i = 0; i < 50; ++i) Crypter(petit, "k", c);
  EXPECT_EQ(c.TailleTampon(), taille);
  Crypter(petit, "k", c);
  EXPECT_EQ(c.TailleTampon(), 16u);
}

TEST(CryptageClientServeur, TextesCles) {
  // The expected text is built from the constants themselves, so the test fixes the order of
  // names, passwords and separators and leaves the characters free.
  EXPECT_EQ(TexteCleIdentification("A", "B"),
            std::string() + kCleDelimiteur + "A" + kCleSeparateur + "B" + kCleDelimiteur);
  EXPECT_EQ(TexteCleAuthentification("A", "p", "B", "q"),
            std::string() + kCleDelimiteur + "A" + kCleSeparateurMotDePasse + "p" + kCleSeparateur + "B" +
                kCleSeparateurMotDePasse + "q" + kCleDelimiteur);
}

// Random fields of several widths, odd ones included, scrambled here and by
// the Python reference written from the algorithm and the constants header.
TEST(Brouilleur, ConformeALaReference) {
  std::mt19937 g(42);
  std::string entree;
  std::vector<std::vector<uint8_t>> attendus;
  for (size_t largeur : {16u, 36u, 5u, 17u, 37u, 300u}) {
    for (int i = 0; i < 20; ++i) {
      auto champ = Aleatoire(largeur, g);
      // The plain field must be copied into the script's input before the next line scrambles it
      // in place. Both sides get the same parameter, 4.
      entree += HexaDe(champ) + " 4\n";
      CrypterTampon(champ.data(), champ.size(), 4, true);
      attendus.push_back(champ);
    }
  }
  auto lignes = LignesPython("brouilleur.py", "", entree, "net/tests/tools");
  ASSERT_EQ(lignes.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) EXPECT_EQ(lignes[i], HexaDe(attendus[i])) << i;
}

TEST(Brouilleur, TamponImpairRefuseSansRienChanger) {
  std::vector<uint8_t> champ = {1, 2, 3, 4, 5, 6, 7};
  const auto avant = champ;
  try {
    CrypterTampon(champ.data(), champ.size(), 4, false);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "La mémoire tampon de cryptage doit être de taille paire");
  }
  EXPECT_EQ(champ, avant);
  CrypterTampon(champ.data(), champ.size(), 4, true);
  // With odd sizes allowed, the last byte has no partner and stays as it was.
  EXPECT_EQ(champ[6], 7);
  EXPECT_NE(champ, avant);
  // A second pass with the same parameter restores the field: scrambling is its own inverse.
  CrypterTampon(champ.data(), champ.size(), 4, true);
  EXPECT_EQ(champ, avant);
}

TEST(Brouilleur, ChampsFixes) {
  const std::string quarante(40, 'Q');
  uint8_t champ[16];
  CrypterChaine(quarante, champ, sizeof champ);
  // Four bytes of the field are taken by the head, so 16 - 4 = 12 of the 40 characters survive and
  // the rest is cut without an error.
  EXPECT_EQ(DecrypterChaine(champ, sizeof champ), std::string(12, 'Q'));
  // Scrambled: not the plain text (a single byte may still equal 'Q' by chance).
  EXPECT_NE(std::string(reinterpret_cast<char*>(champ + 4), 12), std::string(12, 'Q'));

  uint8_t dest[5];
  CrypterChaine("abc", champ, sizeof champ);
  DecrypterChampFixe(champ, sizeof champ, dest, sizeof dest, true);
  // The destination is filled with zeros after the text. A 3-byte field, next, could not even hold
  // the head.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dest), 5), std::string("abc\0\0", 5));
  EXPECT_THROW(CrypterChaine("x", champ, 3), ERangeError);
}

TEST(Brouilleur, Identifiants) {
  const auto a = CrypterIdentifiant("rgk");
  const auto b = CrypterIdentifiant("rgk");
  EXPECT_NE(a, b);  // random heads
  EXPECT_TRUE(SontEgauxIdentifiantsCryptes(a, b));
  // Identifiers are trimmed and put in upper case before scrambling, accented letters included,
  // and cut at 32 characters.
  EXPECT_TRUE(SontEgauxIdentifiantsCryptes(CrypterIdentifiant(" rgk "), CrypterIdentifiant("RGK")));
  EXPECT_EQ(DecrypterIdentifiant(CrypterIdentifiant("  été\t")), "ÉTÉ");
  EXPECT_EQ(DecrypterIdentifiant(CrypterIdentifiant(std::string(40, 'n'))), std::string(32, 'N'));
  EXPECT_EQ(ComparerIdentifiantsCryptes(CrypterIdentifiant("alpha"), CrypterIdentifiant("BETA")), -1);
  EXPECT_EQ(ComparerIdentifiantsCryptes(CrypterIdentifiant("beta"), CrypterIdentifiant("alpha")), 1);
  EXPECT_EQ(ComparerIdentifiantsCryptes(a, a), 0);

  const auto relu = HexaVersIdentifiantCrypte(BinaireVersHexa(a.data(), a.size()));
  EXPECT_EQ(relu, a);
  // 70 digits make only 35 bytes, too few for an identifier.
  EXPECT_THROW(HexaVersIdentifiantCrypte(std::string(70, 'A')), EConvertError);
}

TEST(Brouilleur, MotsDePasse) {
  auto m = CrypterMotDePasse(" secret-tres-long ");
  // Unlike an identifier, a password keeps its leading space, which counts among the 12 characters
  // kept.
  EXPECT_EQ(DecrypterMotDePasse(m), " SECRET-TRES");

  uint8_t ancien[33];
  CrypterChaine("pass", ancien, sizeof ancien);
  TypeMotDePasseCrypte converti;
  // The conversion is given 32 of the 33 bytes; it rescrambles an old, wider field into the
  // current type and puts the text in upper case.
  ConvertirMotDePasseCrypte(converti, ancien, sizeof ancien - 1);
  EXPECT_EQ(DecrypterMotDePasse(converti), "PASS");
  CrypterChaine(kMotDePasseFictif, ancien, sizeof ancien);
  ConvertirMotDePasseCrypte(converti, ancien, sizeof ancien - 1);
  // The placeholder password is converted to an empty one.
  EXPECT_EQ(DecrypterMotDePasse(converti), "");
}

TEST(Hexadecimal, LecturesStrictes) {
  uint8_t o = 0xFF;
  EXPECT_FALSE(HexaVersBinaire("0a", &o, 1));
  // A refused reading leaves the destination untouched. Lower-case digits are refused, and so is a
  // text whose length does not match the bytes asked for.
  EXPECT_EQ(o, 0xFF);
  EXPECT_TRUE(HexaVersBinaire("0A", &o, 1));
  EXPECT_EQ(o, 10);
  EXPECT_FALSE(HexaVersBinaire("0A0", &o, 1));
  EXPECT_FALSE(HexaVersBinaire("0G", &o, 1));
  try {
    HexaVersBinaireVerifie("0a", &o, 1);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Valeur héxadécimale incorrecte");
  }
  const uint8_t octets[] = {0x00, 0xAB, 0x7F};
  EXPECT_EQ(BinaireVersHexa(octets, 3), "00AB7F");
  uint8_t v;
  for (char c : std::string("0123456789ABCDEF")) EXPECT_TRUE(ChiffreHexaVersValeur(c, v));
  // F is the last digit of the loop, so its value is the one left in v.
  EXPECT_EQ(v, 15);
  for (char c : std::string("afgG /")) EXPECT_FALSE(ChiffreHexaVersValeur(c, v)) << c;
}

}  // namespace
}  // namespace tq

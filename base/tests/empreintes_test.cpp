/*
 * Checks the hexadecimal conversions, the MD5 digests, the AES-128 blocks and what is built on
 * them: sealed texts, scrambled strings with their key file, and the naming of copies. A sealed
 * text is a digest, a decimal length and encrypted blocks, all written as characters, and opening
 * it gives an empty string when a part does not fit. The scrambling key and the translator are
 * global settings, so the tests that set them also reset them.
 */
#include "base/digests/empreintes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/digests/brouillage.h"
#include "base/digests/hexa.h"
#include "base/digests/nom_copie.h"
#include "base/tests/reference_python.h"
#include "base/text/casse.h"
#include "base/core/ressources.h"

namespace tq {
namespace {

TEST(Hexa, ConversionsBothWays) {
  EXPECT_EQ(OctetEnHexa(0x0F), "0F");
  EXPECT_EQ(OctetEnHexa(0xA0), "A0");
  // The literal is split because \xFF followed by a would be read as one longer escape, and the
  // length is given because the text holds a zero byte.
  EXPECT_EQ(ChaineEnHexa(std::string("\x00\xFF" "a", 3)), "00FF61");
  EXPECT_EQ(ChaineEnHexa(""), "");
  EXPECT_EQ(HexaEnEntier("7F"), 127u);
  EXPECT_EQ(HexaEnEntier("ff"), 255u);
  EXPECT_EQ(HexaEnEntier("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(HexaEnEntier(""), 0u);
  EXPECT_THROW(HexaEnEntier("G1"), EConvertError);  // an error, not -1 in its place
  // Nine digits are one more than 32 bits can hold.
  EXPECT_THROW(HexaEnEntier("123456789"), EConvertError);
  EXPECT_EQ(HexaEnChaine("00ff61"), std::string("\x00\xFF" "a", 3));
  EXPECT_EQ(HexaEnChaine("414"), "A");  // a trailing single digit is ignored
  EXPECT_THROW(HexaEnChaine("41ZZ"), EConvertError);
  EXPECT_THROW(HexaEnChaine("4 "), EConvertError);
  EXPECT_TRUE(EstChaineHexa(""));
  EXPECT_TRUE(EstChaineHexa("09AF"));
  // The check accepts capitals only, although the conversions above also take small letters.
  EXPECT_FALSE(EstChaineHexa("09af"));
  EXPECT_FALSE(EstChaineHexa("09A"));
  EXPECT_FALSE(EstChaineHexa("0G"));
}

TEST(Md5, AgreesWithPython) {
  // A fixed seed gives the same texts on each run.
  std::mt19937 rng(5);
  std::vector<std::string> textes = {"", "a", "abc", std::string(64, 'x'), std::string(1000, '\0')};
  while (textes.size() < 60) {
    std::string t(rng() % 300, '\0');
    for (char& c : t) c = static_cast<char>(rng());
    textes.push_back(t);
  }
  std::string entree;
  // Texts travel as hexadecimal, one per line, because random bytes may contain line feeds. An
  // empty text is an empty line, so the counts still have to match.
  for (const auto& t : textes) entree += ChaineEnHexa(t) + "\n";
  std::vector<std::string> lignes = LignesPython("md5.py", "", entree);
  ASSERT_EQ(lignes.size(), textes.size());
  for (size_t i = 0; i < textes.size(); ++i) EXPECT_EQ(Md5Hexa(textes[i]), lignes[i]) << i;
  EXPECT_EQ(Md5Hexa(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(Md5, StreamFromItsStartPositionKept) {
  std::string contenu(200000, 'q');
  contenu[123456] = 'z';
  std::istringstream flux(contenu);
  flux.seekg(777);
  // The digest covers the whole stream although reading stood at 777, and that position is
  // restored afterwards.
  EXPECT_EQ(Md5HexaFlux(flux), Md5Hexa(contenu));
  EXPECT_EQ(flux.tellg(), std::streampos(777));
  char c;
  EXPECT_TRUE(flux.get(c));
  std::istringstream vide;
  EXPECT_EQ(Md5HexaFlux(vide), Md5Hexa(""));
}

TEST(Aes, KnownBlockAndRoundTrips) {
  EXPECT_EQ(ChiffrerHexa("cle", "0123456789ABCDEF"), "2698656FCBCEB7B97A94F65FDB910C8A");
  // Decryption gives the hexadecimal form of the plain text, not the text itself.
  EXPECT_EQ(DechiffrerHexa("cle", "2698656FCBCEB7B97A94F65FDB910C8A"), ChaineEnHexa("0123456789ABCDEF"));
  EXPECT_EQ(DechiffrerHexa("cle", "2698656fcbceb7b97a94f65fdb910c8a"), ChaineEnHexa("0123456789ABCDEF"));
  // A single block has to be exactly 16 characters; a shorter one is refused rather than
  // completed.
  EXPECT_THROW(ChiffrerHexa("cle", "court"), EConvertError);
  EXPECT_THROW(DechiffrerHexa("cle", "2698"), EConvertError);

  // Blocks: the last one completed with "0"; each block as ChiffrerHexa gives it.
  EXPECT_EQ(ChiffrerBlocsHexa("", "cle"), "");
  // 19 characters make one full block and a second one holding abc and thirteen zeros.
  std::string t = "0123456789ABCDEFabc";
  std::string h = ChiffrerBlocsHexa(t, "cle");
  EXPECT_EQ(h, "2698656FCBCEB7B97A94F65FDB910C8A" + ChiffrerHexa("cle", "abc0000000000000"));
  // The filling stays in the result, since the blocks alone do not tell the original length.
  EXPECT_EQ(DechiffrerBlocsHexa(h, "cle"), "0123456789ABCDEFabc0000000000000");
  EXPECT_EQ(DechiffrerBlocsHexa(MinusculesAnsi(h), "cle"), "0123456789ABCDEFabc0000000000000");
  // One digit less leaves 63, which is no whole number of blocks, and gives an empty text instead
  // of the exception of DechiffrerHexa.
  EXPECT_EQ(DechiffrerBlocsHexa(h.substr(1), "cle"), "");
  EXPECT_NE(DechiffrerBlocsHexa(h, "autre"), "0123456789ABCDEFabc0000000000000");

  uint8_t k[16] = {};
  TChiffreurAes128 aes(k);
  EXPECT_EQ(ChiffrerBlocECB(aes, std::string(16, '\0')).size(), 16u);
  EXPECT_THROW(ChiffrerBlocECB(aes, std::string(17, '\0')), EConvertError);
}

TEST(Scellement, RoundTripsAndRefusals) {
  std::string vide = ScellerTexte("", "cle");
  // 32 digits of digest and 10 of length, with no block for an empty text.
  EXPECT_EQ(vide.size(), 42u);
  EXPECT_EQ(vide, Md5Hexa("cle") + "0000000000");
  EXPECT_EQ(OuvrirTexteScelle(vide, "cle"), "");

  std::string tous;
  for (int b = 0; b < 256; ++b) tous += static_cast<char>(b);
  // 15 and 16 characters sit on both sides of a block boundary. The text ending in 000 shows that
  // the filling is removed by the stored length and not by stripping zeros.
  for (const std::string& t : {std::string("a"), std::string("0123456789ABCDE"), std::string("0123456789ABCDEF"),
                               std::string("texte qui finit par 000"), std::string("Élève œuvre"), tous}) {
    std::string s = ScellerTexte(t, "clé");
    // Each started block of 16 bytes adds 32 digits: 16 bytes give 42 + 32 = 74, and the 256 bytes
    // of tous give 42 + 512 = 554.
    EXPECT_EQ(s.size(), 42 + 32 * ((t.size() + 15) / 16)) << t;
    EXPECT_EQ(s.substr(32, 10), std::string(10 - std::to_string(t.size()).size(), '0') + std::to_string(t.size()));
    EXPECT_EQ(OuvrirTexteScelle(s, "clé"), t);
    EXPECT_EQ(OuvrirTexteScelle(MinusculesAnsi(s), "clé"), t);
    EXPECT_EQ(OuvrirTexteScelle(s, "cle"), "") << "another key";
    std::string altere = s;
    // Position 50 lies in the blocks, which start at 42. Below, 5 is in the digest and 35 in the
    // length.
    altere[50] = altere[50] == '0' ? '1' : '0';
    EXPECT_EQ(OuvrirTexteScelle(altere, "clé"), "");
    altere = s;
    altere[5] = altere[5] == '0' ? '1' : '0';
    EXPECT_EQ(OuvrirTexteScelle(altere, "clé"), "") << "altered digest";
    // Removes the last block, so the blocks no longer cover the stored length.
    EXPECT_EQ(OuvrirTexteScelle(s.substr(0, s.size() - 32), "clé"), "");
    EXPECT_EQ(OuvrirTexteScelle(s + "0", "clé"), "");
    altere = s;
    altere[35] = 'x';
    EXPECT_EQ(OuvrirTexteScelle(altere, "clé"), "") << "length not a number";
    altere = s;
    altere[44] = 'Z';
    EXPECT_EQ(OuvrirTexteScelle(altere, "clé"), "") << "blocks not hexadecimal";
  }
  // A length larger than the blocks keeps all of them; the digest then fails.
  std::string s = ScellerTexte("abc", "k");
  s.replace(32, 10, "0000000099");
  EXPECT_EQ(OuvrirTexteScelle(s, "k"), "");
}

class Brouillage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs that go on at the same time apart.
    dossier_ = ::testing::TempDir() + "brouillage_" + std::to_string(::getpid());
    // Neither folder exists yet, so creating the key file must create them too.
    DefinirFichierCleBrouillage(dossier_ + "/sous/cle");
  }
  void TearDown() override {
    // The order matters, because rmdir removes empty folders only: the file goes first, then the
    // inner folder, then the outer one.
    std::remove((dossier_ + "/sous/cle").c_str());
    ::rmdir((dossier_ + "/sous").c_str());
    ::rmdir(dossier_.c_str());
    DefinirFichierCleBrouillage("");
  }
  std::string dossier_;
};

TEST_F(Brouillage, RoundTripAndAlteration) {
  DefinirCleBrouillage("0123456789ABCDEF0");
  for (const std::string& t : {std::string(""), std::string("SUPERVISEUR"), std::string("mot de passe é€ ") + std::string(40, '*')}) {
    std::string b = BrouillerChaine(t, true);
    EXPECT_TRUE(EstChaineHexa(b));
    // The start of the text must not be readable in the result. Searching for an empty string
    // succeeds at 0, hence the separate expected value.
    EXPECT_EQ(b.find(ChaineEnHexa(t.substr(0, 4))), t.empty() ? 0u : std::string::npos);
    EXPECT_EQ(BrouillerChaine(b, false), t);
    std::string altere = b;
    altere[b.size() / 2] = altere[b.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(BrouillerChaine(altere, false), "");
    EXPECT_EQ(BrouillerChaine(b.substr(0, b.size() - 32), false), "");
  }
  std::string b = BrouillerChaine("SUPERVISEUR", true);
  // Differs from the first key in its last character only.
  DefinirCleBrouillage("0123456789ABCDEF1");
  EXPECT_EQ(BrouillerChaine(b, false), "") << "another K";
  EXPECT_EQ(BrouillerChaine("", false), "");
  EXPECT_EQ(BrouillerChaine("00", false), "");
  // A digit that is not hexadecimal raises an error, whereas a well-formed but too short input
  // gives an empty text.
  EXPECT_THROW(BrouillerChaine("ZZ", false), EConvertError);
  EXPECT_THROW(DefinirCleBrouillage("0123456789abcdef0"), EConvertError);
  // A key has 17 characters, so the 16 given here are refused, as are the small letters above.
  EXPECT_THROW(DefinirCleBrouillage("0123456789ABCDEF"), EConvertError);
}

TEST_F(Brouillage, KeyFileCreatedOnceWithMode0600) {
  std::string chemin = FichierCleBrouillage();
  EXPECT_EQ(chemin, dossier_ + "/sous/cle");
  // No key file exists at this point, so the first request creates it.
  std::string k = CleBrouillage();
  EXPECT_EQ(k.size(), 17u);
  EXPECT_TRUE(EstChaineHexa(k.substr(0, 16)));
  struct stat st;
  ASSERT_EQ(::stat(chemin.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string b = BrouillerChaine("login", true);

  // Another process of the installation reads the same key.
  DefinirFichierCleBrouillage(chemin);
  EXPECT_EQ(CleBrouillage(), k);
  EXPECT_EQ(BrouillerChaine(b, false), "login");

  // A damaged key file is reported, not replaced.
  {
    // The inner scope closes the stream, so the damaged text is on disk before the key is read
    // again.
    std::ofstream f(chemin, std::ios::trunc);
    f << "pas une cle\n";
  }
  DefinirFichierCleBrouillage(chemin);
  EXPECT_THROW(CleBrouillage(), Exception);
  std::ifstream f(chemin);
  std::string contenu;
  std::getline(f, contenu);
  EXPECT_EQ(contenu, "pas une cle");
}

struct TTraducteurCopie : ITraducteur {
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle != "SupConstCopieDe") return false;
    t = "Copie de";
    return true;
  }
};

TEST(NomCopie, NamesWithAndWithoutMention) {
  TTraducteurCopie traducteur;
  // The translator has to be in place before Initialiser, which builds the mention from its text.
  InstallerTraducteur(&traducteur);
  TNomCopie c;
  c.Initialiser("Cours", "", "", false, 3, 100);
  EXPECT_EQ(c.Mention, " - Copie de ");
  EXPECT_EQ(c.Compteur, 0);
  EXPECT_FALSE(c.EstEpuise());
  EXPECT_EQ(c.NomSuivant(), "Cours - Copie de");
  EXPECT_EQ(c.NomSuivant(), "Cours - Copie de (2)");
  // The limit is 3, so this third name is the last one and the counter is then exhausted.
  EXPECT_EQ(c.NomSuivant(), "Cours - Copie de (3)");
  EXPECT_TRUE(c.EstEpuise());

  // Too long: the base name is shortened, the mention and number stay whole.
  c.Initialiser("Mathématiques", "", "", false, 10, 18);
  // The mention with both its blanks takes 12 of the 18 characters, which leaves 6 for the name;
  // with (2) added, only 3 remain.
  EXPECT_EQ(c.NomSuivant(), "Mathém - Copie de");  // the trailing blank counted, then removed
  EXPECT_EQ(c.NomSuivant(), "Mat - Copie de (2)");
  c.Initialiser("Cours", "", "", false, 10, 15);  // shorter than the mention plus 4
  // The mention and 4 more characters need 16, one over the limit. No name is given, yet the
  // counter still advances.
  EXPECT_EQ(c.NomSuivant(), "");
  EXPECT_EQ(c.Compteur, 1);
  InstallerTraducteur(nullptr);

  c.Initialiser("  Salle B ", "x", "y", true, 2, 100);
  EXPECT_EQ(c.Mention, "");
  // The leading blanks are removed, but the trailing one stays in front of the number's own blank.
  EXPECT_EQ(c.NomSuivant(), "Salle B  (1)");
  c.Initialiser("Salle", "", "", true, 20, 8);
  EXPECT_EQ(c.NomSuivant(), "Sall (1)");
  // Uses up the numbers 2 to 9. The second digit of 10 then costs the base name one more letter,
  // since the limit stays at 8.
  for (int i = 2; i <= 9; ++i) c.NomSuivant();
  EXPECT_EQ(c.NomSuivant(), "Sal (10)");
  c.Initialiser("Salle", "", "", true, 20, 3);
  // A limit of 3 cannot even hold the 4 characters of the number part.
  EXPECT_EQ(c.NomSuivant(), "");
  c.Initialiser("", "", "", true, 20, 100);
  EXPECT_EQ(c.NomSuivant(), "");
}

}  // namespace
}  // namespace tq

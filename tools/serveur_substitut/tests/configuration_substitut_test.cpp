// The configuration file read, written back and read again, and the faults
// that refuse it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "net/commun/octets.h"
#include "net/cryptage/cryptage.h"
#include "platform/tests/dossier_temporaire.h"
#include "tools/serveur_substitut/configuration_substitut.h"

namespace tq {
namespace {

// Template for both fixture tests: Texte fills the %C and %D marks, and FautesRefusees patches
// exact pieces of this text. Reordering attributes or changing a value here means updating the
// search strings there too.
const char* const kConfiguration =
    "<serveur-substitut><nom>Serveur &#233;</nom><second-texte>S</second-texte>"
    "<version nom=\"V\" majeur=\"7\" mineur=\"1\" release=\"2\" build=\"3\"/>"
    "<profils-serveur><profil numero=\"2\" nom=\"P\" port-tcp=\"10\" chemin-base=\"b\\x.base\" nom-poste=\"poste\" "
    "charge=\"1\" publie=\"0\" options=\"01000100\" compteurs=\""
    "%C\"/></profils-serveur>"
    "<utilisateurs><utilisateur numero=\"5\" nom=\"Nom\" identifiant=\"rgk\" administrateur=\"1\" "
    "mot-de-passe-modifiable=\"0\"/></utilisateurs>"
    "<profils-utilisateurs><profil numero=\"1\" nom=\"A\" genre=\"0\" deconnexion-automatique=\"1\" "
    "delai-deconnexion=\"60\" droits=\"%D\"/></profils-utilisateurs>"
    "<affectations><affectation numero=\"9\" profil-serveur=\"2\" profil-utilisateur=\"1\" utilisateur=\"5\"/>"
    "</affectations><scenario><envoi moment=\"bloc\" bloc=\"3\" message=\"message\" texte=\"Bonjour\"/>"
    "</scenario></serveur-substitut>";

// Only the first match is replaced, and a text without a match comes back unchanged. A search
// string that no longer fits therefore leaves a valid configuration, and the EXPECT_THROW that
// uses it fails instead of passing for nothing.
std::string Remplacer(std::string s, const std::string& quoi, const std::string& par) {
  const size_t i = s.find(quoi);
  return i == std::string::npos ? s : s.replace(i, quoi.size(), par);
}

class ConfigurationSubstitut : public ::testing::Test {
 protected:
  // The mode is set to 0600 because Charger is expected to refuse a file that its group can read.
  // A second call with the same name reuses the path, so a test that needs two files passes
  // another name.
  std::string Ecrire(const std::string& contenu, const std::string& nom = "c.xml") {
    const std::string chemin = dossier_.Chemin() + "/" + nom;
    RemplirFichier(chemin, contenu);
    ::chmod(chemin.c_str(), 0600);
    return chemin;
  }
  // The counters end with 0x0B, the rights hold bits 252 to 255.
  static std::string Texte() {
    const std::string modele = kConfiguration;
    const size_t c = modele.find("%C"), d = modele.find("%D");
    // The counters take 268 bytes, two digits each: 534 'A' digits give 267 bytes of 0xAA, then
    // "0B" fills index 267. The rights take 32 bytes: 62 zeros, then "F0" in byte 31, whose high
    // half is bits 252 to 255.
    return modele.substr(0, c) + std::string(268 * 2 - 2, 'A') + "0B" + modele.substr(c + 2, d - c - 2) +
           std::string(62, '0') + "F0" + modele.substr(d + 2);
  }
  TDossierTemporaire dossier_{"configuration_substitut"};
};

TEST_F(ConfigurationSubstitut, RelueApresEcritureALIdentique) {
  TConfigurationSubstitut a;
  a.Charger(Ecrire(Texte()));
  EXPECT_EQ(a.Nom, "Serveur \xE9");
  EXPECT_EQ(a.Version.Mineur, 1u);
  ASSERT_EQ(a.Utilisateurs().size(), 1u);
  EXPECT_EQ(a.Utilisateurs()[0].Genre, GU_Superviseur);
  // The file gives "rgk" in lower case; the identifier is held scrambled and in capitals.
  EXPECT_EQ(DecrypterIdentifiant(a.Utilisateurs()[0].Identifiant), "RGK");
  TConfigurationSubstitut b;
  // The second object reads only what the first one wrote, so a field lost by either the writer or
  // the reader shows up as a difference below.
  b.Charger(Ecrire(a.Texte(), "d.xml"));
  EXPECT_EQ(b.Nom, a.Nom);
  EXPECT_EQ(b.SecondTexte, a.SecondTexte);
  EXPECT_EQ(std::memcmp(&b.Version, &a.Version, sizeof a.Version), 0);
  EXPECT_EQ(b.DossierDonnees, a.DossierDonnees);
  const auto pa = a.ProfilsServeurs(), pb = b.ProfilsServeurs();
  ASSERT_EQ(pb.size(), 1u);
  // Comparing the raw record covers its fields without naming them, the unused bytes of fixed-size
  // texts included.
  EXPECT_EQ(std::memcmp(&pa[0], &pb[0], sizeof pa[0]), 0);
  // The last counter differs from the 0xAA before it, so a shifted or shortened list would be
  // noticed.
  EXPECT_EQ(pb[0].Compteurs[267], 0x0B);
  const auto ga = a.Groupes(), gb = b.Groupes();
  ASSERT_EQ(gb.size(), 1u);
  EXPECT_EQ(std::memcmp(&ga[0], &gb[0], sizeof ga[0]), 0);
  EXPECT_TRUE(gb[0].Droits.Contient(252));
  const auto ua = a.Utilisateurs(), ub = b.Utilisateurs();
  // The identifier and the password kept scrambled as they were.
  EXPECT_EQ(std::memcmp(&ua[0], &ub[0], 37), 0);
  EXPECT_EQ(ua[0].Identifiant, ub[0].Identifiant);
  EXPECT_EQ(DecrypterIdentifiant(ub[0].Identifiant), "RGK");
  EXPECT_EQ(ua[0].MotDePasse, ub[0].MotDePasse);
  // Two bytes are compared: this field and the one stored right after it.
  EXPECT_EQ(std::memcmp(&ua[0].MotDePasseModifiable, &ub[0].MotDePasseModifiable, 2), 0);
  const auto aa = a.Affectations(), ab = b.Affectations();
  ASSERT_EQ(ab.size(), 1u);
  EXPECT_EQ(std::memcmp(&aa[0], &ab[0], 16), 0);
  ASSERT_EQ(b.Scenario.size(), 1u);
  EXPECT_EQ(b.Scenario[0].Bloc, 3u);
  EXPECT_EQ(b.Scenario[0].Donnees, a.Scenario[0].Donnees);
}

// Each row spoils one place in a text that loads in the test above, so the refusal can be put down
// to that change alone.
TEST_F(ConfigurationSubstitut, FautesRefusees) {
  const struct {
    const char* quoi;
    std::string par;
  } cas[] = {
      {"serveur-substitut>", "autre>"},                                  // root
      {"numero=\"9\" profil-serveur=\"2\"", "numero=\"9\" profil-serveur=\"3\""},  // unknown server profile
      {"utilisateur=\"5\"/>", "utilisateur=\"6\"/>"},                     // unknown user
      {"genre=\"0\"", "genre=\"7\""},                                    // no such kind
      {"options=\"01000100\"", "options=\"010001\""},                    // short hexadecimal
      {"numero=\"5\"", "numero=\"x\""},                                  // not a number
      {"moment=\"bloc\" bloc=\"3\"", "moment=\"bloc\" bloc=\"0\""},      // blocks count from 1
      {"message=\"message\"", "message=\"autre\""},
      {"<profils-serveur>", "<dossier-donnees>absent</dossier-donnees><profils-serveur>"},
      {"</profils-serveur>",  // a second profile on the same port
       "<profil numero=\"3\" nom=\"Q\" port-tcp=\"10\"/></profils-serveur>"},
  };
  for (const auto& k : cas) {
    TConfigurationSubstitut c;
    EXPECT_THROW(c.Charger(Ecrire(Remplacer(Texte(), k.quoi, k.par))), EConfigurationSubstitut) << k.par;
  }
  // Scrambled bytes of another name, or too short.
  for (const std::string& crypte : {BinaireVersHexa(CrypterIdentifiant("AUTRE").data(), kTailleIdentifiantCrypte),
                                    std::string(70, 'A')}) {
    TConfigurationSubstitut c;
    // The clear identifier stays beside the scrambled one, so the first value is well formed but
    // contradicts "rgk". The second has 70 digits, which make 35 bytes.
    EXPECT_THROW(c.Charger(Ecrire(Remplacer(Texte(), "identifiant=\"rgk\"",
                                            "identifiant=\"rgk\" identifiant-crypte=\"" + crypte + "\""))),
                 EConfigurationSubstitut)
        << crypte;
  }
  TConfigurationSubstitut c;
  const std::string chemin = Ecrire(Texte());
  ::chmod(chemin.c_str(), 0640);
  // The content is the valid one and only the mode has changed, after Ecrire had set 0600, so the
  // refusal comes from the group's read permission.
  EXPECT_THROW(c.Charger(chemin), EConfigurationSubstitut);
}

TEST(CheminConfine, SeulementDansLeDossier) {
  TDossierTemporaire d("chemin_confine");
  const std::string dossier = d.Chemin() + "/donnees";
  ::mkdir(dossier.c_str(), 0700);
  RemplirFichier(dossier + "/a.base", "a");
  // This file really exists, so the cases that point to it are refused for its place and not for
  // its absence.
  RemplirFichier(d.Chemin() + "/dehors", "b");
  ::mkdir((dossier + "/sous").c_str(), 0700);
  const struct {
    std::string chemin;
    bool dedans;
  } cas[] = {
      {"a.base", true},          {"./a.base", true},      {dossier + "/a.base", true},
      {".\\a.base", true},       {"../dehors", false},    {d.Chemin() + "/dehors", false},
      {"absent.base", false},    {"", false},             {".", false},
      {"sous", false},  // a folder
  };
  // An empty result is the refusal. Relative paths are taken from the given folder, and a
  // backslash counts as a separator, as ".\a.base" shows.
  for (const auto& k : cas)
    EXPECT_EQ(!CheminConfine(dossier, k.chemin).empty(), k.dedans) << k.chemin;
}

}  // namespace
}  // namespace tq

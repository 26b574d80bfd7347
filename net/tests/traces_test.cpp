/*
 * Exercises the text trace, with its levels, indentation and time stamps, and the protocol trace
 * shown in a window. The text tests write to a file in a temporary folder and read it back. The
 * network trace, the registry locations and the protocol trace are shared by the whole program, so
 * the tests set their state before use, and the registry locations are put back afterwards.
 * Traffic comes from a test communication that is fed the frames it has just sent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include "base/tests/regex_essai.h"
#include <sstream>
#include <string>
#include <vector>

#include "net/protocole/trace_protocole.h"
#include "net/protocole/trace_simple.h"
#include "net/tests/communication_essai.h"
#include "platform/registre/registre_fichier.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// Binary mode keeps the carriage return: getline removes only the line feed, which is why the
// expected texts end in a CR.
std::vector<std::string> Lignes(const std::string& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  std::vector<std::string> r;
  for (std::string l; std::getline(f, l);) r.push_back(l);
  return r;
}

// The text of a line, less its time stamp, with its CR.
std::string Texte(const std::string& ligne) {
  // Date 10, space 1, time 8 and separator 3 make the 22 characters cut off below.
  static const std::regex horodatage(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d : )");
  EXPECT_TRUE(std::regex_search(ligne, horodatage)) << ligne;
  return ligne.substr(22);
}

class Traces : public ::testing::Test {
 protected:
  TDossierTemporaire dossier_{"traces"};
  // The folder's path is read here, so dossier_ must be declared first; the subfolder is not
  // created by the fixture.
  std::string fichier_ = dossier_.Chemin() + "/sous/essai.traces";
};

TEST_F(Traces, NiveauxAnnoncesEtIndentation) {
  TTraceSimple t("Essai", true, 0, true, fichier_);
  t.TracerSelonNiveau("rien", 1);
  t.Desactiver();
  EXPECT_FALSE(std::ifstream(fichier_).good());  // level 0 writes nothing, creates nothing

  t.Activer(2);
  t.Activer(2);  // the same level: nothing
  t.TracerSelonNiveau("un", 1);
  t.AugmenterIndentation();
  t.TracerFormat("deux %d", {2}, 2);
  t.TracerFormat("format %d", {}, 2);  // malformed: skipped
  t.TracerSelonNiveau("trois", 3);
  t.TracerAnnonce("annonce", false, 1);
  t.DiminuerIndentation();
  // One decrease too many: the depth stays at 0. Were it to reach -1, the next increase would
  // bring back only 0 and the final depth would be negative.
  t.DiminuerIndentation();
  t.AugmenterIndentation();
  t.DiminuerIndentation();
  t.DiminuerIndentation();
  EXPECT_EQ(t.Indentation(), 0);
  t.Desactiver();
  t.Desactiver();
  const auto l = Lignes(fichier_);
  // Four lines: the second Activer(2) and the second Desactiver add none, and neither do the
  // malformed format, the level 3 text and the announcement passed with false.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Texte(l[0]), "Trace activée (2).\r");
  EXPECT_EQ(Texte(l[1]), "un\r");
  EXPECT_EQ(Texte(l[2]), "  deux 2\r");
  EXPECT_EQ(Texte(l[3]), "Trace désactivée.\r");

  TTraceSimple sans("Sans", false, 0, false, fichier_);
  sans.Activer(1);
  sans.TracerSelonNiveau("simple", 1);
  sans.Desactiver();
  // With its flags false the trace writes the bare text, and no deactivation line comes after it.
  EXPECT_EQ(Lignes(fichier_).back(), "simple\r");
}

TEST_F(Traces, FichierImpossibleIgnore) {
  TTraceSimple t("Essai", true, 0, true, "/proc/interdit/essai.traces");
  t.Activer(3);
  t.TracerSelonNiveau("perdu", 1);  // nothing raised
  t.Desactiver();
}

TEST_F(Traces, TraceReseauSelonLeRegistre) {
  const TEmplacementsRegistre ancien = EmplacementsRegistre();
  DefinirEmplacementsRegistre({dossier_.Chemin() + "/machine.xml", "", dossier_.Chemin() + "/utilisateur.xml"});
  TTraceSimple& reseau = TraceReseau();
  reseau.Desactiver();
  reseau.SetFichier(fichier_);
  ActiverTraceReseauDepuisRegistre();  // absent: off
  EXPECT_EQ(reseau.Niveau(), 0);
  ASSERT_EQ(EcrireValeurRegistre(TRucheRegistre::Machine, "Software\\Quorv Mentorade\\Traces", "Reseau",
                                 {TTypeValeurRegistre::Entier, "", 2}),
            TEcritureRegistre::Ecrite);
  ActiverTraceReseauDepuisRegistre();
  EXPECT_EQ(reseau.Niveau(), 2);

  TCommunicationEssai c;
  c.Enregistrer(0x4001, "CM_ESSAI");
  c.Activer();
  c.EnvoyerOrdre({3, GIE_Connexion}, 0x4001);
  c.Recevoir(c.Envois.back().Trame);
  ASSERT_EQ(c.Recus.size(), 1u);
  reseau.Desactiver();
  DefinirEmplacementsRegistre(ancien);

  std::string tout;
  for (const auto& l : Lignes(fichier_)) tout += Texte(l) + "\n";
  EXPECT_NE(tout.find("Trace activée (2)."), std::string::npos) << tout;
  EXPECT_NE(tout.find(").Activer () --->"), std::string::npos) << tout;
  EXPECT_NE(tout.find("  TCommunicationIp("), std::string::npos) << tout;  // indented inside Activer
  EXPECT_NE(tout.find(", #3).EnvoyerOrdre (Ordre : CM_ESSAI)"), std::string::npos) << tout;
  EXPECT_EQ(tout.find("TraiterOrdreReseau"), std::string::npos) << tout;  // level 3
}

TEST(TraceProtocole, GardeLesDeuxMilleDerniers) {
  // Records left by earlier tests would count towards the 2000.
  TraceProtocole().Vider();
  TCommunicationEssai c;
  c.Enregistrer(0x4001, "CM_ESSAI");
  c.Actif = true;
  TFicheProtocole& fiche = AfficherFicheProtocole();
  EXPECT_TRUE(fiche.Visible());
  EXPECT_EQ(fiche.Caption(), "Trace Protocole Communication");
  // One record per turn makes 2500, of which the last 2000 stay: row 1 is therefore 2500 - 2000 +
  // 1 = 501, and row 2000 is 2500.
  for (uint32_t i = 1; i <= 2500; ++i) {
    c.EnvoyerOrdre({i, GIE_Connexion}, 0x4001);
    c.Recevoir(c.Envois.back().Trame);
  }
  c.EnvoyerOrdre({1, GIE_Connexion}, 0x7777);  // not registered: not recorded
  c.Recevoir(c.Envois.back().Trame);
  EXPECT_EQ(TraceProtocole().Nombre(), 2000u);

  ASSERT_TRUE(fiche.ListeTracesSurAcceder(1));
  EXPECT_EQ(fiche.TexteCellule(5), "501");
  EXPECT_TRUE(std::regex_match(fiche.TexteCellule(0), std::regex(R"(\d\d:\d\d:\d\d)"))) << fiche.TexteCellule(0);
  // The code is shown in decimal: 0x4001 is 16385.
  EXPECT_EQ(fiche.TexteCellule(1), "CM_ESSAI (16385)");
  EXPECT_EQ(fiche.TexteCellule(2), "<--");
  EXPECT_EQ(fiche.TexteCellule(3), "???");
  EXPECT_EQ(fiche.TexteCellule(4), "127.0.0.1");
  ASSERT_TRUE(fiche.ListeTracesSurAcceder(2000));
  EXPECT_EQ(fiche.TexteCellule(5), "2500");
  EXPECT_FALSE(fiche.ListeTracesSurAcceder(2001));
  EXPECT_EQ(TFicheProtocole::TexteEntete(3), "Proto.");
  fiche.BtnFermerClick();
  EXPECT_FALSE(fiche.Visible());
}

}  // namespace
}  // namespace tq

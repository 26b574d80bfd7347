/*
 * Checks how texts are found by key or by resource identifier in a language module, and how one
 * module replaces another. The fixture tests write a small module and the Config.lng that names
 * it, then ask through the global translation functions, so the files have to exist before the
 * first lookup. The DescriptionRessources tests need no language: they call the parsing functions
 * of TDictionnaire directly on a resource description held in a string. Resource strings fall back
 * to a default text in the program, while a keyed text without a translation comes back empty.
 */
#include "base/traduction/dictionnaire.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/core/exception.h"
#include "base/text/conversion.h"
#include "base/tests/langue_essai.h"
#include "base/traduction/drc.h"
#include "base/core/format.h"
#include "platform/tests/chemins_essai.h"

namespace tq {
namespace {

using essai::EcrireFichier;
using essai::Module;

// Format_RS_FormatIncorrect is a resource string of the program; the fixture
// module translates it and holds two keyed texts.
const char* const kChainesEssai =
    "<?xml version=\"1.0\"?><chaines>\n"
    "<chaine cle=\"Salutation\">Bonjour</chaine>\n"
    "<chaine cle=\"Signes\">&lt;b&gt; &amp;lt; &eacute; &#233;</chaine>\n"
    "<chaine cle=\"Lignes\">un\ndeux\r\ntrois</chaine>\n"
    "<chaine cle=\"Format_RS_FormatIncorrect\">Bad format:</chaine>\n"
    "</chaines>";

class Dictionnaire : public essai::TLangueEssai {
 protected:
  // Both paths are plain concatenations, so dossier_ has to end with its own separator. Config.lng
  // names the module without a folder, which is why the two files are written side by side.
  void Installer(const std::string& chaines) {
    EcrireFichier(dossier_ + "essai.langue", Module(chaines));
    EcrireFichier(dossier_ + "Config.lng", "Defaut=essai.langue\r\n");
  }
};

TEST_F(Dictionnaire, KeyedTextsOfTheModule) {
  Installer(kChainesEssai);
  EXPECT_EQ(Traduire("Salutation", 0), "Bonjour");
  EXPECT_EQ(Traduire("SALUTATION", 0), "Bonjour");  // the key ignores case
  EXPECT_EQ(TraduireDefaut("salutation"), "Bonjour");
  // Exactly one level of escaping is removed: &amp;lt; becomes &lt; and not <. The references
  // &eacute; and &#233; are left as written.
  EXPECT_EQ(Traduire("Signes", 0), "<b> &lt; &eacute; &#233;");
  // The fixture mixes a bare line feed with a CR LF pair. Both come back as CR LF, and the
  // existing pair is not doubled.
  EXPECT_EQ(Traduire("Lignes", 0), "un\r\ndeux\r\ntrois");
  EXPECT_EQ(Traduire("Inconnue", 0), "");
  EXPECT_TRUE(EstTraductionChargee());
}

TEST_F(Dictionnaire, ResourceStringsTranslatedOrDefault) {
  Installer(kChainesEssai);
  int traduite = IdentifiantRessource(Format_RS_FormatIncorrect);
  int parDefaut = IdentifiantRessource(Format_RS_ArgumentManquant);
  // An unknown name would give 0, so this bound also proves that both names were found before they
  // are used below.
  ASSERT_GE(traduite, 10000);
  ASSERT_GE(parDefaut, 10000);
  EXPECT_EQ(TraduireRessourceCP(traduite, ModuleProgramme(), 0), "Bad format:");
  EXPECT_EQ(ChargerRessource(Format_RS_FormatIncorrect), "Bad format:");
  // This string is absent from the fixture module, so its French default is returned.
  EXPECT_EQ(TraduireRessourceCP(parDefaut, ModuleProgramme(), 0), "Aucun argument pour le format :");
  EXPECT_EQ(TraduireRessource(IdentifiantRessource(Traduction_RS_EntierIncorrect), ModuleProgramme()),
            reinterpret_cast<const char*>(u8"n'est pas une valeur entière correcte"));
  // 9999 lies just under the lowest identifier accepted above and finds nothing.
  EXPECT_EQ(TraduireRessourceCP(9999, ModuleProgramme(), 0), "");
  // The module handle is part of the lookup: a translated identifier asked with another handle
  // gives an empty text, not the default.
  EXPECT_EQ(TraduireRessourceCP(traduite, ModuleProgramme() + 1, 0), "");
}

TEST_F(Dictionnaire, NotLoadedWithoutModuleThoughResourceStringsHaveDefaults) {
  EXPECT_FALSE(EstTraductionChargee());
  // 65535 is the number of Traduction_RS_InstallationIncorrecte, so the same default is reached by
  // number and by name. The keyed text below has no default to fall back on.
  EXPECT_EQ(TraduireRessourceCP(65535, ModuleProgramme(), 0), ChargerRessource(Traduction_RS_InstallationIncorrecte));
  EXPECT_FALSE(ChargerRessource(Traduction_RS_InstallationIncorrecte).empty());
  EXPECT_EQ(Traduire("Salutation", 0), "");
}

TEST_F(Dictionnaire, ShippedFrenchModule) {
  // The shipped modules are selected in place of the fixture's folder, so no Installer call is
  // needed, and this has to come before the lookups.
  TChangementDeLangue::DefinirRepertoireExecutable(CheminEssai("langues"));
  EXPECT_TRUE(EstTraductionChargee());
  for (const char* cle : {"SupConstCopieDe", "DisqueVolumeInformationsInconnu", "VclCommTcpErreurGenerale",
                          "VclCommIpMessageDuServeur", "NetUserTitreFenetre", "GroupeUtilisateursConsultation"})
    EXPECT_FALSE(Traduire(cle, 0).empty()) << cle;
  EXPECT_EQ(Traduire("NetUserFormatConnexion", 0), "Connexion à %s");
  // The last argument selects the encoding of the returned bytes, hence the u8 literal here and
  // the narrow one above.
  EXPECT_EQ(Traduire("NetUserFormatConnexion", kPageUtf8), reinterpret_cast<const char*>(u8"Connexion à %s"));
  // Its texts of the resource strings are the defaults of the sources.
  EXPECT_EQ(ChargerRessource(Traduction_RS_EntierIncorrect), Traduction_RS_EntierIncorrect.Defaut);
  EXPECT_EQ(Formater(Traduire("VclCommTcpErreurReseauFormat", 0), {"Erreur inconnue", "127.0.0.1"}),
            "Erreur réseau : Erreur inconnue (adresse 127.0.0.1)");
}

TEST(DescriptionRessources, ProgramDescriptionNumbersFromTheTop) {
  std::string_view drc = TexteDrcProgramme();
  EXPECT_TRUE(drc.starts_with("#define Traduction_RS_InstallationIncorrecte 65535\r\n"));
  auto table = TableIdentifiantsRessources();
  ASSERT_FALSE(table.empty());
  std::vector<bool> pris(65536);
  for (auto& e : table) {
    // With n entries the lowest allowed number is 65536 - n. As no number may come twice, three
    // entries would take 65533, 65534 and 65535, without a gap.
    EXPECT_GE(e.Identifiant, 65536 - static_cast<int>(table.size()));
    EXPECT_FALSE(pris[e.Identifiant]) << e.Nom;
    pris[e.Identifiant] = true;
    EXPECT_EQ(IdentifiantRessource(e.Nom), e.Identifiant);
  }
  EXPECT_EQ(IdentifiantRessource("Absente_RS_Nom"), 0);
}

TEST(DescriptionRessources, LireChaineCEscapes) {
  std::string drc = "\tY,\t\"y\"\r\n\tX,\t\"a\\nb\\\"\\\\c\\rd\"\r\n";
  size_t position = 0;
  // Both \n and \r in the description turn into CR LF, while an escaped quote or backslash loses
  // its leading backslash.
  EXPECT_EQ(TDictionnaire::LireChaineC("X", drc, position), "a\r\nb\"\\c\r\nd");
  // The position stops just after the closing quote, in front of the final CR LF, so a following
  // search can go on from there.
  EXPECT_EQ(position, drc.size() - 2);
  // A name before the position is still found.
  EXPECT_EQ(TDictionnaire::LireChaineC("Y", drc, position), "y");
  EXPECT_EQ(TDictionnaire::LireChaineC("Z", drc, position), "");
  // Cut short: the text runs to the end, nothing is read beyond.
  std::string coupe = "\tX,\t\"abc\\";
  position = 0;
  // The final backslash has nothing left to escape and stays in the text.
  EXPECT_EQ(TDictionnaire::LireChaineC("X", coupe, position), "abc\\");
  EXPECT_EQ(position, coupe.size());
}

TEST(DescriptionRessources, AssocierIdentifiants) {
  TTableTraductions table;
  // This key differs from the description's name only in case. The entry must receive identifier
  // 65535 and module 7 and keep its own translation rather than take the default.
  table.Ajouter({"Unite_RS_Traduite", 0, 0, "Translated"});
  table.Ajouter({"Cle", 0, 0, "Texte"});
  std::string drc =
      "#define unite_rs_traduite 65535\r\n#define Unite_RS_Defaut 65534\r\n#define Unite_RS_Vide 65533\r\n"
      "STRINGTABLE\r\nBEGIN\r\n\tunite_rs_traduite,\t\"Traduite\"\r\n\tUnite_RS_Defaut,\t\"Défaut \\\"x\\\"\"\r\n"
      "\tUnite_RS_Vide,\t\"\"\r\nEND\r\n";
  std::vector<std::string> messages;
  TDictionnaire::AssocierIdentifiants(table, drc, true, 7, [&](const std::string& m) { messages.push_back(m); });
  ASSERT_NE(table.ChercherParIdentifiant(65535, 7), nullptr);
  EXPECT_EQ(table.ChercherParIdentifiant(65535, 7)->Texte, "Translated");
  ASSERT_NE(table.ChercherParIdentifiant(65534, 7), nullptr);
  EXPECT_EQ(table.ChercherParIdentifiant(65534, 7)->Texte, reinterpret_cast<const char*>(u8"Défaut \"x\""));
  EXPECT_EQ(table.ChercherParIdentifiant(65533, 7), nullptr);  // an empty default adds nothing
  EXPECT_EQ(table.ChercherParIdentifiant(0, 0)->Cle, "Cle");   // the keyed text stays
  // The two entries added at the start plus Unite_RS_Defaut, which was missing from the table and
  // was added with its default.
  EXPECT_EQ(table.Nombre(), 3u);
  // Only the missing string with a default is reported; the one with an empty default is passed
  // over in silence.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "    Chaîne de ressource inconnue Unite_RS_Defaut, valeur \"Défaut \"x\"\"");

  // The whole word after the name has to be a number; leading digits are not enough.
  EXPECT_THROW(TDictionnaire::AssocierIdentifiants(table, "#define A 12x45\r\n", false, 7), EConvertError);
  TDictionnaire::AssocierIdentifiants(table, "", false, 7);
}

TEST_F(Dictionnaire, ChainesCutShortKeepsWhatWasRead) {
  std::vector<std::string> messages;
  EcrireFichier(dossier_ + "m.langue", Module("<chaine cle=\" Blanc\">b</chaine><chaine cle=\"A\">a</chaine>"
                                             "<chaine cle=\"B\">sans fin"));
  THandleModule h = ChargerModuleDonnees(dossier_ + "m.langue");
  ASSERT_NE(h, 0u);
  TTableTraductions table;
  // The third element is never closed, so it is dropped without an exception or a message, and the
  // two before it are kept.
  TDictionnaire::ChargerChaines(h, table, [&](const std::string& m) { messages.push_back(m); });
  EXPECT_EQ(table.Nombre(), 2u);
  EXPECT_EQ(table.ChercherParCle(" Blanc")->Texte, "b");  // the key is not trimmed
  EXPECT_EQ(messages, std::vector<std::string>{"    Il y a des espaces en début ou en fin de la clé \" Blanc\""});
  // The test loaded this handle itself, so it also has to release it.
  LibererModule(h);
}

TEST_F(Dictionnaire, LanguageChangeInTwoPhases) {
  Installer(kChainesEssai);
  // Paired with the Relacher call at the end of the test.
  TDictionnaire* d = TDictionnaire::Acquerir();  // lives for the test
  EXPECT_EQ(Traduire("Salutation", 0), "Bonjour");
  THandleModule avant = TChangementDeLangue::ModuleRessources();

  EcrireFichier(dossier_ + "vide.langue", EcrireRessourcesModule({{"AUTRE", "x"}}));
  THandleModule vide = ChargerModuleDonnees(dossier_ + "vide.langue");
  // A module without the expected texts is refused in the preparation phase, before anything in
  // use is replaced. The caller still holds the handle and releases it.
  EXPECT_FALSE(d->PreparerLangue(vide));
  LibererModule(vide);
  // The same refusal through the file path: the module and the texts in use must stay as they
  // were.
  EXPECT_FALSE(TChangementDeLangue::ChargerModule(dossier_ + "vide.langue", nullptr));
  EXPECT_EQ(TChangementDeLangue::ModuleRessources(), avant);
  EXPECT_EQ(Traduire("Salutation", 0), "Bonjour");

  EcrireFichier(dossier_ + "en.langue", Module("<chaine cle=\"Salutation\">Hello</chaine>"));
  std::vector<std::string> messages;
  TPuitsDiagnostic puits = [&](const std::string& m) { messages.push_back(m); };
  EXPECT_TRUE(TChangementDeLangue::ChargerModule(dossier_ + "en.langue", &puits));
  EXPECT_EQ(messages, std::vector<std::string>{"Chargement de " + dossier_ + "en.langue"});
  EXPECT_NE(TChangementDeLangue::ModuleRessources(), avant);
  EXPECT_EQ(d->Module(), TChangementDeLangue::ModuleRessources());
  EXPECT_EQ(Traduire("Salutation", 0), "Hello");
  // The new texts replace the old ones and are not merged with them, so a key found only in the
  // first module is gone.
  EXPECT_EQ(Traduire("Signes", 0), "");
  // The resource strings are associated again with the new texts.
  EXPECT_EQ(ChargerRessource(Format_RS_FormatIncorrect), Format_RS_FormatIncorrect.Defaut);
  TDictionnaire::Relacher();
}

}  // namespace
}  // namespace tq

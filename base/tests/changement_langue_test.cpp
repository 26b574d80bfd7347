/*
 * Checks how the program picks its language module and keeps it up to date. The user's locale
 * comes from three environment variables, Config.lng maps it to a module file, and an update
 * fetches a newer copy over HTTP into a data folder. The update tests run a small Python server on
 * the local machine and set file dates by hand, since those decide whether anything is downloaded.
 * Config.lng is cached for the process, so the tests that rewrite it call Finaliser to have it
 * read again.
 */
#include "base/traduction/changement_langue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include <curl/curl.h>
#include <sys/stat.h>
#include <utime.h>

#include "base/tests/environnement_enfant.h"
#include "base/tests/langue_essai.h"
#include "platform/tests/chemins_essai.h"

namespace tq {
namespace {

using essai::EcrireFichier;
using essai::LireFichier;
using essai::Module;

// Sets the three locale variables (null: unset) for the life of the object.
class TLocaleEssai {
 public:
  TLocaleEssai(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* valeurs[3] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kNoms[i]);
      // The value is copied into a string because a later setenv may invalidate the pointer from
      // getenv. An empty optional records that the variable was unset, which the destructor must
      // tell apart from set but empty.
      avant_[i] = v ? std::optional<std::string>(v) : std::nullopt;
      if (valeurs[i])
        ::setenv(kNoms[i], valeurs[i], 1);
      else
        ::unsetenv(kNoms[i]);
    }
  }
  ~TLocaleEssai() {
    for (int i = 0; i < 3; ++i)
      if (avant_[i])
        ::setenv(kNoms[i], avant_[i]->c_str(), 1);
      else
        ::unsetenv(kNoms[i]);
  }

 private:
  static constexpr const char* kNoms[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> avant_[3];
};

TEST(Locale, VariablesInOrder) {
  struct Cas {
    const char *lcAll, *lcMessages, *lang, *langue, *pays;
  };
  // LC_ALL comes before LC_MESSAGES and LANG, and an empty value is passed over like an unset one.
  // C or POSIX does stop the search and gives no language, even with fr_FR behind it. The
  // character set and the @ suffix are dropped: de_CH.UTF-8@euro gives de and CH.
  const Cas cas[] = {
      {"fr_FR.UTF-8", "en_US", "de_DE", "fr", "FR"},
      {"", "en_US.ISO-8859-1", "de_DE", "en", "US"},
      {nullptr, nullptr, "de_CH.UTF-8@euro", "de", "CH"},
      {nullptr, nullptr, "fr", "fr", ""},
      {"C", "fr_FR", "fr_FR", "", ""},
      {nullptr, "POSIX", "fr_FR", "", ""},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const Cas& c : cas) {
    // Lives for one turn of the loop, so the caller's variables are back before the next case is
    // set.
    TLocaleEssai env(c.lcAll, c.lcMessages, c.lang);
    TLocale l = LocaleUtilisateur();
    EXPECT_EQ(l.Langue, c.langue) << (c.lang ? c.lang : "-");
    EXPECT_EQ(l.Pays, c.pays) << (c.lang ? c.lang : "-");
  }
  EXPECT_EQ(LireLocale("fr-BE").Pays, "BE");
}

class ConfigLng : public essai::TLangueEssai {};

TEST_F(ConfigLng, FirstMatchingLineWins) {
  struct Cas {
    const char* config;
    const char* lang;
    const char* module;  // "" for none
  };
  // The order of the lines decides, not how closely a key fits: Defaut on the first line beats fr
  // after it. In the third case en does not match, fr-FR does, and the later fr is not reached. A
  // key with another country, such as fr-CA for fr_FR, does not match.
  const Cas cas[] = {
      {"Defaut=a.dll\r\nfr=b.dll\r\n", "fr_FR.UTF-8", "a.dll"},
      {"fr=b.dll\r\nDefaut=a.dll\r\n", "fr_FR.UTF-8", "b.dll"},
      {"en=e.dll\r\nfr-FR=c.dll\r\nfr=b.dll\r\n", "fr_FR.UTF-8", "c.dll"},
      {"FR=b.dll\r\n", "fr_FR.UTF-8", ""},              // keys are case-sensitive
      {"fr-CA=c.dll\r\nen=e.dll\r\n", "fr_FR", ""},
      {"fr=b.dll\r\nDefaut=a.dll\r\n", "C", "a.dll"},   // only Defaut for the C locale
      {"fr=b.dll\r\nDefaut=a.dll\r\n", nullptr, "a.dll"},
      {"sans egal\r\nfr=b.dll", "fr_FR", "b.dll"},
      {"fr=b.dll\n", "fr_FR", "b.dll"},                 // LF alone is taken too
      {"fr= b.dll\r\n", "fr_FR", " b.dll"},             // the value is not trimmed
      {"fr=langues/b.dll\r\n", "fr_FR", "langues/b.dll"},
      {"fr=../b.dll\r\n", "fr_FR", ""},                 // never outside the folder
      {"fr=/etc/b.dll\r\n", "fr_FR", ""},
      {"", "fr_FR", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.config);
    TLocaleEssai env(nullptr, nullptr, c.lang);
    EcrireFichier(dossier_ + "Config.lng", c.config);
    TChangementDeLangue::Finaliser();  // Config.lng is read once per process
    std::string attendu = *c.module ? dossier_ + c.module : "";
    EXPECT_EQ(TChangementDeLangue::ModulePourLangue(""), attendu);
  }
  EcrireFichier(dossier_ + "Config.lng", "fr=b.dll\r\nen=e.dll\r\n");
  TChangementDeLangue::Finaliser();
  // A language passed in replaces the user's locale, and en_GB falls to the line for en.
  EXPECT_EQ(TChangementDeLangue::ModulePourLangue("en_GB"), dossier_ + "e.dll");
  // Read once: a change of the file is not seen until the next process.
  EcrireFichier(dossier_ + "Config.lng", "en=autre.dll\r\n");
  EXPECT_EQ(TChangementDeLangue::ModulePourLangue("en_GB"), dossier_ + "e.dll");
}

TEST_F(ConfigLng, UpdateAddressNeverOnTheFirstLine) {
  // The same address line is ignored when it comes first and taken when it comes second. It may
  // also be the last line, without a line end.
  const std::pair<const char*, const char*> cas[] = {
      {"CheminMiseAJour=http://h/l/\r\nDefaut=a.dll\r\n", ""},
      {"Defaut=a.dll\r\nCheminMiseAJour=http://h/l/\r\n", "http://h/l/"},
      {"Defaut=a.dll\r\nCheminMiseAJour=http://h/l/", "http://h/l/"},
      {"Defaut=a.dll\r\n", ""},
  };
  for (auto [config, adresse] : cas) {
    EcrireFichier(dossier_ + "Config.lng", config);
    TChangementDeLangue::Finaliser();
    EXPECT_EQ(TChangementDeLangue::CheminMiseAJour(), adresse) << config;
  }
}

// The update from a local HTTP server.
class MiseAJour : public essai::TLangueEssai {
 protected:
  void SetUp() override {
    // The base class must run first: the server and data folders are built from its dossier_.
    TLangueEssai::SetUp();
    serveur_ = dossier_ + "serveur/";
    donnees_ = dossier_ + "donnees/";
    ::mkdir(serveur_.c_str(), 0700);
    TChangementDeLangue::DefinirDossierDonnees(donnees_);
    // The second value is a size limit in bytes, here 1048576, well above the modules served. A
    // later test lowers it to 8.
    TChangementDeLangue::DefinirParametresMiseAJour({5000, 1 << 20});
    ancien_ = Module("<chaine cle=\"Salutation\">Ancien</chaine>");
    nouveau_ = Module("<chaine cle=\"Salutation\">Nouveau</chaine>");
    EcrireFichier(dossier_ + "essai.langue", ancien_);
    EcrireFichier(serveur_ + "essai.langue", nouveau_);
    EcrireFichier(serveur_ + "html.langue", "<!DOCTYPE html><html></html>");
    EcrireFichier(serveur_ + "illisible.langue", "pas un module, mais assez long");
    // The server's files are newer than the copies in use.
    Dater(dossier_ + "essai.langue", 1500000000);
    for (const char* nom : {"essai.langue", "html.langue", "illisible.langue"}) Dater(serveur_ + nom, 1600000000);
    std::string commande =
        CommandeEnfant("python3 '" + std::string(DossierSource()) + "/base/tests/tools/serveur_modules.py' '" + serveur_ + "'");
    // The server prints its port as its first line. Reading that line blocks until it is there, so
    // no request is sent before the port is known.
    tube_ = ::popen(commande.c_str(), "r");
    ASSERT_NE(tube_, nullptr);
    char ligne[32] = {};
    ASSERT_NE(std::fgets(ligne, sizeof ligne, tube_), nullptr);
    adresse_ = "http://127.0.0.1:" + std::string(ligne, std::strcspn(ligne, "\n")) + "/";
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, and the pipe may then be null.
    if (tube_) {
      CURL* c = curl_easy_init();
      // Asks the server to stop before pclose, which waits for the child to exit and would
      // otherwise hang on a server still running.
      curl_easy_setopt(c, CURLOPT_URL, (adresse_ + "arret").c_str());
      // An empty proxy overrides any proxy set in the environment, which could not reach this
      // machine's loopback address.
      curl_easy_setopt(c, CURLOPT_PROXY, "");
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 5000L);
      curl_easy_perform(c);
      curl_easy_cleanup(c);
      ::pclose(tube_);
    }
    TLangueEssai::TearDown();
  }
  static void Dater(const std::string& chemin, time_t t) {
    utimbuf u{t, t};
    ::utime(chemin.c_str(), &u);
  }
  // The mode is the first part of the path and selects how the server answers; fichiers is the one
  // used for plain downloads. Messages are collected only if the caller passes a vector.
  bool MettreAJour(const std::string& mode, const std::string& nom, std::vector<std::string>* messages = nullptr) {
    // Declared before the module, which receives its address, so that it is still alive when the
    // module is destroyed.
    TPuitsDiagnostic puits = [&](const std::string& m) {
      if (messages) messages->push_back(m);
    };
    TModuleDeRessources m(dossier_ + nom, &puits);
    return m.MettreAJour(adresse_ + mode + "/");
  }

  std::string serveur_, donnees_, adresse_, ancien_, nouveau_;
  FILE* tube_ = nullptr;
};

TEST_F(MiseAJour, NewModuleGoesToTheDataFolderThen304KeepsIt) {
  std::vector<std::string> messages;
  ASSERT_TRUE(MettreAJour("fichiers", "essai.langue", &messages));
  EXPECT_EQ(LireFichier(donnees_ + "essai.langue"), nouveau_);
  EXPECT_EQ(LireFichier(dossier_ + "essai.langue"), ancien_);  // the program's folder is never written
  EXPECT_EQ(messages, std::vector<std::string>{donnees_ + "essai.langue a été mise à jour"});
  // A module opened by its path in the program's folder now uses the copy in the data folder.
  TModuleDeRessources m(dossier_ + "essai.langue", nullptr);
  EXPECT_EQ(m.CheminEnUsage(), donnees_ + "essai.langue");

  // The copy in use is newer than the server's: 304, nothing is written.
  Dater(donnees_ + "essai.langue", 1700000000);
  messages.clear();
  EXPECT_FALSE(MettreAJour("fichiers", "essai.langue", &messages));
  EXPECT_TRUE(messages.empty());
  struct stat s;
  ASSERT_EQ(::stat((donnees_ + "essai.langue").c_str(), &s), 0);
  EXPECT_EQ(s.st_mtime, 1700000000);
}

TEST_F(MiseAJour, FailedDownloadsLeaveTheInstalledModuleUntouched) {
  ::mkdir(donnees_.c_str(), 0700);
  // The first three cases vary the server's answer for a good module; the last three ask for an
  // HTML page, an unreadable text and a file the server does not have.
  const std::pair<const char*, const char*> cas[] = {
      {"tronque", "essai.langue"},    {"html", "essai.langue"},  {"sanslongueur", "essai.langue"},
      {"fichiers", "html.langue"},    {"fichiers", "illisible.langue"}, {"fichiers", "absent.langue"},
  };
  for (auto [mode, nom] : cas) {
    SCOPED_TRACE(std::string(mode) + "/" + nom);
    std::string installe = donnees_ + nom;
    EcrireFichier(installe, ancien_);  // an earlier update
    // Older than the server's 1600000000, so a 304 cannot be the reason why the installed file
    // stays as it was.
    Dater(installe, 1500000000);
    std::vector<std::string> messages;
    EXPECT_FALSE(MettreAJour(mode, nom, &messages));
    EXPECT_EQ(LireFichier(installe), ancien_);
    EXPECT_EQ(messages, std::vector<std::string>{"Échec de la mise à jour de " + installe});
  }
  // A size limit below the module's size refuses it too.
  TChangementDeLangue::DefinirParametresMiseAJour({5000, 8});
  EXPECT_FALSE(MettreAJour("fichiers", "essai.langue"));
  EXPECT_EQ(LireFichier(donnees_ + "essai.langue"), ancien_);
}

TEST_F(MiseAJour, WithoutDataFolderNothingIsDownloaded) {
  // An empty folder name turns updating off; the program's own folder does not take its place.
  TChangementDeLangue::DefinirDossierDonnees("");
  EXPECT_FALSE(MettreAJour("fichiers", "essai.langue"));
  EXPECT_EQ(LireFichier(dossier_ + "essai.langue"), ancien_);
}

TEST_F(MiseAJour, ConfiguredAddressRefreshesTheModuleAtLoad) {
  // The address goes on the second line because it is ignored on the first. The first Traduire
  // then loads the module named by Defaut, updates it from the server and answers from the new
  // copy.
  EcrireFichier(dossier_ + "Config.lng", "Defaut=essai.langue\r\nCheminMiseAJour=" + adresse_ + "fichiers/\r\n");
  EXPECT_EQ(Traduire("Salutation", 0), "Nouveau");
  EXPECT_TRUE(EstTraductionChargee());
}

}  // namespace
}  // namespace tq

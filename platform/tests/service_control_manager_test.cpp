/*
 * Tests how a service record becomes a systemd unit file, and how that unit is then queried,
 * listed and removed, all inside a temporary folder. The fixture passes its paths through
 * reglages_, so the manager writes under unites and identifiants and runs a fake systemctl. Tests
 * judge it by return values, by the files left behind and by the call log appels. Two files steer
 * the fake between calls: etat holds its answer to "show", and the mere presence of echec makes it
 * fail. Argument splitting and unit naming are checked without the fixture, and the last test runs
 * the real systemd-analyze.
 */
#include "platform/service/service_control_manager.h"
#include "platform/tests/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace tq {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string Contenu(const std::string& f) {
  std::ostringstream o;
  o << std::ifstream(f).rdbuf();
  return o.str();
}

// A stand-in for systemctl: logs its arguments, answers "show" from a file,
// fails when asked to.
class ServiceControlManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path would turn "/unites" and the rest into folders at the root of the disk. A
    // fatal failure here also keeps the test body from running.
    ASSERT_FALSE(d_.empty());
    fs::create_directories(d_ + "/unites");
    // The space in the folder name forces the program path to be quoted in ExecStart.
    fs::create_directories(d_ + "/prog dir");
    fs::create_symlink("/bin/true", d_ + "/prog dir/serveur");
    // The show test looks at $2 because $1 is --no-ask-password. The call is logged before echec
    // is checked, so failed calls appear in appels too.
    std::ofstream(d_ + "/systemctl") << "#!/bin/sh\n"
                                        "echo \"$@\" >> '" << d_ << "/appels'\n"
                                        "[ -e '" << d_ << "/echec' ] && exit 1\n"
                                        "if [ \"$2\" = show ]; then cat '" << d_ << "/etat' || echo LoadState=not-found; fi\n"
                                        "exit 0\n";
    // A file written through a stream has no execute bit, and the fake could not be run without
    // it.
    fs::permissions(d_ + "/systemctl", fs::perms::owner_all);
    reglages_ = {d_ + "/unites", d_ + "/identifiants", d_ + "/systemctl", "tavernoquilix", d_ + "/prog dir/serveur"};
    service_.NomService = "TavernoQuilix Web";
    service_.NomAffichage = "Service web 100%";
    // The line break, like the % above and the quotes, backslashes and $ below, has a meaning in a
    // unit file and must be neutralised when written.
    service_.Description = "Publie la base\nen SOAP";
    service_.Parametres = "-port 8080 \"C:\\Mes bases\\b.tvq\" say\\\"hi\\\" $HOME";
  }
  // Replaces the previous answer. The temporary stream closes at the end of the statement, so the
  // text is on disk before the fake reads it.
  void Etat(const std::string& texte) { std::ofstream(d_ + "/etat") << texte; }

  // Must stay declared before d_, which is initialised from it.
  TDossierTemporaire temporaire_{"scm"};
  const std::string d_ = temporaire_.Chemin();
  TReglagesServices reglages_;
  TServiceNTQuorv service_;
};

TEST(ParametresService, SplitByWindowsRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(TServiceControlManager::DecouperParametres(""), V{});
  EXPECT_EQ(TServiceControlManager::DecouperParametres("  a  b "), (V{"a", "b"}));
  EXPECT_EQ(TServiceControlManager::DecouperParametres("\"a b\" c\"d e\""), (V{"a b", "cd e"}));
  // Backslashes not followed by a quote stay as they are, \" gives a literal quote, and an empty
  // pair of quotes still counts as an argument.
  EXPECT_EQ(TServiceControlManager::DecouperParametres("a\\\\b \\\"x\\\" \"\""), (V{"a\\\\b", "\"x\"", ""}));
  // Two backslashes before a quote give one backslash, and the quote still opens a quoted part:
  // \\"a b" becomes \a b.
  EXPECT_EQ(TServiceControlManager::DecouperParametres("\\\\\"a b\""), (V{"\\a b"}));
}

TEST(NomUnite, EscapesWhatAUnitNameCannotHold) {
  EXPECT_EQ(TServiceControlManager::NomUnite("TQ-web_1.a"), "TQ-web_1.a.service");
  EXPECT_EQ(TServiceControlManager::NomUnite("a b/../c"), "a\\x20b\\x2f..\\x2fc.service");
  // Only a leading dot is escaped; the dots inside the names above are kept.
  EXPECT_EQ(TServiceControlManager::NomUnite(".cache"), "\\x2ecache.service");
  EXPECT_EQ(TServiceControlManager::NomUnite(""), "");
  // At four characters per escaped byte, 200 bytes make 800, beyond the 255 that systemd allows
  // for a unit name. The result is empty rather than cut short.
  EXPECT_EQ(TServiceControlManager::NomUnite(std::string(200, '\x01')), "");
}

TEST_F(ServiceControlManager, CreatesAndEnablesAQuotedUnitWithoutTheLogin) {
  service_.Identification = "admin:secret";
  TServiceControlManager scm(reglages_);
  ASSERT_TRUE(scm.CreerService(service_));
  const std::string unite = d_ + "/unites/TavernoQuilix\\x20Web.service";
  std::string texte = Contenu(unite);
  // Each argument is quoted separately, with backslashes and quotes escaped. $HOME is written
  // $$HOME, or systemd would expand it, and -svc is added after the caller's own parameters.
  EXPECT_NE(texte.find("\nExecStart=\"" + d_ + "/prog dir/serveur\" \"-port\" \"8080\" "
                       "\"C:\\\\Mes bases\\\\b.tvq\" \"say\\\"hi\\\"\" \"$$HOME\" \"-svc\"\n"),
            std::string::npos) << texte;
  // systemd reads % as the start of a specifier, so a literal one is doubled.
  EXPECT_NE(texte.find("\nDescription=Quorv - Service web 100%%\n"), std::string::npos);
  EXPECT_NE(texte.find("\nX-Description=Publie la base en SOAP\n"), std::string::npos);
  EXPECT_NE(texte.find("\nUser=tavernoquilix\n"), std::string::npos);
  EXPECT_NE(texte.find("\nType=notify\n"), std::string::npos);
  EXPECT_NE(texte.find("\nRestart=on-failure\nRestartSec=10\nRestartPreventExitStatus=64 77\n"), std::string::npos);
  EXPECT_NE(texte.find("\nWantedBy=multi-user.target\n"), std::string::npos);
  // The credential file is named after the unit, with the backslash of \x20 turned into an
  // underscore.
  EXPECT_NE(texte.find("\nLoadCredential=identification:" + d_ + "/identifiants/TavernoQuilix_x20Web.service.identification\n"),
            std::string::npos) << texte;
  // The unit file is readable by everyone, as the mode below shows, so the login may only be in
  // the 0600 file.
  EXPECT_EQ(texte.find("secret"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(unite.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  const std::string identification = d_ + "/identifiants/TavernoQuilix_x20Web.service.identification";
  ASSERT_EQ(::stat(identification.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Contenu(identification), "admin:secret");
  std::string appels = Contenu(d_ + "/appels");
  // Comparing the whole log fixes the order, reload and then enable, and shows that creation does
  // not start the service.
  EXPECT_EQ(appels, "--no-ask-password daemon-reload\n--no-ask-password enable TavernoQuilix\\x20Web.service\n");
  // Created once only.
  EXPECT_FALSE(scm.CreerService(service_));
}

TEST_F(ServiceControlManager, RefusesInServiceModeForRootAndLeavesNothingOnFailure) {
  service_.Identification = "x";
  service_.ModeService = true;
  EXPECT_FALSE(TServiceControlManager(reglages_).CreerService(service_));
  service_.ModeService = false;
  // The last account holds a line break that would add an ExecStartPre line of its own to the
  // unit.
  for (const char* compte : {"root", "", "a b", "x\nExecStartPre=/bin/sh"}) {
    TReglagesServices r = reglages_;
    r.Compte = compte;
    EXPECT_FALSE(TServiceControlManager(r).CreerService(service_)) << compte;
  }
  // No log means that these refusals came before any call to systemctl.
  EXPECT_FALSE(fs::exists(d_ + "/appels"));
  std::ofstream(d_ + "/echec");
  EXPECT_FALSE(TServiceControlManager(reglages_).CreerService(service_));
  EXPECT_TRUE(fs::is_empty(d_ + "/unites"));
  // is_empty throws on a missing path, so the folder itself has to remain after the credential is
  // removed.
  EXPECT_TRUE(fs::is_empty(d_ + "/identifiants"));
  TReglagesServices sansSystemctl = reglages_;
  // Here systemctl cannot be run at all, unlike above, where it ran and returned 1. The unit must
  // be withdrawn in both cases.
  sansSystemctl.Systemctl = d_ + "/absent";
  fs::remove(d_ + "/echec");
  EXPECT_FALSE(TServiceControlManager(sansSystemctl).CreerService(service_));
  EXPECT_TRUE(fs::is_empty(d_ + "/unites"));
}

TEST_F(ServiceControlManager, StateFromSystemd) {
  TServiceControlManager scm(reglages_);
  EXPECT_EQ(scm.GetEtatServiceNT(service_), 0);  // "show" answers not-found
  const struct {
    const char* actif;
    int etat;
  } cas[] = {{"active", 4}, {"reloading", 4}, {"activating", 2}, {"deactivating", 3},
             {"inactive", 1}, {"failed", 1}, {"maintenance", 1}};
  for (const auto& c : cas) {
    Etat(std::string("LoadState=loaded\nActiveState=") + c.actif + "\nSubState=x\n");
    EXPECT_EQ(scm.GetEtatServiceNT(service_), c.etat) << c.actif;
    EXPECT_EQ(TServiceControlManager::EtatDepuisSystemd(c.actif), c.etat);
  }
  // LoadState wins: inactive alone would give 1, but a unit that is not found gives 0.
  Etat("LoadState=not-found\nActiveState=inactive\n");
  EXPECT_EQ(scm.GetEtatServiceNT(service_), 0);
  Etat("LoadState=loaded\nActiveState=active\n");
  // The fake now exits before printing etat, so a failed query gives 0 even though the file says
  // active.
  std::ofstream(d_ + "/echec");
  EXPECT_EQ(scm.GetEtatServiceNT(service_), 0);
  EXPECT_NE(Contenu(d_ + "/appels").find("show -p LoadState,ActiveState,SubState TavernoQuilix\\x20Web.service"),
            std::string::npos);
}

TEST_F(ServiceControlManager, DeleteRemovesUnitAndLogin) {
  service_.Identification = "x";
  TServiceControlManager scm(reglages_);
  // Deleting a service that has no unit returns false, both before creation and after a first
  // deletion.
  EXPECT_FALSE(scm.SupprimerService(service_));
  ASSERT_TRUE(scm.CreerService(service_));
  EXPECT_TRUE(scm.SupprimerService(service_));
  EXPECT_TRUE(fs::is_empty(d_ + "/unites"));
  EXPECT_TRUE(fs::is_empty(d_ + "/identifiants"));
  EXPECT_NE(Contenu(d_ + "/appels").find("disable TavernoQuilix\\x20Web.service"), std::string::npos);
  EXPECT_FALSE(scm.SupprimerService(service_));
}

TEST_F(ServiceControlManager, FindsAndRemovesOnlyTheUnitsItWrote) {
  reglages_.AttenteSuppressionMs = 0;
  TServiceControlManager scm(reglages_);
  service_.Identification = "essai:m0t\n";
  ASSERT_TRUE(scm.CreerService(service_));
  // Another maker's unit, and a unit whose description is ours but whose
  // command line cannot be read.
  std::ofstream(d_ + "/unites/autre.service") << "[Unit]\nDescription=Service web TQ\n[Service]\nExecStart=/bin/true\n";
  std::ofstream(d_ + "/unites/casse.service") << "[Unit]\nDescription=Quorv - Service web\n[Service]\nExecStart=/bin/true\n";
  const std::string programme = d_ + "/prog dir/serveur";
  struct Cas {
    std::string filtre, programme;
    bool trouve;
  };
  // An empty filter accepts everything. The /bin/true case finds nothing although autre.service
  // runs it and the program is a link to it: foreign units are left out and links are not
  // followed.
  for (const Cas& c : {Cas{"", "", true}, Cas{"web 100%", "", true}, Cas{"", programme, true},
                       Cas{"absent", "", false}, Cas{"", "/bin/true", false}, Cas{"", programme + "x", false}}) {
    SCOPED_TRACE(c.filtre + "|" + c.programme);
    const std::vector<TServiceTrouve> t = scm.ChercherServices(c.filtre, c.programme);
    ASSERT_EQ(!t.empty(), c.trouve);
    if (!c.trouve) continue;
    ASSERT_EQ(t.size(), 1u);
    // The name comes back in its escaped form, whereas the display name has its %% turned back
    // into %.
    EXPECT_EQ(t[0].NomService, "TavernoQuilix\\x20Web");
    EXPECT_EQ(t[0].NomAffichage, "Quorv - Service web 100%");
    EXPECT_EQ(t[0].LigneCommande, programme);
  }
  const std::vector<TServiceSupprime> s = scm.SupprimerServices("web");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].NomAffichage, "Quorv - Service web 100%");
  // No etat file was written, so the fake answers not-found, which reads as 0.
  EXPECT_EQ(s[0].Etat, 0);
  EXPECT_FALSE(fs::exists(d_ + "/unites/" + TServiceControlManager::NomUnite(service_.NomService)));
  EXPECT_TRUE(fs::is_empty(d_ + "/identifiants"));
  EXPECT_TRUE(fs::exists(d_ + "/unites/autre.service"));
  EXPECT_TRUE(fs::exists(d_ + "/unites/casse.service"));
  // casse.service still has "web" in its description, yet it is neither listed nor removed.
  EXPECT_TRUE(scm.SupprimerServices("web").empty());
}

TEST_F(ServiceControlManager, TheListCountsFromOne) {
  TListeServices vide(reglages_);
  // An empty folder is a successful read with no entries; only a missing folder, tested at the
  // end, makes Lire fail.
  EXPECT_TRUE(vide.Lire());
  EXPECT_EQ(vide.GetService(1), nullptr);
  ASSERT_TRUE(TServiceControlManager(reglages_).CreerService(service_));
  Etat("LoadState=loaded\nActiveState=active\n");
  TListeServices l(reglages_);
  ASSERT_TRUE(l.Lire());
  ASSERT_EQ(l.Nombre(), 1u);
  // Valid positions run from 1 to Nombre(), so with one service both 0 and 2 give a null pointer.
  EXPECT_EQ(l.GetService(0), nullptr);
  EXPECT_EQ(l.GetService(2), nullptr);
  ASSERT_NE(l.GetService(1), nullptr);
  EXPECT_EQ(l.GetService(1)->Service.NomAffichage, "Quorv - Service web 100%");
  EXPECT_EQ(l.GetService(1)->Etat, 4);
  // Asked by the unit's own name, not escaped again.
  EXPECT_NE(Contenu(d_ + "/appels").find("show -p LoadState,ActiveState,SubState TavernoQuilix\\x20Web.service\n"),
            std::string::npos)
      << Contenu(d_ + "/appels");
  reglages_.DossierUnites = d_ + "/absent";
  EXPECT_FALSE(TListeServices(reglages_).Lire());
}

TEST_F(ServiceControlManager, LoginReadFromTheCredentialInTheService) {
  fs::create_directories(d_ + "/credits");
  // The file name matches the identifier before the colon in the unit's LoadCredential line;
  // systemd gives the service the folder through CREDENTIALS_DIRECTORY.
  std::ofstream(d_ + "/credits/identification") << "admin:secret";
  ::setenv("CREDENTIALS_DIRECTORY", (d_ + "/credits").c_str(), 1);
  EXPECT_EQ(LireIdentificationService(), "admin:secret");
  ::unsetenv("CREDENTIALS_DIRECTORY");
  EXPECT_EQ(LireIdentificationService(), "");
}

TEST_F(ServiceControlManager, UnitPassesSystemdVerification) {
  ASSERT_EQ(std::system("command -v systemd-analyze >/dev/null 2>&1"), 0)
      << "systemd-analyze is missing: scripts/deps.sh installs it (package systemd)";
  service_.Identification = "x";
  ASSERT_TRUE(TServiceControlManager(reglages_).CreerService(service_));
  // The single quotes keep the shell from altering the backslash in the unit's file name.
  std::string commande = "systemd-analyze verify --man=no '" + d_ + "/unites/TavernoQuilix\\x20Web.service' > '" +
                         d_ + "/verification' 2>&1";
  int r = std::system(commande.c_str());
  std::string sortie = Contenu(d_ + "/verification");
  EXPECT_TRUE(WIFEXITED(r) && WEXITSTATUS(r) == 0) << sortie;
  // systemd can ignore an unknown key with a mere warning and still exit with 0, so the output is
  // searched as well. "nvalid" matches both Invalid and invalid.
  EXPECT_EQ(sortie.find("Unknown"), std::string::npos) << sortie;
  EXPECT_EQ(sortie.find("nvalid"), std::string::npos) << sortie;
}

}  // namespace
}  // namespace tq

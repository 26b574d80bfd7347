/*
 * Runs a test application through its life cycle and checks the order of initialisation, loop,
 * services, idle work and finalisation, then its folders, service mode, single instance and
 * assertion handlers. The fixture sets the command line first, and Creer then builds the
 * application under test; services and application append letters to strings, so one comparison
 * checks a whole order of events. Much of the state is global to the process (command line,
 * environment, application class, assertion handler), so tests restore it or SetUp sets it again.
 */
#include "base/application/application_quorv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

#include "base/application/services_application.h"
#include "base/dialogue/message.h"
#include "base/text/nom_systeme.h"
#include "platform/boucle/boucle.h"
#include "platform/dossiers/programme.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

// Counts its runs in a shared journal.
class TServiceEssai : public TServiceQuorv {
 public:
  TServiceEssai(std::string* journal, char lettre) : TServiceQuorv("essai", nullptr), j_(journal), l_(lettre) {}

 protected:
  void* Executer() override {
    *j_ += l_;
    return nullptr;
  }

 private:
  std::string* j_;
  char l_;
};

// Journals I, L and F before calling the base, so the journal shows that a step was entered even
// if it then fails.
class TApplicationEssai : public TApplicationQuorv {
 public:
  TQ_CLASSE_APPLICATION(TApplicationEssai, TApplicationQuorv)

  void InitialiserNomsService() override {
    if (avecNoms) SetNomService("Essai");
  }
  void Initialiser() override {
    journal += 'I';
    TApplicationQuorv::Initialiser();
    // Thrown after the base call, so the initialisation is already counted and the finalisation
    // has to undo it.
    if (leverAInitialisation) throw std::runtime_error("initialisation");
  }
  void TraiterMessages() override {
    journal += 'L';
    TApplicationQuorv::TraiterMessages();
  }
  void Finaliser() override {
    journal += 'F';
    TApplicationQuorv::Finaliser();
  }
  void TraiterException(std::exception_ptr e) override {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      exceptions += x.what();
    }
  }

  // Static so that a test can set it before the object exists: the service mode is checked right
  // after Creer, when the names must already be known.
  static inline bool avecNoms = false;
  bool leverAInitialisation = false;
  std::string journal, exceptions;
};

class ApplicationQuorv : public ::testing::Test {
 protected:
  void SetUp() override {
    TApplicationEssai::avecNoms = false;
    DefinirLigneDeCommande({"/opt/tq/serveur.bin"});
    // One folder per test name, emptied first because a run that was cut short may have left files
    // in it.
    d_ = ::testing::TempDir() + "app_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(d_);
    fs::create_directories(d_);
  }
  void TearDown() override {
    // The application goes first, while the services are still registered and alive; each service
    // then leaves the shared list before it is released, so the list keeps no dead pointer.
    app_.reset();
    DefinirModeService(false);  // a service-mode object set it for the message boxes
    for (auto* s : services_) {
      TServicesApplication::SupprimerService(s);
      s->Liberer();
    }
  }
  TApplicationEssai* Creer() {
    // Nouveau runs before reset destroys the previous application, so on a second call both exist
    // for a moment. Pointers from earlier calls are dead afterwards.
    app_.reset(Nouveau<TApplicationEssai>());
    return app_.get();
  }
  TServiceEssai* Service(std::string* journal, char lettre, int groupe) {
    auto* s = Nouveau<TServiceEssai>(journal, lettre);
    services_.push_back(s);
    TServicesApplication::AjouterService(s, groupe, 0, true);
    return s;
  }

  std::string d_;
  std::unique_ptr<TApplicationEssai> app_;
  std::vector<TServiceEssai*> services_;
};

TEST_F(ApplicationQuorv, RunsGroupsIdleAndFinalisesInOrder) {
  TApplicationEssai* a = Creer();
  std::string etapes;
  TServiceEssai* g0 = Service(&etapes, '0', 0);
  Service(&etapes, '1', 1);
  int idles = 0;
  a->SetSurIdle([&](TObject* sender, bool&) {
    EXPECT_EQ(sender, a);
    etapes += 'i';
    // The first idle call posts n, which brings a second drain; the second call ends the loop, yet
    // group 1 still runs in that drain.
    if (++idles == 1)
      TBoucle::Principale().Poster([&] { etapes += 'n'; });  // the loop waits for it
    else
      TBoucle::Principale().Terminer();
  });
  TBoucle::Principale().Poster([&] { etapes += 'm'; });
  a->Executer();
  // The message, then at each drain group 0, idle, group 1; group 0 once more after the loop.
  EXPECT_EQ(etapes, "m0i1n0i10");
  EXPECT_EQ(a->journal, "ILF");
  EXPECT_FALSE(g0->GetActif());
  EXPECT_EQ(a->NombreInitialisations(), 0);
}

TEST_F(ApplicationQuorv, IdleDoesNothingWhileNotRunning) {
  TApplicationEssai* a = Creer();
  std::string etapes;
  Service(&etapes, '1', 1);
  a->SetSurIdle([&](TObject*, bool&) { etapes += 'i'; });
  a->SetEnMarche(false);
  bool fait = true;
  // Called directly, without the loop, so the running flag alone decides whether the idle callback
  // and group 1 run.
  a->TraiterIdle(a, fait);
  EXPECT_EQ(etapes, "");
  a->SetEnMarche(true);
  a->TraiterIdle(a, fait);
  EXPECT_EQ(etapes, "i1");
}

TEST_F(ApplicationQuorv, ExceptionInInitialiserEndsTheLoopAndFinalises) {
  TApplicationEssai* a = Creer();
  a->leverAInitialisation = true;
  // The loop is entered in spite of the exception (the L in the journal) and ends by itself,
  // although no Terminer is called here.
  a->Executer();
  EXPECT_EQ(a->journal, "ILF");
  EXPECT_EQ(a->NombreInitialisations(), 0);
}

TEST_F(ApplicationQuorv, ExceptionInAnIterationIsHandledAndTheLoopGoesOn) {
  TApplicationEssai* a = Creer();
  bool suite = false;
  TBoucle::Principale().Poster([] { throw std::runtime_error("message"); });
  TBoucle::Principale().Poster([&] { suite = true; });
  a->SetSurIdle([](TObject*, bool&) { TBoucle::Principale().Terminer(); });
  a->Executer();
  EXPECT_EQ(a->exceptions, "message");
  EXPECT_TRUE(suite);
}

TEST_F(ApplicationQuorv, OnlyFirstInitialisationAndLastFinalisationWork) {
  TApplicationEssai* a = Creer();
  TGestionnaireAssertion avant = GestionnaireAssertion();
  a->Initialiser();
  EXPECT_EQ(GestionnaireAssertion(), &AppelerGestionnaireAssertion);
  // The nested call only raises the count to 2; the assertion handler installed by the first call
  // stays until the last Finaliser puts avant back.
  a->Initialiser();
  EXPECT_EQ(a->NombreInitialisations(), 2);
  a->Finaliser();
  EXPECT_EQ(GestionnaireAssertion(), &AppelerGestionnaireAssertion);
  a->Finaliser();
  EXPECT_EQ(GestionnaireAssertion(), avant);
  EXPECT_EQ(a->NombreInitialisations(), 0);
}

TEST_F(ApplicationQuorv, NameAndServiceModeFromTheCommandLine) {
  // Service mode needs both a service name and the switch, which is taken as /SVC or -svc. The
  // third case has the switch without a name and stays an ordinary program.
  struct Cas {
    std::vector<std::string> ligne;
    bool noms;
    bool service;
  } cas[] = {
      {{"/opt/tq/serveur.bin"}, true, false},
      {{"/opt/tq/serveur.bin", "/SVC"}, true, true},
      {{"/opt/tq/serveur.bin", "-svc"}, false, false},
  };
  for (const Cas& c : cas) {
    DefinirLigneDeCommande(c.ligne);
    TApplicationEssai::avecNoms = c.noms;
    TApplicationEssai* a = Creer();
    EXPECT_EQ(a->Nom(), "serveur");
    EXPECT_EQ(a->EstModeService(), c.service) << c.ligne.size() << c.noms;
    // Outside service mode starting and stopping the service do nothing.
    a->DemarrerService();
    a->ArreterService();
    EXPECT_EQ(a->ServiceNT().Etat(), c.service ? kServiceArrete : 0u);
  }
}

TEST_F(ApplicationQuorv, ServiceNamesAreHandedOverInUtf8) {
  TApplicationEssai* a = Creer();
  a->SetNomAffichageService("Séance");
  EXPECT_EQ(a->ServiceNT().NomAffichage, reinterpret_cast<const char*>(u8"Séance"));
}

// Keeps one environment variable for the length of a scope. The destructor runs also when an
// ASSERT leaves the test early. avait_ tells a variable that was unset from one that was empty,
// and nom_ is not copied, so the text must outlive the object (string literals here).
class EnvironnementEssai {
 public:
  explicit EnvironnementEssai(const char* nom) : nom_(nom) {
    if (const char* v = std::getenv(nom)) ancien_ = v, avait_ = true;
  }
  ~EnvironnementEssai() {
    if (avait_)
      ::setenv(nom_, ancien_.c_str(), 1);
    else
      ::unsetenv(nom_);
  }

 private:
  const char* nom_;
  std::string ancien_;
  bool avait_ = false;
};

TEST_F(ApplicationQuorv, DataAndTemporaryFolders) {
  EnvironnementEssai x("XDG_DATA_HOME"), t("TMPDIR");
  const std::string base = d_ + "/données";  // code page 1252; UTF-8 outside
  ::setenv("XDG_DATA_HOME", NomSysteme(base).c_str(), 1);
  ::setenv("TMPDIR", (d_ + "/tmp").c_str(), 1);
  fs::create_directories(d_ + "/tmp");
  TApplicationEssai* a = Creer();
  std::string donnees = a->GetRepertoireDonnees();
  EXPECT_EQ(donnees, base + "/QuorvMentorade/serveur-0-TApplicationEssai/");
  // The returned path is in the program's code page, so it goes through NomSysteme before the file
  // system sees it.
  EXPECT_TRUE(fs::is_directory(NomSysteme(donnees)));
  EXPECT_EQ(a->GetRepertoireDonnees(), donnees);  // existing folders are fine

  EXPECT_EQ(a->GetRepertoireTemporaire(), d_ + "/tmp/QuorvMentorade/serveur-0-TApplicationEssai/");
  struct stat st;
  ASSERT_EQ(::stat((d_ + "/tmp/QuorvMentorade").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 01777u);  // shared by every user, as /tmp is
  ASSERT_EQ(::stat((d_ + "/tmp/QuorvMentorade/serveur-0-TApplicationEssai").c_str(), &st), 0);
  // 0700: the application's own folder below the shared one is open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ApplicationQuorv, ServiceDataFolderIsTheStateDirectory) {
  // Of a colon-separated STATE_DIRECTORY the first entry counts: etat is used and autre ignored.
  EnvironnementEssai e("STATE_DIRECTORY");
  ::setenv("STATE_DIRECTORY", (d_ + "/etat:" + d_ + "/autre").c_str(), 1);
  fs::create_directories(d_ + "/etat");
  DefinirLigneDeCommande({"serveur", "-svc"});
  TApplicationEssai::avecNoms = true;
  TApplicationEssai* a = Creer();
  ASSERT_TRUE(a->EstModeService());
  EXPECT_EQ(a->GetRepertoireDonnees(), d_ + "/etat/QuorvMentorade/serveur-0-TApplicationEssai/");
}

TEST_F(ApplicationQuorv, MissingOrUncreatableDataFolderIsAnError) {
  EnvironnementEssai x("XDG_DATA_HOME"), h("HOME");
  TApplicationEssai* a = Creer();
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  EXPECT_THROW(a->GetRepertoireDonnees(), EDossierApplication);

  std::ofstream(d_ + "/fichier") << "x";
  ::setenv("XDG_DATA_HOME", (d_ + "/fichier").c_str(), 1);
  try {
    a->GetRepertoireDonnees();
    ADD_FAILURE();
  } catch (const EDossierApplication& e) {
    EXPECT_NE(e.Message().find(d_ + "/fichier"), std::string::npos) << e.Message();
  }

  // A link in place of the application's own folder is refused.
  ::setenv("XDG_DATA_HOME", d_.c_str(), 1);
  fs::create_directories(d_ + "/QuorvMentorade");
  fs::create_directories(d_ + "/ailleurs");
  fs::create_directory_symlink(d_ + "/ailleurs", d_ + "/QuorvMentorade/serveur-0-TApplicationEssai");
  EXPECT_THROW(a->GetRepertoireDonnees(), EDossierApplication);
}

TEST_F(ApplicationQuorv, ServiceRegistrationGoesToTheServiceManager) {
  // Units go to the test folder and the command true takes the place of systemctl: it succeeds and
  // prints nothing, hence the state 0 below.
  EnvironnementEssai u("TQ_DOSSIER_UNITES"), s("TQ_SYSTEMCTL");
  ::setenv("TQ_DOSSIER_UNITES", d_.c_str(), 1);
  ::setenv("TQ_SYSTEMCTL", "true", 1);
  TApplicationEssai::avecNoms = true;
  TApplicationEssai* a = Creer();
  ASSERT_FALSE(a->EstModeService());
  EXPECT_TRUE(a->EnregistrerServiceNT());
  EXPECT_TRUE(fs::exists(d_ + "/Essai.service"));
  EXPECT_EQ(a->GetEtatServiceNT(), 0);  // systemctl tells nothing here
  EXPECT_TRUE(a->DesenregistrerServiceNT());
  EXPECT_FALSE(fs::exists(d_ + "/Essai.service"));

  DefinirLigneDeCommande({"serveur", "-svc"});
  a = Creer();
  ASSERT_TRUE(a->EstModeService());
  EXPECT_FALSE(a->EnregistrerServiceNT());
  EXPECT_FALSE(fs::exists(d_ + "/Essai.service"));
}

TEST_F(ApplicationQuorv, SingleInstanceFromTheApplicationClass) {
  EXPECT_FALSE(DefinirClasseApplication(TObject::ClasseStatique()));
  EXPECT_EQ(ClasseApplication(), TApplicationQuorv::ClasseStatique());
  ASSERT_TRUE(DefinirClasseApplication(TApplicationEssai::ClasseStatique()));
  TApplicationQuorv* a = GetApplicationQuorv();
  EXPECT_EQ(a->ClassName(), "TApplicationEssai");
  EXPECT_EQ(GetApplicationQuorv(), a);
  // The instance is destroyed before the class is set back, so that later tests find the default
  // class and no instance.
  TInstanceApplicationQuorv::Finaliser();
  EXPECT_FALSE(TInstanceApplicationQuorv::Existe());
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
}

// Throws instead of returning, so that the test can catch the message and the failed assertion
// goes no further.
void GestionnaireEssai(const std::string& message, const char* fichier, int ligne, const void*) {
  throw std::runtime_error("essai:" + message);
}
bool OptionActive() { return true; }

TEST(AssertionApplication, GoesToTheSavedHandlerWithoutDebugger) {
  TGestionnaireAssertion avant = DefinirGestionnaireAssertion(&GestionnaireEssai);
  InstallerLecteurOptionAssertion(&OptionActive);
  InstallerGestionnaireAssertion();
  EXPECT_EQ(ChoisirGestionnaireAssertion(), &GestionnaireEssai);  // no debugger attached here
  try {
    TQ_ASSERT(1 + 1 == 3, "calcul");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "essai:calcul");
  }
  RestaurerGestionnaireAssertion();
  EXPECT_EQ(GestionnaireAssertion(), &GestionnaireEssai);
  InstallerLecteurOptionAssertion(nullptr);

  // Replaced by someone else meanwhile: left in place.
  InstallerGestionnaireAssertion();
  DefinirGestionnaireAssertion(nullptr);
  RestaurerGestionnaireAssertion();
  EXPECT_EQ(GestionnaireAssertion(), &GestionnaireAssertionParDefaut);
  // Restaurer acts only when the installed handler is its own. Putting
  // AppelerGestionnaireAssertion back makes that true again, so the saved GestionnaireEssai does
  // not remain for later tests.
  DefinirGestionnaireAssertion(&AppelerGestionnaireAssertion);
  RestaurerGestionnaireAssertion();  // forgets the saved handler
  DefinirGestionnaireAssertion(avant);
}

TEST(AssertionApplication, DefaultHandlerRaisesWithFileAndLine) {
  // __LINE__ - 3 counts back from the check to the TQ_ASSERT, so the two must stay exactly three
  // lines apart.
  try {
    TQ_ASSERT(false, "faux");
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), std::string("faux (") + __FILE__ + ", ligne " + std::to_string(__LINE__ - 3) + ")");
  }
}

}  // namespace
}  // namespace tq

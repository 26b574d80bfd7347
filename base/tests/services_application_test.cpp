/*
 * Tests the registry that runs services by group and level, the services themselves and the
 * per-thread storage behind them. A test service logs its name and then runs a replaceable action,
 * so the journal shows what ran and in which order; a listener records events, and counted objects
 * reveal who destroys what. The registry is shared by the whole process, so the fixture clears it
 * after each test. The threaded tests depend on the order of joining, cleaning and destroying. A
 * singleton created on demand closes the set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/application/services_application.h"
#include "base/application/singleton_service.h"
#include "base/core/exception.h"

namespace tq {
namespace {

// The journal may be null, as in the storage test, and must otherwise outlive the service.
class TServiceTest : public TServiceObjets {
 public:
  TServiceTest(std::string nom, std::vector<std::string>* journal, TStockageDonnees* stockage = nullptr)
      : TServiceObjets(std::move(nom), stockage), journal_(journal) {}
  std::function<void*()> action;

 protected:
  void* Executer() override {
    // The name is logged before the action runs, so a run that throws is counted too.
    if (journal_) journal_->push_back(GetNom());
    return action ? action() : nullptr;
  }

 private:
  std::vector<std::string>* journal_;
};

// Logs the events it receives.
class TEcouteur : public TObjetAbonne {
 public:
  TEcouteur() : TObjetAbonne(nullptr, false) {}
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override {
    recus.push_back({id, donnees});
    return true;
  }
  std::vector<std::pair<TypeEventId, void*>> recus;
};

// Counts the destructions of its instances.
struct TSuivi : TObject {
  // The counter is held by reference and must outlive the objects that increment it.
  explicit TSuivi(int& detruits) : detruits_(detruits) {}
  ~TSuivi() override { ++detruits_; }
  int& detruits_;
};

struct ServicesApplication : testing::Test {
  // Runs after the locals of the test body are gone but while the journal still exists, and leaves
  // the static registry ready for the next test.
  ~ServicesApplication() override { TServicesApplication::Finaliser(); }
  std::unique_ptr<TServiceTest> Service(const char* nom) {
    return std::make_unique<TServiceTest>(nom, &journal);
  }
  std::vector<std::string> journal;
};

TEST_F(ServicesApplication, ParGroupeEtNiveauDansLOrdre) {
  // Registered below in an order that differs from the expected one, so sorting by level has to
  // come from the registry.
  auto n2 = Service("n2"), n0a = Service("n0a"), n1 = Service("n1"), n0b = Service("n0b"),
       eteint = Service("eteint"), g1 = Service("g1");
  EXPECT_TRUE(TServicesApplication::AjouterService(n2.get(), 0, 2, true));
  EXPECT_TRUE(TServicesApplication::AjouterService(n0a.get(), 0, 0, true));
  EXPECT_TRUE(TServicesApplication::AjouterService(eteint.get(), 0, 0, false));
  EXPECT_TRUE(TServicesApplication::AjouterService(n1.get(), 0, 1, true));
  EXPECT_TRUE(TServicesApplication::AjouterService(n0b.get(), 0, 0, true));
  EXPECT_TRUE(TServicesApplication::AjouterService(g1.get(), 1, 0, true));

  TServicesApplication::TraiterServices(0);
  // Lower levels run first, and within a level the order of registration holds. The inactive
  // "eteint" is passed over.
  EXPECT_EQ(journal, (std::vector<std::string>{"n0a", "n0b", "n1", "n2"}));
  journal.clear();
  TServicesApplication::TraiterServicesNiveau(0, 1);
  TServicesApplication::TraiterServices(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"n1", "g1"}));

  // Registered again: moved to the list given last, and registered once.
  EXPECT_FALSE(TServicesApplication::AjouterService(n0a.get(), 0, 2, false));
  // "eteint" is still counted beside n0b: the count covers inactive services as well.
  EXPECT_EQ(TServicesApplication::NombreServices(0, 0), 2);
  EXPECT_EQ(TServicesApplication::NombreServices(0, 2), 2);
  journal.clear();
  TServicesApplication::TraiterServices(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"n0b", "n1", "n2", "n0a"}));

  EXPECT_TRUE(TServicesApplication::SupprimerService(n1.get()));
  EXPECT_FALSE(TServicesApplication::SupprimerService(n1.get()));
  // A destroyed service leaves the registry.
  g1.reset();
  EXPECT_EQ(TServicesApplication::NombreServices(1, 0), 0);

  TServicesApplication::DesactiverServices();
  EXPECT_FALSE(n0b->GetActif());
  journal.clear();
  TServicesApplication::TraiterServices(0);
  EXPECT_TRUE(journal.empty());

  // Groups 0 and 1 and levels 0 to 2 are accepted; the calls here go just past these limits.
  EXPECT_THROW(TServicesApplication::AjouterService(n1.get(), 2, 0, true), ERangeError);
  EXPECT_THROW(TServicesApplication::TraiterServicesNiveau(0, 3), ERangeError);
  EXPECT_THROW(TServicesApplication::TraiterServices(-1), ERangeError);
}

TEST_F(ServicesApplication, ServiceDetruitParUnAutrePendantLeTraitement) {
  auto premier = Service("premier");
  auto second = Service("second");
  // Destroys the next service of the same level while the registry is going through it. The loop
  // must notice the removal instead of calling a destroyed object. The return type is spelled out
  // because a bare nullptr would deduce another type.
  premier->action = [&]() -> void* {
    second.reset();
    return nullptr;
  };
  TServicesApplication::AjouterService(premier.get(), 0, 0, true);
  TServicesApplication::AjouterService(second.get(), 0, 0, true);
  TServicesApplication::TraiterServices(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"premier"}));
}

TEST_F(ServicesApplication, TraitementAnnonceReentranceEtDesactivation) {
  auto s = Service("s");
  TEcouteur ecouteur;
  s->AjouterAbonne(&ecouteur, {TousLesEventId});
  int resultat = 0;
  // Starts as a non-null pointer, so the null expected later proves that the inner call returned
  // it.
  void* interieur = &resultat;
  s->action = [&]() -> void* {
    interieur = s->Traiter();  // already running: returns at once
    return &resultat;
  };
  s->SetActif(true);
  s->SetActif(true);  // no change, no event
  EXPECT_EQ(s->Traiter(), &resultat);
  EXPECT_EQ(interieur, nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"s"}));
  // The first event comes from the activation and the second from the outer run, carrying its
  // result. The inner call announced nothing.
  ASSERT_EQ(ecouteur.recus.size(), 2u);
  EXPECT_EQ(ecouteur.recus[0], std::make_pair(EvenementActivationService(), static_cast<void*>(nullptr)));
  EXPECT_EQ(ecouteur.recus[1], std::make_pair(EvenementServiceTraite(), static_cast<void*>(&resultat)));

  // Nothing to announce: no event. Switched off after one processing.
  ecouteur.recus.clear();
  s->action = nullptr;
  // The action is gone, so the run yields null and sends no processing event. The one event left
  // is the switch-off that follows the run.
  s->SetDesactiverApresTraitement(true);
  EXPECT_EQ(s->Traiter(), nullptr);
  EXPECT_FALSE(s->GetActif());
  ASSERT_EQ(ecouteur.recus.size(), 1u);
  EXPECT_EQ(ecouteur.recus[0].first, EvenementActivationService());

  // A job that raises leaves the service usable.
  journal.clear();
  s->action = []() -> void* { throw Exception("panne"); };
  // The mark that blocks nested runs must be cleared even when the job throws; otherwise the next
  // call would return at once and the journal would stop at one entry.
  EXPECT_THROW(s->Traiter(), Exception);
  s->action = nullptr;
  // The service was switched off above, yet a direct call still runs the job. Being inactive only
  // matters when the registry does the processing.
  s->Traiter();
  EXPECT_EQ(journal.size(), 2u);  // the raising run, then this one
}

TEST_F(ServicesApplication, ListesDObjetsEtDInterfaces) {
  int detruits = 0;
  // Both objects live on the stack and are declared before the service, so its storage is created
  // with false and must never destroy them.
  TSuivi a(detruits), b(detruits);
  TServiceObjets objets("objets", new TStockageObjetsParThread(false));
  // The storage is built before the service that receives it, so its owner can only be set
  // afterwards.
  objets.Stockage()->SetProprietaire(&objets);
  EXPECT_TRUE(objets.Ajouter(&a));
  EXPECT_FALSE(objets.Ajouter(&a));
  EXPECT_TRUE(objets.Ajouter(&b));
  EXPECT_EQ(objets.IndexDe(&b), 1);
  EXPECT_TRUE(objets.Retirer(&a));
  EXPECT_FALSE(objets.Retirer(&a));
  EXPECT_EQ(objets.IndexDe(&a), -1);

  TServiceInterfaces interfaces("interfaces");
  Ref<TObjetInterfacable> o(Nouveau<TObjetInterfacable>());
  EXPECT_TRUE(interfaces.Ajouter(o.get()));
  EXPECT_FALSE(interfaces.Ajouter(o.get()));
  // One reference belongs to the local variable and one to the list. The refused second addition
  // must not add a third.
  EXPECT_EQ(o->CompteurReferences(), 2);
  EXPECT_TRUE(interfaces.Retirer(o.get()));
  EXPECT_FALSE(interfaces.Retirer(o.get()));
  EXPECT_EQ(o->CompteurReferences(), 1);
  EXPECT_EQ(detruits, 0);
}

TEST_F(ServicesApplication, StockageParThreadAdopteLesObjetsDesThreadsFinis) {
  int detruits = 0;
  // Created with true: the lists own their objects and destroy them when emptied.
  auto* stockage = new TStockageObjetsParThread(true);
  TServiceTest service("collecte", nullptr, stockage);
  stockage->SetProprietaire(&service);

  auto* principal = service.GetListe();
  principal->Ajouter(new TSuivi(detruits));
  TListeObjets* autre = nullptr;
  TObject* objetAutre = nullptr;
  std::thread t([&] {
    // A thread gets its own list on first use and the same one on later calls.
    autre = service.GetListe();
    objetAutre = new TSuivi(detruits);
    autre->Ajouter(objetAutre);
    EXPECT_EQ(service.GetListe(), autre);
  });
  t.join();
  EXPECT_NE(autre, principal);
  // The thread has ended, but its list stays until the next cleanup.
  EXPECT_EQ(stockage->NombreThreads(), 2);

  service.Traiter();  // cleans up the finished thread first
  EXPECT_EQ(stockage->NombreThreads(), 1);
  EXPECT_EQ(service.GetListe(), principal);
  // The object of the finished thread was moved behind the one already there, without being
  // destroyed or copied.
  ASSERT_EQ(principal->Count(), 2);
  EXPECT_EQ(principal->Item(1), objetAutre);
  EXPECT_EQ(detruits, 0);
  // The adopted object now belongs to this list and is destroyed with the other.
  principal->Vider();
  EXPECT_EQ(detruits, 2);
}

TEST_F(ServicesApplication, StockageDetruitAvantLaFinDUnThread) {
  int detruits = 0;
  auto* stockage = new TStockageObjetsParThread(true);
  stockage->GetDonnees();
  static_cast<TListeObjets*>(stockage->GetDonnees())->Ajouter(new TSuivi(detruits));
  // The first promise tells that the thread has stored its object; the second keeps the thread
  // alive until the storage is gone.
  std::promise<void> pret, fin;
  TSuivi* vivant = nullptr;
  std::thread t([&] {
    vivant = new TSuivi(detruits);
    static_cast<TListeObjets*>(stockage->GetDonnees())->Ajouter(vivant);
    pret.set_value();
    fin.get_future().wait();
  });
  pret.get_future().wait();
  delete stockage;
  // The calling thread's objects are freed; the live thread's are given up.
  EXPECT_EQ(detruits, 1);
  // The thread ends after the storage was deleted, so whatever runs at its exit must not reach
  // back into it.
  fin.set_value();
  t.join();
  // The storage gave this object up, so the test has to free it; the count then goes from 1 to 2.
  delete vivant;
  EXPECT_EQ(detruits, 2);
}

TEST_F(ServicesApplication, StockageInterfacesParThread) {
  TStockageInterfacesParThread stockage;
  TObject* principal = stockage.GetDonnees();
  TObject* autre = nullptr;
  // The thread is joined at once, but its list remains valid for the checks below because no
  // cleanup has run yet.
  std::thread([&] { autre = stockage.GetDonnees(); }).join();
  EXPECT_NE(principal, autre);
  EXPECT_NE(dynamic_cast<TListeInterfaces*>(autre), nullptr);
  // Cleanup is called directly here, as no service is there to trigger it. The calling thread
  // keeps its list.
  stockage.Nettoyer();
  EXPECT_EQ(stockage.NombreThreads(), 1);
  EXPECT_EQ(stockage.GetDonnees(), principal);
}

// A singleton made on demand, its service freed by Finaliser.
class TSingletonTest : public TSingletonServiceObjets<TSingletonTest> {
 public:
  // With false, the call only looks and may return null. With true, it builds the service, sets
  // the storage owner, registers it inactive in group 0, level 1, and enters the class for
  // finalisation.
  static Ref<IServiceQuorv> GetService(bool creer) {
    if (!service_ && creer) {
      service_ = new TServiceObjets("TSingletonTest", new TStockageObjetsParThread(false));
      service_->Stockage()->SetProprietaire(service_);
      TServicesApplication::AjouterService(service_, 0, 1, false);
      AjouterAFinaliser();
    }
    return service_;
  }
  static void Finaliser() {
    delete service_;
    // Clearing the pointer makes a second call harmless and lets a later request build a new
    // service.
    service_ = nullptr;
  }
  static inline TServiceObjets* service_ = nullptr;
};

TEST_F(ServicesApplication, SingletonCreeALaDemande) {
  // Switching off, asking for the state and removing an object have nothing to act on, so they
  // must not create the service.
  TSingletonTest::SetActif(false);
  EXPECT_EQ(TSingletonTest::service_, nullptr);
  EXPECT_FALSE(TSingletonTest::EstActif());
  EXPECT_FALSE(TSingletonTest::GetDesactiverApresTraitement());
  TObject objet;
  EXPECT_FALSE(TSingletonTest::RetirerObjet(&objet));
  EXPECT_EQ(TSingletonTest::service_, nullptr);

  TEcouteur ecouteur;
  // Subscribing needs a real service, so this call creates it.
  TSingletonTest::AjouterAbonne(&ecouteur, {EvenementActivationService()});
  ASSERT_NE(TSingletonTest::service_, nullptr);
  TSingletonTest::Activer(true);
  EXPECT_TRUE(TSingletonTest::EstActif());
  EXPECT_EQ(ecouteur.recus.size(), 1u);
  // The object is on the stack, which is fine because the storage was created without ownership.
  EXPECT_TRUE(TSingletonTest::AjouterObjet(&objet));
  EXPECT_TRUE(TSingletonTest::RetirerObjet(&objet));
  TSingletonTest::SupprimerAbonne(&ecouteur);
  // The listener was removed just before, so this change must not reach it and the count stays at
  // 1.
  TSingletonTest::SetActif(false);
  EXPECT_EQ(ecouteur.recus.size(), 1u);

  TSingletonTest::Finaliser();
  // Deleting the service also took it out of the registry.
  EXPECT_EQ(TServicesApplication::NombreServices(0, 1), 0);
}

}  // namespace
}  // namespace tq

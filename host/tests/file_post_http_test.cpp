/*
 * Checks what the server does with POST bodies that arrive while it cannot answer them, either
 * because a handler is waiting in a nested loop or because the function given to SetOccupe reports
 * a reload. The client code runs on its own thread and the handlers on the main one. The two sides
 * meet through atomics, polled with a time limit, and through tasks posted to the main loop. A
 * test first waits until a body is known to have arrived, then releases the server and compares
 * the order of the answers.
 */
#include "host/http/serveur_wz_http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/tests/serveur_hote_essai.h"
#include "platform/boucle/boucle.h"

namespace tq {
namespace {

// A POST handler that records when each body starts and ends; the body
// "attente" waits in a nested loop until it is released.
class TTraitementAttenteEssai : public TTraitementRequeteHttp {
 public:
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override {
    flags = hgWillSendMySelf;
    const std::string corps = c.Corps();
    ordre.push_back("debut " + corps);
    // Counted after the entry is added, so a client that sees 1 knows the body has begun.
    debuts++;
    // The nested loop keeps handling events, which lets other requests arrive while this one is
    // unfinished.
    if (corps == "attente") TBoucle::Principale().Attendre([this] { return libere.load(); });
    ordre.push_back("fin " + corps);
    r.Corps = corps;
  }
  // Not protected by a lock: read it on the main thread, or once AvecClient has returned.
  std::vector<std::string> ordre;
  std::atomic<int> debuts{0};
  std::atomic<bool> libere{false};
};

// Counts the bodies received, for the client thread.
class TCompteurCorps : public TJournalEssai {
 public:
  void Ecrire(const TEvenementHttp& e) override {
    if (e.Type() == kReceptionDonneesRequeteHttp) corps++;
  }
  std::atomic<int> corps{0};
};

// A bounded poll for a positive signal.
bool Attendu(const std::function<bool()>& fait) {
  // 2000 tries of 5 ms give about ten seconds, after which a missing signal fails the test instead
  // of hanging it.
  for (int i = 0; i < 2000; ++i) {
    if (fait()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::string Post(const std::string& corps) {
  return "POST /soap HTTP/1.1\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

struct FilePostHttp : ::testing::Test {
  FilePostHttp() {
    auto t = std::make_unique<TTraitementAttenteEssai>();
    // Taken before the move, since the server then owns the handler.
    traitement = t.get();
    essai.serveur.Aiguilleur().SetTraitementParDefaut(1, std::move(t));
    compteur = Nouveau<TCompteurCorps>();
    essai.serveur.Journaux().Ajouter(Ref<IJournalHttp>(compteur.get()));
  }
  // Runs f on the main thread and waits for it.
  void SurBoucle(const std::function<void()>& f) {
    std::atomic<bool> fait{false};
    TBoucle::Principale().Poster([&] {
      f();
      // Set after f has returned, so the caller can read what f wrote.
      fait = true;
    });
    Attendu([&] { return fait.load(); });
  }
  TServeurHoteEssai essai;
  TTraitementAttenteEssai* traitement = nullptr;
  Ref<TCompteurCorps> compteur;
};

TEST_F(FilePostHttp, BodiesArrivingDuringAWaitAreAnsweredAfterItInOrder) {
  std::string reponses[3], get;
  size_t enAttente = 0;
  AvecClient([&] {
    TClientEssai a(essai.port), b(essai.port), c(essai.port), g(essai.port);
    a.Envoyer(Post("attente"));
    // Each step waits for its signal before the next send; separate connections would otherwise
    // arrive in no fixed order.
    ASSERT_TRUE(Attendu([&] { return traitement->debuts.load() == 1; }));
    b.Envoyer(Post("B"));
    ASSERT_TRUE(Attendu([&] { return compteur->corps.load() == 2; }));
    c.Envoyer(Post("C"));
    ASSERT_TRUE(Attendu([&] { return compteur->corps.load() == 3; }));
    // A GET is served meanwhile.
    g.Envoyer("GET /manuel HTTP/1.1\r\n\r\n");
    get = g.LireReponse();
    // B and C are counted, but not the body already being handled, hence 2.
    SurBoucle([&] { enAttente = essai.serveur.PostsEnAttente(); });
    traitement->libere = true;
    // The empty task gives the main loop something to run, after which the wait can test libere
    // again.
    TBoucle::Principale().Poster([] {});
    reponses[0] = a.LireReponse();
    reponses[1] = b.LireReponse();
    reponses[2] = c.LireReponse();
  });
  EXPECT_EQ(CorpsReponseHote(get), "Manuel");
  EXPECT_EQ(enAttente, 2u);
  EXPECT_EQ(CorpsReponseHote(reponses[0]), "attente");
  EXPECT_EQ(CorpsReponseHote(reponses[1]), "B");
  EXPECT_EQ(CorpsReponseHote(reponses[2]), "C");
  // B must not begin inside the nested loop: "fin attente" comes before "debut B".
  EXPECT_EQ(traitement->ordre,
            (std::vector<std::string>{"debut attente", "fin attente", "debut B", "fin B", "debut C", "fin C"}));
  EXPECT_EQ(essai.serveur.PostsEnAttente(), 0u);
}

TEST_F(FilePostHttp, ABodyDuringAReloadWaitsForItsEnd) {
  std::atomic<bool> rechargement{true};
  essai.serveur.SetOccupe([&] { return rechargement.load(); });
  std::string reponse, get;
  // 9 is a value the check for 0 rejects, so the test fails if the task that reads the size has
  // not run.
  size_t enAttente = 0, commences = 9;
  AvecClient([&] {
    TClientEssai b(essai.port), g(essai.port);
    b.Envoyer(Post("B"));
    ASSERT_TRUE(Attendu([&] { return compteur->corps.load() == 1; }));
    g.Envoyer("GET /manuel HTTP/1.1\r\n\r\n");
    get = g.LireReponse();
    SurBoucle([&] {
      enAttente = essai.serveur.PostsEnAttente();
      commences = traitement->ordre.size();
    });
    // Nothing is posted to the loop here: the server has to notice the end of the reload unaided.
    rechargement = false;
    reponse = b.LireReponse();
  });
  EXPECT_EQ(CorpsReponseHote(get), "Manuel");
  EXPECT_EQ(enAttente, 1u);
  EXPECT_EQ(commences, 0u);
  EXPECT_EQ(CorpsReponseHote(reponse), "B");
}

TEST_F(FilePostHttp, AWaitingBodyWhoseClientLeftIsDropped) {
  std::atomic<bool> rechargement{true};
  essai.serveur.SetOccupe([&] { return rechargement.load(); });
  std::string reponse;
  AvecClient([&] {
    {
      // The inner block ends this client while its body is still waiting.
      TClientEssai parti(essai.port);
      parti.Envoyer(Post("parti"));
      ASSERT_TRUE(Attendu([&] { return compteur->corps.load() == 1; }));
    }
    TClientEssai b(essai.port);
    b.Envoyer(Post("B"));
    ASSERT_TRUE(Attendu([&] { return compteur->corps.load() == 2; }));
    rechargement = false;
    reponse = b.LireReponse();
  });
  EXPECT_EQ(CorpsReponseHote(reponse), "B");
  // The departed client's body leaves no trace, not even a start entry.
  EXPECT_EQ(traitement->ordre, (std::vector<std::string>{"debut B", "fin B"}));
}

}  // namespace
}  // namespace tq

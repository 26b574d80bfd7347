/*
 * Runs the HTTP server on loopback and checks what real sockets receive from it. The server and
 * its notifications run on the main thread, inside AvecClient or ServirJusqua, while most clients
 * block on a thread of their own. Results go into local variables that are checked once the client
 * thread has been joined. The fixture starts a server on a free port, and a test that needs other
 * parameters replaces it. A test steps into the handling of GET with surGet, which returns true to
 * take charge of the answer and false to leave it to the sample server.
 */
#include "platform/http/serveur_http.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "platform/tests/serveur_http_essai.h"

namespace tq {
namespace {

using namespace std::chrono_literals;

// Everything after the first empty line, or "" when the answer has none.
std::string Corps(const std::string& reponse) {
  size_t f = reponse.find("\r\n\r\n");
  return f == std::string::npos ? std::string() : reponse.substr(f + 4);
}
std::string LigneStatut(const std::string& reponse) { return reponse.substr(0, reponse.find("\r\n")); }

struct ServeurHttp : ::testing::Test {
  // Replaces the server of the test. The previous one is destroyed, and so stopped, before the new
  // one starts.
  void Demarrer(TParametresServeurHttp p = TServeurEssai::Essai()) {
    serveur = std::make_unique<TServeurEssai>(std::move(p));
    std::string erreur;
    ASSERT_TRUE(serveur->Demarrer(erreur)) << erreur;
    // The parameters ask for port 0, which lets the system choose, so the real port is known after
    // the start.
    port = serveur->Port();
  }
  void SetUp() override { Demarrer(); }
  // Every connection closed and reported.
  void AttendreFermetures() {
    // Closings are carried out by the main loop, so it has to run while they are awaited.
    ServirJusqua([&] { return serveur->Connexions().empty(); });
  }
  std::unique_ptr<TServeurEssai> serveur;
  uint16_t port = 0;
};

TEST_F(ServeurHttp, KeepAliveThenCloseAndAddresses) {
  std::string local;
  uint16_t portLocal = 0;
  // Runs on the main thread while the client waits for its answer, so the locals need no lock.
  serveur->surGet = [&](TConnexionHttp& c, const std::string&) {
    EXPECT_EQ(c.AdressePair(), "127.0.0.1");
    local = c.AdresseLocale();
    portLocal = c.PortLocal();
    return false;
  };
  std::string r1, r2;
  bool ferme = false;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /un HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
    r1 = c.LireReponse();
    c.Envoyer("GET /deux HTTP/1.1\r\n\r\n");  // no Connection header: closed after
    r2 = c.LireReponse();
    // Waits for the server's end of stream; bytes left in the client's buffer would make it false.
    ferme = c.FinDeFlux();
  });
  EXPECT_EQ(LigneStatut(r1), "HTTP/1.1 200 OK");
  EXPECT_EQ(Corps(r1), "/un");
  EXPECT_EQ(Corps(r2), "/deux");
  EXPECT_TRUE(ferme);
  EXPECT_EQ(local, "127.0.0.1");
  EXPECT_EQ(portLocal, port);
  AttendreFermetures();
  // One closing for two requests: both went over the same connection.
  EXPECT_EQ(serveur->fermetures, 1);
  // The two requests have 44 and 22 bytes, 66 in all.
  EXPECT_GT(serveur->OctetsRecus(), 60u);
  EXPECT_GT(serveur->OctetsEnvoyes(), 100u);
}

TEST_F(ServeurHttp, PipelinedByteByByteAndBodiesInPieces) {
  std::vector<std::string> r;
  AvecClient([&] {
    TClientEssai c(port);
    // Two requests in one write, the second with a body.
    c.Envoyer(
        "GET /a HTTP/1.1\r\nConnection: keep-alive\r\n\r\n"
        "POST /p HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\nhello");
    // Answers come in the order of the requests. If both arrive together, the client keeps the
    // second in its buffer for the next call.
    r.push_back(c.LireReponse());
    r.push_back(c.LireReponse());
    // A request byte by byte, empty lines before it.
    std::string s = "\r\n\r\nPOST /q HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 6\r\n\r\nabcdef";
    // Header and body both arrive in fragments here, and the empty lines before the request must
    // be skipped.
    for (char o : s) c.Envoyer(std::string_view(&o, 1));
    r.push_back(c.LireReponse());
    // A chunked body in pieces, with a trailer; then one without.
    c.Envoyer("POST /c HTTP/1.1\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n");
    // The chunk extension and the trailer are not part of the body, so 4 + 5 bytes give
    // "9:Wikipedia".
    c.Envoyer("5;x=y\r\npedia\r\n0\r\nX-Somme: 9\r\n\r\n");
    r.push_back(c.LireReponse());
    c.Envoyer("POST /c HTTP/1.1\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n");
    r.push_back(c.LireReponse());
  });
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(Corps(r[0]), "/a");
  EXPECT_EQ(Corps(r[1]), "5:hello");
  EXPECT_EQ(Corps(r[2]), "6:abcdef");
  EXPECT_EQ(Corps(r[3]), "9:Wikipedia");
  EXPECT_EQ(Corps(r[4]), "3:abc");
  AttendreFermetures();
}

// Many more chunk bytes than the buffer holds: the request's views (its
// version here) still hold when the body is complete.
TEST_F(ServeurHttp, ALongChunkedBodyKeepsTheRequestsFields) {
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("POST /long HTTP/1.1\r\nConnection: keep-alive\r\nX-Essai: gardee\r\nTransfer-Encoding: chunked\r\n\r\n");
    // The size is hexadecimal: 1000 is 4096 bytes, so 100 chunks make 409600.
    const std::string morceau = "1000\r\n" + std::string(4096, 'x') + "\r\n";
    for (int i = 0; i < 100; ++i) c.Envoyer(morceau);
    c.Envoyer("0\r\n\r\n");
    r = c.LireReponse();
  });
  // The sample server copies the version from the request into this line, so a view left pointing
  // at moved or reused bytes would show here.
  EXPECT_EQ(LigneStatut(r), "HTTP/1.1 200 OK");
  EXPECT_EQ(Corps(r), "409600:" + std::string(409600, 'x'));
  AttendreFermetures();
}

TEST_F(ServeurHttp, DeferredAnswerHoldsTheNextRequest) {
  // Stays -1 if the timer never runs, which the last check would reveal.
  int getsAvantReponse = -1;
  serveur->surGet = [&](TConnexionHttp& c, const std::string& chemin) {
    if (chemin != "/tard") return false;
    // The handler holds the timer itself, which keeps it alive until it has fired.
    auto m = std::make_shared<asio::steady_timer>(TBoucle::Principale().Contexte(), 50ms);
    // A weak pointer, so that a waiting timer does not keep the connection alive.
    std::weak_ptr<TConnexionHttp> f = c.shared_from_this();
    m->async_wait([&, m, f](const asio::error_code&) {
      getsAvantReponse = serveur->gets;  // the pipelined request was not read yet
      if (auto c = f.lock()) TServeurEssai::Repondre(*c, "tard");
    });
    return true;
  };
  std::string r1, r2;
  AvecClient([&] {
    TClientEssai c(port);
    // Both requests go out in one write, so the second is already there while the first awaits its
    // answer.
    c.Envoyer("GET /tard HTTP/1.1\r\nConnection: keep-alive\r\n\r\nGET /ensuite HTTP/1.1\r\n\r\n");
    r1 = c.LireReponse();
    r2 = c.LireReponse();
  });
  EXPECT_EQ(Corps(r1), "tard");
  EXPECT_EQ(Corps(r2), "/ensuite");
  // The sample server counts a GET before calling surGet, so 1 means that the second request had
  // not been passed on.
  EXPECT_EQ(getsAvantReponse, 1);
}

TEST_F(ServeurHttp, LayerAnswersAndRefusals) {
  serveur->Parametres().Limites.CorpsMax = 1000;
  // Restarted with the lower limit. The port is asked for again because the system may choose
  // another one.
  serveur->Arreter();
  std::string erreur;
  ASSERT_TRUE(serveur->Demarrer(erreur));
  port = serveur->Port();
  struct Cas {
    std::string requete;
    std::string statut;  // the status line
    int refus;           // the refusal reported, 0 for an answer of the layer
  };
  // Two answers share the status 501: an unknown method is answered by the layer and reported as
  // no refusal, whereas an unknown transfer coding is one. The chunk size 3E9 is 1001 in decimal,
  // one above the limit set here. Refusals carry HTTP/1.1 in their status line.
  const Cas cas[] = {
      {"DELETE / HTTP/1.1\r\n\r\n", "HTTP/1.1 501 Unimplemented", 0},
      {"HEAD / HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Unimplemented", 0},
      {"DELETE / HTTP/1.2\r\n\r\n", "HTTP/1.1 501 Unimplemented", 0},  // the version we speak
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414 URI Too Long", 414},
      {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", "HTTP/1.1 431 Request Header Fields Too Large", 431},
      {"GET / HTTP/1.1\r\n" + [] {
         std::string s;
         for (int i = 0; i < 101; ++i) s += "X" + std::to_string(i) + ": v\r\n";
         return s;
       }() + "\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large", 431},
      {"GET / HTTP/1.1\r\nX: a\x01\r\n\r\n", "HTTP/1.1 400 Bad Request", 400},
      {"POST / HTTP/1.1\r\nContent-Length: -3\r\n\r\n", "HTTP/1.1 400 Bad Request", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", "HTTP/1.1 413 Payload Too Large", 413},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "HTTP/1.1 501 Not Implemented", 501},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "HTTP/1.1 400 Bad Request", 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3E9\r\n", "HTTP/1.1 413 Payload Too Large", 413},
      {"GET / HTTP/9.9\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported", 505},
      {"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", "HTTP/1.1 400 Bad Request", 400},
      {"GET / HTTP/1.1\r\nHost: evil.example:99999\r\n\r\n", "HTTP/1.1 400 Bad Request", 400},
  };
  for (const Cas& c : cas) {
    // One server takes all the cases, so the list must be emptied to show the refusal of this one
    // alone.
    serveur->refus.clear();
    std::string r;
    bool ferme = false;
    AvecClient([&] {
      TClientEssai client(port);
      client.Envoyer(c.requete);
      r = client.LireReponse();
      // Each of these answers also ends the connection.
      ferme = client.FinDeFlux();
    });
    EXPECT_EQ(LigneStatut(r), c.statut) << c.requete.substr(0, 60);
    EXPECT_TRUE(ferme) << c.requete.substr(0, 60);
    if (c.refus) {
      EXPECT_EQ(serveur->refus, std::vector<int>{c.refus}) << c.requete.substr(0, 60);
    } else {
      EXPECT_TRUE(serveur->refus.empty());
    }
  }
  AttendreFermetures();
}

// A length the layer cannot read exactly must not leave the body to be read
// as the next request of a kept-alive connection.
TEST_F(ServeurHttp, ContentLengthNotADecimalNumberIsRefused) {
  const char* valeurs[] = {"5, 6", "abc", "0x10", "1e3", "", "+5", "-0", "4x", "99999999999999999999"};
  for (const char* v : valeurs) {
    serveur->refus.clear();
    // Reset for each value, as the server is the same throughout.
    serveur->gets = serveur->posts = 0;
    std::string r, suite;
    AvecClient([&] {
      TClientEssai c(port);
      // The second request sits where the body would be. If the connection went on after the
      // refusal, it would be read and answered.
      c.Envoyer(std::string("POST /p HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: ") + v +
                "\r\n\r\nGET /cache HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
      r = c.LireReponse();
      // Nothing may follow the refusal before the end of the stream.
      suite = c.LireTout();
    });
    EXPECT_EQ(LigneStatut(r), "HTTP/1.1 400 Bad Request") << v;
    EXPECT_EQ(suite, "") << v;
    EXPECT_EQ(serveur->gets, 0) << v;
    EXPECT_EQ(serveur->posts, 0) << v;
    EXPECT_EQ(serveur->refus, std::vector<int>{400}) << v;
  }
  AttendreFermetures();
}

TEST_F(ServeurHttp, UnreadBodiesAndContinue) {
  std::string r1, r2, r3, brut;
  bool ferme = false;
  AvecClient([&] {
    TClientEssai c(port);
    // A body not accepted is dropped; the connection goes on.
    c.Envoyer("POST /refus HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 4\r\n\r\nxxxx");
    r1 = c.LireReponse();
    // The chunks must be read up to the last one even though they are dropped, or the next request
    // would start in the middle of this body.
    c.Envoyer("POST /refus HTTP/1.1\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nxx\r\n0\r\n\r\n");
    r2 = c.LireReponse();
    // Accepted with Expect: the 100 comes first, then the answer.
    c.Envoyer("POST /p HTTP/1.1\r\nConnection: keep-alive\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
    // The interim answer has no Content-Length, so it is returned alone, without waiting for the
    // final one.
    brut = c.LireReponse();
    // Sent after the 100 has arrived, as a client that asks for it would do.
    c.Envoyer("abc");
    r3 = c.LireReponse();
    // Not accepted with Expect: no 100, and the connection closes after the answer.
    c.Envoyer("POST /refus HTTP/1.1\r\nConnection: keep-alive\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
    // Read and ignored: FinDeFlux needs an empty buffer.
    c.LireReponse();
    // Without a 100 the client may keep its body back or send it anyway, so the server could not
    // tell where the next request begins.
    ferme = c.FinDeFlux();
  });
  EXPECT_EQ(LigneStatut(r1), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(LigneStatut(r2), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(brut, "HTTP/1.1 100 Continue\r\n\r\n");
  EXPECT_EQ(Corps(r3), "3:abc");
  EXPECT_TRUE(ferme);
}

TEST_F(ServeurHttp, EarlyAnswerIsReadNotReset) {
  // The client sends its whole body before reading; the answer that went out
  // at header time must still reach it.
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    // 1 MiB, which is below the default limit: the 404 comes from the handler and not from the
    // size.
    std::string corps(1 << 20, 'b');
    c.Envoyer("POST /refus HTTP/1.1\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n");
    c.Envoyer(corps);
    // Closing a socket with unread bytes makes TCP send a reset, which can destroy an answer the
    // client has not read yet. The server therefore has to go on reading for a while.
    r = c.LireTout();
  });
  EXPECT_EQ(LigneStatut(r), "HTTP/1.1 404 Not Found");
  AttendreFermetures();
}

TEST_F(ServeurHttp, Deadlines) {
  TParametresServeurHttp p = TServeurEssai::Essai();
  // The deadlines differ so that each client below runs into one of them: 900 ms for the header,
  // 300 ms without a byte, 200 ms for an idle connection.
  p.DelaiEntete = 900ms;
  p.DelaiSansOctet = 300ms;
  p.DelaiInactif = 200ms;
  p.DureeFermeture = 200ms;
  p.DelaiEnvoi = 200ms;
  Demarrer(p);
  std::string silence, lent, corpsLent, inactif;
  AvecClient([&] {
    TClientEssai c(port);
    // Stops in the middle of a header line, so the 300 ms of silence end it.
    c.Envoyer("GET / HTTP/1.1\r\nHost:");
    silence = c.LireTout();
  });
  AvecClient([&] {
    // Slowloris: a byte every 300 ms never completes the header in time.
    TClientEssai c(port);
    std::string s = "GET / HTTP/1.1\r\nX-Lent: " + std::string(100, 'z');
    for (size_t i = 0; i < s.size(); ++i) {
      c.Envoyer(std::string_view(&s[i], 1));
      pollfd f{c.Fd(), POLLIN, 0};
      // Waits at most 250 ms between two bytes, less than the silence allowed, so the 900 ms for
      // the whole header must end it. An early return of poll means that the answer has arrived.
      if (::poll(&f, 1, 250) == 1) break;
    }
    lent = c.LireTout();
  });
  AvecClient([&] {
    TClientEssai c(port);
    // Three of ten bytes: the silence also counts while a body is being read.
    c.Envoyer("POST /p HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    corpsLent = c.LireTout();
  });
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET / HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
    c.LireReponse();
    // Between two requests there is nothing to answer, so the idle connection closes without a 408
    // and without a reported refusal.
    inactif = c.LireTout();  // closed without a word
  });
  EXPECT_EQ(LigneStatut(silence), "HTTP/1.1 408 Request Timeout");
  EXPECT_EQ(LigneStatut(lent), "HTTP/1.1 408 Request Timeout");
  EXPECT_EQ(LigneStatut(corpsLent), "HTTP/1.1 408 Request Timeout");
  EXPECT_EQ(inactif, "");
  EXPECT_EQ(serveur->refus, (std::vector<int>{408, 408, 408}));

  // An answer that the client never reads is given up.
  std::shared_ptr<TConnexionHttp> enAttente;
  serveur->surGet = [&](TConnexionHttp& c, const std::string& chemin) {
    // Holding the connection keeps the object alive after it closes, so that Fermee can still be
    // asked.
    enAttente = c.shared_from_this();
    return chemin == "/jamais";
  };
  // Created on the main thread: the system completes the connection for the listening socket even
  // before the loop accepts it.
  TClientEssai c(port);
  ASSERT_TRUE(c.Connecte());
  // A small receive buffer, so that the system cannot take in much of an answer nobody reads.
  int tampon = 4096;
  ::setsockopt(c.Fd(), SOL_SOCKET, SO_RCVBUF, &tampon, sizeof tampon);
  c.Envoyer("GET /jamais HTTP/1.1\r\n\r\n");
  ServirJusqua([&] { return enAttente != nullptr; });
  // 64 << 20 is the 67108864 bytes announced, far more than the socket buffers are expected to
  // hold, so the sending stalls until its 200 ms have passed.
  enAttente->Envoyer("HTTP/1.1 200 OK\r\nContent-Length: 67108864\r\n\r\n", std::string(64 << 20, 'g'), false);
  ServirJusqua([&] { return enAttente->Fermee(); });
  AttendreFermetures();
}

TEST_F(ServeurHttp, ClientGoneMidBodyOrWhileItsAnswerIsPending) {
  std::shared_ptr<TConnexionHttp> enAttente;
  serveur->surGet = [&](TConnexionHttp& c, const std::string& chemin) {
    enAttente = c.shared_from_this();
    return true;  // never answered
  };
  AvecClient([&] {
    TClientEssai c(port);
    // The client's destructor closes the socket at the end of the lambda, with 97 bytes of the
    // body still owed.
    c.Envoyer("POST /p HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc");
  });
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /jamais HTTP/1.1\r\n\r\n");
  });
  // The client thread has already ended, but the loop may not have seen both closings yet.
  ServirJusqua([&] { return serveur->fermetures == 2; });
  EXPECT_TRUE(serveur->Connexions().empty());
  ASSERT_TRUE(enAttente);
  EXPECT_TRUE(enAttente->Fermee());
  // A handler may keep a connection past its closing: Envoyer then returns false and Serveur gives
  // null, so later answers must allow for both.
  EXPECT_FALSE(enAttente->Envoyer("HTTP/1.1 200 OK\r\n\r\n", std::string(), false));
  EXPECT_EQ(enAttente->Serveur(), nullptr);
}

TEST_F(ServeurHttp, ConnectionAndBodyBudgets) {
  TParametresServeurHttp p = TServeurEssai::Essai();
  p.ClientsMax = 1;
  // The body announced must stay below this budget: 100 bytes are refused and 99 pass.
  p.CorpsEnReceptionMax = 100;
  Demarrer(p);
  std::string deuxieme, gros, petit;
  // Written on the main thread and read on the client's, hence atomic.
  std::atomic<bool> recue{false};
  serveur->surGet = [&](TConnexionHttp&, const std::string& chemin) {
    recue = true;
    return chemin == "/jamais";
  };
  AvecClient([&] {
    TClientEssai premier(port);
    premier.Envoyer("GET /jamais HTTP/1.1\r\n\r\n");  // holds its place: its answer is awaited
    // Waits until the first request is being handled, for about ten seconds at least before giving
    // up. Otherwise the second client could arrive while the first is still a connection without a
    // request, and such a connection gives way.
    for (int i = 0; i < 10000 && !recue; ++i) std::this_thread::sleep_for(1ms);
    TClientEssai c(port);
    // No request is sent: the 503 comes for the connection itself.
    deuxieme = c.LireTout();
  });
  serveur->surGet = nullptr;
  // With room for a single client, the next one must not arrive before the first has been removed.
  AttendreFermetures();
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("POST /p HTTP/1.1\r\nContent-Length: 100\r\n\r\n");
    // The body was never sent, so the refusal rests on the announced length.
    gros = c.LireTout();
  });
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("POST /p HTTP/1.1\r\nContent-Length: 99\r\n\r\n" + std::string(99, 'x'));
    petit = c.LireReponse();
  });
  EXPECT_EQ(LigneStatut(deuxieme), "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(LigneStatut(gros), "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(LigneStatut(petit), "HTTP/1.1 200 OK");
}

// At the limit, a connection that holds a place without a request gives it
// to the newcomer: the one idle the longest goes first.
TEST_F(ServeurHttp, AtTheLimitTheLongestIdleConnectionGivesWay) {
  TParametresServeurHttp p = TServeurEssai::Essai();
  p.ClientsMax = 3;
  Demarrer(p);
  TClientEssai muette(port);  // sends nothing
  // Each connection is awaited before the next one opens, which fixes the order of their idle
  // times.
  ServirJusqua([&] { return serveur->Connexions().size() == 1; });
  TClientEssai partielle(port);  // its request line is not whole
  partielle.Envoyer("GET /part");
  // "GET /part" has 9 bytes. Waiting for them makes sure that the server has begun a request here,
  // and not just a connection.
  ServirJusqua([&] { return serveur->Connexions().size() == 2 && serveur->OctetsRecus() == 9; });
  TClientEssai gardee(port);  // kept alive between two requests
  AvecClient([&] {
    gardee.Envoyer("GET /g HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
    gardee.LireReponse();
  });
  ASSERT_EQ(serveur->Connexions().size(), 3u);
  std::vector<std::string> reponses;
  AvecClient([&] {
    // Each stays, idle once answered: the next newcomer takes the next place.
    std::vector<std::unique_ptr<TClientEssai>> venues;
    // Three newcomers for three places: each takes the one that has been idle the longest, so none
    // of the first three clients is left.
    for (int i = 0; i < 3; ++i) {
      venues.push_back(std::make_unique<TClientEssai>(port));
      venues.back()->Envoyer("GET /n HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
      reponses.push_back(LigneStatut(venues.back()->LireReponse()));
    }
  });
  EXPECT_EQ(reponses, std::vector<std::string>(3, "HTTP/1.1 200 OK"));
  // Both the half-sent request and the kept connection end without an answer.
  for (TClientEssai* c : {&muette, &partielle, &gardee}) EXPECT_TRUE(c->FinDeFlux());

  // Every place awaits an answer: nothing gives way, the newcomer gets 503.
  AttendreFermetures();
  std::vector<std::unique_ptr<TClientEssai>> enAttente;
  for (int i = 0; i < 3; ++i) {
    enAttente.push_back(std::make_unique<TClientEssai>(port));
    enAttente.back()->Envoyer("GET /jamais HTTP/1.1\r\n\r\n");
  }
  // Four earlier requests were counted, "/g" and three "/n"; the other three now hold every place.
  ServirJusqua([&] { return serveur->gets == 4 + 3; });
  std::string refus;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /n HTTP/1.1\r\n\r\n");
    refus = LigneStatut(c.LireReponse());
  });
  EXPECT_EQ(refus, "HTTP/1.1 503 Service Unavailable");
}

// A byte now and then keeps no request alive: the whole request has its
// deadline, and after a grace its rate a minimum.
TEST_F(ServeurHttp, SlowRequestsAsAWholeAreRefused) {
  struct Cas {
    const char* nom;
    std::chrono::milliseconds delaiRequete;
    size_t debit;
    // debut opens the request, goutte is the drop that is repeated, and fin completes it.
    std::string debut, goutte, fin;  // 30 drops, then the end: 3 s for the whole request
  };
  // The first two cases have no minimum rate and a short deadline. The other two have a deadline
  // out of reach and a minimum of 200 bytes a second, against 10 sent in the body (one byte every
  // 100 ms) and 60 in the header (six bytes).
  const Cas cas[] = {
      {"whole body", 1500ms, 0, "POST /p HTTP/1.1\r\nContent-Length: 30\r\n\r\n", "x", ""},
      {"whole header", 1500ms, 0, "GET /p HTTP/1.1\r\n", "X: y\r\n", "\r\n"},
      {"body rate", 60s, 200, "POST /p HTTP/1.1\r\nContent-Length: 30\r\n\r\n", "x", ""},
      {"header rate", 60s, 200, "GET /p HTTP/1.1\r\n", "X: y\r\n", "\r\n"},
  };
  for (const Cas& c : cas) {
    TParametresServeurHttp p = TServeurEssai::Essai();
    // Out of reach, so that the header's own deadline cannot be what ends the header cases.
    p.DelaiEntete = 60s;
    p.DelaiSansOctet = 400ms;
    p.DelaiRequete = c.delaiRequete;
    p.DebitMinimal = c.debit;
    p.DelaiGrace = 500ms;
    // A new server for each case, so its list of refusals starts empty.
    Demarrer(p);
    std::string r;
    AvecClient([&] {
      TClientEssai client(port);
      client.Envoyer(c.debut);
      // A drop every 100 ms, well within the silence allowed, until an answer.
      bool repondu = false;
      for (int i = 0; i < 30 && !repondu; ++i) {
        pollfd f{client.Fd(), POLLIN, 0};
        repondu = ::poll(&f, 1, 100) == 1;
        if (!repondu) client.Envoyer(c.goutte);
      }
      // Sent just when no answer came, so that a server without these rules would answer 200 and
      // fail the check instead of hanging.
      if (!repondu) client.Envoyer(c.fin);
      r = client.LireReponse();
    });
    EXPECT_EQ(LigneStatut(r), "HTTP/1.1 408 Request Timeout") << c.nom;
    EXPECT_EQ(serveur->refus, std::vector<int>{408}) << c.nom;
  }
  // A body refused at header time on a kept-alive connection is dropped at
  // the same minimum rate: the connection closes before the body's end.
  std::string reponse;
  bool fermeeAvant = false;
  // Uses the server of the last case, with its 200 bytes a second and its grace of 500 ms. The
  // body of 30 bytes would take about 3 s at one byte every 100 ms.
  AvecClient([&] {
    TClientEssai client(port);
    client.Envoyer("POST /refus HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 30\r\n\r\n");
    reponse = client.LireReponse();
    for (int i = 0; i < 30 && !fermeeAvant; ++i) {
      pollfd f{client.Fd(), POLLIN, 0};
      // FinDeFlux blocks, so it is called just when poll reports something to read.
      fermeeAvant = ::poll(&f, 1, 100) == 1 && client.FinDeFlux();
      if (!fermeeAvant) client.Envoyer("x");
    }
  });
  EXPECT_EQ(LigneStatut(reponse), "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(fermeeAvant);
}

// The limit of connections is the setting's, not the process's soft limit
// of open files.
TEST_F(ServeurHttp, StartRaisesTheOpenFileSoftLimit) {
  rlimit l{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &l), 0);
  if (l.rlim_max == RLIM_INFINITY || l.rlim_max < 512) GTEST_SKIP() << "no finite hard limit above 512";
  // The limit is raised at the start of the server, so it must be stopped while the low value is
  // set.
  serveur->Arreter();
  // The limit belongs to the whole process. l keeps the original for the end of the test, so that
  // later tests are not affected.
  rlimit bas = l;
  bas.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &bas), 0);
  std::string erreur;
  ASSERT_TRUE(serveur->Demarrer(erreur)) << erreur;
  rlimit apres{};
  ::getrlimit(RLIMIT_NOFILE, &apres);
  // The soft limit goes from 256 up to the hard limit, without regard to the number of clients
  // set.
  EXPECT_EQ(apres.rlim_cur, l.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &l);
}

TEST_F(ServeurHttp, StopRestartAndPortInUse) {
  std::shared_ptr<TConnexionHttp> enAttente;
  serveur->surGet = [&](TConnexionHttp& c, const std::string&) {
    enAttente = c.shared_from_this();
    return true;
  };
  // One connection awaits an answer and the other has an incomplete request line, so the stop
  // meets both states.
  TClientEssai c1(port), c2(port);
  c1.Envoyer("GET / HTTP/1.1\r\n\r\n");
  c2.Envoyer("GET /");
  ServirJusqua([&] { return enAttente && serveur->Connexions().size() == 2; });

  // A second server on the port in use. The failed start must give the system's reason in its
  // text.
  TServeurEssai autre([&] {
    TParametresServeurHttp p = TServeurEssai::Essai();
    p.Port = port;
    return p;
  }());
  std::string erreur;
  EXPECT_FALSE(autre.Demarrer(erreur));
  EXPECT_NE(erreur.find("in use"), std::string::npos) << erreur;

  // Closes both connections during the call: the checks below follow without another turn of the
  // loop.
  serveur->Arreter();
  EXPECT_FALSE(serveur->Actif());
  EXPECT_EQ(serveur->arrets, 1);
  EXPECT_EQ(serveur->fermetures, 2);
  EXPECT_TRUE(serveur->Connexions().empty());
  EXPECT_FALSE(enAttente->Envoyer("HTTP/1.1 200 OK\r\n\r\n", std::string(), false));
  std::string r1;
  AvecClient([&] { r1 = c1.LireTout(); });
  // The request was received but never answered, and stopping sends nothing in its place.
  EXPECT_EQ(r1, "");

  // Takes the same port again at once, although the system may still be winding up its old
  // connections.
  serveur->Parametres().Port = port;
  ASSERT_TRUE(serveur->Demarrer(erreur)) << erreur;
  EXPECT_EQ(serveur->demarrages, 2);
  // The hook would leave the new request without an answer.
  serveur->surGet = nullptr;
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /encore HTTP/1.0\r\n\r\n");
    r = c.LireTout();
  });
  EXPECT_EQ(Corps(r), "/encore");
}

TEST_F(ServeurHttp, StopAndCloseInsideNotifications) {
  // The handler closes its own connection, or stops the whole server, while the layer is still in
  // the call that notified it. Returning true keeps the sample server from answering on the closed
  // connection.
  serveur->surGet = [&](TConnexionHttp& c, const std::string& chemin) {
    if (chemin == "/fermer") c.Fermer();
    if (chemin == "/arreter") serveur->Arreter();
    return true;
  };
  std::string r1, r2;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /fermer HTTP/1.1\r\n\r\n");
    r1 = c.LireTout();
  });
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /arreter HTTP/1.1\r\n\r\n");
    r2 = c.LireTout();
  });
  EXPECT_EQ(r1, "");
  EXPECT_EQ(r2, "");
  EXPECT_FALSE(serveur->Actif());
  // Each connection reports its closing once, whether it was closed by itself or by the stop.
  EXPECT_EQ(serveur->fermetures, 2);
}

TEST_F(ServeurHttp, NestedWaitWhileAnotherRequestCompletes) {
  // The first request's handler waits in a nested loop until a second
  // connection's request has been answered.
  bool secondServi = false;
  // The wait inside the handler runs the same loop again, so the second connection is served
  // before the first handler returns. If "/second" happens to be handled first, the flag is
  // already set and the wait ends at once.
  serveur->surGet = [&](TConnexionHttp& c, const std::string& chemin) {
    if (chemin == "/second") {
      TServeurEssai::Repondre(c, "second");
      secondServi = true;
      return true;
    }
    if (chemin == "/premier") {
      ServirJusqua([&] { return secondServi; });
      TServeurEssai::Repondre(c, "premier");
      return true;
    }
    return false;
  };
  std::string r1, r2;
  AvecClient([&] {
    TClientEssai a(port);
    a.Envoyer("GET /premier HTTP/1.1\r\n\r\n");
    TClientEssai b(port);
    b.Envoyer("GET /second HTTP/1.1\r\n\r\n");
    // Read first, since the first answer is not sent before the second request has been handled.
    r2 = b.LireTout();
    r1 = a.LireTout();
  });
  EXPECT_EQ(Corps(r1), "premier");
  EXPECT_EQ(Corps(r2), "second");
}

TEST_F(ServeurHttp, DualStackListenerGivesDottedPeer) {
  TParametresServeurHttp p = TServeurEssai::Essai();
  // The IPv6 wildcard address, which can also take IPv4 clients.
  p.Adresse = "::";
  serveur.reset();
  serveur = std::make_unique<TServeurEssai>(p);
  std::string erreur;
  if (!serveur->Demarrer(erreur)) GTEST_SKIP() << "no IPv6 here: " << erreur;
  std::string pair;
  serveur->surGet = [&](TConnexionHttp& c, const std::string&) {
    pair = c.AdressePair();
    return false;
  };
  AvecClient([&] {
    // The fixture's port belongs to the server just destroyed, so the new one is asked for its
    // own.
    TClientEssai c(serveur->Port());
    c.Envoyer("GET / HTTP/1.0\r\n\r\n");
    c.LireTout();
  });
  EXPECT_EQ(pair, "127.0.0.1");
}

TEST_F(ServeurHttp, SeededRandomBytesNeverCrash) {
  TParametresServeurHttp p = TServeurEssai::Essai();
  p.DelaiSansOctet = 200ms;
  p.DelaiInactif = 200ms;
  p.DureeFermeture = 200ms;
  Demarrer(p);
  // A fixed seed, so that a failing input comes back on the next run.
  std::mt19937 alea(1227);
  const std::string alphabet = "GET POST HEAD / HTTP/1.1\r\n\r\n: Content-Length: 12 Transfer-Encoding: chunked\r\n0\x01";
  std::vector<std::string> essais;
  for (int i = 0; i < 60; ++i) {
    std::string s(alea() % 400, ' ');
    // About two bytes in three come from pieces of real requests, so some inputs get further than
    // the first line.
    for (char& c : s) c = alea() % 3 ? alphabet[alea() % alphabet.size()] : static_cast<char>(alea());
    essais.push_back(std::move(s));
  }
  AvecClient([&] {
    for (const std::string& s : essais) {
      TClientEssai c(port);
      c.Envoyer(s);
      // Ends the client's side, so that a half request is seen as finished. Reading to the end
      // then waits for the server to close before the next input is sent.
      c.FermerEcriture();
      c.LireTout();
    }
  });
  AttendreFermetures();
  // One closing for each input, even if it was empty.
  EXPECT_EQ(serveur->fermetures, 60);
  // Still serving.
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer("GET /vivant HTTP/1.0\r\n\r\n");
    r = c.LireTout();
  });
  EXPECT_EQ(Corps(r), "/vivant");
}

// The server above makes its own connection class; it sees every line read.
class TConnexionLignes : public TConnexionHttp {
 public:
  // The line is a view into the connection's bytes, so it is copied into the list.
  void TraiterLigneLue(std::string_view ligne) override { lignes.emplace_back(ligne); }
  std::vector<std::string> lignes;
};

class TServeurLignes : public TServeurEssai {
 public:
  std::shared_ptr<TConnexionHttp> CreerConnexion() override {
    // Keeps the last connection made, which lets the test look at its lines after it has closed.
    derniere = std::make_shared<TConnexionLignes>();
    return derniere;
  }
  std::shared_ptr<TConnexionLignes> derniere;
};

TEST(ServeurHttpFabrique, ConnectionClassOfTheServerSeesEveryLine) {
  TServeurLignes serveur;
  std::string erreur;
  ASSERT_TRUE(serveur.Demarrer(erreur)) << erreur;
  std::string r;
  AvecClient([&] {
    TClientEssai c(serveur.Port());
    // The second request asks for HTTP/1.0 without keep-alive, so the server closes after it and
    // LireTout returns.
    c.Envoyer("\r\nGET /x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET /y HTTP/1.0\r\n\r\n");
    r = c.LireTout();
  });
  ASSERT_TRUE(serveur.derniere);
  // The lines of both requests are in one list, in the order read, which shows that a single
  // object served them. Empty lines are not reported.
  EXPECT_EQ(serveur.derniere->lignes,
            (std::vector<std::string>{"GET /x HTTP/1.1", "Host: h", "Connection: keep-alive", "GET /y HTTP/1.0"}));
  // The default GET of the layer, without a server above it: 404.
  TServeurHttp nu(TServeurEssai::Essai());
  // The base class used directly, without the handlers of the sample server.
  ASSERT_TRUE(nu.Demarrer(erreur)) << erreur;
  AvecClient([&] {
    TClientEssai c(nu.Port());
    c.Envoyer("GET / HTTP/1.0\r\n\r\n");
    r = c.LireTout();
  });
  EXPECT_EQ(LigneStatut(r), "HTTP/1.0 404 Not Found");
}

TEST(CorpsHttp, PiecesKeepTheirBytes) {
  // Must outlive the pieces, since the first one points into it.
  std::string texte = "<a href=\"http://";
  TCorpsHttp c;
  c.AjouterVue(texte);
  c.AjouterTexte("hote:8080");
  c.AjouterVue("");
  c.AjouterVue("/wsdl\">");
  // Three and not four: the empty view adds no piece.
  ASSERT_EQ(c.NombreMorceaux(), 3u);
  // "hote:8080" has 9 bytes and the closing part 7.
  EXPECT_EQ(c.Taille(), texte.size() + 9 + 7);
  EXPECT_EQ(c.Morceau(0).data(), texte.data());  // not copied
  TCorpsHttp d = std::move(c);
  // The moved object must still give the text it owns. A short string may be stored inside its own
  // object, so a pointer into the old place would no longer hold after the move.
  EXPECT_EQ(std::string(d.Morceau(0)) + std::string(d.Morceau(1)) + std::string(d.Morceau(2)),
            "<a href=\"http://hote:8080/wsdl\">");
}

}  // namespace
}  // namespace tq

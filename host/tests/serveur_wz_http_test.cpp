/*
 * Exercises the HTTP host over real connections: raw request text goes in, and whole answers are
 * compared byte for byte, so header order and letter case matter as much as status and body. The
 * fixture owns a test server with sample routes and a recording journal; one-shot requests go
 * through Echanger, while tests needing several requests on one connection run a client inside
 * AvecClient and check the results afterwards. Journals record numeric event types, which is how
 * the order of the server's inner steps is checked. Two tests work without the fixture, on the
 * text kept for the event log and on the journal manager alone.
 */
#include "host/http/serveur_wz_http.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/serveur_hote_essai.h"
#include <zlib.h>

namespace tq {
namespace {

// An array, not a pointer, so that sizeof gives the page's length; the tests subtract 1 for the
// terminating NUL.
const char kPage404[] =
    "<HTML><HEAD><TITLE>Not Found</TITLE></HEAD><BODY><H1>Not Found</H1>The server has not found anything matching "
    "the requested address (URI) ( not found ).<P></BODY></HTML>";

// Content-Length is computed from the body, so "Manuel" gives 6. The header order is part of what
// is expected, because callers compare the whole string.
std::string Reponse200(const char* version, const std::string& corps, const char* connexion) {
  return std::string(version) + " 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: " +
         std::to_string(corps.size()) + "\r\nConnection: " + connexion + "\r\n\r\n" + corps;
}

// GoogleTest builds a new fixture for each test, so a route, journal or compressor changed in one
// test does not reach the next.
struct ServeurWzHttp : ::testing::Test {
  TServeurHoteEssai essai;
};

TEST_F(ServeurWzHttp, VersionsAndWholeAnswers) {
  struct Cas {
    std::string requete, reponse;
  };
  // The handler's message is <b>x</b> & "y"; the page must carry it with its angle brackets,
  // ampersand and quotes turned into entities.
  const std::string page500 =
      "<HTML><HEAD><TITLE>Internal Server Error</TITLE></HEAD><BODY><H1>Internal Server Error</H1>The HTTP server "
      "encountered an unexpected condition which prevented it from fulfilling the request.<BR>"
      "&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;<P></BODY></HTML>";
  // A version that is missing, or not recognised as in 1.10 or XTTP, is answered as HTTP/1.0,
  // while method and version match in either case. HEAD answers give Content-Length 0 instead of
  // the size GET would have. The 501 answer writes "close" in lower case, unlike the others, and
  // its length 17 is that of "501 Unimplemented".
  const Cas cas[] = {
      // HTTP/1.1 without a Connection header is not kept alive.
      {"GET /manuel HTTP/1.1\r\n\r\n", Reponse200("HTTP/1.1", "Manuel", "Close")},
      {"GET /manuel\r\n\r\n", Reponse200("HTTP/1.0", "Manuel", "Close")},
      {"GET /manuel HTTP/1.10\r\n\r\n", Reponse200("HTTP/1.0", "Manuel", "Close")},
      {"GET /manuel XTTP/1.1\r\n\r\n", Reponse200("HTTP/1.0", "Manuel", "Close")},
      {"get /manuel http/1.1\r\n\r\n", Reponse200("HTTP/1.1", "Manuel", "Close")},
      {"GET /manuel HTTP/1.1\r\nConnection: close\r\n\r\n", Reponse200("HTTP/1.1", "Manuel", "Close")},
      {"HEAD /manuel HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n"},
      {"HEAD /echec HTTP/1.1\r\n\r\n",
       "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n"},
      {"DELETE /manuel HTTP/1.1\r\n\r\n",
       "HTTP/1.1 501 Unimplemented\r\nContent-Type: text/plain\r\nContent-Length: 17\r\nConnection: close\r\n\r\n"
       "501 Unimplemented"},
      // A handler's failure: its message escaped in the page, no charset.
      {"GET /echec HTTP/1.0\r\n\r\n", "HTTP/1.0 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: " +
                                            std::to_string(page500.size()) + "\r\nConnection: Close\r\n\r\n" + page500},
      // An empty body: no Content-Type, never compressed.
      {"GET /vide HTTP/1.1\r\nAccept-Encoding: deflate\r\n\r\n",
       "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n"},
  };
  // Compression is switched on so that the empty-body case, which accepts deflate, shows that an
  // empty body stays plain; the other requests do not ask for an encoding.
  essai.serveur.Compresseurs().SetActif(true);
  for (const Cas& c : cas) EXPECT_EQ(essai.Echanger(c.requete), c.reponse) << c.requete;
}

TEST_F(ServeurWzHttp, KeepAliveByVersionAndConnection) {
  struct Cas {
    const char* version;
    const char* connexion;  // null: no header
    bool garder;
  };
  // HTTP/1.0 is kept alive when the header says keep-alive in whatever letter case. HTTP/1.1 is
  // kept alive by a header other than close, even "upgrade", but not when the header is absent.
  const Cas cas[] = {
      {"HTTP/1.0", "Keep-Alive", true}, {"HTTP/1.0", "KEEP-alive", true}, {"HTTP/1.0", nullptr, false},
      {"HTTP/1.0", "close", false},     {"HTTP/1.1", "keep-alive", true}, {"HTTP/1.1", "upgrade", true},
      {"HTTP/1.1", "Close", false},     {"HTTP/1.1", nullptr, false},
  };
  for (const Cas& c : cas) {
    std::string r1, r2;
    bool ferme = false;
    AvecClient([&] {
      TClientEssai client(essai.port);
      std::string entete = c.connexion ? std::string("Connection: ") + c.connexion + "\r\n" : "";
      client.Envoyer(std::string("GET /appels ") + c.version + "\r\n" + entete + "\r\n");
      r1 = client.LireReponse();
      if (c.garder) {
        // A second answer on the same socket proves that the connection was really kept, beyond
        // what the first answer's header claims.
        client.Envoyer(std::string("GET /manuel ") + c.version + "\r\n" + entete + "\r\n");
        r2 = client.LireReponse();
      }
      // The short circuit matters: on a kept connection the server has no reason to close, so the
      // end of the stream is looked for only in the cases that expect it.
      ferme = c.garder || client.FinDeFlux();
    });
    std::string quoi = std::string(c.version) + " " + (c.connexion ? c.connexion : "-");
    EXPECT_EQ(r1, Reponse200(c.version, "Appels", c.garder ? "Keep-Alive" : "Close")) << quoi;
    if (c.garder) {
      EXPECT_EQ(CorpsReponseHote(r2), "Manuel") << quoi;
    }
    EXPECT_TRUE(ferme) << quoi;
  }
}

TEST_F(ServeurWzHttp, RoutesDefaultsAndNotFound) {
  struct Cas {
    const char* chemin;
    const char* corps;
  };
  // Paths are decoded, then matched without regard to case: %77 is "w", so /%77sdl reaches /wsdl,
  // and %4d is "M", so /%4danuel reaches /manuel. A backslash counts as a slash, a missing leading
  // slash is accepted and the query is left out of the match. A trailing slash or a truncated
  // escape such as "/manuel%" makes a different path, which falls to the default handler.
  const Cas cas[] = {
      {"/WSDL", "WSDL"},     {"/Wsdl", "WSDL"},       {"/%77sdl", "WSDL"},      {"\\wsdl", "WSDL"},
      {"wsdl", "WSDL"},      {"/wsdl/", "Accueil"},   {"/inconnu", "Accueil"},  {"/manuel?x=1", "Manuel"},
      {"/", "Accueil"},      {"/%4danuel", "Manuel"}, {"/manuel%", "Accueil"},  {"/%2", "Accueil"},
  };
  for (const Cas& c : cas) {
    std::string r = essai.Echanger(std::string("GET ") + c.chemin + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(r, Reponse200("HTTP/1.1", c.corps, "Close")) << c.chemin;
  }
  // Without a default: 404, its page without a charset.
  auto defaut = essai.serveur.Aiguilleur().SetTraitementParDefaut(0, nullptr);
  EXPECT_EQ(essai.Echanger("GET /inconnu HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                std::to_string(sizeof kPage404 - 1) + "\r\nConnection: Close\r\n\r\n" + kPage404);
  // HEAD gets the same status as GET, but without the page, its type or its length.
  EXPECT_EQ(essai.Echanger("HEAD /inconnu HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n");
}

// The POST handler answers with path, body size and body joined by colons, so "/Matieres:5:hello"
// shows both where a request was routed and which bytes it received.
TEST_F(ServeurWzHttp, PostBodiesAndRefusals) {
  std::string r1, r2, r3, r4;
  AvecClient([&] {
    {
      // Header and body a byte at a time; the bytes beyond Content-Length dropped.
      TClientEssai c(essai.port);
      std::string s = "POST /Matieres HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello, world";
      // Sending single bytes makes the parser meet line ends and the header's end split across
      // reads. The text after the header is 12 bytes long, of which Content-Length lets 5 through.
      for (char o : s) c.Envoyer(std::string(1, o));
      r1 = c.LireTout();
    }
    {
      // No body: the handler at once, with an empty body; then the next request.
      TClientEssai c(essai.port);
      c.Envoyer("POST /soap HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
      r2 = c.LireReponse();
      // This request has no Connection header, so it is also the last one on this connection.
      c.Envoyer("POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
      r3 = c.LireReponse();
    }
    {
      TClientEssai c(essai.port);
      // "1e3" could pass for 1 or for 1000 in a lenient parser. The GET behind it is a probe: if
      // the remaining bytes were taken for a new request, the answer would contain "Accueil".
      c.Envoyer("POST /x HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 1e3\r\n\r\nGET / HTTP/1.1\r\n\r\n");
      r4 = c.LireTout();
    }
  });
  EXPECT_EQ(CorpsReponseHote(r1), "/Matieres:5:hello");
  EXPECT_NE(r1.find("Content-Type: text/plain; charset=ISO-8859-1\r\n"), std::string::npos) << r1;
  EXPECT_EQ(CorpsReponseHote(r2), "/soap:0:");
  EXPECT_NE(r2.find("Connection: Keep-Alive\r\n"), std::string::npos) << r2;
  EXPECT_EQ(CorpsReponseHote(r3), "/:0:");
  // A length that is not a plain number: refused by the layer, nothing served.
  EXPECT_EQ(r4.substr(0, r4.find("\r\n")), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(r4.find("Accueil"), std::string::npos) << r4;
}

TEST_F(ServeurWzHttp, PostWithoutHandlerIsRefusedAtHeaderTimeAndLoggedAsRoot) {
  // Slot 1 is the default that POST falls back to; slot 0, emptied in the route test, serves GET
  // and HEAD. GET /manuel therefore still works here.
  auto soap = essai.serveur.Aiguilleur().SetTraitementParDefaut(1, nullptr);
  // Clears what was written before this point, so that the lists checked below hold this test's
  // requests alone.
  essai.journal->Vider();
  std::string r1, r2;
  AvecClient([&] {
    TClientEssai c(essai.port);
    // Kept alive: the unread body is skipped, the next request is served.
    c.Envoyer("POST /soap HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 4\r\n\r\nabcd");
    r1 = c.LireReponse();
    c.Envoyer("GET /manuel HTTP/1.1\r\n\r\n");
    r2 = c.LireReponse();
  });
  EXPECT_EQ(EnteteReponseHote(r1), "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                                       std::to_string(sizeof kPage404 - 1) + "\r\nConnection: Keep-Alive\r\n\r\n");
  EXPECT_EQ(CorpsReponseHote(r2), "Manuel");
  // The refused request is logged under "/" although it asked for /soap; the served one keeps its
  // own path.
  EXPECT_EQ(essai.journal->chemins, (std::vector<std::string>{"/", "/manuel"}));
  EXPECT_EQ(essai.journal->statuts, (std::vector<int>{404, 200}));
  // The header events only: no body was received.
  std::vector<int> attendu = {3, 3, 3, 4, 6, 3, 4, 6};
  // The first request gives three 3s, for its request line and two headers, then 4 and 6; the
  // second gives 3, 4, 6. A 5 after the first 4 would mean that the skipped body had been treated
  // as received.
  EXPECT_EQ(essai.journal->types, attendu);
}

TEST_F(ServeurWzHttp, EventsOfEachStepAndJournalFailures) {
  essai.journal->Vider();
  essai.Echanger("GET /manuel HTTP/1.1\r\nHost: h\r\n\r\n");
  essai.Echanger("HEAD /manuel HTTP/1.1\r\n\r\n");
  essai.Echanger("POST /soap HTTP/1.0\r\nContent-Length: 2\r\n\r\nab");
  // Type 3 comes once per header line, request line included, and 6 once per answer. GET with Host
  // gives 3 3 4 6, HEAD gives 3 6 without a 4, and POST with a body gives 3 3 4 5 6, the 5 marking
  // the body.
  EXPECT_EQ(essai.journal->types, (std::vector<int>{3, 3, 4, 6, 3, 6, 3, 3, 4, 5, 6}));
  EXPECT_EQ(essai.journal->lignes,
            (std::vector<std::string>{"GET /manuel HTTP/1.1", "Host: h", "HEAD /manuel HTTP/1.1",
                                      "POST /soap HTTP/1.0", "Content-Length: 2"}));
  // The journal sees the header text exactly as the client receives it, blank line included.
  EXPECT_EQ(essai.journal->entetes[0], EnteteReponseHote(Reponse200("HTTP/1.1", "Manuel", "Close")));

  // A journal that raises is skipped: the next one still writes, the answer
  // goes out once.
  auto second = Nouveau<TJournalEssai>();
  // Added after the journal that is about to raise, so its complete list shows that the failure
  // did not stop the events from reaching it.
  essai.serveur.Journaux().Ajouter(second);
  essai.journal->echec = true;
  std::string r = essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n");
  EXPECT_EQ(r, Reponse200("HTTP/1.1", "Manuel", "Close"));
  EXPECT_EQ(second->types, (std::vector<int>{3, 4, 6}));

  // Stop, start again, and a start that cannot listen.
  essai.journal->echec = false;
  second->Vider();
  // Stopping writes event 2 and starting again writes 0, which is the list checked on the second
  // journal below.
  essai.serveur.Desactiver();
  EXPECT_FALSE(essai.serveur.Actif());
  essai.serveur.Activer();
  EXPECT_TRUE(essai.serveur.Actif());
  TWzServeurHttp autre(TServeurHoteEssai::Parametres());
  // The port is read after the restart, while the first server is listening on it, so the new
  // server cannot listen there. Its failed start must throw, leave it inactive and write event 1
  // instead of 0.
  autre.Parametres().Port = essai.serveur.Port();
  auto journal = Nouveau<TJournalEssai>();
  autre.Journaux().Ajouter(journal);
  EXPECT_THROW(autre.Activer(), EServeurHttp);
  EXPECT_FALSE(autre.Actif());
  EXPECT_EQ(second->types, (std::vector<int>{2, 0}));
  EXPECT_EQ(journal->types, (std::vector<int>{1}));
}

TEST_F(ServeurWzHttp, FailureMessagesPileUpOnAKeptAliveConnection) {
  std::vector<std::string> textes;
  // The texts as the event log would find them after each answer.
  class TLecteur : public TJournalEssai {
   public:
    void Ecrire(const TEvenementHttp& e) override {
      // Answer events alone give access to the connection here, so the cast filters out the other
      // types. The text is copied at that moment because later requests on the connection go on
      // changing it.
      if (auto* r = dynamic_cast<const TEnvoiReponseHttp*>(&e)) textes->push_back(r->Connexion.TexteSupplementaireJournal());
    }
    std::vector<std::string>* textes = nullptr;
  };
  auto lecteur = Nouveau<TLecteur>();
  // Set before the journal is added, since Ecrire follows this pointer without testing it.
  lecteur->textes = &textes;
  essai.serveur.Journaux().Ajouter(lecteur);
  AvecClient([&] {
    TClientEssai c(essai.port);
    // Requests 0 and 2 fail and request 1 succeeds, all on one connection, which shows whether a
    // success clears the earlier message.
    for (int i = 0; i < 3; ++i) {
      c.Envoyer(i == 1 ? "GET /manuel HTTP/1.1\r\nConnection: keep-alive\r\n\r\n"
                       : "GET /echec HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
      c.LireReponse();
    }
  });
  // Escaped for the event log's script line.
  const std::string m = "\\x3Cb\\x3Ex\\x3C/b\\x3E \\x26 \\\"y\\\"";
  // The text belongs to the connection, not to the request: the success in the middle leaves the
  // first message in place, and the second failure is appended after an unescaped <br>. The three
  // empty quoted fields come before the messages.
  EXPECT_EQ(textes, (std::vector<std::string>{"\"\", \"\", \"\", \"" + m + "\"", "\"\", \"\", \"\", \"" + m + "\"",
                                              "\"\", \"\", \"\", \"" + m + "<br>" + m + "\""}));
}

TEST(TexteJournalHttp, CappedWithItsClosingQuote) {
  TWzConnexionHttp c;
  std::string message(1000, 'm');
  // Forty messages of 1000 characters are meant to overrun the limit through accumulation, as
  // opposed to the single long message tried below.
  for (int i = 0; i < 40; ++i) c.AjouterMessageJournal(message);
  const std::string& t = c.TexteSupplementaireJournal();
  EXPECT_LE(t.size(), TWzConnexionHttp::kTexteJournalMax);
  // The margin of 1010 leaves room for one message of 1000 with its four-character <br> to be left
  // out whole, but not for two.
  EXPECT_GT(t.size(), TWzConnexionHttp::kTexteJournalMax - 1010);
  // Three empty fields with their separators take 12 characters; the opening quote and the first
  // "m" make 14.
  EXPECT_EQ(t.substr(0, 14), "\"\", \"\", \"\", \"m");
  EXPECT_EQ(t.back(), '"');
  TWzConnexionHttp d;
  d.AjouterMessageJournal(std::string(20000, 'n'));
  // One message that is too long is cut, not dropped: the text fills the limit exactly, closing
  // quote included.
  EXPECT_EQ(d.TexteSupplementaireJournal().size(), TWzConnexionHttp::kTexteJournalMax);
  EXPECT_EQ(d.TexteSupplementaireJournal().back(), '"');
}

// Raw deflate data back to its bytes.
std::string InflerBrut(const std::string& z) {
  // Zeroing the structure leaves the allocator fields null, which makes zlib use its own
  // allocation functions; inflateInit2 reads them.
  z_stream f{};
  // Negative window bits mean raw deflate, without zlib's header and checksum; 15 allows the full
  // 32 KB window.
  if (inflateInit2(&f, -15) != Z_OK) return "<inflateInit2>";
  // The whole output must fit in these 64 KB, because inflate is called once with Z_FINISH. Longer
  // data would not reach Z_STREAM_END and would come back as "<damaged>".
  std::string sortie(65536, '\0');
  f.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data()));
  f.avail_in = static_cast<uInt>(z.size());
  f.next_out = reinterpret_cast<Bytef*>(sortie.data());
  f.avail_out = static_cast<uInt>(sortie.size());
  int r = inflate(&f, Z_FINISH);
  sortie.resize(f.total_out);
  inflateEnd(&f);
  return r == Z_STREAM_END ? sortie : "<damaged>";
}

TEST_F(ServeurWzHttp, CompressionByEncodingAndAgent) {
  struct Cas {
    const char* acceptEncoding;  // null: no header
    const char* agent;
    const char* encodage;  // null: not compressed
  };
  // Deflate is used even when gzip has the higher q, but q=0 refuses it, and the name is matched
  // with its case, so "Deflate" does not count. The agent can veto it too: MSIE 6.0 and Safari
  // 531.9 get plain answers, while MSIE 7.0 and Safari 533 get compressed ones.
  const Cas cas[] = {
      {"gzip;q=1.0, deflate;q=0.5", nullptr, "deflate"},
      {"deflate;q=0", nullptr, nullptr},
      {"Deflate", nullptr, nullptr},
      {"gzip, deflate", nullptr, "deflate"},
      {"br;q=0.9, deflate", nullptr, "deflate"},
      {nullptr, nullptr, nullptr},
      {"deflate", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", nullptr},
      {"deflate", "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0)", "deflate"},
      {"deflate", "Mozilla/5.0 (Macintosh) AppleWebKit/531.9 (KHTML) Version/4.0.3 Safari/531.9", nullptr},
      {"deflate", "Mozilla/5.0 (Macintosh) AppleWebKit/533 (KHTML) Version/5.0 Safari/533", "deflate"},
  };
  essai.serveur.Compresseurs().SetActif(true);
  for (const Cas& c : cas) {
    std::string req = "GET /manuel HTTP/1.1\r\n";
    if (c.acceptEncoding) req += std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n";
    if (c.agent) req += std::string("User-Agent: ") + c.agent + "\r\n";
    std::string r = essai.Echanger(req + "\r\n");
    std::string quoi = std::string(c.acceptEncoding ? c.acceptEncoding : "-") + " / " + (c.agent ? c.agent : "-");
    if (!c.encodage) {
      EXPECT_EQ(r, Reponse200("HTTP/1.1", "Manuel", "Close")) << quoi;
      continue;
    }
    std::string corps = CorpsReponseHote(r);
    EXPECT_EQ(InflerBrut(corps), "Manuel") << quoi;
    // Content-Length must be the compressed size, so it is taken from the body received; the
    // content itself was checked by inflating it.
    EXPECT_EQ(EnteteReponseHote(r), "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: " +
                                        std::to_string(corps.size()) +
                                        "\r\nConnection: Close\r\nContent-Encoding: deflate\r\n\r\n")
        << quoi;
  }
  // A compressor that fails: the answer goes out plain, once.
  class TCompresseurEnEchec : public TObjetInterfacable, public virtual ICompresseurHttp {
   public:
    TQ_INTERFACES(TObjetInterfacable, ICompresseurHttp)
    bool AccepteAgent(std::string_view encodage, std::string_view) override { return encodage == "x-echec"; }
    // Throws once the compressor has been chosen, so the server has to fall back to the body it
    // already holds.
    void Compresser(std::string&) override { throw Exception("plus de place"); }
  };
  // The request below names x-echec alone, which this compressor accepts, so deflate cannot step
  // in and hide the failure.
  essai.serveur.Compresseurs().Ajouter(Ref<ICompresseurHttp>(Nouveau<TCompresseurEnEchec>()));
  EXPECT_EQ(essai.Echanger("GET /manuel HTTP/1.1\r\nAccept-Encoding: x-echec\r\n\r\n"),
            Reponse200("HTTP/1.1", "Manuel", "Close"));
  // Off: nothing is compressed.
  essai.serveur.Compresseurs().SetActif(false);
  EXPECT_EQ(essai.Echanger("GET /manuel HTTP/1.1\r\nAccept-Encoding: deflate\r\n\r\n"),
            Reponse200("HTTP/1.1", "Manuel", "Close"));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Counts its own destruction.
class TEvenementCompteEssai : public TEvenementHttp {
 public:
  // The counter belongs to the caller and must outlive the event, because the destructor writes to
  // it.
  explicit TEvenementCompteEssai(int* detruits) : TEvenementHttp(kActivationHttp), detruits_(detruits) {}
  ~TEvenementCompteEssai() override { ++*detruits_; }

 private:
  int* detruits_;
};

// Notifier takes ownership of the event, so the count must rise by one per call, whether or not a
// journal wrote it. UnActif becomes true as soon as one journal of the group is active.
TEST(JournauxHttp, EventsAreFreedAndInactiveJournalsWriteNothing) {
  TGestionnaireJournauxHttp g;
  auto a = Nouveau<TJournalEssai>();
  auto b = Nouveau<TJournalEssai>();
  a->actif = b->actif = false;
  g.Ajouter(a);
  g.Ajouter(b);
  EXPECT_FALSE(g.UnActif());
  int detruits = 0;
  g.Notifier(std::make_unique<TEvenementCompteEssai>(&detruits));
  EXPECT_EQ(detruits, 1);
  EXPECT_TRUE(a->types.empty() && b->types.empty());
  b->actif = true;
  EXPECT_TRUE(g.UnActif());
  g.Notifier(std::make_unique<TEvenementCompteEssai>(&detruits));
  EXPECT_EQ(detruits, 2);
  EXPECT_TRUE(a->types.empty());
  // One entry, not two: the event sent while b was inactive is not kept for later.
  EXPECT_EQ(b->types, std::vector<int>{kActivationHttp});

  // Over loopback: with every journal off, nothing is made or written.
  TServeurHoteEssai essai;
  // Switched off before being cleared, so nothing can be written between the two steps.
  essai.journal->actif = false;
  essai.journal->Vider();
  EXPECT_EQ(CorpsReponseHote(essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n")), "Manuel");
  EXPECT_TRUE(essai.journal->types.empty());
}

}  // namespace
}  // namespace tq

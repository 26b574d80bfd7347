/*
 * Checks the two daily HTTP journals, an event log written as an HTML page of script calls and a
 * plain text trace, together with the handler that shows them over HTTP. The fixture attaches both
 * to a test server with a settable clock, so a request leads to text that can be compared exactly.
 * Static helpers for escaping, masking, dates and address ranges are tested on tables of cases.
 * The last tests run the written page in Node and in a browser, because escaping is proved only
 * when request text comes back as data and does not run.
 */
#include "host/journaux/journal_http_commun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/environnement_enfant.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/tests/serveur_hote_essai.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// 17 March 2009, 14:05:09.
TDateTime MomentEssai() { return EncoderDate(2009, 3, 17) + EncoderTemps(14, 5, 9, 0); }

// The test server with both journals in a temporary folder at a fixed
// moment, and their viewers at log.html and trace.html.
struct JournauxHttpDuJour : ::testing::Test {
  // Both journals start inactive, so a test switches on those it needs before sending requests.
  JournauxHttpDuJour() {
    log = Nouveau<TLogHttpCommun>(dossier.Chemin());
    trace = Nouveau<TTraceHttpCommun>(dossier.Chemin());
    // The clock reads the member at each call, so a test moves time by changing moment.
    log->Horloge = trace->Horloge = [this] { return moment; };
    essai.serveur.Journaux().Ajouter(Ref<IJournalHttp>(log.get()));
    essai.serveur.Journaux().Ajouter(Ref<IJournalHttp>(trace.get()));
    auto vl = std::make_unique<TTraitementRequeteConsultationJournalHttp>(*log, "text/html");
    auto vt = std::make_unique<TTraitementRequeteConsultationJournalHttp>(*trace, "text/plain");
    // Kept before the move, because the dispatcher then owns the viewer and a test still has to
    // change its ranges.
    visionneuseLog = vl.get();
    essai.serveur.Aiguilleur().AjouterLienUrl(0, "log.html", std::move(vl));
    essai.serveur.Aiguilleur().AjouterLienUrl(0, "trace.html", std::move(vt));
    // With the test server's own journal off, the two journals here decide which events are
    // wanted.
    essai.journal->actif = false;
  }
  // The name is fixed to the first day and does not follow moment when a test moves to another
  // date.
  std::string FichierLog() { return dossier.Chemin() + "/journaux/evenements/2009-03-17.log"; }
  std::string FichierTrace() { return dossier.Chemin() + "/journaux/traces/2009-03-17.txt"; }
  // The lines written after the page head.
  std::vector<std::string> LignesLog() {
    std::string t = ContenuFichier(FichierLog());
    std::vector<std::string> l;
    // Looks for the tag and the call together, the way an event line begins, which skips the
    // script in the page head.
    size_t p = t.find("<SCRIPT>AjouterEvenement");
    while (p != std::string::npos && p < t.size()) {
      size_t f = t.find("\r\n", p);
      // If the last line has no line end, f is npos and substr stops at the end of the text.
      l.push_back(t.substr(p, f - p));
      p = f == std::string::npos ? f : f + 2;
    }
    return l;
  }

  // Declared first, so the folder is destroyed after the server and the journals that write into
  // it.
  TDossierTemporaire dossier{"journaux_http"};
  TDateTime moment = MomentEssai();
  TServeurHoteEssai essai;
  Ref<TLogHttpCommun> log;
  Ref<TTraceHttpCommun> trace;
  TTraitementRequeteConsultationJournalHttp* visionneuseLog = nullptr;
};

// The four last arguments of a line that has nothing to add.
const std::string kVide = "\"\", \"\", \"\", \"\"";

TEST(LogHttp, LinesAreEscapedAndKeepThePathForm) {
  struct Cas {
    std::string chemin, extra, ligne;
  };
  // The start shared by the expected lines, up to the opening quote of the path.
  const std::string d = "<SCRIPT>AjouterEvenement (\"14:05:09\", \"10.0.0.5\", \"GET\", \"";
  // A slash is shown as a backslash, which is doubled for the script string, so "/a/b" is written
  // \\a\\b. Quotes get a backslash, while angle brackets, the ampersand and control characters
  // become \x codes, so the path can end neither the string nor the script element. The explicit
  // length 7 keeps the zero byte in its case.
  const Cas cas[] = {
      {"/manuel", "", d + "\\\\manuel\", \"200\", " + kVide + ");</SCRIPT>\r\n"},
      {"/a/b", "", d + "\\\\a\\\\b\", \"200\", " + kVide + ");</SCRIPT>\r\n"},
      {"/\");alert(1);//", "", d + "\\\\\\\");alert(1);\\\\\\\\\", \"200\", " + kVide + ");</SCRIPT>\r\n"},
      {"/</SCRIPT><b>", "", d + "\\\\\\x3C\\\\SCRIPT\\x3E\\x3Cb\\x3E\", \"200\", " + kVide + ");</SCRIPT>\r\n"},
      {std::string("/\r\n\0&'\\", 7), "", d + "\\\\\\x0D\\x0A\\x00\\x26\\'\\\\\", \"200\", " + kVide + ");</SCRIPT>\r\n"},
      {"/x", "\"\", \"\", \"\", \"m\"", d + "\\\\x\", \"200\", \"\", \"\", \"\", \"m\");</SCRIPT>\r\n"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TLogHttpCommun::LigneEvenement("14:05:09", "10.0.0.5", "GET", c.chemin, 200, c.extra), c.ligne)
        << c.chemin;
}

TEST_F(JournauxHttpDuJour, TheDaysFirstLineComesWithItsHeadThenLinesAreAppended) {
  log->SetActif(true);
  EXPECT_EQ(essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n").substr(0, 15), "HTTP/1.1 200 OK");
  std::string t = ContenuFichier(FichierLog());
  // The head is built by the journal's own function; the test checks where and how often it
  // appears, not its text.
  const std::string entete = TLogHttpCommun::EcrireEntete(true) + "\r\n";
  ASSERT_EQ(t.substr(0, entete.size()), entete);
  EXPECT_EQ(t.substr(entete.size()), "<SCRIPT>AjouterEvenement (\"14:05:09\", \"127.0.0.1\", \"GET\", \"\\\\manuel\", "
                                     "\"200\", " + kVide + ");</SCRIPT>\r\n");
  // One minute later on the same day, so the line must go into the same file.
  moment += EncoderTemps(0, 1, 0, 0);
  essai.Echanger("GET /absent HTTP/1.1\r\n\r\n");
  t = ContenuFichier(FichierLog());
  // The search starts at 1 to pass over the head at the beginning: a second one would mean it was
  // written again.
  EXPECT_EQ(t.find(entete, 1), std::string::npos);
  EXPECT_EQ(LignesLog(), (std::vector<std::string>{
                             "<SCRIPT>AjouterEvenement (\"14:05:09\", \"127.0.0.1\", \"GET\", \"\\\\manuel\", \"200\", " +
                                 kVide + ");</SCRIPT>",
                             "<SCRIPT>AjouterEvenement (\"14:06:09\", \"127.0.0.1\", \"GET\", \"\\\\absent\", \"200\", " +
                                 kVide + ");</SCRIPT>"}));
  // The next day begins its own file.
  moment += 1;
  // A TDateTime counts days, so adding 1 gives 18 March at the same time.
  essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n");
  EXPECT_EQ(ContenuFichier(dossier.Chemin() + "/journaux/evenements/2009-03-18.log").substr(0, entete.size()), entete);
  EXPECT_EQ(log->GetNomFichierCourant(), dossier.Chemin() + "/journaux/evenements/2009-03-18.log");
}

TEST_F(JournauxHttpDuJour, FailureMessagesAppearAndPileUpWhileTheLogIsOff) {
  log->SetActif(true);
  essai.Echanger("GET /echec HTTP/1.1\r\n\r\n");
  // The failure text with its brackets, ampersand and quotes escaped. Unlike in a path, the slash
  // stays a slash.
  const std::string m = "\\x3Cb\\x3Ex\\x3C/b\\x3E \\x26 \\\"y\\\"";
  ASSERT_EQ(LignesLog().size(), 1u);
  EXPECT_EQ(LignesLog()[0], "<SCRIPT>AjouterEvenement (\"14:05:09\", \"127.0.0.1\", \"GET\", \"\\\\echec\", \"500\", "
                            "\"\", \"\", \"\", \"" + m + "\");</SCRIPT>");
  // Off: the messages of one kept-alive connection pile up, then go out with
  // its first line written once the log is on again. The trace keeps the
  // server's events going meanwhile.
  log->SetActif(false);
  trace->SetActif(true);
  AvecClient([&] {
    TClientEssai c(essai.port);
    for (int i = 0; i < 3; ++i) {
      // Posted to the main loop before the third request is sent, so that the log is on again when
      // this request is answered.
      if (i == 2) TBoucle::Principale().Poster([&] { log->SetActif(true); });
      // The messages belong to the connection, so each request asks to keep it open; a new
      // connection would not carry them over.
      c.Envoyer(i == 2 ? "GET /manuel HTTP/1.1\r\nConnection: keep-alive\r\n\r\n"
                       : "GET /echec HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
      c.LireReponse();
    }
  });
  // The two failures met while the log was off left no line of their own. Their messages travel in
  // the last field of the "/manuel" line, joined by a line-break tag.
  ASSERT_EQ(LignesLog().size(), 2u);
  EXPECT_EQ(LignesLog()[1], "<SCRIPT>AjouterEvenement (\"14:05:09\", \"127.0.0.1\", \"GET\", \"\\\\manuel\", \"200\", "
                            "\"\", \"\", \"\", \"" + m + "<br>" + m + "\");</SCRIPT>");
}

TEST_F(JournauxHttpDuJour, TraceBlocksMaskCredentialsAndSkipTheTracePath) {
  trace->SetActif(true);
  essai.Echanger("GET /manuel?a=1 HTTP/1.1\r\nAuthorization: Basic c2VjcmV0\r\nCookie: s=1\r\nX-Y: z\r\n\r\n");
  // The length is given because the body holds a zero byte: 75 bytes of head and 5 of body make
  // 80.
  essai.Echanger(std::string("POST /soap HTTP/1.1\r\nProxy-Authorization: Basic eA==\r\nContent-Length: 5\r\n\r\na\0b\r\n", 80));
  essai.Echanger("HEAD /manuel HTTP/1.1\r\n\r\n");
  // This request is answered normally but leaves neither a request block nor an answer block in
  // the trace.
  EXPECT_EQ(essai.Echanger("GET Trace HTTP/1.1\r\n\r\n").substr(0, 15), "HTTP/1.1 200 OK");
  // A block opens with the time and 49 signs, pointing left for what was received and right for
  // what was sent.
  const std::string avant = ", " + std::string(49, '<') + "\r\n", apres = ", " + std::string(49, '>') + "\r\n";
  const std::string h1 = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: 6\r\n"
                         "Connection: Close\r\n\r\n";
  // 13 is the 8 characters of "/soap:5:" plus the 5 bytes of the body echoed after them.
  const std::string h2 = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=ISO-8859-1\r\nContent-Length: 13\r\n"
                         "Connection: Close\r\n\r\n";
  const std::string h3 = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n";
  // The POST body follows its head as a separate piece without a time line of its own. The HEAD
  // request has no request block, but its answer is traced.
  const std::string attendu =
      "\r\n14:05:09" + avant + "GET /manuel?a=1 HTTP/1.1\r\nAuthorization: <masqué>\r\nCookie: <masqué>\r\n" +
      "X-Y: z\r\n\r\n" + "\r\n14:05:09" + apres + h1 + "Manuel\r\n" +
      "\r\n14:05:09" + avant + "POST /soap HTTP/1.1\r\nProxy-Authorization: <masqué>\r\nContent-Length: 5\r\n\r\n" +
      "\r\n" + std::string("a\0b\r\n", 5) + "\r\n" + "\r\n14:05:09" + apres + h2 + "/soap:5:" + std::string("a\0b\r\n", 5) +
      "\r\n" + "\r\n14:05:09" + apres + h3 + "\r\n";
  std::string t = ContenuFichier(FichierTrace());
  EXPECT_EQ(t, attendu);
  EXPECT_EQ(t.find("c2VjcmV0"), std::string::npos);
}

TEST(TraceHttp, MaskedLines) {
  struct Cas {
    const char *ligne, *ecrite;
  };
  // The whole header name is compared, whatever its case, so "Set-Cookie2" stays as it is. The
  // name keeps its spelling, and one space follows the colon even where the request had none.
  const Cas cas[] = {
      {"Authorization: Basic eDp5", "Authorization: <masqué>"},
      {"authorization:Basic eDp5", "authorization: <masqué>"},
      {"Proxy-Authorization: Basic eDp5", "Proxy-Authorization: <masqué>"},
      {"Cookie: a=b", "Cookie: <masqué>"},
      {"Set-Cookie2: a", "Set-Cookie2: a"},
      {"Host: x:80", "Host: x:80"},
      {"Sans deux-points", "Sans deux-points"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TTraceHttpCommun::LigneMasquee(c.ligne), c.ecrite);
}

TEST(TraceHttp, MaskedPasswords) {
  struct Cas {
    const char *corps, *ecrit;
  };
  // An element is recognised by its exact name, with or without a prefix, and the start tag keeps
  // its attributes. A closing mark inside CDATA does not end the content. A longer name, the same
  // word in plain text and an empty element are left alone. When the body is cut off, the content
  // is masked up to the end; when the start tag itself is cut off, there is no content to mask.
  const Cas cas[] = {
      {"<q:M><AMotDePasse xsi:type=\"xsd:string\">s3cret</AMotDePasse></q:M>",
       "<q:M><AMotDePasse xsi:type=\"xsd:string\"><masqué></AMotDePasse></q:M>"},
      {"<p:AMotDePasse>a&lt;b</p:AMotDePasse><p:AMotDePasse>c</p:AMotDePasse>",
       "<p:AMotDePasse><masqué></p:AMotDePasse><p:AMotDePasse><masqué></p:AMotDePasse>"},
      {"<AMotDePasse><![CDATA[x</y]]></AMotDePasse>", "<AMotDePasse><masqué></AMotDePasse>"},
      {"<AMotDePasse/><ACle>1</ACle>", "<AMotDePasse/><ACle>1</ACle>"},
      {"<AMotDePasseAncien>k</AMotDePasseAncien><ATexte>AMotDePasse</ATexte>",
       "<AMotDePasseAncien>k</AMotDePasseAncien><ATexte>AMotDePasse</ATexte>"},
      {"<AMotDePasse>tronqu", "<AMotDePasse><masqué>"},
      {"<AMotDePasse", "<AMotDePasse"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TTraceHttpCommun::CorpsMasque(c.corps), c.ecrit) << c.corps;
}

TEST(JournauxHttpActifs, AcceptedTypes) {
  auto l = Nouveau<TLogHttpCommun>(std::string("/nulle/part"));
  auto t = Nouveau<TTraceHttpCommun>(std::string("/nulle/part"));
  Ref<IJournalHttp> gl(l), gt(t);
  EXPECT_FALSE(l->GetActif());
  EXPECT_FALSE(t->GetActif());
  // Indexed by event type, 0 to 6. Type 3 is taken by neither journal and type 6 by both. The
  // answer depends on the type and not on the active state, as both journals are off here.
  const bool log[] = {true, true, true, false, false, false, true};
  const bool trace[] = {false, false, false, false, true, true, true};
  for (uint8_t type = 0; type <= 6; ++type) {
    TEvenementHttp e(type);
    EXPECT_EQ(l->Accepte(e), log[type]) << int(type);
    EXPECT_EQ(t->Accepte(e), trace[type]) << int(type);
  }
}

TEST_F(JournauxHttpDuJour, AJournalThatCannotWriteLeavesTheAnswerWhole) {
  // "journaux" is a file: the folder cannot be made.
  std::FILE* f = std::fopen((dossier.Chemin() + "/journaux").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  log->SetActif(true);
  trace->SetActif(true);
  std::string r = essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n");
  EXPECT_EQ(CorpsReponseHote(r), "Manuel");
  // Searching from 1 shows that no second reply, such as an error page, was sent after the first.
  EXPECT_EQ(r.find("HTTP/1.1", 1), std::string::npos);
  // Asked directly, the journal reports the failure; during a request the same failure must not
  // reach the client.
  EXPECT_THROW(log->GetNomFichierCourant(), EFCreateError);
}

TEST(PlagesAdressesIp, TextsAndAddresses) {
  struct Cas {
    const char* texte;
    bool lu;
    std::vector<std::pair<const char*, bool>> adresses;
  };
  const Cas cas[] = {
      {"192.168.1.1-192.168.1.200", true, {{"192.168.1.150", true}, {"192.168.2.1", false}, {"192.168.1.1", true},
                                           {"192.168.1.200", true}, {"192.168.1.201", false}}},
      {"10.0.1.1-10.0.2.1", true, {{"10.0.1.200", true}, {"10.0.2.1", true}, {"10.0.2.2", false}, {"10.0.0.255", false}}},
      {"127.0.0.1;bad;10.0.0.5", false, {{"127.0.0.1", true}, {"10.0.0.5", false}}},
      {"127.0.0.1; 10.0.0.5", true, {{"10.0.0.5", true}, {"10.0.0.6", false}}},
      {"10.0.0.1-10.0.0.20", true, {{"10.0.0.5", true}, {"127.0.0.1", false}}},
      {"10.0.0.20-10.0.0.1", true, {{"10.0.0.5", false}}},
      {"1.2.3.4-", false, {{"1.2.3.4", false}}},
      {"", true, {{"127.0.0.1", false}}},
      {"255.255.255.255", true, {{"255.255.255.255", true}}},
  };
  for (const Cas& c : cas) {
    TPlagesAdressesIp p;
    EXPECT_EQ(p.Analyser(c.texte), c.lu) << c.texte;
    // The result of LireAdresseIp is used without a test, so the addresses in the table must be
    // well formed.
    for (auto [a, dedans] : c.adresses) EXPECT_EQ(p.Contient(*LireAdresseIp(a)), dedans) << c.texte << " " << a;
  }
  TPlagesAdressesIp p;
  p.Analyser("127.0.0.1;bad;10.0.0.5");
  // The three pieces are counted although the reading stopped at the second; the third is there
  // without a first address.
  ASSERT_EQ(p.Nombre(), 3u);
  EXPECT_FALSE(p.Plage(2).Premiere.has_value());
}

TEST_F(JournauxHttpDuJour, ViewerDaysRangesAndAnswers) {
  log->SetActif(true);
  essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n");
  // Switched off so that the file stays equal to the copy taken next.
  log->SetActif(false);
  const std::string page = ContenuFichier(FichierLog());
  struct Cas {
    std::string requete;
    std::string statut, corps;
  };
  // Year, month and day are read from fixed places, and a part that is missing or not a number is
  // taken from today: "200903" gives the 17th, and "../../x" gives today altogether. A real day
  // without a file answers 404, an impossible one such as month 13 answers 500. The trace has not
  // been on yet, so its day has no file either.
  const Cas cas[] = {
      {"GET /log.html?d=20090317 HTTP/1.1\r\n\r\n", "200", page},
      {"GET /log.html HTTP/1.1\r\n\r\n", "200", page},
      {"GET /log.html?d=200903 HTTP/1.1\r\n\r\n", "200", page},
      {"GET /log.html?d=2009xx17 HTTP/1.1\r\n\r\n", "200", page},
      {"GET /log.html?d=20090318 HTTP/1.1\r\n\r\n", "404", ""},
      {"GET /log.html?d=../../x HTTP/1.1\r\n\r\n", "200", page},
      {"GET /log.html?d=20091317 HTTP/1.1\r\n\r\n", "500", ""},
      {"GET /log.html?d=20090230 HTTP/1.1\r\n\r\n", "500", ""},
      {"GET /trace.html?d=20090317 HTTP/1.1\r\n\r\n", "404", ""},
  };
  for (const Cas& c : cas) {
    std::string r = essai.Echanger(c.requete);
    // The three digits after "HTTP/1.1 ", which is 9 characters long.
    EXPECT_EQ(r.substr(9, 3), c.statut) << c.requete;
    // An empty corps means that the body is not compared, not that it must be empty.
    if (!c.corps.empty()) {
      EXPECT_EQ(CorpsReponseHote(r), c.corps) << c.requete;
      EXPECT_NE(r.find("Content-Type: text/html\r\n"), std::string::npos);
      EXPECT_NE(r.find("Last-Modified: "), std::string::npos);
    }
  }
  // Up to date: 304.
  std::string r = essai.Echanger("GET /log.html HTTP/1.1\r\n\r\n");
  size_t lm = r.find("Last-Modified: ");
  // "Last-Modified: " is 15 characters long; the date runs from there to the end of the line.
  std::string date = r.substr(lm + 15, r.find("\r\n", lm) - lm - 15);
  EXPECT_EQ(essai.Echanger("GET /log.html HTTP/1.1\r\nIf-Modified-Since: " + date + "\r\n\r\n").substr(9, 3), "304");
  // The peer is 127.0.0.1: refused until the ranges hold it.
  EXPECT_TRUE(visionneuseLog->PlagesAutorisees().Analyser("10.0.0.5"));
  // The requests above came from the same address and were accepted, so the new text replaces the
  // starting ranges instead of adding to them.
  EXPECT_EQ(essai.Echanger("GET /log.html HTTP/1.1\r\n\r\n").substr(9, 3), "403");
  EXPECT_FALSE(visionneuseLog->PlagesAutorisees().Analyser("10.0.0.1-10.0.0.20;bad;127.0.0.1"));
  EXPECT_EQ(essai.Echanger("GET /log.html HTTP/1.1\r\n\r\n").substr(9, 3), "403");
  EXPECT_TRUE(visionneuseLog->PlagesAutorisees().Analyser("10.0.0.1-10.0.0.20;127.0.0.1"));
  EXPECT_EQ(essai.Echanger("GET /log.html HTTP/1.1\r\n\r\n").substr(9, 3), "200");
  // The trace viewer answers text/plain.
  trace->SetActif(true);
  // Creates the day's trace file; without it the viewer would answer 404 as in the table above.
  essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n");
  r = essai.Echanger("GET /trace.html HTTP/1.1\r\n\r\n");
  EXPECT_EQ(r.substr(9, 3), "200");
  EXPECT_NE(r.find("Content-Type: text/plain\r\n"), std::string::npos);
}

// A view written into the trace it shows would double the file each time.
TEST_F(JournauxHttpDuJour, ViewsGoIntoNeitherJournalButForTheirRequests) {
  log->SetActif(true);
  trace->SetActif(true);
  essai.Echanger("GET /manuel HTTP/1.1\r\n\r\n");
  // Both files are copied after one ordinary request, so what the views add can be told apart.
  const std::string traceAvant = ContenuFichier(FichierTrace()), logAvant = ContenuFichier(FichierLog());
  for (int i = 0; i < 3; ++i)
    for (const char* v : {"/trace.html", "/log.html"}) {
      std::string r = essai.Echanger(std::string("GET ") + v + " HTTP/1.1\r\n\r\n");
      EXPECT_EQ(r.substr(9, 3), "200") << v;
    }
  // The log must not change by a single byte: viewing either journal adds no line.
  EXPECT_EQ(ContenuFichier(FichierLog()), logAvant);
  // From here on the name trace means the text of the file and hides the fixture's journal.
  const std::string trace = ContenuFichier(FichierTrace());
  ASSERT_EQ(trace.compare(0, traceAvant.size(), traceAvant), 0);
  const std::string ajout = trace.substr(traceAvant.size());
  // One round adds the two request heads without any answer block. The line end after the first
  // head belongs to the start of the second block.
  const std::string bloc = "\r\n14:05:09, " + std::string(49, '<') + "\r\nGET /trace.html HTTP/1.1\r\n\r\n\r\n" +
                           "14:05:09, " + std::string(49, '<') + "\r\nGET /log.html HTTP/1.1\r\n\r\n";
  EXPECT_EQ(ajout, bloc + bloc + bloc);
}

TEST(ConsultationJournalHttp, DaysFromTheParameter) {
  const TDateTime aujourdhui = MomentEssai();
  struct Cas {
    const char* d;
    int a, m, j;
  };
  // Four characters of year, two of month and two of day, each replaced by today's part when it is
  // missing or not a number: "xxxx0401" keeps the year 2009 and gives 1 April.
  const Cas cas[] = {
      {"", 2009, 3, 17},       {"20090317", 2009, 3, 17}, {"200801", 2008, 1, 17}, {"2010", 2010, 3, 17},
      {"xxxx0401", 2009, 4, 1}, {"201012xx", 2010, 12, 17}, {"19991231", 1999, 12, 31},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TTraitementRequeteConsultationJournalHttp::DateDemandee(c.d, aujourdhui), EncoderDate(c.a, c.m, c.j)) << c.d;
  // All the parts are numbers here, but month 13, 30 February and year 0 make no date, so they are
  // errors and do not fall back to today.
  for (const char* d : {"20091317", "20090230", "00000317"})
    EXPECT_THROW(TTraitementRequeteConsultationJournalHttp::DateDemandee(d, aujourdhui), EConvertError) << d;
}

// Node runs the written page: every line alone with a stub, then the page's
// own table.
struct LecturePageLog {
  // An event keeps nine fields: time, address, method, path, status and the four extra ones. A
  // table row puts two before them, the first being its colour, so its status is field 6 and its
  // message field 10.
  std::vector<std::vector<std::string>> evenements, rangees, ip;
  // Collects the output lines that have no known form; a caller checks that it is empty before it
  // trusts the lists.
  std::string erreur;
};

LecturePageLog LireLogAvecNode(const std::string& fichier, const std::string& formulaire, const std::string& ip) {
  LecturePageLog r;
  // The arguments stand between single quotes for the shell, so none of them may contain one.
  // Node's error output is joined to the normal output and so ends up in erreur.
  std::string commande = CommandeEnfant("node " + std::string(DossierSource()) + "/host/tests/tools/lire_log_http.js '" +
                                        fichier + "' '" + formulaire + "' '" + ip + "' 2>&1");
  std::string sortie;
  if (!SortieEnfant(commande, sortie)) {
    r.erreur = "node cannot run";
    return r;
  }
  std::istringstream lignes(sortie);
  for (std::string l; std::getline(lignes, l);) {
    std::vector<std::string> champs = ChampsTabules(l);
    // The tag and nine fields make ten. The fields travel in hexadecimal, so a tab or line end
    // inside one cannot split the line.
    if (champs[0] == "E" && champs.size() == 10) {
      for (auto& c : champs) c = DepuisHexa(c);
      r.evenements.emplace_back(champs.begin() + 1, champs.end());
    } else if (champs[0] == "R" && champs.size() == 12) {
      // The decoding starts at 3 because the tag and the two fields before the event's own are
      // sent plain.
      for (size_t i = 3; i < champs.size(); ++i) champs[i] = DepuisHexa(champs[i]);
      r.rangees.emplace_back(champs.begin() + 1, champs.end());
    } else if (champs[0] == "IP" && champs.size() == 4) {
      r.ip.emplace_back(champs.begin() + 1, champs.end());
    } else {
      r.erreur += l + "\n";
    }
  }
  return r;
}

TEST_F(JournauxHttpDuJour, NodeRunsEveryLineAndThePagesTable) {
  log->SetActif(true);
  // Paths that try to leave the script string, the script element or the page's markup, beside an
  // accented one and one with a backslash.
  const std::vector<std::string> chemins = {
      "/manuel", "/\");alert(1);//", "/x</SCRIPT><SCRIPT>alert(2)</SCRIPT>", "/'+alert(3)+'", "/%E9t%E9",
      "/a\\b", "/%0D%0Aalert(4)", "/<!--"};
  for (size_t i = 0; i < chemins.size(); ++i) {
    // Requests are one minute apart, so the path at index 2 is logged at 14:07:09; the time window
    // below relies on this.
    moment = MomentEssai() + EncoderTemps(0, static_cast<int>(i), 0, 0);
    essai.Echanger("GET " + chemins[i] + " HTTP/1.1\r\n\r\n");
  }
  // The failure comes at 14:35:09, well after the other lines.
  moment = MomentEssai() + EncoderTemps(0, 30, 0, 0);
  essai.Echanger("GET /echec HTTP/1.1\r\n\r\n");
  // Sorted by Statut: the colour changes with the status.
  LecturePageLog lu = LireLogAvecNode(FichierLog(), "{\"Trier\": {\"selectedIndex\": 4}, \"IP0\": {\"value\": \"127.*\"}}",
                                      "[[\"10.0.*\", \"10.0.3.4\"], [\"10.0\", \"10.0.3.4\"], [\"10.1.*\", \"10.0.3.4\"],"
                                      " [\"10.0.3.4\", \"10.0.3.4\"], [\"10.0.3.4.5\", \"10.0.3.4\"], [\"*\", \"1.2.3.4\"]]");
  ASSERT_EQ(lu.erreur, "");
  // One event for each path, plus the failure.
  ASSERT_EQ(lu.evenements.size(), chemins.size() + 1);
  for (size_t i = 0; i < lu.evenements.size(); ++i) {
    const auto& e = lu.evenements[i];
    EXPECT_EQ(e[1], "127.0.0.1");
    EXPECT_EQ(e[2], "GET");
    if (i < chemins.size()) {
      // The path must come back as it was sent, with its percent codes undecoded; the one change
      // is each slash turned into a backslash.
      std::string attendu = chemins[i];
      for (char& c : attendu)
        if (c == '/') c = '\\';
      EXPECT_EQ(e[3], attendu) << i;
    }
  }
  EXPECT_EQ(lu.evenements.back()[8], "<b>x</b> & \"y\"");
  ASSERT_EQ(lu.rangees.size(), lu.evenements.size());
  std::vector<std::string> statuts, couleurs;
  for (const auto& r : lu.rangees) {
    statuts.push_back(r[6]);
    couleurs.push_back(r[0]);
    EXPECT_EQ(r[1], "1");
  }
  ASSERT_EQ(statuts.front(), "200");
  EXPECT_EQ(statuts.back(), "500");
  // The colour must change exactly where the status does, so rows of equal status share one.
  for (size_t i = 1; i < statuts.size(); ++i)
    EXPECT_EQ(couleurs[i] != couleurs[i - 1], statuts[i] != statuts[i - 1]) << i;
  // Within one status, arrival order.
  EXPECT_EQ(lu.rangees.back()[10], "<b>x</b> & \"y\"");
  EXPECT_EQ(lu.ip, (std::vector<std::vector<std::string>>{{"10.0.*", "10.0.3.4", "true"},
                                                         {"10.0", "10.0.3.4", "true"},
                                                         {"10.1.*", "10.0.3.4", "false"},
                                                         {"10.0.3.4", "10.0.3.4", "true"},
                                                         {"10.0.3.4.5", "10.0.3.4", "false"},
                                                         {"*", "1.2.3.4", "true"}}));
  // Hidden rows: only the failure matches its criteria.
  lu = LireLogAvecNode(FichierLog(), "{\"Masquer\": {\"checked\": true}, \"Statut2\": {\"value\": \"500\"}}", "[]");
  ASSERT_EQ(lu.erreur, "");
  ASSERT_EQ(lu.rangees.size(), 1u);
  EXPECT_EQ(lu.rangees[0][6], "500");
  // A time window: minutes 2 to 4.
  lu = LireLogAvecNode(FichierLog(),
                       "{\"HeureDeb\": {\"value\": \"14\"}, \"MinuteDeb\": {\"value\": \"7\"}, \"HeureFin\": {\"value\": "
                       "\"14\"}, \"MinuteFin\": {\"value\": \"9\"}}",
                       "[]");
  ASSERT_EQ(lu.erreur, "");
  // 14:07:09, 14:08:09 and 14:09:09: the last minute counts to its end, beyond its first second.
  ASSERT_EQ(lu.rangees.size(), 3u);
  EXPECT_EQ(lu.rangees[0][2], "14:07:09");
}

// A real browser loads the day's page from the viewer: every answer is a row,
// and no request text runs as script.
TEST_F(JournauxHttpDuJour, ABrowserShowsEveryRowAndRunsNoInjectedScript) {
  log->SetActif(true);
  // Were one of these texts to run, it would set the attribute data-pwn on the page's body, which
  // the dumped page would then show. The paths hold no space, since a space would end the path in
  // the request line; the image tag separates its attributes with slashes instead.
  const std::vector<std::string> chemins = {
      "/manuel",
      "/\");document.body.setAttribute(\"data-pwn\",\"1\");//",
      "/x</SCRIPT><SCRIPT>document.body.setAttribute(\"data-pwn\",\"2\")</SCRIPT>",
      "/<img/src=x/onerror=document.body.setAttribute('data-pwn','3')>",
      "/'+document.body.setAttribute('data-pwn','4')+'",
      "/%E9t%E9%3C%2FSCRIPT%3E"};
  for (const std::string& c : chemins) essai.Echanger("GET " + c + " HTTP/1.1\r\n\r\n");
  essai.Echanger("GET /echec HTTP/1.1\r\n\r\n");
  const size_t lignes = chemins.size() + 1;
  // Kept beside the test program, wherever it runs from.
  const std::string image =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "journal_http_chromium.png").string();
  std::string dom;
  // Stays -1 if the browser's command cannot be started, so the check after the exchange fails.
  int statut = -1;
  // The browser runs from the client function, so the server can answer it meanwhile.
  AvecClient([&] {
    std::string adresse = "http://127.0.0.1:" + std::to_string(essai.port) + "/log.html?d=20090317";
    std::string options = "--headless --no-sandbox --disable-gpu --no-first-run --disable-extensions "
                          "--user-data-dir=" + dossier.Chemin() + "/chromium ";
    std::string commande = CommandeEnfant("timeout 120 chromium " + options + "--dump-dom '" + adresse + "' 2>/dev/null");
    FILE* p = popen(commande.c_str(), "r");
    if (!p) return;
    char t[4096];
    // Read to the end before pclose, so the browser is not left writing to a closed pipe.
    for (size_t n; (n = std::fread(t, 1, sizeof t, p)) > 0;) dom.append(t, n);
    statut = pclose(p);
    // A second run takes the picture for a human reader; its result is ignored, and the checks
    // rest on the first run.
    std::system(CommandeEnfant("timeout 120 chromium " + options + "--window-size=1400,900 --screenshot='" + image +
                               "' '" + adresse + "' >/dev/null 2>&1")
                    .c_str());
  });
  ASSERT_EQ(statut, 0) << dom;
  size_t rangees = 0;
  // Counts the styled row tags that the page's script has built in the dumped document.
  for (size_t p = dom.find("<tr style="); p != std::string::npos; p = dom.find("<tr style=", p + 1)) ++rangees;
  EXPECT_EQ(rangees, lignes) << dom;
  // The equals sign matters: the request texts shown in the page contain the word data-pwn too,
  // but followed by a quote and a comma. With the equals sign it is a real attribute, set by a
  // script that ran.
  EXPECT_EQ(dom.find("data-pwn=\""), std::string::npos) << dom;
  // The brackets come back as entities, so the browser holds the path as text and not as elements.
  EXPECT_NE(dom.find("\\x&lt;\\SCRIPT&gt;&lt;SCRIPT&gt;"), std::string::npos) << dom;
  EXPECT_NE(dom.find("&lt;b&gt;x&lt;/b&gt; &amp; \"y\""), std::string::npos) << dom;
  std::printf("screenshot: %s\n", image.c_str());
}

}  // namespace
}  // namespace tq

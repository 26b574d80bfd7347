/*
 * Checks the response object's status setters and the compression helpers by comparing their
 * results with fixed tables and with a Python reference. Setters run on a response that already
 * holds a body, which shows whether a status replaces, clears or keeps it. Accept-Encoding values
 * are parsed into an ordered list of names. Compressed bodies must equal the reference byte for
 * byte, so a result that merely inflates to the same text is not enough.
 */
#include "host/http/reponse_http.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "host/http/compression_http.h"

namespace tq {
namespace {

// Nothing is escaped here: a case whose message has markup must pass the text already escaped, as
// it should appear in the page. The title is written twice, in TITLE and in H1.
std::string PageHttp(const std::string& titre, const std::string& message) {
  return "<HTML><HEAD><TITLE>" + titre + "</TITLE></HEAD><BODY><H1>" + titre + "</H1>" + message + "<P></BODY></HTML>";
}

TEST(ReponseHttp, FreshAnswerAndFixedPages) {
  TReponseHttp r(true);
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Raison, "OK");
  EXPECT_EQ(r.TypeContenu, "text/html");
  EXPECT_EQ(r.Charset, "ISO-8859-1");
  EXPECT_EQ(r.Connexion, "Keep-Alive");
  EXPECT_EQ(TReponseHttp(false).Connexion, "Close");
  EXPECT_TRUE(r.Corps.empty());

  struct Cas {
    // Takes the response by reference so that one loop can run setters with different parameters.
    std::function<void(TReponseHttp&)> definir;
    int statut;
    std::string raison, corps;
  };
  // The generic setters add their first argument to the hundred of their class: 18 gives 418, 4
  // gives 204, 2 gives 302 and 3 gives 503. Raison keeps the raw text, while the page carries the
  // escaped form. An expected body of "avant" means the setter left the body alone, as the 200 and
  // 204 rows do; the 304 row clears it.
  const Cas cas[] = {
      {[](TReponseHttp& r) { r.DefinirOK(); }, 200, "OK", "avant"},
      {[](TReponseHttp& r) { r.DefinirNonModifie(); }, 304, "Not Modified", ""},
      {[](TReponseHttp& r) { r.DefinirNonAutorise("Basic realm=\"x\""); }, 401, "Unauthorized",
       PageHttp("Unauthorized", "The request requires user authentication.")},
      {[](TReponseHttp& r) { r.DefinirInterdit(); }, 403, "Forbidden",
       PageHttp("Forbidden", "The HTTP server understood the request, but is refusing to fulfill it.")},
      {[](TReponseHttp& r) { r.DefinirNonTrouve(); }, 404, "Not Found",
       PageHttp("Not Found", "The server has not found anything matching the requested address (URI) ( not found ).")},
      {[](TReponseHttp& r) { r.DefinirErreurInterne("<script>&"); }, 500, "Internal Server Error",
       PageHttp("Internal Server Error",
                "The HTTP server encountered an unexpected condition which prevented it from fulfilling the "
                "request.<BR>&lt;script&gt;&amp;")},
      {[](TReponseHttp& r) { r.DefinirErreurClient(18, "I'm <a> teapot", "\"tea\""); }, 418, "I'm <a> teapot",
       PageHttp("I'm &lt;a&gt; teapot", "&quot;tea&quot;")},
      {[](TReponseHttp& r) { r.DefinirSucces(4, "No Content", ""); }, 204, "No Content", "avant"},
      {[](TReponseHttp& r) { r.DefinirRedirection(2, "Found", "ailleurs"); }, 302, "Found", PageHttp("Found", "ailleurs")},
      {[](TReponseHttp& r) { r.DefinirErreurServeur(3, "Service Unavailable", "x"); }, 503, "Service Unavailable",
       PageHttp("Service Unavailable", "x")},
  };
  for (const Cas& c : cas) {
    TReponseHttp r(false);
    // A body set beforehand tells a setter that clears it from one that never touches it; an empty
    // start would make both look alike.
    r.Corps = "avant";
    c.definir(r);
    EXPECT_EQ(r.Statut, c.statut);
    EXPECT_EQ(r.Raison, c.raison);
    EXPECT_EQ(r.Corps, c.corps) << c.statut;
    EXPECT_EQ(r.Charset, "") << c.statut;  // every status setter empties it
  }
  // The challenge goes into its own field and not into the page, so the table above cannot see it.
  TReponseHttp a(false);
  a.DefinirNonAutorise("Basic realm=\"x\"");
  EXPECT_EQ(a.AuthentificationWWW, "Basic realm=\"x\"");
}

TEST(CompressionHttp, AcceptedEncodingsInOrder) {
  struct Cas {
    const char* valeur;
    std::vector<std::string> noms;
  };
  // Names come out by falling quality, a missing q counts as 1, and equal qualities keep their
  // written order: a 0.5, b 1, c 0.5, d 1 gives b, d, a, c. Entries with a zero, negative or
  // unreadable quality are dropped, as are empty ones. Other parameters are ignored, and the case
  // of a name is kept.
  const Cas cas[] = {
      {"gzip;q=1.0, deflate;q=0.5", {"gzip", "deflate"}},
      {"deflate;q=0.5, gzip", {"gzip", "deflate"}},
      {"a;q=0.5, b, c;q=0.5, d;q=1", {"b", "d", "a", "c"}},
      {"deflate;q=0, gzip;q=0.0", {}},
      {"deflate;q=-1, br", {"br"}},
      {" deflate ; level=1 ; q=0.3 , , identity", {"identity", "deflate"}},
      {"deflate;q=abc", {}},
      {"", {}},
      {"Deflate", {"Deflate"}},
  };
  for (const Cas& c : cas) {
    std::vector<std::string> noms;
    for (const TFormatCompressionHttp& f : LireFormatsCompression(c.valeur)) noms.push_back(f.Nom);
    EXPECT_EQ(noms, c.noms) << c.valeur;
  }
  EXPECT_DOUBLE_EQ(LireFormatsCompression("x;q=0.25")[0].Qualite, 0.25);
}

TEST(CompressionHttp, AgentsAndRawDeflateAgainstPython) {
  auto z = Ref<TZCompresseurHttp>(Nouveau<TZCompresseurHttp>());
  struct Cas {
    const char* encodage;
    const char* agent;
    bool accepte;
  };
  // The encoding name must match in case, but the agent is searched without regard to case. "MSIE
  // 6.0" also refuses 6.01, being a prefix of it. The Safari refusal needs both "Safari" and
  // "Version/4": either one alone is accepted.
  const Cas cas[] = {
      {"deflate", "", true},
      {"Deflate", "", false},
      {"gzip", "", false},
      {"deflate", "Mozilla/4.0 (compatible; msie 6.0)", false},
      {"deflate", "Mozilla/4.0 (compatible; MSIE 6.01)", false},
      {"deflate", "Mozilla/4.0 (compatible; MSIE 8.0)", true},
      {"deflate", "Safari Version/4.1", false},
      {"deflate", "SAFARI VERSION/4", false},
      {"deflate", "Version/4.0", true},
      {"deflate", "Safari/4", true},
  };
  for (const Cas& c : cas) EXPECT_EQ(z->AccepteAgent(c.encodage, c.agent), c.accepte) << c.encodage << " " << c.agent;

  std::string texte;
  // The numbers vary from line to line (0, 919, 838...) and repeat after 1000 lines, which gives
  // the compressor long matches broken by changing digits.
  for (int i = 0; i < 5000; ++i) texte += "<ligne numero=\"" + std::to_string(i * 7919 % 1000) + "\">Cours</ligne>\n";
  // The last body is one zero byte, so its length must come from the string and not from a
  // terminator.
  for (const std::string& corps : {std::string("Manuel"), texte, std::string(1, '\0')}) {
    // Compression happens in place; the copy leaves the original for the reference script.
    std::string c = corps;
    z->Compresser(c);
    std::vector<std::string> attendu = LignesPython("reference_http.py", "deflate", corps, "host/tests/tools");
    ASSERT_EQ(attendu.size(), 1u);
    std::string hex = Hex(c);
    // The spaces and letter case of the hex dump are removed so that the bytes alone are compared.
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    for (char& ch : hex) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(hex, attendu[0]) << corps.size();
  }
}

}  // namespace
}  // namespace tq

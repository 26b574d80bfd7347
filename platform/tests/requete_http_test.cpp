/*
 * Feeds byte strings to the reader of HTTP request headers and to the decoder of chunked bodies,
 * and compares the state, status and fields they give. Both can be called again while they answer
 * Incomplet, but they are fed differently: the reader gets all the bytes of the header gathered so
 * far on each call, the decoder just the new ones. Either must be reset before it starts on
 * another input. Most tests are tables in which a status of 0 stands for an accepted input, and
 * the last one feeds both with seeded random bytes.
 */
#include "platform/http/requete_http.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tq {
namespace {

// Keeps together what the reader depends on. The limits are declared before the reader, which must
// also see changes made to them after its construction, as LimitsAndControlCharacters makes them.
// The bytes stay in octets because the request's fields are views into them: they hold until the
// next Lire.
struct Lecture {
  TLimitesHttp limites;
  std::string octets;
  TLecteurRequeteHttp lecteur{limites, "8080"};
  TLecteurRequeteHttp::TEtat Lire(std::string s) {
    octets = std::move(s);
    // Lets one Lecture read several unrelated requests, even after a refusal.
    lecteur.Reinitialiser();
    return lecteur.Lire(octets.data(), octets.size());
  }
};

TEST(RequeteHttp, RequestLineSplitAndVersionRule) {
  struct Cas {
    const char* ligne;
    const char* methode;
    const char* chemin;
    const char* parametres;
    const char* version;
  };
  // The method and the version are put in capitals, and the first question mark splits the target:
  // "/manuel?x=1&y=?2" gives "/manuel" and "x=1&y=?2". A version that does not have the form
  // HTTP/1.x counts as 1.0 rather than as an error.
  const Cas cas[] = {
      {"GET /wsdl HTTP/1.1", "GET", "/wsdl", "", "HTTP/1.1"},
      {"get /manuel?x=1&y=?2 http/1.1", "GET", "/manuel", "x=1&y=?2", "HTTP/1.1"},
      {"POST /soap", "POST", "/soap", "", "HTTP/1.0"},                 // no version
      {"GET / HTTP/1.10", "GET", "/", "", "HTTP/1.0"},                 // 9 characters
      {"GET / XTTP/1.1", "GET", "/", "", "HTTP/1.0"},                  // no "HTTP/"
      {"GET / HTTP/1.0", "GET", "/", "", "HTTP/1.0"},
      {"GET / HTTP/1.2", "GET", "/", "", "HTTP/1.1"},                  // answered in the one we speak
      {"GET / HTTP/1.9", "GET", "/", "", "HTTP/1.1"},
      {"GET  /a   HTTP/1.1  ", "GET", "/a", "", "HTTP/1.1"},           // runs of blanks
      {"GET / HTTP/1.1 extra", "GET", "/", "", "HTTP/1.0"},            // the rest is the version
      {"DELETE", "DELETE", "", "", "HTTP/1.0"},
  };
  for (const Cas& c : cas) {
    Lecture l;
    ASSERT_EQ(l.Lire(std::string(c.ligne) + "\r\n\r\n"), TLecteurRequeteHttp::Complet) << c.ligne;
    const TRequeteHttp& r = l.lecteur.Requete();
    EXPECT_EQ(r.Methode, c.methode) << c.ligne;
    EXPECT_EQ(r.Chemin, c.chemin) << c.ligne;
    EXPECT_EQ(r.Parametres, c.parametres) << c.ligne;
    EXPECT_EQ(r.Version, c.version) << c.ligne;
  }
}

// Host goes into addresses the server writes (its description): one value,
// and only a host with an optional port.
TEST(RequeteHttp, VersionAndHostRefusals) {
  struct Cas {
    std::string requete;
    int statut;  // 0: accepted
    const char* nom;
    const char* port;
  };
  // A major version other than 1 gets 505. A second Host is refused even when it repeats the
  // first. A port must be a whole number from 1 to 65535, and a colon with nothing after it is
  // refused, yet an empty Host passes and takes the server's port. Brackets stay part of an IPv6
  // name.
  const Cas cas[] = {
      {"GET / HTTP/9.9\r\n", 505, "", ""},
      {"GET / HTTP/2.0\r\n", 505, "", ""},
      {"GET / HTTP/0.9\r\n", 505, "", ""},
      {"GET / HTTP/1.1\r\nHost: a.example\r\nHost: b.example\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: a\r\nhost: a\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: evil.example:99999\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: evil.example:0\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: evil.example:\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: evil.example:80x\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: a b\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: a/b\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: \"><x\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: u@h\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: [::1\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: [zz]\r\n", 400, "", ""},
      {"GET / HTTP/1.1\r\nHost: h.example:65535\r\n", 0, "h.example", "65535"},
      {"GET / HTTP/1.1\r\nHost: 10.0.0.1:1\r\n", 0, "10.0.0.1", "1"},
      {"GET / HTTP/1.1\r\nHost: [::1]:8443\r\n", 0, "[::1]", "8443"},
      {"GET / HTTP/1.1\r\nHost: [fe80::1]\r\n", 0, "[fe80::1]", "8080"},
      {"GET / HTTP/1.1\r\nHost:\r\n", 0, "", "8080"},
  };
  for (const Cas& c : cas) {
    Lecture l;
    // The cases leave out the empty line that ends the header; it is added here.
    const TLecteurRequeteHttp::TEtat e = l.Lire(c.requete + "\r\n");
    if (c.statut) {
      EXPECT_EQ(e, TLecteurRequeteHttp::Refuse) << c.requete;
      EXPECT_EQ(l.lecteur.Statut(), c.statut) << c.requete;
      // A refused request has no host or port to compare.
      continue;
    }
    ASSERT_EQ(e, TLecteurRequeteHttp::Complet) << c.requete;
    EXPECT_EQ(l.lecteur.Requete().HoteNom, c.nom) << c.requete;
    EXPECT_EQ(l.lecteur.Requete().HotePort, c.port) << c.requete;
  }
}

TEST(RequeteHttp, HeaderFieldsLinesAndSizes) {
  Lecture l;
  std::string entete =
      "POST /soap HTTP/1.1\r\n"
      "Host: serveur.example:8081\r\n"
      "content-type:   text/xml; charset=utf-8  \r\n"
      "Content-Length: 12\r\n"
      "SOAPAction: \"urn:x#Lire\"\r\n"
      "sans deux-points\n"  // kept, LF alone ends it
      "Authorization: Basic YWJj\r\n"
      "Expect: 100-Continue\r\n"
      "User-Agent: essai\r\n"
      "\r\n";
  // Three bytes of empty lines come before the request line, and a piece of the body follows the
  // header.
  std::string octets = "\r\n\n" + entete + "corps";
  ASSERT_EQ(l.Lire(octets), TLecteurRequeteHttp::Complet);
  const TRequeteHttp& r = l.lecteur.Requete();
  // The skipped empty lines count as consumed but not as header size, and the body is left for the
  // caller.
  EXPECT_EQ(l.lecteur.Consomme(), 3 + entete.size());
  EXPECT_EQ(r.TailleEntete, entete.size());
  // The request line is not in this list: Host is at index 0, so the line without a colon is at 4.
  ASSERT_EQ(r.LignesEntete.size(), 8u);
  EXPECT_EQ(r.LignesEntete[4], "sans deux-points");
  // The named fields are trimmed, while Valeur below returns what follows the colon as it came,
  // leading blank included.
  EXPECT_EQ(r.ContentType, "text/xml; charset=utf-8");
  EXPECT_EQ(r.ContentLength, 12);
  EXPECT_EQ(r.Host, "serveur.example:8081");
  EXPECT_EQ(r.HoteNom, "serveur.example");
  EXPECT_EQ(r.HotePort, "8081");
  EXPECT_EQ(r.Authorization, "Basic YWJj");
  EXPECT_EQ(r.UserAgent, "essai");
  EXPECT_TRUE(r.Continuer);
  EXPECT_FALSE(r.Morceaux);
  EXPECT_EQ(r.Valeur("soapaction"), " \"urn:x#Lire\"");
  EXPECT_TRUE(r.Contient("SOAPACTION"));
  EXPECT_FALSE(r.Contient("Cookie"));
  // The eight header lines and the request line; the empty lines around them are not counted.
  EXPECT_EQ(l.lecteur.NombreLignes(), 9u);

  // Without a port in Host, the server's own.
  ASSERT_EQ(l.Lire("GET / HTTP/1.1\r\nHost: h\r\n\r\n"), TLecteurRequeteHttp::Complet);
  EXPECT_EQ(l.lecteur.Requete().HoteNom, "h");
  EXPECT_EQ(l.lecteur.Requete().HotePort, "8080");
}

TEST(RequeteHttp, KeepAliveTable) {
  struct Cas {
    const char* version;
    const char* connexion;  // null: no header
    bool garder;
  };
  // A connection stays open just when the client asks for it, in HTTP/1.1 too, although that
  // version keeps connections by default. With 1.0 the header must say keep-alive; with 1.1
  // another value such as "upgrade" also keeps it, and "close" does not.
  const Cas cas[] = {
      {"HTTP/1.0", "keep-alive", true}, {"HTTP/1.0", "Keep-Alive", true}, {"HTTP/1.0", "close", false},
      {"HTTP/1.0", nullptr, false},     {"HTTP/1.1", "keep-alive", true}, {"HTTP/1.1", "upgrade", true},
      {"HTTP/1.1", "CLOSE", false},     {"HTTP/1.1", nullptr, false},     {"HTTP/1.9", "keep-alive", true},
  };
  for (const Cas& c : cas) {
    Lecture l;
    std::string s = std::string("GET / ") + c.version + "\r\n";
    if (c.connexion) s += std::string("Connection: ") + c.connexion + "\r\n";
    ASSERT_EQ(l.Lire(s + "\r\n"), TLecteurRequeteHttp::Complet);
    // A null pointer must not be streamed, hence the dash.
    EXPECT_EQ(l.lecteur.Requete().GarderOuverte, c.garder) << c.version << " " << (c.connexion ? c.connexion : "-");
  }
}

TEST(RequeteHttp, ContentLengthRules) {
  struct Cas {
    const char* lignes;
    int statut;  // 0: accepted
    int64_t longueur;
  };
  // The default limit is 16777216 bytes, and one more gives 413. So does 2147483647, the largest
  // 32-bit number, while 2147483648 is no longer taken as a number and gives 400. Repeated lengths
  // are compared by value, so 5 and 05 agree. A length next to Transfer-Encoding is refused
  // because the two could disagree on where the body ends.
  const Cas cas[] = {
      {"Content-Length: 42\r\n", 0, 42},
      {"Content-Length:  7 \r\n", 0, 7},
      {"Content-Length: abc\r\n", 400, 0},  // only a plain decimal number
      {"Content-Length: 4x\r\n", 400, 0},
      {"Content-Length: 5, 6\r\n", 400, 0},
      {"Content-Length: 0x10\r\n", 400, 0},
      {"Content-Length: 1e3\r\n", 400, 0},
      {"Content-Length: 1 2\r\n", 400, 0},
      {"Content-Length:\r\n", 400, 0},
      {"Content-Length: 2147483647\r\n", 413, 0},
      {"Content-Length: 2147483648\r\n", 400, 0},
      {"Content-Length: 99999999999999999999999\r\n", 400, 0},
      {"Content-Length: -1\r\n", 400, 0},
      {"Content-Length: +5\r\n", 400, 0},
      {"Content-Length: 5\r\nContent-Length: 05\r\n", 0, 5},
      {"Content-Length: 5\r\nContent-Length: 6\r\n", 400, 0},
      {"Content-Length: 16777216\r\n", 0, 16777216},
      {"Content-Length: 16777217\r\n", 413, 0},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400, 0},
      {"Transfer-Encoding: gzip\r\n", 501, 0},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400, 0},
      {"Content-Length : 5\r\n", 400, 0},  // a blank before the colon
  };
  for (const Cas& c : cas) {
    Lecture l;
    // No body is sent: Complet refers to the header alone.
    auto etat = l.Lire(std::string("POST / HTTP/1.1\r\n") + c.lignes + "\r\n");
    if (c.statut) {
      EXPECT_EQ(etat, TLecteurRequeteHttp::Refuse) << c.lignes;
      EXPECT_EQ(l.lecteur.Statut(), c.statut) << c.lignes;
    } else {
      ASSERT_EQ(etat, TLecteurRequeteHttp::Complet) << c.lignes;
      EXPECT_EQ(l.lecteur.Requete().ContentLength, c.longueur) << c.lignes;
    }
  }
}

TEST(RequeteHttp, LimitsAndControlCharacters) {
  Lecture l;
  // Small limits, so that each case below passes one of them with little text. They are changed
  // after the reader was built and apply from the next Lire.
  l.limites.LigneRequeteMax = 100;
  l.limites.LigneEnteteMax = 50;
  l.limites.LignesEnteteMax = 3;
  l.limites.EnteteMax = 120;
  // 5 + 86 + 9 bytes: exactly the limit, which does not count the line end.
  std::string ok = "GET /" + std::string(86, 'a') + " HTTP/1.1";  // 100 bytes
  EXPECT_EQ(l.Lire(ok + "\r\n\r\n"), TLecteurRequeteHttp::Complet);
  struct Cas {
    std::string octets;
    int statut;
  };
  // Each case goes past one limit. "X: " and 48 letters make 51 bytes against 50. The three lines
  // of 43 bytes respect the limits on length and number, but with the request line the header has
  // 153 bytes against 120. The zero byte needs an explicit length, or the string would end before
  // it.
  const Cas cas[] = {
      {ok + "b\r\n\r\n", 414},
      {ok + "bb", 414},  // refused before its end arrives
      {"GET / HTTP/1.1\r\nX: " + std::string(48, 'v') + "\r\n\r\n", 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(60, 'v'), 431},
      {"GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\n", 431},
      {"GET / HTTP/1.1\r\nA: " + std::string(40, 'v') + "\r\nB: " + std::string(40, 'v') + "\r\nC: " +
           std::string(40, 'v') + "\r\n\r\n",
       431},
      {std::string("GET /\0 HTTP/1.1\r\n\r\n", 20), 400},
      {"GET / HTTP/1.1\r\nX: a\x01z\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nX: a\rz\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nX: a\x7Fz\r\n\r\n", 400},
      {std::string(200, '\n'), 400},  // endless empty lines
  };
  // The same reader takes every case, so a refusal must leave nothing behind for the next one.
  for (const Cas& c : cas) {
    EXPECT_EQ(l.Lire(c.octets), TLecteurRequeteHttp::Refuse) << c.octets.substr(0, 40);
    EXPECT_EQ(l.lecteur.Statut(), c.statut) << c.octets.substr(0, 40);
  }
  // A tab and bytes of code page 1252 are allowed in values.
  EXPECT_EQ(l.Lire("GET / HTTP/1.1\r\nX: a\tb\xE9\r\n\r\n"), TLecteurRequeteHttp::Complet);
  // Bytes above 0x7F are handed on unchanged, not converted.
  EXPECT_EQ(l.lecteur.Requete().LignesEntete[0], "X: a\tb\xE9");
}

TEST(RequeteHttp, ByteByByteGivesTheSameRequest) {
  const std::string s = "POST /soap?a=b HTTP/1.1\r\nHost: h:1\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\nabc";
  TLimitesHttp limites;
  TLecteurRequeteHttp lecteur(limites, "80");
  std::string octets;
  TLecteurRequeteHttp::TEtat etat = TLecteurRequeteHttp::Incomplet;
  size_t i = 0;
  for (; i < s.size() && etat == TLecteurRequeteHttp::Incomplet; ++i) {
    octets += s[i];
    // The reader may keep no pointer between two calls, since the earlier copy is gone by then.
    std::string copie = octets;  // a new address each time
    etat = lecteur.Lire(copie.data(), copie.size());
    if (etat == TLecteurRequeteHttp::Complet) {
      // Checked inside the loop because the fields point into copie, which ends with this pass.
      EXPECT_EQ(lecteur.Requete().Chemin, "/soap");
      EXPECT_EQ(lecteur.Requete().Parametres, "a=b");
      EXPECT_EQ(lecteur.Requete().ContentLength, 3);
      EXPECT_TRUE(lecteur.Requete().GarderOuverte);
    }
  }
  EXPECT_EQ(etat, TLecteurRequeteHttp::Complet);
  // The header is complete at the last byte of its empty line, so the three bytes of the body are
  // neither fed nor consumed.
  EXPECT_EQ(lecteur.Consomme(), s.size() - 3);
  EXPECT_EQ(i, s.size() - 3);
}

// Feeds the decoder pieces of pas bytes until it has finished or refused, and adds up the bytes it
// used. With "0\r\n\r\nGET" and pas 3, the first piece is used whole and the second just for its
// first two bytes, so utilises is 5 and "GET" remains. pas must be at least 1, or the loop would
// not advance.
std::string Decoder(TDecodeurMorceaux& d, const std::string& octets, size_t pas, TDecodeurMorceaux::TEtat& etat,
                    size_t& utilises) {
  std::string corps;
  d.Reinitialiser();
  etat = TDecodeurMorceaux::Incomplet;
  utilises = 0;
  for (size_t i = 0; i < octets.size() && etat == TDecodeurMorceaux::Incomplet; i += pas) {
    size_t lu = 0;
    size_t n = std::min(pas, octets.size() - i);
    etat = d.Lire(octets.data() + i, n, &corps, lu);
    utilises += lu;
    if (etat == TDecodeurMorceaux::Incomplet) {
      // While it needs more, the decoder must have taken the whole piece: the next call does not
      // offer those bytes again.
      EXPECT_EQ(lu, n);
    }
  }
  return corps;
}

TEST(RequeteHttp, ChunkedBody) {
  TLimitesHttp limites;
  // Low enough for the cases to reach it, and set before the decoder is built.
  limites.CorpsMax = 20;
  TDecodeurMorceaux d(limites);
  struct Cas {
    std::string octets;
    int statut;
    const char* corps;
  };
  // Chunk sizes are hexadecimal: 15 is 21 bytes, one above the limit, and is refused at its size
  // line before any data. The last case adds 10 and 11 to reach the same total. "GET" stands for
  // the next request on the connection, which must stay unread.
  const Cas cas[] = {
      {"5\r\nhello\r\n6;nom=val\r\n world\r\n0\r\n\r\nGET", 0, "hello world"},
      {"A\nabcdefghij\n0\nX-Somme: 1\nY: 2\n\nGET", 0, "abcdefghij"},  // bare LF, trailers
      {"0\r\n\r\nGET", 0, ""},
      {"5 ; x\r\nhello\r\n0\r\n\r\nGET", 0, "hello"},
      {"g\r\n", 400, nullptr},
      {"\r\n", 400, nullptr},
      {"5x\r\n", 400, nullptr},
      {"5\r\nhelloX\r\n", 400, nullptr},
      {"10000000000000000\r\n", 400, nullptr},  // overflows 64 bits
      {"15\r\n", 413, nullptr},
      {"a\r\n0123456789\r\nb\r\n", 413, nullptr},  // the total passes the limit
  };
  for (const Cas& c : cas) {
    // One byte at a time, pieces that cut across sizes and line ends, and all at once must give
    // the same result.
    for (size_t pas : {size_t{1}, size_t{3}, c.octets.size()}) {
      TDecodeurMorceaux::TEtat etat;
      size_t utilises;
      std::string corps = Decoder(d, c.octets, pas, etat, utilises);
      if (c.statut) {
        EXPECT_EQ(etat, TDecodeurMorceaux::Refuse) << c.octets << " / " << pas;
        EXPECT_EQ(d.Statut(), c.statut) << c.octets << " / " << pas;
      } else {
        ASSERT_EQ(etat, TDecodeurMorceaux::Complet) << c.octets << " / " << pas;
        EXPECT_EQ(corps, c.corps);
        EXPECT_EQ(utilises, c.octets.size() - 3) << "stops before the next request";
      }
    }
  }
  // Dropped data still counts against the limit.
  size_t lu;
  // The body is dropped by passing a null pointer. Its first chunk is 0x14, or 20 bytes, exactly
  // the limit, so the next chunk's size of 1 passes it.
  d.Reinitialiser();
  std::string gros = "14\r\n" + std::string(20, 'x') + "\r\n1\r\n";
  EXPECT_EQ(d.Lire(gros.data(), gros.size(), nullptr, lu), TDecodeurMorceaux::Refuse);
  EXPECT_EQ(d.Statut(), 413);
}

TEST(RequeteHttp, SeededRandomBytesNeverOverRead) {
  TLimitesHttp limites;
  limites.LigneRequeteMax = 300;
  limites.LigneEnteteMax = 200;
  limites.EnteteMax = 2000;
  limites.CorpsMax = 5000;
  // A fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 alea(27);
  const std::string alphabet = "GET POST / HTTP/1.1\r\n:Content-Length: 0123456789abcdef;chunked\x01\x7F\xE9";
  for (int essai = 0; essai < 2000; ++essai) {
    size_t n = alea() % 600;
    std::string s(n, ' ');
    // About three bytes in four come from pieces of real requests, so that some inputs get past
    // the first line; the others can be any byte.
    for (char& c : s) c = alea() % 4 ? alphabet[alea() % alphabet.size()] : static_cast<char>(alea());
    TLecteurRequeteHttp lecteur(limites, "1");
    // Fed in random pieces into an exactly sized copy, so that the sanitizers see any over-read.
    size_t donne = 0;
    TLecteurRequeteHttp::TEtat etat = TLecteurRequeteHttp::Incomplet;
    while (donne < n && etat == TLecteurRequeteHttp::Incomplet) {
      donne = std::min(n, donne + 1 + alea() % 64);
      // A vector of exactly this size has no terminating zero after it, as a string would, so even
      // one byte read too far leaves the data.
      std::vector<char> copie(s.begin(), s.begin() + static_cast<long>(donne));
      etat = lecteur.Lire(copie.data(), copie.size());
      if (etat == TLecteurRequeteHttp::Complet) {
        EXPECT_LE(lecteur.Consomme(), donne);
        for (std::string_view l : lecteur.Requete().LignesEntete) EXPECT_LE(l.size(), limites.LigneEnteteMax);
      }
    }
    TDecodeurMorceaux d(limites);
    std::string corps;
    size_t lu;
    std::vector<char> copie(s.begin(), s.end());
    // The count of bytes used is checked just when the input was not refused; the size of the body
    // is checked in both cases.
    if (d.Lire(copie.data(), copie.size(), &corps, lu) != TDecodeurMorceaux::Refuse) {
      EXPECT_LE(lu, n);
    }
    EXPECT_LE(static_cast<int64_t>(corps.size()), limites.CorpsMax);
  }
}

}  // namespace
}  // namespace tq

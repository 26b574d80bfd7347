/*
 * Sends raw HTTP requests to a test server and compares the raw replies, first for a handler that
 * serves files, then for one that echoes a request parameter. The fixture links the file handler
 * to a temporary folder, so a test writes a file there, sets its date and asks for it by name. The
 * parameter test replaces the default POST handler and looks for one value in the query, a form
 * body and a multipart body. The multipart reader is also called directly, to see the file name
 * and the refusals that an echoed value cannot show.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/text/casse.h"
#include "host/http/outils_http.h"
#include "host/tests/serveur_hote_essai.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// Serves the file named by the parameter "f" of the test's folder.
class TFichierEssai : public TTraitementRequeteHttpFichier {
 public:
  explicit TFichierEssai(std::string dossier) : dossier_(std::move(dossier)) {}
  std::string GetNomFichier(TWzConnexionHttp& c) override {
    std::string f = c.GetParametre("f");
    // The two dot names are passed on bare, not joined to the folder, and the handler is expected
    // to answer them with 404.
    return f == "." || f == ".." ? f : dossier_ + "/" + f;
  }

 private:
  std::string dossier_;
};

// Answers the parameter "d" as GetParametre finds it.
class TParametreEssai : public TTraitementRequeteHttp {
 public:
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override {
    flags = hgWillSendMySelf;
    // The brackets make an empty result visible as "[]".
    r.Corps = "[" + c.GetParametre("d") + "]";
  }
};

void DaterFichier(const std::string& chemin, time_t t) {
  // Access and modification times in whole seconds, as an HTTP date carries no fraction.
  timespec temps[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), temps, 0), 0);
}

struct FichierHttp : ::testing::Test {
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_FALSE(dossier.Chemin().empty());
    essai.serveur.Aiguilleur().AjouterLienUrl(0, "fichier", std::make_unique<TFichierEssai>(dossier.Chemin()));
  }
  // Each header in entetes must bring its own line end; the last one added here closes the head.
  std::string Get(const std::string& requete, const std::string& entetes = "") {
    return essai.Echanger("GET " + requete + " HTTP/1.1\r\n" + entetes + "\r\n");
  }
  // Declared before the server, so the folder is destroyed after it.
  TDossierTemporaire dossier{"fichier_http"};
  TServeurHoteEssai essai;
};

TEST_F(FichierHttp, IfModifiedSinceAndTypes) {
  const std::string page = dossier.Chemin() + "/page.html";
  RemplirFichier(page, "<p>page</p>");
  const time_t t0 = 1577880000;  // 2020-01-01 12:00:00 UTC
  DaterFichier(page, t0);
  std::string r = Get("/fichier?f=page.html");
  // The expected date comes from the handler's own function: this checks that header and function
  // agree, not the absolute date.
  const std::string date = FormaterDateHttp(TTraitementRequeteHttpFichier::DateFichierHttp(page));
  EXPECT_EQ(r, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\nConnection: Close\r\n"
               "Last-Modified: " + date + "\r\n\r\n<p>page</p>");

  struct Cas {
    std::string siModifie;
    int statut;
  };
  // A TDateTime counts days, so 1.0 / 24 is one hour before the file's date.
  const std::string plusTot = FormaterDateHttp(TTraitementRequeteHttpFichier::DateFichierHttp(page) - 1.0 / 24);
  std::string minuscule = date;
  // Characters 8 to 10 of an HTTP date are the month, as "Jan" in "Wed, 01 Jan 2020".
  minuscule.replace(8, 3, MinusculesAnsi(date.substr(8, 3)));
  // Spaces around the date and text after it are tolerated. A month in lower case, an unreadable
  // date or an empty one counts as no condition, and the file is sent.
  const Cas cas[] = {
      {date, 304},          {" " + date + " ", 304}, {date + " GMT", 304}, {plusTot, 200},
      {minuscule, 200},     {"n'importe quoi", 200},  {"", 200},
  };
  for (const Cas& c : cas) {
    r = Get("/fichier?f=page.html", "If-Modified-Since: " + c.siModifie + "\r\n");
    if (c.statut == 304)
      EXPECT_EQ(r, "HTTP/1.1 304 Not Modified\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n") << c.siModifie;
    else
      EXPECT_EQ(CorpsReponseHote(r), "<p>page</p>") << c.siModifie;
  }
  // Written again: served again to the same client.
  DaterFichier(page, t0 + 10);
  r = Get("/fichier?f=page.html", "If-Modified-Since: " + date + "\r\n");
  EXPECT_EQ(r.substr(0, 15), "HTTP/1.1 200 OK");

  struct Type {
    const char* nom;
    const char* type;
  };
  // The extension is compared with its case: "pdf" is known, "PDF" falls back to
  // application/binary like a name with no extension.
  const Type types[] = {{"doc.pdf", "application/pdf"}, {"doc.PDF", "application/binary"}, {"a.jpeg", "image/jpeg"},
                        {"sans", "application/binary"}, {"x.wmlscriptc", "application/vnd.wap.wmlscriptc"},
                        {"s.css", "text/css"}};
  for (const Type& t : types) {
    RemplirFichier(dossier.Chemin() + "/" + t.nom, "x");
    r = Get(std::string("/fichier?f=") + t.nom);
    EXPECT_NE(r.find(std::string("\r\nContent-Type: ") + t.type + "\r\n"), std::string::npos) << t.nom << r;
  }
  for (const char* absent : {"absent.html", ".", ".."})
    EXPECT_EQ(Get(std::string("/fichier?f=") + absent).substr(0, 22), "HTTP/1.1 404 Not Found") << absent;
}

TEST_F(FichierHttp, ParametersFromQueryFormAndMultipart) {
  // The POST requests below reach the handler set under 1; the file links for GET were added under
  // 0.
  auto ancien = essai.serveur.Aiguilleur().SetTraitementParDefaut(1, std::make_unique<TParametreEssai>());
  auto post = [&](const std::string& chemin, const std::string& type, const std::string& corps) {
    return CorpsReponseHote(essai.Echanger("POST " + chemin + " HTTP/1.1\r\nContent-Type: " + type +
                                           "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps));
  };
  // The second part puts filename before name, writes the name in upper case and holds a line end
  // inside its value, which must survive while the one before the delimiter is cut.
  const std::string multipart =
      "--XyZ\r\nContent-Disposition: form-data; name=\"autre\"\r\n\r\nnon\r\n"
      "--XyZ\r\nContent-Disposition: form-data; filename=\"d.txt\"; name=\"D\"\r\nContent-Type: text/plain\r\n\r\n"
      "ligne 1\r\nligne 2\r\n--XyZ--\r\n";
  struct Cas {
    std::string chemin, type, corps, attendu;
  };
  // Names match whatever their case, the first of two equal names wins, and the query comes before
  // the body. In the first case %41 becomes "A" and "+" a space. A boundary that differs from the
  // body's finds nothing.
  const Cas cas[] = {
      {"/?a=1&D=x%41+y", "text/plain", "", "[xA y]"},
      {"/?a=1", "application/x-www-form-urlencoded", "b=2&d=%e9t%E9&d=second", "[\xE9t\xE9]"},
      {"/?d=requete", "application/x-www-form-urlencoded", "d=corps", "[requete]"},
      {"/", "multipart/form-data; boundary=XyZ", multipart, "[ligne 1\r\nligne 2]"},
      {"/", "Multipart/Form-Data ; boundary=XyZ", multipart, "[ligne 1\r\nligne 2]"},
      {"/", "multipart/form-data; boundary=Autre", multipart, "[]"},
      {"/", "text/plain", "sans paires", "[]"},
  };
  for (const Cas& c : cas) EXPECT_EQ(post(c.chemin, c.type, c.corps), c.attendu) << c.chemin << " " << c.type;

  std::string valeur, fichier;
  EXPECT_TRUE(TWzConnexionHttp::LireChampsMultipart(multipart, "XyZ", "d", valeur, fichier));
  EXPECT_EQ(valeur, "ligne 1\r\nligne 2");
  EXPECT_EQ(fichier, "d.txt");
  // The start of a name is enough here: "aut" finds the field "autre".
  EXPECT_TRUE(TWzConnexionHttp::LireChampsMultipart(multipart, "XyZ", "aut", valeur, fichier));
  EXPECT_EQ(valeur, "non");
  // The "d.txt" left by the previous call must be cleared for a part without a file name.
  EXPECT_EQ(fichier, "");
  EXPECT_FALSE(TWzConnexionHttp::LireChampsMultipart(multipart, "XyZ", "absent", valeur, fichier));
  // A part cut off before the blank line that ends its headers is not a field.
  EXPECT_FALSE(TWzConnexionHttp::LireChampsMultipart("--XyZ\r\nContent-Disposition: form-data; name=\"d\"", "XyZ", "d",
                                                     valeur, fichier));
  EXPECT_FALSE(TWzConnexionHttp::LireChampsMultipart(multipart, "", "d", valeur, fichier));
}

}  // namespace
}  // namespace tq

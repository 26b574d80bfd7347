/*
 * Tests the HTTP router: how paths are normalised and decoded, in which order routes, filters and
 * defaults answer, and when handlers are freed. The lookup test builds one router step by step,
 * and a counter shared by its handlers shows each destruction, so its expected counts depend on
 * the order of the steps. The last test calls a handler directly, without router or server, to
 * show that a refused access stops it.
 */
#include "host/http/aiguilleur_http.h"

#include <gtest/gtest.h>

#include <string>

#include "host/tests/serveur_hote_essai.h"

namespace tq {
namespace {

// Counts its own destruction.
class TTraitementCompteEssai : public TTraitementTexteEssai {
 public:
  // The counter is borrowed and written by the destructor, so it must outlive each handler given
  // its address.
  TTraitementCompteEssai(std::string texte, int* detruits) : TTraitementTexteEssai(std::move(texte)), detruits_(detruits) {}
  ~TTraitementCompteEssai() override { ++*detruits_; }

 private:
  int* detruits_;
};

class TFiltrePrefixeEssai : public TFiltreTraitementRequeteHttp {
 public:
  TFiltrePrefixeEssai(std::string prefixe, std::unique_ptr<TTraitementRequeteHttp> t)
      : TFiltreTraitementRequeteHttp(0, std::move(t)), prefixe_(std::move(prefixe)) {}
  // substr stops at the end of a short path, so a path shorter than the prefix compares unequal
  // and does not throw.
  bool Accepte(std::string_view chemin) override { return chemin.substr(0, prefixe_.size()) == prefixe_; }

 private:
  std::string prefixe_;
};

TEST(AiguilleurHttp, NormalisationAndDecoding) {
  struct Cas {
    const char* chemin;
    const char* normalise;
  };
  // Lower-casing reaches beyond ASCII, as in Windows-1252: 0xC9 becomes 0xE9 and 0x8C becomes
  // 0x9C. Backslashes turn into slashes and a missing first slash is added, but a double slash
  // stays.
  const Cas cas[] = {
      {"", "/"},           {"wsdl", "/wsdl"},       {"/WSDL", "/wsdl"},   {"\\Wsdl", "/wsdl"},
      {"a\\B\\c", "/a/b/c"}, {"/\xC9T\xC9", "/\xE9t\xE9"}, {"/\x8C\x8A", "/\x9C\x9A"}, {"//x", "//x"},
  };
  for (const Cas& c : cas) EXPECT_EQ(NormaliserCheminUrl(c.chemin), c.normalise) << c.chemin;
  // Decoding keeps '+' and copies a malformed escape as it stands. In "/%%41" the first '%' is not
  // followed by two hexadecimal digits, so it stays, and "%41" after it gives 'A'.
  const Cas decodes[] = {
      {"/%77sdl", "/wsdl"}, {"/a%2Fb", "/a/b"}, {"/a+b", "/a+b"}, {"/x%", "/x%"},   {"/x%4", "/x%4"},
      {"/%zz", "/%zz"},     {"/%41%42", "/AB"}, {"%e9", "\xE9"},   {"/%%41", "/%A"},
  };
  for (const Cas& c : decodes) EXPECT_EQ(DecoderCheminUrl(c.chemin), std::string(c.normalise)) << c.chemin;
  // Kept out of the table because its const char* would end at the zero byte; the length 3 keeps
  // the 'x' behind it.
  EXPECT_EQ(DecoderCheminUrl("/%00x"), std::string("/\0x", 3));
}

TEST(AiguilleurHttp, LookupOrderAndOwnership) {
  // Declared outside the block to outlive the router. It ends at 10: the refused "Manuel" and the
  // replaced POST default, then six routes, one filter and the GET default.
  int detruits = 0;
  {
    auto a = Ref<TAiguilleurHttp>(Nouveau<TAiguilleurHttp>());
    for (const char* p : {"manuel", "", "wsdl", "appels", "log.html", "trace.html"})
      EXPECT_TRUE(a->AjouterLienUrl(0, p, std::make_unique<TTraitementCompteEssai>(p, &detruits)));
    // A second Manuel: refused, the first stays; the second handler is freed.
    EXPECT_FALSE(a->AjouterLienUrl(0, "Manuel", std::make_unique<TTraitementCompteEssai>("autre", &detruits)));
    EXPECT_EQ(detruits, 1);
    const auto& liens = a->Liens(0);
    ASSERT_EQ(liens.Nombre(), 6u);
    // Strictly increasing paths prove both the sorting, whatever the order of insertion, and the
    // absence of duplicates.
    for (size_t i = 1; i < liens.Nombre(); ++i) EXPECT_LT(liens.Lien(i - 1).Chemin(), liens.Lien(i).Chemin());
    a->AjouterAiguillage(std::make_unique<TFiltrePrefixeEssai>("/Fi", std::make_unique<TTraitementCompteEssai>("filtre", &detruits)));
    auto defaut = std::make_unique<TTraitementCompteEssai>("defaut", &detruits);
    TTraitementRequeteHttp* d = defaut.get();
    EXPECT_EQ(a->SetTraitementParDefaut(0, std::move(defaut)), nullptr);

    // Finds the route that owns the handler returned by the lookup. Null means a filter, the
    // default or no handler at all, so the checks after the table tell these apart.
    auto trouve = [&](uint8_t m, const char* chemin) -> const TLienUrlTraitementRequeteHttp* {
      TTraitementRequeteHttp* t = a->ChercherTraitement(m, chemin);
      for (size_t i = 0; i < liens.Nombre(); ++i)
        if (liens.Lien(i).Traitement() == t) return &liens.Lien(i);
      return nullptr;
    };
    struct Cas {
      const char* chemin;
      const char* route;  // null: not a path route
    };
    const Cas cas[] = {
        {"/manuel", "/manuel"}, {"/MANUEL", "/manuel"}, {"/%4Danuel", "/manuel"}, {"\\manuel", "/manuel"},
        {"/", "/"},             {"", "/"},              {"/wsdl", "/wsdl"},       {"/Log.HTML", "/log.html"},
        {"/wsdl/", nullptr},    {"/fichier", nullptr},  {"/Fichier", nullptr},
    };
    for (const Cas& c : cas) {
      const TLienUrlTraitementRequeteHttp* l = trouve(0, c.chemin);
      if (c.route) {
        ASSERT_NE(l, nullptr) << c.chemin;
        EXPECT_EQ(l->Chemin(), c.route) << c.chemin;
      } else {
        EXPECT_EQ(l, nullptr) << c.chemin;
      }
    }
    // Filters see the raw path: "/Fi..." only, not "/fi...".
    EXPECT_NE(a->ChercherTraitement(0, "/Fichier"), d);
    EXPECT_EQ(a->ChercherTraitement(0, "/fichier"), d);
    EXPECT_EQ(a->ChercherTraitement(0, "/wsdl/"), d);
    // POST: nothing until a default is set.
    EXPECT_EQ(a->ChercherTraitement(1, "/soap"), nullptr);
    a->SetTraitementParDefaut(1, std::make_unique<TTraitementCompteEssai>("soap", &detruits));
    EXPECT_NE(a->ChercherTraitement(1, "/Matieres"), nullptr);
    // Replacing a default hands the previous one back.
    auto ancien = a->SetTraitementParDefaut(1, nullptr);
    EXPECT_NE(ancien, nullptr);
    // The count has not moved: the previous default now belongs to ancien and is freed by the
    // reset below.
    EXPECT_EQ(detruits, 1);
    ancien.reset();
    EXPECT_EQ(detruits, 2);
    EXPECT_THROW(a->ChercherTraitement(4, "/"), ERangeError);
  }
  // Routes, filters and defaults freed with the router.
  EXPECT_EQ(detruits, 2 + 6 + 1 + 1);
}

TEST(AiguilleurHttp, HandlerBaseChecksAccessFirst) {
  class TRefusEssai : public TTraitementTexteEssai {
   public:
    TRefusEssai() : TTraitementTexteEssai("jamais") {}
    bool VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override {
      flags = hgWillSendMySelf;
      r.DefinirNonAutorise("Basic realm=\"essai\"");
      return false;
    }
  };
  TWzConnexionHttp c;
  // Starts as hg404, so the value found after Executer must have been set by the refusal.
  THttpGetFlag flags = hg404;
  TReponseHttp r(false);
  TRefusEssai t;
  t.Executer(c, flags, r);
  EXPECT_EQ(flags, hgWillSendMySelf);
  EXPECT_EQ(r.Statut, 401);
  EXPECT_EQ(r.AuthentificationWWW, "Basic realm=\"essai\"");
  EXPECT_EQ(r.Corps.find("jamais"), std::string::npos);
  EXPECT_EQ(t.ComposerMessageErreur("a", "b"), "a<BR>b");
}

}  // namespace
}  // namespace tq

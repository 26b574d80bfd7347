// The article-number serialisers on the calendars of the current base: an
// article travels as its IDENT under its access options, arrays of articles
// send 0 for what is not found and are rebuilt sorted or not, and the table
// is the one of the base current at each use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "model/entities/calendrier.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_xi.h"
#include "services/framework/serialisateurs_articles.h"
#include "services/tests/types_essai.h"

namespace tq {
namespace {

using namespace essai;

// Each value becomes four bytes, least significant first: shifts of 0, 8, 16 and 24 keep the low
// byte each time, so 0x01020304 gives 04 03 02 01. The expected bytes and the inputs of these
// tests are both built here, independently of the serialisers they check.
std::string Cardinaux(std::initializer_list<uint32_t> valeurs) {
  std::string r;
  for (uint32_t v : valeurs)
    for (int i = 0; i < 4; ++i) r += static_cast<char>(v >> (8 * i));
  return r;
}

// Both helpers ask for the current table at each call, so after SetIndexBaseCourante they create
// and look up calendars in the other base.
class SerialisateursArticles : public EssaiBaseCouranteModele {
 protected:
  // A calendar of the current base; its article.
  uint32_t Calendrier(const std::string& libelle) {
    TypeCalendrierMemoire c;
    InitialiserCalendrier(c);
    SetLibelleCalendrier(c, libelle);
    uint32_t article = 0;
    // CreerArticle gives back a result only on failure: an empty Ref means that article has been
    // filled in.
    Ref<IResultat> echec(TableCalendrierCourante()->CreerArticle(&c, article));
    EXPECT_FALSE(echec);
    return article;
  }
  // The IDENT is looked up rather than assumed equal to the article number, since the wire carries
  // the first and the holder the second.
  uint32_t Ident(uint32_t article) {
    uint32_t ident = 0;
    EXPECT_TRUE(TableCalendrierCourante()->GetIdentArticle(article, ident));
    return ident;
  }
};

// The IDENT written for article through s, or the class of the result raised.
std::string Ecrire(TSerialisateurParametre& s, uint32_t article) {
  // The article goes straight into the holder, without LireValeur, so s must be a serialiser whose
  // holder is a TParametreCardinal; the static_cast does not check it.
  TParametrePossede p(s.CreerParametre());
  static_cast<TParametreCardinal*>(p.get())->SetValeur(article);
  Banc b;
  try {
    // Only EResultat becomes a returned name. Any other exception goes on to the caller, which the
    // test of the unknown table needs for its EXPECT_THROW.
    s.SerialiserValeur(p.get(), b.f, false);
  } catch (EResultat& e) {
    return dynamic_cast<TObject*>(e.GetResultat().get())->ClassName();
  }
  return Hex(b.Octets());
}

// Returns an empty string on success, else the class of the result raised. On failure article
// keeps its former value, as the return comes before the assignment.
std::string Lire(TSerialisateurParametre& s, uint32_t ident, uint32_t& article) {
  TParametrePossede p(s.CreerParametre());
  Banc b;
  b.Remplacer(Cardinaux({ident}));
  try {
    s.DeserialiserValeur(p.get(), b.f, false);
  } catch (EResultat& e) {
    return dynamic_cast<TObject*>(e.GetResultat().get())->ClassName();
  }
  article = static_cast<TParametreCardinal*>(p.get())->GetValeur();
  return "";
}

TEST_F(SerialisateursArticles, OneArticleAsItsIdentUnderItsOptions) {
  const uint32_t a = Calendrier("Annuel");
  const uint32_t defaut = Calendrier("");
  const std::string ia = Hex(Cardinaux({Ident(a)}));
  const std::string idefaut = Hex(Cardinaux({Ident(defaut)}));
  // attendu is either four bytes in hexadecimal or the class name of a result. kAccepterNul lets
  // article 0 through as IDENT 0 but does not excuse 9999, which has no calendar; the default
  // article is refused only when kRefuserArticleParDefaut is added.
  struct Cas {
    uint32_t options;
    uint32_t article;
    std::string attendu;
  } cas[] = {
      {kAccepterNul, a, ia},
      {kAccepterNul, 0, "00 00 00 00"},
      {0, 0, "TResultatBaseArticleInexistant"},
      {kAccepterNul, 9999, "TResultatBaseArticleInexistant"},
      {kAccepterNul, defaut, idefaut},
      {kAccepterNul | kRefuserArticleParDefaut, defaut, "TResultatBaseArticleParDefaut"},
  };
  for (const Cas& c : cas) {
    Possede<TSerialisateurNumeroArticle> s(TSerialisateurNumeroArticle::Creer("CALENDRIER", c.options));
    SCOPED_TRACE(c.attendu);
    EXPECT_EQ(Ecrire(*s, c.article), c.attendu);
    // Four bytes in hexadecimal contain spaces and a class name has none, so only the cases that
    // wrote something are read back.
    if (c.attendu.find(' ') == std::string::npos) continue;
    // Starts at a value that no case expects, so that a read which left it alone would show, above
    // all for article 0.
    uint32_t relu = 12345;
    EXPECT_EQ(Lire(*s, c.article ? Ident(c.article) : 0, relu), "");
    EXPECT_EQ(relu, c.article);
  }
  Possede<TSerialisateurNumeroArticle> s(TSerialisateurNumeroArticle::Creer("CALENDRIER", kAccepterNul));
  uint32_t relu = 0;
  // The option accepts IDENT 0 only: an IDENT that matches no calendar still raises. Without the
  // option, just below, 0 raises the same result.
  EXPECT_EQ(Lire(*s, 77777, relu), "TResultatBaseArticleInexistant");
  Possede<TSerialisateurNumeroArticle> strict(TSerialisateurNumeroArticle::Creer("CALENDRIER", 0));
  EXPECT_EQ(Lire(*strict, 0, relu), "TResultatBaseArticleInexistant");
}

TEST_F(SerialisateursArticles, TheTableIsThatOfTheCurrentBaseAtEachUse) {
  const uint32_t a = Calendrier("Premier");
  // This one serialiser is kept through both changes of base; had it kept the table of its first
  // use, the later writes would look in the wrong base.
  Possede<TSerialisateurNumeroArticle> s(TSerialisateurNumeroArticle::Creer("CALENDRIER", kAccepterNul));
  EXPECT_EQ(Ecrire(*s, a), Hex(Cardinaux({Ident(a)})));
  // Another base becomes current: its own calendars, its own IDENTs.
  SetIndexBaseCourante(1);
  ASSERT_NE(GetNetBaseApplication(1), nullptr);
  Calendrier("Autre");
  // Second created here, whereas a is the first this test creates in its own base, so the two
  // articles do not share the same rank.
  const uint32_t b = Calendrier("Second");
  EXPECT_EQ(Ecrire(*s, b), Hex(Cardinaux({Ident(b)})));
  // Closed, it leaves nothing behind: the first base is current again.
  SetIndexBaseCourante(0);
  ASSERT_EQ(LibererNetBaseApplication(1), nullptr);
  EXPECT_EQ(Ecrire(*s, a), Hex(Cardinaux({Ident(a)})));
  // A table that the base lacks.
  Possede<TSerialisateurNumeroArticle> inconnue(TSerialisateurNumeroArticle::Creer("INCONNUE", kAccepterNul));
  // Creer accepted the unknown name above, outside the EXPECT_THROW: the table is looked for at
  // the first use, and that is where it fails.
  EXPECT_THROW(Ecrire(*inconnue, a), Exception);
}

TEST_F(SerialisateursArticles, ArrayOfNumbersSortedOrNotAsItsFlagsSay) {
  const uint32_t a1 = Calendrier("Un");
  const uint32_t a2 = Calendrier("Deux");
  const uint32_t a3 = Calendrier("Trois");
  const uint32_t i1 = Ident(a1), i2 = Ident(a2), i3 = Ident(a3);
  Possede<TSerialisateurTableauNumerosArticles> s(TSerialisateurTableauNumerosArticles::Creer("CALENDRIER"));
  // An entry is a count on four bytes, one byte for kept sorted, one for duplicates allowed, then
  // one IDENT per element. In the first case i3, i1, i3, 424242 read as a3, a1, a3, 0, which
  // sorting without duplicates turns into 0, a1, a3; this expects a1 to be below a3, the order of
  // creation.
  struct Cas {
    std::string entree;
    std::vector<uint32_t> articles;
    bool toujoursTrie, doublons;
  } cas[] = {
      // Sorted without duplicates; an unknown IDENT reads as the empty article.
      {Cardinaux({4}) + std::string("\x01\x00", 2) + Cardinaux({i3, i1, i3, 424242}), {0, a1, a3}, true, false},
      // Order and duplicates kept.
      {Cardinaux({3}) + std::string("\x00\x01", 2) + Cardinaux({i3, i1, i3}), {a3, a1, a3}, false, true},
      {Cardinaux({0}) + std::string("\x01\x01", 2), {}, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(Hex(c.entree));
    Banc b;
    b.Remplacer(c.entree);
    TParametrePossede p(s->CreerParametre());
    s->DeserialiserValeur(p.get(), b.f, false);
    auto* t = dynamic_cast<TArrayOfNumero*>(static_cast<TParametreObject*>(p.get())->GetValeur());
    ASSERT_NE(t, nullptr);
    std::vector<uint32_t> lus;
    for (int32_t i = 0; i < t->GetNombreElements(); ++i) lus.push_back(t->GetElements(i));
    EXPECT_EQ(lus, c.articles);
    EXPECT_EQ(t->ToujoursTrie(), c.toujoursTrie);
    // The count and the flags take 6 bytes, the rest being IDENTs. The first entry has 22 bytes,
    // hence a capacity of (22 - 6) / 4 = 4 although only three elements remain.
    EXPECT_EQ(t->DoublonsAutorises(), c.doublons);
    // The capacity is the count received.
    EXPECT_EQ(t->GetTaille(), static_cast<int32_t>(c.entree.size() - 6) / 4);
  }
  // Written: the flags, then IDENTs, 0 for an article not found.
  // Duplicates allowed, not kept sorted.
  Possede<TArrayOfNumero> envoye(TArrayOfNumero::CreateAvecOptions(true, false));
  envoye->Ajouter(a2);
  // Unlike the serialiser of a single article, the array does not raise for an unknown article:
  // its place is kept with a 0.
  envoye->Ajouter(9999);
  TArrayOfNumero* v = envoye.get();
  TParametrePossede p(s->CreerParametre());
  s->LireValeur(ValeurEssai(v, kTypeNumerosEssai), p.get());
  Banc b;
  s->SerialiserValeur(p.get(), b.f, false);
  // The wire gives the sorted flag before the duplicates flag, the reverse of the arguments of
  // CreateAvecOptions: (true, false) is written 00 01.
  EXPECT_EQ(Hex(b.Octets()), Hex(Cardinaux({2}) + std::string("\x00\x01", 2) + Cardinaux({i2, 0})));
  // None travels as -1 alone and comes back as none.
  TArrayOfNumero* aucun = nullptr;
  s->LireValeur(ValeurEssai(aucun, kTypeNumerosEssai), p.get());
  Banc nil;
  s->SerialiserValeur(p.get(), nil.f, false);
  EXPECT_EQ(Hex(nil.Octets()), "FF FF FF FF");
  nil.Rembobiner();
  s->DeserialiserValeur(p.get(), nil.f, false);
  EXPECT_EQ(static_cast<TParametreObject*>(p.get())->GetValeur(), nullptr);
  // Complete mode refills the caller's array with the flags received.
  Possede<TArrayOfNumero> appelant(TArrayOfNumero::CreateAvecOptions(false, true));
  // The array starts with the opposite flags and an element absent from the bytes, so that
  // anything left of its old state would show.
  appelant->Ajouter(a1);
  TArrayOfNumero* a = appelant.get();
  s->LireValeur(ValeurEssai(a, kTypeNumerosEssai), p.get());
  // b still holds the two IDENTs written earlier, i2 then 0, with the flags 00 01.
  b.Rembobiner();
  s->DeserialiserValeur(p.get(), b.f, true);
  // The holder keeps the caller's own array; no other takes its place.
  EXPECT_EQ(static_cast<TParametreObject*>(p.get())->GetValeur(), appelant.get());
  ASSERT_EQ(appelant->GetNombreElements(), 2);
  EXPECT_EQ(appelant->GetElements(0), a2);
  // The 0 stays after a2 because the flags received apply to the refill: an array still kept
  // sorted would put it first.
  EXPECT_EQ(appelant->GetElements(1), 0u);
  EXPECT_FALSE(appelant->ToujoursTrie());
  EXPECT_TRUE(appelant->DoublonsAutorises());
}

TEST_F(SerialisateursArticles, DynamicArrayOfArticles) {
  const uint32_t a1 = Calendrier("Un");
  const uint32_t a2 = Calendrier("Deux");
  Possede<TSerialisateurDynArrayNumerosArticles> s(TSerialisateurDynArrayNumerosArticles::Creer("CALENDRIER"));
  // 9999 has no calendar and 0 is the empty article; both are written as 0, so the reader can no
  // longer tell them apart.
  std::vector<uint32_t> articles{a2, 9999, a1, 0};
  TParametrePossede p(s->CreerParametre());
  s->LireValeur(ValeurEssai(articles, kTypeCardinauxEssai), p.get());
  Banc b;
  s->SerialiserValeur(p.get(), b.f, false);
  // A count then the IDENTs, with no flag bytes, unlike the TArrayOfNumero form.
  EXPECT_EQ(Hex(b.Octets()), Hex(Cardinaux({4, Ident(a2), 0, Ident(a1), 0})));
  b.Rembobiner();
  TParametrePossede q(s->CreerParametre());
  s->DeserialiserValeur(q.get(), b.f, false);
  // Longer than the four elements sent and filled with 7, so that the result must both shrink and
  // overwrite what was there.
  std::vector<uint32_t> relus{7, 7, 7, 7, 7, 7};
  s->EcrireValeur(ValeurEssai(relus, kTypeCardinauxEssai), q.get(), false);
  EXPECT_EQ(relus, (std::vector<uint32_t>{a2, 0, a1, 0}));
}

}  // namespace
}  // namespace tq

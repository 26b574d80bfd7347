/*
 * Exercises the result classes: their fixed messages and flags, the array results that gather one
 * outcome per article, and the results identified by module and code. A fake replica base stands
 * behind the array results, which go into a stream as IDENTs and come back as article numbers.
 * Several tests write an object, rewind the same stream and read it back, and one then damages
 * chosen bytes to see the reader refuse them. The fixture swaps the fake base in before each test
 * and puts the previous access back afterwards.
 */
#include "base/resultats/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/collecteur/ramasse_miettes.h"
#include "base/resultats/resultat_par_code.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/banc_formatter.h"

namespace tq {

// The fake replica's table: article n has the IDENT 1000 + n.
struct TTableBase {
  std::string nom;
};

namespace {

// Converts both ways by adding or subtracting 1000, so article 7 is IDENT 1007. Tests change
// ouverte to simulate a closed base, and a table name other than COURS gives null.
class TBaseFactice : public IAccesBaseReplique {
 public:
  bool ouverte = true;
  TTableBase cours{"COURS"};
  bool BaseOuverte() override { return ouverte; }
  TTableBase* TableDeNom(const std::string& nom) override { return nom == cours.nom ? &cours : nullptr; }
  std::string NomTable(TTableBase* t) override { return t->nom; }
  bool GetIdentArticle(TTableBase*, uint32_t article, uint32_t& ident) override {
    ident = 1000 + article;
    return article != 0;
  }
  bool ChercherArticleIdent(TTableBase*, uint32_t ident, uint32_t& article) override {
    // IDENT 1000 would be article 0, which GetIdentArticle refuses too. The upper bound leaves a
    // range of IDENTs that name no article, which the stream test relies on.
    if (ident <= 1000 || ident > 1100) return false;
    article = ident - 1000;
    return true;
  }
};

// The fake base is a member of the fixture, so TearDown must reinstall the previous access before
// the fixture is destroyed, or the global access would point at a dead object. The collector then
// runs so that results left by one test do not reach the next.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerRamasseMiettes();
    ancien = InstallerAccesBaseReplique(&base);
  }
  void TearDown() override {
    InstallerAccesBaseReplique(ancien);
    TSingletonRamasseMiettes::Collecter();
  }
  TBaseFactice base;
  IAccesBaseReplique* ancien = nullptr;
};

Ref<IResultat> ParNom(const std::string& nom) {
  TObject* o = CreerObjetDeNom(nom);
  auto* r = dynamic_cast<TResultat*>(o);
  // A name that creates nothing and a name that creates some other class both end here; deleting
  // null is harmless, and the caller sees an empty Ref.
  if (!r) {
    delete o;
    return {};
  }
  // The Ref is taken before Liberer is called, so the object already has a holder when the creator
  // lets go of it.
  Ref<IResultat> ref(r);
  r->Liberer();
  return ref;
}

TEST_F(Catalogue, FixedMessagesAndFlagsByClassName) {
  struct Cas {
    const char* classe;
    const char* message;
    bool erreur, annulation;
  };
  // Error and cancellation are independent flags: the four combinations all appear below,
  // including neither of them for a partly created array.
  const Cas cas[] = {
      {"TResultatBaseAnnulationTraitementAvecErreur", "Erreur sur traitement comptabilisée dans les Echecs", true, true},
      {"TResultatBaseAnnulationTraitementSansErreur", "Erreur sur traitement comptabilisée dans les Succes", false, true},
      {"TResultatBaseDroitsInsuffisants", "Droits insuffisants", true, true},
      {"TResultatBaseSuppressionElementImpossible", "Erreur(s) lors de la suppression d'un article", true, false},
      {"TResultatBaseContexteIncorrect", "Contexte d'appel incorrect", true, false},
      {"TResultatBaseAnnulationElementAffecteAAutreElement", "L'élement est déjà affecté", true, true},
      {"TResultatBaseDepassementNbMaxProfesseurs", "Le nombre maximal d'enseignants est déjà atteint.", true, true},
      {"TResultatBaseFractionnementImpossible", "Le cours n'est pas fractionnable avec les paramètres passés", true, false},
      {"TResultatBaseArticleInexistant", "Article Inexistant", true, false},
      {"TResultatBaseArticleParDefaut", "Le traitement n'est pas autorisé sur un article par défaut", true, false},
      {"TResultatBaseCreationTableauPartielle", "Erreur(s) lors de la création d'un tableau d'articles", false, false},
  };
  for (const Cas& c : cas) {
    Ref<IResultat> r = ParNom(c.classe);
    ASSERT_TRUE(r) << c.classe;
    // IResultat is an interface, so the class name is reached by a cross-cast to TObject.
    EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassName(), c.classe);
    EXPECT_EQ(r->GetMessage(), c.message) << c.classe;
    EXPECT_EQ(r->EstErreur(), c.erreur) << c.classe;
    EXPECT_EQ(r->EstAnnulation(), c.annulation) << c.classe;
  }
  EXPECT_TRUE(Supporte(ParNom("TResultatBaseArticleInexistant").get(), IResultatArticleInexistant::IID));
}

TEST_F(Catalogue, RefusalByAnIndexIsACancellationAndKeepsItsIndexThroughAStream) {
  // The same object is observed before and after SetIndex: it starts as a plain refusal, and
  // setting the index turns it into a cancellation, which also changes the exception type that
  // Declencher raises.
  auto* c = Nouveau<TResultatBaseCreationImpossible>();
  Ref<IResultat> garde(c);
  EXPECT_FALSE(c->EstAnnulation());
  c->SetIndex(3);
  EXPECT_TRUE(c->EstAnnulation());
  EXPECT_THROW(c->Declencher(), EResultatAnnulation);
  Banc b;
  b.f->EcrireObjet(c, TFSComplet::Format());
  // Writing leaves the position at the end of the stream, so it must go back to 0 before the read.
  b.flux->SetPosition(0);
  Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
  auto* m = dynamic_cast<TResultatBaseInfosIndex*>(lu.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Index(), 3);
  LibererObjetLu(lu);
}

// The single-article operation of the tests: article 2 fails, article 4 is refused without error.
Ref<IResultat> Operation(uint32_t article) {
  if (article == 2) return Ref<IResultat>(Nouveau<TResultatBaseSuppressionElementImpossible>(true, nullptr, false));
  if (article == 4) return Ref<IResultat>(Nouveau<TResultatBaseAnnulationTraitementSansErreur>(true, nullptr, false));
  return {};
}

TEST_F(Catalogue, ArrayOperationUnderEachOption) {
  struct Cas {
    TypeOptionOperationTableau option;
    std::vector<uint32_t> articles;
    bool leve, retour;
    int succes;
  };
  // With OOT_AnnulerSiErreur, {1, 2, 3} raises at article 2, so article 3 is not reached and one
  // success is counted. The two other options go on and count articles 1 and 3. They differ here
  // on the empty list, where only OOT_ContinuerSiErreurRetourSucces returns a result. In {1, 4}
  // the refusal of article 4 is not an error, so nothing is raised.
  const Cas cas[] = {
      {OOT_AnnulerSiErreur, {1, 2, 3}, true, false, 1},
      {OOT_ContinuerSiErreur, {1, 2, 3}, false, true, 2},
      {OOT_ContinuerSiErreurRetourSucces, {1, 2, 3}, false, true, 2},
      {OOT_ContinuerSiErreur, {}, false, false, 0},
      {OOT_ContinuerSiErreurRetourSucces, {}, false, true, 0},
      {OOT_AnnulerSiErreur, {1, 4}, false, true, 1},
  };
  for (const Cas& c : cas) {
    auto* t = Nouveau<TResultatBaseSuppressionTableauPartielle>(true, nullptr, false);
    t->SetTable(&base.cours);
    bool leve = false;
    try {
      // Operation returns an empty Ref for a success, so AjouterResultat receives null for
      // articles 1 and 3 and counts them as successes.
      for (uint32_t a : c.articles) t->AjouterResultat(Operation(a).get(), a, c.option);
    } catch (const EResultat& e) {
      leve = true;
      // The exception carries the array result itself, not the result of the article that failed,
      // so a handler can still read the successes counted before the stop.
      EXPECT_EQ(const_cast<EResultat&>(e).GetResultat().get(), static_cast<IResultat*>(t));
      EXPECT_EQ(e.Message(), "Erreur(s) lors de la suppression d'un tableau d'articles");
    }
    EXPECT_EQ(leve, c.leve);
    EXPECT_EQ(t->GetNombreSucces(), c.succes);
    if (!leve) {
      Ref<IResultat> r;
      // Retour fills r exactly when it returns true; the next check holds the two together.
      EXPECT_EQ(t->Retour(r, c.option), c.retour);
      EXPECT_EQ(r.get() != nullptr, c.retour);
    }
  }
  // Array results left to the collector are freed by it.
  TSingletonRamasseMiettes::Collecter();
}

// A refusal goes to the cancelled list and leaves the error list empty. The whole counts as a
// cancellation while there is no success, and the first success ends that.
TEST_F(Catalogue, CancellationWithoutErrorIsRecordedAsCancelledOnly) {
  auto* t = Nouveau<TResultatOperationTableau>();
  Ref<IResultat> garde(t);
  EXPECT_FALSE(t->AjouterResultat(Operation(4).get(), 4, OOT_ContinuerSiErreur));
  EXPECT_EQ(t->GetNombreSucces(), 0);
  EXPECT_EQ(t->GetArticlesAnnules()->GetNombreElements(), 1);
  EXPECT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 0);
  EXPECT_FALSE(t->EstErreur());
  EXPECT_TRUE(t->EstAnnulation());
  // A success, then: no longer a cancellation.
  EXPECT_TRUE(t->AjouterResultat(nullptr, 1, OOT_ContinuerSiErreur));
  EXPECT_FALSE(t->EstAnnulation());
  // From an exception.
  EResultat e(Ref<IResultat>(TErreur::Create("x")));
  // The error inside the exception is filed under article 5 as if it had been passed directly, and
  // the array result becomes an error.
  EXPECT_FALSE(t->AjouterResultatDe(e, 5, OOT_ContinuerSiErreur));
  EXPECT_TRUE(t->EstErreur());
  EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), 5u);
}

TEST_F(Catalogue, ArrayResultThroughAStreamByIdents) {
  auto* t = Nouveau<TResultatBaseModificationTableauPartielle>();
  Ref<IResultat> garde(t);
  t->SetTable(&base.cours);
  // One success, two errors and one cancellation give every counter and list of the stream a value
  // of its own to check. A success stores no result object, which is why three results are
  // expected after the read and not four.
  t->AjouterResultat(nullptr, 1, OOT_ContinuerSiErreur);
  t->AjouterResultat(Operation(2).get(), 2, OOT_ContinuerSiErreur);
  t->AjouterResultat(Operation(2).get(), 7, OOT_ContinuerSiErreur);
  t->AjouterResultat(Operation(4).get(), 4, OOT_ContinuerSiErreur);
  Banc b;
  b.f->EcrireObjet(t, TFSComplet::Format());
  const std::string octets = b.Octets();
  b.flux->SetPosition(0);
  Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
  auto* l = dynamic_cast<TResultatBaseModificationTableauPartielle*>(lu.get());
  ASSERT_NE(l, nullptr);
  // The stream holds the table's name; the reader asks the installed base for it and so arrives at
  // the same table object.
  EXPECT_EQ(l->Table(), &base.cours);
  EXPECT_EQ(l->GetNombreSucces(), 1);
  ASSERT_EQ(l->GetArticlesEnErreur()->GetNombreElements(), 2);
  EXPECT_EQ(l->GetArticlesEnErreur()->GetElements(1), 7u);
  EXPECT_EQ(l->GetArticlesAnnules()->GetElements(0), 4u);
  EXPECT_EQ(l->NombreResultats(), 3);
  LibererObjetLu(lu);

  // The tail: name "COURS", successes 1, errors 2 (1002, 1007), cancelled 1 (1004).
  const size_t queue = octets.size() - (4 + 5 + 4 + 4 + 8 + 4 + 4);
  // Proves the computed offset before the replacements below depend on it. The explicit length 9
  // is needed because the literal contains zero bytes.
  ASSERT_EQ(octets.substr(queue, 9), std::string("\x05\0\0\0COURS", 9));
  // Reads a damaged copy. An object that is read after all gets released, so an expectation that
  // fails leaves nothing behind.
  auto lire = [&](const std::string& o) {
    b.Remplacer(o);
    Ref<IInterface> r = b.f->LireObjet(TFSComplet::Format());
    LibererObjetLu(r);
  };
  // An IDENT that names no article appends nothing.
  std::string inconnu = octets;
  // The last four bytes are the cancelled IDENT 1004. Little-endian 09 27 00 00 is 9993, above the
  // fake's limit of 1100, so the article is dropped and counted as unknown rather than raising.
  inconnu.replace(octets.size() - 4, 4, std::string("\x09\x27\0\0", 4));
  b.Remplacer(inconnu);
  Ref<IInterface> r = b.f->LireObjet(TFSComplet::Format());
  auto* ri = dynamic_cast<TResultatOperationTableau*>(r.get());
  EXPECT_EQ(ri->GetArticlesAnnules()->GetNombreElements(), 0);
  EXPECT_EQ(ri->IdentsInconnus(), 1);
  LibererObjetLu(r);
  // A count beyond the stream.
  std::string compte = octets;
  // Offset 13 skips the name's length (4), the name (5) and the success count (4), and lands on
  // the error count, which becomes 268435455.
  compte.replace(queue + 13, 4, std::string("\xff\xff\xff\x0f", 4));
  EXPECT_THROW(lire(compte), EFluxEndommage);
  // An unknown table, and no base open.
  std::string table = octets;
  // The replacement has five letters like COURS, so the length before it stays right and only the
  // lookup of the name can fail.
  table.replace(queue + 4, 5, "SALLE");
  EXPECT_THROW(lire(table), EFluxEndommage);
  // From here the bytes are the intact ones; what fails is the access to the base, first closed,
  // then not installed at all.
  base.ouverte = false;
  EXPECT_THROW(lire(octets), EFluxEndommage);
  InstallerAccesBaseReplique(nullptr);
  EXPECT_THROW(lire(octets), EFluxEndommage);
}

TEST_F(Catalogue, CodedResultMessages) {
  struct Cas {
    uint32_t module, code;
    const char* message;
  };
  // The text depends on module and code together: code 140 is empty in module 3 but has a message
  // in module 2. A pair without a text gives an empty message, not an exception.
  const Cas cas[] = {
      {3, 38, "Element existant"}, {3, 140, ""}, {154, 142, "Site d'arrivée inexistant"},
      {154, 140 + 256, "Suppression impossible"}, {2, 140, "Erreur lors de la reconstruction de l'ordre (déserialisation nom de la table)"},
      {5, 1, "Erreur(s) sur traitement tableau"}, {5, 13, "Classe référencée inexistante"},
      {5, 55, "Classe référencée inexistante"}, {5, 2, ""}, {5, 139, "Responsables 1 et 2 identiques"},
      {5, 120, ""}, {0, 38, ""},
  };
  for (const Cas& c : cas) {
    Ref<IResultat> r(TResultatParCode::Create(c.module, c.code, 1));
    EXPECT_EQ(r->GetMessage(), c.message) << c.module << " " << c.code;
  }
  auto* zero = TResultatParCode::Create(0, 0, 0);
  Ref<IResultat> garde(zero);
  EXPECT_FALSE(zero->EstErreur());
  EXPECT_NO_THROW(zero->Declencher());
  // Even the largest 32-bit number does not make a grouping; adding a child does.
  zero->SetNumero(4294967295u);
  EXPECT_FALSE(zero->EstRegroupement());
  zero->AjouterResultat(TResultatParCode::Create(3, 38, 9));
  EXPECT_TRUE(zero->EstRegroupement());
  // The parent's own code is still 0, so its error state comes from the child. Declencher now
  // raises, and the exception names the parent.
  EXPECT_TRUE(zero->EstErreur());
  try {
    zero->Declencher();
    FAIL();
  } catch (TExceptionResultatParCode& e) {
    EXPECT_EQ(e.GetObjetResultat(), zero);
  }

  auto* enveloppe = TResultatParCode::Create(1, 0, 0);
  Ref<IResultat> g2(enveloppe);
  // With a wrapped result in place, the message is the wrapped one's and not a text looked up from
  // module 1, code 0.
  enveloppe->SetResultatEnveloppe(TErreur::Create("dedans"));
  EXPECT_EQ(enveloppe->GetMessage(), "dedans");
}

TEST_F(Catalogue, CodedResultTraceIndentsChildren) {
  auto* r = TResultatParCode::Create(3, 4, 7);
  Ref<IResultat> garde(r);
  r->AjouterResultat(TResultatParCode::Create(3, 38, 8));
  // The parent's line ends with CR LF and the child starts with another one, which leaves a blank
  // line between them. The child's level shows as the leading dashes.
  EXPECT_EQ(r->TexteTrace(0, false),
            " Module = 3 Code = 4 Num(du traiter)= 7 Modification impossible\r\n"
            "\r\n-- Module = 3 Code = 38 Num(du traiter)= 8 Element existant");
}

TEST_F(Catalogue, CodedResultThroughAStream) {
  Ref<IResultat> r(TResultatParCode::Create(154, 141, 12));
  Banc b;
  b.f->EcrireObjet(r.get(), TFSComplet::Format());
  b.flux->SetPosition(0);
  Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
  auto c = Interroger<IResultatParCode>(lu);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetModule(), 154u);
  EXPECT_EQ(c->GetCode(), 141u);
  EXPECT_EQ(c->GetNumero(), 12u);
  EXPECT_EQ(c->GetMessage(), "Site de départ inexistant");
  LibererObjetLu(lu);
}

}  // namespace
}  // namespace tq

/*
 * Drives a table whose rows can be read and written through its columns or through article objects
 * made on demand. It checks when an article is bound to its row, how compaction, deletion and
 * copying affect it, which error codes failures leave, and which article classes a table refuses.
 * Each test starts from a fresh table from TableToutType, adds rows, then reaches them through
 * ArticleDe. An article that must outlive its row is held by a Ref taken before the row or the
 * compaction drops it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tables/tests/articles_essai.h"

namespace tq {
namespace {

using essai_tables::TArticleToutType;
using essai_tables::TTableEssai;

// Lets unique_ptr end a table through Liberer instead of delete.
struct TLibererTable {
  void operator()(TCustomTable* t) const { t->Liberer(); }
};
using TTablePossedee = std::unique_ptr<TCustomTable, TLibererTable>;

TTablePossedee TableToutType() {
  return TTablePossedee(Nouveau<TTableEssai>(TArticleToutType::ClasseStatique(), nullptr));
}

// The pointer is borrowed and is null if the object is of another class. Take a Ref before
// compacting or deleting if it is still needed afterwards.
TArticleToutType* ArticleDe(TCustomTable& t, int32_t n) {
  return dynamic_cast<TArticleToutType*>(t.ChampArticles()->GetValeur(n));
}

// "Bon" is an ordinary property, so the refusal tested in ConstructionRefusee can only come from
// "Mauvais", whose type has no column.
class TArticleTypeInconnu : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleTypeInconnu, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<int32_t>("Bon"),
                         TInfoPropriete{"Mauvais", "TTypeSansColonne", tkRecord, nullptr, true, kSansIndex})
  using TArticle::TArticle;
};

// The explicit 256 on "Dernier" is what makes the table refuse this class.
class TArticleTropLarge : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleTropLarge, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<int32_t>("Premier"), Publier<int32_t>("Dernier", 256))
  using TArticle::TArticle;
};

TEST(TableArticles, ArticlesDeLaColonneArticles) {
  TTablePossedee t = TableToutType();
  t->CreerLigne();
  t->CreerLigne();
  TArticleToutType* a = ArticleDe(*t, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->NumeroExterne(), 1);
  // Numero counts from 1 and NumeroExterne from 0, so row 1 gives 2 and 1.
  EXPECT_EQ(a->Numero(), 2);
  EXPECT_EQ(a->Nature(), 0);
  EXPECT_EQ(a->Table(), t.get());
  EXPECT_TRUE(a->EstValide());
  EXPECT_EQ(ArticleDe(*t, 1), a);
  // Two rows exist but only row 1 was read, so one article was made.
  EXPECT_EQ(t->ChampArticles()->NombreArticlesCrees(), 1);
  a->SetTexte("lu par l'article");
  EXPECT_EQ(dynamic_cast<TChampString*>(t->GetChamp(6))->GetValeur(1), "lu par l'article");
  const TypeReferenceArticle r = a->GetReference();
  // The reference carries the number counted from 0, not Numero.
  EXPECT_EQ(r.Numero, 1);
  EXPECT_EQ(r.Table, t.get());

  // A read of a number without row gives one invalid article, made once.
  TObject* sansLigne = t->ChampArticles()->GetValeur(7);
  EXPECT_EQ(t->ChampArticles()->GetValeur(9), sansLigne);
  EXPECT_FALSE(dynamic_cast<TArticle*>(sansLigne)->EstValide());
  EXPECT_EQ(t->ChampArticles()->NombreArticlesCrees(), 1);

  // After a compaction the next read makes a new object; one still held
  // lives on, unbound.
  Ref<TObjetInterfacable> tenu(a);
  t->Compacter();
  EXPECT_EQ(t->ChampArticles()->NombreArticlesCrees(), 0);
  // Only the Ref taken above keeps this object readable here.
  EXPECT_FALSE(a->EstValide());
  EXPECT_EQ(a->Table(), nullptr);
  EXPECT_EQ(a->Texte(), "");
  EXPECT_TRUE(EstReferenceNulle(a->GetReference()));
  TArticleToutType* nouveau = ArticleDe(*t, 1);
  EXPECT_TRUE(nouveau->EstValide());
  EXPECT_EQ(nouveau->Texte(), "lu par l'article");
  tenu.Vider();

  // A deleted row's article is unbound, even when its number comes back.
  Ref<TObjetInterfacable> garde(nouveau);
  // Takes the number counted from 1: 2 removes row 1.
  EXPECT_TRUE(t->SupprimerNumero(2));
  EXPECT_FALSE(nouveau->EstValide());
  EXPECT_EQ(t->CreerLigne(), 1);
  EXPECT_FALSE(nouveau->EstValide());
  // garde still holds the old object, so its address cannot be reused and the comparison means
  // something.
  EXPECT_NE(ArticleDe(*t, 1), nouveau);
}

TEST(TableArticles, CopieSansObjetsPartages) {
  TTablePossedee source = TableToutType();
  for (int i = 0; i < 3; ++i) source->CreerLigne();
  // Removes row 1 and leaves a hole between rows 0 and 2.
  source->SupprimerNumero(2);
  ArticleDe(*source, 0)->SetTexte("zéro");
  ArticleDe(*source, 2)->SetTexte("deux");
  TTablePossedee copie = TableToutType();
  copie->Copier(*source);
  EXPECT_EQ(copie->NombreArticles(), 2);
  EXPECT_FALSE(copie->ExisteNumero(1));
  EXPECT_EQ(copie->ChampArticles()->GetNombreValeurs(), 2);
  EXPECT_EQ(copie->ChampArticles()->NombreArticlesCrees(), 0);
  TArticleToutType* a = ArticleDe(*copie, 2);
  EXPECT_NE(a, ArticleDe(*source, 2));
  EXPECT_EQ(a->Table(), copie.get());
  EXPECT_EQ(a->Texte(), "deux");
  // The hole was copied too, so the new row fills number 1 instead of becoming row 3.
  EXPECT_EQ(copie->CreerLigne(), 1);

  // One row copied over another, then through an article.
  EXPECT_TRUE(copie->CopierValeursLigne(source.get(), 0, 1));
  EXPECT_EQ(ArticleDe(*copie, 1)->Texte(), "zéro");
  EXPECT_TRUE(copie->AssignerArticle(ArticleDe(*source, 2), 0));
  EXPECT_EQ(ArticleDe(*copie, 0)->Texte(), "deux");
}

TEST(TableArticles, CodesEtTextesDErreur) {
  TTablePossedee t = TableToutType();
  EXPECT_EQ(t->CodeErreur(), 0);
  EXPECT_FALSE(t->SupprimerNumero(1));
  EXPECT_EQ(t->CodeErreur(), -1);
  EXPECT_EQ(t->GetTexteErreur(), "Article inexistant");
  t->CreerLigne();
  TArticleToutType* a = ArticleDe(*t, 0);
  // The article is valid, but the table has only row 0, so the target is what fails.
  EXPECT_FALSE(t->AssignerArticle(a, 4));
  EXPECT_EQ(t->CodeErreur(), -1);
  // An article that no longer designates a row cannot be written.
  Ref<TObjetInterfacable> tenu(a);
  t->Compacter();
  EXPECT_FALSE(t->AssignerArticle(a, 0));
  EXPECT_EQ(t->CodeErreur(), -7);
  EXPECT_EQ(t->GetTexteErreur(), "Assignation impossible");
  // A success leaves the code as it was.
  EXPECT_TRUE(t->SupprimerParNumero(1));
  // -7 dates from the refused assignment, so the code says something only after a call that
  // returned false.
  EXPECT_EQ(t->CodeErreur(), -7);
}

TEST(TableArticles, Decrire) {
  TTablePossedee t = TableToutType();
  for (int i = 0; i < 3; ++i) t->CreerLigne();
  EXPECT_EQ(t->Decrire(), "Table de 'TArticleToutType' (3 élément(s))");
  t->SetTracable(false);
  EXPECT_EQ(t->Decrire(), "");
}

TEST(TableArticles, ConstructionRefusee) {
  try {
    Nouveau<TTableEssai>(TArticleTypeInconnu::ClasseStatique(), nullptr);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The type name appears in capitals in the message, unlike in the declaration.
    EXPECT_EQ(e.Message(), "Les méta-informations de nom \"TTYPESANSCOLONNE\" sont incomplètes ou manquantes.");
  }
  try {
    Nouveau<TTableEssai>(TArticleTropLarge::ClasseStatique(), nullptr);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("TArticleTropLarge"), std::string::npos) << e.Message();
  }
}

}  // namespace
}  // namespace tq

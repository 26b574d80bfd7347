#include <gtest/gtest.h>

#include <memory>

#include "tables/tests/articles_essai.h"

namespace tq {
namespace {

using essai_tables::TArticleToutType;
using essai_tables::TTableEssai;

// A path that reaches the rows its test names.
struct TCheminEssai {
  std::vector<TypeReferenceArticle> atteints;
  int32_t indiceFinal = 2;
  bool invalide = false;
  int calculs = 0;
};

class TCalculEssai : public TCalculChamp {
 public:
  explicit TCalculEssai(TCheminEssai& chemin) : chemin_(chemin) {}
  bool Invalide() const override { return chemin_.invalide; }
  void Calculer(const TypeReferenceArticle&, std::vector<TypeReferenceArticle>& atteints) override {
    ++chemin_.calculs;
    chemin_.invalide = false;
    atteints = chemin_.atteints;
  }
  int32_t IndiceChampFinal() const override { return chemin_.indiceFinal; }

 private:
  TCheminEssai& chemin_;
};

// Its columns "Entier" (2) and "Objet" (10) are computed along their paths.
class TTableCalculee : public TCustomTable {
 public:
  TQ_CLASSE(TTableCalculee, TCustomTable)
  TTableCalculee(TCheminEssai& entier, TCheminEssai& objet)
      : TCustomTable(TArticleToutType::ClasseStatique(), nullptr), entier_(entier), objet_(objet) {}
  bool EstTransitoire() const override { return false; }
  std::unique_ptr<TCalculChamp> CreerCalculChamp(int32_t indice) override {
    if (!ChampArticles()) return nullptr;
    if (indice == 2) return std::make_unique<TCalculEssai>(entier_);
    if (indice == 10) return std::make_unique<TCalculEssai>(objet_);
    return nullptr;
  }

 private:
  TCheminEssai& entier_;
  TCheminEssai& objet_;
};

struct TLibererTableCalculee {
  void operator()(TCustomTable* t) const { t->Liberer(); }
};

TEST(ChampsCalcules, UneFoisPuisDuCacheJusquAuChangement) {
  std::unique_ptr<TCustomTable, TLibererTableCalculee> source(
      Nouveau<TTableEssai>(TArticleToutType::ClasseStatique(), nullptr));
  source->CreerLigne();
  source->CreerLigne();
  auto* entierSource = static_cast<TChampInteger*>(source->GetChamp(2));
  entierSource->SetValeur(1, 41);

  TCheminEssai cheminEntier, cheminObjet;
  cheminEntier.atteints = {{nullptr, 1, source.get()}};
  std::unique_ptr<TCustomTable, TLibererTableCalculee> t(Nouveau<TTableCalculee>(cheminEntier, cheminObjet));
  t->CreerLigne();
  auto* entier = static_cast<TChampInteger*>(t->GetChamp(2));
  ASSERT_TRUE(entier->EstCalcule());
  EXPECT_FALSE(t->GetChamp(3)->EstCalcule());

  EXPECT_EQ(entier->GetValeur(0), 41);
  EXPECT_EQ(entier->GetValeur(0), 41);
  EXPECT_EQ(cheminEntier.calculs, 1);
  EXPECT_FALSE(entier->EstHorsCache(0));
  // A change on the path is read at the next read.
  entierSource->SetValeur(1, 42);
  EXPECT_EQ(entier->GetValeur(0), 41);
  cheminEntier.invalide = true;
  EXPECT_EQ(entier->GetValeur(0), 42);
  EXPECT_EQ(cheminEntier.calculs, 2);
  // A path that reaches nothing gives the default, kept like any value.
  cheminEntier.atteints.clear();
  cheminEntier.invalide = true;
  EXPECT_EQ(entier->GetValeur(0), 0);
  EXPECT_EQ(entier->GetValeur(0), 0);
  EXPECT_EQ(cheminEntier.calculs, 3);
  // No number, no computation.
  EXPECT_EQ(entier->GetValeur(5), 0);
  EXPECT_EQ(cheminEntier.calculs, 3);

  // Copying a row leaves the computed column alone.
  EXPECT_TRUE(t->CopierValeursLigne(source.get(), 1, 0));
  EXPECT_EQ(entier->Valeurs()->GetElements(0), 0);

  // An object column computed along a path ending on a text column holds
  // an array of the texts, one per reached row, in order; it owns it.
  auto* texteSource = static_cast<TChampString*>(source->GetChamp(6));
  texteSource->SetValeur(0, "premier");
  texteSource->SetValeur(1, "second");
  cheminObjet.atteints = {{nullptr, 1, source.get()}, {nullptr, 0, source.get()}};
  cheminObjet.indiceFinal = 6;
  auto* objet = static_cast<TChampObject*>(t->GetChamp(10));
  auto* textes = dynamic_cast<TArrayOfString*>(objet->GetValeur(0));
  ASSERT_NE(textes, nullptr);
  EXPECT_EQ(textes->GetNombreElements(), 2);
  EXPECT_EQ(textes->GetElements(0), "second");
  EXPECT_EQ(textes->GetElements(1), "premier");
  // Computed again, the previous array is freed (the sanitizers see it).
  cheminObjet.invalide = true;
  EXPECT_NE(objet->GetValeur(0), nullptr);
  cheminObjet.atteints.clear();
  cheminObjet.invalide = true;
  EXPECT_EQ(objet->GetValeur(0), nullptr);
}

}  // namespace
}  // namespace tq

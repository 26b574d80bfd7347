// Article classes of the engine's tests.
#pragma once

#include <string>

#include "base/publication/proprietes_publiees.h"
#include "tables/tables/article.h"

namespace tq::essai_tables {

// One property of each value type that has a plain column.
class TArticleToutType : public TArticle {
 public:
  // The order of the properties is the order of the columns, counted from 0: "Entier" is column 2,
  // "Texte" 6 and "Objet" 10. A property inserted before them shifts the indices that the
  // accessors below and the tests use.
  TQ_CLASSE_ARTICLE(TArticleToutType, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<bool>("Booleen"), Publier<uint32_t>("Cardinal"),
                         Publier<int32_t>("Entier"), Publier<int64_t>("Int64"), Publier<float>("Simple"),
                         Publier<double>("Reel"), Publier<std::string>("Texte"),
                         Publier<std::u16string>("TexteLarge"), PublierDateTime("Date"),
                         Publier<TypeDureeStockee>("Duree"), Publier<TObject*>("Objet"),
                         TInfoPropriete{"Interface", "IInterface", tkInterface, nullptr, true, kSansIndex})
  using TArticle::TArticle;
  // 6 is the place of "Texte" in the list above, and TChampString is the column class of a
  // std::string property; both must match it.
  std::string Texte() const { return Lire<TChampString>(6); }
  void SetTexte(std::string v) { Ecrire<TChampString>(6, std::move(v)); }
};

// A table that says it holds transient articles.
class TTableTransitoireEssai : public TCustomTable {
 public:
  TQ_CLASSE(TTableTransitoireEssai, TCustomTable)
  using TCustomTable::TCustomTable;
  // With this answer the columns get the event identifier -2 instead of one above 0.
  bool EstTransitoire() const override { return true; }
};

class TTableEssai : public TCustomTable {
 public:
  TQ_CLASSE(TTableEssai, TCustomTable)
  using TCustomTable::TCustomTable;
  bool EstTransitoire() const override { return false; }
};

}  // namespace tq::essai_tables

// TChampObject: the column of object references. TChampArticle: the column
// "Articles" every table has, holding the article object of each row, made
// on first request.
//
// Article objects are counted: the column holds one reference to each
// article it made, and gives them all up at its compaction (and when it is
// destroyed). An article a caller still holds then stays alive, unbound
// from its row.
#pragma once

#include <vector>

#include "tables/champs/champs.h"

namespace tq {

class TChampObject : public TEMPLATE_CHAMP<TArrayOfObject> {
 public:
  TQ_CLASSE_META(TChampObject, TCustomChamp, ::tq::TMetaClasseChampDe<TChampObject, TMetaClasseChamp>)
  // A computed column owns the values it caches.
  TChampObject(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire,
               bool libererValeurs);

  // A temporary object is taken back from the collector when the column
  // will free it.
  void SetValeur(int32_t n, TObject* objet) override;
  // Nothing for no reference; otherwise a new array of column k's type,
  // its value for each reference in order (the column owns it).
  TObject* GetValeurParReferences(const std::vector<TypeReferenceArticle>& references, int32_t k) const override;
};

// What the column of article objects asks of the articles it makes.
class TLienColonneArticles {
 public:
  // The column gives the article up: it designates no row any more.
  virtual void OublierLigne() = 0;

 protected:
  ~TLienColonneArticles() = default;
};

class TChampArticle : public TChampObject {
 public:
  TQ_CLASSE_META(TChampArticle, TChampObject, ::tq::TMetaClasseChampDe<TChampArticle, TMetaClasseChamp>)
  TChampArticle(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire,
                bool libererValeurs);
  ~TChampArticle() override;

  // The article object of row n, made on the first request; for a number
  // without row, one invalid article of the column, made once.
  TObject* GetValeur(int32_t n) const override;
  // The copy makes its own article objects when they are asked for.
  void CopierValeurs(const TCustomChamp& autre) override;
  // Every row left empty; the articles made are given up.
  void Compacter() override;

  // The article object of the row at the position, if one was made, no
  // longer designates it (the row is being deleted).
  void DelierLigne(int32_t position);

  int32_t NombreArticlesCrees() const { return static_cast<int32_t>(ArticlesCrees.size()); }

 private:
  TObjetInterfacable* CreerArticle(int32_t n) const;
  void OublierArticles();

  // In the order made; one counted reference each.
  mutable std::vector<Ref<TObjetInterfacable>> ArticlesCrees;
  mutable Ref<TObjetInterfacable> articleSansLigne_;
};

}  // namespace tq

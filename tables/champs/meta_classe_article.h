// The class-level operations of the article classes (TArticle, tables/, and
// its subclasses), declared here so that the columns and the class tree of
// the referential reach them through a class reference alone. A class is an
// article class when its class-level operations are these.
#pragma once

#include <cstdint>

#include "base/meta/meta_info.h"
#include "tables/champs/champ_publie.h"

namespace tq {

class TCustomTable;
class TTable;
class TTableDesChamps;
class TObjetInterfacable;

class TMetaClasseArticle : public TMetaClasse {
 public:
  // A new descriptor per published property (the list owns them).
  virtual TListeChampsPublies* GetListeChampsPublies() const { return TListeChampsPublies::CreerPourClasse(Classe()); }
  // A table of the class has just made "Index0"; nothing here.
  virtual void DeclarerIndex(TTable* table) const {}
  virtual void CreerArticlesParDefaut(TTable* table) const {}
  // The article that replaces a deleted referenced article of table; none here.
  virtual TObjetInterfacable* GetArticleRemplacement(TCustomTable* table) const { return nullptr; }
  // Declares the meta-information of the column classes (once).
  virtual void DeclarerClassesChamps() const;
  // The virtual constructor: an article of row numero - 1 of table.
  virtual TObjetInterfacable* Create(TTableDesChamps* table, uint8_t nature, int32_t numero) const = 0;

 protected:
  ~TMetaClasseArticle() = default;
};

template <class T, class Base>
class TMetaClasseArticleDe : public TMetaClasseDe<T, Base> {
 public:
  TObjetInterfacable* Create(TTableDesChamps* table, uint8_t nature, int32_t numero) const override {
    return Nouveau<T>(table, nature, numero);
  }
};

inline const TMetaClasseArticle* MetaClasseArticle(TClasse classe) {
  return classe ? dynamic_cast<const TMetaClasseArticle*>(classe->Meta) : nullptr;
}
inline bool EstClasseArticle(TClasse classe) { return MetaClasseArticle(classe) != nullptr; }

}  // namespace tq

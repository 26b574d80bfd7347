// TArticle: the record class of the engine. An article class (a subclass
// that publishes properties) describes the columns of its tables; an article
// object is a handle on one row of one table and holds no value of its own:
// reading a property reads the column of its row.
//
// Article objects are counted. The "Articles" column of a table makes them
// on first request and holds a reference to each; when it gives them up (the
// table's compaction, the row's deletion), one a caller still holds stays
// alive but no longer valid.
//
//   class TEleve : public TArticle {
//    public:
//     TQ_CLASSE_ARTICLE(TEleve, TArticle)
//     TQ_PROPRIETES_PUBLIEES(TArticle, Publier<std::string>("Nom"), Publier<int32_t>("Age"))
//     using TArticle::TArticle;
//     std::string Nom() const { return Lire<TChampString>(0); }
//   };
#pragma once

#include <cstdint>

#include "tables/champs/meta_classe_article.h"
#include "tables/tables/custom_table.h"

namespace tq {

class TArticle : public TObjetInterfacable, public TLienColonneArticles, public virtual IXMLExportable {
 public:
  using MetaClasse = TMetaClasseArticle;
  TQ_CLASSE_META(TArticle, TObjetInterfacable, ::tq::TMetaClasseArticleDe<TArticle, TMetaClasseArticle>)
  TQ_INTERFACES(TObjetInterfacable, IXMLExportable)

  // Nature 0: a row of an ordinary table; 1: a transient article; 2: a free
  // article. numero: the row's number + 1.
  TArticle(TTableDesChamps* table, uint8_t nature, int32_t numero);
  ~TArticle() override;

  uint8_t Nature() const { return nature_; }
  // None once unbound.
  TCustomTable* Table() const { return table_; }
  // The row's external number n; 2147483647 when none.
  int32_t NumeroExterne() const { return n_; }
  int32_t Numero() const { return n_ == NumeroArticleNul ? NumeroArticleNul : n_ + 1; }
  int32_t PositionIndex() const { return positionIndex_; }
  void SetPositionIndex(int32_t p) { positionIndex_ = p; }
  TypeEtatInstance Etat() const { return etat_; }

  // Valid, bound to a table, and transient or its row exists.
  bool EstValide() const;
  // The null reference when not valid; the table's reference of the row
  // otherwise (a transient table's gives the origin).
  TypeReferenceArticle GetReference() const;
  TCustomChamp* GetChamp(int32_t indice) const;

  // The class functions, on the class reference of an article class.
  static TListeChampsPublies* GetListeChampsPublies(TClasse classe);
  static void DeclarerClassesChamps(TClasse classe);

  // Nothing is written; no node.
  void EcrireXML(TNoeudXml parent, int32_t mode, TNoeudXml& noeud) override { noeud = TNoeudXml(); }
  void OublierLigne() override;

 protected:
  // The value of property column indice for the article's row; the type's
  // default when unbound or without row.
  template <class C>
  typename C::TypeValeur Lire(int32_t indice) const {
    auto* c = dynamic_cast<C*>(GetChamp(indice));
    return c ? c->GetValeur(n_) : C::Defaut();
  }
  template <class C>
  void Ecrire(int32_t indice, typename C::TypeValeur valeur) {
    if (auto* c = dynamic_cast<C*>(GetChamp(indice))) c->SetValeur(n_, std::move(valeur));
  }

 private:
  uint8_t nature_;
  TCustomTable* table_;
  int32_t n_;
  int32_t positionIndex_ = NumeroArticleNul;
  TypeEtatInstance etat_ = EI_Valide;
};

}  // namespace tq

// In the public section of each article class.
#define TQ_CLASSE_ARTICLE(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseArticleDe<Nom, Nom::MetaClasse>)

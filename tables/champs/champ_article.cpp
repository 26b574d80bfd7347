/*
 * Implements the column of object references and the "Articles" column, whose objects are made
 * when first read. An article's pointer sits in the value array for quick access, while
 * ArticlesCrees holds the counted reference that keeps it alive. The two must be emptied together.
 */
#include "tables/champs/champ_article.h"

#include "tables/champs/meta_classe_article.h"

namespace tq {

TChampObject::TChampObject(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire,
                           bool libererValeurs)
    : TEMPLATE_CHAMP(nom, table, gestionnaire, libererValeurs) {
  if (EstCalcule()) Valeurs()->SetLibererElements(true);
}

TObject* TChampObject::GetValeurParReferences(const std::vector<TypeReferenceArticle>& references, int32_t k) const {
  if (references.empty()) return nullptr;
  // The first reference alone decides the type of the result; later ones without a column add
  // nothing to it.
  TCustomChamp* premier = Table()->ChampDeReference(references.front(), k);
  // A path that ends on a reference column gives its list of articles,
  // which comes with the reference columns.
  if (!premier || premier->EstReference()) return nullptr;
  TCustomArray* valeurs = premier->CreerStockage(static_cast<int32_t>(references.size()));
  for (const TypeReferenceArticle& r : references)
    if (TCustomChamp* c = Table()->ChampDeReference(r, k)) c->CopierVersTableau(r.Numero, valeurs, valeurs->GetNombreElements());
  return valeurs;
}

void TChampObject::SetValeur(int32_t n, TObject* objet) {
  // Once the column is to free the object, the temporary mark must go, or the object would have
  // two owners.
  if (objet && Valeurs()->LibererElements())
    if (auto* t = dynamic_cast<ITemporaire*>(objet); t && t->GetTemporaire()) t->SetTemporaire(false);
  TEMPLATE_CHAMP::SetValeur(n, objet);
}

// Passes false whatever libererValeurs says, because the articles belong to the counted
// references.
TChampArticle::TChampArticle(const std::string& nom, TTableDesChamps* table,
                             TGestionnaireIndicesExternes* gestionnaire, bool libererValeurs)
    : TChampObject(nom, table, gestionnaire, false) {}

TChampArticle::~TChampArticle() {
  OublierArticles();
  // This article is not in ArticlesCrees, so it has to be unbound separately.
  if (articleSansLigne_)
    if (auto* lien = dynamic_cast<TLienColonneArticles*>(articleSansLigne_.get())) lien->OublierLigne();
}

TObjetInterfacable* TChampArticle::CreerArticle(int32_t n) const {
  const TMetaClasseArticle* meta = MetaClasseArticle(Table()->ClasseArticle());
  if (!meta) return nullptr;
  // Rows count from 0 here and from 1 for the article, so the -1 used for "no row" becomes 0.
  return meta->Create(Table(), Table()->EstTransitoire() ? 1 : 0, n + 1);
}

TObject* TChampArticle::GetValeur(int32_t n) const {
  int32_t position = 0;
  if (!Position(n, position)) {
    // Every such read used to make and keep a new object.
    if (!articleSansLigne_) articleSansLigne_ = Ref<TObjetInterfacable>(CreerArticle(-1));
    return articleSansLigne_.get();
  }
  if (TObject* article = Valeurs()->GetElementSansControle(position)) return article;
  TObjetInterfacable* article = CreerArticle(n);
  if (!article) return nullptr;
  // The reference is taken before the bare pointer is stored, since the array does not keep the
  // article alive.
  ArticlesCrees.emplace_back(article);
  Valeurs()->SetElements(position, article);
  return article;
}

void TChampArticle::CopierValeurs(const TCustomChamp& autre) {
  // The base copy also brings the other column's article pointers, which designate its rows;
  // compacting clears them.
  TChampObject::CopierValeurs(autre);
  Compacter();
}

void TChampArticle::Compacter() {
  TChampObject::Compacter();
  // The pointers are cleared before the references go, or the array would point to destroyed
  // articles.
  for (int32_t i = 0, n = Valeurs()->GetNombreElements(); i < n; ++i) Valeurs()->SetElementSansControle(nullptr, i);
  OublierArticles();
}

void TChampArticle::DelierLigne(int32_t position) {
  // Takes a storage position, not a row number. An empty place gives a null cast and is passed
  // over.
  if (auto* lien = dynamic_cast<TLienColonneArticles*>(Valeurs()->GetElements(position))) lien->OublierLigne();
}

void TChampArticle::OublierArticles() {
  std::vector<Ref<TObjetInterfacable>> articles;
  // The list is emptied first, so the column no longer counts these articles while they are
  // unbound and released.
  articles.swap(ArticlesCrees);
  for (Ref<TObjetInterfacable>& a : articles)
    if (auto* lien = dynamic_cast<TLienColonneArticles*>(a.get())) lien->OublierLigne();
  // The references go here; an article still held elsewhere lives on.
}

}  // namespace tq

/*
 * Binds an article object to a row by table pointer and external number, and passes questions
 * about the row to the table. Once OublierLigne clears the binding, the validity, reference and
 * column lookups give their null answers.
 */
#include "tables/tables/article.h"

namespace tq {

TArticle::TArticle(TTableDesChamps* table, uint8_t nature, int32_t numero)
    : TObjetInterfacable(nullptr, true),
      nature_(nature),
      table_(static_cast<TCustomTable*>(table)),
      n_(numero - 1) {}

TArticle::~TArticle() {
  etat_ = EI_Detruite;
  n_ = NumeroArticleNul;
  table_ = nullptr;
}

bool TArticle::EstValide() const {
  if (etat_ != EI_Valide || !table_) return false;
  // Nature 1 is valid without a row known to the table, so the lookup is skipped for it.
  return nature_ == 1 || table_->ExisteNumero(n_);
}

TypeReferenceArticle TArticle::GetReference() const {
  // The second test matters for nature 1, which can be valid without a number.
  if (!EstValide() || n_ == NumeroArticleNul) return ReferenceArticleNulle;
  TypeReferenceArticle r;
  table_->GetReference(n_, r);
  return r;
}

TCustomChamp* TArticle::GetChamp(int32_t indice) const { return table_ ? table_->GetChamp(indice) : nullptr; }

TListeChampsPublies* TArticle::GetListeChampsPublies(TClasse classe) {
  const TMetaClasseArticle* meta = MetaClasseArticle(classe);
  return meta ? meta->GetListeChampsPublies() : TListeChampsPublies::Creer();
}

void TArticle::DeclarerClassesChamps(TClasse classe) {
  if (const TMetaClasseArticle* meta = MetaClasseArticle(classe)) meta->DeclarerClassesChamps();
}

void TArticle::OublierLigne() {
  table_ = nullptr;
  n_ = NumeroArticleNul;
}

}  // namespace tq

/*
 * Stores rows by column: champs_ has one column per published property, champArticles_ holds the
 * article objects, and the number manager they share maps external numbers to positions.
 * ApresConstruction builds the columns from the descriptors that TReferentiel supplies. CreerLigne
 * and SupprimerLigne change the manager first and then every column, so that all of them keep the
 * same rows. Several operations leave a code in codeErreur_ when they fail, which GetTexteErreur
 * turns into text.
 */
#include "tables/tables/custom_table.h"

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "tables/champs/meta_classe_article.h"
#include "tables/referentiel/referentiel.h"
#include "tables/tables/article.h"

namespace tq {

TQ_RESSOURCE(Table, RS_MetaInfoIncomplete_S, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
TQ_RESSOURCE(Table, RS_TropDeChamps_S, "La classe %s a plus de 256 propriétés publiées : ses articles ne peuvent pas être mis en table.");
TQ_RESSOURCE(Table, RS_ArticleInexistant, "Article inexistant");
TQ_RESSOURCE(Table, RS_SuppressionImpossible, "Suppression article impossible");
TQ_RESSOURCE(Table, RS_AssignationImpossible, "Assignation impossible");
TQ_RESSOURCE(Table, RS_TablePleine, "Table pleine");
TQ_RESSOURCE(Table, RS_DescriptionTable_SD, "Table de '%s' (%d élément(s))");

namespace {

// Columns at index 256 and above could never be written (the sets of
// changed columns hold 0 to 255).
constexpr int32_t kNombreMaxChamps = 256;

}  // namespace

TCustomTable::TCustomTable(TClasse classeArticle, TBase* base)
    : classeArticle_(classeArticle), base_(base), gestionnaire_(new TGestionnaireIndicesExternes) {}

TCustomTable::~TCustomTable() {
  // The columns were given the manager's address, so they go before it.
  LibererChamps();
  delete gestionnaire_;
}

void TCustomTable::LibererChamps() {
  if (champArticles_) champArticles_->Liberer();
  champArticles_ = nullptr;
  for (TCustomChamp* c : champs_) c->Liberer();
  champs_.clear();
}

void TCustomTable::ApresConstruction() {
  // Deleting the table runs its destructor, which frees the columns built before the failure; no
  // member may be touched after that.
  try {
    ConstruireChamps();
  } catch (...) {
    // Nouveau never hands the table out.
    delete this;
    throw;
  }
  TTableDesChamps::ApresConstruction();
}

void TCustomTable::ConstruireChamps() {
  const TMetaClasseArticle* meta = MetaClasseArticle(classeArticle_);
  // Developer text, not translated.
  if (!meta) throw Exception("TCustomTable: la classe d'une table doit être une classe d'articles.");
  // Kept out of champs_, so that column index i is always that of descriptor i.
  champArticles_ = Nouveau<TChampArticle>("Articles", this, gestionnaire_, false);
  // Must come before ListeChampsPublies, which gives an empty list, and so a table without
  // property columns, for a class that has no node.
  TReferentiel::EnregistrerClasse(classeArticle_);
  {
    TVerrouMetaInfo verrou;
    meta->DeclarerClassesChamps();
  }
  TListeChampsPublies* descripteurs = TReferentiel::ListeChampsPublies(classeArticle_);
  struct TLiberation {
    TListeChampsPublies* liste;
    ~TLiberation() { liste->Liberer(); }
  } liberation{descripteurs};
  // Checked before any property column is made: 256 descriptors fill indexes 0 to 255, and one
  // more throws.
  if (descripteurs->GetNombreElements() > kNombreMaxChamps)
    throw Exception(Formater(ChargerRessource(Table_RS_TropDeChamps_S), {classeArticle_->Nom}));
  champs_.reserve(static_cast<size_t>(descripteurs->GetNombreElements()));
  for (int32_t i = 0; i < descripteurs->GetNombreElements(); ++i) {
    TChampPublie* d = descripteurs->Champ(i);
    TCustomChamp* champ = nullptr;
    if (d->Type() == tkClass && !EstClasseArticle(d->Classe())) {
      champ = Nouveau<TChampObject>(d->Libelle(), this, gestionnaire_, d->LibererObjets && !EstTransitoire());
    } else if (d->Type() == tkInterface) {
      champ = Nouveau<TChampInterface>(d->Libelle(), this, gestionnaire_, false);
    } else if (d->Type() != tkClass) {
      TVerrouMetaInfo verrou;
      // Other types reach their column class by type name, from the type's metadata to the column
      // class's metadata to a factory. A missing link leaves champ null and ends in the exception
      // below.
      Ref<IAvecClasseChamp> lien = Interroger<IAvecClasseChamp>(TSingletonMetaInfo::MetaInfoDeNom(d->NomDuType()));
      Ref<IInstanciateurChamp> f =
          lien ? Interroger<IInstanciateurChamp>(lien->GetMetaInfoClasseChamp()) : Ref<IInstanciateurChamp>();
      if (f) champ = f->Instancier(d->Libelle(), this, gestionnaire_, false);
    }
    // The reference columns of article-class properties are not built yet.
    if (!champ) throw Exception(Formater(ChargerRessource(Table_RS_MetaInfoIncomplete_S), {d->NomDuType()}));
    // Stored at once, so that a failure on a later descriptor still frees this column.
    champs_.push_back(champ);
  }
  champs_.shrink_to_fit();
}

TCustomChamp* TCustomTable::GetChamp(int32_t indice) const {
  return indice >= 0 && indice < NombreChamps() ? champs_[static_cast<size_t>(indice)] : nullptr;
}

bool TCustomTable::ExisteNumero(int32_t n) const {
  int32_t position = 0;
  return gestionnaire_->GetPosition(n, position);
}

void TCustomTable::Compacter() {
  gestionnaire_->AjusterTaille();
  for (TCustomChamp* c : champs_) c->Compacter();
  champArticles_->Compacter();
}

bool TCustomTable::CopierValeursLigne(TCustomTable* source, int32_t nSource, int32_t nCible) {
  for (int32_t i = 0; i < NombreChamps(); ++i) {
    TCustomChamp* c = champs_[static_cast<size_t>(i)];
    // Columns are paired by index; those the source lacks or that are calculated here are left as
    // they are.
    if (TCustomChamp* autre = source->GetChamp(i); autre && !c->EstCalcule()) c->CopierValeurDe(*autre, nSource, nCible);
  }
  return true;
}

bool TCustomTable::EcrireArticle(TArticle* article, int32_t& n) {
  return article->Table() && CopierValeursLigne(article->Table(), article->NumeroExterne(), n);
}

int32_t TCustomTable::CreerLigne() {
  const int32_t n = gestionnaire_->Allouer();
  if (n == NumeroArticleNul) {
    codeErreur_ = -8;
    return n;
  }
  // The manager gives the smallest free number, whose position equals n, so n serves as both.
  for (TCustomChamp* c : champs_) c->InsererValeurDefaut(n);
  champArticles_->InsererValeurDefaut(n);
  ++nombreArticles_;
  return n;
}

// The caller works out position beforehand, since GetPosition fails for n once Liberer has run.
// Values are removed by position and caches by number: with only number 1 free, n = 4 sits at
// position 3.
void TCustomTable::SupprimerLigne(int32_t position, int32_t n) {
  if (!gestionnaire_->Liberer(n)) return;
  // Done while position still designates this row; once the values are removed, the next row takes
  // that place.
  champArticles_->DelierLigne(position);
  for (TCustomChamp* c : champs_) {
    c->SupprimerValeur(position);
    c->OublierCache(n);
  }
  champArticles_->SupprimerValeur(position);
  --nombreArticles_;
}

bool TCustomTable::SupprimerNumero(int32_t numero) {
  int32_t position = 0;
  // Numbers given by callers start at 1: 5 stands for external number 4.
  if (numero < 1 || !gestionnaire_->GetPosition(numero - 1, position)) {
    codeErreur_ = -1;
    return false;
  }
  SupprimerLigne(position, numero - 1);
  return true;
}

void TCustomTable::Copier(const TCustomTable& autre) {
  if (&autre == this) return;
  // Taking over the other table's numbers as they are gives each copied row the same external
  // number and position.
  gestionnaire_->Copier(*autre.gestionnaire_);
  for (int32_t i = 0; i < NombreChamps(); ++i)
    if (TCustomChamp* c = autre.GetChamp(i)) champs_[static_cast<size_t>(i)]->CopierValeurs(*c);
  champArticles_->CopierValeurs(*autre.champArticles_);
  nombreArticles_ = autre.nombreArticles_;
}

// Does not check n and leaves reference.Interface unchanged; TArticle::GetReference tests validity
// first.
void TCustomTable::GetReference(int32_t n, TypeReferenceArticle& reference) {
  reference.Numero = n;
  reference.Table = this;
}

bool TCustomTable::AssignerArticle(TArticle* article, int32_t n) {
  // Tells a missing row (-1) from an article whose values could not be copied (-7).
  if (!ExisteNumero(n)) {
    codeErreur_ = -1;
    return false;
  }
  if (EcrireArticle(article, n)) return true;
  codeErreur_ = -7;
  return false;
}

bool TCustomTable::AssignerParNumero(int32_t numero, TArticle* article) {
  int32_t n = numero - 1;
  return EcrireArticle(article, n);
}

bool TCustomTable::SupprimerArticle(TArticle* article) { return SupprimerNumero(article->NumeroExterne() + 1); }

std::string TCustomTable::GetTexteErreur() const {
  switch (codeErreur_) {
    case -1: return ChargerRessource(Table_RS_ArticleInexistant);
    case -6: return ChargerRessource(Table_RS_SuppressionImpossible);
    case -7: return ChargerRessource(Table_RS_AssignationImpossible);
    case -8: return ChargerRessource(Table_RS_TablePleine);
  }
  return {};
}

std::string TCustomTable::Decrire() {
  if (!tracable_) return {};
  return Formater(ChargerRessource(Table_RS_DescriptionTable_SD), {classeArticle_->Nom, nombreArticles_});
}

// Writes the class name alone, without columns or rows.
void TCustomTable::EcrireXML(TNoeudXml parent, int32_t, TNoeudXml& noeud) {
  noeud = parent.AjouterElement("table");
  noeud.DefinirAttribut("classe", classeArticle_->Nom);
}

std::string TCustomTable::Tracer(uint8_t option, TCustomTraceur* traceur) {
  return TracerSection(*this, ClassName(), option, traceur);
}

}  // namespace tq

// TCustomTable: the rows of one article class, stored column by column: one
// column per published property of the class (from its descriptors in the
// referential), plus the column "Articles" of the rows' article objects.
// Rows are addressed by their external number n (TGestionnaireIndicesExternes);
// the operations "by number" take the article number n + 1 (Numero).
//
// Failures never raise: they set CodeErreur (never reset by a success) and
// answer false; GetTexteErreur gives its text. Only construction raises,
// when a property's type has no column class or the class has more than
// 256 properties.
//
// Create tables with Nouveau: the columns are built once construction is
// complete (the column classes ask the table what it is). One thread at a
// time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/champs/champ_article.h"

namespace tq {

class TArticle;
class TBase;

class TCustomTable : public TTableDesChamps, public virtual IXMLExportable, public virtual ITracable {
 public:
  TQ_CLASSE(TCustomTable, TTableDesChamps)
  TQ_INTERFACES(TTableDesChamps, IXMLExportable, ITracable)

  // classeArticle: an article class (TArticle or a subclass).
  TCustomTable(TClasse classeArticle, TBase* base);
  ~TCustomTable() override;
  // Registers the class and builds the columns; on failure the table is
  // freed and the error passed on.
  void ApresConstruction() override;

  TClasse ClasseArticle() const override { return classeArticle_; }
  TBase* Base() const { return base_; }
  int32_t NombreChamps() const override { return static_cast<int32_t>(champs_.size()); }
  TCustomChamp* GetChamp(int32_t indice) const override;
  TChampArticle* ChampArticles() const { return champArticles_; }
  TGestionnaireIndicesExternes* Gestionnaire() const override { return gestionnaire_; }
  TCustomChamp* ChampDeReference(const TypeReferenceArticle& reference, int32_t indice) const override {
    return reference.Table ? reference.Table->GetChamp(indice) : nullptr;
  }
  int32_t NombreArticles() const { return nombreArticles_; }
  int32_t CodeErreur() const { return codeErreur_; }
  bool ExisteNumero(int32_t n) const;

  // Storage shrunk to the counts; the "Articles" column gives its article
  // objects up (they are made again on the next request).
  virtual void Compacter();
  // Every plain column's value of source's row nSource into row nCible.
  virtual bool CopierValeursLigne(TCustomTable* source, int32_t nSource, int32_t nCible);
  // n: the row written (its article's values are those of the article's row).
  virtual bool EcrireArticle(TArticle* article, int32_t& n);
  // A new row of default values; 2147483647 (code -8) when no number is left.
  virtual int32_t CreerLigne();
  virtual void SupprimerLigne(int32_t position, int32_t n);
  virtual bool SupprimerNumero(int32_t numero);
  // Numbering, values and row count of autre (same class); no article object.
  virtual void Copier(const TCustomTable& autre);
  void GetReference(int32_t n, TypeReferenceArticle& reference) override;
  virtual bool AssignerArticle(TArticle* article, int32_t n);
  virtual bool AssignerAvecOrigine(TArticle* article, int32_t n) { return AssignerArticle(article, n); }
  virtual bool AssignerParNumero(int32_t numero, TArticle* article);
  virtual bool SupprimerArticle(TArticle* article);
  virtual bool SupprimerParNumero(int32_t numero) { return SupprimerNumero(numero); }
  virtual std::string GetTexteErreur() const;
  // "Table de '%s' (%d élément(s))" when tracing is on, else empty.
  virtual std::string Decrire();

  // A child "table" with "classe".
  void EcrireXML(TNoeudXml parent, int32_t mode, TNoeudXml& noeud) override;
  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  std::string TracerDonnees(TCustomTraceur*) override { return {}; }
  std::string TracerElements(uint8_t, TCustomTraceur*) override { return {}; }
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return Tracer(0, nullptr); }

 protected:
  void SetCodeErreur(int32_t code) { codeErreur_ = code; }

 private:
  void ConstruireChamps();
  void LibererChamps();

  TClasse classeArticle_;
  TBase* base_;
  std::vector<TCustomChamp*> champs_;
  TChampArticle* champArticles_ = nullptr;
  int32_t nombreArticles_ = 0;
  TGestionnaireIndicesExternes* gestionnaire_;
  int32_t codeErreur_ = 0;
  bool tracable_ = true;
};

}  // namespace tq

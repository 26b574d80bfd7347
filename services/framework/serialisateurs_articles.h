// The article-number serialisers: article numbers are local to a replica,
// so what crosses the connection is the article's IDENT, converted through
// the table of that name in the current base on each side. The table is
// found at each use in the base current at that moment (by its registry row
// in a timetable base, by name in another), so that nothing refers to a
// base closed or read again since.
#pragma once

#include <string>

#include "services/framework/serialisateurs.h"

namespace tq {

class TNetXi;
struct TLigneRegistreTables;

// The table of one name in the current base.
class TTableArticlesCourante {
 public:
  explicit TTableArticlesCourante(std::string nom = {});
  const std::string& Nom() const { return nom_; }
  void SetNom(std::string nom);
  // Exception when there is no current base or it has no such table.
  TNetXi& Table() const;

 private:
  std::string nom_;
  const TLigneRegistreTables* ligne_ = nullptr;
};

// One article as its IDENT, under the access options (1: a built-in default
// article is refused; 2: the empty article travels as IDENT 0).
class TSerialisateurNumeroArticle : public TSerialisateurParametreCardinal {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurNumeroArticle, TSerialisateurParametreCardinal)
  using TSerialisateurParametreCardinal::TSerialisateurParametreCardinal;
  static TSerialisateurNumeroArticle* Creer(const std::string& nomTable, uint32_t options);

  const std::string& NomNetTable() const { return table_.Nom(); }
  uint32_t Options() const { return options_; }
  // Raises the table's results for a missing, empty or default article.
  void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // The inherited state, then NomNetTable (string) and the options (Cardinal).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 protected:
  void DecrireEtat(IFormatter* formatter, TClasseFormat format) override;

 private:
  TTableArticlesCourante table_;
  uint32_t options_ = 0;
};

// A TArrayOfNumero: Integer count (-1 for none), its two flags, the IDENTs
// (0 for an article not found, read back as the empty article).
class TSerialisateurTableauNumerosArticles : public TSerialisateurParametreObject {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurTableauNumerosArticles, TSerialisateurParametreObject)
  TSerialisateurTableauNumerosArticles(bool temporaire = false, IInterface* conteneur = nullptr,
                                       bool libererAZero = true);
  static TSerialisateurTableauNumerosArticles* Creer(const std::string& nomTable);

  const std::string& NomNetTable() const { return table_.Nom(); }
  void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // Sorted and without duplicates as the flags say, in n log n.
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 protected:
  void DecrireEtat(IFormatter* formatter, TClasseFormat format) override;

 private:
  TTableArticlesCourante table_;
};

// A TCardinalDynArray of articles: Integer count, the IDENTs (0 for an
// article not found, read back as 0).
class TSerialisateurDynArrayNumerosArticles : public TSerialisateurParametreDynArray {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurDynArrayNumerosArticles, TSerialisateurParametreDynArray)
  using TSerialisateurParametreDynArray::TSerialisateurParametreDynArray;
  // With its element serialiser, a TSerialisateurParametreCardinal.
  static TSerialisateurDynArrayNumerosArticles* Creer(const std::string& nomTable);

  const std::string& NomNetTable() const { return table_.Nom(); }
  // Typed as a TCardinalDynArray.
  TCustomParametre* CreerParametre() override;
  void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // The inherited state (the element serialiser), then NomNetTable.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 protected:
  void DecrireEtat(IFormatter* formatter, TClasseFormat format) override;
  std::vector<TClasse> ClassesElements() const override;

 private:
  TTableArticlesCourante table_;
};

// The type of a TCardinalDynArray (std::vector<uint32_t>).
const TInfoType& InfoTypeCardinalDynArray();

}  // namespace tq

// The relational description of a table: its columns, primary key, indexes
// and foreign keys (TStructureTable), and the columns of each kind, which
// know their SQL type and, once given a value, that value as an SQL literal
// in the table's dialect.
//
// Tables and parameter sets describe themselves into a TStructureTable and
// fill a row (the same description: its columns hold the values) by column
// name. Nothing here assembles statements. Literals never depend on regional
// settings: "." in decimals, ":" in times.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/domaine_hebdomadaire.h"

namespace tq {

enum TypeFormatSpecifiqueSQL : uint8_t { FSSQL_Aucun = 0, FSSQL_MySQL = 1, FSSQL_Oracle = 2 };
// "FSSQL_Aucun", "FSSQL_MySQL", "FSSQL_Oracle"; empty for another value.
const char* NomFormatSpecifiqueSQL(uint8_t format);

class TStructureChamp : public TObject {
 public:
  TQ_CLASSE(TStructureChamp, TObject)
  explicit TStructureChamp(std::string nom) : nom_(std::move(nom)) {}

  const std::string& Nom() const { return nom_; }
  TypeFormatSpecifiqueSQL Format() const { return format_; }
  void SetFormat(TypeFormatSpecifiqueSQL format) { format_ = format; }
  bool NonNul() const { return nonNul_; }
  void SetNonNul(bool nonNul) { nonNul_ = nonNul; }

  // The type, with " NOT NULL" when the flag is set.
  void GetTypeSQL(std::string& texte) const;
  // The literal of the current value (replaces texte).
  virtual void GetValeurSQL(std::string& texte) const = 0;

  // A setter that the kind does not take changes nothing.
  virtual void SetValeurChaine(const std::string&) {}
  virtual void SetValeurCardinal(uint32_t) {}
  virtual void SetValeurEntier(int32_t) {}
  virtual void SetValeurReel(double) {}
  virtual void SetValeurBooleen(bool) {}
  virtual void SetValeurDomaine(const TypeDomaineHebdomadaire&) {}

 protected:
  // The type without the not-null suffix (replaces texte).
  virtual void TypeDeBase(std::string& texte) const = 0;

 private:
  std::string nom_;
  TypeFormatSpecifiqueSQL format_ = FSSQL_Aucun;
  bool nonNul_ = false;
};

class TStructureChampChaine : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampChaine, TStructureChamp)
  TStructureChampChaine(std::string nom, int32_t longueur) : TStructureChamp(std::move(nom)), longueur_(longueur) {}
  int32_t Longueur() const { return longueur_; }
  const std::string& Valeur() const { return valeur_; }
  void SetValeurChaine(const std::string& valeur) override { valeur_ = valeur; }
  // Between single quotes, "'" doubled; in MySQL "\" doubled first.
  void GetValeurSQL(std::string& texte) const override;

 protected:
  void TypeDeBase(std::string& texte) const override;

 private:
  int32_t longueur_;
  std::string valeur_;
};

class TStructureChampCardinal : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampCardinal, TStructureChamp)
  using TStructureChamp::TStructureChamp;
  uint32_t Valeur() const { return valeur_; }
  void SetValeurCardinal(uint32_t valeur) override { valeur_ = valeur; }
  void GetValeurSQL(std::string& texte) const override;

 protected:
  // "INTEGER UNSIGNED" in MySQL, "INTEGER" otherwise.
  void TypeDeBase(std::string& texte) const override;

 private:
  uint32_t valeur_ = 0;
};

// A reference to another table's article by its IDENT: 0 is NULL.
class TStructureChampReference : public TStructureChampCardinal {
 public:
  TQ_CLASSE(TStructureChampReference, TStructureChampCardinal)
  using TStructureChampCardinal::TStructureChampCardinal;
  void GetValeurSQL(std::string& texte) const override;
};

class TStructureChampInteger : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampInteger, TStructureChamp)
  using TStructureChamp::TStructureChamp;
  int32_t Valeur() const { return valeur_; }
  void SetValeurEntier(int32_t valeur) override { valeur_ = valeur; }
  void GetValeurSQL(std::string& texte) const override;

 protected:
  void TypeDeBase(std::string& texte) const override;

 private:
  int32_t valeur_ = 0;
};

class TStructureChampDouble : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampDouble, TStructureChamp)
  using TStructureChamp::TStructureChamp;
  double Valeur() const { return valeur_; }
  void SetValeurReel(double valeur) override { valeur_ = valeur; }
  // FormaterReelSQL; NULL for a value that is not a number or infinite.
  void GetValeurSQL(std::string& texte) const override;

 protected:
  void TypeDeBase(std::string& texte) const override;

 private:
  double valeur_ = 0;
};

// A date and time, days since 30 December 1899.
class TStructureChampDate : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampDate, TStructureChamp)
  using TStructureChamp::TStructureChamp;
  double Valeur() const { return valeur_; }
  void SetValeurReel(double valeur) override { valeur_ = valeur; }
  // 'yyyy-mm-dd hh:nn:ss', in Oracle inside To_Date(..., 'YYYY-MM-DD
  // HH24:MI:SS'). A value that is no date raises EConvertError.
  void GetValeurSQL(std::string& texte) const override;

 protected:
  // "DATE" in Oracle, "DATETIME" otherwise.
  void TypeDeBase(std::string& texte) const override;

 private:
  double valeur_ = 0;
};

class TStructureChampBoolean : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampBoolean, TStructureChamp)
  // Length 3, "non" and "oui".
  explicit TStructureChampBoolean(std::string nom) : TStructureChampBoolean(std::move(nom), 3, "non", "oui") {}
  TStructureChampBoolean(std::string nom, int32_t longueur, std::string faux, std::string vrai)
      : TStructureChamp(std::move(nom)), longueur_(longueur), faux_(std::move(faux)), vrai_(std::move(vrai)) {}
  static std::unique_ptr<TStructureChampBoolean> CreateAvecValeurs(std::string nom, int32_t longueur,
                                                                   std::string faux, std::string vrai) {
    return std::make_unique<TStructureChampBoolean>(std::move(nom), longueur, std::move(faux), std::move(vrai));
  }
  bool Valeur() const { return valeur_; }
  void SetValeurBooleen(bool valeur) override { valeur_ = valeur; }
  // The true or false text between single quotes, "'" doubled.
  void GetValeurSQL(std::string& texte) const override;

 protected:
  void TypeDeBase(std::string& texte) const override;

 private:
  int32_t longueur_;
  std::string faux_, vrai_;
  bool valeur_ = false;
};

// A week set: '01,02,10' (weeks 1 to 9 on two digits).
class TStructureChampDomaine : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampDomaine, TStructureChamp)
  using TStructureChamp::TStructureChamp;
  const TypeDomaineHebdomadaire& Valeur() const { return valeur_; }
  void SetValeurDomaine(const TypeDomaineHebdomadaire& valeur) override { valeur_ = valeur; }
  void GetValeurSQL(std::string& texte) const override;

 protected:
  // "VARCHAR (160)".
  void TypeDeBase(std::string& texte) const override;

 private:
  TypeDomaineHebdomadaire valeur_;
};

// A colour (TColor, given by SetValeurEntier): its RGB value, a system
// colour replaced by that of the default scheme.
class TStructureChampCouleur : public TStructureChamp {
 public:
  TQ_CLASSE(TStructureChampCouleur, TStructureChamp)
  using TStructureChamp::TStructureChamp;
  int32_t Valeur() const { return valeur_; }
  void SetValeurEntier(int32_t valeur) override { valeur_ = valeur; }
  void GetValeurSQL(std::string& texte) const override;

 protected:
  void TypeDeBase(std::string& texte) const override;

 private:
  int32_t valeur_ = 0;
};

// The columns are those of the table (not owned).
class TStructureIndex {
 public:
  TStructureIndex(std::string nom, std::vector<TStructureChamp*> champs, bool unique)
      : nom_(std::move(nom)), champs_(std::move(champs)), unique_(unique) {}
  const std::string& Nom() const { return nom_; }
  const std::vector<TStructureChamp*>& Champs() const { return champs_; }
  bool Unique() const { return unique_; }

 private:
  std::string nom_;
  std::vector<TStructureChamp*> champs_;
  bool unique_;
};

class TStructureContraintePK {
 public:
  TStructureContraintePK(std::string nom, std::vector<TStructureChamp*> champs)
      : nom_(std::move(nom)), champs_(std::move(champs)) {}
  const std::string& Nom() const { return nom_; }
  const std::vector<TStructureChamp*>& Champs() const { return champs_; }

 private:
  std::string nom_;
  std::vector<TStructureChamp*> champs_;
};

class TStructureTable;

// The local column, the referenced table and its column: none owned.
class TStructureContrainteFK {
 public:
  TStructureContrainteFK(std::string nom, TStructureChamp* champ, const TStructureTable* tableReference,
                         TStructureChamp* champReference)
      : nom_(std::move(nom)), champ_(champ), tableReference_(tableReference), champReference_(champReference) {}
  const std::string& Nom() const { return nom_; }
  TStructureChamp* Champ() const { return champ_; }
  const TStructureTable* TableReference() const { return tableReference_; }
  TStructureChamp* ChampReference() const { return champReference_; }

 private:
  std::string nom_;
  TStructureChamp* champ_;
  const TStructureTable* tableReference_;
  TStructureChamp* champReference_;
};

class TStructureTable : public TObject {
 public:
  TQ_CLASSE(TStructureTable, TObject)
  TStructureTable() = default;
  explicit TStructureTable(TypeFormatSpecifiqueSQL format) : format_(format) {}
  ~TStructureTable() override;

  const std::string& Nom() const { return nom_; }
  void SetNom(std::string nom) { nom_ = std::move(nom); }
  TypeFormatSpecifiqueSQL Format() const { return format_; }
  // Also the dialect of the columns already added.
  void SetFormat(TypeFormatSpecifiqueSQL format);

  // Appended; takes the table's dialect; the table owns it.
  TStructureChamp* AjouterChamp(std::unique_ptr<TStructureChamp> champ);
  template <class T, class... A>
  T* AjouterChamp(A&&... arguments) {
    auto champ = std::make_unique<T>(std::forward<A>(arguments)...);
    T* resultat = champ.get();
    AjouterChamp(std::unique_ptr<TStructureChamp>(std::move(champ)));
    return resultat;
  }
  void AjouterIndex(std::unique_ptr<TStructureIndex> index);
  void AjouterContrainteFK(std::unique_ptr<TStructureContrainteFK> contrainte);
  // The previous key is freed.
  void SetContraintePK(std::unique_ptr<TStructureContraintePK> contrainte);

  int32_t NombreChamps() const { return static_cast<int32_t>(champs_.size()); }
  TStructureChamp* Champ(int32_t i) const { return champs_[static_cast<size_t>(i)].get(); }
  const std::vector<std::unique_ptr<TStructureChamp>>& Champs() const { return champs_; }
  const std::vector<std::unique_ptr<TStructureIndex>>& Index() const { return index_; }
  const TStructureContraintePK* ContraintePK() const { return pk_.get(); }
  const std::vector<std::unique_ptr<TStructureContrainteFK>>& ContraintesFK() const { return fk_; }

  // The first column of that name ignoring case (the collation routine);
  // none when there is none.
  TStructureChamp* ChercherChamp(std::string_view nom) const;

 private:
  std::string nom_;
  TypeFormatSpecifiqueSQL format_ = FSSQL_Aucun;
  std::vector<std::unique_ptr<TStructureChamp>> champs_;
  std::vector<std::unique_ptr<TStructureIndex>> index_;
  std::unique_ptr<TStructureContraintePK> pk_;
  std::vector<std::unique_ptr<TStructureContrainteFK>> fk_;
};

// The descriptions already made, by table name: a foreign key finds its
// referenced table there.
using TStructuresParNom = std::map<std::string, TStructureTable*>;

// The foreign key named contrainte of champ towards the IDENT of the table
// described under that name; nothing when that table is not described yet.
void AjouterCleEtrangereVersIdent(TStructureTable& t, const TStructuresParNom& decrites, const char* table,
                                  const char* contrainte, TStructureChamp* champ);

// A row is filled into the columns of its table's description.
using TLigneSQL = TStructureTable;

// The column of the row that bears the name; none when there is none.
inline TStructureChamp* ChercherStructureChamp(const TLigneSQL& ligne, std::string_view nom) {
  return ligne.ChercherChamp(nom);
}

// Fills a row by column name: each value goes to the setter of its kind in
// the column of that name, when the row has one.
class TRemplissageLigneSQL {
 public:
  explicit TRemplissageLigneSQL(TLigneSQL& ligne) : ligne_(ligne) {}
  void Chaine(std::string_view nom, const std::string& valeur) {
    if (TStructureChamp* c = ChercherStructureChamp(ligne_, nom)) c->SetValeurChaine(valeur);
  }
  void Cardinal(std::string_view nom, uint32_t valeur) {
    if (TStructureChamp* c = ChercherStructureChamp(ligne_, nom)) c->SetValeurCardinal(valeur);
  }
  void Entier(std::string_view nom, int32_t valeur) {
    if (TStructureChamp* c = ChercherStructureChamp(ligne_, nom)) c->SetValeurEntier(valeur);
  }
  void Reel(std::string_view nom, double valeur) {
    if (TStructureChamp* c = ChercherStructureChamp(ligne_, nom)) c->SetValeurReel(valeur);
  }
  void Booleen(std::string_view nom, bool valeur) {
    if (TStructureChamp* c = ChercherStructureChamp(ligne_, nom)) c->SetValeurBooleen(valeur);
  }
  void Domaine(std::string_view nom, const TypeDomaineHebdomadaire& valeur) {
    if (TStructureChamp* c = ChercherStructureChamp(ligne_, nom)) c->SetValeurDomaine(valeur);
  }

 private:
  TLigneSQL& ligne_;
};

// A double in the general format with up to 15 significant digits: fixed
// while the integer digits fit in 15 and the magnitude is at least 0.00001,
// else mantissa, "E" and the exponent (no "+", no leading zeros); "." as the
// decimal separator. Finite values only.
std::string FormaterReelSQL(double valeur);
// "yyyy-mm-dd hh:nn:ss" of a date-time; EConvertError for a value that is
// no date.
std::string FormaterDateSQL(double date);

}  // namespace tq

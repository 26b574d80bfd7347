/*
 * Turns column kinds into SQL type names and column values into SQL literals, and manages the
 * table description that owns the columns. The table passes its dialect down to its columns, and
 * each text is built only when asked for, so a later SetFormat shows in the next call. GetTypeSQL
 * and GetValeurSQL replace the caller's string, mostly through small helpers that append to it.
 * Indexes and keys refer to columns by plain pointer, so the columns must outlive them.
 */
#include "replica/sql/structure_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/temps/date_heure.h"
#include "base/text/collation.h"
#include "platform/images/couleurs.h"

namespace tq {

namespace {

template <class N>
void EcrireNombre(std::string& texte, N n) {
  // A 64-bit integer takes at most 20 characters, so the conversion of an integer cannot run out
  // of room and ec needs no test. to_chars writes no terminator, hence the append up to fin.
  char tampon[24];
  auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, n);
  texte.append(tampon, fin);
}

void TypeVarchar(std::string& texte, int32_t longueur) {
  texte = "VARCHAR (";
  EcrireNombre(texte, longueur);
  texte += ')';
}

// Between single quotes, each "'" doubled.
void Guillemets(std::string& texte, std::string_view valeur) {
  // Appends, so callers clear texte first. The reserve covers the two outer quotes; doubled ones
  // may still make the string grow.
  texte.reserve(texte.size() + valeur.size() + 2);
  texte += '\'';
  for (char c : valeur) {
    if (c == '\'') texte += '\'';
    texte += c;
  }
  texte += '\'';
}

// Writes exactly two characters and no terminator, keeping the last two digits of a non-negative
// n: 7 gives "07".
void Deux(char* p, int n) {
  p[0] = static_cast<char>('0' + n / 10 % 10);
  p[1] = static_cast<char>('0' + n % 10);
}

}  // namespace

const char* NomFormatSpecifiqueSQL(uint8_t format) {
  switch (format) {
    case FSSQL_Aucun: return "FSSQL_Aucun";
    case FSSQL_MySQL: return "FSSQL_MySQL";
    case FSSQL_Oracle: return "FSSQL_Oracle";
    default: return "";
  }
}

std::string FormaterReelSQL(double valeur) {
  // Also catches negative zero, which would otherwise come out as "-0".
  if (valeur == 0) return "0";
  // 15 significant digits, rounded: d.dddddddddddddde[+-]x.
  char tampon[40];
  // Rounding comes before the choice of notation, so 999999999999999.9 becomes
  // 1.00000000000000e+15 and is written "1E15".
  std::snprintf(tampon, sizeof tampon, "%.14e", valeur);
  const char* p = tampon;
  std::string resultat;
  if (*p == '-') {
    resultat += '-';
    ++p;
  }
  std::string chiffres;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') chiffres += *p;
  // p stands on the 'e' here, which only a finite value has; for "inf" it would be on the
  // terminator and p + 1 beyond it.
  const int exposant = std::atoi(p + 1);
  while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
  const int n = static_cast<int>(chiffres.size());
  // 1234.5 gives digits "12345" and exponent 3, so four digits go before the point. 0.00012 gives
  // "12" and exponent -4, so three zeros follow "0.".
  if (exposant < 15 && exposant >= -5) {
    if (exposant >= 0) {
      const int entiers = exposant + 1;
      // Puts back the trailing zeros stripped above: 1200 is held as "12" with exponent 3.
      for (int i = 0; i < entiers; ++i) resultat += i < n ? chiffres[static_cast<size_t>(i)] : '0';
      if (n > entiers) {
        resultat += '.';
        resultat.append(chiffres, static_cast<size_t>(entiers));
      }
    } else {
      resultat += "0.";
      resultat.append(static_cast<size_t>(-exposant - 1), '0');
      resultat += chiffres;
    }
    return resultat;
  }
  // 1.5e20 gives "1.5E20" and 0.00000123 gives "1.23E-6".
  resultat += chiffres[0];
  if (n > 1) {
    resultat += '.';
    resultat.append(chiffres, 1);
  }
  resultat += 'E';
  resultat += std::to_string(exposant);
  return resultat;
}

std::string FormaterDateSQL(double date) {
  int a, mo, j, h, mi, s, ms;
  DecoderDate(date, a, mo, j);
  DecoderTemps(date, h, mi, s, ms);
  char tampon[32];
  // The year is formatted apart because it may exceed four digits, while the rest has a fixed
  // width.
  std::snprintf(tampon, sizeof tampon, "%04d-", a);
  std::string texte = tampon;
  // The separators of this pattern stay in place; only the letter pairs at offsets 0, 3, 6, 9 and
  // 12 are overwritten. Milliseconds are dropped, not rounded.
  char reste[15] = "mm-dd hh:nn:ss";
  Deux(reste, mo);
  Deux(reste + 3, j);
  Deux(reste + 6, h);
  Deux(reste + 9, mi);
  Deux(reste + 12, s);
  texte.append(reste, 14);
  return texte;
}

// ---------------------------------------------------------------- columns

void TStructureChamp::GetTypeSQL(std::string& texte) const {
  // TypeDeBase replaces texte, so the suffix has to come after it.
  TypeDeBase(texte);
  if (nonNul_) texte += " NOT NULL";
}

void TStructureChampChaine::TypeDeBase(std::string& texte) const { TypeVarchar(texte, longueur_); }

void TStructureChampChaine::GetValeurSQL(std::string& texte) const {
  texte.clear();
  // MySQL by default reads a backslash in a string as the start of an escape, so C:\temp must be
  // written 'C:\\temp'.
  if (Format() == FSSQL_MySQL && valeur_.find('\\') != std::string::npos) {
    std::string double_;
    double_.reserve(valeur_.size() + 8);
    for (char c : valeur_) {
      if (c == '\\') double_ += '\\';
      double_ += c;
    }
    Guillemets(texte, double_);
    return;
  }
  Guillemets(texte, valeur_);
}

void TStructureChampCardinal::TypeDeBase(std::string& texte) const {
  texte = Format() == FSSQL_MySQL ? "INTEGER UNSIGNED" : "INTEGER";
}

void TStructureChampCardinal::GetValeurSQL(std::string& texte) const {
  texte.clear();
  EcrireNombre(texte, Valeur());
}

void TStructureChampReference::GetValeurSQL(std::string& texte) const {
  // A NULL foreign key is not checked against the referenced table, whereas 0 would need a row
  // whose IDENT is 0.
  if (Valeur() == 0) {
    texte = "NULL";
    return;
  }
  TStructureChampCardinal::GetValeurSQL(texte);
}

void TStructureChampInteger::TypeDeBase(std::string& texte) const { texte = "INTEGER"; }

void TStructureChampInteger::GetValeurSQL(std::string& texte) const {
  texte.clear();
  EcrireNombre(texte, valeur_);
}

void TStructureChampDouble::TypeDeBase(std::string& texte) const { texte = "DOUBLE PRECISION"; }

void TStructureChampDouble::GetValeurSQL(std::string& texte) const {
  // Keeps non-finite values away from FormaterReelSQL, which cannot handle them.
  texte = std::isfinite(valeur_) ? FormaterReelSQL(valeur_) : "NULL";
}

void TStructureChampDate::TypeDeBase(std::string& texte) const {
  texte = Format() == FSSQL_Oracle ? "DATE" : "DATETIME";
}

void TStructureChampDate::GetValeurSQL(std::string& texte) const {
  const std::string date = FormaterDateSQL(valeur_);
  if (Format() == FSSQL_Oracle) {
    // The explicit mask makes the literal independent of the Oracle session's own date format.
    texte = "To_Date('" + date + "', 'YYYY-MM-DD HH24:MI:SS')";
  } else {
    texte = "'" + date + "'";
  }
}

void TStructureChampBoolean::TypeDeBase(std::string& texte) const { TypeVarchar(texte, longueur_); }

void TStructureChampBoolean::GetValeurSQL(std::string& texte) const {
  texte.clear();
  Guillemets(texte, valeur_ ? vrai_ : faux_);
}

void TStructureChampDomaine::TypeDeBase(std::string& texte) const { texte = "VARCHAR (160)"; }

void TStructureChampDomaine::GetValeurSQL(std::string& texte) const {
  texte = "'";
  for (int semaine = SEMAINE_MINIMUM; semaine <= SEMAINE_MAXIMUM; ++semaine) {
    if (!valeur_.Contient(semaine)) continue;
    // The opening quote already counts for one character, so a greater size means that a week
    // precedes. Weeks 3 and 12 give '03,12'; an empty set gives ''.
    if (texte.size() > 1) texte += ',';
    char deux[2];
    Deux(deux, semaine);
    texte.append(deux, 2);
  }
  texte += '\'';
}

void TStructureChampCouleur::TypeDeBase(std::string& texte) const { texte = "INTEGER"; }

void TStructureChampCouleur::GetValeurSQL(std::string& texte) const {
  texte.clear();
  EcrireNombre(texte, CouleurVersRGB(valeur_));
}

// ---------------------------------------------------------------- table

TStructureTable::~TStructureTable() {
  // The constraints and indexes point at the columns: they go first.
  fk_.clear();
  pk_.reset();
  index_.clear();
  champs_.clear();
}

void TStructureTable::SetFormat(TypeFormatSpecifiqueSQL format) {
  format_ = format;
  for (auto& c : champs_) c->SetFormat(format);
}

TStructureChamp* TStructureTable::AjouterChamp(std::unique_ptr<TStructureChamp> champ) {
  // With this, SetFormat may be called before or after the columns are added. champ must not be
  // null.
  champ->SetFormat(format_);
  champs_.push_back(std::move(champ));
  // The column lives on the heap, so this pointer stays valid when champs_ grows; indexes and keys
  // rely on that.
  return champs_.back().get();
}

void TStructureTable::AjouterIndex(std::unique_ptr<TStructureIndex> index) { index_.push_back(std::move(index)); }

void TStructureTable::AjouterContrainteFK(std::unique_ptr<TStructureContrainteFK> contrainte) {
  fk_.push_back(std::move(contrainte));
}

void TStructureTable::SetContraintePK(std::unique_ptr<TStructureContraintePK> contrainte) { pk_ = std::move(contrainte); }

TStructureChamp* TStructureTable::ChercherChamp(std::string_view nom) const {
  // A linear scan in order of addition, repeated for each value that TRemplissageLigneSQL puts
  // into a row.
  for (const auto& c : champs_)
    if (TextesEgaux(c->Nom(), nom)) return c.get();
  return nullptr;
}

void AjouterCleEtrangereVersIdent(TStructureTable& t, const TStructuresParNom& decrites, const char* table,
                                  const char* contrainte, TStructureChamp* champ) {
  // Table names are matched exactly here, case included, unlike column names in ChercherChamp.
  // Referenced tables must therefore be described first, under the same spelling.
  auto it = decrites.find(table);
  if (it == decrites.end() || !it->second) return;
  t.AjouterContrainteFK(
      std::make_unique<TStructureContrainteFK>(contrainte, champ, it->second, it->second->ChercherChamp("IDENT")));
}

}  // namespace tq

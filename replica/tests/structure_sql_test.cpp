/*
 * Checks the SQL text produced by column and table descriptions: column types, value literals, and
 * whole CREATE and INSERT statements. A column takes its dialect from the table it joins and holds
 * one value of its own kind, which GetValeurSQL renders on demand. The first tests compare these
 * texts across the plain, MySQL and Oracle forms, then probe numbers, dates, setters and lookups
 * by name. The last one describes two linked tables, fills their columns row after row, and runs
 * the resulting script in SQLite to compare what the database really holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/core/exception.h"
#include "base/temps/date_heure.h"
#include "replica/sql/structure_table.h"
#include "replica/tests/instructions_sql_essai.h"

namespace tq {
namespace {

using namespace essai;

std::string TypeDe(const TStructureChamp& c) {
  std::string t;
  c.GetTypeSQL(t);
  return t;
}
std::string LiteralDe(const TStructureChamp& c) {
  std::string t;
  c.GetValeurSQL(t);
  return t;
}

// The order of the weeks given does not matter: {10, 2, 1, 52} is rendered as 01,02,10,52, sorted
// and on two digits.
TypeDomaineHebdomadaire SemainesSql(std::initializer_list<int> semaines) {
  TypeDomaineHebdomadaire d;
  for (int s : semaines) d.Inclure(s);
  return d;
}

TEST(StructureSQL, TypesPerDialect) {
  struct Cas {
    std::unique_ptr<TStructureChamp> champ;
    bool nonNul;
    const char* aucun;
    const char* mysql;
    const char* oracle;
  };
  Cas cas[] = {
      {std::make_unique<TStructureChampChaine>("NOM", 50), false, "VARCHAR (50)", "VARCHAR (50)", "VARCHAR (50)"},
      {std::make_unique<TStructureChampCardinal>("IDENT"), true, "INTEGER NOT NULL", "INTEGER UNSIGNED NOT NULL",
       "INTEGER NOT NULL"},
      {std::make_unique<TStructureChampReference>("IDENTPAYS"), false, "INTEGER", "INTEGER UNSIGNED", "INTEGER"},
      {std::make_unique<TStructureChampInteger>("N"), false, "INTEGER", "INTEGER", "INTEGER"},
      {std::make_unique<TStructureChampDouble>("X"), true, "DOUBLE PRECISION NOT NULL", "DOUBLE PRECISION NOT NULL",
       "DOUBLE PRECISION NOT NULL"},
      {std::make_unique<TStructureChampDate>("D"), false, "DATETIME", "DATETIME", "DATE"},
      {std::make_unique<TStructureChampBoolean>("B"), false, "VARCHAR (3)", "VARCHAR (3)", "VARCHAR (3)"},
      {TStructureChampBoolean::CreateAvecValeurs("SEXE", 10, "Masculin", "Feminin"), false, "VARCHAR (10)",
       "VARCHAR (10)", "VARCHAR (10)"},
      {std::make_unique<TStructureChampDomaine>("S"), false, "VARCHAR (160)", "VARCHAR (160)", "VARCHAR (160)"},
      {std::make_unique<TStructureChampCouleur>("C"), false, "INTEGER", "INTEGER", "INTEGER"},
  };
  for (Cas& c : cas) {
    c.champ->SetNonNul(c.nonNul);
    // The name is copied before the move below empties c.champ; the failure message still needs
    // it.
    const std::string nom = c.champ->Nom();
    // Indexed by the format itself, so this order must follow the values of FSSQL_Aucun,
    // FSSQL_MySQL and FSSQL_Oracle, which have to be 0, 1 and 2.
    const char* attendus[] = {c.aucun, c.mysql, c.oracle};
    TStructureTable table;
    TStructureChamp* champ = table.AjouterChamp(std::move(c.champ));
    for (auto f : {FSSQL_Aucun, FSSQL_MySQL, FSSQL_Oracle}) {
      // The format is changed after the column has joined, so this also checks that the table
      // passes a new dialect on to the columns it already has.
      table.SetFormat(f);
      EXPECT_EQ(TypeDe(*champ), attendus[f]) << nom << " " << NomFormatSpecifiqueSQL(f);
    }
  }
  // A column takes the dialect of the table it joins.
  TStructureTable oracle(FSSQL_Oracle);
  EXPECT_EQ(oracle.AjouterChamp<TStructureChampDate>("D")->Format(), FSSQL_Oracle);
  EXPECT_STREQ(NomFormatSpecifiqueSQL(3), "");
}

TEST(StructureSQL, LiteralsPerDialect) {
  const TDateTime date = EncoderDate(2007, 9, 3) + EncoderTemps(14, 5, 0, 0);
  struct Cas {
    const char* libelle;
    // A factory rather than a column, because each of the three dialects needs a fresh one: the
    // table takes ownership of it.
    std::function<std::unique_ptr<TStructureChamp>()> creer;
    const char* aucun;
    const char* mysql;
    const char* oracle;
  } cas[] = {
      {"quote",
       [] {
         auto c = std::make_unique<TStructureChampChaine>("T", 20);
         c->SetValeurChaine("O'Neil");
         return c;
       },
       "'O''Neil'", "'O''Neil'", "'O''Neil'"},
      {"backslash",
       [] {
         auto c = std::make_unique<TStructureChampChaine>("T", 20);
         c->SetValeurChaine("C:\\temp");
         return c;
       },
       "'C:\\temp'", "'C:\\\\temp'", "'C:\\temp'"},
      {"both",
       [] {
         auto c = std::make_unique<TStructureChampChaine>("T", 20);
         // A backslash followed by a quote. Every dialect doubles the quote, and MySQL doubles the
         // backslash as well; otherwise MySQL would read the backslash and the first quote as an
         // escaped quote, the next two as another quote, and the literal would never close.
         c->SetValeurChaine("\\'");
         return c;
       },
       "'\\'''", "'\\\\'''", "'\\'''"},
      {"empty text", [] { return std::make_unique<TStructureChampChaine>("T", 20); }, "''", "''", "''"},
      {"date",
       [date] {
         auto c = std::make_unique<TStructureChampDate>("D");
         c->SetValeurReel(date);
         return c;
       },
       "'2007-09-03 14:05:00'", "'2007-09-03 14:05:00'", "To_Date('2007-09-03 14:05:00', 'YYYY-MM-DD HH24:MI:SS')"},
      {"reference 0", [] { return std::make_unique<TStructureChampReference>("R"); }, "NULL", "NULL", "NULL"},
      {"reference 12",
       [] {
         auto c = std::make_unique<TStructureChampReference>("R");
         // Only a non-zero reference is written as a number. Zero stands for no target and becomes
         // NULL, which a foreign key accepts.
         c->SetValeurCardinal(12);
         return c;
       },
       "12", "12", "12"},
      {"cardinal",
       [] {
         auto c = std::make_unique<TStructureChampCardinal>("N");
         // The largest 32-bit unsigned value: formatted as signed it would come out as -1.
         c->SetValeurCardinal(4294967295u);
         return c;
       },
       "4294967295", "4294967295", "4294967295"},
      {"integer",
       [] {
         auto c = std::make_unique<TStructureChampInteger>("N");
         // Written as a subtraction because 2147483648 does not fit an int, and the minus sign
         // would apply only afterwards.
         c->SetValeurEntier(-2147483647 - 1);
         return c;
       },
       "-2147483648", "-2147483648", "-2147483648"},
      {"boolean false", [] { return std::make_unique<TStructureChampBoolean>("B"); }, "'non'", "'non'", "'non'"},
      {"boolean texts",
       [] {
         auto c = TStructureChampBoolean::CreateAvecValeurs("SEXE", 10, "Masculin", "Feminin");
         // The text for false is given first and the one for true second, so true gives Feminin.
         c->SetValeurBooleen(true);
         return c;
       },
       "'Feminin'", "'Feminin'", "'Feminin'"},
      {"weeks",
       [] {
         auto c = std::make_unique<TStructureChampDomaine>("S");
         c->SetValeurDomaine(SemainesSql({10, 2, 1, 52}));
         return c;
       },
       "'01,02,10,52'", "'01,02,10,52'", "'01,02,10,52'"},
      {"no week", [] { return std::make_unique<TStructureChampDomaine>("S"); }, "''", "''", "''"},
      {"colour",
       [] {
         auto c = std::make_unique<TStructureChampCouleur>("C");
         c->SetValeurEntier(0x00FF8040);
         return c;
       },
       "16744512", "16744512", "16744512"},
      // The button face of the default scheme, RGB(240, 240, 240).
      {"system colour",
       [] {
         auto c = std::make_unique<TStructureChampCouleur>("C");
         // The literal holds the resolved colour, not the system index: 240 * 65536 + 240 * 256 +
         // 240 = 15790320. The cast is needed because the constant exceeds the positive range of
         // int32_t.
         c->SetValeurEntier(static_cast<int32_t>(0xFF00000F));
         return c;
       },
       "15790320", "15790320", "15790320"},
      {"double",
       [] {
         auto c = std::make_unique<TStructureChampDouble>("X");
         c->SetValeurReel(-1234.5);
         return c;
       },
       "-1234.5", "-1234.5", "-1234.5"},
      {"not a number",
       [] {
         auto c = std::make_unique<TStructureChampDouble>("X");
         // No SQL number can express this value, so the column falls back to NULL instead of
         // failing.
         c->SetValeurReel(std::numeric_limits<double>::quiet_NaN());
         return c;
       },
       "NULL", "NULL", "NULL"},
  };
  for (const Cas& c : cas) {
    const char* attendus[] = {c.aucun, c.mysql, c.oracle};
    for (auto f : {FSSQL_Aucun, FSSQL_MySQL, FSSQL_Oracle}) {
      TStructureTable table(f);
      // The value was set before the column joined the table, so the literal has to be formed on
      // request, with the dialect acquired here.
      TStructureChamp* champ = table.AjouterChamp(c.creer());
      EXPECT_EQ(LiteralDe(*champ), attendus[f]) << c.libelle << " " << NomFormatSpecifiqueSQL(f);
    }
  }
}

TEST(StructureSQL, DoublesInTheGeneralFormat) {
  // Values are rounded to 15 significant digits, so 0.1 + 0.2 gives 0.3. The exponent form starts
  // when the rounded number needs more than 15 digits before the point, as 999999999999999.9 does
  // once it becomes 1E15, or when it is below 0.00001: 0.0000123 stays plain but 0.000001 turns
  // into 1E-6. Negative zero loses its sign.
  struct Cas {
    double valeur;
    const char* texte;
  } cas[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {100, "100"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {123456789012345, "123456789012345"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {1234567890123456, "1.23456789012346E15"},
      {0.00001, "0.00001"},
      {0.0000123, "0.0000123"},
      {0.000001, "1E-6"},
      {-1.23e-7, "-1.23E-7"},
      {1e300, "1E300"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormaterReelSQL(c.valeur), c.texte) << c.valeur;
}

TEST(StructureSQL, DateTexts) {
  // Day 0 is 30 December 1899. For a negative date the fraction still counts forward within the
  // day: -1.25 is day -1, the 29th, plus a quarter of a day, hence 06:00 and not 18:00 on the
  // 28th.
  struct Cas {
    TDateTime date;
    const char* texte;
  } cas[] = {
      {0, "1899-12-30 00:00:00"},
      {-1.25, "1899-12-29 06:00:00"},
      // Rounded to the millisecond first, as the clock values are.
      {EncoderDate(2007, 9, 3) + EncoderTemps(14, 4, 59, 999) + 0.6 / MillisecondesParJour, "2007-09-03 14:05:00"},
      {EncoderDate(2007, 9, 3) + EncoderTemps(23, 59, 59, 999) + 0.6 / MillisecondesParJour, "2007-09-04 00:00:00"},
      {EncoderDate(2007, 9, 3) + EncoderTemps(23, 59, 59, 999), "2007-09-03 23:59:59"},
      {EncoderDate(9, 1, 2), "0009-01-02 00:00:00"},
  };
  // After the rounding to the millisecond, what is left below the second is cut off: 23:59:59.999
  // stays at 23:59:59, but 0.6 ms more rounds up to the next full second and carries into 4
  // September.
  for (const Cas& c : cas) EXPECT_EQ(FormaterDateSQL(c.date), c.texte) << c.date;
  TStructureChampDate d("D");
  // Unlike a double that is not a number, a date that cannot be expressed raises an error and does
  // not become NULL.
  d.SetValeurReel(std::numeric_limits<double>::infinity());
  std::string t;
  EXPECT_THROW(d.GetValeurSQL(t), EConvertError);
}

TEST(StructureSQL, SettersOfAnotherKindChangeNothing) {
  TStructureTable table;
  auto* entier = table.AjouterChamp<TStructureChampInteger>("N");
  auto* chaine = table.AjouterChamp<TStructureChampChaine>("T", 5);
  auto* reference = table.AjouterChamp<TStructureChampReference>("R");
  auto* booleen = table.AjouterChamp<TStructureChampBoolean>("B");
  auto* domaine = table.AjouterChamp<TStructureChampDomaine>("S");
  for (int32_t i = 0; i < table.NombreChamps(); ++i) {
    TStructureChamp* c = table.Champ(i);
    // Every column receives all six setters, and its literal must change through the one of its
    // own kind. The integer ends at 7, not 8, although SetValeurReel(7.5) comes after
    // SetValeurEntier(7).
    const std::string avant = LiteralDe(*c);
    c->SetValeurChaine("x");
    c->SetValeurCardinal(7);
    c->SetValeurEntier(7);
    c->SetValeurReel(7.5);
    c->SetValeurBooleen(true);
    c->SetValeurDomaine(SemainesSql({3}));
    EXPECT_NE(LiteralDe(*c), avant) << c->Nom();
  }
  EXPECT_EQ(LiteralDe(*entier), "7");
  EXPECT_EQ(LiteralDe(*chaine), "'x'");
  EXPECT_EQ(LiteralDe(*reference), "7");
  EXPECT_EQ(LiteralDe(*booleen), "'oui'");
  EXPECT_EQ(LiteralDe(*domaine), "'03'");
  // Each kind keeps only its own value.
  TStructureChampInteger seul("N");
  // Values that would convert without loss are ignored as well: the text 12 is not parsed, and the
  // column keeps its initial 0.
  seul.SetValeurChaine("12");
  seul.SetValeurCardinal(12);
  seul.SetValeurReel(12);
  EXPECT_EQ(LiteralDe(seul), "0");
}

TEST(StructureSQL, ColumnsAndTablesFoundByName) {
  auto table = std::make_unique<TStructureTable>();
  TStructureTable* pays = table.get();
  pays->SetNom("TVQ_PAYS");
  auto* ident = pays->AjouterChamp<TStructureChampCardinal>("IDENT");
  pays->AjouterChamp<TStructureChampChaine>("NOMÉTÉ", 10);
  EXPECT_EQ(pays->ChercherChamp("ident"), ident);
  EXPECT_EQ(ChercherStructureChamp(*pays, "Ident"), ident);
  // The lookup ignores case for accented letters too, but the whole name must match: a trailing
  // space is enough to miss.
  EXPECT_EQ(pays->ChercherChamp("nomété"), pays->Champ(1));
  EXPECT_EQ(pays->ChercherChamp("IDENT "), nullptr);
  EXPECT_EQ(pays->ChercherChamp(""), nullptr);
  pays->SetContraintePK(std::make_unique<TStructureContraintePK>("PK_A", std::vector<TStructureChamp*>{ident}));
  // A table has a single primary key, so a second call replaces the first constraint.
  pays->SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PAYS", std::vector<TStructureChamp*>{ident}));
  EXPECT_EQ(pays->ContraintePK()->Nom(), "PK_TVQ_PAYS");
}

// Two tables of a test entity, one referring to the other, described as the
// entity tables describe themselves.
struct TLieuEssaiSql {
  // The test rows are brace-initialised, so the fields must keep the order of the values given
  // there.
  uint32_t Ident;
  std::string Nom;
  TDateTime Creation;
  TypeDomaineHebdomadaire Semaines;
  uint32_t IdentPays;
  bool Actif;
  double Surface;
  int32_t Couleur;
};

void DecrirePaysEssaiSql(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_PAYS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("NOM", 50)->SetNonNul(true);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PAYS", std::vector<TStructureChamp*>{ident}));
  // Champ(1) is NOM, the second column added; inserting a column before it would silently move the
  // index. The last argument makes the index unique, shown as 1 in the expected dump.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_PAYS_NOM", std::vector<TStructureChamp*>{t.Champ(1)}, true));
}

// The table referred to must already be described and registered in faites, because the foreign
// key points at its actual column object.
void DecrireLieuEssaiSql(const TStructuresParNom& faites, TStructureTable& t) {
  t.SetNom("TVQ_LIEU");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("NOM", 50);
  t.AjouterChamp<TStructureChampDate>("CREATION");
  t.AjouterChamp<TStructureChampDomaine>("SEMAINES");
  auto* pays = t.AjouterChamp<TStructureChampReference>("IDENTPAYS");
  t.AjouterChamp<TStructureChampBoolean>("ACTIF");
  t.AjouterChamp<TStructureChampDouble>("SURFACE");
  t.AjouterChamp<TStructureChampCouleur>("COULEUR");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_LIEU", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_LIEU", std::vector<TStructureChamp*>{pays, t.Champ(1)}, false));
  auto trouvee = faites.find("TVQ_PAYS");
  // On failure this macro leaves only this function, so the caller would go on with a table that
  // has no foreign key.
  ASSERT_NE(trouvee, faites.end());
  // The constraint is given a plain pointer to the other table, which therefore has to outlive it;
  // the test declares pays before lieu, so pays is destroyed last.
  const TStructureTable* reference = trouvee->second;
  t.AjouterContrainteFK(
      std::make_unique<TStructureContrainteFK>("FK_LIEUPAYS", pays, reference, reference->ChercherChamp("IDENT")));
}

// The setter must fit the kind of the column, since a setter of another kind changes nothing and
// the value of the previous row would remain. All eight columns are set for the same reason: the
// one table object serves every row.
void RemplirLieuEssaiSql(TLigneSQL& ligne, const TLieuEssaiSql& l) {
  ChercherStructureChamp(ligne, "IDENT")->SetValeurCardinal(l.Ident);
  ChercherStructureChamp(ligne, "NOM")->SetValeurChaine(l.Nom);
  ChercherStructureChamp(ligne, "CREATION")->SetValeurReel(l.Creation);
  ChercherStructureChamp(ligne, "SEMAINES")->SetValeurDomaine(l.Semaines);
  ChercherStructureChamp(ligne, "IDENTPAYS")->SetValeurCardinal(l.IdentPays);
  ChercherStructureChamp(ligne, "ACTIF")->SetValeurBooleen(l.Actif);
  ChercherStructureChamp(ligne, "SURFACE")->SetValeurReel(l.Surface);
  ChercherStructureChamp(ligne, "COULEUR")->SetValeurEntier(l.Couleur);
}

TEST(StructureSQL, StatementsFromTheDescriptionsRunInSqlite) {
  TStructuresParNom descriptions;
  auto pays = std::make_unique<TStructureTable>(FSSQL_Aucun);
  DecrirePaysEssaiSql(descriptions, *pays);
  // Registered before TVQ_LIEU is described, which looks it up by name.
  descriptions[pays->Nom()] = pays.get();
  auto lieu = std::make_unique<TStructureTable>(FSSQL_Aucun);
  DecrireLieuEssaiSql(descriptions, *lieu);

  // The table referred to is created first, and its row 3 is inserted before the row of TVQ_LIEU
  // that points at it.
  std::string script = CreationTableSQL(*pays) + CreationTableSQL(*lieu);
  ChercherStructureChamp(*pays, "IDENT")->SetValeurCardinal(3);
  ChercherStructureChamp(*pays, "NOM")->SetValeurChaine("Côte d'Ivoire");
  script += InsertionLigneSQL(*pays);
  // The first row mixes a backslash, quotes and a system colour, which comes back resolved as
  // 16777215. The second holds the empty cases: reference 0 returns as None, date 0 as 1899-12-30,
  // and no weeks as an empty text.
  const TLieuEssaiSql lieux[] = {
      {1, "C:\\temp 'x'", EncoderDate(2007, 9, 3) + EncoderTemps(14, 5, 0, 0), SemainesSql({1, 2, 10}), 3, true, 0.1,
       static_cast<int32_t>(0xFF000005)},
      {2, "", 0, {}, 0, false, -1e-7, 255},
  };
  for (const TLieuEssaiSql& l : lieux) {
    RemplirLieuEssaiSql(*lieu, l);
    script += InsertionLigneSQL(*lieu);
  }
  // The dump lists TVQ_LIEU first although it was created second. After each column type come the
  // NOT NULL flag and the primary key flag, so IDENT shows 1|1 and the NOM of TVQ_PAYS 1|0. Row
  // values are those read back from SQLite: -1E-7 in the script returns as the number -1e-07.
  const std::vector<std::string> attendu = {
      "TABLE TVQ_LIEU",
      "COL IDENT|INTEGER|1|1",
      "COL NOM|VARCHAR (50)|0|0",
      "COL CREATION|DATETIME|0|0",
      "COL SEMAINES|VARCHAR (160)|0|0",
      "COL IDENTPAYS|INTEGER|0|0",
      "COL ACTIF|VARCHAR (3)|0|0",
      "COL SURFACE|DOUBLE PRECISION|0|0",
      "COL COULEUR|INTEGER|0|0",
      "INDEX IX_TVQ_LIEU|0|IDENTPAYS,NOM",
      "FK IDENTPAYS->TVQ_PAYS.IDENT",
      "ROW 1|\"C:\\\\temp 'x'\"|'2007-09-03 14:05:00'|'01,02,10'|3|'oui'|0.1|16777215",
      "ROW 2|''|'1899-12-30 00:00:00'|''|None|'non'|-1e-07|255",
      "TABLE TVQ_PAYS",
      "COL IDENT|INTEGER|1|1",
      "COL NOM|VARCHAR (50)|1|0",
      "INDEX IX_TVQ_PAYS_NOM|1|NOM",
      "ROW 3|\"C\\xf4te d'Ivoire\"",
  };
  EXPECT_EQ(ExecuterScriptSqlite(script), attendu) << script;
}

}  // namespace
}  // namespace tq

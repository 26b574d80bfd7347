/*
 * Builds one SQL script from a handmade table and the four parameter sets of a base, runs it in
 * SQLite and reads the rows back. Each set first describes its table, then fills and inserts its
 * rows one at a time. The tables described so far are passed to the next set through `decrites`,
 * so the order of the loop is the order of the schema.
 */
#include <gtest/gtest.h>

#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"
#include "replica/tests/instructions_sql_essai.h"
#include "replica/tests/parametres_tq_essai.h"

namespace tq {
namespace {

using namespace essai;

// The four sets of a base and a test entity, each described and filled as
// the component that exports a base would, then run in SQLite.
TEST(ParametresSQL, TheSetsAndAnEntityMakeOneSchema) {
  TBaseParametresTQ b;
  b.base->temps->SetPremiereDate(EncoderDate(2024, 9, 2));
  b.base->temps->SetDateMajSMS(EncoderDate(2024, 9, 3) + EncoderTemps(8, 15, 30, 0));
  TypeDomaineHebdomadaire d;
  d.Inclure(3);
  b.base->temps->SetDomaineVerrouillage(d);
  b.base->statut->SetSeuilHSA(150000);
  TParametresParametresTaches* taches = b.base->Ajouter(Nouveau<TParametresParametresTaches>(b.base.get()));
  TParametresExportAutoSQL q = taches->ExportAutoSQL();
  // The backslashes and the apostrophe check the quoting. The MySQL format set next is exported as
  // data; the tables themselves are created with FSSQL_Aucun.
  q.Repertoire = "C:\\exports\\l'an";
  q.Format = FSSQL_MySQL;
  taches->SetParametresExportAutoSQL(q);

  std::vector<std::unique_ptr<TStructureTable>> tables;
  TStructuresParNom decrites;
  // Each table is allocated separately, so references and the plain pointers kept in `decrites`
  // stay valid when the vector grows.
  auto nouvelle = [&]() -> TStructureTable& {
    tables.push_back(std::make_unique<TStructureTable>(FSSQL_Aucun));
    return *tables.back();
  };
  TStructureTable& pays = nouvelle();
  pays.SetNom("TVQ_PAYS");
  auto* ident = pays.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  pays.AjouterChamp<TStructureChampChaine>("NOM", 40);
  pays.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PAYS", std::vector<TStructureChamp*>{ident}));
  decrites[pays.Nom()] = &pays;
  std::string script = CreationTableSQL(pays);
  // Two separate fillers write to the same row: the values stay in the table's fields until
  // InsertionLigneSQL turns them into a statement.
  TRemplissageLigneSQL(pays).Cardinal("IDENT", 1);
  TRemplissageLigneSQL(pays).Chaine("NOM", "Pérou");
  script += InsertionLigneSQL(pays);
  TParametresBaseTQ* ensembles[] = {b.base->temps, b.base->statut, taches, b.base->etab};
  for (TParametresBaseTQ* e : ensembles) {
    TStructureTable& t = nouvelle();
    ASSERT_TRUE(e->DecrireStructureSQL(decrites, t)) << e->Nom();
    // Registered once described, so that the sets that follow can find it by name.
    decrites[t.Nom()] = &t;
    script += CreationTableSQL(t);
    for (uint32_t n = 1; n <= e->GetNombreLignesSQL(); ++n) {
      e->RemplirLigneSQL(t, n);
      script += InsertionLigneSQL(t);
    }
  }
  const std::vector<std::string> l = ExecuterScriptSqlite(script);
  auto ligne = [&](const std::string& table) {
    // The row that follows the table's columns.
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i] == "TABLE " + table)
        for (size_t j = i + 1; j < l.size() && l[j].rfind("TABLE ", 0) != 0; ++j)
          if (l[j].rfind("ROW ", 0) == 0) return l[j];
    return std::string("none");
  };
  EXPECT_EQ(ligne("TVQ_PAYS"), "ROW 1|'P\\xe9rou'");
  // Compares just the start of the row, up to the locked week 3, which is written with two digits
  // as '03'.
  EXPECT_EQ(ligne("TVQ_PARAMETRESBASES_TEMPS").rfind("ROW '2024-09-02 00:00:00'|'03'|'non'|", 0), 0u)
      << ligne("TVQ_PARAMETRESBASES_TEMPS");
  EXPECT_NE(ligne("TVQ_PARAMETRESBASES_TEMPS").find("|'2024-09-03 08:15:30'|20|10"), std::string::npos)
      << ligne("TVQ_PARAMETRESBASES_TEMPS");
  EXPECT_EQ(ligne("TVQ_PARAMETRESBASES_STATUTENS"), "ROW 'oui'|0|12|18450|3|3500|300|150000|13000");
  const std::string t = ligne("TVQ_PARAMETRESBASES_TACHES");
  EXPECT_NE(t.find("|\"C:\\\\exports\\\\l'an\"|'non'|'FE_Fermeture'|'1899-12-30 18:00:00'|12|'FSSQL_MySQL'|"
                   "'_TQ_SQL.SQL'|''"),
            std::string::npos)
      << t;
  EXPECT_NE(ligne("TVQ_PARAMETRESBASES_ETABL"), "none");
  size_t colonnes = 0;
  for (const std::string& x : l) colonnes += x.rfind("COL ", 0) == 0;
  // In script order: 2 columns for TVQ_PAYS, then 7, 9, 36 and 35 for the four sets, 89 in all. A
  // column added to a set changes this sum.
  EXPECT_EQ(colonnes, 2u + 7 + 9 + 36 + 35);
}

}  // namespace
}  // namespace tq

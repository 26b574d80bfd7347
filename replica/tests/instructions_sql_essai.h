// Statements assembled from table descriptions, and their run in SQLite by
// the Python reference: the system itself assembles none, the tests check
// with them that the descriptions and literals make a working schema.
#pragma once

#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "replica/sql/structure_table.h"

namespace tq::essai {

inline std::string ListeColonnesSQL(const std::vector<TStructureChamp*>& champs) {
  std::string texte;
  for (TStructureChamp* c : champs) texte += (texte.empty() ? "" : ", ") + c->Nom();
  return texte;
}

// CREATE TABLE with its keys, then CREATE INDEX for each index.
inline std::string CreationTableSQL(const TStructureTable& table) {
  std::string texte = "CREATE TABLE " + table.Nom() + " (";
  std::string type;
  for (int32_t i = 0; i < table.NombreChamps(); ++i) {
    table.Champ(i)->GetTypeSQL(type);
    texte += (i ? ", " : "") + table.Champ(i)->Nom() + " " + type;
  }
  if (const TStructureContraintePK* pk = table.ContraintePK())
    texte += ", CONSTRAINT " + pk->Nom() + " PRIMARY KEY (" + ListeColonnesSQL(pk->Champs()) + ")";
  for (const auto& fk : table.ContraintesFK())
    texte += ", CONSTRAINT " + fk->Nom() + " FOREIGN KEY (" + fk->Champ()->Nom() + ") REFERENCES " +
             fk->TableReference()->Nom() + " (" + fk->ChampReference()->Nom() + ")";
  texte += ");\n";
  for (const auto& ix : table.Index())
    texte += std::string("CREATE ") + (ix->Unique() ? "UNIQUE " : "") + "INDEX " + ix->Nom() + " ON " + table.Nom() +
             " (" + ListeColonnesSQL(ix->Champs()) + ");\n";
  return texte;
}

// INSERT of the values the row's columns hold.
inline std::string InsertionLigneSQL(const TLigneSQL& ligne) {
  std::string colonnes, valeurs, valeur;
  for (int32_t i = 0; i < ligne.NombreChamps(); ++i) {
    ligne.Champ(i)->GetValeurSQL(valeur);
    colonnes += (i ? ", " : "") + ligne.Champ(i)->Nom();
    valeurs += (i ? ", " : "") + valeur;
  }
  return "INSERT INTO " + ligne.Nom() + " (" + colonnes + ") VALUES (" + valeurs + ");\n";
}

// What SQLite holds after the script (replica/tests/tools/sqlite_essai.py).
inline std::vector<std::string> ExecuterScriptSqlite(const std::string& script) {
  return LignesPython("sqlite_essai.py", "", script, "replica/tests/tools");
}

}  // namespace tq::essai

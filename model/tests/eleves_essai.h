// Helpers of the tests of the students and the tables they name: records
// written in the stored layout, the SQL description and row of a table as
// text, and the lines of the students' Python codec.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/tests/reference_python.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/sql/structure_table.h"

namespace tq::essai {

// The stored record of article, in hexadecimal; the writing result's text
// into erreur (empty when none).
inline std::string StockerEleveEssai(TNetXiTQ* t, uint32_t article, std::string* erreur = nullptr) {
  std::vector<uint8_t> memoire(static_cast<size_t>(XiTailleArticle(t->GetXi())));
  std::vector<uint8_t> stocke(static_cast<size_t>(t->GetTailleEnregistrement()), 0xEE);
  EXPECT_TRUE(t->GetArticle(article, memoire.data()));
  Ref<IResultat> r(t->EcrireEnregistrement(memoire.data(), stocke.data(), 0, article));
  if (erreur) *erreur = r ? TexteResultatDetaille(r.get()) : std::string();
  return ChaineEnHexa(std::string(stocke.begin(), stocke.end()));
}

// The records that the codec writes for the JSON lines, in hexadecimal.
inline std::vector<std::string> EncoderEleveEssai(const std::string& table, const std::string& disposition,
                                                  const std::string& json) {
  return LignesPython("eleves.py", "encode " + table + " " + disposition, json, "model/tests/tools");
}

// The one record the codec writes for one JSON line; empty when it wrote
// another number of lines.
inline std::string EncoderUnEleveEssai(const std::string& table, const std::string& disposition,
                                       const std::string& json) {
  const std::vector<std::string> l = EncoderEleveEssai(table, disposition, json);
  EXPECT_EQ(l.size(), 1u) << json;
  return l.size() == 1 ? l[0] : std::string();
}

// The codec's JSON of one stored record given in hexadecimal.
inline std::string DecoderEleveEssai(const std::string& table, const std::string& hexa) {
  const std::vector<std::string> l = LignesPython("eleves.py", "decode " + table, hexa + "\n", "model/tests/tools");
  return l.size() == 1 ? l[0] : std::string("(" + std::to_string(l.size()) + " lines)");
}

// A record read from hexadecimal bytes into memoire; the reading result's text.
inline std::string LireEleveEssai(TNetXiTQ* t, const std::string& hexa, void* memoire, int genre = 0) {
  const std::string octets = HexaEnChaine(hexa);
  EXPECT_EQ(static_cast<int32_t>(octets.size()), t->GetTailleEnregistrement());
  if (static_cast<int32_t>(octets.size()) != t->GetTailleEnregistrement()) return "(size)";
  Ref<IResultat> r(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                         static_cast<uint8_t*>(memoire), genre));
  return r ? TexteResultatDetaille(r.get()) : std::string();
}

// "NAME! " per column (! for NOT NULL).
inline std::string ColonnesSqlEssai(const TStructureTable& t) {
  std::string colonnes;
  for (const auto& champ : t.Champs()) colonnes += champ->Nom() + (champ->NonNul() ? "! " : " ");
  return colonnes;
}

// The row of a stored record given in hexadecimal, its values joined by "|".
inline std::string LigneSqlEssai(TNetXiTQ* t, TStructureTable& table, const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  EXPECT_EQ(static_cast<int32_t>(s.size()), t->GetTailleEnregistrement());
  if (static_cast<int32_t>(s.size()) != t->GetTailleEnregistrement()) return "(size)";
  t->RemplirLigneSQL(table, reinterpret_cast<const uint8_t*>(s.data()));
  std::string valeurs, v;
  for (int32_t i = 0; i < table.NombreChamps(); ++i) {
    table.Champ(i)->GetValeurSQL(v);
    valeurs += (i ? "|" : "") + v;
  }
  return valeurs;
}

}  // namespace tq::essai

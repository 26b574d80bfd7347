// One table's records in the entity tests: an article written to its stored
// bytes (in hex; bytes the writer leaves alone stay 0xEE, so that a field
// left unwritten shows), stored bytes read back as a file read does, an
// article created, its IDENT, and the table's SQL description on one line.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/core/interface.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/sql/structure_table.h"

namespace tq::essai {

inline std::string StockerArticleEnHexa(TNetXiTQ* t, uint32_t article) {
  std::vector<uint8_t> memoire(static_cast<size_t>(XiTailleArticle(t->GetXi())));
  EXPECT_TRUE(t->GetArticle(article, memoire.data()));
  std::vector<uint8_t> s(static_cast<size_t>(t->GetTailleEnregistrement()), 0xEE);
  Ref<IResultat> r(t->EcrireEnregistrement(memoire.data(), s.data(), 0, article));
  EXPECT_FALSE(r) << TexteResultatDetaille(r.get());
  return ChaineEnHexa(std::string(s.begin(), s.end()));
}

// m emptied, then filled from the stored bytes; the errors' text.
template <class M>
std::string LireEnregistrementEssai(TNetXiTQ* t, const std::vector<uint8_t>& s, M& m) {
  EXPECT_EQ(s.size(), static_cast<size_t>(t->GetTailleEnregistrement()));
  std::memset(static_cast<void*>(&m), 0, sizeof m);
  Ref<IResultat> r(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
  return r ? TexteResultatDetaille(r.get()) : std::string();
}

template <class M>
std::string LireEnregistrementEssai(TNetXiTQ* t, const std::string& hexa, M& m) {
  const std::string s = HexaEnChaine(hexa);
  return LireEnregistrementEssai(t, std::vector<uint8_t>(s.begin(), s.end()), m);
}

// The article made, 0 when refused.
template <class M>
uint32_t CreerArticleEssai(TNetXi* t, M m) {
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&m, article));
  return echec ? 0 : article;
}

inline uint32_t IdentArticleEssai(TNetXi* t, uint32_t article) {
  uint32_t ident = 0;
  t->GetIdentArticle(article, ident);
  return ident;
}

// "NAME: FIELD TYPE; ... PK name(fields) IX[U] name(fields) FK name(field>table)".
inline std::string DescriptionSQLEssai(TNetXiTQ* t, const TStructuresParNom& decrites = {}) {
  TStructureTable sql;
  EXPECT_TRUE(t->DecrireStructureSQL(decrites, sql));
  std::string texte = sql.Nom() + ":", type;
  auto noms = [](const std::vector<TStructureChamp*>& champs) {
    std::string n;
    for (const TStructureChamp* c : champs) n += (n.empty() ? "" : ",") + c->Nom();
    return n;
  };
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetTypeSQL(type);
    texte += " " + sql.Champ(i)->Nom() + " " + type + ";";
  }
  if (sql.ContraintePK()) texte += " PK " + sql.ContraintePK()->Nom() + "(" + noms(sql.ContraintePK()->Champs()) + ")";
  for (const auto& ix : sql.Index())
    texte += std::string(" IX") + (ix->Unique() ? "U " : " ") + ix->Nom() + "(" + noms(ix->Champs()) + ")";
  for (const auto& fk : sql.ContraintesFK())
    texte += " FK " + fk->Nom() + "(" + fk->Champ()->Nom() + ">" + fk->TableReference()->Nom() + ")";
  return texte;
}

}  // namespace tq::essai

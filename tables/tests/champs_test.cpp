/*
 * Checks the columns of a table through the calls its users make: rows are created, values are
 * written and read by external number n, rows are deleted by number n + 1, and the remaining rows
 * must keep their values. Each case builds its own table, freed by TTableTenue when the case ends,
 * so no rows are shared. Further cases cover events, searches, the cache, the links between value
 * types and column classes, and the XML and trace output.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tables/champs/champs.h"
#include "tables/tests/articles_essai.h"

namespace tq {
namespace {

using essai_tables::TArticleToutType;
using essai_tables::TTableEssai;
using essai_tables::TTableTransitoireEssai;

struct TSupprimerTable {
  void operator()(TCustomTable* t) const { t->Liberer(); }
};
using TTableTenue = std::unique_ptr<TCustomTable, TSupprimerTable>;

TTableTenue NouvelleTable() { return TTableTenue(Nouveau<TTableEssai>(TArticleToutType::ClasseStatique(), nullptr)); }

// dynamic_cast gives null when column i has another class; the message then shows i, and the test
// goes on because EXPECT does not stop it.
template <class C>
C* Champ(TCustomTable& t, int32_t i) {
  auto* c = dynamic_cast<C*>(t.GetChamp(i));
  EXPECT_NE(c, nullptr) << i;
  return c;
}

// Counts the notifications it receives.
class TCompteurEvenements : public TObjetAbonne {
 public:
  TCompteurEvenements() : TObjetAbonne(nullptr, false) {}
  bool TraiterEvenement(TObject*, TypeEventId, void*) override {
    ++nombre;
    return true;
  }
  int nombre = 0;
};

TEST(Champs, UneColonneParPropriete) {
  TTableTenue t = NouvelleTable();
  ASSERT_EQ(t->NombreChamps(), 12);
  // Same order as the properties published by TArticleToutType. "Articles" is not among the 12 and
  // is reached through ChampArticles.
  const char* classes[] = {"TChampBooleen", "TChampCardinal", "TChampInteger", "TChampInt64",
                           "TChampSingle", "TChampReal", "TChampString", "TChampWideString",
                           "TChampTDateTime", "TChampDuree", "TChampObject", "TChampInterface"};
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(t->GetChamp(i)->ClassName(), classes[i]);
    EXPECT_EQ(t->GetChamp(i)->IndiceChamp(), i);
    EXPECT_EQ(t->GetChamp(i)->GetNombreValeurs(), 0);
    EXPECT_GT(t->GetChamp(i)->IdEvenement(), 0);
  }
  EXPECT_EQ(t->GetChamp(2)->Nom(), "Entier");
  EXPECT_EQ(t->ChampArticles()->Nom(), "Articles");
}

TEST(Champs, ValeursParDefautEtParNumero) {
  TTableTenue t = NouvelleTable();
  EXPECT_EQ(t->CreerLigne(), 0);
  EXPECT_EQ(t->CreerLigne(), 1);
  EXPECT_EQ(t->CreerLigne(), 2);
  EXPECT_EQ(t->NombreArticles(), 3);
  EXPECT_FALSE(Champ<TChampBooleen>(*t, 0)->GetValeur(1));
  EXPECT_EQ(Champ<TChampCardinal>(*t, 1)->GetValeur(1), 0u);
  EXPECT_EQ(Champ<TChampInteger>(*t, 2)->GetValeur(1), 0);
  EXPECT_EQ(Champ<TChampInt64>(*t, 3)->GetValeur(1), 0);
  EXPECT_EQ(Champ<TChampSingle>(*t, 4)->GetValeur(1), 0.0f);
  EXPECT_EQ(Champ<TChampReal>(*t, 5)->GetValeur(1), 0.0);
  EXPECT_EQ(Champ<TChampString>(*t, 6)->GetValeur(1), "");
  EXPECT_EQ(Champ<TChampWideString>(*t, 7)->GetValeur(1), u"");
  EXPECT_EQ(Champ<TChampTDateTime>(*t, 8)->GetValeur(1), 0.0);
  EXPECT_EQ(Champ<TChampDuree>(*t, 9)->GetValeur(1).Valeur, 0.0);
  EXPECT_EQ(Champ<TChampObject>(*t, 10)->GetValeur(1), nullptr);
  EXPECT_FALSE(Champ<TChampInterface>(*t, 11)->GetValeur(1));

  // Values of higher rows survive the deletion of a lower one.
  auto* entier = Champ<TChampInteger>(*t, 2);
  auto* texte = Champ<TChampString>(*t, 6);
  auto* large = Champ<TChampWideString>(*t, 7);
  auto* duree = Champ<TChampDuree>(*t, 9);
  // The values differ from row to row (row 2: 12, "ligne 2", "é2", 2.5), so a read that lands on a
  // neighbour shows.
  for (int32_t n = 0; n < 3; ++n) {
    entier->SetValeur(n, 10 + n);
    texte->SetValeur(n, "ligne " + std::to_string(n));
    large->SetValeur(n, u"é" + std::u16string(1, char16_t('0' + n)));
    TypeDureeStockee d;
    d.Affecter(n + 0.5);
    duree->SetValeur(n, d);
  }
  EXPECT_TRUE(t->SupprimerNumero(2));  // the row of number 1
  EXPECT_EQ(t->NombreArticles(), 2);
  // With number 1 gone, number 2 moves from position 2 to position 1, yet reads by number still
  // find its values.
  EXPECT_EQ(entier->GetValeur(2), 12);
  EXPECT_EQ(texte->GetValeur(2), "ligne 2");
  EXPECT_EQ(large->GetValeur(2), u"é2");
  EXPECT_EQ(duree->GetValeur(2).Valeur, 2.5);
  EXPECT_EQ(entier->GetValeur(0), 10);
  // A freed number reads the default and ignores writes.
  entier->SetValeur(1, 99);
  EXPECT_EQ(entier->GetValeur(1), 0);
  // Two values for two rows: the ignored write added none.
  EXPECT_EQ(entier->GetNombreValeurs(), 2);
  // Handed out again, it starts from the defaults.
  EXPECT_EQ(t->CreerLigne(), 1);
  EXPECT_EQ(entier->GetValeur(1), 0);
  // Row 1 is back in front of row 2, whose value must follow it to its new position.
  EXPECT_EQ(entier->GetValeur(2), 12);
}

TEST(Champs, NotificationsEtCopies) {
  TTableTenue t = NouvelleTable();
  t->CreerLigne();
  t->CreerLigne();
  auto* entier = Champ<TChampInteger>(*t, 2);
  // Declared after t, so destroyed before it, while the column it subscribed to still exists.
  TCompteurEvenements compteur;
  compteur.SAbonner(entier, TypeListeEventId({entier->IdEvenement()}));
  entier->SetValeur(0, 5);
  // SetValeur raises no event, whereas CopierValeurDe below raises one.
  EXPECT_EQ(compteur.nombre, 0);
  entier->CopierValeurDe(*entier, 0, 1);
  EXPECT_EQ(compteur.nombre, 1);
  EXPECT_EQ(entier->GetValeur(1), 5);
  EXPECT_EQ(entier->ComparerAvec(*entier, 0, 1, nullptr, 0), 0);
  entier->SetValeur(1, 7);
  // 5 is compared with 7: -1 when the last argument is 0, and the sign is reversed when it is 1.
  EXPECT_EQ(entier->ComparerAvec(*entier, 0, 1, nullptr, 0), -1);
  EXPECT_EQ(entier->ComparerAvec(*entier, 0, 1, nullptr, 1), 1);
  // A column of another class is a programming error.
  EXPECT_THROW(entier->CopierValeurDe(*t->GetChamp(3), 0, 1), EInvalidCast);
  // The parameters and arrays of the column's type.
  TParametreInteger p;
  entier->LireDansParametre(1, &p);
  EXPECT_EQ(p.GetValeur(), 7);
  p.SetValeur(8);
  entier->EcrireDepuisParametre(0, &p);
  EXPECT_EQ(entier->GetValeur(0), 8);
  TParametreString mauvais;
  EXPECT_THROW(entier->LireDansParametre(0, &mauvais), EInvalidCast);
  TCustomArray* tableau = entier->CreerStockage(0);
  entier->CopierVersTableau(0, tableau, 0);
  entier->CopierVersTableau(1, tableau, 0);
  entier->CopierVersTableau(1, tableau, 5);
  EXPECT_EQ(static_cast<TArrayOfInteger*>(tableau)->GetElements(0), 7);
  EXPECT_EQ(tableau->GetNombreElements(), 2);
  tableau->Liberer();
  // Deleting a row notifies the columns' events.
  EXPECT_TRUE(t->SupprimerNumero(1));
  // One more than after CopierValeurDe: the writes by SetValeur and EcrireDepuisParametre in
  // between notified nothing.
  EXPECT_EQ(compteur.nombre, 2);
  compteur.SeDesabonner(entier);
}

TEST(Champs, ChercherValeur) {
  TTableTenue t = NouvelleTable();
  auto* texte = Champ<TChampString>(*t, 6);
  const char* valeurs[] = {"côte", "coté", "x", "COTE", "y"};
  // CreerLigne answers the new number, so the texts go to numbers 0 to 4 in order.
  for (const char* v : valeurs) texte->SetValeur(t->CreerLigne(), v);
  t->SupprimerNumero(3);  // number 2 ("x") is freed
  int32_t n = -5;
  // Case is ignored through the collation of names; accents count.
  ASSERT_TRUE(texte->ChercherValeur("cote", n, true, 2147483647));
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(texte->ChercherValeur("CÔTE", n, true, 2147483647));
  EXPECT_EQ(n, 0);
  // "côte" sits at number 0, before the start, so a forward search misses it and n becomes
  // 2147483647.
  EXPECT_FALSE(texte->ChercherValeur("côte", n, true, 1));
  EXPECT_EQ(n, 2147483647);
  // false searches backwards: 4 and 3 do not match, then "coté" at 1 does.
  ASSERT_TRUE(texte->ChercherValeur("COTÉ", n, false, 2147483647));
  EXPECT_EQ(n, 1);
  ASSERT_TRUE(texte->ChercherValeur("CÔTE", n, false, 3));  // backwards from number 3
  EXPECT_EQ(n, 0);
  ASSERT_TRUE(texte->ChercherValeur("y", n, true, 3));  // the start itself is included
  EXPECT_EQ(n, 4);
  // From a freed number, or nothing found.
  EXPECT_FALSE(texte->ChercherValeur("y", n, true, 2));
  EXPECT_EQ(n, 2147483647);
  EXPECT_FALSE(texte->ChercherValeur("x", n, true, 2147483647));
  EXPECT_EQ(n, 2147483647);
}

TEST(Champs, ColonneDeTableTransitoire) {
  TTableTenue t(Nouveau<TTableTransitoireEssai>(TArticleToutType::ClasseStatique(), nullptr));
  EXPECT_EQ(t->GetChamp(0)->IdEvenement(), -2);
  EXPECT_EQ(t->ChampArticles()->IdEvenement(), -2);
}

TEST(Champs, LiensDesClassesDeColonnes) {
  Ref<IMetaInfoClasse> meta = ObtenirMetaInfo(TChampInteger::ClasseStatique());
  Ref<IMetaInfoClasse> encore = ObtenirMetaInfo(TChampInteger::ClasseStatique());
  EXPECT_EQ(meta, encore);
  // "longint" here and "INTEGER" below lead to the same column class, TChampInteger, whose
  // meta-information is compared as one object.
  Ref<IAvecClasseChamp> lien = Interroger<IAvecClasseChamp>(TSingletonMetaInfo::MetaInfoDeNom("longint"));
  ASSERT_TRUE(lien);
  EXPECT_EQ(lien->GetMetaInfoClasseChamp(), meta);
  Ref<IAvecMetaInfoTypeValeurs> type = Interroger<IAvecMetaInfoTypeValeurs>(meta);
  ASSERT_TRUE(type);
  EXPECT_EQ(type->GetMetaInfoTypeValeurs()->GetNom(), "INTEGER");
  // Declared again, the links stay those made first.
  TArticle::DeclarerClassesChamps(TArticleToutType::ClasseStatique());
  EXPECT_EQ(Interroger<IAvecClasseChamp>(TSingletonMetaInfo::MetaInfoDeNom("INTEGER"))->GetMetaInfoClasseChamp(), meta);
  EXPECT_TRUE(Interroger<IInstanciateurChamp>(meta));
  // The double's column is the real's.
  Ref<IAvecClasseChamp> reel = Interroger<IAvecClasseChamp>(TSingletonMetaInfo::MetaInfoDeNom("DOUBLE"));
  ASSERT_TRUE(reel);
  EXPECT_EQ(reel->GetMetaInfoClasseChamp()->GetNom(), "TCHAMPREAL");
}

TEST(Champs, CacheDesValeursCalculees) {
  TTableTenue t = NouvelleTable();
  t->CreerLigne();
  t->CreerLigne();
  auto* entier = Champ<TChampInteger>(*t, 2);
  // The value comes first, then the number: 4 is cached for row 1. The cache is filled by hand,
  // with no computation behind it.
  entier->MettreEnCache(4, 1);
  EXPECT_FALSE(entier->EstHorsCache(1));
  EXPECT_EQ(entier->LireValeurCache(1), 4);
  // A deleted row's number leaves the cache, so that it is not read again
  // when the number is handed out.
  t->SupprimerNumero(2);
  EXPECT_TRUE(entier->EstHorsCache(1));
  EXPECT_EQ(t->CreerLigne(), 1);
  entier->MettreEnCache(4, 1);
  // Compacter and Vider empty the cache as well, so a value is put back before each of them.
  entier->Compacter();
  EXPECT_TRUE(entier->EstHorsCache(1));
  entier->MettreEnCache(4, 0);
  entier->Vider();
  EXPECT_TRUE(entier->EstHorsCache(0));
}

TEST(Champs, ExportXmlEtTrace) {
  TTableTenue t = NouvelleTable();
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine("racine");
  TNoeudXml noeud;
  // noeud receives the element made under racine; the table's export below reuses the variable for
  // a second element.
  t->GetChamp(6)->EcrireXML(racine, 2, noeud);
  EXPECT_EQ(noeud.NomLocal(), "champ");
  EXPECT_EQ(noeud.Attribut("nom"), "Texte");
  t->EcrireXML(racine, 1, noeud);
  EXPECT_EQ(noeud.Attribut("classe"), "TArticleToutType");
  EXPECT_NE(t->GetChamp(2)->GetTrace().find("TChampInteger"), std::string::npos);
  t->GetChamp(2)->SetTracable(false);
  EXPECT_EQ(t->GetChamp(2)->GetTrace(), "");
}

}  // namespace
}  // namespace tq

// The teachers' quotas: their layouts against the Python codec (4.0.50
// and 6.0.5 bases included), the weekly values each record owns through
// copies, deletions, rollbacks and emptying, the default quotas of a new
// record, the SQL description.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/transactions.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;
using QuotitesEssai = TypeQuotitesProfesseurMemoire;

// Position handed to TableModele by the version test; the other tests find the same kind of table
// by its name, QUOTITEPROF.
constexpr int kLigneQuotites = 35;

// One cast serves the current and the older layouts, because the version-specific table classes
// derive from TNetQuotitesProfesseur, as the version test asserts.
TNetQuotitesProfesseur* QuotitesEssaiDe(TNetBase* b) {
  return dynamic_cast<TNetQuotitesProfesseur*>(b->ChercherTable("QUOTITEPROF"));
}

// Creates a published teacher and returns its article number, which the tests then use as the key
// of a quota record. The service quota and the status article stay 0 unless given, and the default
// quota tests rely on both.
uint32_t Professeur(TNetBase* b, const std::string& nom, uint32_t service = 0, uint32_t statut = 0) {
  TypeRessourceMemoire r{};
  r.Genre = GenreProfesseur;
  r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  r.EstPublie = 1;
  r.Professeur.QuotiteService = service;
  r.Professeur.Statut = statut;
  uint32_t article = 0;
  Ref<IResultat> echec(b->ChercherTable("RESSOURCE")->CreerArticle(&r, article));
  EXPECT_FALSE(echec);
  return article;
}

// A record of the teacher whose week s holds base + s.
uint32_t AjouterQuotites(TNetQuotitesProfesseur* t, uint32_t professeur, int32_t base) {
  QuotitesEssai q{};
  q.Professeur = professeur;
  TFixedArrayOfValeurHebdomadaire valeurs;
  for (int s = 1; s <= 52; ++s) valeurs.SetValeur(s, base + s);
  // The record points at an array on this function's stack. The table therefore has to copy the 52
  // values during CreerArticle, since later checks read them through QuotitesDe after the array is
  // gone.
  q.Quotites = &valeurs;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&q, article));
  // A refused creation comes back as 0 instead of failing the test here, so that a caller can
  // check that a second record for the same teacher is rejected.
  return echec ? 0 : article;
}

// Writes the 52 weeks as a bracketed list with ", " between values, matching the codec's text
// character for character. A null array prints -999 for each week, a value none of these tests
// stores, so a missing object shows up as a mismatch.
std::string ValeursJson(const TFixedArrayOfValeurHebdomadaire* v) {
  std::string r;
  for (int s = 1; s <= 52; ++s) r += (s > 1 ? ", " : "") + std::to_string(v ? v->GetValeur(s) : -999);
  return "[" + r + "]";
}

TEST(QuotitesProfesseur, RegisteredByVersion) {
  // The sizes follow from the fields. The current record is 4 bytes of IDENT, 4 of teacher and 52
  // weeks of 4 bytes, so 8 + 208 = 216. The older one has no IDENT, hence 212. The oldest adds 208
  // bytes after the values, which gives 420.
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 216, "TNetQuotitesProfesseur"},
             {VersionModeleEssai(6, 0, 5, 0), 212, "TNetQuotitesProfesseurAvant7_0_0"},
             {VersionModeleEssai(4, 0, 99, 0), 212, "TNetQuotitesProfesseurAvant7_0_0"},
             {VersionModeleEssai(4, 0, 50, 0), 420, "TNetQuotitesProfesseurAvant4_0_99"}};
  for (const Cas& c : cas) {
    // The class of the table is chosen from the version of its base, so each case needs a base of
    // its own.
    TBaseModeleConnectee b(c.version);
    auto* t = dynamic_cast<TNetQuotitesProfesseur*>(b.base->TableModele(kLigneQuotites));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Nom(), "QUOTITEPROF");
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
  }
}

TEST(QuotitesProfesseur, CurrentLayoutDecodedByTheCodec) {
  TBaseModeleConnectee b;
  TNetQuotitesProfesseur* t = QuotitesEssaiDe(b.base.get());
  // With another teacher created first, a writer that merely stored the first teacher's IDENT
  // would not match the one expected for Durand.
  Professeur(b.base.get(), "Avant");
  const uint32_t p = Professeur(b.base.get(), "Durand");
  // With a base of -30 the weeks run from -29 in week 1 to 22 in week 52, passing through 0 in
  // week 30, so the codec comparison covers negative values as well.
  const uint32_t article = AjouterQuotites(t, p, -30);
  EXPECT_EQ(AjouterQuotites(t, p, 0), 0u) << "one record per teacher";
  QuotitesEssai q{};
  ASSERT_TRUE(t->GetArticle(article, &q));
  ASSERT_NE(q.Quotites, nullptr);
  EXPECT_NE(q.Quotites, t->QuotitesDe(article)) << "the reader owns a copy";
  // The buffer starts full of 0xEE, so a byte the writer failed to set would reach the codec as a
  // visibly wrong value rather than as a plausible zero.
  std::vector<uint8_t> s(kTailleQuotitesProfesseurStocke, 0xEE);
  ASSERT_FALSE(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&q), s.data(), 0, article)));
  // In memory a record names its teacher by article number, but the stored form holds the
  // teacher's IDENT. The article is converted here to build the expected text.
  uint32_t identProf = 0;
  b.base->ChercherTable("RESSOURCE")->GetIdentArticle(p, identProf);
  EXPECT_EQ(LignePythonModele("tables_ressources.py", "decode quotite", ChaineEnHexa(std::string(s.begin(), s.end())) + "\n"),
            "{\"ident\": " + std::to_string(q.Ident) + ", \"teacher\": " + std::to_string(identProf) +
                ", \"values\": " + ValeursJson(q.Quotites) + "}");
  // Read back into the existing record: its object is reused.
  TFixedArrayOfValeurHebdomadaire* objet = q.Quotites;
  const int32_t soixanteDixSept = 77;
  // Offset 8 is week 1, just after the IDENT and the teacher. Changing it proves that the read
  // below really refills the array and doesn't just leave the old values in place.
  std::memcpy(s.data() + 8, &soixanteDixSept, 4);
  EXPECT_FALSE(Ref<IResultat>(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&q), 1)));
  EXPECT_EQ(q.Quotites, objet);
  EXPECT_EQ(q.Quotites->GetValeur(1), 77);
  // GetArticle gave q its own array, so q has to release it. The call also sets the pointer to
  // null, which the next line checks.
  LibererQuotitesProfesseur(q);
  EXPECT_EQ(q.Quotites, nullptr);
}

TEST(QuotitesProfesseur, OlderLayoutsFromTheCodec) {
  for (const char* taille : {"420", "212"}) {
    SCOPED_TRACE(taille);
    TBaseModeleConnectee b(std::string(taille) == "420" ? VersionModeleEssai(4, 0, 50, 0)
                                                         : VersionModeleEssai(6, 0, 5, 0));
    TNetQuotitesProfesseur* t = QuotitesEssaiDe(b.base.get());
    const uint32_t p = Professeur(b.base.get(), "Martin");
    TypeRessourceMemoire rm{};
    TNetXi* ressources = b.base->ChercherTable("RESSOURCE");
    ressources->GetArticle(p, &rm);
    // The older layouts name a teacher by Numero and not by IDENT. The teacher gets the number
    // that the encoded records carry, so that reading can find its article again.
    rm.Numero = 1234;
    ASSERT_FALSE(Ref<IResultat>(ressources->ModifierArticle(p, &rm)));
    std::string valeurs, entree;
    for (int r = 0; r < 2; ++r) {
      std::string v;
      // Record r holds 100 * r + s in week s: 1 to 52 for the first and 101 to 152 for the second,
      // so values mixed up between records or shifted by a week would be noticed.
      for (int s = 1; s <= 52; ++s) v += (s > 1 ? ", " : "") + std::to_string(100 * r + s);
      // The 208 bytes after the values are 0xAA: never read.
      entree += "{\"teacher\": 1234, \"values\": [" + v + "], \"filler\": 170}\n";
    }
    const std::vector<std::string> hexa =
        LignesPython("tables_ressources.py", std::string("encode quotite ") + taille, entree, "model/tests/tools");
    ASSERT_EQ(hexa.size(), 2u);
    uint32_t ident = 0;
    // Both records name the same teacher. That is accepted here because LireEnregistrement decodes
    // into a local record and no article is created, whereas CreerArticle refuses a second record
    // for one teacher.
    for (int r = 0; r < 2; ++r) {
      const std::string octets = HexaEnChaine(hexa[static_cast<size_t>(r)]);
      ASSERT_EQ(static_cast<int32_t>(octets.size()), t->GetTailleEnregistrement());
      // A zeroed record has a null array, so the reader must allocate one. Each turn releases it
      // at the end.
      QuotitesEssai lu{};
      EXPECT_FALSE(Ref<IResultat>(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                                        reinterpret_cast<uint8_t*>(&lu), 0)));
      EXPECT_EQ(lu.Professeur, p);
      EXPECT_GT(lu.Ident, ident) << "a fresh IDENT";
      // Keeping the last IDENT makes the next comparison strict: the first must be above 0 and the
      // second above the first.
      ident = lu.Ident;
      ASSERT_NE(lu.Quotites, nullptr);
      for (int s = 1; s <= 52; ++s) EXPECT_EQ(lu.Quotites->GetValeur(s), 100 * r + s);
      LibererQuotitesProfesseur(lu);
    }
  }
}

TEST(QuotitesProfesseur, EachRecordOwnsItsValuesThroughChangesAndRollbacks) {
  TBaseModeleConnectee b;
  TNetQuotitesProfesseur* t = QuotitesEssaiDe(b.base.get());
  const uint32_t p1 = Professeur(b.base.get(), "Un"), p2 = Professeur(b.base.get(), "Deux");
  // The two records hold 1 to 52 and 1001 to 1052, so a value shows at once which record it came
  // from.
  const uint32_t a1 = AjouterQuotites(t, p1, 0), a2 = AjouterQuotites(t, p2, 1000);
  ASSERT_NE(t->QuotitesDe(a1), nullptr);
  EXPECT_NE(t->QuotitesDe(a1), t->QuotitesDe(a2));
  EXPECT_EQ(t->ChercherQuotitesProfesseur(p2), a2);

  // The cursor's copy is changed and written back as the current article.
  ASSERT_TRUE(t->PositionnerQuotitesProfesseur(p1));
  // The cursor's buffer carries a copy of the values. Changing it leaves the table untouched until
  // ModifierArticleCourant writes it back, as the checks on week 3 show: 3 before, 333 after.
  auto* courant = static_cast<QuotitesEssai*>(t->GetXi());
  courant->Quotites->SetValeur(3, 333);
  EXPECT_EQ(t->QuotitesDe(a1)->GetValeur(3), 3) << "the table's values are its own";
  ASSERT_FALSE(Ref<IResultat>(t->ModifierArticleCourant()));
  EXPECT_EQ(t->QuotitesDe(a1)->GetValeur(3), 333);

  // A deletion and a change rolled back find their values again.
  TNetTransaction* transaction = b.base->DebuterTransaction();
  ASSERT_FALSE(Ref<IResultat>(t->SupprimerArticle(a1)));
  QuotitesEssai q{};
  ASSERT_TRUE(t->GetArticle(a2, &q));
  q.Quotites->SetValeur(52, -1);
  ASSERT_FALSE(Ref<IResultat>(t->ModifierArticle(a2, &q)));
  // The copy is released straight after the change is written. The check for -1 below then reads
  // the table's own values and not the array just freed.
  LibererQuotitesProfesseur(q);
  EXPECT_FALSE(t->ExisteArticle(a1));
  EXPECT_EQ(t->QuotitesDe(a2)->GetValeur(52), -1);
  // The rollback undoes both the deletion of a1 and the change to a2. Week 3 of a1 returns as 333
  // and not 3, because that change was made before the transaction began, while week 52 of a2 goes
  // back to 1000 + 52.
  transaction->Annuler();
  ASSERT_TRUE(t->ExisteArticle(a1));
  EXPECT_EQ(t->QuotitesDe(a1)->GetValeur(3), 333);
  EXPECT_EQ(t->QuotitesDe(a2)->GetValeur(52), 1052);

  // A received deletion, then the table emptied with its records.
  uint32_t ident = 0;
  t->GetIdentArticle(a2, ident);
  // The command names the record by its IDENT, so the article number is translated first.
  EXPECT_FALSE(Ref<IResultat>(t->TraiterCommande(nullptr, 2, ident)));
  EXPECT_FALSE(t->ExisteArticle(a2));
  // The record of p1 is still present at this point, so recreating the table has something to
  // empty. Afterwards a search by teacher answers 0, the value for not found.
  t->CreerTableXi();
  EXPECT_EQ(XiNombreArticles(t->GetXi()), 0u);
  EXPECT_EQ(t->ChercherQuotitesProfesseur(p1), 0u);
}

class QuotitesBaseCourante : public EssaiBaseCouranteModele {
 protected:
  TParametresConfiguration& Configuration() {
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  }
  // The weekly values of a new record of the teacher, as a list.
  std::string Defauts(uint32_t professeur) {
    // The record isn't cleared first: the initialiser is expected to set the teacher, an IDENT of
    // 0 and an array that the caller must release.
    QuotitesEssai q;
    InitialiserQuotitesProfesseur(q, professeur);
    EXPECT_EQ(q.Professeur, professeur);
    EXPECT_EQ(q.Ident, 0u);
    const std::string v = ValeursJson(q.Quotites);
    LibererQuotitesProfesseur(q);
    return v;
  }
  // Builds the expected text from week and value pairs. Weeks that aren't listed keep what a new
  // array holds, and the status cases count on that being 0.
  static std::string Liste(const std::vector<std::pair<int, int32_t>>& semaines) {
    TFixedArrayOfValeurHebdomadaire v;
    for (const auto& [s, valeur] : semaines) v.SetValeur(s, valeur);
    return ValeursJson(&v);
  }
  static std::string Partout(int32_t valeur) {
    std::vector<std::pair<int, int32_t>> s;
    for (int w = 1; w <= 52; ++w) s.emplace_back(w, valeur);
    return Liste(s);
  }
};

TEST_F(QuotitesBaseCourante, DefaultQuotasWithoutStatuses) {
  auto* stpr = base->ParametresStatutProfesseur();
  // Quotas are in hundredths of an hour, so 52000 stands for 520 hours. Read as weekly it goes
  // unchanged into each week; read as annual it is divided by 52 and gives 1000.
  stpr->SetApportParDefaut(52000);
  // The teacher's own service takes the place of the default. As an annual figure, 104100 / 52 is
  // an integer division giving 2001, and the remainder of 48 is dropped. The unknown teacher 9999
  // falls back on the default.
  const uint32_t p = Professeur(base, "Service", 104100);
  struct Cas {
    bool annuel;
    uint32_t professeur;
    std::string attendu;
  } cas[] = {{false, 0, Partout(52000)},
             // 520 hours a year give 10 a week.
             {true, 0, Partout(1000)},
             {false, p, Partout(104100)},
             {true, p, Partout(104100 / 52)},
             {false, 9999, Partout(52000)}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.professeur);
    stpr->SetApportEnAnnuel(c.annuel);
    EXPECT_EQ(Defauts(c.professeur), c.attendu);
  }
}

TEST_F(QuotitesBaseCourante, DefaultQuotasFollowingTheStatuses) {
  // This setting moves the defaults to the statuses. The general default of 52000 set below no
  // longer appears in any expected result, not even when no status exists.
  Configuration().SetActivationCFA(true);
  auto* stpr = base->ParametresStatutProfesseur();
  stpr->SetApportParDefaut(52000);
  auto* statuts = dynamic_cast<TNetStatutProfesseur*>(base->ChercherTable("STATUTPROFESSEUR"));
  // Bit s of semaines stands for week s, as in (1ull << 10) for week 10. The record is emptied
  // before its fields are set, since the local variable is not initialised.
  auto statut = [&](const std::string& nom, int32_t annuel, uint64_t semaines, bool defaut) {
    TypeStatutProfesseurMemoire s;
    ViderEnregistrementStatut(s);
    SetNomStatut(s, nom);
    s.QuotiteAnnuelle = annuel;
    s.DomaineApplication.Bits = semaines;
    s.Defaut = defaut;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(statuts->CreerArticle(&s, article)));
    return article;
  };
  // No status at all: nothing is due.
  EXPECT_EQ(Defauts(0), Partout(0));
  // The default status spreads its quota over its own three weeks and not over 52: an annual 3000
  // gives 1000 in weeks 1 to 3, and a weekly 3000 is repeated in each.
  statut("Défaut", 3000, (1ull << 1) | (1ull << 2) | (1ull << 3), true);
  // The annual quota of 1 is a marker. The results for a teacher of this status come from the
  // teacher's service of 4000, or 2000 in each of the two weeks when annual, so the status
  // supplies the weeks alone.
  const uint32_t propre = statut("Propre", 1, (1ull << 10) | (1ull << 11), false);
  const uint32_t vide = statut("Vide", 1, 0, false);
  // Made here with no valid week, it keeps none (only reading fills them).
  const uint32_t sansStatut = Professeur(base, "Sans", 999);
  // Compare with the teacher above, who has a service of 999 but no status: that service is
  // ignored and the default status supplies both the weeks and the quota.
  const uint32_t avecStatut = Professeur(base, "Avec", 4000, propre);
  struct Cas {
    bool annuel;
    uint32_t professeur;
    std::string attendu;
  } cas[] = {{false, 0, Liste({{1, 3000}, {2, 3000}, {3, 3000}})},
             {true, 0, Liste({{1, 1000}, {2, 1000}, {3, 1000}})},
             {false, sansStatut, Liste({{1, 3000}, {2, 3000}, {3, 3000}})},
             {false, avecStatut, Liste({{10, 4000}, {11, 4000}})},
             {true, avecStatut, Liste({{10, 2000}, {11, 2000}})}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.professeur);
    stpr->SetApportEnAnnuel(c.annuel);
    EXPECT_EQ(Defauts(c.professeur), c.attendu);
  }
  // A status without a week of application: 0 every week.
  const uint32_t avecVide = Professeur(base, "AvecVide", 5200, vide);
  // An annual quota is shared among the weeks of the status, and here there are none to divide by.
  // The expected answer is 0 in each week.
  stpr->SetApportEnAnnuel(true);
  EXPECT_EQ(Defauts(avecVide), Partout(0));
}

TEST(QuotitesProfesseur, SqlDescriptionAndRow) {
  TBaseModeleConnectee b;
  TNetQuotitesProfesseur* t = QuotitesEssaiDe(b.base.get());
  TStructureTable ressources;
  // The resources are described first because the foreign key of the quotas refers to that
  // structure, which is passed in under its SQL name.
  ASSERT_TRUE(dynamic_cast<ITableDescriptibleSQL*>(b.base->ChercherTable("RESSOURCE"))->DecrireStructureSQL({}, ressources));
  TStructureTable sql;
  ASSERT_TRUE(t->DecrireStructureSQL({{"TVQ_RESSOURCE", &ressources}}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_QUOTITESPROFESSEUR");
  // One column for IDENT, one for the teacher and one for each of the 52 weeks.
  ASSERT_EQ(sql.Champs().size(), 54u);
  EXPECT_EQ(sql.Champs()[0]->Nom(), "IDENT");
  EXPECT_EQ(sql.Champs()[1]->Nom(), "IDENTPROFESSEUR");
  EXPECT_EQ(sql.Champs()[2]->Nom(), "QUOTITES1");
  EXPECT_EQ(sql.Champs()[53]->Nom(), "QUOTITES52");
  EXPECT_EQ(sql.ContraintePK()->Nom(), "PK_TVQ_QUOTITESPROFESSEUR");
  ASSERT_EQ(sql.ContraintesFK().size(), 1u);
  EXPECT_EQ(sql.ContraintesFK()[0]->Nom(), "FK_QUOTITESPROFESSEURRESS");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_QUOTITESPROFESSEUR");
  std::vector<uint8_t> s(216, 0);
  s[4] = 9;
  // Week 52 starts at 8 + 4 * 51 = 212 and takes the last four bytes of the record. With the low
  // byte first, setting one byte is enough to make the whole value 42, just as byte 4 makes the
  // teacher 9.
  s[8 + 4 * 51] = 42;
  t->RemplirLigneSQL(sql, s.data());
  std::string v;
  sql.ChercherChamp("IDENTPROFESSEUR")->GetValeurSQL(v);
  EXPECT_EQ(v, "9");
  sql.ChercherChamp("QUOTITES52")->GetValeurSQL(v);
  EXPECT_EQ(v, "42");
}

}  // namespace
}  // namespace tq

// The teacher statuses: their layouts against the Python codec, the six
// default statuses and the default one asked of the service, the nearest
// ratio, the conversions rounded as Python rounds, the unique name, the
// SQL description; and what a new teacher takes of civilities and statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "base/resultats/resultat.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/civilite.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The row of this table in the model, used to fetch it by position rather than by name.
constexpr int kLigneStatuts = 16;
using StatutEssai = TypeStatutProfesseurMemoire;

// Finds the table by name. The classes for older layouts pass this cast too, so the same helper
// serves bases of every version tested here.
TNetStatutProfesseur* StatutsEssai(TNetBase* b) {
  return dynamic_cast<TNetStatutProfesseur*>(b->ChercherTable("STATUTPROFESSEUR"));
}

// Mind the argument order: T3 comes before T2, which is optional. Fields not set here keep what
// ViderEnregistrementStatut gives them, such as 3500 weekly hours. Returns 0 when the table
// refuses the record, for instance for a name already taken.
uint32_t AjouterStatut(TNetStatutProfesseur* t, const std::string& nom, int32_t annuel, int32_t t1, int32_t t3,
                       int32_t t2 = 0, bool defaut = false) {
  StatutEssai s;
  ViderEnregistrementStatut(s);
  SetNomStatut(s, nom);
  s.QuotiteAnnuelle = annuel;
  s.T1 = t1;
  s.T2Forfait = t2;
  s.T3 = t3;
  s.Defaut = defaut;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&s, article));
  return echec ? 0 : article;
}

// Rewrites the whole record with only the default flag changed; it does not take the flag from any
// other status. It returns nothing because the fatal assertions of gtest need a void function.
void ModifierDefaut(TNetStatutProfesseur* t, uint32_t statut, bool defaut) {
  StatutEssai s;
  ASSERT_TRUE(t->LireStatut(statut, s));
  s.Defaut = defaut;
  ASSERT_FALSE(Ref<IResultat>(t->ModifierArticle(statut, &s)));
}

// Lists the bits set, bit n standing for week n, so that a failed comparison shows weeks and not a
// large number. Bits 5 and 6 give "[5, 6]", and no bit gives "[]".
std::string SemainesStatut(uint64_t bits) {
  std::string r;
  for (int s = 0; s < 64; ++s)
    if (bits >> s & 1) r += (r.empty() ? "" : ", ") + std::to_string(s);
  return "[" + r + "]";
}

// The status service changes the table as the server's answer would.
struct TServiceStatutsEssai {
  // Installs three hooks that write each request into appels and then carry it out on t. They
  // capture this object and the table, so both must stay alive, and the object in place, as long
  // as the hooks are set.
  explicit TServiceStatutsEssai(TNetStatutProfesseur* t) {
    auto& c = CrochetsModele().Client;
    c.CreerStatutProfesseur = [this, t](const std::string& nom, int32_t annuel, int32_t t1, int32_t t3) {
      appels.push_back("creer " + nom + " " + std::to_string(annuel) + " " + std::to_string(t1) + " " +
                       std::to_string(t3));
      return AjouterStatut(t, nom, annuel, t1, t3) != 0;
    };
    // The name is read and logged before the change, so the log tells what was asked even if the
    // change then fails.
    c.ModifierDefautStatutProfesseur = [this, t](uint32_t statut, bool defaut) {
      StatutEssai s;
      t->LireStatut(statut, s);
      appels.push_back("defaut " + NomStatut(s) + " " + std::to_string(defaut));
      ModifierDefaut(t, statut, defaut);
      return true;
    };
    // This form gets no status: it acts on the one under the table's cursor, so the caller must
    // have placed the cursor first.
    c.ModifierDefautStatutProfesseurCourant = [this, t](bool defaut) {
      const uint32_t courant = XiArticleCourant(t->GetXi());
      StatutEssai s;
      t->LireStatut(courant, s);
      appels.push_back("courant " + NomStatut(s) + " " + std::to_string(defaut));
      ModifierDefaut(t, courant, defaut);
      return true;
    };
  }
  // The hooks outlive this object unless cleared. Left set, a later test would call into a
  // destroyed object, and the test without a service would find one.
  ~TServiceStatutsEssai() {
    auto& c = CrochetsModele().Client;
    c.CreerStatutProfesseur = nullptr;
    c.ModifierDefautStatutProfesseur = nullptr;
    c.ModifierDefautStatutProfesseurCourant = nullptr;
  }
  std::vector<std::string> appels;
};

TEST(StatutsProfesseur, RegisteredByVersion) {
  // The last two versions sit on either side of a change of layout: 5.0.2 still has 68 bytes and
  // 5.0.3 has 72. The current and the previous layouts have the same size, so only the class name
  // tells them apart.
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 72, "TNetStatutProfesseur"},
             {VersionModeleEssai(6, 0, 5, 0), 72, "TNetStatutProfesseurAvant7_0_0"},
             {VersionModeleEssai(5, 0, 3, 0), 72, "TNetStatutProfesseurAvant7_0_0"},
             {VersionModeleEssai(5, 0, 2, 0), 68, "TNetStatutProfesseurAvant5_0_2"}};
  for (const Cas& c : cas) {
    TBaseModeleConnectee b(c.version);
    auto* t = dynamic_cast<TNetStatutProfesseur*>(b.base->TableModele(kLigneStatuts));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Nom(), "STATUTPROFESSEUR");
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
  }
}

TEST(StatutsProfesseur, CurrentLayoutDecodedByTheCodec) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  StatutEssai s;
  ViderEnregistrementStatut(s);
  // An emptied record is not all zeros: weekly hours and weeks start from defaults.
  EXPECT_EQ(s.QuotiteHebdomadaire, 3500);
  EXPECT_EQ(s.DomaineApplication.Bits, DomaineApplicationParDefaut().Bits);
  SetNomStatut(s, "PEPTP électricité");
  s.QuotiteAnnuelle = 143500;
  s.T1 = 88200;
  // A negative value checks that the sign survives both the writer and the codec.
  s.T2Forfait = -5;
  s.T3 = 18450;
  s.Defaut = 1;
  s.QuotiteHebdomadaire = 3600;
  s.MaxT1ParSemaine = 2200;
  s.MaxT1ParCycle = 9000;
  // Weeks 3 and 52; the codec must answer "weeks": [3, 52].
  s.DomaineApplication.Bits = (1ull << 3) | (1ull << 52);
  uint32_t article = 0;
  ASSERT_FALSE(Ref<IResultat>(t->CreerArticle(&s, article)));
  // Read back so that s holds the IDENT given at creation, needed in the expected text and in the
  // final comparison.
  ASSERT_TRUE(t->LireStatut(article, s));
  // Prefilled with 0xEE so that a field left unwritten does not pass for a zero.
  std::vector<uint8_t> o(kTailleStatutProfesseurStocke, 0xEE);
  ASSERT_FALSE(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&s), o.data(), 0, article)));
  EXPECT_EQ(Utf8VersCp1252(LignePythonModele("tables_ressources.py", "decode statut",
                                             ChaineEnHexa(std::string(o.begin(), o.end())) + "\n")),
            "{\"default\": 1, \"ident\": " + std::to_string(s.Ident) +
                ", \"maxcycle\": 9000, \"maxweek\": 2200, \"name\": \"PEPTP \\u00e9lectricit\\u00e9\", \"t1\": 88200, "
                "\"t2\": -5, \"t3\": 18450, \"weekly\": 3600, \"weeks\": [3, 52], \"yearly\": 143500}");
  StatutEssai lu{};
  EXPECT_FALSE(Ref<IResultat>(t->LireEnregistrement(o.data(), reinterpret_cast<uint8_t*>(&lu), 0)));
  // Compares the whole records byte for byte, so a field added later and not carried through the
  // stored form would show up here without a new check.
  EXPECT_EQ(std::memcmp(&lu, &s, sizeof s), 0);
}

TEST(StatutsProfesseur, OlderLayoutsFromTheCodec) {
  // The layout name given to the codec, the base version that reads it, the JSON to encode, then
  // the values expected for the fields that vary. The 68-byte form has no T2, weekly hours, maxima
  // or weeks in its JSON, so reading must supply 0, 3500, 0, 0 and the default weeks. In the last
  // case weeks 0, 53 and 60 do not count as valid, which amounts to having none.
  struct Cas {
    const char* taille;
    TypeVersion version;
    const char* json;
    int32_t t2, hebdo, maxSemaine, maxCycle;
    uint64_t semaines;
  } cas[] = {
      // The unused and unread bytes are 0xAA: none of them is read.
      {"68", VersionModeleEssai(5, 0, 2, 0),
       "{\"name\": \"Ancien\", \"yearly\": 100000, \"t1\": 60000, \"t3\": 9000, \"default\": 1, \"filler\": 170}", 0,
       3500, 0, 0, DomaineApplicationParDefaut().Bits},
      {"old72", VersionModeleEssai(6, 0, 5, 0),
       "{\"name\": \"Ancien\", \"yearly\": 100000, \"t1\": 60000, \"t2\": 700, \"t3\": 9000, \"default\": 1, "
       "\"weekly\": 3000, \"maxweek\": 10, \"maxcycle\": 20, \"weeks\": [5, 6], \"filler\": 170}",
       700, 3000, 10, 20, (1ull << 5) | (1ull << 6)},
      // No valid week: weeks 1 to 41.
      {"old72", VersionModeleEssai(6, 0, 5, 0),
       "{\"name\": \"Ancien\", \"yearly\": 100000, \"t1\": 60000, \"t2\": 0, \"t3\": 9000, \"default\": 1, "
       "\"weekly\": 3000, \"maxweek\": 0, \"maxcycle\": 0, \"weeks\": []}",
       0, 3000, 0, 0, DomaineApplicationParDefaut().Bits},
      {"old72", VersionModeleEssai(6, 0, 5, 0),
       "{\"name\": \"Ancien\", \"yearly\": 100000, \"t1\": 60000, \"t2\": 0, \"t3\": 9000, \"default\": 1, "
       "\"weekly\": 3000, \"maxweek\": 0, \"maxcycle\": 0, \"weeks\": [0, 53, 60]}",
       0, 3000, 0, 0, DomaineApplicationParDefaut().Bits},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.json);
    TBaseModeleConnectee b(c.version);
    TNetStatutProfesseur* t = StatutsEssai(b.base.get());
    const std::string octets = HexaEnChaine(
        LignePythonModele("tables_ressources.py", std::string("encode statut ") + c.taille, std::string(c.json) + "\n"));
    // Checks that the codec and the table agree on the size before the bytes are read; a shorter
    // string would be read past its end.
    ASSERT_EQ(static_cast<int32_t>(octets.size()), t->GetTailleEnregistrement());
    StatutEssai lu{};
    EXPECT_FALSE(Ref<IResultat>(
        t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()), reinterpret_cast<uint8_t*>(&lu), 0)));
    // The encoded JSON has no IDENT, so reading has to give one.
    EXPECT_NE(lu.Ident, 0u) << "a new IDENT";
    EXPECT_EQ(NomStatut(lu), "Ancien");
    EXPECT_EQ(lu.QuotiteAnnuelle, 100000);
    EXPECT_EQ(lu.T1, 60000);
    EXPECT_EQ(lu.T3, 9000);
    EXPECT_EQ(lu.Defaut, 1);
    EXPECT_EQ(lu.T2Forfait, c.t2);
    EXPECT_EQ(lu.QuotiteHebdomadaire, c.hebdo);
    EXPECT_EQ(lu.MaxT1ParSemaine, c.maxSemaine);
    EXPECT_EQ(lu.MaxT1ParCycle, c.maxCycle);
    EXPECT_EQ(SemainesStatut(lu.DomaineApplication.Bits), SemainesStatut(c.semaines));
  }
}

TEST(StatutsProfesseur, SixDefaultsAndPegAsTheDefaultStatus) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  // Its ratio is (100000 - 100000) / 100000 = 0, far from the default target, so it cannot be
  // taken for the default status.
  const uint32_t autre = AjouterStatut(t, "Vacataire", 100000, 100000, 0);
  // Found ignoring case: not asked again (its ratio is 0).
  AjouterStatut(t, "pett", 100000, 100000, 0);
  // Installed after the two statuses above are added, and before the load, whose requests it must
  // record.
  TServiceStatutsEssai service(t);
  // The cursor is put on a known status to check that the load, which looks through and changes
  // the table, brings it back.
  XiLire(t->GetXi(), autre);
  t->ApresChargement();
  // Five creations for six defaults, since "pett" already stands for one. Then PEG becomes the
  // default: its ratio is (143500 - 84000 - 18450) / 84000, about 0.4887, against about 0.418 for
  // the electricity status and 0.353 for the other three. The default is asked for last, when the
  // statuses exist.
  const std::vector<std::string> attendus = {"creer PEG 143500 84000 18450",
                                             "creer PEPTP électricité 143500 88200 18450",
                                             "creer PEPTP autre 143500 92400 18450",
                                             "creer Formateur EPS 143500 92400 18450",
                                             "creer Educateur sportif 143500 92400 18450", "defaut PEG 1"};
  EXPECT_EQ(service.appels, attendus);
  EXPECT_EQ(XiArticleCourant(t->GetXi()), autre) << "the cursor is kept";
  // Lookup by name ignores case, unlike the test of a default status a few lines below.
  const uint32_t peg = t->ChercherStatutParNom("peg");
  ASSERT_NE(peg, 0u);
  EXPECT_EQ(t->GetStatutParDefaut(), peg);
  EXPECT_TRUE(t->EstArticleParDefaut(peg));
  EXPECT_FALSE(t->EstArticleParDefaut(autre));
  EXPECT_FALSE(t->EstArticleParDefaut(t->ChercherStatutParNom("PETT"))) << "exact names only";
  EXPECT_EQ(AjouterStatut(t, "Peg", 1, 1, 1), 0u) << "names unique ignoring case";

  // Loaded again: nothing is asked. Another default: the current one loses it.
  service.appels.clear();
  // All the names are found and a default is set, so a second load has nothing to ask for.
  t->ApresChargement();
  EXPECT_TRUE(service.appels.empty());
  // The old default loses its flag through the form that acts on the cursor, and only then is the
  // new one flagged. In this order there are never two defaults at once.
  t->DefinirStatutParDefaut(autre);
  EXPECT_EQ(service.appels, (std::vector<std::string>{"courant PEG 0", "defaut Vacataire 1"}));
  EXPECT_EQ(t->GetStatutParDefaut(), autre);
  service.appels.clear();
  // 0 names no status: nothing is asked, so the current default keeps its flag.
  t->DefinirStatutParDefaut(0);
  EXPECT_TRUE(service.appels.empty());
}

TEST(StatutsProfesseur, WithoutTheServiceNothingIsMade) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  // With no hook set, loading must neither fail nor create anything itself, even when repeated:
  // creation goes through the service alone.
  t->ApresChargement();
  t->ApresChargement();
  EXPECT_EQ(XiNombreArticles(t->GetXi()), 0u);
  EXPECT_EQ(t->GetStatutParDefaut(), 0u);
}

TEST(StatutsProfesseur, NearestRatioFirstOfEqualsWins) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  // An empty table has no nearest status, and the answer is 0.
  EXPECT_EQ(t->ChercherStatutProfesseur(kCibleRatioStatutParDefaut), 0u);
  // Ratios 0.5, 0.25, 0.5 (as the first), 0 (T1 = 0), then one of exactly 1.
  const uint32_t demi = AjouterStatut(t, "Demi", 150, 100, 0);
  // The ratio is what remains of the yearly hours after T1, T2 and T3, divided by T1: here (125 -
  // 100) / 100 = 0.25. For "Demi bis", (200 - 100 - 20 - 30) / 100 = 0.5.
  const uint32_t quart = AjouterStatut(t, "Quart", 125, 100, 0);
  AjouterStatut(t, "Demi bis", 200, 100, 30, 20);
  const uint32_t zero = AjouterStatut(t, "Zero", 150, 0, 0);
  const uint32_t un = AjouterStatut(t, "Un", 300, 100, 50, 50);
  // Targets are in ten-thousandths, so 0.5 is 5000. At 3750 "Demi" and "Quart" are both 1250 away
  // and the first created wins; at 3749 the distances are 1251 and 1249, so "Quart" wins. "Demi
  // bis" ties with "Demi" for every target and is never returned. Targets outside the range of the
  // ratios get the nearest end.
  struct Cas {
    double cible;
    uint32_t statut;
  } cas[] = {{5000, demi}, {4000, demi}, {3750, demi}, {3749, quart}, {-1, zero}, {0, zero},
             {9999, un},   {1e9, un},    {2500, quart}};
  for (const Cas& c : cas) EXPECT_EQ(t->ChercherStatutProfesseur(c.cible), c.statut) << c.cible;
  // With T1 = 0 there is nothing to divide by: the ratio is taken as 0, and so every conversion
  // gives 0.
  EXPECT_EQ(t->GetRatioStatutDe(zero), 0.0);
  EXPECT_EQ(t->GetQuotiteStatut(zero, 12345), 0);
  // T2 is taken off as well as T1 and T3: 300 - 100 - 50 - 50 = 100.
  EXPECT_EQ(t->GetHeuresHorsT1T3Statut(un), 100);
  EXPECT_EQ(t->GetQuotiteStatut(999, 100), 0) << "no such status";
}

TEST(StatutsProfesseur, ConversionsRoundAsPythonDoes) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  // The ratios are 0.5, about 0.4887, (100 - 8) / 8 = 11.5 and (-50 - 100) / 100 = -1.5. Those
  // ending in .5 give many exact halves, where ways of rounding differ: 3 hours at 11.5 make 34.5
  // and so 34, and 1 hour at -1.5 makes -2.
  struct Cas {
    int32_t annuel, t1, t2, t3;
  } statuts[] = {{150, 100, 0, 0}, {143500, 84000, 0, 18450}, {100, 8, 0, 0}, {-50, 100, 0, 0}};
  // Small odd numbers to land on halves, both signs, and large values to test the range.
  const int32_t heures[] = {0, 1, 3, 5, 7, -1, -3, 999, 84000, -84001, 2147483};
  std::string entree;
  std::vector<int32_t> obtenus;
  int n = 0;
  for (const Cas& c : statuts) {
    const uint32_t statut = AjouterStatut(t, "S" + std::to_string(n++), c.annuel, c.t1, c.t3, c.t2);
    for (int32_t h : heures) {
      // One input line per conversion, in the same order as obtenus, so that a single Python run
      // answers all 44 cases and the results can be matched by position.
      entree += "{\"yearly\": " + std::to_string(c.annuel) + ", \"t1\": " + std::to_string(c.t1) + ", \"t2\": " +
                std::to_string(c.t2) + ", \"t3\": " + std::to_string(c.t3) + ", \"hours\": " + std::to_string(h) +
                "}\n";
      obtenus.push_back(t->GetQuotiteStatut(statut, h));
    }
  }
  const std::vector<std::string> attendus = LignesPython("tables_ressources.py", "quota", entree, "model/tests/tools");
  // Must stop the test on a mismatch, as the loop below indexes both lists together.
  ASSERT_EQ(attendus.size(), obtenus.size());
  for (size_t i = 0; i < obtenus.size(); ++i) EXPECT_EQ(std::to_string(obtenus[i]), attendus[i]) << i;
  // Ties go to the even neighbour: 0.5, 1.5, 2.5 with a ratio of 0.5.
  const uint32_t demi = t->ChercherStatutParNom("S0");
  EXPECT_EQ(t->GetQuotiteStatut(demi, 1), 0);
  EXPECT_EQ(t->GetQuotiteStatut(demi, 3), 2);
  EXPECT_EQ(t->GetQuotiteStatut(demi, 5), 2);
}

// Random tables whose ratios often tie: the nearest status to the default
// target (one left out or none) and the conversions, against Python.
TEST(StatutsProfesseur, RandomTablesAgreeWithPython) {
  // A fixed seed, with a plain remainder instead of a standard distribution: the sequence of
  // mt19937 is fixed by the standard while that of the distributions is not, so the same tables
  // come out on every platform. Adding or moving a draw changes everything after it.
  std::mt19937 aleatoire(81);
  auto tirer = [&](int32_t n) { return static_cast<int32_t>(aleatoire() % static_cast<uint32_t>(n)); };
  std::string entreeProches, entreeQuotites;
  std::vector<uint32_t> obtenusProches;
  std::vector<int32_t> obtenusQuotites;
  // For each table, the article numbers by position. The bases are gone when Python answers, but
  // only the numbers are needed then.
  std::vector<std::vector<uint32_t>> articles;
  for (int table = 0; table < 40; ++table) {
    TBaseModeleConnectee b;
    TNetStatutProfesseur* t = StatutsEssai(b.base.get());
    // From one to six statuses per table.
    const int32_t nombre = 1 + tirer(6);
    std::string statuts;
    articles.emplace_back();
    for (int32_t i = 0; i < nombre; ++i) {
      // Few possible values, so equal ratios are frequent. T1 is 0 in about one case in four, and
      // the remainder can be negative: with yearly hours equal to T1, T3 = 20 and T2 = 10 it is
      // -30.
      const int32_t t1 = 100 * tirer(4), annuel = t1 + 50 * tirer(8), t3 = 10 * tirer(3), t2 = 10 * tirer(2);
      articles.back().push_back(AjouterStatut(t, "R" + std::to_string(i), annuel, t1, t3, t2));
      statuts += std::string(i ? ", " : "") + "[" + std::to_string(annuel) + ", " + std::to_string(t1) + ", " +
                 std::to_string(t2) + ", " + std::to_string(t3) + "]";
      for (int k = 0; k < 3; ++k) {
        // From -100000 to 100000 inclusive.
        const int32_t heures = tirer(200001) - 100000;
        entreeQuotites += "{\"yearly\": " + std::to_string(annuel) + ", \"t1\": " + std::to_string(t1) +
                          ", \"t2\": " + std::to_string(t2) + ", \"t3\": " + std::to_string(t3) +
                          ", \"hours\": " + std::to_string(heures) + "}\n";
        obtenusQuotites.push_back(t->GetQuotiteStatut(articles.back().back(), heures));
      }
    }
    // Position 0: none left out.
    const int32_t exclu = tirer(nombre + 1);
    entreeProches += "{\"statuses\": [" + statuts + "], \"target\": 4887, \"excluded\": " + std::to_string(exclu) +
                     "}\n";
    obtenusProches.push_back(
        t->ChercherStatutProfesseur(kCibleRatioStatutParDefaut, exclu ? articles.back()[exclu - 1] : 0));
  }
  // All the tables are sent in one run, which avoids starting Python for each of them.
  const std::vector<std::string> proches =
      LignesPython("tables_ressources.py", "nearest", entreeProches, "model/tests/tools");
  ASSERT_EQ(proches.size(), obtenusProches.size());
  for (size_t i = 0; i < proches.size(); ++i) {
    // Python answers with a position counted from 1, or 0 when no status is left, as when the only
    // one of a table is excluded. It is translated through the article list of the same table.
    const int position = std::stoi(proches[i]);
    EXPECT_EQ(obtenusProches[i], position ? articles[i][position - 1] : 0u) << "table " << i;
  }
  const std::vector<std::string> quotites =
      LignesPython("tables_ressources.py", "quota", entreeQuotites, "model/tests/tools");
  ASSERT_EQ(quotites.size(), obtenusQuotites.size());
  for (size_t i = 0; i < quotites.size(); ++i) EXPECT_EQ(std::to_string(obtenusQuotites[i]), quotites[i]) << i;
}

TEST(StatutsProfesseur, WalkStopsAtTheFirstTrueAndMayDelete) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  // In a new base these four get the articles 1 to 4, so the next line puts the cursor on "D".
  for (const char* nom : {"A", "B", "C", "D"}) AjouterStatut(t, nom, 1, 1, 0);
  XiLire(t->GetXi(), 4);
  struct Etat {
    TNetStatutProfesseur* t;
    std::string vus;
  } etat{t, ""};
  // The lambda captures nothing, as it must to serve as a plain function pointer; its state comes
  // through the untyped argument instead.
  auto routine = [](void* a) {
    auto* e = static_cast<Etat*>(a);
    const uint32_t courant = XiArticleCourant(e->t->GetXi());
    StatutEssai s;
    e->t->LireStatut(courant, s);
    e->vus += NomStatut(s);
    // Deleting the status being visited must not upset the walk: "C" still comes next. The Ref
    // takes charge of the result that is not looked at.
    if (NomStatut(s) == "B") Ref<IResultat>(e->t->SupprimerArticle(courant));
    return NomStatut(s) == "C";
  };
  EXPECT_TRUE(t->PourChaqueStatut(routine, &etat));
  // "C" answers true, so "D" is never visited, and "B" was visited before it was deleted.
  EXPECT_EQ(etat.vus, "ABC");
  // The cursor goes back to "D", where it was before the walk, despite the deletion and the early
  // stop.
  EXPECT_EQ(XiArticleCourant(t->GetXi()), 4u);
  EXPECT_EQ(t->ChercherStatutParNom("B"), 0u);
}

TEST(StatutsProfesseur, SqlDescriptionAndRow) {
  TBaseModeleConnectee b;
  TNetStatutProfesseur* t = StatutsEssai(b.base.get());
  TStructureTable sql;
  ASSERT_TRUE(t->DecrireStructureSQL({}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_STATUTPROFESSEUR");
  std::string colonnes;
  // Joins the names in order, each followed by a space, so one comparison checks the presence, the
  // order and the absence of extra columns. This is why the expected text ends with a space.
  for (const auto& c : sql.Champs()) colonnes += c->Nom() + " ";
  EXPECT_EQ(colonnes,
            "IDENT NOM QUOTITE T1 T2FORFAIT T3 DEFAUT QUOTITEHEBDOMADAIRE MAXT1PARSEMAINE MAXT1PARCYCLE "
            "DOMAINEAPPLICATION ");
  ASSERT_NE(sql.ContraintePK(), nullptr);
  EXPECT_EQ(sql.ContraintePK()->Nom(), "PK_TVQ_STATUTPROFESSEUR");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_STATUTPROFESSEUR");
  const uint32_t article = AjouterStatut(t, "PEG", 143500, 84000, 18450, 0, true);
  StatutEssai s;
  t->LireStatut(article, s);
  // The SQL row is filled from the stored form, so the record is first written to this buffer as
  // it would be to the base.
  std::vector<uint8_t> o(kTailleStatutProfesseurStocke, 0);
  Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&s), o.data(), 0, article));
  t->RemplirLigneSQL(sql, o.data());
  std::string v;
  sql.ChercherChamp("NOM")->GetValeurSQL(v);
  EXPECT_EQ(v, "'PEG'");
  sql.ChercherChamp("T1")->GetValeurSQL(v);
  EXPECT_EQ(v, "84000");
  // AjouterStatut never sets the weekly hours: 3500 is the default of an emptied record, carried
  // as far as SQL.
  sql.ChercherChamp("QUOTITEHEBDOMADAIRE")->GetValeurSQL(v);
  EXPECT_EQ(v, "3500");
}

// ------------------------------------------- a new teacher's defaults

class StatutsBaseCourante : public EssaiBaseCouranteModele {};

TEST_F(StatutsBaseCourante, NewTeacherTakesTheDefaultCivilityAndStatus) {
  TNetStatutProfesseur* statuts = StatutsEssai(base);
  TNetCivilite* civilites = dynamic_cast<TNetCivilite*>(base->ChercherTable("CIVILITE"));
  TypeCiviliteMemoire c;
  ViderEnregistrementCivilite(c);
  SetNomCivilite(c, "Dr");
  // The civility expected below is the second one created, so taking the first row of the table
  // would fail.
  uint32_t dr = 0, vide = 0;
  ASSERT_FALSE(Ref<IResultat>(civilites->CreerArticle(&c, dr)));
  SetNomCivilite(c, "");
  ASSERT_FALSE(Ref<IResultat>(civilites->CreerArticle(&c, vide)));
  // Created before PEG, with a ratio of 1 and without the default flag, so that neither the first
  // status nor any status will do: the flagged one must be found.
  AjouterStatut(statuts, "Autre", 100000, 50000, 0);
  const uint32_t peg = AjouterStatut(statuts, "PEG", 143500, 84000, 18450, 0, true);
  StatutEssai s;
  statuts->LireStatut(peg, s);
  // Set after creation because AjouterStatut has no argument for them. They must end up in the new
  // teacher's weekly and cycle limits.
  s.MaxT1ParSemaine = 2100;
  s.MaxT1ParCycle = 8000;
  ASSERT_FALSE(Ref<IResultat>(statuts->ModifierArticle(peg, &s)));
  auto* stpr = base->ParametresStatutProfesseur();
  ASSERT_NE(stpr, nullptr);
  // The general default for the hours of service. It differs from PEG's 143500 on purpose, so that
  // the loop can tell which of the two was used.
  stpr->SetApportParDefaut(64800);
  stpr->SetNbMoisParDefaut(10);
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  // 84000 hours of T1 at the ratio 41050 / 84000: 41050.
  for (bool cfa : {false, true}) {
    SCOPED_TRACE(cfa);
    // Off, the service comes from the default just set, 64800. On, it is the status's yearly
    // hours, 143500. The rest of the new record is the same in both cases, except T3.
    cfg->SetActivationCFA(cfa);
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, GenreProfesseur, 0);
    EXPECT_EQ(r.Professeur.Civilite, vide);
    EXPECT_EQ(r.Professeur.Statut, peg);
    EXPECT_EQ(r.Professeur.QuotiteService, cfa ? 143500u : 64800u);
    EXPECT_EQ(r.Professeur.NombreMoisDeTravail, 10);
    EXPECT_EQ(r.Professeur.QuotiteT1, 84000);
    EXPECT_EQ(r.Professeur.QuotiteT2, 41050);
    // T3 is what the service leaves after T1 and T2: 143500 - 84000 - 41050 = 18450 with CFA on,
    // PEG's own T3, but 64800 - 84000 - 41050 = -60250 with it off. The service is unsigned, so it
    // is converted before the subtraction to let the result be negative.
    EXPECT_EQ(r.Professeur.QuotiteT3, static_cast<int32_t>(r.Professeur.QuotiteService) - 84000 - 41050);
    EXPECT_EQ(r.Professeur.QuotiteT1MaxHebdo, 2100);
    EXPECT_EQ(r.Professeur.QuotiteT1MaxCycle, 8000);
  }
  // PEG is about 4887 ten-thousandths and "Autre" 10000, so PEG is the nearest.
  EXPECT_EQ(ArticleStatutSelonRatio(base, 4887), peg);
  EXPECT_EQ(ArticleCiviliteParDefaut(base), vide);
  EXPECT_EQ(GetCiviliteParDefaut(), vide);

  // The current status's forms: 3.5 rounds to 4.
  const uint32_t demi = AjouterStatut(statuts, "Demi", 150, 100, 0);
  // The forms without a status read the one under the cursor, so it must be placed on "Demi",
  // which has 150 - 100 = 50 hours left and a ratio of 0.5.
  XiLire(statuts->GetXi(), demi);
  EXPECT_EQ(GetHeuresHorsT1T3(), 50);
  EXPECT_EQ(GetRatioStatut(), 0.5);
  EXPECT_EQ(ConvertirParRatioStatut(7), 4);
  // 5 hours at 0.5 make 2.5, which goes to the even 2, while 3.5 above goes up to 4.
  EXPECT_EQ(GetQuotiteStatut(demi, 5), 2);
  EXPECT_EQ(ChercherStatutParNom("demi"), demi);
  // Still PEG: neither adding a status nor moving the cursor to it changes which one carries the
  // flag.
  EXPECT_EQ(GetStatutParDefaut(), peg);
}

}  // namespace
}  // namespace tq

// The calendars table: the stored layouts against the Python codec, a new
// calendar's periods, the default calendar asked of the service after a
// load, the user's calendar cleared by a received deletion, the SQL row.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/calendrier.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Runs the calendar table of a test database through its in-memory, stored and SQL forms and
// checks that they agree. A test opens its own TBaseModeleConnectee, whose version decides the
// table class and the record size, and reaches the table through CalendriersEssai. Records enter
// through CreerArticle and come back as stored bytes from StockerCalendrier; those bytes then feed
// the Python decoder, LireEnregistrement, TraiterCommande or RemplirLigneSQL. A period is a 64-bit
// set where bit n stands for week n. Article numbers address records in the table, while received
// commands carry the ident.
constexpr int kLigneCalendriers = 3;

// The cast gives null when row 3 of the base holds some other table. The classes for older
// versions pass it too, so they derive from TNetCalendrier.
TNetCalendrier* CalendriersEssai(TBaseModeleConnectee& b) {
  return dynamic_cast<TNetCalendrier*>(b.base->TableModele(kLigneCalendriers));
}

// Returns the new article number, or 0 when the table refuses the record, for example because the
// label is already taken. The Ref takes over the result object, and a null result means success.
uint32_t AjouterCalendrierEssai(TNetCalendrier* t, const std::string& libelle) {
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  SetLibelleCalendrier(c, libelle);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&c, article));
  return echec ? 0 : article;
}

// Gives the record as the table's own version stores it. The article must still exist, so call
// this before deleting it.
std::vector<uint8_t> StockerCalendrier(TNetCalendrier* t, uint32_t article) {
  TypeCalendrierMemoire c{};
  t->GetArticle(article, &c);
  // Filled with 0xEE so that a byte the writer forgets does not pass for a valid zero.
  std::vector<uint8_t> s(kTailleCalendrierStocke, 0xEE);
  Ref<IResultat> r(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&c), s.data(), 0, article));
  EXPECT_FALSE(r);
  return s;
}

// "[a, b, ...]" of the weeks of bits.
std::string ListeSemaines(uint64_t bits) {
  std::string r;
  for (int s = 0; s < 64; ++s)
    if (bits >> s & 1) r += (r.empty() ? "" : ", ") + std::to_string(s);
  return "[" + r + "]";
}

TEST(Calendriers, RegisteredByVersion) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 140, "TNetCalendrier"},
             {VersionModeleEssai(6, 0, 98, 0), 131, "TNetCalendrierAvant7_0_0"},
             {VersionModeleEssai(5, 0, 98, 0), 111, "TNetCalendrierAvant6_0_0"}};
  // The table class is settled when the base is built, so each version needs a fresh base.
  for (const Cas& c : cas) {
    TBaseModeleConnectee b(c.version);
    TNetCalendrier* t = CalendriersEssai(b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
    EXPECT_EQ(t->Nom(), "CALENDRIER");
  }
}

TEST(Calendriers, NewCalendarAndCurrentLayout) {
  TBaseModeleConnectee b;
  TNetCalendrier* t = CalendriersEssai(b);
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  // A new calendar has weeks 1 to 52 in period 0, then four runs of 13 weeks in the others: 1 to
  // 13, 14 to 26, 27 to 39 and 40 to 52.
  EXPECT_EQ(c.Periodes[0].Bits, 0x001F'FFFF'FFFF'FFFEull);
  EXPECT_EQ(c.Periodes[1].Bits, 0x0000'0000'0000'3FFEull);
  EXPECT_EQ(c.Periodes[2].Bits, 0x0000'0000'07FF'C000ull);
  EXPECT_EQ(c.Periodes[3].Bits, 0x0000'00FF'F800'0000ull);
  EXPECT_EQ(c.Periodes[4].Bits, 0x001F'FF00'0000'0000ull);
  EXPECT_EQ(LibelleCalendrier(c), "");
  for (int p = 0; p < kNombrePeriodesCalendrier; ++p) EXPECT_EQ(LibellePeriodeCalendrier(c, p), "");

  SetLibelleCalendrier(c, "Semestres");
  // A period label starts with its length: 0x0C for the 12 characters of "Semestre un!", hence 13
  // bytes copied without the terminating zero.
  std::memcpy(c.LibellesPeriodes[1], "\x0C" "Semestre un!", 13);
  // Bits 1 and 2, which the decoder must print as [1, 2].
  c.Periodes[2].Bits = 0x0000'0000'0000'0006ull;
  uint32_t article = 0;
  ASSERT_FALSE(Ref<IResultat>(t->CreerArticle(&c, article)));
  EXPECT_EQ(AjouterCalendrierEssai(t, "SEMESTRES"), 0u) << "labels are unique ignoring case";
  const std::vector<uint8_t> s = StockerCalendrier(t, article);
  uint32_t ident = 0;
  t->GetIdentArticle(article, ident);
  // The whole line is compared, so key order and spacing count. No week goes past 52, so the
  // eighth byte of each period, which would hold weeks 56 to 63, is 0.
  const std::string attendu = "{\"eighth\": [0, 0, 0, 0, 0], \"ident\": " + std::to_string(ident) +
                              ", \"label\": \"Semestres\", \"labels\": [\"\", \"Semestre un!\", \"\", \"\", \"\"], "
                              "\"weeks\": [" + ListeSemaines(c.Periodes[0].Bits) + ", " +
                              ListeSemaines(c.Periodes[1].Bits) + ", [1, 2], " + ListeSemaines(c.Periodes[3].Bits) +
                              ", " + ListeSemaines(c.Periodes[4].Bits) + "]}";
  EXPECT_EQ(LignePythonModele("calendriers.py", "decode", ChaineEnHexa(std::string(s.begin(), s.end())) + "\n"),
            attendu);
  TypeCalendrierMemoire lu{};
  // Reading the current layout must restore the stored ident as well, since the memcmp covers the
  // whole structure; the older layouts get a new one instead.
  Ref<IResultat> r(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0));
  EXPECT_FALSE(r);
  TypeCalendrierMemoire ecrit{};
  t->GetArticle(article, &ecrit);
  EXPECT_EQ(std::memcmp(&lu, &ecrit, sizeof lu), 0);
}

TEST(Calendriers, OlderLayoutsFromTheCodec) {
  for (int taille : {kTailleCalendrierStockeAvant6_0_0, kTailleCalendrierStockeAvant7_0_0}) {
    SCOPED_TRACE(taille);
    TBaseModeleConnectee b(taille == kTailleCalendrierStockeAvant6_0_0 ? VersionModeleEssai(5, 0, 4, 0)
                                                                        : VersionModeleEssai(6, 0, 3, 0));
    TNetCalendrier* t = CalendriersEssai(b);
    const std::string entree =
        "{\"label\": \"Trimestres de l'année\", \"weeks\": [[1, 52, 55], [1, 2, 3], [], [20], [40, 41]], "
        "\"labels\": [\"Année\", \"T1\", \"T2\", \"T3\", \"Treize lettres\"]}\n"
        "{\"label\": \"Second\", \"weeks\": [[5], [], [], [], []], \"labels\": [\"\", \"\", \"\", \"\", \"\"]}\n";
    // The script is given UTF-8, so the cp1252 text is converted first. It answers with one
    // hexadecimal line per input record.
    const std::vector<std::string> hexa =
        LignesPython("calendriers.py", "encode " + std::to_string(taille), Cp1252VersUtf8(entree), "model/tests/tools");
    ASSERT_EQ(hexa.size(), 2u);
    // Starting from 0 makes the first record prove that its ident is not zero and the second that
    // its own is larger.
    uint32_t ident = 0;
    for (size_t i = 0; i < hexa.size(); ++i) {
      const std::string octets = HexaEnChaine(hexa[i]);
      ASSERT_EQ(octets.size(), static_cast<size_t>(taille));
      TypeCalendrierMemoire lu{};
      Ref<IResultat> r(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                             reinterpret_cast<uint8_t*>(&lu), 0));
      EXPECT_FALSE(r);
      EXPECT_GT(lu.Ident, ident);  // new, in reading order
      ident = lu.Ident;
      if (i == 1) {
        EXPECT_EQ(LibelleCalendrier(lu), "Second");
        EXPECT_EQ(lu.Periodes[0].Bits, 1ull << 5);
        continue;
      }
      // The 111-byte layout keeps only the first 10 characters of the label, while the 131-byte
      // one holds all 21.
      EXPECT_EQ(LibelleCalendrier(lu), taille == 111 ? "Trimestres" : "Trimestres de l'année");
      // Widened with a zero byte: week 55 is kept as stored, the eighth byte is 0.
      EXPECT_EQ(lu.Periodes[0].Bits, (1ull << 1) | (1ull << 52) | (1ull << 55));
      // 0xE is 2 + 4 + 8, that is weeks 1, 2 and 3.
      EXPECT_EQ(lu.Periodes[1].Bits, 0xEull);
      EXPECT_EQ(lu.Periodes[2].Bits, 0u);
      EXPECT_EQ(lu.Periodes[3].Bits, 1ull << 20);
      EXPECT_EQ(lu.Periodes[4].Bits, (1ull << 40) | (1ull << 41));
      EXPECT_EQ(LibellePeriodeCalendrier(lu, 0), "Année");
      // A period label holds 12 characters, so the 14 of "Treize lettres" lose the last two.
      EXPECT_EQ(LibellePeriodeCalendrier(lu, 4), "Treize lettr");
    }
  }
}

TEST(Calendriers, DefaultCalendarAskedOfTheServiceAfterALoad) {
  TBaseModeleConnectee b;
  TNetCalendrier* t = CalendriersEssai(b);
  std::vector<std::pair<std::string, uint32_t>> appels;
  // Stands in for the service: it records the request and really creates the calendar, so that the
  // table can find a default afterwards.
  CrochetsModele().Client.CreerCalendrier = [&](const std::string& libelle, uint32_t modele) {
    appels.emplace_back(libelle, modele);
    return AjouterCalendrierEssai(t, libelle) != 0;
  };
  // An ordinary calendar is already there, which shows that a table with records still asks for
  // its default.
  AjouterCalendrierEssai(t, "Annuel");
  t->ApresChargement();
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0], (std::pair<std::string, uint32_t>{"", 0}));
  const uint32_t defaut = t->NumeroCalendrierParDefaut();
  ASSERT_NE(defaut, 0u);
  EXPECT_TRUE(t->EstArticleParDefaut(defaut));
  // The default now exists, so a second load must not ask again.
  t->ApresChargement();
  EXPECT_EQ(appels.size(), 1u);
  // The hook outlives this test, whereas the lambda refers to its local variables, so it is
  // removed before they go.
  CrochetsModele().Client.CreerCalendrier = nullptr;
}

TEST(Calendriers, ReceivedDeletionClearsTheUsersCalendar) {
  TBaseModeleConnectee b;
  TNetCalendrier* t = CalendriersEssai(b);
  const uint32_t choisi = AjouterCalendrierEssai(t, "Choisi");
  const uint32_t autre = AjouterCalendrierEssai(t, "Autre");
  TParametresUtilisateur& parametres = ParametresUtilisateurDe(b.base.get());
  parametres.SetCalendrier(choisi);
  // Plays a received command on a record: genre 1 modifies it and genre 2 deletes it. The record
  // is found by ident, and a result that is not an error is accepted.
  auto commande = [&](uint32_t article, int genre) {
    std::vector<uint8_t> s = StockerCalendrier(t, article);
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    s[5] = 'X';  // another label for a modification
    Ref<IResultat> r(t->TraiterCommande(s.data(), genre, ident));
    EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  };
  // Places the cursor on the other calendar, so the first command concerns a record that is not
  // the current one.
  XiLire(t->GetXi(), autre);
  commande(choisi, 1);
  EXPECT_EQ(parametres.GetCalendrier(), choisi);
  // Deleting a calendar the user has not chosen must leave the setting alone; only the deletion of
  // the chosen one resets it to 0.
  commande(autre, 2);
  EXPECT_EQ(parametres.GetCalendrier(), choisi);
  commande(choisi, 2);
  EXPECT_FALSE(t->ExisteArticle(choisi));
  EXPECT_EQ(parametres.GetCalendrier(), 0u);
}

TEST(Calendriers, SqlDescriptionAndRow) {
  TBaseModeleConnectee b;
  TNetCalendrier* t = CalendriersEssai(b);
  TStructureTable sql;
  ASSERT_TRUE(t->DecrireStructureSQL({}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_CALENDRIER");
  std::string colonnes;
  for (const auto& c : sql.Champs()) colonnes += c->Nom() + " ";
  // Columns follow a fixed order: ident, label, then a label and a week set for each of the five
  // periods.
  EXPECT_EQ(colonnes,
            "IDENT LIBELLE LIBPERIODES0 CALENDRIER0 LIBPERIODES1 CALENDRIER1 LIBPERIODES2 CALENDRIER2 "
            "LIBPERIODES3 CALENDRIER3 LIBPERIODES4 CALENDRIER4 ");
  ASSERT_NE(sql.ContraintePK(), nullptr);
  EXPECT_EQ(sql.ContraintePK()->Nom(), "PK_TVQ_CALENDRIER");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_CALENDRIER");
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  SetLibelleCalendrier(c, "Année");
  std::memcpy(c.LibellesPeriodes[3], "\x02" "T3", 3);
  uint32_t article = 0;
  ASSERT_FALSE(Ref<IResultat>(t->CreerArticle(&c, article)));
  const std::vector<uint8_t> s = StockerCalendrier(t, article);
  // The row is filled from the stored bytes, not from the in-memory structure.
  t->RemplirLigneSQL(sql, s.data());
  std::string v, attendu;
  sql.ChercherChamp("LIBELLE")->GetValeurSQL(v);
  EXPECT_EQ(v, "'Année'");
  sql.ChercherChamp("LIBPERIODES3")->GetValeurSQL(v);
  EXPECT_EQ(v, "'T3'");
  sql.ChercherChamp("CALENDRIER1")->GetValeurSQL(v);
  // The expected text comes from a separate field given the same weeks, 1 to 13, so this checks
  // that the right period reaches the column, not how a week set is spelled in SQL.
  TStructureChampDomaine domaine("X");
  domaine.SetValeurDomaine(DomaineVersHebdomadaire(c.Periodes[1]));
  domaine.GetValeurSQL(attendu);
  EXPECT_EQ(v, attendu);
}

}  // namespace
}  // namespace tq

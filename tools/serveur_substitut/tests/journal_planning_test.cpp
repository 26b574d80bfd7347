// The journal of a hosted planning: its reader on damaged bytes, and the
// stand-in run as a child on a generated planning, killed (SIGKILL) at the
// points where a crash could lose or double a change, then its planning
// hosted again; every answered change is there once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/application/application_quorv.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "net/tests/substitut_heberge_essai.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/application_netlib.h"
#include "tools/serveur_substitut/journal_planning.h"
#include "tools/serveur_substitut/planning_heberge.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"

namespace tq {
namespace {

using namespace essai;

// ---- the reader

TEST(JournalPlanning, ReadsGoodRecordsAndCutsAtTheFirstDamage) {
  const TEmpreinteBase base{1000, 0x1234};
  const std::string entete = EnteteJournal(base);
  const std::string un = EnregistrementJournal(kJournalOrdres, 1, "lot un");
  const std::string deux = EnregistrementJournal(kJournalOrdres, 2, "lot deux");
  // The records read are views into these bytes.
  const std::string deuxLots = entete + un + deux;
  TLectureJournal lu;
  ASSERT_TRUE(LireJournal(deuxLots, lu));
  EXPECT_EQ(lu.Base, base);
  ASSERT_EQ(lu.Enregistrements.size(), 2u);
  EXPECT_EQ(lu.Enregistrements[1].Donnees, "lot deux");
  EXPECT_FALSE(lu.QueueCoupee);

  auto abime = [&](std::string s, size_t position, char valeur) {
    s[position] = valeur;
    return s;
  };
  const size_t debutDeux = entete.size() + un.size();
  // Each damage after the first record leaves that record alone.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"a flipped byte of the body", abime(entete + un + deux, debutDeux + 12, 'X')},
      {"a length past the end", abime(entete + un + deux, debutDeux + 1, 0x10)},
      {"a length too short for a body", entete + un + std::string("\x03\0\0\0\0\0\0\0", 8) + "abc"},
      {"a sequence that goes back", entete + un + EnregistrementJournal(kJournalOrdres, 1, "encore")},
      {"a kind unknown", entete + un + EnregistrementJournal(7, 2, "?")},
      {"a save of the wrong size", entete + un + EnregistrementJournal(kJournalSauvegarde, 2, "court")},
      {"a save past its own sequence", entete + un + EnregistrementSauvegarde(2, base, 2)},
      {"seven bytes of a head", entete + un + deux.substr(0, 7)},
  };
  for (const auto& [nom, octets] : cas) {
    ASSERT_TRUE(LireJournal(octets, lu)) << nom;
    EXPECT_EQ(lu.Enregistrements.size(), 1u) << nom;
    EXPECT_TRUE(lu.QueueCoupee) << nom;
    EXPECT_EQ(lu.FinValide, debutDeux) << nom;
  }
  // The header is written whole before anything: damaged, nothing is read.
  EXPECT_FALSE(LireJournal(abime(entete + un, 9, 'X'), lu));
  EXPECT_FALSE(LireJournal(entete.substr(0, 23), lu));
}

TEST(JournalPlanning, AFileLacksTheBatchesAfterTheSaveWhoseImageItIs) {
  const TEmpreinteBase ancien{10, 1}, image{20, 2}, autre{30, 3};
  const std::string octets = EnteteJournal(ancien) + EnregistrementJournal(kJournalOrdres, 1, "a") +
                             EnregistrementJournal(kJournalOrdres, 2, "b") + EnregistrementSauvegarde(3, image, 2) +
                             EnregistrementJournal(kJournalOrdres, 4, "c");
  TLectureJournal lu;
  ASSERT_TRUE(LireJournal(octets, lu));
  auto absents = [&](const TEmpreinteBase& fichier) {
    std::vector<const TEnregistrementJournal*> lots;
    std::string s = LotsAbsents(lu, fichier, lots) ? "" : "(other)";
    for (const auto* l : lots) s += l->Donnees;
    return s;
  };
  EXPECT_EQ(absents(ancien), "abc");  // killed before the rename
  EXPECT_EQ(absents(image), "c");     // killed after it
  EXPECT_EQ(absents(autre), "(other)");
}

// ---- the stand-in killed

class JournalHeberge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationClientHeberge::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
    AjouterSuperviseurGenerateur();
  }
  void TearDown() override {
    SetNumeroServeurCourant(0);
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  using TCalendriers = std::vector<std::pair<uint32_t, std::string>>;
  // The calendars of b, by IDENT, with their label.
  static TCalendriers Calendriers(TNetBase* b) {
    auto* t = TableEntiteDe<TNetCalendrier>(b);
    TCalendriers r;
    for (uint32_t article = 1; t && article <= t->NombreArticles(); ++article) {
      uint32_t ident = 0;
      TypeCalendrierMemoire c{};
      if (t->GetIdentArticle(article, ident) && t->GetArticle(article, &c)) r.emplace_back(ident, LibelleCalendrier(c));
    }
    std::sort(r.begin(), r.end());
    return r;
  }

  // The planning file hosted again, as a restart does, at index 2: its
  // calendars, and what the hosting found in the journal.
  TCalendriers Rehebergee(const std::string& chemin, TPlanningHeberge::TRejeu& rejeu) {
    std::string raison;
    std::unique_ptr<TPlanningHeberge> p = TPlanningHeberge::Heberger(1, 2, chemin, true, rejeu, raison);
    EXPECT_TRUE(p) << raison;
    TCalendriers r = p ? Calendriers(p->Base()) : TCalendriers{};
    p.reset();
    SetIndexBaseCourante(0);
    return r;
  }

  TSupNetBase* base = nullptr;
};

// Killed at each point, the planning hosted again holds every calendar that
// base 0 received (each once), and the one of an unanswered call too.
TEST_F(JournalHeberge, EveryAnsweredChangeSurvivesAKillOnceAndOnlyOnce) {
  struct TCas {
    const char* coupure;
    bool sauvegarde;  // the kill waits for the timer's save
    bool nonAcquitte;   // the third call is never answered, yet durable
  };
  const TCas cas[] = {
      {"apres-vidage:3", false, true},
      {"apres-reponse:3", false, false},
      {"pendant-sauvegarde", true, false},
      {"apres-renommage", true, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.coupure);
    TSubstitutHebergeEssai daemon;
    const std::vector<std::string> options =
        c.sauvegarde ? std::vector<std::string>{"--sauvegarde", "1"} : std::vector<std::string>{"--sauvegarde", "0"};
    ASSERT_TRUE(daemon.Demarrer(200, options, {std::string("TQ_SUBSTITUT_COUPURE=") + c.coupure}));
    const std::string chemin = daemon.Planning();
    TCalendriers acquittes;
    {
      TClientHeberge admin(daemon.Donnees);
      ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
      ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
      // The timer's save may come between two calls: then the second one
      // is never answered, and base 0 never has it.
      const bool un = CreerCalendrierParService("Un", 0);
      const bool deux = CreerCalendrierParService("Deux", 0);
      if (!c.sauvegarde) {
        EXPECT_TRUE(un && deux);
        EXPECT_EQ(CreerCalendrierParService("Trois", 0), !c.nonAcquitte);
      }
      acquittes = Calendriers(base);
      // Dead by its own hand at the point.
      const int statut = daemon.Processus.Attendre();
      ASSERT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL) << statut;
    }
    TPlanningHeberge::TRejeu rejeu;
    TCalendriers apres = Rehebergee(chemin, rejeu);
    EXPECT_EQ(rejeu.Refuses, 0u);
    EXPECT_FALSE(rejeu.Etranger);
    if (c.nonAcquitte) {
      ASSERT_EQ(apres.size(), acquittes.size() + 1);
      auto trois = std::find_if(apres.begin(), apres.end(), [](const auto& e) { return e.second == "Trois"; });
      ASSERT_NE(trois, apres.end()) << [&] {
        std::string t;
        for (const auto& [i, l] : apres) t += std::to_string(i) + ":" + l + " ";
        return t;
      }();
      apres.erase(trois);
    }
    EXPECT_EQ(apres, acquittes);
    // A fresh base 0 for the next point.
    TearDown();
    SetUp();
  }
}

// The journal cut at every byte of its last record: the planning opens with
// the records before it, and says it cut a tail.
TEST_F(JournalHeberge, ATornLastRecordIsCutAtEveryByte) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer(200, {"--sauvegarde", "0"}, {"TQ_SUBSTITUT_COUPURE=apres-reponse:2"}));
  const std::string chemin = daemon.Planning();
  TCalendriers avecUn, avecDeux;
  {
    TClientHeberge admin(daemon.Donnees);
    ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
    ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
    EXPECT_TRUE(CreerCalendrierParService("Un", 0));
    avecUn = Calendriers(base);
    EXPECT_TRUE(CreerCalendrierParService("Deux", 0));
    avecDeux = Calendriers(base);
    const int statut = daemon.Processus.Attendre();
    ASSERT_TRUE(WIFSIGNALED(statut)) << statut;
  }
  const std::string nomJournal = CheminJournal(chemin);
  const std::string entier = ContenuFichier(nomJournal);
  TLectureJournal lu;
  ASSERT_TRUE(LireJournal(entier, lu));
  ASSERT_EQ(lu.Enregistrements.size(), 2u);
  const size_t debut = static_cast<size_t>(lu.Enregistrements[1].Donnees.data() - entier.data()) - 17;
  for (size_t k = debut; k <= entier.size(); ++k) {
    SCOPED_TRACE(k);
    RemplirFichier(nomJournal, entier.substr(0, k));
    TPlanningHeberge::TRejeu rejeu;
    EXPECT_EQ(Rehebergee(chemin, rejeu), k == entier.size() ? avecDeux : avecUn);
    EXPECT_EQ(rejeu.Coupes, k == entier.size() ? 0 : k - debut);
    if (HasFailure()) break;
  }
}

// The save's thread writes the image the loop built: a planning saved
// unchanged keeps the bytes its writer gave it, and its journal then follows
// that file.
class Threads : public JournalHeberge {};

TEST_F(Threads, AHostedPlanningSavedByItsThreadKeepsItsBytesAndItsJournalFollowsIt) {
  TSubstitutHebergeEssai dossier;
  dossier.Preparer();
  TProcessusEssai generateur;
  ASSERT_TRUE(generateur.Lancer({CheminEssai("programme_generateur"), "--cours", "200", "--graine", "7",
                                 dossier.Planning()}));
  ASSERT_EQ(generateur.Attendre(), 0);
  const std::string avant = ContenuFichier(dossier.Planning());
  TPlanningHeberge::TRejeu rejeu;
  std::string raison;
  std::unique_ptr<TPlanningHeberge> p = TPlanningHeberge::Heberger(1, 2, dossier.Planning(), true, rejeu, raison);
  ASSERT_TRUE(p) << raison;
  bool fini = false, ok = false;
  std::string erreur;
  ASSERT_TRUE(p->DebuterSauvegarde(
      [&](bool r, const std::string& e) {
        fini = true;
        ok = r;
        erreur = e;
      },
      erreur))
      << erreur;
  EXPECT_TRUE(p->SauvegardeEnCours());
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return fini; }));
  EXPECT_TRUE(ok) << erreur;
  EXPECT_FALSE(p->SauvegardeEnCours());
  p.reset();
  SetIndexBaseCourante(0);
  EXPECT_TRUE(ContenuFichier(dossier.Planning()) == avant);
  const std::string journal = ContenuFichier(CheminJournal(dossier.Planning()));
  TLectureJournal lu;
  ASSERT_TRUE(LireJournal(journal, lu));
  EXPECT_EQ(lu.Base, EmpreinteOctets(avant));
  EXPECT_TRUE(lu.Enregistrements.empty());
}

}  // namespace
}  // namespace tq

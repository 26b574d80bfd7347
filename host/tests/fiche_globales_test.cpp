/*
 * Checks how a TFicheGlobales mirrors the modified state of base 0's work session, passes file
 * events on and computes the automatic closing. The fixture installs an application class that
 * opens base 0 on demand and turns modification marking on. Orders and marks then change the
 * session, which notifies the module, and the tests read the result in Fichier().Modifie. Whether
 * the base exists before the module is built decides if it follows at once or needs SuivreBase().
 * The closing test needs no application.
 */
#include "host/client/fiche_globales.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/application/application_quorv.h"
#include "replica/base/application_netlib.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/session_de_travail.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq {
namespace {

// Base 0 made on demand, its work session recording changes.
class TApplicationGlobalesEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationGlobalesEssai, TApplicationNetlib)

 protected:
  // release() gives the caller a raw pointer, so the helper's owner does not destroy the base on
  // return.
  TNetBase* CreerNetBase(int32_t index) override { return essai::BaseTransOuverte(index).release(); }
};

struct FicheGlobales : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationGlobalesEssai::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    InstallerMarquageBaseModifiee(true);
  }
  // Undone so that later tests find marking off, no live instance and the ordinary application
  // class.
  void TearDown() override {
    InstallerMarquageBaseModifiee(false);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  // A raw order for table 0 that the base checks and ignores.
  static int32_t RecevoirOrdre() {
    std::vector<uint8_t> ordre(20, 0);
    return TraiterOrdreModificationRecu(ordre.data(), ordre.size());
  }
};

TEST_F(FicheGlobales, BeforeAnyBaseTheFileStateFollowsNothing) {
  ASSERT_FALSE(ExisteNetBaseApplication(0));
  TFicheGlobales fiche;
  EXPECT_EQ(MarquerBaseModifiee(42), 42);
  // Asking for base 0 creates it, after fiche was built, so fiche has no subscription to this
  // session yet.
  TNetSessionDeTravail* session = GetNetBaseApplication(0)->GetSessionDeTravail();
  EXPECT_EQ(RecevoirOrdre(), 0);
  ASSERT_TRUE(session->EstModifiee());
  EXPECT_FALSE(fiche.Fichier().Modifie);
  // Followed once asked, from the session's present state.
  fiche.SuivreBase();
  EXPECT_TRUE(fiche.Fichier().Modifie);
  MarquerBaseNonModifiee();
  EXPECT_FALSE(fiche.Fichier().Modifie);
}

TEST_F(FicheGlobales, AReceivedOrderMarksTheBaseAndTheFileModified) {
  TNetBase* base = GetNetBaseApplication(0);
  TFicheGlobales fiche;
  EXPECT_FALSE(fiche.Fichier().Modifie);
  EXPECT_EQ(RecevoirOrdre(), 0);
  EXPECT_TRUE(base->GetSessionDeTravail()->EstModifiee());
  EXPECT_TRUE(fiche.Fichier().Modifie);
  MarquerBaseNonModifiee();
  EXPECT_FALSE(fiche.Fichier().Modifie);
  // A refused order changes nothing.
  uint8_t court[4] = {};
  // Four bytes are refused with -1, where the twenty of RecevoirOrdre() give 0.
  EXPECT_EQ(TraiterOrdreModificationRecu(court, sizeof court), -1);
  EXPECT_FALSE(fiche.Fichier().Modifie);
  // Another event of the session, or one from an object without a session,
  // leaves the state alone.
  base->GetSessionDeTravail()->MarquerModifiee();
  TObject autre;
  // Right event but wrong sender, then right sender but an event number one too high: both return
  // true and Modifie stays set.
  EXPECT_TRUE(fiche.TraiterEvenement(&autre, TNetSessionDeTravail::EventSession(), nullptr));
  EXPECT_TRUE(fiche.TraiterEvenement(base->GetSessionDeTravail(), TNetSessionDeTravail::EventSession() + 1, nullptr));
  EXPECT_TRUE(fiche.Fichier().Modifie);
  // A module freed before the base leaves its publisher.
  { TFicheGlobales courte; }
  // If courte were still subscribed, this notification would reach a destroyed object.
  MarquerBaseNonModifiee();
  EXPECT_FALSE(fiche.Fichier().Modifie);
}

TEST_F(FicheGlobales, FileEventsGoToTheirHandlersWhenSet) {
  TFicheGlobales fiche;
  fiche.FichierKrwCharge();
  fiche.FichierKrwNomFichier();
  int charges = 0, noms = 0;
  fiche.SurFichierCharge = [&] { ++charges; };
  fiche.SurNomFichier = [&] { ++noms; };
  fiche.FichierKrwCharge();
  fiche.FichierKrwNomFichier();
  fiche.FichierKrwNomFichier();
  EXPECT_EQ(charges, 1);
  EXPECT_EQ(noms, 2);
}

TEST(ClotureAuto, TheNextClosingIsTheMondayAfterTheCalendarWeek) {
  const TDateTime lundi = EncoderDate(2026, 8, 31);
  struct Cas {
    TDateTime maintenant, cloture;
    int64_t delai;
  };
  constexpr int64_t h = 3600000, j = 24 * h;
  // The closing falls strictly after now: Monday 7 September at midnight gives the 14th. The
  // delay, in milliseconds, runs one hour past the closing: Sunday the 6th at 23:00 is one hour
  // before it, so 2 * h.
  for (const Cas& c : {
           Cas{EncoderDate(2026, 8, 25), lundi, 6 * j + h},
           Cas{EncoderDate(2026, 9, 2) + EncoderTemps(10, 0, 0, 0), EncoderDate(2026, 9, 7), 4 * j + 14 * h + h},
           Cas{EncoderDate(2026, 9, 6) + EncoderTemps(23, 0, 0, 0), EncoderDate(2026, 9, 7), 2 * h},
           Cas{EncoderDate(2026, 9, 7), EncoderDate(2026, 9, 14), 7 * j + h},
       }) {
    EXPECT_EQ(TFicheGlobales::GetDateProchaineCloture(lundi, c.maintenant), c.cloture) << DateHeureVersChaine(c.maintenant);
    EXPECT_EQ(TFicheGlobales::DelaiClotureAuto(lundi, c.maintenant), c.delai) << DateHeureVersChaine(c.maintenant);
  }
}

}  // namespace
}  // namespace tq

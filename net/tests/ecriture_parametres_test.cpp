/*
 * Checks how the parameters of a network file are saved and how a failure is judged. The test file
 * passes its Ecrire on to EcrireFichierParametres, which either has the whole file written or
 * makes a formatter from the file's write class and has it rewrite the section in the open stream.
 * A failure may lead to one reopening and a second try; what remains comes back as an error result
 * or is raised as a server stop, depending on the caller's tolerance and the base's setting. Each
 * test sets the rewrite through a static hook and counts the calls.
 */
#include "net/fichiers/ecriture_parametres.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "net/tests/essais_fichiers.h"

namespace tq {
namespace {

// The write formatter of the parameter section; what its rewrite does is set
// by each test.
class TFormatterParametres : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TFormatterParametres, TNetFormatter)
  using TNetFormatter::TNetFormatter;
  // Static because the saving makes the formatter itself from its class, so a test has no instance
  // to set up. SetUp must clear both members, or one test's rewrite would run in the next.
  static inline std::function<Ref<IResultat>(TFormatterParametres&)> reecriture;
  static inline int reecritures = 0;
  Ref<IResultat> ReecrireParametres() override {
    ++reecritures;
    return reecriture ? reecriture(*this) : Ref<IResultat>();
  }
  int32_t LireVersion(TypeVersion&) override { return -4; }
};

// The path is the default name of TFichierEssai; changing one means changing the other.
const char kEchec[] = "TNetFichier.Ecrire : Erreur sur écriture /bases/essai.tvq";

class EcritureParametres : public ::testing::Test {
 protected:
  void SetUp() override {
    TFormatterParametres::reecriture = nullptr;
    TFormatterParametres::reecritures = 0;
    fichier_->base = base_.get();
    fichier_->classe = TFormatterParametres::ClasseStatique();
    // The test file asks for a whole write by default, which would bypass the rewrite.
    fichier_->ecrireComplet = false;
    fichier_->OuvrirEnMemoire();
  }
  // Declared before the file, hence destroyed after it: the file holds a plain pointer to this
  // base.
  std::unique_ptr<TBaseEssai> base_{Nouveau<TBaseEssai>()};
  std::unique_ptr<TFichierEssai> fichier_{Nouveau<TFichierEssai>()};
};

// Whether the saving raised the stop (with its message), else the message of
// the result ("" for none).
struct Issue {
  bool arret = false;
  std::string message;
};
Issue Sauver(TFichierEssai& fichier, bool tolererEchec, bool reessayer) {
  Issue issue;
  try {
    Ref<IResultat> r = fichier.Ecrire(tolererEchec, reessayer);
    if (r) {
      // Success is expected as a null reference, so a result that comes back without being an
      // error fails the test here.
      EXPECT_TRUE(r->EstErreur());
      issue.message = r->GetMessage();
    }
  } catch (const EExceptionArretServeurNecessaire& e) {
    issue.arret = true;
    issue.message = e.what();
  }
  return issue;
}

TEST_F(EcritureParametres, SectionRewrittenInPlaceByTheWriteClass) {
  TFormatterParametres::reecriture = [&](TFormatterParametres& f) {
    // The formatter must be bound to this very file and to the stream it has open, not to a copy.
    EXPECT_EQ(f.Fichier(), static_cast<INetFichier*>(fichier_.get()));
    EXPECT_EQ(f.GetFlux(), fichier_->ouvert->GetFlux());
    return Ref<IResultat>();
  };
  Issue issue = Sauver(*fichier_, false, true);
  EXPECT_FALSE(issue.arret);
  EXPECT_EQ(issue.message, "");
  EXPECT_EQ(TFormatterParametres::reecritures, 1);
  EXPECT_EQ(fichier_->ecrituresCompletes, 0);
}

TEST_F(EcritureParametres, WholeFileWrittenWithItsOwnRetry) {
  fichier_->ecrireComplet = true;
  EXPECT_EQ(Sauver(*fichier_, false, false).message, "");
  // The caller asked for no retry, yet the whole-file writing is told to retry: it does not
  // receive the caller's flag.
  EXPECT_TRUE(fichier_->reessayerComplet);
  fichier_->ecritureComplete = [] { return Ref<IResultat>(TErreur::Create("disque plein")); };
  EXPECT_EQ(Sauver(*fichier_, true, false).message, "disque plein");
  EXPECT_EQ(TFormatterParametres::reecritures, 0);
}

// A write failure: stop unless tolerated or the base says otherwise; the
// failure comes back in every other case.
TEST_F(EcritureParametres, FileNotOpenStopsTheServerOrComesBackAsAnError) {
  struct Cas {
    bool tolerer;
    bool arretConfigure;
    bool arret;
  };
  // Only one of the four combinations stops the server: a failure not tolerated, on a base set to
  // stop.
  const Cas cas[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
  for (const Cas& c : cas) {
    // Put back to no open file before each case. The pointer is cleared because the file deletes
    // it again when it is reopened or destroyed.
    delete fichier_->ouvert;
    fichier_->ouvert = nullptr;
    base_->arret = c.arretConfigure;
    Issue issue = Sauver(*fichier_, c.tolerer, true);
    EXPECT_EQ(issue.arret, c.arret) << c.tolerer << c.arretConfigure;
    EXPECT_EQ(issue.message, kEchec);
  }
  // A file without a base keeps the setting's default: stop.
  fichier_->base = nullptr;
  EXPECT_TRUE(Sauver(*fichier_, false, true).arret);
}

TEST_F(EcritureParametres, NoWriteClassIsAWriteFailure) {
  fichier_->classe = nullptr;
  EXPECT_TRUE(Sauver(*fichier_, false, true).arret);
  Issue issue = Sauver(*fichier_, true, true);
  EXPECT_FALSE(issue.arret);
  EXPECT_EQ(issue.message, kEchec);
  // A class that makes no formatter.
  fichier_->classe = TNetFormatter::ClasseStatique();
  issue = Sauver(*fichier_, false, true);
  // Having no formatter is reported as a plain error, even though neither the caller nor the base
  // tolerates a failure.
  EXPECT_FALSE(issue.arret);
  EXPECT_EQ(issue.message, "Pas de fichier dans lequel écrire !!");
}

TEST_F(EcritureParametres, FailedRewriteIsRetriedOnceAfterAReopening) {
  int echecs = 1;
  TFormatterParametres::reecriture = [&](TFormatterParametres&) -> Ref<IResultat> {
    // The counter goes from 1 to 0 on the first call, which raises, and the second call passes.
    if (echecs-- > 0) throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("écriture courte")));
    return {};
  };
  EXPECT_EQ(Sauver(*fichier_, false, true).message, "");
  EXPECT_EQ(fichier_->verifications, 1);
  EXPECT_EQ(TFormatterParametres::reecritures, 2);
  // Two savings are counted because the retry goes through the file's own Ecrire again and does
  // not call the rewrite directly.
  EXPECT_EQ(fichier_->sauvegardes, 2);
}

TEST_F(EcritureParametres, SecondFailureIsJudgedWithoutAnotherRetry) {
  TFormatterParametres::reecriture = [](TFormatterParametres&) -> Ref<IResultat> {
    throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("écriture courte")));
  };
  Issue issue = Sauver(*fichier_, false, true);
  EXPECT_TRUE(issue.arret);
  EXPECT_EQ(issue.message, "écriture courte");
  // The first try and a single retry: the second failure is not followed by a third try.
  EXPECT_EQ(TFormatterParametres::reecritures, 2);
  issue = Sauver(*fichier_, true, true);
  EXPECT_FALSE(issue.arret);
  EXPECT_EQ(issue.message, "écriture courte");
  // Without a retry, the failure is not dropped either.
  issue = Sauver(*fichier_, true, false);
  EXPECT_EQ(issue.message, "écriture courte");
  // One reopening for each of the two savings that allowed a retry, none for the last.
  EXPECT_EQ(fichier_->verifications, 2);
}

TEST_F(EcritureParametres, FailedReopeningIsAWriteFailure) {
  TFormatterParametres::reecriture = [](TFormatterParametres&) -> Ref<IResultat> { throw EReadError("lu court"); };
  fichier_->reouvertureImpossible = true;
  Issue issue = Sauver(*fichier_, false, true);
  EXPECT_TRUE(issue.arret);
  // The failure of the reopening replaces the read error that led to it, and it is judged as a
  // write failure: stop here, an error result once the base no longer asks for the stop.
  EXPECT_EQ(issue.message, "RéOuverture fichier impossible");
  base_->arret = false;
  EXPECT_EQ(Sauver(*fichier_, false, true).message, "RéOuverture fichier impossible");
}

TEST_F(EcritureParametres, OtherFailuresAndErrorResultsComeBack) {
  TFormatterParametres::reecriture = [](TFormatterParametres&) -> Ref<IResultat> { throw EReadError("lu court"); };
  Issue issue = Sauver(*fichier_, false, false);
  EXPECT_FALSE(issue.arret);
  // Without a retry, an exception other than a write failure does not stop the server, and its own
  // text gives way to the general message.
  EXPECT_EQ(issue.message, kEchec);
  TFormatterParametres::reecriture = [](TFormatterParametres&) {
    return Ref<IResultat>(TErreur::Create("Erreur lors de la réécriture des paramètres"));
  };
  EXPECT_EQ(Sauver(*fichier_, false, true).message, "Erreur lors de la réécriture des paramètres");
  // A result that is not an error counts as success and is not handed to the caller.
  TFormatterParametres::reecriture = [](TFormatterParametres&) { return Ref<IResultat>(Nouveau<TResultat>()); };
  EXPECT_EQ(Sauver(*fichier_, false, true).message, "");
}

}  // namespace
}  // namespace tq

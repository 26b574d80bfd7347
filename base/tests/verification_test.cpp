/*
 * Checks the verification of a tree of objects. A parent visits its children in the order they
 * were added and gathers their errors as results of one error of its own. The same run object goes
 * down the tree, so an abort raised by a child stops its siblings and is seen by the caller. The
 * last test goes through the singleton service, which verifies the registered objects and
 * publishes their errors as an event. The collector runs after each test.
 */
#include "base/verification/service_verifiables.h"

#include <gtest/gtest.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/resultats/resultat.h"

namespace tq {
namespace {

// A leaf that fails when told to, and counts its visits.
class TVerifiableEssai : public TCustomVerifiable {
 public:
  TQ_CLASSE(TVerifiableEssai, TCustomVerifiable)
  explicit TVerifiableEssai(bool echoue = false, bool abandonne = false)
      : TCustomVerifiable(true), echoue_(echoue), abandonne_(abandonne) {}
  // Calls the base first and returns its error if there is one; "échec" comes out only when the
  // base found nothing. An object built with abandonne_ needs a non-null run, because the flag is
  // raised on it before the base is called.
  TErreur* Verifier(TOptionsVerification* options) override {
    ++visites;
    if (abandonne_) options->SetAbandon(true);
    TErreur* e = TCustomVerifiable::Verifier(options);
    return e ? e : echoue_ ? TErreur::Create("échec") : nullptr;
  }
  int visites = 0;

 private:
  bool echoue_, abandonne_;
};

class Verification : public ::testing::Test {
 protected:
  void TearDown() override { TSingletonRamasseMiettes::Collecter(); }
  // Gives each verification a new run object, because the abort flag stays set on the one it was
  // raised on.
  static TOptionsVerification* Run(TypeOptionsVerification o, TypeGenreVerification g = OV_Globale) {
    return Nouveau<TOptionsVerification>(true, g, o);
  }
};

TEST_F(Verification, OptionsThatDoNotMeetVisitNothing) {
  TVerifiableEssai racine;
  auto* a = new TVerifiableEssai(true);
  racine.Ajouter(a);
  // A visit needs an option common to the run and the object. The default set lacks
  // OV_ArretSurErreur, so nothing is common here.
  EXPECT_EQ(racine.Verifier(Run({OV_ArretSurErreur})), nullptr);
  EXPECT_EQ(a->visites, 0);
  EXPECT_EQ(racine.Verifier(nullptr), nullptr);
  // Options are kept per kind: emptying the partial ones is enough to stop a partial run.
  racine.SetOptions(OV_Partielle, {});
  EXPECT_EQ(racine.Verifier(Run({OV_AvecTrace}, OV_Partielle)), nullptr);
  EXPECT_EQ(a->visites, 0);
}

TEST_F(Verification, StopAtTheFirstErrorOnlyWhenAsked) {
  // Without the stop, both children fail and give 2 results; with it, the run ends after a, with 1
  // result and b unvisited.
  for (bool arret : {false, true}) {
    TVerifiableEssai racine;
    auto* a = new TVerifiableEssai(true);
    auto* b = new TVerifiableEssai(true);
    racine.Ajouter(a);
    racine.Ajouter(b);
    // The object holds the stop option in both passes and only the run varies, which shows that
    // holding it is not enough: the run must ask for it too.
    racine.AjouterOptions(OV_Globale, {OV_ArretSurErreur});
    int changements = 0;
    racine.SetOnChangement([&](IVerifiable*) { ++changements; });
    TypeOptionsVerification demande = kOptionsVerificationDefaut;
    if (arret) demande = demande + TypeOptionsVerification{OV_ArretSurErreur};
    TErreur* chaine = racine.Verifier(Run(demande));
    ASSERT_NE(chaine, nullptr);
    EXPECT_EQ(chaine->GetMessage(), "TCustomVerifiable.Verifier");
    EXPECT_EQ(chaine->NombreResultats(), arret ? 1 : 2);
    EXPECT_EQ(b->visites, arret ? 0 : 1);
    // A failing run switches the verification off, once.
    EXPECT_FALSE(racine.GetVerificationActive());
    // Counted once even in the pass where two children fail.
    EXPECT_EQ(changements, 1);
    EXPECT_EQ(racine.Verifier(Run(demande)), nullptr);
    // The option was added to the root after its children were attached, and it reached them.
    EXPECT_TRUE(a->GetOptions(OV_Globale).Contient(OV_ArretSurErreur));
  }
}

TEST_F(Verification, AbortFlagStopsTheRunAndReachesTheCaller) {
  TVerifiableEssai racine;
  auto* a = new TVerifiableEssai(false, true);
  auto* b = new TVerifiableEssai(true);
  racine.Ajouter(a);
  racine.Ajouter(b);
  TOptionsVerification* run = Run(kOptionsVerificationDefaut);
  // An abort is not an error, so the result is null as after a successful run; only the flag tells
  // them apart. b would have failed if visited.
  EXPECT_EQ(racine.Verifier(run), nullptr);
  EXPECT_EQ(b->visites, 0);
  EXPECT_TRUE(run->Abandon());
}

TEST_F(Verification, OptionTextsAndTrace) {
  EXPECT_EQ(TChaineVerification::OptionsEnTexte({}), "[]");
  // Adjacent options are joined with "..", even when there are only two of them.
  EXPECT_EQ(TChaineVerification::OptionsEnTexte(kOptionsVerificationDefaut),
            "[OV_AvecCorrection,OV_AvecTrace..OV_AvecMessage]");
  EXPECT_EQ(TChaineVerification::OptionsEnTexte({OV_AvecCorrection, OV_ArretSurErreur, OV_AvecTrace, OV_AvecMessage}),
            "[OV_AvecCorrection..OV_AvecMessage]");
  // Bits 0, 2 and 3 are set: 1 + 4 + 8 = 13. The missing bit 1 is OV_ArretSurErreur, hence the gap
  // in the text above.
  EXPECT_EQ(kOptionsVerificationDefaut.Bits, 13);
  EXPECT_EQ(TChaineVerification::NomGenre(OV_Partielle), "OV_Partielle");
  EXPECT_EQ(TChaineVerification::NomGenre(static_cast<TypeGenreVerification>(7)), "Inconnu");
  TVerifiableEssai v;
  const std::string trace = v.GetTrace();
  EXPECT_NE(trace.find("VerificationActive"), std::string::npos);
  EXPECT_NE(trace.find("Options [OV_Partielle]"), std::string::npos);
  v.SetTracable(false);
  EXPECT_EQ(v.GetTrace(), "");
}

TEST_F(Verification, ServicePublishesTheErrorsOfEveryRegisteredObject) {
  TServiceVerifiables* s = TSingletonVerifiables::Service(true);
  EXPECT_FALSE(s->GetActif());
  EXPECT_EQ(TSingletonVerifiables::GetGenre(), OV_Globale);
  EXPECT_EQ(TSingletonVerifiables::GetNombre(), OV_Globale);
  TSingletonVerifiables::SetOptions(OV_Partielle, {OV_AvecTrace});
  EXPECT_EQ(TSingletonVerifiables::GetOptions(OV_Partielle), (TypeOptionsVerification{OV_AvecTrace}));
  // The service is a singleton that outlives this test, so the narrowed set is not left in it.
  TSingletonVerifiables::SetOptions(OV_Partielle, kOptionsVerificationDefaut);

  TVerifiableEssai a(true), b(true), c;
  TListeObjetsInterfacable pasVerifiable(false);
  // Registration is refused for an object that does not offer IVerifiable.
  EXPECT_FALSE(TSingletonVerifiables::AjouterInterface(static_cast<IInterface*>(&pasVerifiable)));
  ASSERT_TRUE(TSingletonVerifiables::AjouterInterface(static_cast<IVerifiable*>(&a)));
  ASSERT_TRUE(TSingletonVerifiables::AjouterInterface(static_cast<IVerifiable*>(&b)));
  ASSERT_TRUE(TSingletonVerifiables::AjouterInterface(static_cast<IVerifiable*>(&c)));

  struct TAbonne : TObjetAbonne {
    TAbonne() : TObjetAbonne(nullptr, false) {}
    bool TraiterEvenement(TObject*, TypeEventId id, void* donnees) override {
      // Keeps the pointer that comes with the event without taking ownership; it is read before
      // TearDown runs the collector.
      if (id == EvenementErreursVerification()) recu = static_cast<TErreur*>(donnees);
      return true;
    }
    TErreur* recu = nullptr;
  } abonne;
  abonne.SAbonner(s, {EvenementErreursVerification()});
  s->SetActif(true);
  // The event is published from this call, so the subscription and the activation must come before
  // it.
  s->Traiter();
  ASSERT_NE(abonne.recu, nullptr);
  EXPECT_EQ(abonne.recu->GetMessage(), "TServiceVerifiables.Verifier");
  // a and b fail and c passes: c is visited but adds no result.
  EXPECT_EQ(abonne.recu->NombreResultats(), 2);
  EXPECT_EQ(c.visites, 1);
  // The subscriber and the three objects are locals, so they must all leave the service before the
  // test returns.
  s->SetActif(false);
  abonne.SeDesabonner(s);
  for (IVerifiable* v : {static_cast<IVerifiable*>(&a), static_cast<IVerifiable*>(&b), static_cast<IVerifiable*>(&c)})
    EXPECT_TRUE(TSingletonVerifiables::RetirerInterface(v));
}

}  // namespace
}  // namespace tq

// The check and repair service on the current base, run locally: each kind
// on a clean planning and on one with a course of no duration (the
// repaired courses, the result, the record of the last runs, the
// verification settings put back), the consultation user refused, and the
// report appended to the base's log under a set clock, the repaired courses
// through a proxy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debogage/journal_debug.h"
#include "base/verification/service_verifiables.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/tests_base.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/parameters/horloge_parametres.h"
#include "services/business/service_tests.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_tests.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// 19/12/2026 14:05:09.
const TDateTime kMaintenant = EncoderDate(2026, 12, 19) + EncoderTemps(14, 5, 9, 0);

// Runs the base check in its three kinds and compares what it reports, what it repairs and what it
// leaves behind in shared state. SetUp installs a local provider and a fixed clock, both global,
// and TearDown takes them out again, so each test must pass through both. CoursDuree builds the
// course that is sound or faulty, the service is called on it, and the course and the record of
// the last runs are read back from the base. Further tests cover the refusal of a user without
// rights, the log file and the call over the loopback.
class ServiceTests : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal failure in the parent SetUp only leaves that function, so without this test the code
    // below would go on with a planning that was not built.
    if (HasFatalFailure()) return;
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    InstallerHorlogeParametres([] { return kMaintenant; });
    service = ServiceDeListe<IServiceTests>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
  }
  // The clock, the local provider and the current user outlive the fixture, so they are reset here
  // or the next test would inherit them. This comes before the parent tears down the base.
  void TearDown() override {
    InstallerHorlogeParametres({});
    InstallerBaseCouranteLocale(nullptr);
    BaseUtilisateurs().EffacerUtilisateurCourant();
    EssaiPlanningOccupations::TearDown();
  }
  // A placed course of a teacher, sound unless its duration is 0 or it has
  // no typology (which only the generic verification sees).
  uint32_t CoursDuree(uint32_t duree, bool avecTypologie = true) {
    const TypeDomaine s12 = SemainesOccupation({1, 2});
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = Type_ChaineCourte13::DepuisTexte("CM");
    uint32_t typologie = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetTypologieCours>(base)->CreerArticle(&t, typologie)));
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = 2;
    c.Duree = duree;
    c.DomaineCours = c.DomainePotentiel = s12;
    // The count has to agree with the domain, which holds weeks 1 and 2, so that the duration or
    // the typology remains the only fault.
    c.NombreSemaines = 2;
    // The typology article is created in both cases and only the link is left at 0, so the two
    // plannings differ by that field alone.
    c.Typologie = avecTypologie ? typologie : 0;
    uint32_t k = 0;
    EXPECT_FALSE(Ref<IResultat>(cours->CreerArticle(&c, k)));
    const uint32_t prof = Ressource(GenreProfesseur, "P" + std::to_string(k));
    Contenir(prof, prof);
    // The teacher is tied to the course over the same two weeks as the course itself. The name is
    // built from the course number, so each course has its own teacher.
    Relation(prof, k, s12);
    return k;
  }
  uint32_t Duree(uint32_t k) {
    TypeCoursMemoire c{};
    EXPECT_TRUE(cours->GetArticle(k, &c));
    return c.Duree;
  }

  Ref<IServiceTests> service;
};

TEST_F(ServiceTests, EachKindOnACleanAndOnAFaultyPlanning) {
  // A faulty course is found by all three kinds. AvecArret reports it without listing it,
  // AvecExtraction lists it but leaves its duration at 0, and AvecReparation lists it and sets the
  // duration to 2. Only a clean repair run sets the date without anomaly, and a finding of the
  // generic verification alone sets neither date.
  struct TCas {
    TypeGenreVerificationBase genre;
    bool fautif;
    bool sansTypologie;
    bool resultat;
    size_t repares;
    uint32_t dureeApres;
    // The record's dates after the run: 0 untouched, else the clock.
    bool derniere, sansAnomalie;
  } cas[] = {
      {AvecArret, false, false, false, 0, 2, false, false},
      {AvecExtraction, false, false, false, 0, 2, false, false},
      {AvecReparation, false, false, false, 0, 2, true, true},
      {AvecArret, true, false, true, 0, 0, true, false},
      {AvecExtraction, true, false, true, 1, 0, true, false},
      {AvecReparation, true, false, true, 1, 2, true, false},
      // The generic verification's finding alone.
      {AvecArret, false, true, true, 0, 2, false, false},
      {AvecExtraction, false, true, true, 0, 2, false, false},
  };
  TServiceVerifiables* verifiables = TSingletonVerifiables::Service(true);
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::to_string(c.genre) + (c.fautif ? " faulty" : " clean") + (c.sansTypologie ? " untyped" : ""));
    // Each row needs a fresh base. The framework has already called SetUp and will call TearDown
    // at the end, so taking down first and setting up again keeps the calls in pairs.
    TearDown();
    SetUp();
    const uint32_t k = CoursDuree(c.fautif ? 0 : 2, !c.sansTypologie);
    const TypeOptionsVerification optionsService = verifiables->GetOptions(verifiables->Genre());
    const bool actif = verifiables->GetActif();
    // This is read after the new SetUp because it belongs to the base just built; a pointer kept
    // from the previous row would refer to the old one.
    IVerifiable* v = base->GetVerifiable();
    const TypeOptionsVerification optionsBase = v->GetOptions(OV_Globale);
    const bool activeBase = v->GetVerificationActive();
    base->Contexte().InfosDerniereVerification() = {};

    // The outputs start with wrong values, two foreign numbers and the opposite of the expected
    // result, so the test fails if the service leaves either one untouched.
    std::vector<uint32_t> repares{99, 98};
    bool resultat = !c.resultat;
    ASSERT_EQ(service->VerifierBase(c.genre, repares, resultat), nullptr);
    EXPECT_EQ(resultat, c.resultat);
    EXPECT_EQ(repares, c.repares ? std::vector<uint32_t>{k} : std::vector<uint32_t>{});
    EXPECT_EQ(Duree(k), c.dureeApres);
    const TInfosDerniereVerification& infos = base->Contexte().InfosDerniereVerification();
    EXPECT_EQ(infos.DateDerniereVerification, c.derniere ? kMaintenant : 0);
    EXPECT_EQ(infos.DateDerniereVerificationSansAnomalie, c.sansAnomalie ? kMaintenant : 0);
    // Two flags tell the kinds apart: AvecArret has neither, AvecExtraction only Continuer, and
    // AvecReparation both. They keep their values after the run, which is why they can be read
    // here.
    EXPECT_EQ(EtatTestsBase().Reparation, c.genre == AvecReparation);
    EXPECT_EQ(EtatTestsBase().Continuer, c.genre != AvecArret);
    EXPECT_FALSE(base->Contexte().TestsDeBaseEnCours());
    // Every setting of the generic verification as it was.
    EXPECT_EQ(verifiables->GetOptions(verifiables->Genre()), optionsService);
    EXPECT_EQ(verifiables->GetActif(), actif);
    EXPECT_EQ(v->GetOptions(OV_Globale), optionsBase);
    EXPECT_EQ(v->GetVerificationActive(), activeBase);
  }
}

TEST_F(ServiceTests, TheVerificationOptionsOfEachKind) {
  // The three values share 20; repair adds 1 to it and stopping adds 2, while extraction adds
  // nothing.
  EXPECT_EQ(TServiceTests::OptionsVerification(AvecReparation), 21);
  EXPECT_EQ(TServiceTests::OptionsVerification(AvecExtraction), 20);
  EXPECT_EQ(TServiceTests::OptionsVerification(AvecArret), 22);
}

TEST_F(ServiceTests, AConsultationUserIsRefusedBeforeAnything) {
  // The course has no duration, so a repair that started in spite of the refusal would show as a
  // changed duration.
  const uint32_t k = CoursDuree(0);
  // No user logged in, then one no profile applies to.
  InstallerBaseCouranteLocale(nullptr);
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    if (tour == 1) {
      // (a user of every right, not assigned to the current server profile)
      ConnecterAvecDroits({27, 29, 30, 32});
      BaseUtilisateurs().SetNumeroProfilServeurCourant(1);
      // Checks the premise of the second pass: in spite of the rights granted, the user is in
      // consultation mode because of the profile. Otherwise the refusal below would prove nothing.
      ASSERT_EQ(GetModeUtilisateurCourant(), GG_Consultation);
    }
    // Both outputs hold values beforehand, because even a refused call must empty the list and set
    // the result to false.
    std::vector<uint32_t> repares{7};
    bool resultat = true;
    EXPECT_EQ(ClasseResultatLeve([&] { service->VerifierBase(AvecReparation, repares, resultat); }),
              "TResultatBaseDroitsInsuffisants");
    EXPECT_TRUE(repares.empty());
    EXPECT_FALSE(resultat);
    EXPECT_EQ(Duree(k), 0u);
    EXPECT_EQ(base->Contexte().InfosDerniereVerification().DateDerniereVerification, 0);
  }
}

TEST_F(ServiceTests, TheReportIsAppendedToTheBasesLogWithCrLf) {
  TDossierTemporaire dossier("service_tests");
  // The log takes the base's folder and name with the extension LOG, so naming the base inside the
  // temporary folder keeps the report there.
  ASSERT_TRUE(base->SetNomFichier(dossier.Chemin() + "/Lycee Parc.tvq"));
  const std::string journal = dossier.Chemin() + "/Lycee Parc.LOG";
  // The log named after the open base, as a host has it.
  struct TJournalDeLaBase {
    TFournisseurChemin avant;
    ~TJournalDeLaBase() { InstallerBaseCouranteJournal(avant); }
  } garde{InstallerBaseCouranteJournal([this] { return base->GetNomFichier(); })};
  // The state is set by hand instead of running a check. Two bits are set but the first report
  // names one anomaly, and the four bits of the second give two names: not every bit found has its
  // line in the report.
  EtatTestsBase().Trouvees = (uint64_t{1} << 1) | (uint64_t{1} << 27);
  ASSERT_EQ(service->EcrireInfosVerificationsBase(), nullptr);
  EtatTestsBase().Trouvees = (uint64_t{1} << 0) | (uint64_t{1} << 32) | (uint64_t{1} << 36) | (uint64_t{1} << 37);
  ASSERT_EQ(service->EcrireInfosVerificationsBase(), nullptr);
  // Binary mode keeps the carriage returns, which a text mode read could turn into plain line
  // feeds on Windows.
  std::ifstream f(journal, std::ios::binary);
  ASSERT_TRUE(f) << journal;
  const std::string lu{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // Accents are single bytes, as the log stores them. The literal is split after the last \xE9
  // because the following "e" is a hexadecimal digit and would be read as part of the escape.
  const std::string entete = "R\xE9paration de la base \"Lycee Parc\" (v.7.0.7.5) par TAVERNOQUILIX 7.0.7.5 "
                             "effectu\xE9" "e le 19/12/2026 \xE0 14:05:09 :";
  // The underline is as long as the heading in bytes, which equals its characters since each
  // accent takes one byte.
  const std::string tirets(entete.size(), '-');
  // Both reports are expected one after the other, which shows that the second call appends and
  // does not replace the file.
  EXPECT_EQ(lu, entete + "\r\n" + tirets + "\r\n\tPlaceInvalide\t\r\n" + entete + "\r\n" + tirets +
                    "\r\n\tParenteInvalide\tGenreInvalide\t\r\n");
}

TEST_F(ServiceTests, TheRepairedCoursesCrossAsIdents) {
  const uint32_t k = CoursDuree(0);
  TClientBoucle<IServiceTests> distant(base->ProxiesLocaux());
  std::vector<uint32_t> repares;
  bool resultat = false;
  ASSERT_EQ(distant.service->VerifierBase(AvecReparation, repares, resultat), nullptr);
  EXPECT_TRUE(resultat);
  // The number that comes back is the course's number in this base, although the list crossed the
  // loopback in another form.
  EXPECT_EQ(repares, std::vector<uint32_t>{k});
}

}  // namespace
}  // namespace tq

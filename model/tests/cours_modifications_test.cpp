// The course operations on the current base: the duration codes as one
// table, the free extent with a fake evaluator, the memo text by mode, the
// helpers of TCours, the user-operation codes against the Python reference
// and the nested notifiers.
#include <gtest/gtest.h>

#include <random>

#include "base/application/application_quorv.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// Installed as the local base hook, its true result grants every right without a logged-in user.
// Replacing it with nullptr takes the rights away again, which DurationCodes does for its last
// checks.
bool BaseLocaleEssai() { return true; }

// The current base (index 0) with its courses table; the evaluator's hook
// and every right taken back after.
class CoursBaseCourante : public EssaiBaseCouranteModele {
 protected:
  // A fatal assertion in the parent's SetUp only leaves that function, so HasFatalFailure is
  // tested before the current base is used.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    cours = TableCoursCourante();
    ASSERT_NE(cours, nullptr);
    InstallerBaseCouranteLocale(BaseLocaleEssai);  // every right
  }
  // Both hooks outlive a single test. The evaluator lambdas capture locals of the test body by
  // reference, so they must be removed here, before anything could call them once those locals are
  // gone.
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    CrochetsModele().Evaluateur.PlacesLibresCours = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  // Adds one course to the table and returns its record number, which the tests use as the course
  // number. Fields that are not parameters stay zero; ListerCoursDeSite(0, ...) later relies on
  // this to find both courses.
  uint32_t Ajouter(uint8_t parente, uint8_t etat, uint32_t place, uint32_t duree, uint64_t placees,
                   uint64_t souhaitees, uint8_t fractionnement = NonFractionnable) {
    TypeCoursMemoire c{};
    c.Parente = parente;
    c.Etat = etat;
    c.Place = place;
    c.Duree = duree;
    c.DomaineCours.Bits = placees;
    c.DomainePotentiel.Bits = souhaitees;
    c.Fractionnement = fractionnement;
    uint32_t article = 0;
    // A null result means the creation succeeded; otherwise the Ref holds the error object until
    // the end of the function.
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }

  TTraducteurModeleEssai traducteur;
  TNetCours* cours = nullptr;
};

TEST_F(CoursBaseCourante, DurationCodes) {
  // Grid: 20 places a day. Weeks 1 to 4 given; week 5 lies outside.
  constexpr uint64_t s14 = 0x1E, s15 = 0x3E;
  // Bit n stands for week n: 0x1E sets bits 1 to 4, and 0x3E adds bit 5.
  const TypeDomaine semaines{s14};
  const uint32_t pose = Ajouter(CoursSimple, Pose, 3, 2, s14, s15);
  const uint32_t poseHors = Ajouter(CoursSimple, Pose, 3, 2, s15, s15);
  const uint32_t aPoser = Ajouter(CoursSimple, APoser, 400, 2, 0, s15);
  const uint32_t aPoserSuperposable = Ajouter(CoursSimple, APoser, 400, 2, 0, s15, Superposable);
  const uint32_t fils = Ajouter(CoursFils, Pose, 3, 2, s14, s14);
  const uint32_t pere = Ajouter(CoursPere, APoser, 400, 2, s15, s14);
  // Every place free: around place 3 of day 0, 3 places before and 15
  // after (a course of 2 still fits from place 18).
  CrochetsModele().Evaluateur.PlacesLibresCours = [&](uint32_t, const TypeDomaine&, bool,
                                                      std::vector<uint8_t>& libres) {
    // One entry for each place, 1 for free and 0 for taken.
    libres.assign(static_cast<size_t>(GetPlaceNonPlace(base)), 1);
    return true;
  };
  // Each row gives the course, the wanted duration in places, the direction flag and the expected
  // code. With the extents at 3 + 2 = 5 before and 15 + 2 = 17 after, the rows 5/6 and 17/18 sit
  // on either side of each limit. Duration 21 fails earlier, being longer than a day of 20 places.
  // The row {0, 0} shows that a missing course is reported before a wrong duration, and fils is
  // refused although its weeks are exactly those given.
  struct Cas {
    uint32_t cours, duree;
    bool versLeHaut;
    int32_t code;
  } cas[] = {
      {999, 2, false, kDureeCoursInexistant},
      {0, 0, false, kDureeCoursInexistant},
      {pose, 0, false, kDureeIncorrecte},
      {pose, 21, false, kDureeIncorrecte},
      {pose, 5, false, kDureeAutorisee},  // the flag inverted: the before value
      {pose, 6, false, kDureeAuDelaEtendueLibre},
      {pose, 17, true, kDureeAutorisee},
      {pose, 18, true, kDureeAuDelaEtendueLibre},
      {poseHors, 3, false, kDureeSemainesHorsDomaine},
      {aPoser, 3, false, kDureeSemainesHorsDomaine},
      {aPoserSuperposable, 3, false, kDureeAutorisee},
      {fils, 3, false, kDureeSemainesHorsDomaine},
      {pere, 20, false, kDureeSemainesHorsDomaine},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(VerifierModificationDureeCours(c.cours, c.duree, c.versLeHaut, semaines), c.code)
        << c.cours << " " << c.duree;
  // Without right 32 (nobody logged in, no local base); a missing course first.
  InstallerBaseCouranteLocale(nullptr);
  // Duration 0 is wrong as well, and gave kDureeIncorrecte while the right was held, so this
  // result shows that the right is tested before the duration.
  EXPECT_EQ(VerifierModificationDureeCours(pose, 0, false, semaines), kDureeSansDroit);
  EXPECT_EQ(VerifierModificationDureeCours(999, 0, false, semaines), kDureeCoursInexistant);
  EXPECT_EQ(TesterModificationDuree(pose, 0, false, semaines, true), kDureeSansDroit);
}

TEST_F(CoursBaseCourante, FreeExtentWithAFakeEvaluator) {
  // Day 1 of 20 places: places 20 to 39; the course at 25 for 2 places.
  const uint32_t c = Ajouter(CoursSimple, Pose, 25, 2, 0x6, 0x6);
  const TypeDomaine semaines{0x2};
  // GetEtendueLibreCours takes no course number: it works on the cursor's current record, so the
  // cursor must be placed first.
  ASSERT_TRUE(XiLire(cours->GetXi(), c));
  // Without the evaluator: the duration both ways.
  TEtendueLibre e = GetEtendueLibreCours(semaines, TypeModeEtendueLibre::Diagnostic);
  EXPECT_EQ(e.Avant, 2u);
  EXPECT_EQ(e.Apres, 2u);

  bool parPlaceVu = false;
  uint64_t semainesVues = 0;
  CrochetsModele().Evaluateur.PlacesLibresCours = [&](uint32_t cours, const TypeDomaine& d, bool parPlace,
                                                      std::vector<uint8_t>& libres) {
    EXPECT_EQ(cours, c);
    semainesVues = d.Bits;
    parPlaceVu = parPlace;
    libres.assign(static_cast<size_t>(GetPlaceNonPlace(base)), 1);
    libres[21] = 0;  // free before: 22, 23, 24
    libres[29] = 0;  // free after: 26, 27, 28
    return true;
  };
  e = GetEtendueLibreCours(semaines, TypeModeEtendueLibre::ValeursParPlace);
  EXPECT_TRUE(parPlaceVu);
  EXPECT_EQ(semainesVues, 0x2u);  // the weeks in common
  // The extent counts the free places on that side plus the duration: 3 + 2 = 5 here, and likewise
  // after.
  EXPECT_EQ(e.Avant, 5u);
  EXPECT_EQ(e.Apres, 5u);
  EXPECT_EQ(GetEtendueLibreMaxCours(true, TypeModeEtendueLibre::Diagnostic, semaines), 5u);
  // Weeks not in common: the duration; the code 2 beyond the extent.
  EXPECT_EQ(GetEtendueLibreCours(TypeDomaine{0x10}, TypeModeEtendueLibre::Diagnostic).Avant, 2u);
  // The weeks given must cover both weeks of the course (0x6). With 0x2 alone, the answer would be
  // the code for weeks outside the domain, before the extent mattered.
  EXPECT_EQ(VerifierModificationDureeCours(c, 6, false, TypeDomaine{0x6}), kDureeAuDelaEtendueLibre);
  EXPECT_EQ(VerifierModificationDureeCours(c, 5, true, TypeDomaine{0x6}), kDureeAutorisee);
  // An unplaced course lowers nothing.
  const uint32_t libre = Ajouter(CoursSimple, APoser, 400, 2, 0, 0x6);
  ASSERT_TRUE(XiLire(cours->GetXi(), libre));
  // The whole day of 20 places is expected. The fake evaluator is still installed and expects
  // course c, so the test would also fail if it were called for this one.
  EXPECT_EQ(GetEtendueLibreCours(semaines, TypeModeEtendueLibre::Diagnostic).Avant, 20u);
}

// Mode 0 keeps the text, mode 1 joins the lines with the separator, mode 2 keeps the first line
// and reports whether more followed, and mode 3 takes the line at a zero-based index, or the whole
// text when the index is past the end. CR LF and LF CR each count as one break, so "a\r\n\r\nb"
// has an empty middle line and gives "a||b".
TEST(CoursMemo, TextByMode) {
  struct Cas {
    const char* texte;
    int mode, ligne;
    const char* attendu;
    bool tronque;
  } cas[] = {
      {"a\r\n\r\nb", 1, 0, "a||b", false}, {"a\n\rb\nc\rd", 1, 0, "a|b|c|d", false},
      {"a\r\nb", 2, 0, "a", true},         {"ab", 2, 0, "ab", false},
      {"a\nb\r\nc", 3, 2, "c", false},     {"a\nb", 3, 5, "a\nb", false},
      {"a\nb", 0, 0, "a\nb", false},       {"x\ry", 3, 1, "y", false},
  };
  for (const Cas& c : cas) {
    // Starts at the opposite of the expected value, so the check fails if the function leaves the
    // flag unwritten.
    bool tronque = !c.tronque;
    EXPECT_EQ(ExtraireTexteMemo(c.texte, c.mode, c.ligne, "|", tronque), c.attendu) << c.texte << " " << c.mode;
    EXPECT_EQ(tronque, c.tronque) << c.texte;
  }
  bool tronque = false;
  // 300 characters are cut to 255.
  EXPECT_EQ(ExtraireTexteMemo(std::string(300, 'z'), 0, 0, " ", tronque).size(), 255u);
}

TEST_F(CoursBaseCourante, ClassOperations) {
  // The placed weeks (0x2) and the wished weeks (0x4) differ, so the result of GetDomaineCours
  // shows which field was read: the wished ones for the unplaced a, the placed ones for b.
  const uint32_t a = Ajouter(CoursSimple, APoser, 400, 1, 0x2, 0x4);
  const uint32_t b = Ajouter(CoursPere, Pose, 3, 1, 0x2, 0x4);
  TypeCoursMemoire c{};
  EXPECT_TRUE(TCours::Lire(a, c));
  EXPECT_FALSE(TCours::Lire(999, c));
  // c held the record of a just before; the failed read must leave Ident at 0.
  EXPECT_EQ(c.Ident, 0u);
  EXPECT_TRUE(TCours::Existe(a));
  EXPECT_FALSE(TCours::Existe(0));
  EXPECT_FALSE(TCours::EstCoursPere(a));
  EXPECT_TRUE(TCours::EstCoursPere(b));
  EXPECT_FALSE(TCours::EstCoursPere(999));  // a missing course is none
  EXPECT_EQ(GetDomaineCours(a).Bits, 0x4u);
  EXPECT_EQ(GetDomaineCours(b).Bits, 0x2u);
  EXPECT_EQ(GetDomaineCours(999).Bits, 0u);
  EXPECT_EQ(TCours::GetCoursPereOuSoi(a), a);
  EXPECT_TRUE(TCours::GetCoursFreres(a).empty());
  // The cursor is kept.
  ASSERT_TRUE(XiLire(cours->GetXi(), b));
  EXPECT_EQ(GetDomaineCoursCourant().Bits, 0x2u);
  // Called only for its side effect: reading a must not move the cursor away from b.
  GetDomaineCours(a);
  EXPECT_EQ(XiArticleCourant(cours->GetXi()), b);

  // The leftover 7 shows that the list is replaced, not extended.
  std::vector<uint32_t> liste = {7};
  EXPECT_EQ(ListerCoursDeSite(0, liste), 2);
  EXPECT_EQ(liste, (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(ListerCoursDeTypologie(5, liste), 0);
  EXPECT_TRUE(liste.empty());
  // With true the list comes back sorted and without duplicates; with false it keeps its order and
  // its repeats.
  EXPECT_EQ(ListerPeresOuSoi({b, a, b}, true), (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(ListerPeresOuSoi({b, a, b}, false), (std::vector<uint32_t>{b, a, b}));
  std::vector<uint32_t> tries = {a};
  // Inserts the cursor's record, still b from the read above. The second call must not add it
  // twice.
  AjouterCoursCourantTrie(tries);
  AjouterCoursCourantTrie(tries);
  EXPECT_EQ(tries, (std::vector<uint32_t>{a, b}));
  const TComptesCoursNonPeres n = CompterCoursSaufPere();
  // Only a counts, since b is a father.
  EXPECT_EQ(n.Tous, 1u);
}

TEST(OperationsUtilisateur, OldCodesAgainstTheReference) {
  // Every bound of the conversion's ranges and its neighbours, then random codes.
  std::vector<uint32_t> codes = {0, 1, 0xFFFFFFFF, 0x80000000};
  const uint32_t bornes[] = {0x800100FF, 0x80190000, 0x80190100, 0x80190102, 0x80190213, 0x8019021E, 0x80190280,
                             0x8019028B, 0x80190302, 0x80190402, 0x80190503, 0x80191001, 0x801A0102, 0x801A0302,
                             0x801A0500, 0x801B0303, 0x801C0202, 0x801D0004, 0x801E0004, 0x801F0101, 0x801F0303,
                             0x80260400, 0x80270003};
  for (uint32_t b : bornes)
    for (uint32_t d : {b - 1, b, b + 1}) codes.push_back(d);
  // Every listed code: the low 16 bits up to 0x1010 under each high word used.
  for (uint32_t haut : {0x8001u, 0x8019u, 0x801Au, 0x801Bu, 0x801Cu, 0x801Du, 0x801Eu, 0x801Fu, 0x8026u, 0x8027u})
    for (uint32_t bas = 0; bas <= 0x1010; ++bas) codes.push_back(haut << 16 | bas);
  std::mt19937 alea(123);
  // The mask keeps 22 random bits, so the high words run from 0x8000 to 0x803F. The fixed seed
  // gives the same codes on every run.
  for (int i = 0; i < 2000; ++i) codes.push_back(0x80000000u | (alea() & 0x003FFFFF));
  std::string entree;
  for (uint32_t c : codes) {
    char h[16];
    std::snprintf(h, sizeof h, "%08X\n", c);
    entree += h;
  }
  // All codes go to the script in one input, one per line, and the answers are matched by
  // position. The size check must therefore come before the loop indexes the reference.
  const std::vector<std::string> reference = LignesPython("cours.py", "operation", entree, "model/tests/tools");
  ASSERT_EQ(reference.size(), codes.size());
  for (size_t i = 0; i < codes.size(); ++i)
    ASSERT_EQ(std::to_string(TOperationUtilisateur::ConvertirAncienneOperation(codes[i])), reference[i]) << codes[i];
  // Two fixed values, checked without the help of the script.
  EXPECT_EQ(TOperationUtilisateur::ConvertirAncienneOperation(0x80190402), 9u);
  EXPECT_EQ(TOperationUtilisateur::ConvertirAncienneOperation(0), 1u);
}

TEST(OperationsUtilisateur, NamesOfTheCodes) {
  EXPECT_STREQ(TOperationUtilisateur::CleOperation(43), "SupTraitementInconnu");
  EXPECT_STREQ(TOperationUtilisateur::CleOperation(0xFFFFFFFF), "SupTraitementInconnu");
  EXPECT_STREQ(TOperationUtilisateur::CleOperation(1), "SupTraitementInconnu");
  EXPECT_STREQ(TOperationUtilisateur::CleOperation(14), "SupTraitementPlacement");
  EXPECT_STREQ(TOperationUtilisateur::CleOperation(33), "SupTraitementPlacamentAutomatique");
  EXPECT_STREQ(TOperationUtilisateur::CleOperation(42), "SupTraitementRespecterPauses");
  // A code past the last known one takes the name of code 0.
  EXPECT_EQ(TOperationUtilisateur::NomOperation(43), TOperationUtilisateur::NomOperation(0));
}

TEST(OperationsUtilisateur, NestedNotifiersLeaveTheOutermostCode) {
  TBaseModeleEssai base;
  base.SetVersionBase(VersionModeleEssai(7, 0, 7, 5), true);
  base.CreerParametresBase();
  auto* cours = dynamic_cast<TNetCours*>(base.ChercherTable("COURS"));
  ASSERT_NE(cours, nullptr);
  {
    // The notifier acts for as long as its Ref lives, so the inner braces set the order of
    // release: interne ends first and must leave 14 in place, and only the end of externe brings
    // the code back to 0.
    Ref<INotifieurDebutFinOperationCours> externe = TOperationUtilisateur::CreerNotifieurOperation(14, &base);
    EXPECT_EQ(cours->OperationEnCours(), 14);
    {
      Ref<INotifieurDebutFinOperationCours> interne = TOperationUtilisateur::CreerNotifieurOperationTable(5, cours);
      EXPECT_EQ(cours->OperationEnCours(), 14);
    }
    EXPECT_EQ(cours->OperationEnCours(), 14);
  }
  EXPECT_EQ(cours->OperationEnCours(), 0);
  // Without a table, a notifier that holds nothing.
  Ref<INotifieurDebutFinOperationCours> vide = TOperationUtilisateur::CreerNotifieurOperation(3, nullptr);
  // The caller still gets an object, not a null reference.
  EXPECT_TRUE(vide);
}

}  // namespace
}  // namespace tq

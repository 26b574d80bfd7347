// The course service's attributes on both roads: the week-set values
// without a split when the weeks cover the course, the memo articles, the
// duration's checks and shift, the family rules of the whole-course values,
// the grouping deleted once unused, the placement properties, and a site's
// deletion through the real course service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/memo_cours.h"
#include "model/entities/placement_cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/site.h"
#include "services/interfaces/service_site.h"
#include "services/tests/service_cours_essai.h"
#include "services/tests/tableaux_essai.h"

namespace tq {
namespace {

using namespace essai;

// The classes of the failures an array's collector holds, in order; empty
// for none (the failing articles themselves stay on the executing side).
std::vector<std::string> EchecsTableau(IResultat* r) {
  std::vector<std::string> v;
  // A null result and a result of another class both give an empty list. Comparing with an empty
  // list therefore says that no collector came back, not that the call returned null.
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r);
  if (!t) return v;
  for (int i = 0; i < t->NombreResultats(); ++i) {
    auto* o = dynamic_cast<TObject*>(t->GetResultats()[i].get());
    // "?" keeps the place of a failure that is not a TObject, so the list has as many entries as
    // the collector.
    v.push_back(o ? o->ClassName() : "?");
  }
  return v;
}

// Fixture run once on each road: with the parameter false the service is called locally, with true
// through the loopback. Its helpers write straight to the tables, so the preparation is the same
// on both.
class AttributsCours : public ServiceCoursDeuxChemins {
 protected:
  // Any table and its matching memory record can be given. The record is passed without a type, so
  // the caller must pair them correctly.
  uint32_t Article(TNetXi* table, void* enregistrement) {
    uint32_t a = 0;
    EXPECT_FALSE(Ref<IResultat>(table->CreerArticle(enregistrement, a)));
    return a;
  }
  uint32_t Regroupement(const std::string& nom) {
    TypeRegroupementCoursMemoire g;
    InitialiserRegroupement(g);
    g.Nom = Type_ChaineCourte8::DepuisTexte(nom);
    return Article(TableEntiteDe<TNetRegroupementCours>(base), &g);
  }
  uint32_t Site(const std::string& nom) {
    TypeSiteMemoire s;
    InitialiserSite(s);
    SetNomSite(s, nom);
    return Article(TableEntiteDe<TNetSite>(base), &s);
  }
  // Reads the course again each time, then follows its reference to the memo article.
  std::string Memo(uint32_t c) { return TexteMemoCours(base, Lire(c).Memo); }
  // A placed, fixed family: a father and two children on weeks 1-2 and 3-4.
  void Famille(uint32_t& pere, uint32_t& f1, uint32_t& f2) {
    // The father's weeks are the union of those of its children. The links are made last, once the
    // three courses exist.
    pere = Cours({.semaines = SemainesOccupation({1, 2, 3, 4}), .parente = CoursPere});
    f1 = Cours({.place = 0, .semaines = SemainesOccupation({1, 2}), .parente = CoursFils});
    f2 = Cours({.place = 0, .semaines = SemainesOccupation({3, 4}), .parente = CoursFils});
    Fils(pere, f1);
    Fils(pere, f2);
  }
};
// The suffix names the road, so a failure shows at once whether it belongs to the local call or to
// the loopback.
INSTANTIATE_TEST_SUITE_P(Chemins, AttributsCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(AttributsCours, WeeksCoveringTheCourseChangeItWithoutASplit) {
  const uint32_t site = Site("Nord");
  TypePonderationMemoire p{};
  p.Valeur = 2 * kPonderationUnite;
  const uint32_t ponderation = Article(TableEntiteDe<TNetPonderation>(base), &p);
  // Exactly the weeks of the courses created below. Because they cover the whole course, the value
  // is written on the course itself and no child is made.
  const TypeDomaineHebdomadaire tout = Semaines({1, 2, 3});
  // One attribute: how to set it through its array method and how to recognise it on the course.
  // The loop applies the same checks to the four of them.
  struct Cas {
    const char* nom;
    std::function<Ref<IResultat>(const std::vector<uint32_t>&, std::vector<uint32_t>&)> appel;
    std::function<bool(const TypeCoursMemoire&)> change;
  } cas[] = {
      {"weighting",
       [&](const auto& k, auto& d) { return service->ModifierPonderationTableau(k, ponderation, tout, d, OOT_ContinuerSiErreur); },
       [&](const TypeCoursMemoire& c) { return c.Ponderation == ponderation; }},
      {"second weighting",
       [&](const auto& k, auto& d) { return service->ModifierPonderationT2Tableau(k, ponderation, tout, d, OOT_ContinuerSiErreur); },
       [&](const TypeCoursMemoire& c) { return c.PonderationT2 == ponderation; }},
      {"site",
       [&](const auto& k, auto& d) { return service->ModifierSiteTableau(k, site, tout, d, OOT_ContinuerSiErreur); },
       [&](const TypeCoursMemoire& c) { return c.Site == site; }},
      {"memo",
       [&](const auto& k, auto& d) { return service->ModifierMemoTableau(k, "Apporter la blouse", tout, d, OOT_ContinuerSiErreur); },
       [&](const TypeCoursMemoire& c) { return TexteMemoCours(base, c.Memo) == "Apporter la blouse"; }},
  };
  for (const Cas& k : cas) {
    // A new course for each attribute, so that a value left by the previous round cannot make the
    // check pass.
    const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1, 2, 3})});
    const uint32_t absent = 0xFFFF;
    // The call the Cours port makes: an empty out array, option 1.
    std::vector<uint32_t> destination;
    Ref<IResultat> r = k.appel({c, absent}, destination);
    EXPECT_TRUE(k.change(Lire(c))) << k.nom;
    EXPECT_EQ(Lire(c).Parente, CoursSimple) << k.nom;
    // A missing article has no IDENT to travel as.
    EXPECT_EQ(destination, (std::vector<uint32_t>{c, GetParam() ? 0u : absent})) << k.nom;
    // The missing article is a failure of its own and does not undo the change of the valid course
    // before it.
    EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{"TResultatBaseArticleInexistant"})
        << k.nom;
  }
  // A missing weighting fails the course; nothing is written.
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  std::vector<uint32_t> destination;
  // The cancelling option raises instead of returning. On the local road the collector itself is
  // raised, while through the loopback the failure it held is what arrives.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierPonderationTableau({c}, 0xFFFF, tout, destination, OOT_AnnulerSiErreur); }),
            GetParam() ? "TResultatBaseArticleInexistant" : "TResultatBaseModificationTableauPartielle");
  EXPECT_EQ(Lire(c).Ponderation, 0u);
}

TEST_P(AttributsCours, AWeightingOnSomeWeeksSplitsAndCompactsBackWhenUndone) {
  TypePonderationMemoire p{};
  p.Valeur = 2 * kPonderationUnite;
  const uint32_t double_ = Article(TableEntiteDe<TNetPonderation>(base), &p);
  // Ten weeks, still to be placed and allowed to be split: the value on four of these weeks can
  // then go to a child of its own.
  const uint32_t c = CoursComplet({.place = GetPlaceNonPlace(base), .etat = APoser,
                                   .semaines = SemainesOccupation({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                                   .nombreSemaines = 10, .fractionnement = SansSuperposition});
  // The teacher is present on the ten weeks, so the end of the test can check that the relations
  // were joined again along with the course.
  Relation(prof, c, SemainesOccupation({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The weighting before the change is kept, since undoing means giving back this exact value.
  const uint32_t simple = Lire(c).Ponderation;
  std::vector<uint32_t> d;
  ASSERT_EQ(service->ModifierPonderationTableau({c}, double_, Semaines({5, 6, 7, 8}), d, OOT_ContinuerSiErreur), nullptr);
  // The course became the father; its child on weeks 5 to 8 holds the value.
  ASSERT_EQ(d, std::vector<uint32_t>{c});
  ASSERT_EQ(Lire(c).Parente, CoursPere);
  uint32_t fraction = 0;
  // The child whose weeks are exactly 5 to 8 must hold the new weighting and the others the former
  // one. The number of other children is not fixed by the test.
  for (uint32_t f : TCours::GetCoursFils(c)) {
    const TypeCoursMemoire m = Lire(f);
    const bool dedans = m.DomaineCours.Bits == SemainesOccupation({5, 6, 7, 8}).Bits;
    EXPECT_EQ(m.Ponderation, dedans ? double_ : simple) << f;
    if (dedans) fraction = f;
  }
  ASSERT_NE(fraction, 0u);
  // Undone: the family compacts back into one course on all its weeks.
  ASSERT_EQ(service->ModifierPonderationTableau({fraction}, simple, Semaines({5, 6, 7, 8}), d, OOT_ContinuerSiErreur),
            nullptr);
  ASSERT_EQ(d.size(), 1u);
  // The course is read from the returned article. Compaction may keep another article than c, so a
  // caller must go on with the one it is given.
  const TypeCoursMemoire un = Lire(d[0]);
  EXPECT_EQ(un.Parente, CoursSimple);
  EXPECT_EQ(un.Ponderation, simple);
  EXPECT_EQ(un.DomaineCours.Bits, SemainesOccupation({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}).Bits);
  EXPECT_EQ(Relations(d[0]), R(prof, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_P(AttributsCours, AMemoIsOneArticleOfTheCourseCutTo255) {
  TNetXi* memos = TableEntiteDe<TNetMemoCours>(base);
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  const TypeDomaineHebdomadaire w = Semaines({1});
  std::vector<uint32_t> d;
  // 300 characters are sent and 255 kept. The cut is not an error, even with the cancelling
  // option.
  ASSERT_EQ(service->ModifierMemoTableau({c}, std::string(300, 'x'), w, d, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Memo(c), std::string(255, 'x'));
  const uint32_t memo = Lire(c).Memo;
  // The same text again: the memo article untouched.
  ASSERT_EQ(service->ModifierMemoTableau({c}, std::string(300, 'x'), w, d, OOT_AnnulerSiErreur), nullptr);
  ASSERT_EQ(service->ModifierMemoTableau({c}, "autre", w, d, OOT_AnnulerSiErreur), nullptr);
  // The text has changed but the article number has not: the memo is rewritten in place.
  EXPECT_EQ(Lire(c).Memo, memo);
  EXPECT_EQ(Memo(c), "autre");
  // An empty text is not stored as an empty memo. The course's reference goes back to 0 and the
  // memo article is deleted, so none is left without a course.
  ASSERT_EQ(service->ModifierMemoTableau({c}, "", w, d, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lire(c).Memo, 0u);
  EXPECT_FALSE(memos->ExisteArticle(memo));
}

TEST_P(AttributsCours, TheDurationIsCheckedAndFromTheTopKeepsTheEnd) {
  // Slots count from 0, so this is the last slot of the first day.
  const uint32_t fin = static_cast<uint32_t>(NombrePlacesParJour()) - 1;
  const uint32_t a = Cours({.place = 4, .duree = 2, .semaines = SemainesOccupation({1})});
  const uint32_t b = Cours({.place = fin, .duree = 1, .semaines = SemainesOccupation({1})});
  const TypeDomaineHebdomadaire w = Semaines({1});
  std::vector<uint32_t> d;
  // A duration of 0 is out of range for any course, so each of the two gives its own failure.
  Ref<IResultat> r = service->ModifierDureeTableau({a, b}, 0, false, false, w, d, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), (std::vector<std::string>{"TResultatBaseModificationHorsDomaine",
                                                              "TResultatBaseModificationHorsDomaine"}));
  // Both grow upwards, their ends kept.
  r = service->ModifierDureeTableau({a, b}, 3, true, false, w, d, OOT_ContinuerSiErreur);

  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{});
  // Course a held slots 4 and 5. With three slots and its end kept at 5 it starts at 3. Course b
  // ended at fin, so it now starts at fin - 2.
  EXPECT_EQ(Lire(a).Duree, 3u);
  EXPECT_EQ(Lire(a).Place, 3u);
  EXPECT_EQ(Lire(b).Place, fin - 2);
  // At the day's last slot, growing downwards passes the day.
  const uint32_t dernier = Cours({.place = fin, .duree = 1, .semaines = SemainesOccupation({1})});
  // Here the start is kept, so two slots from fin would run into the next day. The course is
  // refused and keeps its duration of 1.
  r = service->ModifierDureeTableau({dernier}, 2, false, false, w, d, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{"TResultatBaseModificationHorsDomaine"});
  EXPECT_EQ(Lire(dernier).Duree, 1u);
}

TEST_P(AttributsCours, WholeCourseValuesFollowTheirFamilyRule) {
  uint32_t pere = 0, f1 = 0, f2 = 0;
  Famille(pere, f1, f2);
  const uint32_t seul = Cours({.semaines = SemainesOccupation({1})});
  // Head count: a child carries it to its father, not to its sibling.
  ASSERT_EQ(service->ModifierEffectifTableau({f1}, 25, OOT_AnnulerSiErreur), nullptr);
  // 25 on the child and 25 on its father, with the sibling still at 0, make 50.
  EXPECT_EQ(Lire(pere).Effectif + Lire(f1).Effectif + Lire(f2).Effectif, 50u);
  ASSERT_EQ(service->ModifierEffectifTableau({pere}, 30, OOT_AnnulerSiErreur), nullptr);
  // Set on the father, the value goes down to both children: three times 30 make 90.
  EXPECT_EQ(Lire(pere).Effectif + Lire(f1).Effectif + Lire(f2).Effectif, 90u);
  // Export status: a child alone.
  ASSERT_EQ(service->ModifierStatusExportVornexaTableau({f2}, static_cast<TypeStatusExportationVornexa>(1), OOT_AnnulerSiErreur),
            nullptr);
  // The sum is 1 because just f2 changed: this value goes neither up to the father nor across to
  // the sibling.
  EXPECT_EQ(Lire(f2).StatusExportation + Lire(pere).StatusExportation + Lire(f1).StatusExportation, 1);
  // The pause rule refuses a child and goes to the children of a father.
  Ref<IResultat> r = service->ModifierRespecterPausesTableau({f1, pere, seul}, true, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{"TResultatBaseContexteIncorrect"});
  // The sum is 4 although f1 was refused: the father, its two children and the single course each
  // hold the flag. f1 received it through its father, not through its own entry in the array.
  EXPECT_EQ(Lire(pere).RespecterPauses + Lire(f1).RespecterPauses + Lire(f2).RespecterPauses + Lire(seul).RespecterPauses,
            4);
}

TEST_P(AttributsCours, AFormerGroupingGoesOnceNoCourseHoldsIt) {
  TNetXi* groupements = TableEntiteDe<TNetRegroupementCours>(base);
  const uint32_t g1 = Regroupement("G1"), g2 = Regroupement("G2"), g3 = Regroupement("G3");
  // Creates a course and writes the grouping straight into its record, so the service's own
  // clean-up plays no part in the preparation.
  const auto AvecGroupement = [&](uint32_t g) {
    const uint32_t c = Cours({.semaines = SemainesOccupation({1})});
    ChangerCours(c, [&](TypeCoursMemoire& m) { m.Regroupement = g; });
    return c;
  };
  const uint32_t a = AvecGroupement(g1), b = AvecGroupement(g1), c = AvecGroupement(g2);
  // a leaves g1 while b holds it; then b leaves it too, in the same array.
  ASSERT_EQ(service->ModifierRegroupementDuTableau({a}, g3, OOT_AnnulerSiErreur), nullptr);
  EXPECT_TRUE(groupements->ExisteArticle(g1));
  // This array empties two groupings at once: b was the last course of g1 and c the last of g2.
  ASSERT_EQ(service->ModifierRegroupementDuTableau({b, c}, g3, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(groupements->ExisteArticle(g1));
  EXPECT_FALSE(groupements->ExisteArticle(g2));
  // The three courses now hold g3, hence three times its article number.
  EXPECT_EQ(Lire(a).Regroupement + Lire(b).Regroupement + Lire(c).Regroupement, 3 * g3);
  // No grouping: the former one goes.
  ASSERT_EQ(service->ModifierRegroupementDuTableau({a, b, c}, 0, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(groupements->ExisteArticle(g3));
}

TEST_P(AttributsCours, PlacementPropertiesChangeOnlyWhatDiffers) {
  // A mobile course that wants two weeks among three wished ones. The difference between 2 and 3
  // is what blocks the change to a fixed course below.
  const uint32_t c = Cours({.etat = APoser, .semaines = SemainesOccupation({1, 2, 3}), .souhaitees = SemainesOccupation({1, 2, 3}),
                            .mobile = 1, .nombreSemaines = 2, .fractionnement = SansSuperposition});
  const TypeMobiliteCours mobile = Mobile, fixe = Determine;
  // The current properties, and a child, are refused.
  Ref<IResultat> r = service->ModifierProprietesPlacementTableau({c}, true, mobile, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{"TResultatBaseAnnulationTraitementAvecErreur"});
  // Fixed, refused by the data model while the count differs from the
  // wished weeks; then its weeks become its course weeks.
  r = service->ModifierProprietesPlacementTableau({c}, true, fixe, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{"TResultatBaseModificationImpossible"});
  // With a count of 3 for three wished weeks there is no choice left to make, and the same call
  // now succeeds.
  ChangerCours(c, [](TypeCoursMemoire& k) { k.NombreSemaines = 3; });
  r = service->ModifierProprietesPlacementTableau({c}, true, fixe, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{});
  TypeCoursMemoire m = Lire(c);
  EXPECT_EQ(m.Mobile, 0);
  // Once fixed, the course's weeks and its potential weeks are both the three wished ones.
  EXPECT_EQ(m.DomaineCours.Bits, SemainesOccupation({1, 2, 3}).Bits);
  EXPECT_EQ(m.DomainePotentiel.Bits, SemainesOccupation({1, 2, 3}).Bits);
  // Mobile again, and not split.
  r = service->ModifierProprietesPlacementTableau({c}, false, mobile, OOT_ContinuerSiErreur);
  EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{});
  m = Lire(c);
  EXPECT_EQ(m.Mobile, 1);
  EXPECT_EQ(m.Fractionnement, NonFractionnable);
  EXPECT_TRUE(m.DomaineCours.EstVide());
}

TEST_P(AttributsCours, TheSubjectOfAFatherOrOfACoursesWeeks) {
  TypeMatiereMemoire mm;
  InitialiserMatiere(mm);
  SetCodeMatiere(mm, "PHYS");
  uint32_t physique = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&mm, physique)));
  uint32_t pere = 0, f1 = 0, f2 = 0;
  Famille(pere, f1, f2);
  const uint32_t seul = Cours({.semaines = SemainesOccupation({1})});
  // A simple course: success, nothing changed; a father alone, its children kept.
  ASSERT_EQ(service->ModifierMatiereTableauPere({seul, pere}, physique, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lire(seul).Matiere, 0u);
  EXPECT_EQ(Lire(pere).Matiere, physique);
  EXPECT_EQ(Lire(f1).Matiere, 0u);
  // On a child's weeks: the child only.
  uint32_t destination = 0;
  // Weeks 3 and 4 are exactly those of f2, so the child takes the subject without being split, and
  // the article handed back is f2 itself.
  ASSERT_EQ(service->ModifierMatiere(f2, physique, Semaines({3, 4}), destination), nullptr);
  EXPECT_EQ(destination, f2);
  EXPECT_EQ(Lire(f2).Matiere, physique);
  EXPECT_EQ(Lire(f1).Matiere, 0u);
  // f1 is on weeks 1 and 2, so week 9 has nothing in common with it and the call is refused.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierMatiere(f1, physique, Semaines({9}), destination); }),
            "TResultatBaseModificationHorsDomaine");
}

TEST_P(AttributsCours, OneFailingItemUnderEachOption) {
  const uint32_t site = Site("Sud");
  const uint32_t regroupement = Regroupement("R1");
  const TypeDomaineHebdomadaire w = Semaines({1});
  std::vector<uint32_t> d;
  using Appel = std::function<Ref<IResultat>(const std::vector<uint32_t>&, TypeOptionOperationTableau)>;
  // Each row brings its call to one common form, the articles and the option, so that a single
  // check can serve the attributes with weeks and those without.
  struct Attribut {
    const char* nom;
    Appel appel;
    std::function<bool(const TypeCoursMemoire&)> change;
  } attributs[] = {
      {"site", [&](const auto& k, auto o) { return service->ModifierSiteTableau(k, site, w, d, o); },
       [&](const TypeCoursMemoire& c) { return c.Site == site; }},
      {"memo", [&](const auto& k, auto o) { return service->ModifierMemoTableau(k, "m", w, d, o); },
       [&](const TypeCoursMemoire& c) { return TexteMemoCours(base, c.Memo) == "m"; }},
      {"duration", [&](const auto& k, auto o) { return service->ModifierDureeTableau(k, 2, false, false, w, d, o); },
       [](const TypeCoursMemoire& c) { return c.Duree == 2; }},
      {"head count", [&](const auto& k, auto o) { return service->ModifierEffectifTableau(k, 12, o); },
       [](const TypeCoursMemoire& c) { return c.Effectif == 12; }},
      {"export", [&](const auto& k, auto o) { return service->ModifierStatusExportVornexaTableau(k, SPN_NonExporte, o); },
       [](const TypeCoursMemoire& c) { return c.StatusExportation == SPN_NonExporte; }},
      {"grouping", [&](const auto& k, auto o) { return service->ModifierRegroupementDuTableau(k, regroupement, o); },
       [&](const TypeCoursMemoire& c) { return c.Regroupement == regroupement; }},
      {"pauses", [&](const auto& k, auto o) { return service->ModifierRespecterPausesTableau(k, true, o); },
       [](const TypeCoursMemoire& c) { return c.RespecterPauses != 0; }},
  };
  // Declared outside the loop, so the places keep moving on from one attribute to the next.
  uint32_t place = 0;
  for (const Attribut& a : attributs) {
    SCOPED_TRACE(a.nom);
    // The places run 0, 2, 4 up to 38 and then start again at 0. The step of two leaves room for
    // the duration row, which makes a course two slots long.
    VerifierSecondDeTroisEnEchec(
        [&] { return Cours({.place = place++ % 20 * 2, .semaines = SemainesOccupation({1})}); }, a.appel,
        [&](uint32_t c) { return a.change(Lire(c)); }, 0xFFFF, "TResultatBaseModificationTableauPartielle",
        GetParam());
    // Checked after each attribute, so an open transaction is traced to the call that left it.
    EXPECT_EQ(base->TransactionCourante(), nullptr);
  }
}

TEST_F(ServiceCours, WithoutRight32EveryAttributeIsRefusedPerCourse) {
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  // Rights hold once the base no longer works locally.
  InstallerBaseCouranteLocale(nullptr);
  // The user holds right 30 but not 32, so the calls below are refused for lack of that right.
  Connecter("SANS32", 781, {30});
  std::vector<uint32_t> d;
  const TypeDomaineHebdomadaire w = Semaines({1});
  const std::function<Ref<IResultat>()> appels[] = {
      [&] { return service->ModifierRespecterPausesTableau({c}, true, OOT_ContinuerSiErreur); },
      [&] { return service->ModifierEffectifTableau({c}, 12, OOT_ContinuerSiErreur); },
      [&] { return service->ModifierMemoTableau({c}, "m", w, d, OOT_ContinuerSiErreur); },
      [&] { return service->ModifierDureeTableau({c}, 2, false, false, w, d, OOT_ContinuerSiErreur); },
  };
  for (const auto& appel : appels) {
    Ref<IResultat> r = appel();
    // With the continuing option a missing right does not raise: it comes back in the collector as
    // the failure of the course.
    EXPECT_EQ(EchecsTableau(r.get()), std::vector<std::string>{"TResultatBaseDroitsInsuffisants"});
  }
  const TypeCoursMemoire m = Lire(c);
  // The sum is 0 only if none of the three fields was written, since they are unsigned and cannot
  // cancel each other out.
  EXPECT_EQ(m.RespecterPauses + m.Effectif + m.Memo, 0u);
  EXPECT_EQ(m.Duree, 1u);
}

TEST_F(ServiceCours, ASiteDeletionTakesItsCoursesOffThroughTheCourseService) {
  TypeSiteMemoire s;
  InitialiserSite(s);
  SetNomSite(s, "Nord");
  uint32_t nord = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetSite>(base)->CreerArticle(&s, nord)));
  // One course is placed and the other is not, so the deletion has to deal with both states.
  const uint32_t a = Cours({.place = 0, .semaines = SemainesOccupation({1, 2})});
  const uint32_t b = Cours({.semaines = SemainesOccupation({3})});
  for (uint32_t c : {a, b}) {
    // The site is written through the table itself. The full record is read first, so that the
    // other fields are written back as they were.
    TypeCoursMemoire m = Lire(c);
    m.Site = nord;
    ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &m)));
  }
  Ref<IServiceSite> sites = ServiceDeListe<IServiceSite>(base->ProxiesLocaux());
  // The deletion goes through the site service, which has to clear the references first. A site
  // still in use is therefore not refused.
  ASSERT_EQ(sites->Supprimer(nord, false), nullptr);
  // The courses themselves remain and simply have no site any more.
  EXPECT_EQ(Lire(a).Site + Lire(b).Site, 0u);
  EXPECT_FALSE(TableEntiteDe<TNetSite>(base)->ExisteArticle(nord));
}

}  // namespace
}  // namespace tq

// The evaluation contexts in both engines: the master's rectangles and the
// placements it reports (temporary ones included), the course context's
// resources and relation weeks, and the cousins on a small planning (which
// list each lands in, with which flags) and on seeded random plannings,
// where both engines must give the same nine lists in the same order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "evaluator/engine/contexte.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/reference/contexte_reference.h"
#include "model/tests/planning_occupations_essai.h"

namespace tq {
namespace {

using namespace essai;

// A cousin as both engines describe it.
using TCousinVu = std::tuple<uint32_t, uint32_t, uint32_t, uint64_t, int32_t, int32_t, int32_t, uint32_t, int, bool,
                             uint32_t>;

// The cousin classes of the two engines are unrelated types with the same member names, so one
// template reads both and turns each into a tuple of plain values. The shared group is reduced to
// its resource number, or 0 when the pointer is null, because the addresses necessarily differ
// from one engine to the other.
template <class C>
TCousinVu VoirCousin(const C& c) {
  return {c.Relation,   c.RelationCousin, c.CoursCousin, c.Domaine.Bits,
          c.Duree,      c.Place.Jour,     c.Place.Heure, c.Drapeaux(),
          int(c.Etat),  c.Protege,        c.GroupeCommun ? c.GroupeCommun->Ressource : 0u};
}

// Copies the three by three lists into one flat vector, keeping the order inside each list, since
// rank is part of what is compared. List (t, k) lands at t * 3 + k, so index 3 is type 1, k 0, and
// index 6 is type 2, k 0; the tests below use these flat indices.
template <class G>
std::vector<std::vector<TCousinVu>> VoirListes(const G& g) {
  std::vector<std::vector<TCousinVu>> l(9);
  for (int t = 0; t < 3; ++t)
    for (int k = 0; k < 3; ++k)
      for (const auto* c : g.Liste(t, k)) l[t * 3 + k].push_back(VoirCousin(*c));
  return l;
}

std::string TexteCousin(const TCousinVu& c) {
  std::ostringstream o;
  // Weeks are printed in hexadecimal because they are a bit mask, and std::dec must follow at
  // once: the base sticks to the stream and would otherwise alter the duration and all later
  // numbers.
  o << "relation " << std::get<0>(c) << " cousin relation " << std::get<1>(c) << " course " << std::get<2>(c)
    << " weeks " << std::hex << std::get<3>(c) << std::dec << " duration " << std::get<4>(c) << " place "
    << std::get<5>(c) << "/" << std::get<6>(c) << " flags " << std::get<7>(c) << " state " << std::get<8>(c)
    << " protected " << std::get<9>(c) << " group " << std::get<10>(c);
  return o.str();
}

// Builds the same evaluation context in both engines from the same planning tables, then compares
// their cousin lists. The grid size is held in fields rather than passed as an argument, so a test
// that changes it must do so before it calls Production, Reference or Cousins.
class ContextesEvaluation : public EssaiPlanningOccupations {
 protected:
  static constexpr int32_t kJours = 5, kHeures = 22;
  // The grid of the contexts Cousins builds.
  int32_t jours = kJours, heures = kHeures;

  // Prepares a context in the order the engine needs: the master with its temporary removals, the
  // course context that takes ownership of the master, the required relations, and last the
  // cousins. A temporaire of 0 means that no course is taken off the grid.
  std::unique_ptr<TContexteEvalCours> Production(uint32_t c, const TypeDomaine& domaine,
                                                 const std::vector<uint32_t>& requises = {},
                                                 uint32_t temporaire = 0) {
    auto m = std::make_unique<TContexteMasterTQ>(jours, domaine, heures);
    if (temporaire) m->AjouterPlacementsTemporaires({temporaire}, domaine);
    TypeCoursMemoire k;
    TCours::Lire(c, k);
    auto ctx = std::make_unique<TContexteEvalCours>(std::move(m), static_cast<int32_t>(k.Duree), c);
    // The marks are merged with |=, so a relation matches if its number is anywhere in the list,
    // and an empty list leaves the marks untouched. This has to precede ConstruireCousins, which
    // gives required relations additional cousins from weeks outside the study.
    for (TRelationCoursTQ* r : ctx->Relations())
      for (uint32_t q : requises) r->Requise |= r->Relation == q;
    ctx->ConstruireCousins();
    return ctx;
  }
  // Mirrors Production step by step with the reference types. A preparation step added to one must
  // be added to the other, or the comparison in Cousins would report differences that come from
  // the setup alone.
  std::unique_ptr<reference::TContexteEvalCours> Reference(uint32_t c, const TypeDomaine& domaine,
                                                           const std::vector<uint32_t>& requises = {},
                                                           uint32_t temporaire = 0) {
    auto m = std::make_unique<reference::TContexteMasterTQ>(jours, domaine, heures);
    if (temporaire) m->AjouterPlacementsTemporaires({temporaire}, domaine);
    TypeCoursMemoire k;
    TCours::Lire(c, k);
    auto ctx = std::make_unique<reference::TContexteEvalCours>(std::move(m), static_cast<int32_t>(k.Duree), c);
    for (reference::TRelationCoursTQ* r : ctx->Relations)
      for (uint32_t q : requises) r->Requise |= r->Relation == q;
    ctx->ConstruireCousins();
    return ctx;
  }
  // Both engines' lists, checked equal; the production's.
  std::vector<std::vector<TCousinVu>> Cousins(uint32_t c, const TypeDomaine& domaine,
                                              const std::vector<uint32_t>& requises = {}, uint32_t temporaire = 0) {
    auto p = Production(c, domaine, requises, temporaire);
    auto r = Reference(c, domaine, requises, temporaire);
    // The tuples hold values and no pointers into the contexts, so the returned lists stay valid
    // after p and r are destroyed at the end of this method.
    const auto lp = VoirListes(p->Cousinages), lr = VoirListes(r->Cousinages);
    EXPECT_EQ(p->Cousinages.Nombre(), r->Cousinages.Nombre());
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(lp[i].size(), lr[i].size()) << "list " << i;
      // Bounded by the shorter list: EXPECT_EQ on the sizes does not stop the test, so a
      // difference in length is reported and the common ranks are still compared without reading
      // past either end.
      for (size_t j = 0; j < std::min(lp[i].size(), lr[i].size()); ++j)
        EXPECT_EQ(lp[i][j], lr[i][j]) << "list " << i << " rank " << j << ":\n  " << TexteCousin(lp[i][j])
                                      << "\n  " << TexteCousin(lr[i][j]);
    }
    return lp;
  }
};

TEST_F(ContextesEvaluation, MasterRectanglesAndPlacementsInBothEngines) {
  const TypeDomaine semaines = SemainesEval({1, 2, 3, 4});
  TContexteMasterTQ m(kJours, semaines, kHeures);
  reference::TContexteMasterTQ r(kJours, semaines, kHeures);
  EXPECT_EQ(m.Parametres, kParametresEvaluationDefaut);
  EXPECT_FALSE(m.ParametresPersonnalises);
  m.SetParametres({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The flag changes through SetParametres, not through a comparison seen here; the default values
  // read just above come from a master on which nothing was set.
  EXPECT_TRUE(m.ParametresPersonnalises);
  // Duration -> last start slot (none: empty).
  struct CasDebut {
    // The last start is the slot count less the duration: 22 - 2 = 20, 22 - 22 = 0, and 23 slots
    // do not fit, marked -1. A duration of 0 gives the same 21 as a duration of 1, and INT32_MAX
    // checks that a huge duration also ends in an empty rectangle.
    int32_t duree, dernier;
  } debuts[] = {{1, 21}, {2, 20}, {22, 0}, {23, -1}, {0, 21}, {INT32_MAX, -1}};
  for (const CasDebut& c : debuts) {
    const TypeRectanglePlaces a = m.RectangleDebuts(c.duree), b = r.RectangleDebuts(c.duree);
    EXPECT_EQ(a, b) << c.duree;
    // A start is possible on all five days, so the expected rectangle runs from day 0 to the last
    // day and from slot 0 to the last start, both ends included.
    if (c.dernier < 0) EXPECT_TRUE(EstRectangleVide(a)) << c.duree;
    else EXPECT_EQ(a, RectangleDe({0, 0}, {kJours - 1, c.dernier})) << c.duree;
  }
  // The indices straddle the end of the grid: 5 * 22 = 110 places, so 109 is the last valid one
  // and 110 the first outside. The same masters are reused from one index to the next, which also
  // shows that a restriction replaces the previous one: 23 still yields one place after 0.
  for (int32_t indice : {0, 23, kJours * kHeures - 1, kJours * kHeures, -1}) {
    m.RestreindreAPlace(indice);
    r.RestreindreAPlace(indice);
    EXPECT_EQ(m.RectanglePlaces, r.RectanglePlaces) << indice;
    EXPECT_EQ(NombrePlacesRectangle(m.RectanglePlaces), indice >= 0 && indice < kJours * kHeures ? 1 : 0) << indice;
  }

  // The wished week 5 lies outside the studied weeks 1 to 4, so the placed course must report no
  // unplaced week for it. The unplaced course below uses week 9 in the same way: of its potential
  // weeks 1, 2 and 9, only 1 and 2 come back.
  const uint32_t place = Cours({.place = 30, .etat = Pose, .semaines = SemainesEval({1, 2, 3}),
                                .souhaitees = SemainesEval({1, 2, 3, 5})});
  const uint32_t nonPlace = Cours({.place = 40, .etat = APoser, .semaines = SemainesEval({1}),
                                   .souhaitees = SemainesEval({1, 2, 9})});
  struct Cas {
    const char* quoi;
    uint32_t cours;
    std::vector<uint32_t> retires;  // taken off the grid on weeks 2 and 3
    std::vector<std::pair<int32_t, uint64_t>> liste;
    TypeDomaine nonPlaces;
  } cas[] = {
      {"placed", place, {}, {{30, SemainesEval({1, 2, 3}).Bits}}, {}},
      {"not placed: no entry, the potential weeks", nonPlace, {}, {}, SemainesEval({1, 2})},
      {"placed, weeks 2 and 3 taken off", place, {place}, {{30, SemainesEval({1}).Bits}}, SemainesEval({2, 3})},
      {"not placed, taken off", nonPlace, {nonPlace}, {}, SemainesEval({1, 2})},
      {"missing course", 9999, {}, {}, {}},
  };
  // New masters for each case, because temporary placements stay in the master that received them
  // and would otherwise change the following cases.
  for (const Cas& c : cas) {
    TContexteMasterTQ mp(kJours, semaines, kHeures);
    reference::TContexteMasterTQ mr(kJours, semaines, kHeures);
    mp.AjouterPlacementsTemporaires(c.retires, SemainesEval({2, 3}));
    mr.AjouterPlacementsTemporaires(c.retires, SemainesEval({2, 3}));
    std::vector<TypePlacementCours> lp;
    TypeNumerosEtDomaines lr;
    TypeDomaine np, nr;
    mp.GetPlacements(c.cours, SemainesEval({1, 2, 3, 4}), lp, np);
    mr.GetPlacements(c.cours, SemainesEval({1, 2, 3, 4}), lr, nr);
    // The engines return different entry types, the reference one carrying the place index in
    // Numero and its weeks in another domain type. Both are brought to pairs of place index and
    // week bits, so that each can be checked against the same expected list.
    std::vector<std::pair<int32_t, uint64_t>> vp, vr;
    for (const auto& e : lp) vp.push_back({e.Indice, e.Domaine.Bits});
    for (const auto& e : lr) vr.push_back({static_cast<int32_t>(e.Numero), DomaineDepuisHebdomadaire(e.Domaine).Bits});
    // For the placed course with weeks 2 and 3 taken off, place 30 remains with week 1 alone, and
    // weeks 2 and 3 move to the unplaced domain: a removal shifts weeks from one result to the
    // other instead of dropping them.
    EXPECT_EQ(vp, c.liste) << c.quoi;
    EXPECT_EQ(vr, c.liste) << c.quoi;
    EXPECT_EQ(np.Bits, c.nonPlaces.Bits) << c.quoi;
    EXPECT_EQ(nr.Bits, c.nonPlaces.Bits) << c.quoi;
  }
  // Nothing to take off: no object is made.
  m.AjouterPlacementsTemporaires({}, semaines);
  // A course with no weeks counts as nothing too. The master m is the one from the start of the
  // test, not those of the loop, so it has received no other removal and the pointer must still be
  // null.
  m.AjouterPlacementsTemporaires({place}, {});
  EXPECT_EQ(m.PlacementsTemporaires(), nullptr);
}

// The evaluated course E (teacher P, room A1 of the group AMPHIS, class 3A,
// a grouping G) against its neighbours on weeks 1 to 4.
TEST_F(ContextesEvaluation, CousinsLandInTheirListsWithTheirFlags) {
  // The links form two chains: AMPHIS holds the rooms A1 and A2, and G holds class 3A, which holds
  // 3A1. Teacher Q is linked to nothing of E's, so his course further down must appear in no list.
  const uint32_t prof = Ressource(GenreProfesseur, "P"), amphis = Ressource(GenreSalle, "AMPHIS", 2),
                 a1 = Ressource(GenreSalle, "A1"), a2 = Ressource(GenreSalle, "A2"),
                 classe = Ressource(GenreClasse, "3A"), td = Ressource(GenreTD, "3A1"),
                 groupe = Ressource(GenreGroupe, "G"), autre = Ressource(GenreProfesseur, "Q");
  Contenir(amphis, a1);
  Contenir(amphis, a2);
  Contenir(classe, td);
  Contenir(groupe, classe);
  const TypeDomaine s14 = SemainesEval({1, 2, 3, 4});
  const uint32_t e = Cours({.place = 3, .duree = 2, .etat = Pose, .semaines = s14});
  const uint32_t eProf = Relation(prof, e, s14), eSalle = Relation(a1, e, s14), eClasse = Relation(classe, e, s14);
  Relation(groupe, e, s14);
  // Neighbours.
  const uint32_t memeProf = Cours({.place = 25, .duree = 3, .etat = Impose, .semaines = SemainesEval({2, 3})});
  const uint32_t rMemeProf = Relation(prof, memeProf, SemainesEval({2, 3}));
  // In week 2 and on E's own teacher, so its state is the one reason for it to be missing from the
  // lists.
  const uint32_t profEnEchec = Cours({.place = 26, .etat = EnEchec, .semaines = SemainesEval({2})});
  Relation(prof, profEnEchec, SemainesEval({2}));
  const uint32_t salleSoeur = Cours({.place = 50, .etat = Pose, .semaines = SemainesEval({1})});
  const uint32_t rSalleSoeur = Relation(a2, salleSoeur, SemainesEval({1}));
  const uint32_t memeSalle = Cours({.place = 51, .etat = Pose, .semaines = SemainesEval({4})});
  const uint32_t rMemeSalle = Relation(a1, memeSalle, SemainesEval({4}));
  const uint32_t surGroupe = Cours({.place = 52, .etat = Pose, .semaines = SemainesEval({3})});
  const uint32_t rSurGroupe = Relation(amphis, surGroupe, SemainesEval({3}));
  // The extra week 9 checks the clipping to the study: the cousin through the class must come back
  // with week 1 only.
  const uint32_t surTD = Cours({.place = 60, .etat = Pose, .semaines = SemainesEval({1, 9})});
  const uint32_t rSurTD = Relation(td, surTD, SemainesEval({1, 9}));
  const uint32_t horsEtude = Cours({.place = 61, .etat = Pose, .semaines = SemainesEval({9})});
  const uint32_t rHorsEtude = Relation(prof, horsEtude, SemainesEval({9}));
  Relation(autre, Cours({.place = 62, .etat = Pose, .semaines = s14}), s14);
  // E's second relation to its own teacher, on weeks 3 and 4 only: the
  // course's own other placement, to take away.
  const uint32_t eProf2 = Relation(prof, e, SemainesEval({3, 4}));

  const auto l = Cousins(e, s14);
  // Place 25 on a day of 22 slots is day 1, slot 3, hence the 1, 3 after the duration. The weeks
  // are those common to both relations and the study: 2 and 3 through eProf, and week 3 alone
  // through eProf2, which covers 3 and 4.
  const TCousinVu viaProf{eProf, rMemeProf, memeProf, SemainesEval({2, 3}).Bits, 3, 1, 3, 1, Impose, false, 0};
  const TCousinVu viaProf2{eProf2, rMemeProf, memeProf, SemainesEval({3}).Bits, 3, 1, 3, 1, Impose, false, 0};
  // The flags add up: 1 for a cousin met on the same resource, 2 for one met through the room
  // group. The sister room A2 gives 2, and A1 itself gives 3 and is therefore listed in both l[0]
  // and l[1].
  const TCousinVu soeur{eSalle, rSalleSoeur, salleSoeur, SemainesEval({1}).Bits, 1, 2, 6, 2, Pose, false, amphis};
  const TCousinVu meme{eSalle, rMemeSalle, memeSalle, SemainesEval({4}).Bits, 1, 2, 7, 3, Pose, false, amphis};
  // A course placed directly on AMPHIS meets A1 with flag 1 and without a common group, so it
  // appears in l[0] and is absent from l[1].
  const TCousinVu groupeSeul{eSalle, rSurGroupe, surGroupe, SemainesEval({3}).Bits, 1, 2, 8, 1, Pose, false, 0};
  const TCousinVu viaClasse{eClasse, rSurTD, surTD, SemainesEval({1}).Bits, 1, 2, 16, 1, Pose, false, 0};
  // Relations by genre, then the room's linked resources: itself, its group,
  // the group's other room.
  EXPECT_EQ(l[0], (std::vector<TCousinVu>{viaProf, viaProf2, viaClasse, meme, groupeSeul}))
      << "same resource: the failed course and week 9 are left out, the grouping's relation builds nothing";
  EXPECT_EQ(l[1], (std::vector<TCousinVu>{meme, soeur})) << "same room group";
  // E's own relation eProf2 seen from eProf, and eProf seen from eProf2.
  const TCousinVu soi1{eProf, eProf2, e, SemainesEval({3, 4}).Bits, 2, 0, 3, 1, Pose, false, 0};
  // The two relations of E share teacher and weeks 3 and 4, so each sees the other once. The place
  // 0/3 and duration 2 are E's own, and list 3 keeps these entries apart from those of real
  // neighbours.
  const TCousinVu soi2{eProf2, eProf, e, SemainesEval({3, 4}).Bits, 2, 0, 3, 1, Pose, false, 0};
  EXPECT_EQ(l[3], (std::vector<TCousinVu>{soi1, soi2}));
  for (int i : {2, 4, 5, 6, 7, 8}) EXPECT_TRUE(l[i].empty()) << i;

  // Requise on the teacher relation: placements outside the study come as
  // type 2, and the relation meets itself on the course's other weeks.
  const auto r = Cousins(e, SemainesEval({1, 2}), {eProf});
  // Memeprof runs in weeks 2 and 3; with the study reduced to 1 and 2, week 3 is what falls
  // outside. The TD course also has week 9, but it is met through the class relation, which is not
  // marked, so it must not appear in list 6.
  const TCousinVu hors{eProf, rMemeProf, memeProf, SemainesEval({3}).Bits, 3, 1, 3, 1, Impose, false, 0};
  const TCousinVu semaine9{eProf, rHorsEtude, horsEtude, SemainesEval({9}).Bits, 1, 2, 17, 1, Pose, false, 0};
  const TCousinVu soi{eProf, eProf, e, SemainesEval({3, 4}).Bits, 2, 0, 3, 1, Pose, false, 0};
  EXPECT_EQ(r[6], (std::vector<TCousinVu>{soi, hors, semaine9}))
      << "the failed course has no placement; the course itself on its placed weeks outside the study";
  // In weeks 1 and 2 two neighbours remain: the teacher's course in week 2 and the TD course in
  // week 1. eProf2 covers 3 and 4 only, and the courses in A1 and on AMPHIS are in weeks 4 and 3.
  ASSERT_EQ(r[0].size(), 2u);
  EXPECT_EQ(std::get<3>(r[0][0]), SemainesEval({2}).Bits);

  // The course taken off the grid on weeks 1 and 2 keeps no cousin there.
  const auto t = Cousins(e, SemainesEval({1, 2}), {}, salleSoeur);
  // Without the removal, salleSoeur in week 1 would be the one entry here, as the other course of
  // the room group is in week 4, outside this study. An empty list therefore proves that the
  // removal took effect.
  EXPECT_TRUE(t[1].empty());
}

TEST_F(ContextesEvaluation, AnUnplacedCourseKeepsOnlyWhatItTakesAway) {
  const TypeDomaine s = SemainesEval({5, 6});
  for (uint8_t etat : {EnEchec, APoser, NonPlacable}) {
    // A teacher per state keeps the courses of earlier rounds, which stay in the planning, out of
    // the lists of this one.
    const uint32_t prof = Ressource(GenreProfesseur, "P" + std::to_string(etat));
    // Place 110 is the first index after the 5 * 22 grid, so the course has no usable place.
    const uint32_t e = Cours({.place = 110, .etat = etat, .semaines = s});
    const uint32_t r1 = Relation(prof, e, s), r2 = Relation(prof, e, SemainesEval({6}));
    const uint32_t voisin = Cours({.place = 4, .etat = Pose, .semaines = s});
    Relation(prof, voisin, s);
    const auto l = Cousins(e, s);
    EXPECT_EQ(l[0].size(), 2u) << int(etat) << ": the neighbour, through both relations";
    ASSERT_EQ(l[3].size(), 2u) << int(etat);
    for (const auto& c : l[3]) {
      // The 5 is 1 for the same resource plus 4 for not placed.
      EXPECT_EQ(std::get<7>(c), 5u) << "not placed: flag 4";
      EXPECT_EQ(std::get<5>(c), -1) << "the null place";
    }
    // Each relation meets the other one: the first entry is r1 seeing r2, the second r2 seeing r1.
    EXPECT_EQ(std::get<1>(l[3][0]), r2);
    EXPECT_EQ(std::get<1>(l[3][1]), r1);
  }
}

TEST_F(ContextesEvaluation, ResourcesAndRelationWeeksOfTheCourseContext) {
  const uint32_t amphis = Ressource(GenreSalle, "AMPHIS", 2), a1 = Ressource(GenreSalle, "A1"),
                 seule = Ressource(GenreSalle, "S");
  Contenir(amphis, a1);
  const uint32_t e = Cours({.place = 0, .etat = Pose, .semaines = SemainesEval({1, 2}),
                            .souhaitees = SemainesEval({1, 2, 3})});
  // Points at a resource number that does not exist, to check below that the relation is kept with
  // a null resource and produces no cousin.
  const uint32_t rManquante = Relation(12345, e, SemainesEval({1}));
  auto ctx = Production(e, SemainesEval({1, 2, 3, 4, 5}));
  const TRessourceTQ* r = ctx->GetRessource(a1);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->GroupeSalles, nullptr);
  EXPECT_EQ(r->GroupeSalles->Ressource, amphis);
  EXPECT_EQ(r->GroupeSalles->GroupeSalles, nullptr) << "a group has no group";
  // Compares addresses, not contents: the second call must return the same object. The group
  // reached through its room and the group asked for by number must likewise be one object.
  EXPECT_EQ(ctx->GetRessource(a1), r) << "read once";
  EXPECT_EQ(ctx->GetRessource(amphis), r->GroupeSalles);
  EXPECT_EQ(ctx->GetRessource(seule)->GroupeSalles, nullptr);
  EXPECT_EQ(ctx->GetRessource(9999), nullptr);
  EXPECT_EQ(ctx->GetRessource(0), nullptr);
  // Relation weeks within the study, plus the study's weeks outside the
  // potential ones (4 and 5).
  auto ref = Reference(e, SemainesEval({1, 2, 3, 4, 5}));
  for (const TypeDomaine& w : {SemainesEval({1}), SemainesEval({}), SemainesEval({3, 9}), SemainesEval({0, 53})}) {
    EXPECT_EQ(ctx->DomaineRelation(w).Bits, ref->DomaineRelation(w).Bits);
    // Potential weeks are 1 to 3, the study 1 to 5. Asking for 3 and 9 gives 3, 4 and 5: week 9 is
    // dropped, while 4 and 5 are added whatever was asked. An empty request or one of weeks 0 and
    // 53 gives just 4 and 5.
    EXPECT_EQ(ctx->DomaineRelation(w).Bits, (w.Bits & SemainesEval({1, 2, 3}).Bits) | SemainesEval({4, 5}).Bits);
  }
  // A relation to no resource is kept, without resource.
  ASSERT_EQ(ctx->Relations().size(), 1u);
  EXPECT_EQ(ctx->Relations()[0]->Relation, rManquante);
  EXPECT_EQ(ctx->Relations()[0]->Ressource, nullptr);
  EXPECT_EQ(ctx->Cousinages.Nombre(), 0);
  // Occupation per place, merged per course.
  const TypePlace p{1, 2};
  EXPECT_FALSE(ctx->AvecOccupation());
  ctx->EnregistrerOccupation(p, 7, SemainesEval({1}));
  ctx->EnregistrerOccupation(p, 3, SemainesEval({2}));
  ctx->EnregistrerOccupation(p, 7, SemainesEval({4}));
  // Day 5 does not exist on a five-day grid, so this record must leave no trace, as the list of
  // places for course 7 confirms further down.
  ctx->EnregistrerOccupation({kJours, 0}, 7, SemainesEval({4}));
  EXPECT_EQ(ctx->GetDomaineOccupation(p, 7).Bits, SemainesEval({1, 4}).Bits);
  EXPECT_TRUE(ctx->GetDomaineOccupation({0, 0}, 7).EstVide());
  TypeNumerosEtDomaines l;
  ctx->GetOccupationPlace(p, l);
  ASSERT_EQ(l.size(), 2u);
  // The answer is sorted by course number: 3 comes first although 7 was recorded before it. The
  // two records of course 7 count as one entry.
  EXPECT_EQ(l[0].Numero, 3u);
  EXPECT_EQ(l[1].Numero, 7u);
  // A cousin's starts at once, clipped to the grid; the places answered
  // each once, in the order first recorded.
  ctx->EnregistrerOccupationDebuts(RectangleDe({1, 1}, {1, 3}), 7, SemainesEval({6}));
  // Only the corner of this rectangle, day 4 slot 21, lies on the grid, so a single place is
  // recorded for course 9.
  ctx->EnregistrerOccupationDebuts(RectangleDe({kJours - 1, kHeures - 1}, {kJours + 2, kHeures + 2}), 9,
                                   SemainesEval({5}));
  EXPECT_EQ(ctx->GetDomaineOccupation(p, 7).Bits, SemainesEval({1, 4, 6}).Bits);
  EXPECT_EQ(ctx->GetDomaineOccupation({1, 1}, 7).Bits, SemainesEval({6}).Bits);
  EXPECT_TRUE(ctx->GetDomaineOccupation({1, 4}, 7).EstVide());
  // Place 1/2 is inside the rectangle of slots 1 to 3, but it already had an entry for course 7:
  // it gains week 6, keeps its first rank and is not repeated.
  const std::vector<TypePlace> attendues{p, {1, 1}, {1, 3}};
  const auto places = ctx->PlacesOccupation(7);
  EXPECT_EQ(std::vector<TypePlace>(places.begin(), places.end()), attendues);
  ASSERT_EQ(ctx->PlacesOccupation(9).size(), 1u);
  EXPECT_EQ(ctx->PlacesOccupation(9)[0], (TypePlace{kJours - 1, kHeures - 1}));
  // The list l still holds two entries from the earlier call; a size of 1 shows that the method
  // replaces its content.
  ctx->GetOccupationPlace({1, 1}, l);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].Numero, 7u);
}

// Seeded random plannings: teachers, rooms in groups, classes with TD
// groups, groupings, courses of every family and state with one to four
// relations; every course evaluated on random weeks, some relations
// required, sometimes with another course taken off the grid.
TEST_F(ContextesEvaluation, BothEnginesBuildTheSameCousinsOnRandomPlannings) {
  const char* env = std::getenv("TQ_GRAINES_EVALUATEUR");
  // The variable raises the number of seeds. Text that is not a number makes atoi return 0, and
  // max brings it back to one seed.
  const int graines = env ? std::max(1, std::atoi(env)) : 4;
  size_t vus = 0;
  for (int graine = 1; graine <= graines; ++graine) {
    // Grids from one place to 7 days of 144 slots.
    const int32_t grilles[][2] = {{1, 1}, {5, 22}, {7, 144}, {6, 20}};
    // Four seeds are enough to visit all the grids: seed 1 takes 5x22, seed 2 takes 7x144, seed 3
    // takes 6x20 and seed 4 takes 1x1.
    jours = grilles[graine % 4][0];
    heures = grilles[graine % 4][1];
    SCOPED_TRACE("seed " + std::to_string(graine) + ", grid " + std::to_string(jours) + "x" + std::to_string(heures));
    std::mt19937 aleas(static_cast<uint32_t>(graine));
    // A plain remainder on the engine's output, since the standard fixes the sequence of mt19937
    // but not the results of its distributions. A failing seed thus gives the same draws with
    // another library.
    auto tirage = [&](int n) { return static_cast<int>(aleas() % static_cast<uint32_t>(n)); };
    auto semaines = [&](int probabilite) {
      TypeDomaine d;
      for (int s = 1; s <= 52; ++s)
        if (tirage(100) < probabilite) d.Bits |= uint64_t{1} << s;
      return d;
    };
    std::vector<uint32_t> res;
    // The planning is kept from one seed to the next, so the prefix keeps resource names distinct.
    const std::string g = std::to_string(graine) + "_";
    for (int i = 0; i < 4; ++i) res.push_back(Ressource(GenreProfesseur, g + "P" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) {
      const uint32_t grp = Ressource(GenreSalle, g + "G" + std::to_string(i), 3);
      res.push_back(grp);
      for (int j = 0; j < 3; ++j) {
        const uint32_t s = Ressource(GenreSalle, g + "S" + std::to_string(i) + std::to_string(j));
        Contenir(grp, s);
        res.push_back(s);
      }
    }
    std::vector<uint32_t> classes;
    for (int i = 0; i < 3; ++i) {
      const uint32_t c = Ressource(GenreClasse, g + "C" + std::to_string(i));
      classes.push_back(c);
      res.push_back(c);
      for (int j = 0; j < 2; ++j) {
        const uint32_t td = Ressource(GenreTD, g + "T" + std::to_string(i) + std::to_string(j));
        Contenir(c, td);
        res.push_back(td);
      }
    }
    const uint32_t regroupement = Ressource(GenreGroupe, g + "R");
    Contenir(regroupement, classes[0]);
    // The third class stays outside the grouping, so classes with and without one are both drawn.
    Contenir(regroupement, classes[1]);
    res.push_back(regroupement);

    std::vector<uint32_t> tous, relationsDe;
    std::vector<std::vector<uint32_t>> relationsParCours;
    for (int i = 0; i < 40; ++i) {
      // One course in five is a parent, a quarter of the others a child, which is again one in
      // five, and the remaining three fifths are simple.
      const uint8_t parente = tirage(5) == 0 ? CoursPere : tirage(4) == 0 ? CoursFils : CoursSimple;
      const TypeDomaine d = semaines(30);
      // The draw goes up to three indices past the grid, to include courses without a valid place.
      // Initialisers in braces are evaluated in order, so the sequence of draws is fixed.
      const uint32_t c = Cours({.place = static_cast<uint32_t>(tirage(jours * heures + 3)),
                                .duree = static_cast<uint32_t>(1 + tirage(4)),
                                .etat = static_cast<uint8_t>(tirage(5)),
                                .semaines = d,
                                .parente = parente,
                                .souhaitees = TypeDomaine{d.Bits | semaines(20).Bits}});
      if (parente == CoursFils && !tous.empty()) Fils(tous[static_cast<size_t>(tirage(static_cast<int>(tous.size())))], c);
      tous.push_back(c);
      std::vector<uint32_t> rel;
      // The number of relations is drawn once, in the loop's initialiser. The same resource may
      // come up twice, which gives a course that meets itself.
      for (int k = 0, n = 1 + tirage(4); k < n; ++k) {
        const uint32_t r = res[static_cast<size_t>(tirage(static_cast<int>(res.size())))];
        rel.push_back(Relation(r, c, tirage(3) ? d : semaines(40)));
      }
      relationsParCours.push_back(rel);
    }
    // Evaluation starts only once the forty courses exist, so each course sees all its neighbours.
    for (size_t i = 0; i < tous.size(); ++i) {
      SCOPED_TRACE("course " + std::to_string(tous[i]));
      std::vector<uint32_t> requises;
      for (uint32_t r : relationsParCours[i])
        if (tirage(4) == 0) requises.push_back(r);
      // The course taken off may be the evaluated one itself, a case worth keeping.
      const uint32_t temporaire = tirage(3) == 0 ? tous[static_cast<size_t>(tirage(static_cast<int>(tous.size())))] : 0;
      for (const auto& l : Cousins(tous[i], semaines(50), requises, temporaire)) vus += l.size();
    }
  }
  // Two engines that both returned empty lists would agree as well; this total makes sure that
  // something was compared.
  EXPECT_GT(vus, 100u) << "the plannings are dense enough to have cousins of every kind";
}

}  // namespace
}  // namespace tq

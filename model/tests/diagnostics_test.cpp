// The placement diagnostics: where each of the 28 kinds is filed, the
// filters, the resource symptoms of resources that exist or not, the places
// beyond the count, the reset, a random run against a plain model, and the
// diagnostics of a base made again when its grid changes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/core/interface.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "model/walks/diagnostics.h"
#include "model/walks/symptomes.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;
using S = TypeSymptome;

// Week s is bit s, so {2, 52} sets bits 2 and 52. Weeks outside 1 to 52 are let through on
// purpose, for the tests that need them; a number outside 0 to 63 would be an undefined shift.
TypeDomaine SemainesDiag(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.Bits |= uint64_t{1} << s;
  return d;
}

// A base with its tables and parameters, and resources in its resource
// table.
struct TBaseDiagnostics {
  TBaseDiagnostics() : base(std::make_unique<TBaseModeleEssai>()) {
    base->SetVersionBase(VersionModeleEssai(7, 0, 7, 5), true);
    base->CreerParametresBase();
  }
  uint32_t CreerRessource() {
    TNetXi* t = base->ChercherTable("RESSOURCE");
    // A name of its own: resources are unique by genre, partition and names.
    TypeRessourceMemoire r{};
    r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(++creees));
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&r, article));
    // A fatal ASSERT needs a function returning void, so a failure is reported here and the
    // article number is still returned. A null result means success.
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  void SupprimerRessource(uint32_t article) {
    Ref<IResultat> echec(base->ChercherTable("RESSOURCE")->SupprimerArticle(article));
    EXPECT_EQ(echec.get(), nullptr);
  }
  // Members are built in this order and destroyed in reverse, so the translator is there before
  // the base is made and outlives it.
  TTraducteurModeleEssai traducteur;
  std::unique_ptr<TBaseModeleEssai> base;
  int creees = 0;
};

// Every kind at one place: the holiday weeks take DJourFerie only, the
// conflict weeks every kind but the fourteen listed, the mask the kind
// itself; DAucune files nothing.
TEST(Diagnostic, WhereEachKindIsFiled) {
  // The kinds that do not block a week, 14 of the 28. The list is written out by number so that it
  // checks kSymptomesConflits instead of repeating it.
  const std::set<int> horsConflits = {0, 7, 9, 10, 11, 12, 13, 15, 16, 17, 24, 25, 26, 27};
  for (int k = 0; k < kNombreSymptomes; ++k) {
    SCOPED_TRACE(k);
    TDiagnostic d(20);
    // Of these five weeks 2 and 52 are to be kept. 52 is the last valid week; 0, 53 and 63 fit in
    // the 64 bits but are no weeks of the year.
    d.AjouterSymptome(5, SemainesDiag({0, 2, 52, 53, 63}), static_cast<S>(k));
    const bool aucun = k == 0;
    EXPECT_EQ(d.GetSemainesJoursFeries(5).Bits, k == 15 ? SemainesDiag({2, 52}).Bits : 0);
    EXPECT_EQ(d.GetSemainesConflits(5).Bits, horsConflits.count(k) ? 0 : SemainesDiag({2, 52}).Bits);
    // Kind k is bit k of the mask, and kind 0 has none: it must give 0 and not bit 0.
    EXPECT_EQ(d.GetMasqueSymptomes(5, SemainesDiag({52})), aucun ? 0u : 1u << k);
    // Weeks outside 1 to 52 are never filed.
    EXPECT_EQ(d.GetMasqueSymptomes(5, SemainesDiag({0, 53, 63})), 0u);
    // The place beside it must stay empty.
    EXPECT_EQ(d.GetMasqueSymptomes(4, SemainesDiag({2})), 0u);
    EXPECT_EQ(ContientSymptome(kSymptomesConflits, static_cast<S>(k)), horsConflits.count(k) == 0);
  }
  // The weeks of a place are united over the symptoms.
  TDiagnostic d(20);
  d.AjouterSymptome(3, SemainesDiag({1, 2}), S::DOccupe);
  d.AjouterSymptome(3, SemainesDiag({2, 7}), S::DHorsGrille);
  d.AjouterSymptome(3, SemainesDiag({9}), S::DVoeuRessource);
  // Week 2 comes from two symptoms and counts once; week 9 is missing because a resource's wish is
  // not a conflict.
  EXPECT_EQ(d.GetSemainesConflits(3).Bits, SemainesDiag({1, 2, 7}).Bits);
  // The mask unites the symptoms of the weeks asked for: week 7 gives DHorsGrille and week 9
  // DVoeuRessource. DOccupe lies on weeks 1 and 2 and stays out.
  EXPECT_EQ(d.GetMasqueSymptomes(3, SemainesDiag({7, 9})),
            EnsembleSymptome(S::DHorsGrille) | EnsembleSymptome(S::DVoeuRessource));
  EXPECT_EQ(d.GetMasqueSymptomes(3, SemainesDiag({1})), EnsembleSymptome(S::DOccupe));
}

TEST(Diagnostics, AWishOfTheCourseIsNeitherConflictNorHoliday) {
  TDiagnostics d(120);
  d.SetPremierMasque(SemainesDiag({1, 2, 3, 4, 5}));
  d.SetSecondMasque(SemainesDiag({3, 4}));
  // Weeks 3 and 4 are in both masks, so with filters 2 and 3 it is the kind of the symptom, not a
  // mask, that leaves the results empty.
  d.AjouterSymptome(12, SemainesDiag({3, 4}), 0, 0, false, S::DVoeuCours);
  EXPECT_EQ(d.GetMasqueSymptomes(12, SemainesDiag({3})), EnsembleSymptome(S::DVoeuCours));
  EXPECT_EQ(d.GetMasqueSymptomes(12, SemainesDiag({5})), 0u);
  for (int filtre : {0, 1, 2, 3}) {
    EXPECT_TRUE(d.GetSemainesConflits(12, filtre).EstVide()) << filtre;
    EXPECT_TRUE(d.GetSemainesJoursFeries(12, filtre).EstVide()) << filtre;
  }
}

TEST(Diagnostics, ResourceSymptomsCountOnlyForResourcesThatExist) {
  TBaseDiagnostics b;
  // Both are created before one is deleted, so the deleted number did belong to a resource once.
  const uint32_t gardee = b.CreerRessource(), supprimee = b.CreerRessource();
  b.SupprimerRessource(supprimee);
  TDiagnostics d(120, b.base.get());
  // Three ways to be absent: deleted, the number 0, and a number no resource was given.
  for (uint32_t absente : {supprimee, 0u, 999u}) {
    d.AjouterSymptome(8, SemainesDiag({6}), 4, absente, true, S::DJourFerie);
    // A second kind is needed because DJourFerie goes to the holiday weeks and DOccupe to the
    // conflict weeks; together they show that neither list is touched.
    d.AjouterSymptome(8, SemainesDiag({6}), 4, absente, true, S::DOccupe);
  }
  for (const TDiagnostic* g : {&d.DiagnosticCours(), &d.DiagnosticRessources(), &d.DiagnosticComplet()}) {
    EXPECT_EQ(g->GetMasqueSymptomes(8, SemainesDiag({6})), 0u);
    EXPECT_TRUE(g->GetSemainesJoursFeries(8).EstVide());
    EXPECT_TRUE(g->GetSemainesConflits(8).EstVide());
  }
  EXPECT_TRUE(d.GetSemainesJoursFeries(8, 0).EstVide());

  // The same place and week with a resource that exists: filed with the resources and in the
  // complete diagnostic, not with the course.
  d.AjouterSymptome(8, SemainesDiag({6}), 4, gardee, true, S::DJourFerie);
  EXPECT_EQ(d.DiagnosticRessources().GetSemainesJoursFeries(8).Bits, SemainesDiag({6}).Bits);
  EXPECT_EQ(d.DiagnosticComplet().GetSemainesJoursFeries(8).Bits, SemainesDiag({6}).Bits);
  EXPECT_TRUE(d.DiagnosticCours().GetSemainesJoursFeries(8).EstVide());
  EXPECT_EQ(d.GetSemainesJoursFeries(8, 0).Bits, SemainesDiag({6}).Bits);
  // DJourFerie stands alone, so the DOccupe tried earlier for the absent resources left no trace
  // in the mask.
  EXPECT_EQ(d.GetMasqueSymptomes(8, SemainesDiag({6})), EnsembleSymptome(S::DJourFerie));
  // The resource is not asked about for a symptom of the course itself.
  d.AjouterSymptome(9, SemainesDiag({6}), 0, supprimee, false, S::DIndispoCours);
  EXPECT_EQ(d.DiagnosticCours().GetMasqueSymptomes(9, SemainesDiag({6})), EnsembleSymptome(S::DIndispoCours));
}

TEST(Diagnostics, WithoutABaseNoResourceExists) {
  // Diagnostics made without a base fall back on the current one, so a base left open by another
  // test would change the result.
  ASSERT_EQ(GetBaseCourante(), nullptr);
  TDiagnostics d(10);
  d.AjouterSymptome(1, SemainesDiag({2}), 0, 1, true, S::DOccupe);
  EXPECT_EQ(d.GetMasqueSymptomes(1, SemainesDiag({2})), 0u);
  // The same call for the course itself is kept, as no resource has to be looked up for it.
  d.AjouterSymptome(1, SemainesDiag({2}), 0, 1, false, S::DOccupe);
  EXPECT_EQ(d.GetSemainesConflits(1, 0).Bits, SemainesDiag({2}).Bits);
}

TEST(Diagnostics, AnOccupationOfTheCourseAndTheFilters) {
  TDiagnostics d(120);
  // The masks have not been set and are empty. Filter 2 keeps the weeks of the first mask and
  // filter 3 those of the second, so both give nothing; filter 1 keeps the weeks outside the
  // first, so week 10 stays.
  d.AjouterSymptome(30, SemainesDiag({10}), 0, 0, false, S::DOccupe);
  EXPECT_EQ(d.DiagnosticCours().GetSemainesConflits(30).Bits, SemainesDiag({10}).Bits);
  EXPECT_TRUE(d.DiagnosticRessources().GetSemainesConflits(30).EstVide());
  EXPECT_EQ(d.GetSemainesConflits(30, 0).Bits, SemainesDiag({10}).Bits);
  EXPECT_TRUE(d.GetSemainesConflits(30, 2).EstVide());  // the first mask is empty
  EXPECT_EQ(d.GetSemainesConflits(30, 1).Bits, SemainesDiag({10}).Bits);
  EXPECT_TRUE(d.GetSemainesConflits(30, 3).EstVide());
  d.SetSecondMasque(SemainesDiag({10, 11}));
  // The second mask now holds 10 and 11, and its common part with the filed week is 10.
  EXPECT_EQ(d.GetSemainesBloquees(30, 3).Bits, SemainesDiag({10}).Bits);
  EXPECT_TRUE(d.GetSemainesFeriees(30, 3).EstVide());
}

TEST(Diagnostics, FilterTable) {
  TDiagnostics d(4);
  d.SetPremierMasque(SemainesDiag({1, 2, 3, 60}));
  d.SetSecondMasque(SemainesDiag({3, 4, 0}));
  // Weeks 0, 53 and 60 show which filters cut to 1 to 52. Filter 1 drops 2, 3 and 60 as members of
  // the first mask, then 0 and 53 as no weeks, and leaves 4 and 52. Filter 3 drops 0 although the
  // second mask contains it. Filters 0, 4 and -1 return the weeks untouched, even those three.
  const TypeDomaine w = SemainesDiag({0, 2, 3, 4, 52, 53, 60});
  const std::vector<std::pair<int32_t, TypeDomaine>> cas = {
      {1, SemainesDiag({4, 52})}, {2, SemainesDiag({2, 3})}, {3, SemainesDiag({3, 4})},
      {0, w},                     {4, w},                    {-1, w},
  };
  for (const auto& [filtre, attendu] : cas) EXPECT_EQ(d.FiltrerSemaines(w, filtre).Bits, attendu.Bits) << filtre;
}

TEST(Diagnostics, EmptyWeeksRecordNothing) {
  TBaseDiagnostics b;
  const uint32_t r = b.CreerRessource();
  TDiagnostics d(120, b.base.get());
  for (bool ressource : {false, true})
    for (const TypeDomaine& w : {TypeDomaine{}, SemainesDiag({0, 53, 60})})
      d.AjouterSymptome(7, w, 0, r, ressource, S::DOccupe);
  // All 64 bits are asked for, so a symptom filed under any week, valid or not, would show.
  EXPECT_EQ(d.DiagnosticComplet().GetMasqueSymptomes(7, TypeDomaine{~uint64_t{0}}), 0u);
  EXPECT_TRUE(d.DiagnosticComplet().GetSemainesConflits(7).EstVide());
  // The free function does the same, and nothing without diagnostics.
  AjouterSymptomeDiagnostics(&d, 7, TypeDomaine{}, 0, 0, false, S::DOccupe);
  AjouterSymptomeDiagnostics(nullptr, 7, SemainesDiag({1}), 0, 0, false, S::DOccupe);
  // The one call that must record something; it shows that the two before were ignored for their
  // arguments and not because the function does nothing.
  AjouterSymptomeDiagnostics(&d, 7, SemainesDiag({1}), 0, 0, false, S::DOccupe);
  EXPECT_EQ(d.GetSemainesConflits(7, 0).Bits, SemainesDiag({1}).Bits);
}

TEST(Diagnostics, PlacesBeyondTheCountAreIgnored) {
  TDiagnostics d(6);
  EXPECT_EQ(d.NombrePlaces(), 6u);
  // The valid places are 0 to 5. Besides the first ones past the end, the list has negative and
  // very large numbers, where an index computed before the check could overflow or land on a valid
  // place.
  for (int32_t p : {6, 7, -1, 1 << 30, INT32_MIN}) {
    d.AjouterSymptome(p, SemainesDiag({1}), 0, 0, false, S::DJourFerie);
    EXPECT_TRUE(d.GetSemainesJoursFeries(p, 0).EstVide()) << p;
    EXPECT_EQ(d.GetMasqueSymptomes(p, SemainesDiag({1})), 0u) << p;
  }
  // None of the ignored calls may have been filed under a valid place instead.
  for (int32_t p = 0; p < 6; ++p) EXPECT_TRUE(d.GetSemainesJoursFeries(p, 0).EstVide()) << p;
  d.AjouterSymptome(5, SemainesDiag({1}), 0, 0, false, S::DJourFerie);
  EXPECT_EQ(d.GetSemainesJoursFeries(5, 0).Bits, SemainesDiag({1}).Bits);
  // With no places at all, even place 0 is beyond the count.
  TDiagnostics vide(0);
  vide.AjouterSymptome(0, SemainesDiag({1}), 0, 0, false, S::DOccupe);
  EXPECT_TRUE(vide.GetSemainesConflits(0, 0).EstVide());
}

TEST(Diagnostics, ResetEmptiesTheThreeAndKeepsTheMasks) {
  TBaseDiagnostics b;
  const uint32_t r = b.CreerRessource();
  TDiagnostics d(50, b.base.get());
  // This call sets the two masks; the reset below has to leave them alone.
  d.InitialiserCours(false, SemainesDiag({1}), SemainesDiag({2}));
  // Symptoms are put on the last place and on the first, so that a reset that misses either end is
  // seen.
  d.AjouterSymptome(49, SemainesDiag({1, 2}), 0, 0, false, S::DOccupe);
  d.AjouterSymptome(0, SemainesDiag({1, 2}), 3, r, true, S::DJourFerie);
  for (bool pere : {false, true}) {
    d.Reinitialiser(pere);
    for (const TDiagnostic* g : {&d.DiagnosticCours(), &d.DiagnosticRessources(), &d.DiagnosticComplet()})
      for (int32_t p : {0, 49}) {
        EXPECT_EQ(g->GetMasqueSymptomes(p, SemainesDiag({1, 2})), 0u);
        EXPECT_TRUE(g->GetSemainesConflits(p).EstVide());
        EXPECT_TRUE(g->GetSemainesJoursFeries(p).EstVide());
      }
    EXPECT_EQ(d.PremierMasque().Bits, SemainesDiag({1}).Bits);
    EXPECT_EQ(d.SecondMasque().Bits, SemainesDiag({2}).Bits);
  }
  // InitialiserCours, unlike the reset, replaces both masks; the number of places stays at 50.
  d.InitialiserCours(true, SemainesDiag({5}), SemainesDiag({6}));
  EXPECT_EQ(d.PremierMasque().Bits, SemainesDiag({5}).Bits);
  EXPECT_EQ(d.SecondMasque().Bits, SemainesDiag({6}).Bits);
  EXPECT_EQ(d.NombrePlaces(), 50u);
}

// Random symptoms against a plain model: (diagnostic, place, week, kind)
// quadruples; diagnostic 0 the course's, 1 the resources', 2 the complete.
TEST(Diagnostics, RandomSymptomsAgainstAPlainModel) {
  TBaseDiagnostics b;
  const uint32_t r1 = b.CreerRessource(), r2 = b.CreerRessource();
  b.SupprimerRessource(r2);
  constexpr int32_t kPlaces = 24;
  TDiagnostics d(kPlaces, b.base.get());
  std::set<std::tuple<int, int32_t, int, int>> modele;
  // The seed is fixed, so a failure comes back the same on the next run.
  std::mt19937_64 alea(37);
  for (int i = 0; i < 3000; ++i) {
    // Places run from -2 to 25 while 0 to 23 exist, so some calls miss at either end.
    const int32_t place = static_cast<int32_t>(alea() % (kPlaces + 4)) - 2;
    // Three random words combined leave each bit set one time in eight, about eight weeks a call,
    // some of them outside 1 to 52.
    const TypeDomaine w{alea() & alea() & alea()};
    const auto k = static_cast<int>(alea() % kNombreSymptomes);
    const bool ressource = alea() % 2;
    const uint32_t qui = alea() % 3 == 0 ? r2 : r1;
    d.AjouterSymptome(place, w, 0, qui, ressource, static_cast<S>(k));
    // The model states the rules for being ignored in one line: a place out of range, kind 0, or a
    // resource symptom for the deleted resource. A symptom of the course counts even when it names
    // r2.
    if (place < 0 || place >= kPlaces || k == 0 || (ressource && qui == r2)) continue;
    for (int s = 1; s <= 52; ++s)
      if (w.Bits >> s & 1)
        for (int g : {ressource ? 1 : 0, 2}) modele.insert({g, place, s, k});
  }
  const std::array<const TDiagnostic*, 3> diagnostics = {&d.DiagnosticCours(), &d.DiagnosticRessources(),
                                                         &d.DiagnosticComplet()};
  const std::set<int> horsConflits = {0, 7, 9, 10, 11, 12, 13, 15, 16, 17, 24, 25, 26, 27};
  // The masks may be set after the symptoms, because they are applied when weeks are read and not
  // when they are filed.
  d.SetPremierMasque(TypeDomaine{alea()});
  d.SetSecondMasque(TypeDomaine{alea()});
  for (int32_t p = 0; p < kPlaces; ++p) {
    std::array<uint64_t, 3> feries{}, conflits{};
    // 53 entries allow week 52 as an index; entry 0 stays empty.
    std::array<std::array<TypeSymptomes, 53>, 3> parSemaine{};
    for (const auto& [g, place, s, k] : modele) {
      if (place != p) continue;
      if (k == 15) feries[static_cast<size_t>(g)] |= uint64_t{1} << s;
      if (!horsConflits.count(k)) conflits[static_cast<size_t>(g)] |= uint64_t{1} << s;
      parSemaine[static_cast<size_t>(g)][static_cast<size_t>(s)] |= 1u << k;
    }
    for (size_t g = 0; g < 3; ++g) {
      EXPECT_EQ(diagnostics[g]->GetSemainesJoursFeries(p).Bits, feries[g]) << g << " " << p;
      EXPECT_EQ(diagnostics[g]->GetSemainesConflits(p).Bits, conflits[g]) << g << " " << p;
      for (int essai = 0; essai < 8; ++essai) {
        const TypeDomaine w{alea() & alea()};
        TypeSymptomes attendu = 0;
        // Weeks of w outside 1 to 52 add nothing to the expected mask, as they were never filed.
        for (int s = 1; s <= 52; ++s)
          if (w.Bits >> s & 1) attendu |= parSemaine[g][static_cast<size_t>(s)];
        EXPECT_EQ(diagnostics[g]->GetMasqueSymptomes(p, w), attendu) << g << " " << p;
      }
    }
    for (int32_t f = 0; f <= 3; ++f) {
      // A filtered answer is the union of the course's and the resources' weeks, cut by the
      // filter. FiltrerSemaines is used on both sides here; its own results are checked in
      // FilterTable.
      EXPECT_EQ(d.GetSemainesJoursFeries(p, f).Bits, d.FiltrerSemaines(TypeDomaine{feries[0] | feries[1]}, f).Bits);
      EXPECT_EQ(d.GetSemainesConflits(p, f).Bits, d.FiltrerSemaines(TypeDomaine{conflits[0] | conflits[1]}, f).Bits);
    }
  }
}

TEST(Diagnostics, TheBaseDiagnosticsFollowTheGrid) {
  EXPECT_EQ(DiagnosticsDe(nullptr), nullptr);
  TBaseDiagnostics b;
  TSupNetBase* base = b.base.get();
  TDiagnostics* d = DiagnosticsDe(base);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->NombrePlaces(), static_cast<uint32_t>(GrilleDe(base)->NbPlacesParSemaine()));
  d->AjouterSymptome(3, SemainesDiag({4}), 0, 0, false, S::DOccupe);
  // While the grid stays the same, each call returns the same object, with the symptoms filed in
  // it.
  EXPECT_EQ(DiagnosticsDe(base), d);
  EXPECT_EQ(DiagnosticsDe(base)->GetSemainesConflits(3, 0).Bits, SemainesDiag({4}).Bits);

  // A grid of 10 places a day: new diagnostics, empty, of the new count.
  TGrille* grille = GrilleDe(base);
  grille->SetNbHeuresParJour(5);
  grille->SetNbPlacesParJour(10);
  // The setters come first, then the recalculation that brings the week up to date: 6 times 10
  // places give the 60 expected below.
  grille->RecalculerGrille(6);
  TDiagnostics* refaits = DiagnosticsDe(base);
  // From here the test uses the pointer just returned and no longer d, which belongs to the former
  // grid.
  ASSERT_NE(refaits, nullptr);
  EXPECT_EQ(refaits->NombrePlaces(), 60u);
  EXPECT_TRUE(refaits->GetSemainesConflits(3, 0).EstVide());
  refaits->AjouterSymptome(59, SemainesDiag({4}), 0, 0, false, S::DOccupe);
  // Place 59 is the last one of the new grid, so 60 has to be ignored.
  refaits->AjouterSymptome(60, SemainesDiag({4}), 0, 0, false, S::DOccupe);
  EXPECT_EQ(refaits->GetSemainesConflits(59, 0).Bits, SemainesDiag({4}).Bits);
  EXPECT_TRUE(refaits->GetSemainesConflits(60, 0).EstVide());

  // Resource symptoms are checked against this base's resources.
  const uint32_t r = b.CreerRessource();
  refaits->AjouterSymptome(1, SemainesDiag({4}), 0, r, true, S::DOccupe);
  EXPECT_EQ(refaits->DiagnosticRessources().GetSemainesConflits(1).Bits, SemainesDiag({4}).Bits);

  // Freeing clears the pointer in the context, and the next DiagnosticsDe makes new diagnostics.
  LibererDiagnostics(base);
  EXPECT_EQ(base->Contexte().Diagnostics(), nullptr);
  EXPECT_NE(DiagnosticsDe(base), nullptr);
  base->LibererParametresBase();
  // Once the parameters are freed DiagnosticsDe returns null, and it must not leave an object in
  // the context either.
  EXPECT_EQ(DiagnosticsDe(base), nullptr);
  EXPECT_EQ(base->Contexte().Diagnostics(), nullptr);
}

// Diagnostics made without a base ask the current base about resources.
TEST(Diagnostics, OfTheCurrentBase) {
  // The class has to be chosen before the application is asked for, as it decides which
  // application, and so which base, the test gets.
  ASSERT_TRUE(DefinirClasseApplication(TApplicationBaseModeleEssai::ClasseStatique()));
  ASSERT_NE(GetApplicationQuorv(), nullptr);
  auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
  ASSERT_NE(base, nullptr);
  TNetXi* t = base->ChercherTable("RESSOURCE");
  // A zeroed record of the size the table gives is enough here: one resource is created, so its
  // empty names clash with no other.
  std::vector<uint8_t> enregistrement(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
  uint32_t r = 0;
  Ref<IResultat> echec(t->CreerArticle(enregistrement.data(), r));
  EXPECT_EQ(echec.get(), nullptr);
  // No base is passed, so the resource is looked up in the current one. If it were not found, the
  // symptom would be dropped and the next check would fail.
  TDiagnostics privees(8);
  privees.AjouterSymptome(2, SemainesDiag({9}), 0, r, true, S::DIndispoRessource);
  EXPECT_EQ(privees.DiagnosticRessources().GetSemainesConflits(2).Bits, SemainesDiag({9}).Bits);
  EXPECT_EQ(GetDiagnostics(), DiagnosticsDe(base));
  EXPECT_NE(GetDiagnostics(), nullptr);
  // The application is ended before its class is put back. The tests that need no current base,
  // such as WithoutABaseNoResourceExists, depend on this cleanup.
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
}

}  // namespace
}  // namespace tq

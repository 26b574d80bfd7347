// The evaluation of a course with a scripted constraint kind (per place, the
// weeks blocked by the course, by a resource or by a holiday, and a value
// per week), in both engines: diagnosis and values of a place, the choice
// of weeks and the search of the best place against a Python model of the
// scores; the threshold pattern on real cousins; the course evaluator's
// slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/tests/reference_python.h"
#include "evaluator/engine/evaluation.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/reference/evaluation_reference.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/tests/planning_occupations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Per place: each week's category (0 free, 2 course, 3 resource, 4
// holiday), its total and its bonus count.
struct TScriptPlace {
  int Categories[52] = {};
  int32_t Totaux[52] = {};
  int Bonus[52] = {};
  // Widened to 64 bits before the sum: with a total of 2147483647 and 3 bonuses the value is
  // 2147486647, which a 32-bit int cannot hold. Week 1 is at index 0 of the arrays.
  int64_t Valeur(int semaine) const { return int64_t(Totaux[semaine - 1]) + 1000 * Bonus[semaine - 1]; }
};

// A category other than 2 or 3, even 0, falls through to the holiday symptom, so callers must pass
// 2, 3 or 4 only.
TypeSymptome SymptomeDeCategorie(int c) {
  return c == 2 ? TypeSymptome::DIndispoCours : c == 3 ? TypeSymptome::DOccupe : TypeSymptome::DJourFerie;
}

// Week k is bit k of the domain, while the arrays hold it at k - 1; bit 0 stays clear. The result
// keeps only the weeks that are also in dans.
TypeDomaine SemainesDeCategorie(const TScriptPlace& s, int c, const TypeDomaine& dans) {
  TypeDomaine w;
  for (int k = 1; k <= 52; ++k)
    if (s.Categories[k - 1] == c) w.Bits |= uint64_t{1} << k;
  return InterDomaines(w, dans);
}

// What the tests ask of either engine.
struct EvaluationEnProduction {
  using Contrainte = TContrainteEval;
  using Seuil = TContrainteSeuilStd;
  using Contexte = TContexteEvalCours;
  using Cousin = TCousinageTQ;
  using Diagnostic = TDiagnosticPlace;
  using Valeur = TValeurPlaceCours;
  using Evaluation = TEvaluationCours;
  using DomaineParPlace = TypeDomaineParPlace;
  // Both engine adapters expose the same type names and static functions, so the typed tests
  // compile against either. A member added to one for use in a typed test is needed in the other
  // too.
  static std::unique_ptr<Evaluation> Creer(uint32_t cours, int32_t jours, int32_t heures, const TypeDomaine& domaine,
                                           int32_t duree) {
    return std::make_unique<TEvaluationCours>(std::make_unique<TContexteEvalCours>(
        std::make_unique<TContexteMasterTQ>(jours, domaine, heures), duree, cours));
  }
  // The tests pass a bare pointer from new to either engine; here it is wrapped at once, so the
  // evaluation becomes its owner.
  static void Ajouter(Evaluation& e, Contrainte* c) { e.AjouterContrainte(std::unique_ptr<Contrainte>(c)); }
  static void Symptome(Diagnostic& d, TypeSymptome s, const TypeDomaine& w) { d.Ajouter({0, s, w, 0}); }
  // (cause, weeks, obstructing courses) of each entry.
  static std::vector<std::tuple<uint32_t, uint64_t, int32_t>> Entrees(Diagnostic& d) {
    std::vector<std::tuple<uint32_t, uint64_t, int32_t>> l;
    for (const TypeEntreeDiagnostic& e : d.GetListe()) l.emplace_back(e.Cause, e.Domaine.Bits, e.NombreGenants);
    return l;
  }
};

struct EvaluationEnReference {
  using Contrainte = reference::TContrainteEval;
  using Seuil = reference::TContrainteSeuilStd;
  using Contexte = reference::TContexteEvalCours;
  using Cousin = reference::TCousinageTQ;
  using Diagnostic = reference::TDiagnosticPlace;
  using Valeur = reference::TValeurPlaceCours;
  using Evaluation = reference::TEvaluationCours;
  using DomaineParPlace = reference::TypeDomaineParPlace;
  // Same signature as the production Creer, but the evaluation's constructor takes the context as
  // a raw pointer. The master context takes the days, then the weeks, then the slots per day,
  // unlike the order of the parameters here.
  static std::unique_ptr<Evaluation> Creer(uint32_t cours, int32_t jours, int32_t heures, const TypeDomaine& domaine,
                                           int32_t duree) {
    return std::make_unique<Evaluation>(new reference::TContexteEvalCours(
        std::make_unique<reference::TContexteMasterTQ>(jours, domaine, heures), duree, cours));
  }
  static void Ajouter(Evaluation& e, Contrainte* c) { e.AjouterContrainte(c); }
  // Only the symptom and the weeks are set; the other fields keep what default construction gives
  // them.
  static void Symptome(Diagnostic& d, TypeSymptome s, const TypeDomaine& w) {
    reference::TypeDiagnostic e;
    e.Symptome = s;
    e.Domaine = w;
    d.Ajouter(e);
  }
  // The reference fills a list given by the caller instead of returning one. Both engines are
  // brought to the same tuples so that one set of expectations serves the two.
  static std::vector<std::tuple<uint32_t, uint64_t, int32_t>> Entrees(Diagnostic& d) {
    reference::TypeListeDiagnostics liste;
    d.GetListe(liste);
    std::vector<std::tuple<uint32_t, uint64_t, int32_t>> l;
    for (const reference::TypeDiagnostic& e : liste) l.emplace_back(e.Cause, e.Domaine.Bits, e.NombreGenants);
    return l;
  }
};

// Keeps references to the script and to the call counter, not copies. A test can therefore change
// a place after adding the constraint and see the change at the next call, but both objects must
// live as long as the evaluation is being asked.
template <class M>
class TContrainteScriptee : public M::Contrainte {
 public:
  TContrainteScriptee(const std::vector<TScriptPlace>& script, int32_t heures, int& appels)
      : script_(script), heures_(heures), appels_(appels) {}
  // Only this method counts its calls; Valoriser does not, so the counter tells how often a
  // diagnosis was asked.
  void Evaluer(const TypePlace& p, typename M::Diagnostic& d) override {
    ++appels_;
    // The script is laid out day after day: with 3 slots a day, place (1, 2) is entry 1 * 3 + 2 =
    // 5. heures_ must be the number of slots per day that the evaluation was created with.
    const TScriptPlace& s = script_[static_cast<size_t>(p.Jour * heures_ + p.Heure)];
    // One entry per category that has weeks within the diagnosed domain. A category without weeks
    // there adds nothing, so the number of entries equals the number of categories met.
    for (int c : {2, 3, 4}) {
      const TypeDomaine w = SemainesDeCategorie(s, c, d.DomaineDiagnostic);
      if (!w.EstVide()) M::Symptome(d, SymptomeDeCategorie(c), w);
    }
  }
  void Valoriser(const TypePlace& p, typename M::Valeur& v) override {
    const TScriptPlace& s = script_[static_cast<size_t>(p.Jour * heures_ + p.Heure)];
    v.AjouterValeurs(s.Totaux, kLigneTotal, TypeDomaine{kSemainesValides});
    // The bonus count is given in layers, since one call adds at most one bonus to a week. A week
    // with Bonus 2 is in the masks for b = 1 and b = 2 but not for b = 3, so it receives two. The
    // bound 3 matches the largest count that Tirer draws.
    for (int b = 1; b <= 3; ++b) {
      TypeDomaine w;
      for (int k = 1; k <= 52; ++k)
        if (s.Bonus[k - 1] >= b) w.Bits |= uint64_t{1} << k;
      v.AjouterMalusBonus({}, w);
    }
  }

 private:
  const std::vector<TScriptPlace>& script_;
  int32_t heures_;
  int& appels_;
};

// Lower case, without prefix or padding. The answers are compared with the Python model's lines as
// text, so this form must stay the one the model prints.
std::string Hex(uint64_t x) {
  std::ostringstream o;
  o << std::hex << x;
  return o.str();
}

// The 52 categories, then the 52 values, each with a space in front, so the text can be appended
// directly to a question line or to another place's text.
std::string TextePlace(const TScriptPlace& s) {
  std::ostringstream o;
  for (int c : s.Categories) o << ' ' << c;
  for (int k = 1; k <= 52; ++k) o << ' ' << s.Valeur(k);
  return o.str();
}

class EvaluationCours : public EssaiPlanningOccupations {
 protected:
  // The half-board slot that starts are drawn to, -1 without.
  int64_t PlaceDemiPension() const {
    // Gives a null pointer when the settings hold no such entry or one of another type; the
    // function then answers -1, as it does when the grouping is switched off.
    const auto* dp = dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
    return dp && dp->RegroupementAutourDP() ? int64_t{dp->PlaceDemiJournee()} : -1;
  }
  // Draws one place. The generator is shared by the whole test, so adding, removing or moving a
  // draw here changes every later case of that test.
  TScriptPlace Tirer(std::mt19937& aleas, bool grandes) {
    TScriptPlace s;
    // Sets how crowded the place is: 0 to 3 gives a threshold of 0, 8, 16 or 25 weeks in a hundred
    // blocked. About a quarter of the places thus have no blocked week at all.
    const int bloques = static_cast<int>(aleas() % 4);
    for (int k = 0; k < 52; ++k) {
      const uint32_t t = aleas() % 100;
      s.Categories[k] = t < static_cast<uint32_t>(25 * bloques / 3) ? static_cast<int>(2 + aleas() % 3) : 0;
      // With grandes, about one week in four gets a total within 4 of the largest int32, to
      // exercise sums that go beyond 32 bits. The other totals lie between -1000 and 1000.
      s.Totaux[k] = grandes && aleas() % 4 == 0 ? 2147483647 - static_cast<int32_t>(aleas() % 5)
                                                 : static_cast<int32_t>(aleas() % 2001) - 1000;
      s.Bonus[k] = grandes ? static_cast<int>(aleas() % 4) : 0;
    }
    return s;
  }
};

template <class M>
class EvaluationMoteurs : public EvaluationCours {
 protected:
  // A duration of 0 means the course's own, read back from the base, so the starts fit the course
  // that the test has just stored.
  std::unique_ptr<typename M::Evaluation> Evaluation(uint32_t cours, int32_t jours, int32_t heures,
                                                     const TypeDomaine& domaine, int32_t duree = 0) {
    TypeCoursMemoire c;
    TCours::Lire(cours, c);
    return M::Creer(cours, jours, heures, domaine, duree ? duree : static_cast<int32_t>(c.Duree));
  }
  void Scripter(typename M::Evaluation& e, const std::vector<TScriptPlace>& script, int32_t heures, int& appels) {
    M::Ajouter(e, new TContrainteScriptee<M>(script, heures, appels));
  }
};

// Makes the engine's name, rather than an index, appear in the names of the typed tests.
struct NomMoteurEvaluation {
  template <class M>
  static std::string GetName(int) {
    return std::is_same_v<M, EvaluationEnProduction> ? "Production" : "Reference";
  }
};
using Moteurs = ::testing::Types<EvaluationEnProduction, EvaluationEnReference>;
TYPED_TEST_SUITE(EvaluationMoteurs, Moteurs, NomMoteurEvaluation);

TYPED_TEST(EvaluationMoteurs, APlaceOutsideTheStartsIsOffTheGridAndNoConstraintIsAsked) {
  using M = TypeParam;
  // On days of 3 slots, a course of 2 slots can start at slots 0 and 1 only; slot 2 would run past
  // the end of the day.
  const uint32_t c = this->Cours({.place = 0, .duree = 2, .etat = Pose, .semaines = SemainesEval({1, 2})});
  auto e = this->Evaluation(c, 2, 3, SemainesEval({1, 2, 3}));
  std::vector<TScriptPlace> script(6);
  script[1].Categories[1] = 3;  // week 2 taken at (0, 1)
  int appels = 0;
  this->Scripter(*e, script, 3, appels);
  std::unique_ptr<typename M::Diagnostic> d(e->CreerDiagnostic());
  EXPECT_FALSE(e->EvaluerPlace({0, 2}, *d)) << "a 2-slot course cannot start on the last slot";
  EXPECT_EQ(d->Symptomes, EnsembleSymptome(TypeSymptome::DHorsGrille));
  EXPECT_EQ(appels, 0);
  // The answer is true although week 2 is taken: it says that the place is a possible start, not
  // that it is free. The diagnostic is reused as it is, so the single entry expected below also
  // shows that the off-grid answer before it leaves no entry behind.
  EXPECT_TRUE(e->EvaluerPlace({0, 1}, *d));
  EXPECT_EQ(appels, 1);
  const auto entrees = M::Entrees(*d);
  ASSERT_EQ(entrees.size(), 1u);
  EXPECT_EQ(std::get<1>(entrees[0]), SemainesEval({2}).Bits);
  // No week left to diagnose: nothing asked, the answer is still the rectangle's.
  d->DomaineInitial = {};
  d->Vider();
  EXPECT_TRUE(e->EvaluerPlace({0, 0}, *d, true));
  EXPECT_FALSE(e->EvaluerPlace({1, 2}, *d, true));
  EXPECT_EQ(d->Nombre(), 0);
  EXPECT_EQ(appels, 1);
  // Values only within the starts.
  std::unique_ptr<typename M::Valeur> v(e->CreerValeur());
  // Place (0, 2) has a value in the script but is no start, so it must not reach the total line.
  // The same value at (0, 0) does, which shows that the zero came from the place and not from the
  // script.
  script[2].Totaux[0] = 7;
  e->ValoriserPlace({0, 2}, *v);
  EXPECT_EQ(v->Ligne(kLigneTotal, 1), 0);
  script[0].Totaux[0] = 7;
  e->ValoriserPlace({0, 0}, *v);
  EXPECT_EQ(v->Ligne(kLigneTotal, 1), 7);
}

// Random places, mobile and fixed courses, against the Python model; a
// week of a blocking category can outscore the impossible bound when its
// value is near MaxInt.
TYPED_TEST(EvaluationMoteurs, TheChoiceOfWeeksFollowsTheScores) {
  // The seed is fixed, so a failing question number can be met again. The questions are written
  // from the values actually drawn, so the model does not have to replay the generator.
  std::mt19937 aleas(72);
  std::ostringstream questions;
  std::vector<std::string> obtenus;
  // Records whether the special case was really met among the random ones; it is checked after the
  // loop.
  bool auDessusDeLaBorne = false;
  for (int n = 0; n < 200; ++n) {
    // Odd cases are mobile, and half of those (1, 5, 9...) are child courses. A child is therefore
    // always mobile here, and the even cases are fixed simple courses.
    const bool mobile = n % 2 == 1, fils = n % 4 == 1;
    // The two draws are combined with "and", so about one week in four is placed. A draw has 32
    // bits, so only weeks up to 31 can come out.
    const TypeDomaine placees{aleas() & aleas() & kSemainesValides};
    const uint32_t nombre = 1 + aleas() % 8;
    const uint32_t c = this->Cours({.place = 0, .etat = Pose, .semaines = placees,
                                    .parente = fils ? uint8_t{CoursFils} : uint8_t{CoursSimple},
                                    .souhaitees = TypeDomaine{kSemainesValides}, .mobile = uint8_t{mobile},
                                    .nombreSemaines = nombre});
    const TypeDomaine domaine{(uint64_t(aleas()) << 32 | aleas()) & kSemainesValides};
    // The third draw makes the low weeks denser: about three in four are requested there, against
    // one in two for the high ones.
    const TypeDomaine demandees{(uint64_t(aleas()) << 32 | aleas() | aleas()) & kSemainesValides};
    auto e = this->Evaluation(c, 1, 1, domaine);
    std::vector<TScriptPlace> script{this->Tirer(aleas, n % 3 == 0)};
    if (n == 1) {
      // Mobile: a category-2 week scoring above -2^31 is not impossible.
      script[0].Categories[0] = 2;
      // Case 1 is not a multiple of 3, so Tirer gave it ordinary values. These lines bring week 1
      // to 2147483647 + 3000 = 2147486647 while its category stays blocking.
      script[0].Totaux[0] = 2147483647;
      script[0].Bonus[0] = 3;
    }
    int appels = 0;
    this->Scripter(*e, script, 1, appels);
    TypeDomaine choisies, impossibles;
    // The requested weeks are passed whole, whereas the question gives the model their
    // intersection with the evaluation's domain. The engine must therefore do that restriction
    // itself for the answers to agree.
    e->ChoisirDomaine({0, 0}, demandees, choisies, impossibles, false);
    obtenus.push_back(Hex(choisies.Bits) + " " + Hex(impossibles.Bits));
    for (int k = 1; k <= 52; ++k)
      auDessusDeLaBorne |= mobile && (demandees.Bits & domaine.Bits) >> k & 1 && script[0].Categories[k - 1] == 2 &&
                           script[0].Valeur(k) > 2147483647 - 100000 && !(impossibles.Bits >> k & 1);
    // Only a mobile child course prefers weeks, and they are the ones where it is already placed;
    // in the other cases the set must be empty.
    EXPECT_EQ(e->SemainesPreferees().Bits, mobile && fils ? placees.Bits : 0) << n;
    questions << "choix " << Hex(demandees.Bits & domaine.Bits) << ' ' << mobile << ' ' << nombre << ' '
              << Hex(e->SemainesPreferees().Bits) << TextePlace(script[0]) << '\n';
  }
  // Without this check, a change to the draws could remove the case and the test would still pass.
  EXPECT_TRUE(auDessusDeLaBorne) << "the questions hold a category-2 week above the bound";
  // The questions go to the script in a single call, and it answers one line for each in the same
  // order.
  const auto attendus = LignesPython("choix_semaines.py", "", questions.str(), "evaluator/tests/tools");
  // The sizes must be equal before the loop indexes both lists; a missing answer stops the test
  // here.
  ASSERT_EQ(attendus.size(), obtenus.size());
  for (size_t i = 0; i < obtenus.size(); ++i) EXPECT_EQ(obtenus[i], attendus[i]) << "question " << i;
}

TYPED_TEST(EvaluationMoteurs, TheSearchTakesTheBestCandidateInWalkOrder) {
  using M = TypeParam;
  constexpr int32_t jours = 2, heures = 3, places = jours * heures;
  std::mt19937 aleas(7272);
  std::ostringstream questions;
  std::vector<std::string> obtenus;
  for (int n = 0; n < 120; ++n) {
    const bool mobile = n % 2 == 1;
    const uint32_t nombre = 1 + aleas() % 6;
    // Draws 0 to 6 for 6 places. The value 6 lies outside the grid and is written as -1 in the
    // question, so the search is also tried for a course without a current place in it.
    const uint32_t placeCours = aleas() % (places + 1);
    const uint32_t c = this->Cours({.place = placeCours, .etat = Pose, .semaines = SemainesEval({1, 2, 3}),
                                    .parente = n % 4 == 1 ? uint8_t{CoursFils} : uint8_t{CoursSimple},
                                    .souhaitees = TypeDomaine{kSemainesValides}, .mobile = uint8_t{mobile},
                                    .nombreSemaines = nombre});
    auto e = this->Evaluation(c, jours, heures, TypeDomaine{kSemainesValides});
    std::vector<TScriptPlace> script;
    // Equal places now and then: the first in walk order must win.
    for (int q = 0; q < places; ++q)
      script.push_back(q > 0 && aleas() % 3 == 0 ? script.back() : this->Tirer(aleas, n % 5 == 0));
    int appels = 0;
    this->Scripter(*e, script, heures, appels);
    // Every 17th case, from 0 on, requests no week at all; the block after the search checks that
    // nothing is then found.
    const TypeDomaine demandees{n % 17 == 0 ? 0 : (uint64_t(aleas()) << 32 | aleas()) & kSemainesValides};
    const int32_t requis = static_cast<int32_t>(aleas() % 8);
    // Filled in ascending order and possibly empty. An empty list is written as "-" in the
    // question, so the fields after it keep their position.
    std::vector<int32_t> preferes;
    for (int q = 0; q < places; ++q)
      if (aleas() % 5 == 0) preferes.push_back(q);
    typename M::DomaineParPlace choisies, impossibles;
    // The two tables are prepared on the same rectangle of starts that the evaluation uses, since
    // they hold one set of weeks per start.
    choisies.Initialiser(e->Contexte().RectangleDebuts);
    impossibles.Initialiser(e->Contexte().RectangleDebuts);
    TypeDomaine semaines;
    TypePlace place;
    // The last argument varies with n but is not written in the question: the expected result is
    // the same whichever value it has.
    const bool trouve = e->RechercherMeilleurePlace(demandees, requis, nullptr, &impossibles, &choisies, semaines,
                                                    place, preferes, n % 3 == 0);
    // The number of required weeks passed to the search must not remain on the evaluation, where
    // it could affect a later call.
    EXPECT_EQ(e->NombreSemainesRequis, 0);
    // One line per search: found or not, the place's index or -1 for none, and the weeks in
    // hexadecimal. It must match the model's text exactly.
    obtenus.push_back(std::to_string(trouve) + " " + std::to_string(EstPlaceNulle(place) ? -1 : place.Jour * heures + place.Heure) +
                      " " + Hex(semaines.Bits));
    if (demandees.EstVide()) {
      EXPECT_FALSE(trouve);
      EXPECT_TRUE(EstPlaceNulle(place));
      EXPECT_TRUE(semaines.EstVide());
    }
    // The per-place tables hold each place's choice.
    if (!EstPlaceNulle(place)) {
      EXPECT_EQ(choisies.GetDomaine(place).Bits, semaines.Bits);
    }
    std::string liste;
    for (int32_t q : preferes) liste += (liste.empty() ? "" : ",") + std::to_string(q);
    // The order of these fields is the format that the model reads: the request, the course's own
    // data, the favoured places, the grid, then the places one after another.
    questions << "recherche " << Hex(demandees.Bits) << ' ' << requis << ' ' << mobile << ' ' << nombre << ' '
              << Hex(e->SemainesPreferees().Bits) << ' ' << (placeCours < places ? int(placeCours) : -1) << ' '
              << (liste.empty() ? "-" : liste) << ' ' << this->PlaceDemiPension() << ' ' << places << ' ' << heures;
    for (const TScriptPlace& s : script) questions << TextePlace(s);
    questions << '\n';
  }
  const auto attendus = LignesPython("choix_semaines.py", "", questions.str(), "evaluator/tests/tools");
  ASSERT_EQ(attendus.size(), obtenus.size());
  for (size_t i = 0; i < obtenus.size(); ++i) EXPECT_EQ(obtenus[i], attendus[i]) << "question " << i;
}

// A threshold kind on the teacher's cousins: more than Seuil slots at a
// place is too many.
template <class M>
class TContrainteSeuilEssai : public M::Seuil {
 public:
  // The threshold is the same for each relation, so the cases below differ only by the value given
  // here and by the weeks recorded.
  explicit TContrainteSeuilEssai(int32_t seuil) : seuil_(seuil) {}
  void RetirerCousin(const typename M::Cousin&) override {}
  int32_t Seuil(uint32_t, typename M::Contexte&) override { return seuil_; }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureJourRessource; }

 private:
  int32_t seuil_;
};

TYPED_TEST(EvaluationMoteurs, TheThresholdPatternCountsCousinsAtTheStartsThatOverlapThem) {
  using M = TypeParam;
  const uint32_t prof = this->Ressource(GenreProfesseur, "P"), salle = this->Ressource(GenreSalle, "S");
  // With 22 slots a day, the neighbour placed at 22 + 4 covers slots 4 to 6 of day 1. A course of
  // 2 slots meets it when it starts at slots 3 to 6.
  const uint32_t c = this->Cours({.place = 0, .duree = 2, .etat = APoser, .semaines = SemainesEval({1, 2})});
  const uint32_t rProf = this->Relation(prof, c, SemainesEval({1, 2}));
  this->Relation(salle, c, SemainesEval({1, 2}));
  // A 3-slot neighbour at day 1, slot 4, on both the teacher and the room.
  const uint32_t voisin = this->Cours({.place = 22 + 4, .duree = 3, .etat = Pose, .semaines = SemainesEval({1, 2})});
  this->Relation(prof, voisin, SemainesEval({1, 2}));
  this->Relation(salle, voisin, SemainesEval({1, 2}));
  // What counts is the neighbour's full 3 slots, not the overlap: a start at slot 3 shares only
  // slot 4 with it, yet threshold 2 is exceeded and threshold 3 is not. For -5, taken as it is, a
  // count of 0 would already be too many at the places without a neighbour, where no entry is
  // expected.
  struct Cas {
    const char* quoi;
    int32_t seuil;
    bool enregistre;
    TypeDomaine attendu;
  } cas[] = {
      {"threshold below zero acts as zero", -5, false, SemainesEval({1, 2})},
      {"at the threshold: no entry", 3, false, {}},
      {"just under", 2, false, SemainesEval({1, 2})},
      {"week 2 already recorded for the neighbour", 2, true, SemainesEval({1})},
  };
  for (const Cas& k : cas) {
    auto e = this->Evaluation(c, 5, 22, SemainesEval({1, 2}));
    // The cousins must exist before the constraint is initialised: its key count and its return
    // value depend on them.
    e->Contexte().ConstruireCousins();
    if (k.enregistre)
      for (int h = 3; h <= 6; ++h) e->Contexte().EnregistrerOccupation({1, h}, voisin, SemainesEval({2}));
    // Initialised by hand and never added to the evaluation, so its Evaluer is called directly and
    // no other constraint can add entries.
    auto s = std::make_unique<TContrainteSeuilEssai<M>>(k.seuil);
    ASSERT_TRUE(s->Initialiser(e->Contexte())) << k.quoi;
    // Starts from slot 3 (overlapping slot 4) to slot 6 on day 1.
    EXPECT_EQ(s->Cumuls()->Nombre(), 2) << "one key per relation of the course";
    std::unique_ptr<typename M::Diagnostic> d(e->CreerDiagnostic());
    // The two edges of the overlap from both sides: slot 2 ends just before the neighbour, 3 and 6
    // are the first and last that meet it, 7 starts just after. (0, 4) is the same slot on another
    // day.
    for (const TypePlace& p : {TypePlace{1, 2}, TypePlace{1, 3}, TypePlace{1, 6}, TypePlace{1, 7}, TypePlace{0, 4}}) {
      d->Vider();
      s->Evaluer(p, *d);
      const auto entrees = M::Entrees(*d);
      const bool chevauche = p.Jour == 1 && p.Heure >= 3 && p.Heure <= 6;
      if (!chevauche || k.attendu.EstVide()) {
        EXPECT_EQ(entrees.size(), 0u) << k.quoi << " " << p.Jour << "/" << p.Heure;
        continue;
      }
      // The neighbour shares both the teacher and the room, so each relation gives its own entry;
      // the teacher's is expected first.
      ASSERT_EQ(entrees.size(), 2u) << k.quoi;
      EXPECT_EQ(std::get<0>(entrees[0]), rProf);
      EXPECT_EQ(std::get<1>(entrees[0]), k.attendu.Bits) << k.quoi;
      EXPECT_EQ(std::get<2>(entrees[0]), 1);
    }
  }
  // No cousin: no effect, the constraint is dropped.
  auto e = this->Evaluation(this->Cours({.place = 0, .etat = Pose, .semaines = SemainesEval({1})}), 5, 22,
                            SemainesEval({1}));
  e->Contexte().ConstruireCousins();
  // Even at threshold 0, initialisation must answer false when the course has no cousin to count.
  EXPECT_FALSE(TContrainteSeuilEssai<M>(0).Initialiser(e->Contexte()));
}

// Classes of the slots for the evaluator's test: each counts its calls.
int gRequiertAppels = 0, gCreations = 0;
// Does nothing but tell, through AvecCousins, whether it wants to stay. That is enough to tell
// apart the constraints that are created from those that are kept.
struct TContrainteSansEffet : TContrainteCousins {
  explicit TContrainteSansEffet(bool garder) : garder_(garder) {}
  void Evaluer(const TypePlace&, TDiagnosticPlace&) override {}
  void AjouterCousin(const TCousinageTQ&) override {}
  void RetirerCousin(const TCousinageTQ&) override {}
  bool AvecCousins(TContexteEvalCours&) override { return garder_; }
  bool garder_;
};
const TClasseContrainte kGardee{"gardee",
                                [] {
                                  ++gCreations;
                                  return std::unique_ptr<TContrainteEval>(new TContrainteSansEffet(true));
                                },
                                [](TContexteEvalCours* ctx) {
                                  // Counts the calls of the hook that runs before the cousins are
                                  // built. Marking the relations as required at this point is what
                                  // later brings in the extra cousins checked at the end of each
                                  // case.
                                  ++gRequiertAppels;
                                  EXPECT_EQ(ctx->Cousinages.Nombre(), 0) << "asked before the cousins";
                                  for (TRelationCoursTQ* r : ctx->Relations()) r->Requise = true;
                                  return true;
                                }};
// Has no such hook, so the hook counter moves for kGardee alone. Its constraint is created, then
// dropped because it declines the cousins.
const TClasseContrainte kLaissee{"laissee", [] {
                                   ++gCreations;
                                   return std::unique_ptr<TContrainteEval>(new TContrainteSansEffet(false));
                                 }};

TEST_F(EvaluationCours, TheCourseEvaluatorTakesItsFilledSlotsInOrder) {
  // The kinds' own slots are given back at the end.
  const std::vector<const TClasseContrainte*> avant(ClassesContraintesCours().begin(), ClassesContraintesCours().end());
  for (int rang = 0; rang < kNombreClassesContraintes; ++rang) DeclarerClasseContrainte(rang, nullptr);
  // Ranks 2 to 4 stay empty and must be skipped. The same class sits at ranks 0 and 5, to show
  // that the list of classes to leave out works by occurrence and not by class.
  DeclarerClasseContrainte(0, &kGardee);
  DeclarerClasseContrainte(1, &kLaissee);
  DeclarerClasseContrainte(5, &kGardee);
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  const uint32_t c = Cours({.place = 0, .etat = Pose, .semaines = SemainesEval({1})});
  Relation(prof, c, SemainesEval({1}));
  // Week 9 is outside the studied week 1, so this neighbour can come in only through a required
  // relation.
  const uint32_t voisin = Cours({.place = 3, .etat = Pose, .semaines = SemainesEval({9})});
  Relation(prof, voisin, SemainesEval({9}));
  struct Cas {
    const char* quoi;
    // Each mention removes one filled slot of that class: one kGardee leaves ranks 1 and 5, two
    // remove both, and a third has nothing left to remove.
    std::vector<const TClasseContrainte*> sauf;
    bool leger;
    // classes counts the slots the evaluator retains, gardees the constraints still in the
    // evaluation. With every slot, 3 are created and 2 remain, since kLaissee withdraws.
    int classes, gardees;
  } cas[] = {
      {"every filled slot", {}, false, 3, 2},
      {"the first occurrence left out", {&kGardee}, false, 2, 1},
      {"both left out, and one more than there is", {&kGardee, &kGardee, &kGardee}, false, 1, 0},
      {"the light evaluator", {}, true, 2, 1},
  };
  for (const Cas& k : cas) {
    // The counters are global, so they start again at zero for each case.
    gRequiertAppels = gCreations = 0;
    std::unique_ptr<TEvaluateurCours> ev =
        k.leger ? TEvaluateurCours::CreerLeger() : std::make_unique<TEvaluateurCours>(k.sauf);
    EXPECT_EQ(static_cast<int>(ev->Classes().size()), k.classes) << k.quoi;
    auto e = ev->Evaluer(c, std::make_unique<TContexteMasterTQ>(5, SemainesEval({1}), 22), 0);
    EXPECT_EQ(e->NombreContraintes(), k.gardees) << k.quoi;
    // The dropped constraint counts too: one creation per retained slot, whatever becomes of it
    // afterwards.
    EXPECT_EQ(gCreations, k.classes) << k.quoi;
    EXPECT_EQ(gRequiertAppels, k.gardees) << k.quoi;
    EXPECT_EQ(e->Contexte().Duree, 1) << "duration 0: the course's";
    // Required relations bring the neighbour outside the study as type 2,
    // and the relation itself on the course's weeks outside it (none: type
    // 2 keeps a cousin without weeks).
    EXPECT_EQ(e->Contexte().Cousinages.Liste(kCousinsEnPlus, 0).size(), k.gardees ? 2u : 0u) << k.quoi;
  }
  // The loop above uses EXPECT and not ASSERT, so a failed check still reaches this line and the
  // other tests of the program find their slots as they were.
  for (int rang = 0; rang < kNombreClassesContraintes; ++rang) DeclarerClasseContrainte(rang, avant[size_t(rang)]);
}

// The reference engine's slots: the same order, leave-out and light set.
struct TContrainteReferenceSansEffet : reference::TContrainteCousins {
  explicit TContrainteReferenceSansEffet(bool garder) : garder_(garder) {}
  void Evaluer(const TypePlace&, reference::TDiagnosticPlace&) override {}
  void AjouterCousin(const reference::TCousinageTQ&) override {}
  void RetirerCousin(const reference::TCousinageTQ&) override {}
  bool AvecCousins(reference::TContexteEvalCours&) override { return garder_; }
  bool garder_;
};
// The cast gives the function the base pointer as its return type. These classes have no hook for
// required relations, so the test below checks only the classes, the kept constraints and the
// duration.
const reference::TClasseContrainte kGardeeReference{
    "gardee", [] { return static_cast<reference::TContrainteEval*>(new TContrainteReferenceSansEffet(true)); }};
const reference::TClasseContrainte kLaisseeReference{
    "laissee", [] { return static_cast<reference::TContrainteEval*>(new TContrainteReferenceSansEffet(false)); }};

TEST_F(EvaluationCours, TheReferenceCourseEvaluatorTakesItsFilledSlotsInOrder) {
  // Kept in a variable so that begin and end belong to the same object, even if the function
  // returns a copy.
  const auto slots = reference::ClassesContraintesCours();
  const std::vector<const reference::TClasseContrainte*> avant(slots.begin(), slots.end());
  for (int rang = 0; rang < reference::kNombreClassesContraintes; ++rang)
    reference::DeclarerClasseContrainte(rang, nullptr);
  reference::DeclarerClasseContrainte(0, &kGardeeReference);
  reference::DeclarerClasseContrainte(1, &kLaisseeReference);
  reference::DeclarerClasseContrainte(5, &kGardeeReference);
  // The first case below still expects 3 classes, which shows that this declaration had no effect.
  reference::DeclarerClasseContrainte(20, &kGardeeReference);  // no such slot: ignored
  const uint32_t c = Cours({.place = 0, .etat = Pose, .semaines = SemainesEval({1})});
  struct Cas {
    const char* quoi;
    std::vector<const reference::TClasseContrainte*> sauf;
    bool leger;
    size_t classes;
    int gardees;
  } cas[] = {
      {"every filled slot", {}, false, 3, 2},
      {"the first occurrence left out", {&kGardeeReference}, false, 2, 1},
      {"the light evaluator", {}, true, 2, 1},
  };
  for (const Cas& k : cas) {
    // CreerLeger returns a raw pointer here, unlike the production one; the unique_ptr takes it
    // over, as it does the result of new.
    std::unique_ptr<reference::TEvaluateurCours> ev(k.leger ? reference::TEvaluateurCours::CreerLeger()
                                                            : new reference::TEvaluateurCours(k.sauf));
    EXPECT_EQ(ev->Classes().size(), k.classes) << k.quoi;
    // The context is handed over as a raw pointer, while the evaluation returned belongs to the
    // test and is released at the end of each case, before its evaluator.
    std::unique_ptr<reference::TEvaluation> e(
        ev->Evaluer(c, new reference::TContexteMasterTQ(5, SemainesEval({1}), 22), 0));
    EXPECT_EQ(e->NombreContraintes(), k.gardees) << k.quoi;
    EXPECT_EQ(e->Contexte().Duree, 1) << "duration 0: the course's";
  }
  // As in the production test, only EXPECT is used before this point, so the slots are given back
  // even after a failed check.
  for (int rang = 0; rang < reference::kNombreClassesContraintes; ++rang)
    reference::DeclarerClasseContrainte(rang, avant[size_t(rang)]);
}

}  // namespace
}  // namespace tq

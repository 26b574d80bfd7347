// Both engines judge the constraint kinds alike on seeded plannings that mix
// what the kinds read: placed, imposed and unplaced courses of one to three
// slots on teachers, classes, TD groups and the rooms of a group; course and
// resource availabilities and wishes, some across days; subject and
// resource hour limits and incompatible subjects; holidays; pauses kept by
// some courses; gaps and the lunch break on. Each kind alone and all
// together, the table filled with and without the search; the quick
// evaluation at every placed course's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "evaluator/course/evaluation_cours.h"
#include "evaluator/tests/comparaison_evaluations.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/planning_contraintes_essai.h"
#include "evaluator/tests/reference/evaluation_cours_reference.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// Draws a planning from a seed and runs the production and the reference engine over the same
// courses, expecting equal answers. Comparer first restricts both engines to chosen constraint
// kinds through lists of kinds to leave out, then goes through the full entry point, then through
// the quick evaluation. Planning must run before any of these, since both engines read the base it
// fills. The symptoms met on the way are gathered so that a seed whose planning misses a kind
// fails instead of passing without testing it.
class MoteursContraintes : public EssaiPlanningContraintes {
 protected:
  // Weeks 1 to 8, a few of them.
  TypeDomaine Semaines(std::mt19937& a) {
    // Bit s stands for week s, so weeks 1 and 3 give 2 + 8 = 10 and bit 0 stays clear. Each week
    // is kept one time in three, and a draw that keeps none, about 4 in 100, is done again, so the
    // result is not empty.
    TypeDomaine d;
    while (d.EstVide())
      for (int s = 1; s <= 8; ++s)
        if (a() % 3 == 0) d.Bits |= uint64_t{1} << s;
    return d;
  }
  // A planning drawn from the seed; the courses to evaluate.
  std::vector<uint32_t> Planning(uint32_t graine) {
    // The one generator serves the whole planning in sequence. Adding, removing or moving a draw
    // changes what follows it, and a seed may then miss a symptom that Comparer requires.
    std::mt19937 a(graine);
    TParametresDemiPension& dp = Dp();
    dp.SetActivation(true);
    // The window is centred on the middle of the day: with 12 slots a day it runs from 4 to 8. A
    // day of fewer than 4 slots would make the start negative before the cast.
    dp.SetDebut(static_cast<uint32_t>(parJour / 2 - 2));
    dp.SetFin(static_cast<uint32_t>(parJour / 2 + 2));
    dp.SetDuree(1 + a() % 2);
    // The set of genres holds one bit per genre; TD groups and rooms are left out.
    dp.SetGenresRessources(static_cast<TypeListeGenreRessource>((1u << GenreProfesseur) | (1u << GenreClasse)));
    dp.SetEspacementMinimumProfesseur(1 + a() % 2);
    dp.SetEspacementMinimumClasse(a() % 2);
    dp.SetPauseActive(1, true);
    dp.SetPausePlace(1, 3);
    dp.SetPauseActive(3, true);
    dp.SetPausePlace(3, static_cast<uint8_t>(parJour - 4));
    // A Wednesday: holidays count from its Monday.
    base->ParametresTemps()->SetPremiereDate(EncoderDate(2026, 9, 2));
    // Counting that Monday's week as week 1, the first holiday is the Thursday and Friday of week
    // 2 and the second the Monday of week 6, so both fall within the evaluated weeks 1 to 8.
    Ferie(EncoderDate(2026, 9, 10), EncoderDate(2026, 9, 11));
    Ferie(EncoderDate(2026, 10, 5), EncoderDate(2026, 10, 5));
    // A daily limit is 2 or 3 and a weekly one 4 to 6; a subject without a forced limit gets one a
    // time in three, and 0 otherwise.
    std::vector<uint32_t> matieres;
    // Subject 0 has a daily limit, subject 1 a weekly one.
    for (uint32_t i = 0; i < 4; ++i)
      matieres.push_back(Matiere("M" + std::to_string(i), i == 0 || a() % 3 == 0 ? 2 + a() % 2 : 0,
                                 i == 1 || a() % 3 == 0 ? 4 + a() % 3 : 0));
    Incompatibles(matieres[0], matieres[1]);
    // A subject paired with itself, so that two courses of the same subject are incompatible too.
    Incompatibles(matieres[2], matieres[2]);
    // The condition as a whole chooses between limit and 0, as || binds tighter than the
    // conditional. Teacher 0 always gets a limit, 3 to 5 and 5 to 8; the others get each one half
    // of the time.
    std::vector<uint32_t> profs, classes, tds, salles;
    // Teacher 0 has both limits.
    for (int i = 0; i < 4; ++i)
      profs.push_back(RessourceAvec(GenreProfesseur, "P" + std::to_string(i), i == 0 || a() % 2 ? 3 + a() % 3 : 0,
                                    i == 0 || a() % 2 ? 5 + a() % 4 : 0));
    for (int i = 0; i < 3; ++i)
      classes.push_back(RessourceAvec(GenreClasse, "C" + std::to_string(i), a() % 2 ? 0 : 4 + a() % 3,
                                      a() % 2 ? 0 : 10 + a() % 6));
    // Both TD groups belong to class 0, so a course of the class and one of its groups can meet;
    // classes 1 and 2 have no group.
    const uint32_t partition = Partition(classes[0], "Demi");
    for (int i = 0; i < 2; ++i) {
      tds.push_back(RessourceAvec(GenreTD, "T" + std::to_string(i), 0, a() % 2 ? 0 : 6, partition));
      Contenir(classes[0], tds.back());
    }
    // The group's number, 2 or 3, stays below the four rooms put in it; Comparer later requires
    // DGroupeSature to have been met.
    const uint32_t groupe = Ressource(GenreSalle, "G", 2 + a() % 2);
    for (int i = 0; i < 4; ++i) {
      salles.push_back(Ressource(GenreSalle, "S" + std::to_string(i)));
      Contenir(groupe, salles.back());
    }
    std::vector<uint32_t> cours;
    // Four entries in five are placed states. The draw below takes its index modulo 5, which must
    // follow the length of this table.
    const uint8_t etats[] = {Pose, Pose, Pose, Impose, APoser};
    for (int i = 0; i < 36; ++i) {
      const uint32_t duree = 1 + a() % 3;
      const uint32_t jour = a() % static_cast<uint32_t>(jours);
      // The start is drawn so that the course ends within its day: with 12 slots and a length of 3
      // it is 0 to 9, and 9 covers slots 9, 10 and 11.
      const uint32_t heure = a() % static_cast<uint32_t>(parJour - static_cast<int32_t>(duree) + 1);
      // The course and its relations share these weeks, so its resources are taken on exactly the
      // weeks it holds.
      const TypeDomaine s = Semaines(a);
      const uint32_t c = CoursAvec({.place = Place(static_cast<int32_t>(jour), static_cast<int32_t>(heure)),
                                    .duree = duree, .etat = etats[a() % 5], .semaines = s},
                                   matieres[a() % matieres.size()], a() % 3 == 0);
      Relation(profs[a() % profs.size()], c, s);
      const uint32_t t = a() % 4;
      Relation(t == 3 ? tds[a() % tds.size()] : classes[a() % classes.size()], c, s);
      // The two room draws are independent: a course may have no room, one, two, or the same room
      // drawn twice.
      if (a() % 2) Relation(salles[a() % salles.size()], c, s);
      if (a() % 5 == 0) Relation(salles[a() % salles.size()], c, s);
      cours.push_back(c);
    }
    // Blocks of one to four places, some over a day's end.
    auto bloc = [&](auto&& creer, uint32_t article) {
      const int32_t jour = static_cast<int32_t>(a() % static_cast<uint32_t>(jours));
      // One block in four starts in one of the day's last two slots. The end is inclusive, so a
      // block starting in the last slot with a draw of 3 covers that slot and the three places
      // after it.
      const int32_t heure = a() % 4 == 0 ? parJour - 1 - static_cast<int32_t>(a() % 2)
                                          : static_cast<int32_t>(a() % static_cast<uint32_t>(parJour));
      const uint32_t debut = Place(jour, heure);
      creer(article, a() % 3 ? GRDisponibilite : GRVoeu, debut, debut + a() % 4, Semaines(a));
    };
    for (int i = 0; i < 12; ++i)
      bloc([&](uint32_t k, TypeGenreDisponibilite g, uint32_t d, uint32_t f,
               const TypeDomaine& s) { DisponibiliteCours(k, g, d, f, s); },
           cours[a() % cours.size()]);
    // Blocks on resources go to teachers and classes; one resource may receive several.
    std::vector<uint32_t> ressources = profs;
    ressources.insert(ressources.end(), classes.begin(), classes.end());
    for (int i = 0; i < 12; ++i)
      bloc([&](uint32_t k, TypeGenreDisponibilite g, uint32_t d, uint32_t f,
               const TypeDomaine& s) { DisponibiliteRessource(k, g, d, f, s); },
           ressources[a() % ressources.size()]);
    return cours;
  }
  // The kinds of those ranks alone in each engine.
  static void Classes(const std::vector<int>& rangs, std::vector<const TClasseContrainte*>& sauf,
                      std::vector<const reference::TClasseContrainte*>& saufReference) {
    sauf.clear();
    saufReference.clear();
    // The engines take the kinds to leave out, so a rank that is asked for is skipped here and the
    // others are listed. A rank may have no entry in a table, and each table is tested for itself.
    for (int k = 0; k < kNombreClassesContraintes; ++k) {
      if (std::find(rangs.begin(), rangs.end(), k) != rangs.end()) continue;
      if (const auto* c = ClassesContraintesCours()[static_cast<size_t>(k)]) sauf.push_back(c);
      if (const auto* c = reference::ClassesContraintesCours()[static_cast<size_t>(k)]) saufReference.push_back(c);
    }
  }

  void Comparer(uint32_t graine) {
  const TypeDomaine semaines = SemainesEval({1, 2, 3, 4, 5, 6, 7, 8});
  const int32_t places = NombrePlacesParSemaine();
  std::vector<std::vector<int>> jeux;
  // One set per kind, then one with them all: ranks 2 and 5 would give {2}, {5} and {2, 5}.
  for (int k : kRangsContraintes) jeux.push_back({k});
  jeux.push_back(std::vector<int>(std::begin(kRangsContraintes), std::end(kRangsContraintes)));
  {
    const std::vector<uint32_t> cours = Planning(graine);
    std::vector<const TClasseContrainte*> sauf;
    std::vector<const reference::TClasseContrainte*> saufReference;
    for (const std::vector<int>& rangs : jeux) {
      Classes(rangs, sauf, saufReference);
      for (uint32_t c : cours) {
        // New tables for each course, so no value can come from the previous one.
        TValPlaces tp(places), tr(places);
        auto ep = CreerEvaluationCours(c, jours, parJour, kParametresEvaluationDefaut, 0, sauf, semaines);
        std::unique_ptr<reference::TEvaluationCours> er(reference::CreerEvaluationCours(
            c, jours, parJour, kParametresEvaluationDefaut, 0, saufReference, semaines));
        RemplirValPlaces(tp, *ep, nullptr, kParametresEvaluationDefaut);
        reference::RemplirValPlaces(tr, *er, nullptr, kParametresEvaluationDefaut);
        EXPECT_EQ(DifferenceValPlaces(tp, tr), "")
            << "seed " << graine << " course " << c << " kinds " << rangs.size() << " from " << rangs[0];
      }
    }
    // All together through the entry point, with and without the search;
    // the diagnostics as well (the fill after a search reuses its
    // diagnoses).
    TypeSymptomes vus = 0;
    // Both runs start from new tables, diagnostics and records, so the run with the search owes
    // nothing to the one without.
    for (uint32_t c : cours)
      for (bool rechercher : {false, true}) {
        TValPlaces tp(places), tr(places);
        TDiagnostics dp(static_cast<uint32_t>(places)), dr(static_cast<uint32_t>(places));
        TypeResultatEvaluationCours rp, rr;
        EvaluerPlacesCours(c, semaines, &tp, &dp, rechercher, false, false, 0, kParametresEvaluationDefaut, rp);
        reference::EvaluerPlacesCours(c, semaines, &tr, &dr, rechercher, false, false, 0,
                                      kParametresEvaluationDefaut, rr);
        EXPECT_EQ(DifferenceValPlaces(tp, tr), "") << "seed " << graine << " course " << c;
        for (int32_t i = 0; i < places; ++i) {
          for (int32_t filtre = 0; filtre <= 3; ++filtre) {
            EXPECT_EQ(dp.GetSemainesConflits(i, filtre).Bits, dr.GetSemainesConflits(i, filtre).Bits)
                << "seed " << graine << " course " << c << " place " << i << " filter " << filtre;
            EXPECT_EQ(dp.GetSemainesJoursFeries(i, filtre).Bits, dr.GetSemainesJoursFeries(i, filtre).Bits)
                << "seed " << graine << " course " << c << " place " << i << " filter " << filtre;
          }
          EXPECT_EQ(dp.GetMasqueSymptomes(i, TypeDomaine{kSemainesValides}),
                    dr.GetMasqueSymptomes(i, TypeDomaine{kSemainesValides}))
              << "seed " << graine << " course " << c << " place " << i;
        }
        // Reading the production table is enough, as it has just been compared with the reference
        // one.
        for (int32_t i = 0; i < places; ++i)
          for (int w = 1; w <= 8; ++w) vus |= tp.Place(i)->Symptomes(w);
        if (rechercher) { EXPECT_EQ(DifferenceResultats(rp, rr), "") << "seed " << graine << " course " << c; }
      }
    // The mix reaches every kind's symptoms.
    for (TypeSymptome k : {TypeSymptome::DOccupe, TypeSymptome::DOccupeVerrouille, TypeSymptome::DGroupeSature,
                           TypeSymptome::DIndispoCours, TypeSymptome::DIndispoRessource, TypeSymptome::DVoeuCours,
                           TypeSymptome::DVoeuRessource, TypeSymptome::DJourFerie, TypeSymptome::DDemiPension,
                           TypeSymptome::DEspacementCours, TypeSymptome::DMaxHeureJourMatiere,
                           TypeSymptome::DMaxHeureHebdoMatiere, TypeSymptome::DMatieresIncompatibles,
                           TypeSymptome::DMaxHeureJourRessource, TypeSymptome::DMaxHeureHebdoRessource,
                           TypeSymptome::DPauses})
      EXPECT_TRUE(vus & EnsembleSymptome(k)) << "seed " << graine << ": no " << static_cast<int>(k);
    // The courses in the way, at each placed course's place.
    for (uint32_t c : cours) {
      TypeCoursMemoire e;
      ASSERT_TRUE(TCours::Lire(c, e));
      // A course still to place has no place of its own to evaluate.
      if (e.Etat != Pose && e.Etat != Impose) continue;
      TypeNumerosEtDomaines lp, lr;
      EvaluationRapideCours(c, semaines, lp, static_cast<int32_t>(e.Place));
      reference::EvaluationRapideCours(c, semaines, lr, static_cast<int32_t>(e.Place));
      // The loop below indexes both lists with one size, so a difference must stop here. The
      // comparison goes rank by rank: the engines must agree on the order of the courses as well.
      ASSERT_EQ(lp.size(), lr.size()) << "course " << c;
      for (size_t i = 0; i < lp.size(); ++i) {
        EXPECT_EQ(lp[i].Numero, lr[i].Numero) << "course " << c;
        EXPECT_EQ(DomaineDepuisHebdomadaire(lp[i].Domaine).Bits, DomaineDepuisHebdomadaire(lr[i].Domaine).Bits);
      }
    }
  }
  }
};

// One seed per test, so that each planning gets a fixture of its own.
TEST_F(MoteursContraintes, EachKindAloneAndAllTogetherAnswerAlike) { Comparer(73); }
TEST_F(MoteursContraintes, AnotherPlanningAnswersAlike) { Comparer(7373); }
TEST_F(MoteursContraintes, AThirdPlanningAnswersAlike) { Comparer(737373); }

}  // namespace
}  // namespace tq

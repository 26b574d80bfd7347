// What the placement tests share: the course client routines that a
// placement calls, recorded (each call's text) on a planning of the
// current base. The split makes the fraction holding the weeks a new child
// course (a simple course becomes the father of both) unless refused; the
// compactions give back their courses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "evaluator/course/placement_cours.h"
#include "model/base/crochets_modele.h"
#include "model/tests/planning_occupations_essai.h"
#include "replica/parameters/grille.h"

namespace tq::essai {

inline std::string TexteSemainesPlacement(const TypeDomaine& d) {
  std::string t;
  PourChaqueSemaineValide(d, [&](int s) { t += (t.empty() ? "" : ",") + std::to_string(s); });
  return "{" + t + "}";
}

class EssaiPlacementCours : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    journal.clear();
    refuserFraction = false;
    nonPlace = static_cast<int32_t>(NombrePlacesParSemaine());
    ASSERT_GT(nonPlace, 8);
    TRoutinesParService& r = CrochetsModele().Client;
    r.CompacterCours = [this](uint32_t k) {
      journal.push_back("compacter " + std::to_string(k));
      return k;
    };
    r.CompacterTableauCours = [this](const std::vector<uint32_t>& source, std::vector<uint32_t>& dest) {
      std::string t = "compacter-tableau";
      for (uint32_t k : source) t += " " + std::to_string(k);
      journal.push_back(t);
      dest = source;
    };
    r.FractionnerCours = [this](uint32_t k, const TypeDomaine& v, uint32_t n, uint32_t& dans, uint32_t& hors) {
      journal.push_back("fractionner " + std::to_string(k) + " " + TexteSemainesPlacement(v) + " " +
                        std::to_string(n));
      return !refuserFraction && Fractionner(k, v, n, dans, hors);
    };
  }
  void TearDown() override {
    TRoutinesParService& r = CrochetsModele().Client;
    r.CompacterCours = nullptr;
    r.CompacterTableauCours = nullptr;
    r.FractionnerCours = nullptr;
    SetEvaluationRapidePlacement(nullptr);
    EssaiPlanningOccupations::TearDown();
  }

  // The course keeps the weeks it holds outside v; the others go to a new
  // child. Holding none outside, it is the fraction itself.
  bool Fractionner(uint32_t k, const TypeDomaine& v, uint32_t n, uint32_t& dans, uint32_t& hors) {
    TypeCoursMemoire c;
    if (!TCours::Lire(k, c)) return false;
    const uint64_t garde = c.DomaineCours.Bits & ~v.Bits & kSemainesValides;
    if (!garde) {
      dans = k;
      hors = 0;
      return true;
    }
    uint32_t pere = c.Parente == CoursFils ? ChercherCoursPere(base, k) : 0;
    if (!pere) {
      TypeCoursMemoire p = c;
      p.Parente = CoursPere;
      EXPECT_FALSE(Ref<IResultat>(cours->CreerArticle(&p, pere)));
      c.Parente = CoursFils;
      Fils(pere, k);
    }
    TypeCoursMemoire f = c;
    f.DomaineCours.Bits = c.DomaineCours.Bits & v.Bits & kSemainesValides;
    f.DomainePotentiel.Bits = c.DomainePotentiel.Bits & v.Bits & kSemainesValides;
    f.NombreSemaines = n;
    uint32_t fraction = 0;
    EXPECT_FALSE(Ref<IResultat>(cours->CreerArticle(&f, fraction)));
    Fils(pere, fraction);
    std::vector<TypeRelationCoursMemoire> liees;
    ParcourirRelationsDuCours(relations, k, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
      liees.push_back(r);
      return false;
    });
    for (const TypeRelationCoursMemoire& r : liees) Relation(r.Ressource, fraction, r.Semaines);
    c.DomaineCours.Bits = garde;
    c.DomainePotentiel.Bits &= ~v.Bits | c.DomaineCours.Bits;
    c.NombreSemaines = c.NombreSemaines > n ? c.NombreSemaines - n : 0;
    EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(k, &c)));
    dans = fraction;
    hors = k;
    return true;
  }

  TypeCoursMemoire Lire(uint32_t k) {
    TypeCoursMemoire c{};
    EXPECT_TRUE(TCours::Lire(k, c)) << k;
    return c;
  }
  // State, place and placed weeks.
  std::string Etat(uint32_t k) {
    const TypeCoursMemoire c = Lire(k);
    return std::to_string(c.Etat) + "@" + std::to_string(c.Place) + TexteSemainesPlacement(c.DomaineCours);
  }
  void Modifier(uint32_t k, void (*f)(TypeCoursMemoire&)) {
    TypeCoursMemoire c = Lire(k);
    f(c);
    ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(k, &c)));
  }

  int32_t nonPlace = 0;
  bool refuserFraction = false;
  std::vector<std::string> journal;
};

}  // namespace tq::essai

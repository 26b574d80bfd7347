// The course service's deletion on both roads: what hangs on a course goes
// with it, a father left without children goes too, locked weeks and
// imposed courses under a lock stay, and part of a course's weeks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/memo_cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "replica/parameters/parametres_temps.h"
#include "services/tests/service_cours_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks course deletion through SupprimerTableau, each case run on the service itself and again
// through the byte-carrying loop, as the parameter says. A test builds courses, families and
// relations in the tables, deletes through Supprimer, then reads the tables back to see what went,
// what stayed and on which weeks. Failures are read with Echecs from the collector the call
// returns, or from the class of what it raises. Locked weeks are set on the base's time
// parameters, so the test that sets them clears them again before it ends.
class SuppressionCours : public ServiceCoursDeuxChemins {
 protected:
  // By default no state is locked and the run goes on after a failure, so a course that fails
  // shows up in the returned collector and is not raised. A null result means that nothing failed.
  Ref<IResultat> Supprimer(const std::vector<uint32_t>& k, std::initializer_list<int> semaines,
                           TypeEnsembleEtatCours verrouilles = 0,
                           TypeOptionOperationTableau option = OOT_ContinuerSiErreur) {
    return service->SupprimerTableau(k, Semaines(semaines), verrouilles, option);
  }
  // The classes of the failures of the array's collector, in order.
  static std::vector<std::string> Echecs(IResultat* r) {
    std::vector<std::string> v;
    // A null result, or one of another class, fails the cast and gives an empty list. Comparing
    // with a one-element list therefore also proves that a collector came back.
    if (auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r))
      for (int i = 0; i < t->NombreResultats(); ++i) v.push_back(dynamic_cast<TObject*>(t->GetResultats()[i].get())->ClassName());
    return v;
  }
  bool Existe(uint32_t c) { return cours->ExisteArticle(c); }
};
INSTANTIATE_TEST_SUITE_P(Chemins, SuppressionCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(SuppressionCours, AWholeCourseGoesWithWhatHangsOnIt) {
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1, 2})});
  // One dependent of each kind hangs on the course: two relations, an availability, a protection
  // and a memo. A kind left behind is caught by its own check below.
  Relation(prof, c, SemainesOccupation({1, 2}));
  Relation(salle, c, SemainesOccupation({1}));
  DisponibiliteCours(c, GRVoeu, 0, 3, SemainesOccupation({1}));
  ASSERT_EQ(service->CreerProtection(c, TypeGenreAdministre::Grp, "Profs"), nullptr);
  std::vector<uint32_t> d;
  ASSERT_EQ(service->ModifierMemoTableau({c}, "memo", Semaines({1, 2}), d, OOT_AnnulerSiErreur), nullptr);
  // The memo's number has to be read before the deletion, because the course record that holds it
  // is gone afterwards.
  const uint32_t memo = Lire(c).Memo;
  // A second course of the same teacher. The relation count of 1 and its unchanged weeks show that
  // the deletion goes by course and not by resource.
  const uint32_t autre = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  Relation(prof, autre, SemainesOccupation({1}));
  EXPECT_EQ(Supprimer({c}, {1, 2}), nullptr);
  EXPECT_FALSE(Existe(c));
  EXPECT_EQ(relations->NombreArticles(), 1u);
  EXPECT_EQ(Disponibilites(c), std::vector<std::string>{});
  std::vector<uint32_t> protections;
  ListerProtectionsCours(c, protections);
  EXPECT_TRUE(protections.empty());
  EXPECT_FALSE(TableEntiteDe<TNetMemoCours>(base)->ExisteArticle(memo));
  EXPECT_EQ(Relations(autre), R(prof, {1}));
  // A reservation request made for a course loses its link.
  const uint32_t demandee = CoursComplet({.place = 0, .semaines = SemainesOccupation({1})});
  Relation(prof, demandee, SemainesOccupation({1}));
  TypeDemandeReservationMemoire dr{};
  dr.Demandeur = prof;
  dr.Cours = demandee;
  uint32_t demande = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetDemandeReservation>(base)->CreerArticle(&dr, demande)));
  EXPECT_EQ(Supprimer({demandee}, {1}), nullptr);
  EXPECT_FALSE(Existe(demandee));
  // The request itself survives. GetArticle overwrites dr, so the link checked next is the stored
  // one and not the local copy set above.
  ASSERT_TRUE(TableEntiteDe<TNetDemandeReservation>(base)->GetArticle(demande, &dr));
  EXPECT_EQ(dr.Cours, 0u);
  // Given twice: the second time it no longer exists.
  const uint32_t b = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  // The first b is deleted and the repeat alone is collected, hence one class in the list and not
  // two.
  EXPECT_EQ(Echecs(Supprimer({b, b}, {1}).get()), std::vector<std::string>{"TResultatBaseArticleInexistant"});
  EXPECT_FALSE(Existe(b));
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_P(SuppressionCours, TheLastChildTakesItsFatherAlong) {
  // Makes a father on weeks 1 and 2 with one child per week at different places. The numbers come
  // back by reference, so a second call replaces them with those of a fresh family.
  const auto Famille = [&](uint32_t& pere, uint32_t& f1, uint32_t& f2) {
    pere = CoursComplet({.semaines = SemainesOccupation({1, 2}), .parente = CoursPere, .nombreSemaines = 2});
    f1 = CoursComplet({.place = 0, .semaines = SemainesOccupation({1}), .parente = CoursFils, .nombreSemaines = 1});
    f2 = CoursComplet({.place = 1, .semaines = SemainesOccupation({2}), .parente = CoursFils, .nombreSemaines = 1});
    Fils(pere, f1);
    Fils(pere, f2);
    Relation(prof, f1, SemainesOccupation({1}));
    Relation(prof, f2, SemainesOccupation({2}));
    Relation(prof, pere, SemainesOccupation({1, 2}));
  };
  uint32_t pere = 0, f1 = 0, f2 = 0;
  Famille(pere, f1, f2);
  // One child: what is left of the family is one simple course on week 2.
  ASSERT_EQ(Supprimer({f1}, {1, 2}), nullptr);
  EXPECT_FALSE(Existe(f1));
  // Either the father or the other child may be the record that is kept. The sum of the two
  // existence tests then requires that exactly one of them is left.
  const uint32_t reste = Existe(pere) ? pere : f2;
  ASSERT_TRUE(Existe(reste));
  EXPECT_EQ(Existe(pere) + Existe(f2), 1);
  EXPECT_EQ(Lire(reste).Parente, CoursSimple);
  EXPECT_EQ(Lire(reste).DomaineCours.Bits, SemainesOccupation({2}).Bits);
  EXPECT_EQ(Relations(reste), R(prof, {2}));
  // Both children in one array: the father goes after them.
  const uint32_t avant = relations->NombreArticles();
  Famille(pere, f1, f2);
  ASSERT_EQ(Supprimer({f1, f2}, {1, 2}), nullptr);
  EXPECT_FALSE(Existe(f1) || Existe(f2) || Existe(pere));
  EXPECT_EQ(relations->NombreArticles(), avant);
  EXPECT_EQ(TableRelationsParenteCoursCourante()->NombreArticles(), 0u);
}

TEST_P(SuppressionCours, PartOfAFathersWeeksComesOffItsChildren) {
  const uint32_t pere = CoursComplet({.semaines = SemainesOccupation({1, 2, 3, 4}), .parente = CoursPere,
                                      .nombreSemaines = 4});
  const uint32_t f1 = CoursComplet({.place = 0, .semaines = SemainesOccupation({1, 2}), .parente = CoursFils,
                                    .nombreSemaines = 2});
  const uint32_t f2 = CoursComplet({.place = 1, .semaines = SemainesOccupation({3, 4}), .parente = CoursFils,
                                    .nombreSemaines = 2});
  Fils(pere, f1);
  Fils(pere, f2);
  Relation(prof, f1, SemainesOccupation({1, 2}));
  Relation(prof, f2, SemainesOccupation({3, 4}));
  Relation(prof, pere, SemainesOccupation({1, 2, 3, 4}));
  // The children lose the weeks; the father, rebuilt from them, succeeds.
  ASSERT_EQ(Supprimer({pere}, {2, 3}), nullptr);
  EXPECT_EQ(Lire(f1).DomaineCours.Bits, SemainesOccupation({1}).Bits);
  EXPECT_EQ(Lire(f2).DomaineCours.Bits, SemainesOccupation({4}).Bits);
  EXPECT_EQ(Relations(f1), R(prof, {1}));
  EXPECT_EQ(Relations(f2), R(prof, {4}));
  ASSERT_TRUE(Existe(pere));
  EXPECT_EQ(Lire(pere).DomaineCours.Bits, SemainesOccupation({1, 4}).Bits);
  EXPECT_EQ(Lire(pere).NombreSemaines, 2u);
}

TEST_P(SuppressionCours, LockedWeeksAndLockedImposedCoursesStay) {
  base->ParametresTemps()->SetDomaineVerrouillage(Semaines({2}));
  const uint32_t place = Cours({.place = 0, .semaines = SemainesOccupation({1, 2, 3})});
  Relation(prof, place, SemainesOccupation({1, 2, 3}));
  // Week 5 is not the locked week, so nothing but the state lock can hold this course back.
  const uint32_t impose = Cours({.place = 0, .etat = Impose, .semaines = SemainesOccupation({5})});
  struct Cas {
    uint32_t cours;
    TypeEnsembleEtatCours verrouilles;
    bool reste;
    uint64_t semaines;
  } cas[] = {
      // All weeks asked: the locked week 2 stays, with its relation.
      {place, 0, true, SemainesOccupation({2}).Bits},
      // Imposed under a lock of Impose: left alone, and a success.
      {impose, EnsembleEtat(Impose), true, SemainesOccupation({5}).Bits},
      {impose, 0, false, 0},
  };
  // The cases run in order on shared records: the imposed course has to survive the case with the
  // lock to be deleted by the last one, without it.
  for (const Cas& k : cas) {
    EXPECT_EQ(Supprimer({k.cours}, {1, 2, 3, 4, 5}, k.verrouilles), nullptr) << k.cours;
    ASSERT_EQ(Existe(k.cours), k.reste) << k.cours;
    // A deleted course has no record left to read, so its weeks are not compared.
    if (k.reste) { EXPECT_EQ(Lire(k.cours).DomaineCours.Bits, k.semaines) << k.cours; }
  }
  EXPECT_EQ(Relations(place), R(prof, {2}));
  base->ParametresTemps()->SetDomaineVerrouillage(DOMAINE_VIDE);
}

TEST_P(SuppressionCours, OneFailingItemUnderEachOption) {
  struct Cas {
    TypeOptionOperationTableau option;
    bool leve;
    // Whether the course listed after the failing one survives, that is, whether the run stopped
    // at the failure.
    bool secondReste;
  } cas[] = {
      {OOT_AnnulerSiErreur, true, true},
      {OOT_ContinuerSiErreur, false, false},
      {OOT_ContinuerSiErreurRetourSucces, false, false},
  };
  for (const Cas& k : cas) {
    const uint32_t a = CoursComplet({.place = 0, .semaines = SemainesOccupation({1})});
    const uint32_t b = CoursComplet({.place = 1, .semaines = SemainesOccupation({1})});
    Ref<IResultat> r;
    // 0xFFFF names no course and stands between two good ones: a shows what was done before the
    // failure, b what is done after it. When the call raises, r is not assigned and stays null.
    const std::string leve = ClasseResultatLeve([&] { r = Supprimer({a, 0xFFFF, b}, {1}, 0, k.option); });
    EXPECT_EQ(!leve.empty(), k.leve) << leve;
    // The course before the failure stays deleted.
    EXPECT_FALSE(Existe(a));
    EXPECT_EQ(Existe(b), k.secondReste);
    if (!k.leve) { EXPECT_EQ(Echecs(r.get()), std::vector<std::string>{"TResultatBaseArticleInexistant"}); }
    EXPECT_EQ(base->TransactionCourante(), nullptr);
  }
}

TEST_P(SuppressionCours, PartOfACoursesWeeks) {
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1, 2, 3, 4})});
  Relation(prof, c, SemainesOccupation({1, 2, 3, 4}));
  // The room is held on weeks 3 and 4 alone, the ones taken away, so its relation has to vanish
  // and not stay behind without weeks.
  Relation(salle, c, SemainesOccupation({3, 4}));
  ASSERT_EQ(Supprimer({c}, {3, 4}), nullptr);
  TypeCoursMemoire m = Lire(c);
  EXPECT_EQ(m.DomaineCours.Bits, SemainesOccupation({1, 2}).Bits);
  EXPECT_EQ(m.DomainePotentiel.Bits, SemainesOccupation({1, 2}).Bits);
  EXPECT_EQ(m.NombreSemaines, 2u);
  EXPECT_EQ(Relations(c), R(prof, {1, 2}));
  // Nothing of the weeks asked: a failure, the course unchanged.
  EXPECT_EQ(Echecs(Supprimer({c}, {9}).get()), std::vector<std::string>{"TResultatBaseSuppressionElementImpossible"});
  EXPECT_EQ(Lire(c).DomaineCours.Bits, SemainesOccupation({1, 2}).Bits);
  // A mobile course still to place loses wished weeks and keeps no more
  // sessions than it has weeks left.
  const uint32_t mobile = Cours({.place = GetPlaceNonPlace(base), .etat = APoser, .semaines = SemainesOccupation({}),
                                 .souhaitees = SemainesOccupation({1, 2, 3}), .mobile = 1, .nombreSemaines = 3,
                                 .fractionnement = SansSuperposition});
  Relation(prof, mobile, SemainesOccupation({1, 2, 3}));
  ASSERT_EQ(Supprimer({mobile}, {1}), nullptr);
  m = Lire(mobile);
  EXPECT_EQ(m.DomainePotentiel.Bits, SemainesOccupation({2, 3}).Bits);
  EXPECT_EQ(m.NombreSemaines, 2u);
  EXPECT_EQ(Relations(mobile), R(prof, {2, 3}));
}

}  // namespace
}  // namespace tq

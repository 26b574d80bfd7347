// The candidate list of the room generation, and the generation of a room
// group's rooms on the current base with the base's own course service,
// locally and over bytes: the choice between rooms (score, first position,
// continuity), a room busy later in the course taken from its occupant,
// which is treated on the next pass, weeks outside the domain keeping the
// group, a father following its children, a planning of 20 courses sharing
// a group of 5 rooms, and the failures (passes that never settle among
// them) leaving the base as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/format.h"
#include "base/resultats/catalogue.h"
#include "model/tests/planning_occupations_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/grille.h"
#include "services/business/service_salle.h"
#include "services/business/tableau_cardinaux.h"
#include "services/client/acces_services.h"
#include "services/client/installation_routines.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_salle.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

std::string MessageListe(const std::function<void()>& f) {
  try {
    f();
  } catch (const ETableauCardinauxError& e) {
    return e.Message();
  }
  return "";
}

TEST(TableauCardinaux, PositionsCountsAndCapacitiesOutsideTheirBoundsRaiseTheListMessages) {
  TTableauCardinaux t;
  t.SetNombre(3);
  EXPECT_EQ(t.Get(1), 0u);
  t.Put(3, 7);
  EXPECT_EQ(t.Get(3), 7u);
  EXPECT_EQ(t.GetListe()[2], 7u);
  const auto index = [](int32_t v) { return Formater(ChargerRessource(RTLConsts_SListIndexError), {v}); };
  struct Cas {
    std::function<void()> appel;
    std::string message;
  };
  const std::vector<Cas> cas = {
      {[&] { t.Get(0); }, index(0)},
      {[&] { t.Get(4); }, index(4)},
      {[&] { t.Put(-1, 1); }, index(-1)},
      {[&] { t.SetCapacite(2); }, Formater(ChargerRessource(RTLConsts_SListCapacityError), {2})},
      {[&] { t.SetCapacite(0x8000000); }, Formater(ChargerRessource(RTLConsts_SListCapacityError), {0x8000000})},
      {[&] { t.SetNombre(-1); }, Formater(ChargerRessource(RTLConsts_SListCountError), {-1})},
      {[&] { t.SetNombre(0x8000000); }, Formater(ChargerRessource(RTLConsts_SListCountError), {0x8000000})},
  };
  for (size_t i = 0; i < cas.size(); ++i) EXPECT_EQ(MessageListe(cas[i].appel), cas[i].message) << i;
  EXPECT_EQ(index(101), "Indice de liste hors limites (101)");
  // Shrinking then growing again zero-fills the new positions.
  t.SetNombre(1);
  t.SetNombre(3);
  EXPECT_EQ(t.Get(3), 0u);
  t.Vider();
  EXPECT_EQ(t.Nombre(), 0);
  EXPECT_EQ(t.Capacite(), 0);
}

TEST(TableauCardinaux, GrowsByFourThenSixteenThenAQuarter) {
  struct TTableauOuvert : TTableauCardinaux {
    using TTableauCardinaux::Agrandir;
  } t;
  std::vector<int32_t> capacites;
  for (int i = 0; i < 6; ++i) {
    t.Agrandir();
    capacites.push_back(t.Capacite());
  }
  EXPECT_EQ(capacites, (std::vector<int32_t>{4, 8, 12, 28, 44, 60}));
  t.Agrandir();
  t.Agrandir();
  EXPECT_EQ(t.Capacite(), 76 + 76 / 4);
}

class GenerationSalles : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    service = ServiceDeListe<IServiceSalle>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    groupe = Ressource(GenreSalle, "G", 5);
    for (int i = 0; i < 5; ++i) {
      salles.push_back(Ressource(GenreSalle, "S" + std::to_string(i + 1)));
      Contenir(groupe, salles.back());
    }
    parJour = static_cast<uint32_t>(NombrePlacesParJour());
    ASSERT_GE(parJour, 6u);
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiPlanningOccupations::TearDown();
    // (the planning fixture drops the course routines this program keeps)
    InstallerRoutinesParService(CrochetsModele());
  }

  // A placed course holding the resource on the weeks.
  uint32_t CoursAvec(uint32_t ressource, uint32_t place, uint32_t duree, const TypeDomaine& semaines) {
    const uint32_t c = Cours({.place = place, .duree = duree, .semaines = semaines});
    Relation(ressource, c, semaines);
    return c;
  }
  // The weeks the course holds the resource on (all its relations with it).
  uint64_t Tenues(uint32_t ressource, uint32_t c) {
    uint64_t s = 0;
    ParcourirRelationsDeRessource(relations, ressource, c, [&](uint32_t, const TypeRelationCoursMemoire& r) {
      s |= BitsValides(r.Semaines);
      return false;
    });
    return s;
  }
  bool Relie(uint32_t ressource, uint32_t c) { return TRelationCours::ChercherRelationRessourceCours(ressource, c); }
  Ref<IResultat> Generer(const std::vector<uint32_t>& candidats, const TypeDomaine& domaine) {
    return service->GenererSallesDuGroupe(groupe, candidats, DomaineVersHebdomadaire(domaine));
  }
  // Every record of the tables the generation touches, byte for byte.
  std::string Photo() {
    std::string octets;
    for (TNetXi* t : std::initializer_list<TNetXi*>{cours, relations, ressources, TableRelationsRessourcesCourante()}) {
      void* x = t->GetXi();
      const uint32_t n = XiNombreArticles(x);
      std::string r(static_cast<size_t>(XiTailleArticle(x)), '\0');
      for (uint32_t a = 1, vus = 0; vus < n && a < 4 * n + 64; ++a)
        if (XiLireDans(x, a, r.data())) {
          ++vus;
          octets += std::to_string(a) + ":" + r;
        }
      octets += "|";
    }
    return octets;
  }
  size_t Passes() {
    auto* s = dynamic_cast<TServiceSalle*>(service.get());
    return s ? s->DernieresPasses() : 0;
  }

  Ref<IServiceSalle> service;
  uint32_t groupe = 0;
  std::vector<uint32_t> salles;
  uint32_t parJour = 0;
};

const TypeDomaine kSemaines12 = SemainesOccupation({1, 2});

TEST_F(GenerationSalles, TheHigherScoreWinsTiesGoToTheFirstAndContinuityIsPreferred) {
  // At place 2: a course right before it in S2 gives S2 the edge bonus.
  const uint32_t avant = CoursAvec(salles[1], 1, 1, kSemaines12);
  const uint32_t borde = CoursAvec(groupe, 2, 1, kSemaines12);
  // At place 8 both rooms free alike: the first wins.
  const uint32_t egal = CoursAvec(groupe, parJour + 2, 1, kSemaines12);
  // Holding S2 on week 2 already, week 1 goes to S2 for the continuity.
  const uint32_t suite = Cours({.place = 2 * parJour + 2, .duree = 1, .semaines = kSemaines12});
  Relation(groupe, suite, SemainesOccupation({1}));
  Relation(salles[1], suite, SemainesOccupation({2}));
  ASSERT_EQ(Generer({salles[0], salles[1]}, kSemaines12), nullptr);
  EXPECT_EQ(Tenues(salles[1], borde), kSemaines12.Bits);
  EXPECT_EQ(Tenues(salles[0], egal), kSemaines12.Bits);
  EXPECT_FALSE(Relie(salles[1], egal));
  EXPECT_EQ(Tenues(salles[1], suite), kSemaines12.Bits);
  EXPECT_FALSE(Relie(salles[0], suite));
  for (uint32_t c : {borde, egal, suite}) EXPECT_FALSE(Relie(groupe, c)) << c;
  EXPECT_EQ(Tenues(salles[1], avant), kSemaines12.Bits);
}

TEST_F(GenerationSalles, ARoomBusyLaterIsTakenAndItsOccupantTreatedOnTheNextPass) {
  // S2 is busy at place 0 by a course outside the group: the first course
  // can only take S1, held at place 1 by a course of the group.
  CoursAvec(salles[1], 0, 1, kSemaines12);
  const uint32_t premier = CoursAvec(groupe, 0, 2, kSemaines12);
  const uint32_t occupant = CoursAvec(salles[0], 1, 1, kSemaines12);
  ASSERT_EQ(Generer({salles[0], salles[1]}, kSemaines12), nullptr);
  EXPECT_EQ(Tenues(salles[0], premier), kSemaines12.Bits);
  EXPECT_FALSE(Relie(groupe, premier));
  // The occupant lost S1, got the group back, then S2.
  EXPECT_FALSE(Relie(salles[0], occupant));
  EXPECT_EQ(Tenues(salles[1], occupant), kSemaines12.Bits);
  EXPECT_EQ(Passes(), 2u);
}

TEST_F(GenerationSalles, OverBytesTheGenerationIsTheSame) {
  CoursAvec(salles[1], 0, 1, kSemaines12);
  const uint32_t premier = CoursAvec(groupe, 0, 2, kSemaines12);
  const uint32_t occupant = CoursAvec(salles[0], 1, 1, kSemaines12);
  TClientBoucle<IServiceSalle> distant(base->ProxiesLocaux());
  ASSERT_EQ(distant.service->GenererSallesDuGroupe(groupe, {salles[0], salles[1]}, DomaineVersHebdomadaire(kSemaines12)),
            nullptr);
  EXPECT_EQ(Tenues(salles[0], premier), kSemaines12.Bits);
  EXPECT_EQ(Tenues(salles[1], occupant), kSemaines12.Bits);
  EXPECT_EQ(ClasseResultatLeve([&] {
              distant.service->GenererSallesDuGroupe(groupe, std::vector<uint32_t>(101, salles[0]),
                                                     DomaineVersHebdomadaire(kSemaines12));
            }),
            "TResultatBaseContexteIncorrect");
}

TEST_F(GenerationSalles, WeeksOutsideTheDomainKeepTheGroup) {
  const uint32_t c = CoursAvec(groupe, 3, 2, SemainesOccupation({1, 2, 3, 4}));
  ASSERT_EQ(Generer({salles[2]}, kSemaines12), nullptr);
  EXPECT_EQ(Tenues(salles[2], c), kSemaines12.Bits);
  EXPECT_EQ(Tenues(groupe, c), SemainesOccupation({3, 4}).Bits);
}

TEST_F(GenerationSalles, AFathersChildrenGetTheirRoomsAndTheFatherFollowsThem) {
  const TypeDomaine semaines = SemainesOccupation({1, 2, 3});
  const uint32_t pere = Cours({.place = 4, .duree = 1, .semaines = semaines, .parente = CoursPere});
  const uint32_t a = Cours({.place = 4, .duree = 1, .semaines = SemainesOccupation({1, 3}), .parente = CoursFils});
  const uint32_t b = Cours({.place = 4, .duree = 1, .semaines = SemainesOccupation({2}), .parente = CoursFils});
  Fils(pere, a);
  Fils(pere, b);
  Relation(groupe, pere, semaines);
  Relation(groupe, a, SemainesOccupation({1, 3}));
  Relation(groupe, b, SemainesOccupation({2}));
  ASSERT_EQ(Generer({salles[3]}, kSemaines12), nullptr);
  EXPECT_EQ(Tenues(salles[3], a), SemainesOccupation({1}).Bits);
  EXPECT_EQ(Tenues(salles[3], b), SemainesOccupation({2}).Bits);
  // Week 3 is outside the domain: the child keeps the group there, and so
  // does its father, whose room follows its children.
  EXPECT_EQ(Tenues(groupe, a), SemainesOccupation({3}).Bits);
  EXPECT_EQ(Tenues(groupe, pere), SemainesOccupation({3}).Bits);
  EXPECT_EQ(Tenues(salles[3], pere), kSemaines12.Bits);
}

TEST_F(GenerationSalles, TwentyCoursesOfAGroupOfFiveEachGetAFreeRoomEveryWeek) {
  // Four courses of two places at each of five starts of a day, on weeks
  // 1 to 4, overlapping their neighbours: at most five at once.
  const TypeDomaine semaines = SemainesOccupation({1, 2, 3, 4});
  std::vector<uint32_t> tous;
  for (uint32_t i = 0; i < 20; ++i) tous.push_back(CoursAvec(groupe, (i / 4) + (i % 4 < 2 ? 0 : parJour), 2, semaines));
  // One course keeps the group on weeks outside the domain.
  const uint32_t horsDomaine = CoursAvec(groupe, 2 * parJour, 1, SemainesOccupation({1, 7}));
  ASSERT_EQ(Generer(salles, TypeDomaine{semaines.Bits}), nullptr);
  for (uint32_t c : tous) {
    EXPECT_FALSE(Relie(groupe, c)) << c;
    uint64_t couvertes = 0;
    for (uint32_t s : salles) {
      EXPECT_EQ(couvertes & Tenues(s, c), 0u) << c;
      couvertes |= Tenues(s, c);
    }
    EXPECT_EQ(couvertes, semaines.Bits) << c;
  }
  // No room holds two overlapping courses on a week.
  for (uint32_t s : salles)
    for (uint32_t a : tous)
      for (uint32_t b : tous) {
        if (a >= b) continue;
        TypeCoursMemoire ca{}, cb{};
        TCours::Lire(a, ca);
        TCours::Lire(b, cb);
        const bool chevauchent = ca.Place < cb.Place + cb.Duree && cb.Place < ca.Place + ca.Duree;
        EXPECT_FALSE(chevauchent && (Tenues(s, a) & Tenues(s, b))) << s << " " << a << " " << b;
      }
  EXPECT_EQ(Tenues(groupe, horsDomaine), SemainesOccupation({7}).Bits);
}

TEST_F(GenerationSalles, FailuresLeaveTheBaseAsItWas) {
  CoursAvec(salles[0], 3, 1, kSemaines12);
  const uint32_t c = CoursAvec(groupe, 1, 1, kSemaines12);
  CoursAvec(groupe, 3, 1, kSemaines12);
  const std::string avant = Photo();
  const std::vector<uint32_t> cent(101, salles[1]);
  struct Cas {
    std::vector<uint32_t> candidats;
    uint32_t groupe;
    std::string classe;
  };
  const std::vector<Cas> cas = {
      // More than 100 rooms.
      {cent, groupe, "TResultatBaseContexteIncorrect"},
      // A room that is no room, a group as a candidate, no group.
      {{salles[1], groupe}, groupe, "TResultatBaseContexteIncorrect"},
      {{salles[1]}, salles[2], "TResultatBaseContexteIncorrect"},
      // S1 is busy at place 3: the course there has no room, after the
      // course at place 1 got S1.
      {{salles[0]}, groupe, "TResultatBaseModificationImpossible"},
      // No candidate at all.
      {{}, groupe, "TResultatBaseModificationImpossible"},
  };
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ClasseResultatLeve([&] {
                service->GenererSallesDuGroupe(cas[i].groupe, cas[i].candidats, DomaineVersHebdomadaire(kSemaines12));
              }),
              cas[i].classe);
    EXPECT_EQ(Photo(), avant);
  }
  EXPECT_TRUE(Relie(groupe, c));
}

TEST_F(GenerationSalles, PassesThatNeverSettleEndInAFailure) {
  // A course service that applies nothing: the child course keeps the group
  // and its occupant keeps the room, so every pass displaces it again.
  TFauxService* faux = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceCours>());
  ASSERT_NE(faux, nullptr);
  const uint32_t c = Cours({.place = 0, .duree = 2, .semaines = kSemaines12, .parente = CoursFils});
  Relation(groupe, c, kSemaines12);
  const uint32_t occupant = Cours({.place = 1, .duree = 1, .semaines = kSemaines12, .parente = CoursFils});
  Relation(salles[0], occupant, kSemaines12);
  const std::string avant = Photo();
  EXPECT_EQ(ClasseResultatLeve([&] { Generer({salles[0]}, kSemaines12); }), "TResultatBaseModificationImpossible");
  EXPECT_EQ(Photo(), avant);
  EXPECT_FALSE(faux->Appels().empty());
}

TEST_F(GenerationSalles, TheRoomRightIsChecked) {
  CoursAvec(groupe, 2, 1, kSemaines12);
  const std::string avant = Photo();
  ConnecterAvecDroits({});
  EXPECT_EQ(ClasseResultatLeve([&] { Generer({salles[0]}, kSemaines12); }), "TResultatBaseDroitsInsuffisants");
  BaseUtilisateurs().EffacerUtilisateurCourant();
  EXPECT_EQ(Photo(), avant);
}

}  // namespace
}  // namespace tq

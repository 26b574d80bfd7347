// The course service on the current base, through the base's own proxies:
// creation, resource relations, the father's relations against an
// independent reference (services/tests/tools/relations_pere.py), the array
// frame and the per-course attribute frame on a test attribute with a fake
// split, day-range availabilities, protections, and rights 30 and 32.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/reference_python.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/matiere.h"
#include "model/entities/placement_cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/tests/modele_essai.h"
#include "model/tests/planning_occupations_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "replica/parameters/grille.h"
#include "services/business/service_cours.h"
#include "services/client/acces_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "net/proxies/proxy_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Exercises the course service on a test base: a case builds records in the tables, calls the
// service or an opened subclass of it, and reads the tables back. ServiceCours prepares the base,
// a logged-in user and a few resources; ServiceCoursDeuxChemins repeats its cases through a loop
// that carries calls as bytes. Further fixtures add the shared frames, reduced rights, placement,
// families and week sets, and two cases compare with Python reference models. The current base and
// the current user outlive a test unless reset, so TearDown clears both.
bool CoursEnLocal() { return true; }

// Hexadecimal without prefix or padding, the form in which week sets are exchanged with the
// reference script and compared as text. The buffer of 24 holds the 16 digits of the largest value
// and the terminator.
std::string ToHex(uint64_t v) {
  char t[24];
  std::snprintf(t, sizeof t, "%llx", static_cast<unsigned long long>(v));
  return t;
}

// Service calls take week sets in this form while the records hold a TypeDomaine. Building both
// from the same week numbers keeps the input and the expected value in step.
TypeDomaineHebdomadaire Semaines(std::initializer_list<int> semaines) {
  return DomaineVersHebdomadaire(SemainesOccupation(semaines));
}

// Logs in the user of that login and number, member of a modification
// profile holding the rights of those entries on server profile numero.
void Connecter(const std::string& login, uint32_t numero, std::initializer_list<int> droits) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // The user is added once, but the group is rewritten on each call. Calling again with the same
  // number therefore changes that user's rights: 781 logs in with {30} in one place and with {30,
  // 32} in another.
  if (!b.ChercherUtilisateur(numero)) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = numero;
    u.Identifiant = CrypterIdentifiant(login);
    ASSERT_TRUE(b.AjouterUtilisateur(u));
  }
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = numero;
  g.Genre = GG_Modification;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Profil " + login);
  g.Droits = TypeEnsembleDroits{};
  // This right is granted whatever the list holds, so a test names just the rights it wants to
  // vary.
  g.Droits.Inclure(kBitsDroits[kDroitFormeCourante]);
  for (int d : droits) g.Droits.Inclure(kBitsDroits[d]);
  ASSERT_TRUE(b.ChercherGroupe(numero) ? b.ModifierGroupe(g) : b.AjouterGroupe(g));
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  // The same number serves for the assignment, the server profile, the group and the user, which
  // lets TearDown find the records again from the number alone.
  a.Numero = numero;
  a.ProfilServeur = numero;
  a.GroupeUtilisateurs = numero;
  a.Utilisateur = numero;
  b.AjouterAffectation(a);
  b.SetNumeroProfilServeurCourant(numero);
  b.DefinirUtilisateurCourant(CrypterIdentifiant(login));
}

// The frames the other course operations share, opened to the tests, with
// a split whose answer the test chooses.
class TServiceCoursEssai : public TServiceCours {
 public:
  TQ_CLASSE(TServiceCoursEssai, TServiceCours)
  using TServiceCours::TServiceCours;
  using TServiceCours::ExecuterTableauCours;
  using TServiceCours::ModifierAttributSurDomaine;
  using TServiceCours::TAttributCours;

  // Left empty, the service's own split runs. When set, it replaces that split: it puts into dans
  // the course that holds the asked weeks and returns null for success.
  std::function<Ref<IResultat>(uint32_t cours, uint32_t& dans)> fractionner;
  // One entry per split asked, written as course, week bits and count before the answer is chosen.
  // An unchanged size therefore proves that no split was even tried.
  std::vector<std::string> fractionnements;
  // Called once a merge has merged the relations: a failure to inject.
  std::function<void()> apresFusionRelations;

 protected:
  // The real merge runs first, so an exception thrown by the hook finds the relations already
  // changed and the rollback has something to undo.
  void FusionnerRelationsCours(uint32_t b, uint32_t a) override {
    TServiceCours::FusionnerRelationsCours(b, a);
    if (apresFusionRelations) apresFusionRelations();
  }
  Ref<IResultat> FractionnerSurDomaine(uint32_t cours, const TypeDomaine& semaines, uint32_t nombre,
                                       uint32_t& dans, uint32_t& hors) override {
    fractionnements.push_back(std::to_string(cours) + " " + std::to_string(semaines.Bits) + " " +
                              std::to_string(nombre));
    // The outside course is preset to the course itself, so a test's split has to supply dans
    // only. The service's own split receives the same reference and can set it.
    hors = cours;
    return fractionner ? fractionner(cours, dans) : TServiceCours::FractionnerSurDomaine(cours, semaines, nombre,
                                                                                           dans, hors);
  }
};
TQ_DECLARER_CLASSE(TServiceCoursEssai);

// The common ground of the fixtures that follow: the test base is the current one, PROF is logged
// in with rights 30 and 32, and the service comes from the base's local proxies. A derived SetUp
// has to look at HasFatalFailure after calling its parent, because a failed ASSERT leaves only the
// function it stands in.
class ServiceCours : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    // CoursEnLocal answers true for the whole test. The cases about missing rights install null
    // here before they log in their own user.
    InstallerBaseCouranteLocale(&CoursEnLocal);
    Connecter("PROF", 780, {30, 32});
    service = ServiceDeListe<IServiceCours>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, "MATH");
    ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&m, matiere)));
    prof = Ressource(GenreProfesseur, "Dupont");
    groupe = Ressource(GenreGroupe, "G1");
    // salles is a group of 2 rooms and salle a single room. The relation cases rest on the
    // difference: a course may hold the group several times on the same weeks, a single room just
    // once.
    salles = Ressource(GenreSalle, "Labos", 2);
    salle = Ressource(GenreSalle, "S1");
    // Places per day. A place is day times s plus slot, both counted from 0, so slot 2 of day 1 is
    // s + 2.
    s = static_cast<uint32_t>(NombrePlacesParJour());
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    TBaseUtilisateurs& b = BaseUtilisateurs();
    b.EffacerUtilisateurCourant();
    b.SetNumeroProfilServeurCourant(0);
    // What Connecter made, so that later tests of the program meet none of it.
    for (uint32_t n : {780u, 781u, 782u}) {
      // Each search makes the record it finds the current one and the deletion acts on the current
      // one, so the two have to stay paired. A test that logs in under another number must add it
      // to the list above, or its records stay behind.
      if (b.ChercherAffectation(n)) b.SupprimerAffectationCourante();
      if (b.ChercherGroupe(n)) b.SupprimerGroupeCourant();
      if (b.ChercherUtilisateur(n)) b.SupprimerUtilisateurCourant();
    }
    EssaiPlanningOccupations::TearDown();
  }
  // The relations of a course as "resource:weeks" in article order.
  std::string Relations(uint32_t c) {
    std::vector<std::pair<uint32_t, std::string>> v;
    // Returning false lets the walk go on, so the relations of the course are all gathered.
    ParcourirRelationsDuCours(relations, c, 0, [&](uint32_t a, const TypeRelationCoursMemoire& r) {
      v.emplace_back(a, std::to_string(r.Ressource) + ":" + std::to_string(r.Semaines.Bits));
      return false;
    });
    // The order of the walk is not relied on. Sorting by article number gives the order in which
    // the expected texts list several relations, usually that of their creation.
    std::sort(v.begin(), v.end());
    std::string t;
    for (const auto& [a, texte] : v) t += (t.empty() ? "" : " ") + texte;
    return t;
  }
  // The expected text of one relation. Several are joined with a single space, and a course
  // without relations gives the empty string.
  std::string R(uint32_t ressource, std::initializer_list<int> semaines) {
    return std::to_string(ressource) + ":" + std::to_string(SemainesOccupation(semaines).Bits);
  }
  TypeCoursMemoire Lire(uint32_t c) {
    // A missing course is reported without ending the test, and the zeroed record keeps the
    // comparisons that follow defined.
    TypeCoursMemoire m{};
    EXPECT_TRUE(cours->GetArticle(c, &m));
    return m;
  }
  // The course's availability rectangles as "genre:first-last:weeks".
  std::vector<std::string> Disponibilites(uint32_t c) {
    std::vector<std::string> v;
    TNetXi* t = TableDisponibilitesCoursCourante();
    std::vector<uint32_t> liste;
    ListerDisponibilitesDe(t, c, -1, true, TypeDomaine{}, liste);
    for (uint32_t a : liste) {
      TypeDisponibiliteMemoire d;
      t->GetArticle(a, &d);
      v.push_back(std::to_string(d.Genre) + ":" + std::to_string(d.PlaceDebut) + "-" + std::to_string(d.PlaceFin) +
                  ":" + std::to_string(d.Semaines.Bits));
    }
    // Sorted as text and not by place, so an expected list has to be in text order too, where
    // "1:10" comes before "1:9".
    std::sort(v.begin(), v.end());
    return v;
  }
  // Creates with the fixture's subject, a duration of 2, the same set for both week arguments and
  // a count of 4. The returned result is dropped: a test judges by the number, 0 when nothing was
  // given, or by what was raised.
  uint32_t Creer(const std::vector<uint32_t>& liste, const TDomaineDynArray& domaines,
                 const TypeDomaineHebdomadaire& semaines = Semaines({1, 2, 3, 4})) {
    uint32_t cree = 0;
    service->Creer(matiere, 2, liste, domaines, false, semaines, semaines, 4, false, false, cree);
    return cree;
  }
  // Gives 0 when the service makes no relation and yet does not fail, as for weeks outside the
  // course. A refusal is raised past this helper to the caller.
  uint32_t CreerRelation(uint32_t c, uint32_t r, const TypeDomaineHebdomadaire& semaines) {
    uint32_t cree = 0;
    service->CreerRelationCours(c, r, semaines, false, cree);
    return cree;
  }

  Ref<IServiceCours> service;
  uint32_t matiere = 0, prof = 0, groupe = 0, salles = 0, salle = 0, s = 0;
};

// The same cases on the service itself and through a proxy whose calls and
// answers travel as bytes, the articles as IDENTs.
class ServiceCoursDeuxChemins : public ServiceCours, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ServiceCours::SetUp();
    // The parent has already set the local service. The test bodies use the same member on both
    // paths, so replacing it here is all that the loop needs.
    if (HasFatalFailure() || !GetParam()) return;
    distant = std::make_unique<TClientBoucle<IServiceCours>>(base->ProxiesLocaux());
    ASSERT_TRUE(distant->service);
    service = distant->service;
  }
  std::unique_ptr<TClientBoucle<IServiceCours>> distant;
};
// Names the two runs Local and Boucle in the test output. GoogleTest ties the values to one suite,
// so a fixture derived from this one has to repeat the instantiation for its own cases.
INSTANTIATE_TEST_SUITE_P(Chemins, ServiceCoursDeuxChemins, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(ServiceCoursDeuxChemins, CreateMakesAnUnplacedSimpleCourseWithItsRelations) {
  // The asked sets are cut to the wished weeks 1 to 5. The group asks {1, 2, 3, 4, 9} and gets {1,
  // 2, 3, 4}, while the teacher's {1, 2} and the rooms' {3} lie inside and stay whole.
  const TDomaineDynArray d = {Semaines({1, 2}), Semaines({1, 2, 3, 4, 9}), Semaines({3})};
  uint32_t c = 0;
  // A mobile course to place has no placed weeks yet.
  ASSERT_EQ(service->Creer(matiere, 2, {prof, groupe, salles}, d, true, DOMAINE_VIDE, Semaines({1, 2, 3, 4, 5}), 4,
                           true, false, c),
            nullptr);
  const TypeCoursMemoire m = Lire(c);
  EXPECT_EQ(m.Parente, CoursSimple);
  EXPECT_EQ(m.Etat, APoser);
  EXPECT_EQ(m.Place, GetPlaceNonPlace(base));
  EXPECT_EQ(m.PlaceReference, GetPlaceNonPlace(base));
  EXPECT_EQ(m.Fractionnement, SansSuperposition);
  EXPECT_EQ(m.Mobile, 1);
  EXPECT_EQ(m.Matiere, matiere);
  EXPECT_EQ(m.Duree, 2u);
  EXPECT_EQ(m.Protection, AccesLibre);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(m.Proprietaire), "PROF");
  // A mobile course's relations hold its potential weeks.
  EXPECT_EQ(Relations(c), R(prof, {1, 2}) + " " + R(groupe, {1, 2, 3, 4}) + " " + R(salles, {3}));
}

TEST_P(ServiceCoursDeuxChemins, CreateRefusesBadListsAndKeepsNothingOnFailure) {
  const uint32_t avant = cours->NombreArticles();
  const TypeDomaineHebdomadaire w = Semaines({1});
  struct Cas {
    const char* nom;
    std::vector<uint32_t> ressources;
    TDomaineDynArray domaines;
    uint32_t matiere;
    const char* attendu;
  } cas[] = {
      {"unequal lengths", {prof, groupe}, {w}, matiere, "TResultatBaseContexteIncorrect"},
      {"no resource", {}, {}, matiere, "TResultatBaseContexteIncorrect"},
      {"missing subject", {prof}, {w}, 0xFFFF, "TResultatBaseArticleInexistant"},
      {"a teacher twice", {prof, groupe, salle, prof}, {w, w, w, w}, matiere, "TResultatBaseContexteIncorrect"},
      {"default resource", {prof, 0xFFFF}, {w, w}, matiere, "TResultatBaseArticleInexistant"},
  };
  // The whole base as it would be written. Comparing it before and after also catches leftovers
  // that the course count does not show, such as relations or half-made records of another table.
  const std::string base0 = EcrireBaseModele(*base);
  for (const Cas& k : cas) {
    // A marker value. A refusal must leave it alone on both paths, so that a caller is not handed
    // the number of a course that was rolled back.
    uint32_t cree = 77;
    EXPECT_EQ(ClasseResultatLeve([&] {
                service->Creer(k.matiere, 2, k.ressources, k.domaines, false, w, w, 1, false, false, cree);
              }),
              k.attendu)
        << k.nom;
    EXPECT_EQ(cree, 77u) << k.nom;
    EXPECT_EQ(cours->NombreArticles(), avant) << k.nom;
  }
  // The refusal after three relations leaves the written base as it was.
  EXPECT_EQ(EcrireBaseModele(*base), base0);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_P(ServiceCoursDeuxChemins, CreateKeepsNothingWhenTheNewCourseFailsItsCheck) {
  const uint32_t avant = cours->NombreArticles();
  const TypeDomaineHebdomadaire w = Semaines({1});
  uint32_t cree = 0;
  // A course of no length is an anomaly of the course tests.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer(matiere, 0, {prof}, {w}, false, w, w, 1, false, false, cree); }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(cours->NombreArticles(), avant);
  // The teacher's relation has to go back with the course. The fixture creates no relation itself,
  // so the expected count is 0 and not a difference.
  EXPECT_EQ(relations->NombreArticles(), 0u);
}

TEST_P(ServiceCoursDeuxChemins, RelationsOfOneResourceAreUniqueButARoomGroupsAreNot) {
  const uint32_t c = Cours({.semaines = SemainesOccupation({1, 2, 3})});
  const TypeDomaineHebdomadaire w = Semaines({1, 2});
  EXPECT_NE(CreerRelation(c, prof, w), 0u);
  EXPECT_EQ(ClasseResultatLeve([&] { CreerRelation(c, prof, w); }), "TResultatBaseContexteIncorrect");
  EXPECT_NE(CreerRelation(c, salles, w), 0u);
  EXPECT_NE(CreerRelation(c, salles, w), 0u);
  EXPECT_NE(CreerRelation(c, salle, w), 0u);
  EXPECT_EQ(ClasseResultatLeve([&] { CreerRelation(c, salle, w); }), "TResultatBaseContexteIncorrect");
  // Outside the course's weeks: nothing made, no failure, the out value
  // left as the executing side holds it.
  uint32_t cree = 55;
  EXPECT_EQ(service->CreerRelationCours(c, groupe, Semaines({20}), false, cree), nullptr);
  // Through the loop the executing side has its own out value, still 0, and a successful answer
  // carries it back over the caller's 55. Locally nothing writes to the variable. A failure
  // differs: it leaves the caller's value alone on both paths.
  EXPECT_EQ(cree, GetParam() ? 0u : 55u);
  EXPECT_EQ(Relations(c), R(prof, {1, 2}) + " " + R(salles, {1, 2}) + " " + R(salles, {1, 2}) + " " + R(salle, {1, 2}));
}

TEST_P(ServiceCoursDeuxChemins, AMobileChildsRelationTakesItsFathersPotentialWeeks) {
  const uint32_t pere = Cours({.semaines = SemainesOccupation({1}), .parente = CoursPere,
                               .souhaitees = SemainesOccupation({1, 2, 3}), .mobile = 1});
  const uint32_t fils = Cours({.semaines = SemainesOccupation({1}), .parente = CoursFils,
                               .souhaitees = SemainesOccupation({1}), .mobile = 1});
  Fils(pere, fils);
  // The child wishes week 1 alone and its father weeks 1 to 3. Asked {2, 3, 4}, the relation gets
  // {2, 3}: cut by the father's wishes, as the child's own would have left nothing.
  CreerRelation(fils, prof, Semaines({2, 3, 4}));
  EXPECT_EQ(Relations(fils), R(prof, {2, 3}));
}

TEST_P(ServiceCoursDeuxChemins, ModifyingARelationKeepsItsCoursesWeeksOrDeletesIt) {
  const uint32_t fixe = Cours({.semaines = SemainesOccupation({1, 2})});
  const uint32_t mobile = Cours({.semaines = SemainesOccupation({1, 2}), .mobile = 1});
  const uint32_t a = CreerRelation(fixe, prof, Semaines({1}));
  const uint32_t b = CreerRelation(mobile, prof, Semaines({1}));
  // Both courses were built on weeks {1, 2}. The fixed one cuts {2, 7} down to {2}, while the
  // mobile one takes week 7 as well.
  ASSERT_EQ(service->ModifierRelationCours(a, Semaines({2, 7})), nullptr);
  ASSERT_EQ(service->ModifierRelationCours(b, Semaines({2, 7})), nullptr);
  EXPECT_EQ(Relations(fixe), R(prof, {2}));
  EXPECT_EQ(Relations(mobile), R(prof, {2, 7}));
  // An empty set deletes the relation and does not keep it without weeks. The repeated call shows
  // this, since the number is no longer known.
  ASSERT_EQ(service->ModifierRelationCours(b, DOMAINE_VIDE), nullptr);
  EXPECT_EQ(Relations(mobile), "");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierRelationCours(b, DOMAINE_VIDE); }),
            "TResultatBaseArticleInexistant");
}

TEST_P(ServiceCoursDeuxChemins, DeletingAFathersRelationWithItsChildrenAndDespiteAFailure) {
  const uint32_t pere = Cours({.semaines = SemainesOccupation({1, 2}), .parente = CoursPere});
  const uint32_t f1 = Cours({.semaines = SemainesOccupation({1}), .parente = CoursFils});
  const uint32_t f2 = Cours({.semaines = SemainesOccupation({2}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  Relation(salles, f1, SemainesOccupation({1}));
  Relation(salles, f1, SemainesOccupation({1}));
  Relation(salles, f2, SemainesOccupation({2}));
  Relation(prof, f2, SemainesOccupation({2}));
  const uint32_t p1 = Relation(salles, pere, SemainesOccupation({1, 2}));
  const uint32_t p2 = Relation(salles, pere, SemainesOccupation({1}));
  // The second occurrence goes with the children's second ones.
  ASSERT_EQ(service->SupprimerRelationCours(p2, true), nullptr);
  EXPECT_EQ(Relations(pere), R(salles, {1, 2}));
  EXPECT_EQ(Relations(f1), R(salles, {1}));
  EXPECT_EQ(Relations(f2), R(salles, {2}) + " " + R(prof, {2}));
  ASSERT_EQ(service->SupprimerRelationCoursCoursEtRessource(f2, salles), nullptr);
  EXPECT_EQ(Relations(f2), R(prof, {2}));
  EXPECT_EQ(service->SupprimerRelationCours(p1, false), nullptr);
  EXPECT_EQ(Relations(pere), "");
  // A relation whose course is gone still goes.
  const uint32_t orpheline = Relation(prof, f1, SemainesOccupation({1}));
  TypeRelationCoursMemoire r;
  ASSERT_TRUE(relations->GetArticle(orpheline, &r));
  r.Cours = 0xFFFF;
  ASSERT_FALSE(Ref<IResultat>(relations->ModifierArticle(orpheline, &r)));
  EXPECT_EQ(service->SupprimerRelationCours(orpheline, false), nullptr);
  EXPECT_FALSE(relations->ExisteArticle(orpheline));
}

TEST_P(ServiceCoursDeuxChemins, AFathersRelationsFollowItsChildrenOccurrenceByOccurrence) {
  // The family is described twice while it is built, once in the tables and once as text lines.
  // The script works out the expected relations from the text alone, so an error in the service
  // cannot hide in the expectation.
  const TypeDomaine semainesPere = SemainesOccupation({1, 2, 3, 4, 5, 6});
  const uint32_t pere = Cours({.semaines = semainesPere, .parente = CoursPere});
  std::string entree = "pere " + ToHex(semainesPere.Bits) + "\n";
  // One entry per child, then per resource its relations in rank order. For the rooms the first
  // ranks are {1}, {2, 3} and {4}, the second ones {1} and {3}, the third {3}. The last child also
  // gives the group week 9, which lies outside the father's weeks 1 to 6.
  const std::vector<std::vector<std::pair<uint32_t, std::vector<TypeDomaine>>>> enfants = {
      {{salles, {SemainesOccupation({1}), SemainesOccupation({1})}}, {prof, {SemainesOccupation({1})}}},
      {{salles, {SemainesOccupation({2, 3}), SemainesOccupation({3}), SemainesOccupation({3})}}},
      {{salles, {SemainesOccupation({4})}}, {groupe, {SemainesOccupation({4, 9})}}},
  };
  for (const auto& relationsFils : enfants) {
    const uint32_t f = Cours({.semaines = SemainesOccupation({1, 2, 3, 4}), .parente = CoursFils});
    Fils(pere, f);
    for (const auto& [ressource, rangs] : relationsFils) {
      entree += "fils " + std::to_string(ressource);
      for (const TypeDomaine& w : rangs) {
        Relation(ressource, f, w);
        entree += " " + ToHex(w.Bits);
      }
      entree += "\n";
    }
  }
  // The father held the rooms four times and the teacher on other weeks.
  for (const TypeDomaine& w : {SemainesOccupation({5}), SemainesOccupation({1}), SemainesOccupation({6}),
                               SemainesOccupation({6})}) {
    Relation(salles, pere, w);
    entree += "relation " + std::to_string(salles) + " " + ToHex(w.Bits) + "\n";
  }
  Relation(prof, pere, SemainesOccupation({6}));
  entree += "relation " + std::to_string(prof) + " " + ToHex(SemainesOccupation({6}).Bits) + "\n";
  ASSERT_EQ(service->MAJRelationsCoursPourPereNumero(pere), nullptr);
  std::vector<std::string> obtenues;
  for (uint32_t r : {prof, groupe, salles}) {
    std::vector<uint32_t> rangs;
    ParcourirRelationsDeRessource(relations, r, pere, [&](uint32_t a, const TypeRelationCoursMemoire&) {
      rangs.push_back(a);
      return false;
    });
    std::sort(rangs.begin(), rangs.end());
    for (uint32_t a : rangs) obtenues.push_back(std::to_string(r) + " " + ToHex(relations->Adresse(a)->Semaines.Bits));
  }
  std::vector<std::string> attendues = LignesPython("relations_pere.py", "", entree, "services/tests/tools");
  // Both lists are sorted before they are compared, so the lines and their repeats have to agree
  // but not the order in which the father's relations were made.
  std::sort(obtenues.begin(), obtenues.end());
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(obtenues, attendues);
  // The update is for fathers. A course built without that kind is refused and not treated as a
  // family with no children.
  EXPECT_EQ(ClasseResultatLeve([&] { service->MAJRelationsCoursPourPereNumero(Cours({})); }),
            "TResultatBaseContexteIncorrect");
}

TEST_P(ServiceCoursDeuxChemins, ARoomGroupAddedTwiceGivesEachWeekOneMoreRoom) {
  const uint32_t c = Cours({.semaines = SemainesOccupation({1, 2, 3, 4})});
  // Week by week the room goes to the first relation that lacks it. From {1, 2}, adding {2, 3}
  // puts 3 into the first and 2 into a new one: {1, 2, 3} and {2}. Adding {2, 3} again puts 3 into
  // the second and 2 into a third: {1, 2, 3}, {2, 3} and {2}.
  CreerRelation(c, salles, Semaines({1, 2}));
  ASSERT_EQ(service->AjouterGroupeDeSalles(c, salles, Semaines({2, 3})), nullptr);
  EXPECT_EQ(Relations(c), R(salles, {1, 2, 3}) + " " + R(salles, {2}));
  ASSERT_EQ(service->AjouterGroupeDeSalles(c, salles, Semaines({2, 3})), nullptr);
  EXPECT_EQ(Relations(c), R(salles, {1, 2, 3}) + " " + R(salles, {2, 3}) + " " + R(salles, {2}));
  const uint32_t vide = Cours({.semaines = SemainesOccupation({1})});
  ASSERT_EQ(service->AjouterGroupeDeSalles(vide, salles, Semaines({1})), nullptr);
  EXPECT_EQ(Relations(vide), R(salles, {1}));
}

// ------------------------------------------------------------ the frames

class CadresServiceCours : public ServiceCours {
 protected:
  void SetUp() override {
    ServiceCours::SetUp();
    if (HasFatalFailure()) return;
    cadre = Nouveau<TServiceCoursEssai>(liste.get(), base);
    // This reference keeps the service alive. cadre is a plain pointer to the same object and owns
    // nothing, so it must not be used once garde is released.
    garde = Ref<IInterface>(static_cast<IInterface*>(static_cast<IAvecConteneur*>(cadre)));
    // The attribute under test is Effectif: tient tells whether a course already has the value and
    // affecter writes it. Both read valeur at the moment of the call, so a test changes the value
    // between two calls without rebuilding them, and ecritures counts the real writes.
    attribut.tient = [this](const TypeCoursMemoire& c) { return c.Effectif == valeur; };
    attribut.affecter = [this](TypeCoursMemoire& c) {
      ++ecritures;
      c.Effectif = valeur;
    };
  }
  Ref<IResultat> Modifier(uint32_t c, const TypeDomaine& d, uint32_t& destination) {
    return cadre->ModifierAttributSurDomaine(c, d, attribut, destination);
  }

  // Declared before garde and therefore destroyed after it: the service was built on a plain
  // pointer to this list, which has to outlive it.
  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  TServiceCoursEssai* cadre = nullptr;
  Ref<IInterface> garde;
  TServiceCoursEssai::TAttributCours attribut;
  uint32_t valeur = 30;
  int ecritures = 0;
};

TEST_F(CadresServiceCours, TheAttributeFrameWritesWhereTheSplitSays) {
  const TypeDomaine d = SemainesOccupation({2, 3});
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1, 2, 3})});
  uint32_t destination = 0;
  // The split refuses (the hook's answer for now): the course itself.
  ASSERT_EQ(Modifier(c, d, destination), nullptr);
  EXPECT_EQ(destination, c);
  EXPECT_EQ(Lire(c).Effectif, 30u);
  // The split was asked for the course, the weeks {2, 3} and their number, 2, before the frame
  // fell back on writing to the whole course.
  EXPECT_EQ(cadre->fractionnements, std::vector<std::string>{std::to_string(c) + " " + std::to_string(d.Bits) + " 2"});
  // A value already held: no write, no split.
  ASSERT_EQ(Modifier(c, d, destination), nullptr);
  EXPECT_EQ(ecritures, 1);
  EXPECT_EQ(cadre->fractionnements.size(), 1u);
  // A split that succeeds: the course inside the fraction, and its father.
  const uint32_t pere = Cours({.semaines = SemainesOccupation({1, 2, 3}), .parente = CoursPere});
  const uint32_t fils = Cours({.place = 0, .semaines = SemainesOccupation({1, 2, 3}), .parente = CoursFils});
  const uint32_t fraction = Cours({.place = 0, .semaines = SemainesOccupation({2, 3}), .parente = CoursFils});
  Fils(pere, fils);
  Fils(pere, fraction);
  cadre->fractionner = [&](uint32_t, uint32_t& dans) -> Ref<IResultat> {
    dans = fraction;
    return nullptr;
  };
  valeur = 40;
  // The value 40 lands on the fraction and on the father, while fils, the course passed in, keeps
  // 0.
  ASSERT_EQ(Modifier(fils, d, destination), nullptr);
  EXPECT_EQ(Lire(fraction).Effectif, 40u);
  EXPECT_EQ(Lire(pere).Effectif, 40u);
  EXPECT_EQ(Lire(fils).Effectif, 0u);
}

TEST_F(CadresServiceCours, TheAttributeFrameRefusesWeeksOutsideTheCourse) {
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1, 2})});
  // Placed, not mobile: judged on its potential weeks as well.
  const uint32_t hors = Cours({.place = 0, .semaines = SemainesOccupation({1}), .souhaitees = SemainesOccupation({5})});
  // Mobile and placed: on its placed weeks only.
  const uint32_t mobile = Cours({.place = 0, .semaines = SemainesOccupation({1}), .souhaitees = SemainesOccupation({1, 5}),
                                 .mobile = 1});
  uint32_t destination = 0;
  // Each pair misses on a different set: c has no week 7 at all, hors is placed on week 1 but does
  // not wish it, and mobile wishes week 5 but is not placed on it.
  for (const auto& [k, semaines] : {std::pair{c, SemainesOccupation({7})}, std::pair{hors, SemainesOccupation({1})},
                                    std::pair{mobile, SemainesOccupation({5})}})
    EXPECT_EQ(ClasseResultatLeve([&] { Modifier(k, semaines, destination); }), "TResultatBaseModificationImpossible")
        << k;
  // The values are unsigned, so a sum of 0 means that none of the three courses was written.
  EXPECT_EQ(Lire(c).Effectif + Lire(hors).Effectif + Lire(mobile).Effectif, 0u);
  EXPECT_EQ(Modifier(mobile, SemainesOccupation({1}), destination), nullptr);
  EXPECT_EQ(Lire(mobile).Effectif, 30u);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  // A mobile course not placed takes the value at once, without a split.
  const size_t fractionnements = cadre->fractionnements.size();
  // Same weeks and same kind as before but without a place. The number of recorded splits must not
  // grow, since there is no placed part to separate.
  const uint32_t libre = Cours({.place = GetPlaceNonPlace(base), .semaines = SemainesOccupation({1}), .mobile = 1});
  ASSERT_EQ(Modifier(libre, SemainesOccupation({1}), destination), nullptr);
  EXPECT_EQ(Lire(libre).Effectif, 30u);
  EXPECT_EQ(cadre->fractionnements.size(), fractionnements);
}

TEST_F(CadresServiceCours, AFatherChangesThroughItsChildrenUnlessNotEvaluable) {
  const uint32_t pere = Cours({.semaines = SemainesOccupation({1, 2}), .parente = CoursPere});
  const uint32_t f1 = Cours({.place = 0, .semaines = SemainesOccupation({1}), .parente = CoursFils});
  const uint32_t f2 = Cours({.place = 0, .semaines = SemainesOccupation({2}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  uint32_t destination = 0;
  // f2 does not meet week 1: the whole change rolls back.
  EXPECT_EQ(ClasseResultatLeve([&] { Modifier(pere, SemainesOccupation({1}), destination); }),
            "TResultatBaseModificationImpossible");
  EXPECT_EQ(Lire(f1).Effectif + Lire(pere).Effectif, 0u);
  ASSERT_EQ(Modifier(pere, SemainesOccupation({1, 2}), destination), nullptr);
  // 30 on each of the two children and 30 on the father, which takes the value they share.
  EXPECT_EQ(Lire(f1).Effectif + Lire(f2).Effectif + Lire(pere).Effectif, 90u);
  TypeCoursMemoire p = Lire(pere);
  // With this bit set the father no longer passes the change down: f1 keeps 30 when 50 is asked,
  // and the destination is the father itself.
  p.Compactabilite = 1u << NonEvaluable;
  ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(pere, &p)));
  valeur = 50;
  ASSERT_EQ(Modifier(pere, SemainesOccupation({1, 2}), destination), nullptr);
  EXPECT_EQ(Lire(f1).Effectif, 30u);
  EXPECT_EQ(destination, pere);
}

TEST_F(CadresServiceCours, TheArrayFrameUnderEachOption) {
  const uint32_t a = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  const uint32_t b = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  const uint32_t c = Cours({.place = 0, .semaines = SemainesOccupation({1})});
  // Gets one entry per item that was started: 2 under the option that stops at b and 3 under each
  // of the other two, which makes the 8 entries expected at the end.
  std::vector<int> codes;
  const auto travail = [&](uint32_t k, uint32_t& destination) -> Ref<IResultat> {
    // The code is read from the course table while the item runs. It has to be the 16 given to the
    // frame, for the items after a failure as well.
    codes.push_back(TableCoursCourante()->OperationEnCours());
    if (k == b) RefuserOperation("refus");
    Ref<IResultat> r = Modifier(k, SemainesOccupation({1}), destination);
    // The offset marks an out value that the work itself has written. An item that fails before
    // this point keeps its own course number, which is why b appears unchanged in the expected
    // lists.
    destination = k + 1000;
    return r;
  };
  struct Cas {
    TypeOptionOperationTableau option;
    bool leve;
    // What the out list holds after the run. Under OOT_AnnulerSiErreur it ends at b, so c, which
    // was not reached, has no entry.
    std::vector<uint32_t> destination;
    uint32_t effectifC;
  } cas[] = {
      {OOT_AnnulerSiErreur, true, {a + 1000, b}, 0},
      {OOT_ContinuerSiErreur, false, {a + 1000, b, c + 1000}, 1},
      {OOT_ContinuerSiErreurRetourSucces, false, {a + 1000, b, c + 1000}, 1},
  };
  for (const Cas& k : cas) {
    // A new value for each option. Otherwise the courses would still hold the previous round's
    // value, and the checks on a and c would pass without any write.
    ++valeur;
    std::vector<uint32_t> destination;
    Ref<IResultat> r;
    const std::string leve =
        ClasseResultatLeve([&] { r = cadre->ExecuterTableauCours(16, {a, b, c}, k.option, travail, &destination); });
    EXPECT_EQ(leve, k.leve ? "TResultatBaseModificationTableauPartielle" : "");
    EXPECT_EQ(destination, k.destination);
    // The course before the failure stays done.
    EXPECT_EQ(Lire(a).Effectif, valeur);
    EXPECT_EQ(Lire(c).Effectif == valeur, k.effectifC == 1);
    if (!k.leve) {
      auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->GetNombreSucces(), 2);
      EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), b);
    }
  }
  // The array's code held for its whole run, then given back.
  EXPECT_EQ(codes, std::vector<int>(8, 16));
  EXPECT_EQ(TableCoursCourante()->OperationEnCours(), 0);
  // The course treatment section is left on every path.
  EXPECT_EQ(ClasseResultatLeve([] {
              TSectionTraitementCours section;
              EXPECT_TRUE(EstDansSectionTraitementCours());
              RefuserOperation("refus");
            }),
            "TErreur");
  EXPECT_FALSE(EstDansSectionTraitementCours());
}

// ------------------------------------------------------------ availabilities

TEST_P(ServiceCoursDeuxChemins, DayRangesGiveOneRectanglePerDayOrOneOverWholeDays) {
  const TypeDomaineHebdomadaire w = Semaines({1, 2});
  const auto bits = std::to_string(SemainesOccupation({1, 2}).Bits);
  // Both ends of a range are included. Days 1 to 3 with slots 2 to 5 give three rectangles, from s
  // + 2 to s + 5 and so on. Slots 0 to s - 1 fill the day, so the same three days touch and become
  // one rectangle from s to 4s - 1. A last day before the first, as in {3, 1}, gives no rectangle
  // and no failure.
  struct Cas {
    uint32_t premierJour, dernierJour, debut, fin;
    std::vector<std::string> attendues;
  } cas[] = {
      {1, 3, 2, 5,
       {"1:" + std::to_string(s + 2) + "-" + std::to_string(s + 5) + ":" + bits,
        "1:" + std::to_string(2 * s + 2) + "-" + std::to_string(2 * s + 5) + ":" + bits,
        "1:" + std::to_string(3 * s + 2) + "-" + std::to_string(3 * s + 5) + ":" + bits}},
      {1, 3, 0, s - 1, {"1:" + std::to_string(s) + "-" + std::to_string(4 * s - 1) + ":" + bits}},
      {2, 2, 1, 3, {"1:" + std::to_string(2 * s + 1) + "-" + std::to_string(2 * s + 3) + ":" + bits}},
      {3, 1, 2, 5, {}},
  };
  for (const Cas& k : cas) {
    const uint32_t c = Cours({.semaines = SemainesOccupation({1, 2})});
    // Starts as an error, so RMI_OK has to come from the call, even for the reversed days where
    // nothing is stored.
    TypeResultatModificationDisponibilite r = RMI_Erreur;
    ASSERT_EQ(service->AjouterUneDisponibilite(c, GRDisponibilite, w, k.premierJour, k.dernierJour, k.debut, k.fin,
                                               r),
              nullptr);
    EXPECT_EQ(r, RMI_OK);
    EXPECT_EQ(Disponibilites(c), k.attendues) << k.premierJour << "-" << k.dernierJour;
    ASSERT_EQ(service->EnleverUneDisponibilite(c, GRDisponibilite, w, k.premierJour, k.dernierJour, k.debut, k.fin,
                                               r),
              nullptr);
    EXPECT_EQ(Disponibilites(c), std::vector<std::string>{});
  }
}

TEST_P(ServiceCoursDeuxChemins, DayRangesGoToTheFatherAndRefuseWhatLiesOutsideTheGrid) {
  const TypeDomaineHebdomadaire w = Semaines({1});
  const uint32_t pere = Cours({.semaines = SemainesOccupation({1}), .parente = CoursPere});
  const uint32_t fils = Cours({.semaines = SemainesOccupation({1}), .parente = CoursFils});
  Fils(pere, fils);
  TypeResultatModificationDisponibilite r = RMI_Erreur;
  // The range is asked on the child but stored on the father, so the members of a family share one
  // set of availabilities.
  ASSERT_EQ(service->AjouterUneDisponibilite(fils, GRVoeu, w, 0, 0, 0, 1, r), nullptr);
  EXPECT_EQ(Disponibilites(pere).size(), 1u);
  EXPECT_TRUE(Disponibilites(fils).empty());
  const auto jours = static_cast<uint32_t>(JoursOuvresCourants().GetNombreJoursOuvres());
  // Days end at jours - 1 and slots at s - 1, and the first cases go one past those limits. A last
  // slot before the first one is refused, unlike a last day before the first day, which simply
  // gives nothing.
  struct Cas {
    uint32_t cours, premierJour, dernierJour, debut, fin;
    const char* attendu;
  } cas[] = {
      {pere, jours, jours, 0, 1, "TResultatBaseContexteIncorrect"},
      {pere, 0, jours, 0, 1, "TResultatBaseContexteIncorrect"},
      {pere, 0, 1, 0, s, "TResultatBaseContexteIncorrect"},
      {pere, 0, 1, 3, 2, "TResultatBaseContexteIncorrect"},
      {0xFFFF, 0, 1, 0, 1, "TResultatBaseArticleInexistant"},
  };
  for (const Cas& k : cas) {
    // Reset to RMI_OK so that the two paths can be told apart: locally the call has already set
    // the error when it raises, while through the loop the caller's value stays as it was.
    r = RMI_OK;
    EXPECT_EQ(ClasseResultatLeve([&] {
                service->AjouterUneDisponibilite(k.cours, GRVoeu, w, k.premierJour, k.dernierJour, k.debut, k.fin, r);
              }),
              k.attendu);
    // A failure writes no out value across the connection.
    EXPECT_EQ(r, GetParam() ? RMI_OK : RMI_Erreur);
  }
  // A missing course loses nothing (across the connection it cannot be
  // named); the raw routines refuse a child.
  if (!GetParam()) {
    EXPECT_EQ(service->EnleverUneDisponibilite(0xFFFF, GRVoeu, w, 0, 0, 0, 1, r), nullptr);
  }
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterDisponibilite(fils, 0, 1, w, GRVoeu); }),
            "TResultatBaseContexteIncorrect");
  // Joins the GRVoeu rectangle stored earlier through the child, hence two. The removals that
  // follow take one by its places and the other by its kind, and both have to work for the list to
  // end empty.
  ASSERT_EQ(service->AjouterDisponibilite(pere, 4, 6, w, GRDisponibilite), nullptr);
  EXPECT_EQ(Disponibilites(pere).size(), 2u);
  ASSERT_EQ(service->EnleverDisponibilite(pere, 4, 6, w, GRDisponibilite), nullptr);
  ASSERT_EQ(service->SupprimerDisponibilitesDuGenre(pere, GRVoeu), nullptr);
  EXPECT_TRUE(Disponibilites(pere).empty());
}

// ------------------------------------------------------------ protections

TEST_P(ServiceCoursDeuxChemins, ProtectionsOfAFamilyAndTheirDesignations) {
  const uint32_t pere = Cours({.semaines = SemainesOccupation({1, 2}), .parente = CoursPere});
  const uint32_t f1 = Cours({.semaines = SemainesOccupation({1}), .parente = CoursFils});
  const uint32_t f2 = Cours({.semaines = SemainesOccupation({2}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  // Set on the father, the protection and the owner reach both children. Set on the child f1
  // afterwards, they change that child alone and not its brother or its father.
  ASSERT_EQ(service->ModifierProtection(pere, AccesProtege, "PROF"), nullptr);
  for (uint32_t c : {pere, f1, f2}) {
    EXPECT_EQ(Lire(c).Protection, AccesProtege);
    EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(Lire(c).Proprietaire), "PROF");
  }
  ASSERT_EQ(service->ModifierProtection(f1, AccesLibre, ""), nullptr);
  EXPECT_EQ(Lire(f1).Protection, AccesLibre);
  EXPECT_EQ(Lire(f2).Protection, AccesProtege);
  EXPECT_EQ(Lire(pere).Protection, AccesProtege);

  // Written again below in capitals and refused: two designations that differ only in letter case
  // count as the same one for a course.
  ASSERT_EQ(service->CreerProtection(pere, TypeGenreAdministre::Grp, "Profs de maths"), nullptr);
  ASSERT_EQ(service->CreerProtection(pere, TypeGenreAdministre::User, "PROF"), nullptr);
  // The table lists a designation once per course.
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerProtection(pere, TypeGenreAdministre::Grp, "PROFS DE MATHS"); }),
            "TResultatBaseCreationImpossible");
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerProtection(f1, TypeGenreAdministre::Grp, "X"); }),
            "TResultatBaseContexteIncorrect");
  std::vector<uint32_t> protections;
  ListerProtectionsCours(pere, protections);
  ASSERT_EQ(protections.size(), 2u);
  // Clearing a child's protections is a success with nothing to delete, whereas creating one on a
  // child is refused.
  EXPECT_EQ(service->SupprimerProtections(f2), nullptr);
  ASSERT_EQ(service->SupprimerProtectionNumero(protections[0]), nullptr);
  ASSERT_EQ(service->SupprimerProtections(pere), nullptr);
  // The list still holds two numbers from the earlier call, so finding it empty also shows that it
  // is refilled and not appended to.
  ListerProtectionsCours(pere, protections);
  EXPECT_TRUE(protections.empty());
}

// ------------------------------------------------------------ rights

class DroitsServiceCours : public CadresServiceCours {
 protected:
  void SetUp() override {
    CadresServiceCours::SetUp();
    if (HasFatalFailure()) return;
    InstallerBaseCouranteLocale(nullptr);
    Connecter("SANS32", 781, {30});
    // Checks the premise of the fixture: had the login not taken effect, the refusals expected in
    // the tests would prove nothing about right 32.
    ASSERT_TRUE(AvecDroitUtilisateurCourant30());
    ASSERT_FALSE(AvecDroitUtilisateurCourant32());
  }
};

TEST_F(DroitsServiceCours, RightThirtyTwoOnDirectCallsOnly) {
  const uint32_t c = Cours({.semaines = SemainesOccupation({1, 2})});
  const uint32_t rel = Relation(prof, c, SemainesOccupation({1}));
  const TypeDomaineHebdomadaire w = Semaines({1});
  TypeResultatModificationDisponibilite r = RMI_OK;
  uint32_t cree = 0, destination = 0;
  // Direct calls that need right 32, kept as closures so that the same expectation runs on each.
  // The last one goes through the attribute frame and not through the service's interface.
  const std::function<void()> appels[] = {
      [&] { service->CreerRelationCours(c, groupe, w, false, cree); },
      [&] { service->ModifierRelationCours(rel, w); },
      [&] { service->SupprimerRelationCours(rel, false); },
      [&] { service->SupprimerRelationCoursCoursEtRessource(c, prof); },
      [&] { service->AjouterGroupeDeSalles(c, salles, w); },
      [&] { service->AjouterUneDisponibilite(c, GRVoeu, w, 0, 0, 0, 1, r); },
      [&] { service->EnleverUneDisponibilite(c, GRVoeu, w, 0, 0, 0, 1, r); },
      [&] { service->AjouterDisponibilite(c, 0, 1, w, GRVoeu); },
      [&] { service->EnleverDisponibilite(c, 0, 1, w, GRVoeu); },
      [&] { service->SupprimerDisponibilitesDuGenre(c, GRVoeu); },
      [&] { service->ModifierProtection(c, AccesProtege, "SANS32"); },
      [&] { service->CreerProtection(c, TypeGenreAdministre::Grp, "G"); },
      [&] { service->SupprimerProtectionNumero(1); },
      [&] { service->SupprimerProtections(c); },
      [&] { Modifier(c, SemainesOccupation({1}), destination); },
  };
  for (const auto& appel : appels) EXPECT_EQ(ClasseResultatLeve(appel), "TResultatBaseDroitsInsuffisants");
  // r started as RMI_OK, so a refusal for missing rights also sets the error value on this local
  // path. The checks after it make sure that none of the refused calls left a trace.
  EXPECT_EQ(r, RMI_Erreur);
  EXPECT_EQ(Relations(c), R(prof, {1}));
  EXPECT_TRUE(Disponibilites(c).empty());
  EXPECT_EQ(Lire(c).Protection, AccesLibre);
  EXPECT_EQ(Lire(c).Effectif, 0u);
  EXPECT_EQ(TableProtectionsCoursCourante()->NombreArticles(), 0u);
  // An array form asks an added right per course, unless it is a cascade.
  const auto relier = [&](uint32_t k, uint32_t&) { return service->CreerRelationCours(k, groupe, w, false, cree); };
  // The refusal of the inner call becomes the failure of that one course: the run returns a
  // collector with no success and raises nothing.
  Ref<IResultat> t = cadre->ExecuterTableauCours(35, {c}, OOT_ContinuerSiErreur, relier, nullptr);
  ASSERT_TRUE(dynamic_cast<TResultatBaseModificationTableauPartielle*>(t.get()));
  EXPECT_EQ(dynamic_cast<TResultatBaseModificationTableauPartielle*>(t.get())->GetNombreSucces(), 0);
  // Inside another operation's cascade the added checks stay silent.
  {
    // While this object lives, the calls count as part of another operation. Creating and deleting
    // a relation and clearing protections then pass without right 32, but ModifierRelationCours is
    // still refused. The block's end closes the operation, so its braces matter.
    TOperationService cascade;
    EXPECT_EQ(cadre->ExecuterTableauCours(35, {c}, OOT_ContinuerSiErreur, relier, nullptr), nullptr);
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierRelationCours(rel, w); }), "TResultatBaseDroitsInsuffisants");
    EXPECT_EQ(service->SupprimerRelationCours(rel, false), nullptr);
    EXPECT_EQ(service->SupprimerProtections(c), nullptr);
  }
  EXPECT_FALSE(relations->ExisteArticle(rel));
  // The group's relation comes from the run inside the cascade, since the same run before it was
  // refused.
  EXPECT_EQ(Relations(c), R(groupe, {1}));
  // Creation needs right 30 only: its relations are its own cascade.
  const uint32_t nouveau = Creer({prof, groupe}, {w, w});
  ASSERT_NE(nouveau, 0u);
  EXPECT_EQ(Relations(nouveau), R(prof, {1}) + " " + R(groupe, {1}));
  // The opposite set of rights: 32 without 30 does not allow a course to be created.
  Connecter("SANS30", 782, {32});
  EXPECT_EQ(ClasseResultatLeve([&] { Creer({prof}, {w}); }), "TResultatBaseDroitsInsuffisants");
}

TEST_F(DroitsServiceCours, AProtectedRoomIsRefusedWhenTheCallerAsksForTheTest) {
  // Grants both rights, so the refusals below can come from the room's protection alone.
  Connecter("SANS32", 781, {30, 32});
  const uint32_t protegee = RessourceEssai(base, GenreSalle, "SP", [](TypeRessourceMemoire& r) {
    r.Salle.NombreSalles = 1;
    r.Salle.Protection = 1;
    AffecterReferenceUtilisateurParNom(r.Proprietaire, "AUTRE");
  });
  const uint32_t c = Cours({.semaines = SemainesOccupation({1})});
  const TypeDomaineHebdomadaire w = Semaines({1});
  uint32_t cree = 0;
  // The flag before cree decides. With true the room protected for another owner is refused, with
  // false the same relation is made. Creating a course with that room is refused as well.
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerRelationCours(c, protegee, w, true, cree); }),
            "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { Creer({prof, protegee}, {w, w}); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(service->CreerRelationCours(c, protegee, w, false, cree), nullptr);
  EXPECT_EQ(Relations(c), R(protegee, {1}));
}

TEST_F(DroitsServiceCours, ArrayFormsCountProtectedCoursesAndRefusedRightsNowhere) {
  const TypeDomaineHebdomadaire w = Semaines({1});
  Connecter("SANS32", 781, {30, 32});
  const uint32_t libre = Cours({.semaines = SemainesOccupation({1})});
  const uint32_t protege = Cours({.semaines = SemainesOccupation({1})});
  TypeCoursMemoire p = Lire(protege);
  p.Protection = AccesProtege;
  AffecterReferenceUtilisateurParNom(p.Proprietaire, "AUTRE");
  ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(protege, &p)));
  // Confirms that the current user is barred from this course, without which the expected counts
  // would have no meaning.
  ASSERT_TRUE(EstCoursProtegePourUtilisateur(protege));
  struct Cas {
    TypeOptionOperationTableau option;
    bool leve;
    uint32_t totalement, proteges;
  } cas[] = {
      {OOT_AnnulerSiErreur, true, 1, 1},
      {OOT_ContinuerSiErreur, false, 2, 1},
      {OOT_ContinuerSiErreurRetourSucces, false, 2, 1},
  };
  for (const Cas& k : cas) {
    // Starting at 9 makes sure that a count of 0 was written by the call and is not a value left
    // over.
    uint32_t totalement = 9, partiellement = 9, proteges = 9;
    Ref<IResultat> r;
    const std::string leve = ClasseResultatLeve([&] {
      // The free course is listed twice around the protected one. Stopping at the failure gives 1
      // full success, going on gives 2. Adding the same range again leaves a single rectangle,
      // both within the array and from one option to the next.
      r = service->AjouterUneDisponibiliteDuTableau({libre, protege, libre}, GRVoeu, w, 0, 0, 0, 1, totalement,
                                                    partiellement, proteges, k.option);
    });
    EXPECT_EQ(leve.empty(), !k.leve);
    EXPECT_EQ(totalement, k.totalement);
    EXPECT_EQ(partiellement, 0u);
    EXPECT_EQ(proteges, k.proteges);
    EXPECT_EQ(Disponibilites(libre).size(), 1u);
    EXPECT_TRUE(Disponibilites(protege).empty());
  }
  // Without right 32 every course fails and none is counted.
  Connecter("SANS32", 781, {30});
  uint32_t totalement = 9, partiellement = 9, proteges = 9;
  // The protected course is in the list here too, but the missing right is found first: it fails
  // like the other and does not enter the count of protected courses.
  Ref<IResultat> r = service->EnleverUneDisponibiliteDuTableau({libre, protege}, GRVoeu, w, 0, 0, 0, 1, totalement,
                                                               partiellement, proteges, OOT_ContinuerSiErreur);
  EXPECT_EQ(totalement + partiellement + proteges, 0u);
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 0);
  EXPECT_EQ(Disponibilites(libre).size(), 1u);
}

// ---- placement and placement states

class PlacementServiceCours : public ServiceCoursDeuxChemins {
 protected:
  // A course of the teacher, duration 1, on the weeks at that place and state.
  uint32_t CoursProf(uint8_t etat, uint32_t place, std::initializer_list<int> semaines) {
    const TypeDomaine w = SemainesOccupation(semaines);
    // One session per week asked, so the weeks and the session count agree from the start.
    const uint32_t c = Cours({.place = place, .etat = etat, .semaines = w,
                              .nombreSemaines = static_cast<uint32_t>(semaines.size())});
    Relation(prof, c, w);
    return c;
  }
  // State, place and weeks in one text, so that a single comparison covers the three and a
  // mismatch shows them together. The overload below builds the expected side.
  std::string Etat(uint32_t c) {
    const TypeCoursMemoire m = Lire(c);
    return std::to_string(m.Etat) + "@" + std::to_string(m.Place) + ":" + std::to_string(m.DomaineCours.Bits);
  }
  std::string Etat(uint8_t etat, uint32_t place, std::initializer_list<int> semaines) {
    return std::to_string(etat) + "@" + std::to_string(place) + ":" +
           std::to_string(SemainesOccupation(semaines).Bits);
  }
  // Gives the same weeks to both week arguments and locks Impose, with bleu and rouge as the two
  // ways to force. When the call raises, dest is not written, since the copy comes after it.
  Ref<IResultat> Placer(uint32_t c, uint32_t place, TypeEtatCours etat, std::initializer_list<int> semaines,
                        bool bleu = false, bool rouge = false, uint32_t* dest = nullptr) {
    uint32_t d = 0;
    Ref<IResultat> r = service->ModifierPlaceSurDomaine(c, d, place, etat, Semaines(semaines), bleu, rouge, false,
                                                        EnsembleEtatCours(Impose), Semaines(semaines));
    if (dest) *dest = d;
    return r;
  }
  // Places are counted from 0, so the number of places in a week lies just past the grid. It is
  // the place that an unplaced course holds.
  uint32_t NonPlace() const { return static_cast<uint32_t>(NombrePlacesParSemaine()); }
};
INSTANTIATE_TEST_SUITE_P(Chemins, PlacementServiceCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(PlacementServiceCours, PlaceSetsStateAndPlaceAndKeepsImposeLocked) {
  const uint32_t c = CoursProf(APoser, NonPlace(), {1, 2});
  uint32_t dest = 0;
  ASSERT_EQ(Placer(c, 1, Pose, {1, 2}, false, false, &dest), nullptr);
  EXPECT_EQ(dest, c);
  EXPECT_EQ(Etat(c), Etat(Pose, 1, {1, 2}));
  // A course already Impose asked Pose stays Impose at its new place.
  const uint32_t i = CoursProf(Impose, 3, {4});
  ASSERT_EQ(Placer(i, s + 2, Pose, {4}), nullptr);
  EXPECT_EQ(Etat(i), Etat(Impose, s + 2, {4}));
}

TEST_P(PlacementServiceCours, PlaceOutsideTheGridIsRefusedEvenForced) {
  const uint32_t c = CoursProf(APoser, NonPlace(), {1});
  TypeCoursMemoire m = Lire(c);
  // With two slots the course no longer fits at the last slot of a day: s - 1 ends day 0 and 2s -
  // 1 ends day 1. The latest start that fits on day 0 is s - 2, which is accepted at the end.
  m.Duree = 2;
  ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &m)));
  const std::string avant = Etat(c);
  // The last place of the grid, one beyond, and a last slot of a day that a
  // course of two slots would overrun.
  for (uint32_t place : {NonPlace(), NonPlace() + 7, s - 1, 2 * s - 1}) {
    // When true, both forcing flags are set together. Forcing lets bad weeks through but not a
    // place that the grid does not have.
    for (bool rouge : {false, true}) {
      EXPECT_EQ(ClasseResultatLeve([&] { Placer(c, place, Pose, {1}, rouge, rouge); }),
                "TResultatBaseContexteIncorrect")
          << place << " " << rouge;
    }
  }
  EXPECT_EQ(Etat(c), avant);
  EXPECT_EQ(Placer(c, s - 2, Pose, {1}), nullptr);
  EXPECT_EQ(Etat(c), Etat(Pose, s - 2, {1}));
}

TEST_P(PlacementServiceCours, BadWeeksAreRefusedUnlessForcedRed) {
  // The teacher is held on weeks 1 and 2 at place 1.
  const uint32_t autre = CoursProf(Pose, 1, {1, 2});
  const uint32_t c = CoursProf(APoser, NonPlace(), {1, 2});
  const std::string avant = Etat(c);
  EXPECT_EQ(ClasseResultatLeve([&] { Placer(c, 1, Pose, {1, 2}); }), "TResultatBaseAnnulationTraitementAvecErreur");
  EXPECT_EQ(Etat(c), avant);
  // Elsewhere the same weeks are good.
  ASSERT_EQ(Placer(c, 2, Pose, {1, 2}), nullptr);
  EXPECT_EQ(Etat(c), Etat(Pose, 2, {1, 2}));
  // Forcing red lets every bad week through.
  ASSERT_EQ(Placer(c, 1, Pose, {1, 2}, false, true), nullptr);
  EXPECT_EQ(Etat(c), Etat(Pose, 1, {1, 2}));
  // The course that held the teacher there is pushed off the grid: forcing does not leave two
  // placed courses on the same teacher, weeks and place.
  EXPECT_EQ(Lire(autre).Etat, APoser);
}

TEST_P(PlacementServiceCours, PlaceWithoutRight32IsRefused) {
  const uint32_t c = CoursProf(APoser, NonPlace(), {1});
  InstallerBaseCouranteLocale(nullptr);
  Connecter("SANS32", 781, {30});
  EXPECT_EQ(ClasseResultatLeve([&] { Placer(c, 1, Pose, {1}); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(Lire(c).Etat, APoser);
}

TEST_P(PlacementServiceCours, UnplaceTakesCoursesOffTheTreatmentWeeks) {
  const uint32_t pose = CoursProf(Pose, 1, {1, 2});
  const uint32_t impose = CoursProf(Impose, 2, {1});
  const uint32_t libre = CoursProf(Impose, 3, {1});
  const uint32_t aPoser = CoursProf(APoser, NonPlace(), {1});
  const uint32_t ailleurs = CoursProf(Pose, 4, {5});
  std::vector<uint32_t> dest;
  // ailleurs holds week 5 alone, outside the treated weeks {1, 2}. Of the three successes only
  // pose really changes.
  Ref<IResultat> r = service->DepositionnerTableau({pose, impose, aPoser, ailleurs}, EnsembleEtatCours(Impose),
                                                   Semaines({1, 2}), dest, OOT_ContinuerSiErreur);
  // Only the course off the weeks fails; the locked Impose course and the
  // course to place stay as they were and count as successes.
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 3);
  EXPECT_EQ(Lire(pose).Etat, APoser);
  EXPECT_EQ(Lire(pose).Place, NonPlace());
  EXPECT_EQ(Lire(impose).Etat, Impose);
  EXPECT_EQ(Lire(aPoser).Etat, APoser);
  EXPECT_EQ(Etat(ailleurs), Etat(Pose, 4, {5}));
  // The failed course is listed too, so the out list has one entry per course.
  // ModifierDomainesTableau differs here: it leaves a failed course out.
  EXPECT_EQ(dest, (std::vector<uint32_t>{pose, impose, aPoser, ailleurs}));
  // Impose no longer locked: it goes too.
  ASSERT_EQ(service->DepositionnerTableau({libre}, 0, Semaines({1}), dest, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(Lire(libre).Etat, APoser);
}

TEST_P(PlacementServiceCours, UnplaceGivesEachFamilyHeadOnceAscending) {
  const uint32_t simple = CoursProf(Pose, 1, {3});
  const uint32_t pere = Cours({.place = 2, .semaines = SemainesOccupation({1, 2}), .parente = CoursPere});
  const uint32_t f1 = Cours({.place = 2, .semaines = SemainesOccupation({1}), .parente = CoursFils});
  const uint32_t f2 = Cours({.place = 2, .semaines = SemainesOccupation({2}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  std::vector<uint32_t> dest;
  // Five entries for two heads: f2, f1 and pere all lead to pere, and simple is given twice. The
  // out list holds each head once, sorted by number, whatever the order of the request.
  ASSERT_EQ(service->DepositionnerTableau({f2, simple, f1, pere, simple}, 0, Semaines({1, 2, 3}), dest,
                                          OOT_ContinuerSiErreur),
            nullptr);
  std::vector<uint32_t> attendu{simple, pere};
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(dest, attendu);
  // Off the grid the two children are alike: the family compacts back to
  // the father, a simple course.
  for (uint32_t k : {simple, pere}) EXPECT_EQ(Lire(k).Etat, APoser) << k;
  EXPECT_EQ(Lire(pere).Parente, CoursSimple);
  EXPECT_EQ(Lire(pere).DomaineCours.Bits, SemainesOccupation({1, 2}).Bits);
  for (uint32_t k : {f1, f2}) EXPECT_FALSE(cours->ExisteArticle(k)) << k;
}

TEST_P(PlacementServiceCours, StateChangesMoveOnlyFromTheirStates) {
  using Operation = std::function<Ref<IResultat>(const std::vector<uint32_t>&)>;
  std::vector<uint32_t> dest;
  const Operation nonPlacable = [&](const auto& v) {
    return service->RendreNonPlacableTableau(v, dest, OOT_ContinuerSiErreur);
  };
  const Operation placable = [&](const auto& v) {
    return service->RendrePlacableTableau(v, dest, OOT_ContinuerSiErreur);
  };
  const Operation verrouiller = [&](const auto& v) { return service->VerrouillerTableau(v, OOT_ContinuerSiErreur); };
  const Operation deverrouiller = [&](const auto& v) {
    return service->DeverrouillerTableau(v, OOT_ContinuerSiErreur);
  };
  struct Cas {
    const char* nom;
    const Operation& operation;
    std::vector<uint8_t> changes;  // the states it moves
    uint8_t vers;
    std::vector<uint8_t> refuses;  // each fails alone
  } cas[] = {
      {"non placable", nonPlacable, {EnEchec, APoser}, NonPlacable, {Pose, Impose, NonPlacable}},
      {"placable", placable, {NonPlacable}, APoser, {EnEchec, APoser, Pose, Impose}},
      {"verrouiller", verrouiller, {Pose}, Impose, {EnEchec, Impose, APoser, NonPlacable}},
      {"deverrouiller", deverrouiller, {Impose}, Pose, {EnEchec, Pose, APoser, NonPlacable}},
  };
  for (const Cas& k : cas) {
    std::vector<uint32_t> changes, refuses;
    // These courses share the teacher, place 5 and week 1, and the changes still pass: the state
    // decides here, and a clash on the grid does not stop them.
    for (uint8_t e : k.changes) changes.push_back(CoursProf(e, 5, {1}));
    for (uint8_t e : k.refuses) refuses.push_back(CoursProf(e, 5, {1}));
    // The courses to be refused come first, so the successes after them also show that a failure
    // does not end the run.
    std::vector<uint32_t> tous = refuses;
    tous.insert(tous.end(), changes.begin(), changes.end());
    Ref<IResultat> r = k.operation(tous);
    auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
    ASSERT_NE(t, nullptr) << k.nom;
    EXPECT_EQ(t->GetNombreSucces(), static_cast<int32_t>(changes.size())) << k.nom;
    for (uint32_t c : changes) EXPECT_EQ(Lire(c).Etat, k.vers) << k.nom;
    for (size_t i = 0; i < refuses.size(); ++i) EXPECT_EQ(Lire(refuses[i]).Etat, k.refuses[i]) << k.nom;
  }
  // A father changes through its children, and takes their state.
  const uint32_t pere = Cours({.etat = Pose, .semaines = SemainesOccupation({1, 2}), .parente = CoursPere});
  const uint32_t f1 = Cours({.etat = Pose, .semaines = SemainesOccupation({1}), .parente = CoursFils});
  const uint32_t f2 = Cours({.etat = Pose, .semaines = SemainesOccupation({2}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  ASSERT_EQ(service->VerrouillerTableau({pere}, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(Lire(f1).Etat, Impose);
  EXPECT_EQ(Lire(f2).Etat, Impose);
  EXPECT_EQ(Lire(pere).Etat, Impose);
}

// ---- families: split and compaction

TypeDomaine Plage(int premiere, int derniere) {
  // Week k is bit k, so Plage(1, 4) is 0x1e. A last week before the first gives the empty set, and
  // the numbers have to stay below 64 for the shift to be defined.
  TypeDomaine d;
  for (int k = premiere; k <= derniere; ++k) d.Bits |= uint64_t{1} << k;
  return d;
}

// The class of the result f returned or raised, "nil" for none.
template <class F>
std::string ClasseRendueOuLevee(F&& f) {
  // A refusal may come back as a result or be raised. Both end as a class name here, so a case
  // does not depend on which way the service takes. A result that is not a TObject also reads
  // "nil".
  Ref<IResultat> r;
  const std::string levee = ClasseResultatLeve([&] { r = f(); });
  if (!levee.empty()) return levee;
  auto* o = dynamic_cast<TObject*>(r.get());
  return o ? o->ClassName() : "nil";
}

class FamillesServiceCours : public PlacementServiceCours {
 protected:
  // The placement calls the splits and compactions back through the
  // model's hooks, on the base's list of the server's services: here the
  // services themselves.
  void SetUp() override {
    PlacementServiceCours::SetUp();
    if (HasFatalFailure()) return;
    CreerTousServices(base, base->ProxiesServeur(), kServicesSansGestionProxies);
  }
  // A course of the teacher, not mobile, to place, on those weeks.
  uint32_t CoursSemaines(const TypeDomaine& w, uint8_t mobile = 0, uint32_t nombre = 0) {
    // A nombre of 0 means as many sessions as weeks. Other counts give courses whose sessions do
    // not match their weeks, such as 2 or 6 sessions on 4 weeks.
    const uint32_t c = Cours({.place = NonPlace(), .etat = APoser, .semaines = w, .mobile = mobile,
                              .nombreSemaines = nombre ? nombre : static_cast<uint32_t>(std::popcount(w.Bits))});
    Relation(prof, c, w);
    return c;
  }
  // "parente etat@place weeks/wished sessions".
  std::string Membre(uint32_t c) {
    const TypeCoursMemoire m = Lire(c);
    return std::to_string(m.Parente) + " " + std::to_string(m.Etat) + "@" + std::to_string(m.Place) + " " +
           std::to_string(m.DomaineCours.Bits) + "/" + std::to_string(m.DomainePotentiel.Bits) + " " +
           std::to_string(m.NombreSemaines);
  }
  // The expected side uses one set for the placed and the wished weeks, so it fits courses in
  // which the two are equal.
  std::string Membre(uint8_t parente, uint8_t etat, uint32_t place, const TypeDomaine& w, uint32_t nombre) {
    return std::to_string(parente) + " " + std::to_string(etat) + "@" + std::to_string(place) + " " +
           std::to_string(w.Bits) + "/" + std::to_string(w.Bits) + " " + std::to_string(nombre);
  }
  std::string RelationProf(const TypeDomaine& w) { return std::to_string(prof) + ":" + std::to_string(w.Bits); }
  Ref<IResultat> Fractionner(uint32_t c, const TypeDomaine& w, uint32_t n, uint32_t& dans, uint32_t& hors) {
    return service->Fractionner(c, DomaineVersHebdomadaire(w), n, dans, hors);
  }
};
INSTANTIATE_TEST_SUITE_P(Chemins, FamillesServiceCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(FamillesServiceCours, APartPlacementMakesAFatherOfTwoThatCompactsBackOffTheGrid) {
  const uint32_t c = CoursSemaines(Plage(1, 30));
  uint32_t dest = 0;
  const TypeDomaineHebdomadaire dix = DomaineVersHebdomadaire(Plage(1, 10));
  ASSERT_EQ(
      service->ModifierPlaceSurDomaine(c, dest, 1, Pose, dix, false, false, false, EnsembleEtatCours(Impose), dix),
      nullptr);
  const std::vector<uint32_t> fils = TCours::GetCoursFils(c);
  ASSERT_EQ(fils.size(), 2u);
  // The test does not assume an order of the children: dest tells which one took the place, and
  // the other one must hold the rest.
  ASSERT_TRUE(dest == fils[0] || dest == fils[1]) << dest;
  const uint32_t reste = dest == fils[0] ? fils[1] : fils[0];
  // With one child placed and one not, the father itself reads as still to place, while its weeks
  // and sessions cover both children, 10 + 20 = 30.
  EXPECT_EQ(Membre(c), Membre(CoursPere, APoser, NonPlace(), Plage(1, 30), 30));
  EXPECT_EQ(Membre(dest), Membre(CoursFils, Pose, 1, Plage(1, 10), 10));
  EXPECT_EQ(Membre(reste), Membre(CoursFils, APoser, NonPlace(), Plage(11, 30), 20));
  EXPECT_EQ(Relations(dest), RelationProf(Plage(1, 10)));
  EXPECT_EQ(Relations(reste), RelationProf(Plage(11, 30)));
  EXPECT_EQ(Relations(c), RelationProf(Plage(1, 30)));
  // Off the grid again the two children are alike: one simple course.
  std::vector<uint32_t> tetes;
  // Asked on the placed child over all 52 weeks. The out value is the head c, because the
  // compaction that follows removes the child that was named.
  ASSERT_EQ(service->DepositionnerTableau({dest}, 0, DomaineVersHebdomadaire(Plage(1, 52)), tetes,
                                          OOT_ContinuerSiErreur),
            nullptr);
  EXPECT_EQ(tetes, std::vector<uint32_t>{c});
  EXPECT_EQ(Membre(c), Membre(CoursSimple, APoser, NonPlace(), Plage(1, 30), 30));
  EXPECT_EQ(Relations(c), RelationProf(Plage(1, 30)));
  for (uint32_t k : fils) EXPECT_FALSE(cours->ExisteArticle(k)) << k;
  // The parent links have to go with the children. One left behind would tie a simple course to a
  // record that no longer exists.
  std::vector<uint32_t> liens;
  TRelationParenteCours::GetRelationsDuCours(c, liens);
  EXPECT_TRUE(liens.empty());
}

TEST_P(FamillesServiceCours, SplitsRefusedOrRaisedLeaveTheCourseAsItWas) {
  const uint32_t quatre = CoursSemaines(Plage(1, 4));
  const uint32_t mobile = CoursSemaines(Plage(1, 4), 1, 2);
  const uint32_t pere = Cours({.place = NonPlace(), .etat = APoser, .semaines = Plage(1, 2), .parente = CoursPere});
  // A split has to leave something on both sides: taking all four weeks or more leaves nothing
  // outside, and zero sessions leave nothing inside. Weeks 10 to 12 share none with the course and
  // give a class of their own, and a father is refused before its weeks matter.
  struct Cas {
    const char* nom;
    uint32_t cours;
    TypeDomaine semaines;
    uint32_t nombre;
    const char* aboutissement;
  } cas[] = {
      {"every course week", quatre, Plage(1, 4), 4, "TResultatBaseFractionnementImpossible"},
      {"more than the course", quatre, Plage(1, 8), 8, "TResultatBaseFractionnementImpossible"},
      {"no session", mobile, Plage(1, 2), 0, "TResultatBaseFractionnementImpossible"},
      {"outside the course", quatre, Plage(10, 12), 3, "TResultatBaseModificationHorsDomaine"},
      {"a father", pere, Plage(1, 1), 1, "TResultatBaseContexteIncorrect"},
  };
  for (const Cas& k : cas) {
    const std::string avant = Membre(k.cours);
    const uint32_t articles = cours->NombreArticles();
    uint32_t dans = 7, hors = 7;
    EXPECT_EQ(ClasseRendueOuLevee([&] { return Fractionner(k.cours, k.semaines, k.nombre, dans, hors); }),
              k.aboutissement)
        << k.nom;
    EXPECT_EQ(Membre(k.cours), avant) << k.nom;
    // A split that fails halfway would show here as an extra course, even with the original record
    // unchanged.
    EXPECT_EQ(cours->NombreArticles(), articles) << k.nom;
  }
}

TEST_P(FamillesServiceCours, ASplitChildHandsItsOtherWeeksToANewSibling) {
  const uint32_t c = CoursSemaines(Plage(1, 4));
  uint32_t dans = 0, hors = 0;
  ASSERT_EQ(Fractionner(c, Plage(1, 2), 2, dans, hors), nullptr);
  EXPECT_EQ(Membre(dans), Membre(CoursFils, APoser, NonPlace(), Plage(1, 2), 2));
  EXPECT_EQ(Membre(hors), Membre(CoursFils, APoser, NonPlace(), Plage(3, 4), 2));
  EXPECT_EQ(Relations(dans), RelationProf(Plage(1, 2)));
  const uint32_t premier = dans;
  // Splitting a child does not nest families: the child keeps its number and week 1, and week 2
  // goes to a new child of the same father, which then has three.
  ASSERT_EQ(Fractionner(premier, Plage(1, 1), 1, dans, hors), nullptr);
  EXPECT_EQ(dans, premier);
  EXPECT_EQ(Membre(dans), Membre(CoursFils, APoser, NonPlace(), Plage(1, 1), 1));
  EXPECT_EQ(Membre(hors), Membre(CoursFils, APoser, NonPlace(), Plage(2, 2), 1));
  EXPECT_EQ(Relations(dans), RelationProf(Plage(1, 1)));
  EXPECT_EQ(TCours::GetCoursFils(c).size(), 3u);
  // Inside a batch's section the compaction does nothing; after it, the
  // three children are one course again.
  std::vector<uint32_t> dest;
  {
    TSectionTraitementCours section;
    ASSERT_EQ(service->CompacterTableau({dans}, dest, OOT_ContinuerSiErreur), nullptr);
  }
  // The out value is the child itself while compaction is held back, and the head c once it really
  // runs.
  EXPECT_EQ(dest, std::vector<uint32_t>{dans});
  EXPECT_EQ(TCours::GetCoursFils(c).size(), 3u);
  ASSERT_EQ(service->CompacterTableau({dans}, dest, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(dest, std::vector<uint32_t>{c});
  EXPECT_EQ(Membre(c), Membre(CoursSimple, APoser, NonPlace(), Plage(1, 4), 4));
  EXPECT_EQ(Relations(c), RelationProf(Plage(1, 4)));
}

TEST_F(CadresServiceCours, AFailureInsideAMergeLeavesTheBaseAsItWas) {
  // Courses whose records the base can write, made a family.
  TypePonderationMemoire unite{};
  unite.Valeur = kPonderationUnite;
  uint32_t ponderation = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetPonderation>(base)->CreerArticle(&unite, ponderation)));
  const auto membre = [&](const TypeDomaine& w, uint8_t parente) {
    const TypeDomaineHebdomadaire h = DomaineVersHebdomadaire(w);
    uint32_t c = 0;
    service->Creer(matiere, 2, {prof}, {h}, false, h, h, std::popcount(w.Bits), false, false, c);
    // Creer makes simple courses, so the kind is written into the record afterwards and Fils links
    // the members. Both weighting fields point to the record made above.
    TypeCoursMemoire m = Lire(c);
    m.Parente = parente;
    m.Ponderation = m.PonderationT2 = ponderation;
    EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &m)));
    return c;
  };
  const uint32_t pere = membre(Plage(1, 4), CoursPere);
  const uint32_t f1 = membre(Plage(1, 2), CoursFils);
  const uint32_t f2 = membre(Plage(3, 4), CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  cadre->apresFusionRelations = [] { throw std::runtime_error("injected"); };
  const std::string avant = EcrireBaseModele(*base);
  std::vector<uint32_t> dest;
  // The injected exception does not reach the caller: the result is null and the destination is
  // the father, as if there had been nothing to merge. What counts is the next check, that the
  // relations merged before the failure are back as they were.
  ASSERT_EQ(cadre->CompacterTableau({pere}, dest, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(dest, std::vector<uint32_t>{pere});
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing the two written bases in full.
  EXPECT_TRUE(EcrireBaseModele(*base) == avant);
  // Without the failure the same family is one course.
  cadre->apresFusionRelations = nullptr;
  // Shows that this family can be merged, so the first call did get as far as the injected
  // failure.
  ASSERT_EQ(cadre->CompacterTableau({pere}, dest, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(Lire(pere).Parente, CoursSimple);
  EXPECT_EQ(Relations(pere), R(prof, {1, 2, 3, 4}));
  EXPECT_FALSE(cours->ExisteArticle(f1));
  EXPECT_FALSE(cours->ExisteArticle(f2));
}

// Random splits, duration changes and compactions of one family against the
// week-set model of services/tests/tools/familles_semaines.py, which also
// checks the family's invariants after each step.
TEST_F(CadresServiceCours, RandomSplitsAndCompactionsFollowTheWeekSetModel) {
  const uint32_t nonPlace = static_cast<uint32_t>(NombrePlacesParSemaine());
  const uint32_t tete = Cours({.place = nonPlace, .etat = APoser, .semaines = Plage(1, 52), .nombreSemaines = 52});
  char ligne[96];
  std::snprintf(ligne, sizeof ligne, "debut %llx 1\n", static_cast<unsigned long long>(Plage(1, 52).Bits));
  // Gathers the commands for the reference script, one line per step, while the same steps run on
  // the service. The script is run once, after the loop.
  std::string entree = ligne;
  // The course that holds the week at this moment: the head as long as it is simple, otherwise one
  // of its children. 0 means that none does, and the step is then written for the script without
  // being run on the service.
  const auto membre = [&](int semaine) -> uint32_t {
    const uint64_t bit = uint64_t{1} << semaine;
    if (Lire(tete).Parente == CoursSimple) return (Lire(tete).DomaineCours.Bits & bit) ? tete : 0;
    for (uint32_t f : TCours::GetCoursFils(tete))
      if (Lire(f).DomaineCours.Bits & bit) return f;
    return 0;
  };
  // One line for the family after a step: the outcome, S or P for a simple course or a father, the
  // head's weeks and sessions, then each child's weeks, sessions and duration. The children are
  // sorted as text because their numbers mean nothing to the script.
  const auto etat = [&](const std::string& aboutissement) {
    const TypeCoursMemoire t = Lire(tete);
    char texte[64];
    std::snprintf(texte, sizeof texte, " %llx %u", static_cast<unsigned long long>(t.DomaineCours.Bits),
                  t.NombreSemaines);
    std::string e = aboutissement + (t.Parente == CoursSimple ? " S" : " P") + texte;
    std::vector<std::string> fils;
    for (uint32_t f : TCours::GetCoursFils(tete)) {
      const TypeCoursMemoire m = Lire(f);
      std::snprintf(texte, sizeof texte, "%llx %u %u", static_cast<unsigned long long>(m.DomaineCours.Bits),
                    m.NombreSemaines, m.Duree);
      fils.push_back(texte);
    }
    std::sort(fils.begin(), fils.end());
    for (const std::string& f : fils) e += " " + f;
    return e;
  };
  // A fixed seed repeats the same steps on each run. The C++ standard fixes the sequence of this
  // generator, and the draws use a remainder and not a distribution, whose results may differ
  // between libraries.
  std::mt19937_64 alea(84);
  std::vector<std::string> obtenus;
  for (int pas = 0; pas < 10000; ++pas) {
    const int semaine = static_cast<int>(alea() % 52) + 1;
    const uint32_t c = membre(semaine);
    // Values 0 and 1 split, 2 compacts and 3 changes a duration, so about half of the steps are
    // splits.
    const int genre = static_cast<int>(alea() % 4);
    if (genre <= 1) {
      // Sometimes a range, sometimes scattered weeks.
      const int debut = static_cast<int>(alea() % 52) + 1;
      TypeDomaine w = genre == 0 ? Plage(debut, std::min(52, debut + static_cast<int>(alea() % 12)))
                                 : TypeDomaine{alea() & kSemainesValides};
      // Drawn independently of the weeks, from 0 to 7, so the count often does not match them and
      // the two sides have to agree on refusals as well as on successes.
      const uint32_t n = static_cast<uint32_t>(alea() % 8);
      std::snprintf(ligne, sizeof ligne, "scinder %d %llx %u\n", semaine, static_cast<unsigned long long>(w.Bits), n);
      entree += ligne;
      std::string aboutissement = "refus";
      if (c) {
        uint32_t dans = 0, hors = 0;
        const std::string r =
            ClasseRendueOuLevee([&] { return cadre->Fractionner(c, DomaineVersHebdomadaire(w), n, dans, hors); });
        // Three outcomes are told apart: success, no week in common with the course, and any other
        // refusal. A step without a course keeps the initial "refus".
        aboutissement = r == "nil" ? "ok" : r == "TResultatBaseModificationHorsDomaine" ? "hors" : "refus";
      }
      obtenus.push_back(etat(aboutissement));
    } else if (genre == 2) {
      std::snprintf(ligne, sizeof ligne, "compacter %d\n", semaine);
      entree += ligne;
      std::vector<uint32_t> dest;
      // The result is not looked at: a compaction that finds nothing to merge is as good as one
      // that merges, and the family's state tells them apart.
      if (c) cadre->CompacterTableau({c}, dest, OOT_ContinuerSiErreur);
      obtenus.push_back(etat("ok"));
    } else {
      const uint32_t duree = 1 + static_cast<uint32_t>(alea() % 2);
      std::snprintf(ligne, sizeof ligne, "duree %d %u\n", semaine, duree);
      entree += ligne;
      if (c) {
        TypeCoursMemoire m = Lire(c);
        // Written straight into the record of one member, so that children can differ in duration
        // as well as in weeks when a later compaction compares them.
        m.Duree = duree;
        ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &m)));
      }
      obtenus.push_back(etat("ok"));
    }
  }
  const std::vector<std::string> attendus = LignesPython("familles_semaines.py", "", entree, "services/tests/tools");
  ASSERT_EQ(attendus.size(), obtenus.size());
  // Stops at the first step that differs, since each later state builds on it and would differ as
  // a consequence.
  for (size_t i = 0; i < obtenus.size(); ++i) ASSERT_EQ(obtenus[i], attendus[i]) << "step " << i;
}

// ---- week sets

class DomainesServiceCours : public FamillesServiceCours {
 protected:
  // Opens the week sets, the count and the forcing that the cases vary, and fixes the rest: the
  // second week argument is empty, the period does not drive, no new place is named and the last
  // week set covers weeks 1 to 52. Failures are collected and not raised.
  Ref<IResultat> Modifier(const std::vector<uint32_t>& liste, const TypeDomaine& dpaAjouter,
                          const TypeDomaine& dcaAjouter, const TypeDomaine& dcaEnlever, int32_t nombre, bool force,
                          std::vector<uint32_t>& dest) {
    const auto h = [](const TypeDomaine& d) { return DomaineVersHebdomadaire(d); };
    return service->ModifierDomainesTableau(liste, h(dpaAjouter), h({}), h(dcaAjouter), h(dcaEnlever), false, nombre,
                                            force, 0, false, NonPlace(), false, false, h(Plage(1, 52)), dest,
                                            OOT_ContinuerSiErreur);
  }
  // The weeks the course's family holds at the place, placed.
  TypeDomaine PlaceesA(uint32_t c, uint32_t place) {
    // A course without children stands for its own family, so the helper works the same before and
    // after a change has split it.
    std::vector<uint32_t> membres = TCours::GetCoursFils(c);
    if (membres.empty()) membres.push_back(c);
    TypeDomaine w;
    for (uint32_t k : membres) {
      const TypeCoursMemoire m = Lire(k);
      if (EstCoursPlace(m.Etat) && m.Place == place) w.Bits |= m.DomaineCours.Bits;
    }
    return w;
  }
};
INSTANTIATE_TEST_SUITE_P(Chemins, DomainesServiceCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(DomainesServiceCours, AnEmptyRequestFailsForEveryCourse) {
  const uint32_t a = CoursSemaines(Plage(1, 4));
  const uint32_t b = CoursSemaines(Plage(1, 4), 1, 2);
  const std::string avant = Membre(a) + " " + Membre(b);
  // Not empty at the start, so the empty list found afterwards is the work of the call.
  std::vector<uint32_t> dest{9};
  // With no weeks to add or remove, a count of 0 means that no new count is asked either, so the
  // request holds nothing. That is a failure of each course and not a silent success.
  Ref<IResultat> r = Modifier({a, b}, {}, {}, {}, 0, false, dest);
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 0);
  EXPECT_TRUE(dest.empty());
  EXPECT_EQ(Membre(a) + " " + Membre(b), avant);
}

TEST_P(DomainesServiceCours, RemovedCourseWeeksAndSessionsAndTheFailedItemMissingFromTheOut) {
  // Four sessions on four weeks cannot lose all four; six can, keeping
  // their weeks; a course keeping some weeks loses the others, its
  // relation with them when forced.
  const uint32_t quatre = CoursSemaines(Plage(1, 4));
  const uint32_t six = CoursSemaines(Plage(1, 4), 0, 6);
  const uint32_t large = CoursSemaines(Plage(1, 6));
  std::vector<uint32_t> dest;
  // Four weeks are taken from each: quatre would fall to 4 - 4 = 0 sessions and is refused, six
  // falls to 6 - 4 = 2 and keeps its weeks, and large keeps weeks 5 and 6 with 2 sessions.
  Ref<IResultat> r = Modifier({quatre, six, large}, {}, {}, Plage(1, 4), 0, true, dest);
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 2);
  EXPECT_EQ(dest, (std::vector<uint32_t>{six, large}));
  EXPECT_EQ(Membre(quatre), Membre(CoursSimple, APoser, NonPlace(), Plage(1, 4), 4));
  EXPECT_EQ(Membre(six), Membre(CoursSimple, APoser, NonPlace(), Plage(1, 4), 2));
  EXPECT_EQ(Membre(large), Membre(CoursSimple, APoser, NonPlace(), Plage(5, 6), 2));
  EXPECT_EQ(Relations(large), RelationProf(Plage(5, 6)));
  // A new session count alone.
  ASSERT_EQ(Modifier({six}, {}, {}, {}, 3, false, dest), nullptr);
  EXPECT_EQ(Lire(six).NombreSemaines, 3u);
}

TEST_P(DomainesServiceCours, AddedWeeksOfAPlacedCourseGoToItsPlaceWhereItIsGood) {
  const uint32_t c = CoursProf(Pose, 1, {1, 2});
  // The teacher is taken at that place on week 4.
  const uint32_t autre = CoursProf(Pose, 1, {4});
  std::vector<uint32_t> dest;
  // Week 3 is free for the teacher at place 1 and joins weeks 1 and 2 there. Week 4 is taken by
  // the other course, so it is added to the family without a place: 4 weeks and 4 sessions in all,
  // 3 of them placed.
  ASSERT_EQ(Modifier({c}, {}, Plage(3, 4), {}, 0, false, dest), nullptr);
  ASSERT_EQ(dest.size(), 1u);
  EXPECT_EQ(PlaceesA(c, 1).Bits, Plage(1, 3).Bits);
  EXPECT_EQ(Lire(c).DomaineCours.Bits, Plage(1, 4).Bits);
  EXPECT_EQ(Lire(c).NombreSemaines, 4u);
  EXPECT_EQ(Etat(autre), Etat(Pose, 1, {4}));
}

TEST_P(DomainesServiceCours, AddedWeeksGoToTheNewPlaceTheOldOnesBackToTheOldUnlessThePeriodDrives) {
  for (bool viaPeriode : {false, true}) {
    // Each case at places of its own: the teacher keeps the first's.
    const uint32_t ancienne = viaPeriode ? 2 : 1, nouvelle = viaPeriode ? 6 : 5;
    const uint32_t c = CoursProf(Pose, ancienne, {1, 2});
    const auto h = [](const TypeDomaine& d) { return DomaineVersHebdomadaire(d); };
    std::vector<uint32_t> dest;
    ASSERT_EQ(service->ModifierDomainesTableau({c}, h({}), h({}), h(Plage(3, 3)), h({}), viaPeriode, 0, false, 0,
                                               false, nouvelle, false, false, h(Plage(1, 52)), dest,
                                               OOT_ContinuerSiErreur),
              nullptr)
        << viaPeriode;
    ASSERT_EQ(dest.size(), 1u);
    // Without the period, weeks 1 and 2 are back at place 1 and week 3 is alone at place 5. With
    // it, nothing is left at the old place 2, and week 3 is still the only week at the new place
    // 6.
    EXPECT_EQ(PlaceesA(c, ancienne).Bits, viaPeriode ? 0 : Plage(1, 2).Bits) << viaPeriode;
    EXPECT_EQ(PlaceesA(c, nouvelle).Bits, Plage(3, 3).Bits) << viaPeriode;
    EXPECT_EQ(Lire(c).NombreSemaines, 3u) << viaPeriode;
  }
}

TEST_P(DomainesServiceCours, ARoomTakesNoWeekOnWhichItsGroupIsFull) {
  // A group of two rooms; on week 3 the course holds the group and its
  // other room already.
  const uint32_t autreSalle = Ressource(GenreSalle, "S2");
  Contenir(salles, salle);
  Contenir(salles, autreSalle);
  const uint32_t c = CoursSemaines(Plage(1, 3));
  Relation(salle, c, Plage(1, 2));
  Relation(salles, c, Plage(3, 3));
  Relation(autreSalle, c, Plage(3, 3));
  const uint32_t d = CoursSemaines(Plage(1, 2));
  Relation(salle, d, Plage(1, 2));
  std::vector<uint32_t> dest;
  // On week 3, c already uses both rooms of the group, one through the group's relation and one
  // through S2, so its relation with S1 stays on {1, 2}. Nothing uses the group in d, so S1
  // follows to {1, 2, 3}. The teacher follows in both.
  ASSERT_EQ(Modifier({c, d}, {}, Plage(3, 3), {}, 0, false, dest), nullptr);
  EXPECT_EQ(Relations(c), RelationProf(Plage(1, 3)) + " " + R(salle, {1, 2}) + " " + R(salles, {3}) + " " +
                              R(autreSalle, {3}));
  EXPECT_EQ(Relations(d), RelationProf(Plage(1, 3)) + " " + R(salle, {1, 2, 3}));
}

TEST_P(DomainesServiceCours, AMobileCoursesRelationsTakeItsNewWishedWeeks) {
  const uint32_t c = CoursSemaines(Plage(1, 4), 1, 2);
  std::vector<uint32_t> dest;
  // The wished weeks grow from 1 to 4 up to 1 to 6 and the teacher's relation grows with them, but
  // the session count stays at 2, as a count of 0 asks for no change.
  ASSERT_EQ(Modifier({c}, Plage(5, 6), {}, {}, 0, false, dest), nullptr);
  EXPECT_EQ(dest, std::vector<uint32_t>{c});
  EXPECT_EQ(Lire(c).DomainePotentiel.Bits, Plage(1, 6).Bits);
  EXPECT_EQ(Lire(c).NombreSemaines, 2u);
  EXPECT_EQ(Relations(c), RelationProf(Plage(1, 6)));
  // Without right 32 the course fails alone and keeps its weeks.
  InstallerBaseCouranteLocale(nullptr);
  Connecter("SANS32", 781, {30});
  // Dropping to right 30 makes the array call collect the refusal for its course, where a direct
  // call would raise it.
  Ref<IResultat> r = Modifier({c}, Plage(7, 8), {}, {}, 0, false, dest);
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 0);
  EXPECT_TRUE(dest.empty());
  EXPECT_EQ(Lire(c).DomainePotentiel.Bits, Plage(1, 6).Bits);
}

}  // namespace
}  // namespace tq

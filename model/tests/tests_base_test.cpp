// The base tests: each reachable code found on a planning that holds that
// one anomaly, and what a repair run does about it (the services' repairs
// recorded by fakes); a whole planning of anomalies with its counters,
// extraction list and tolerances; a run without repair leaves every stored
// byte as it was; the edge cases of the durations, week counts, names and
// availability overlaps; the record of the last runs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <algorithm>
#include <memory>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/reference_python.h"
#include "model/entities/liens_partie.h"
#include "model/entities/partition.h"
#include "model/entities/protection_ressource.h"
#include "model/walks/tests_base.h"
#include "model/tests/planning_occupations_essai.h"

namespace tq {
namespace {

using namespace essai;

// The baseline weeks of these tests: CoursSain gives them to a course as both its placed and its
// wished weeks, and to the teacher's relation. Cases make an anomaly by moving one of the three
// away from the others.
const TypeDomaine kS12 = SemainesOccupation({1, 2});
// Given as place to the courses built in state APoser. Places count from 0, so the last real one
// is 119, the bound the availability normalisation is expected to cut to.
constexpr uint32_t kSansPlace = 120;  // the default grid's places per week

// Bit c of the mask stands for code c: a mask with bits 3 and 10 set gives {3, 10}. The shift
// works on 64 bits, so the number of codes must not exceed 64.
std::set<int> CodesDe(uint64_t trouvees) {
  std::set<int> codes;
  for (int c = 0; c < kNombreCodesAnomalies; ++c)
    if (trouvees >> c & 1) codes.insert(c);
  return codes;
}

// The helpers are re-exported as public, and the builders below are public too, because the cases
// of CasAnomalies are lambdas outside the class that work on a reference to the fixture.
class EssaiTestsBase : public EssaiPlanningOccupations {
 public:
  using EssaiPlanningOccupations::Contenir;
  using EssaiPlanningOccupations::DisponibiliteCours;
  using EssaiPlanningOccupations::Fils;
  using EssaiPlanningOccupations::Relation;
  using EssaiPlanningOccupations::Ressource;

 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal failure in the parent's SetUp only returns from that function, so it has to be
    // tested here before going on.
    if (HasFatalFailure()) return;
    InstallerServices();
  }
  void TearDown() override {
    // The hooks are reached through a free function and hold lambdas that captured this fixture.
    // They are emptied before the fixture goes away, otherwise a later call would run on a
    // destroyed object.
    CrochetsModele().Client = {};
    CrochetsModele().Serveur = {};
    CrochetsModele().ServiceRessource = {};
    CrochetsModele().Evaluateur = {};
    EssaiPlanningOccupations::TearDown();
  }

  // Every repair the tests ask of a service is recorded by its verb and
  // answered true (the service changes nothing).
  void InstallerServices() {
    TRoutinesParService& c = CrochetsModele().Client;
    // Each hook keeps its own copy of this recorder, and its true serves as the hook's answer. As
    // only the text is kept and the model is not touched, an anomaly whose repair belongs to a
    // service is still there after a repair run.
    auto noter = [this](std::string appel) {
      reparations.push_back(std::move(appel));
      return true;
    };
    // This hook answers a number, so the recorder's true is dropped and zero is returned.
    c.CompacterCours = [noter](uint32_t k) {
      noter("compacter " + std::to_string(k));
      return uint32_t{0};
    };
    c.MAJRelationsCoursPourPere = [noter](uint32_t k) { return noter("maj-pere " + std::to_string(k)); };
    c.ModifierRelationCours = [noter](uint32_t r, const TypeDomaine& s) {
      return noter("modifier-relation " + std::to_string(r) + " " + std::to_string(s.Bits));
    };
    c.SupprimerRelationCours = [noter](uint32_t r) { return noter("supprimer-relation " + std::to_string(r)); };
    c.SupprimerCours = [noter](uint32_t k, const TypeDomaine&, uint8_t) {
      return noter("supprimer-cours " + std::to_string(k));
    };
    c.SupprimerTableauRelationsFamille = [noter](const std::vector<uint32_t>& r) {
      return noter("supprimer-relations-famille " + std::to_string(r.size()));
    };
    // Only the first article is recorded. The at(0) makes an empty list throw instead of leaving a
    // record that looks valid.
    c.SupprimerTableauRessource = [noter](const std::vector<uint32_t>& r, std::vector<uint32_t>*) {
      return noter("supprimer-ressources " + std::to_string(r.at(0)));
    };
    TRoutinesServeur& s = CrochetsModele().Serveur;
    s.TraiterRegroupementRessources = [noter](uint32_t a, uint32_t b) {
      return noter("regroupement " + std::to_string(a) + " " + std::to_string(b));
    };
    // The call carries no arguments: the pair is read from the current record of the resource
    // relations table. The caller must therefore have made that relation current first, as the
    // pointer is used without a test.
    s.TraiterRegroupementCourant = [noter]() {
      const TypeRelationRessourcesMemoire* r = TableRelationsRessourcesCourante()->Courant();
      return noter("regroupement-courant " + std::to_string(r->Ressource1) + " " + std::to_string(r->Ressource2));
    };
    s.TraiterRessourceRegroupement = [noter](uint32_t a, uint32_t b) {
      return noter("ressource-regroupement " + std::to_string(a) + " " + std::to_string(b));
    };
    // The quotes keep an empty identity visible in the record.
    s.TraiterPromotion = [noter](const std::string& identite, uint32_t k) {
      return noter("promotion '" + identite + "' " + std::to_string(k));
    };
    TServiceRessourceModele& r = CrochetsModele().ServiceRessource;
    r.SupprimerLien = [noter](uint32_t a, uint32_t b, bool meme) {
      return noter("supprimer-lien " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(meme));
    };
    // The room comes first, then the groups marked g: and the users marked u:, so that a group and
    // a user of the same name stay distinct in the record.
    r.EnleverProtectionsAuTableau = [noter](const std::vector<uint32_t>& salles, const std::vector<std::string>& g,
                                            const std::vector<std::string>& u) {
      std::string t = "enlever-protections " + std::to_string(salles.at(0));
      for (const auto& x : g) t += " g:" + x;
      for (const auto& x : u) t += " u:" + x;
      return noter(t);
    };
    TCrochetsEvaluateur& e = CrochetsModele().Evaluateur;
    // The occupied weeks come from the map the case has filled, keyed by course then resource. A
    // pair that is not in it answers an empty domain, so a resource counts as free unless a case
    // says otherwise.
    e.SemainesNonLibresRessource = [this](uint32_t k, uint32_t ressource, const TypeDomaine&) {
      auto o = occupees.find({k, ressource});
      return o == occupees.end() ? TypeDomaine{} : o->second;
    };
    // The course's own number is the answer, whatever the planning holds.
    e.PlacerCours = [noter](uint32_t k) {
      noter("placer " + std::to_string(k));
      return k;
    };
  }


 public:
  // Cuts each record at its first space: "supprimer-lien 4 7 0" becomes "supprimer-lien". The
  // order of the calls is kept, but the article numbers are left out, as they depend on what was
  // created before.
  std::vector<std::string> Verbes() const {
    std::vector<std::string> v;
    for (const auto& r : reparations) v.push_back(r.substr(0, r.find(' ')));
    return v;
  }

  // ---- a clean planning's pieces, each name its own
  uint32_t RessourceSaine(uint8_t genre, const std::string& nom) {
    const uint32_t r = Ressource(genre, nom);
    // A resource must be in relation with itself. Without this line it reports code 22, as the
    // case SansRelationAvecSoi shows.
    Contenir(r, r);
    // A class needs a partition without a name, otherwise it reports code 31 and a repair asks for
    // a promotion.
    if (genre == GenreClasse) Partition(r, "");
    return r;
  }
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    p.Classe = classe;
    uint32_t article = 0;
    // A null result means success. EXPECT is used because a function that returns a value cannot
    // use ASSERT, so after a failure the article returned may still be 0.
    EXPECT_FALSE(Ref<IResultat>(TablePartitionsCourante()->CreerArticle(&p, article)));
    return article;
  }
  // A TD group of the class, in a named partition, contained by it.
  uint32_t TDDe(uint32_t classe, const std::string& nom) {
    const uint32_t td = RessourceSaine(GenreTD, nom);
    // The group is tied to its class twice, by the partition in its record and by the containment
    // below. With the partition alone it reports code 22, as in TDHorsDeSaClasse.
    ModifierRessource(td, [&](TypeRessourceMemoire& r) { r.Partition = Partition(classe, "P" + nom); });
    Contenir(classe, td);
    return td;
  }
  // Reads a copy, lets f change it and writes the whole record back. A failed ASSERT ends this
  // helper only, not the test that called it, hence the HasFatalFailure tests after the builders
  // have run.
  void ModifierRessource(uint32_t r, const std::function<void(TypeRessourceMemoire&)>& f) {
    TypeRessourceMemoire m{};
    ASSERT_TRUE(ressources->LireRessource(r, m));
    f(m);
    ASSERT_FALSE(Ref<IResultat>(ressources->ModifierArticle(r, &m)));
  }
  // A placed course of a teacher of its own on weeks 1 and 2.
  uint32_t CoursSain(const std::string& prof, const std::function<void(TypeCoursMemoire&)>& f = nullptr,
                     TypeDomaine semainesRelation = kS12) {
    // The values agree with each other: two placed weeks, the same two wished, and a count of 2. A
    // change to one of them usually has to be followed in the others, or the course reports more
    // codes than the case wants.
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = 2;
    c.Duree = 2;
    c.DomaineCours = c.DomainePotentiel = kS12;
    c.NombreSemaines = 2;
    // The changes are made before the record is created, so the table receives the altered course
    // at once. They do not reach the relation, whose weeks have their own parameter.
    if (f) f(c);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(cours->CreerArticle(&c, article)));
    // An empty name gives a course without any relation. Otherwise the teacher is created here, so
    // a name should serve for one course only in a planning.
    if (!prof.empty()) Relation(RessourceSaine(GenreProfesseur, prof), article, semainesRelation);
    return article;
  }
  // A father placed on weeks 1 and 2 and its two children, one a week.
  struct TFamille {
    uint32_t Pere, Fils1, Fils2;
  };
  // The father has no teacher of its own; the children's are nom + "1" and nom + "2". The children
  // share out the father's weeks, 1 for the first and 2 for the second. An empty semainesFils1
  // means the matching week 1, while {1, 3} reaches beyond the child and gives code 20.
  TFamille FamilleSaine(const std::string& nom, uint8_t etatPere = Pose, TypeDomaine semainesFils1 = {}) {
    TFamille f{};
    f.Pere = CoursSain("", [&](TypeCoursMemoire& c) {
      c.Parente = CoursPere;
      c.Etat = etatPere;
      // The field is a mask, so the constant is used as a bit position and not as the value
      // itself.
      c.Compactabilite = 1u << NonCompactable;
    });
    f.Fils1 = CoursSain(nom + "1", [](TypeCoursMemoire& c) {
      c.Parente = CoursFils;
      c.DomaineCours = c.DomainePotentiel = SemainesOccupation({1});
      c.NombreSemaines = 1;
    }, semainesFils1.EstVide() ? SemainesOccupation({1}) : semainesFils1);
    f.Fils2 = CoursSain(nom + "2", [](TypeCoursMemoire& c) {
      c.Parente = CoursFils;
      c.Place = 6;
      c.Ponderation = 1;
      c.DomaineCours = c.DomainePotentiel = SemainesOccupation({2});
      c.NombreSemaines = 1;
    }, SemainesOccupation({2}));
    // The links are made last because they need the article numbers of all three courses.
    Fils(f.Pere, f.Fils1);
    Fils(f.Pere, f.Fils2);
    return f;
  }
  uint32_t Protection(uint32_t salle, const std::string& groupe) {
    TypeProtectionRessourceMemoire p{};
    // The record gets its initial values first, then the room and the group, so that the
    // initialisation cannot overwrite them.
    InitialiserProtectionRessource(p);
    p.Genre = GenreSalle;
    p.Ressource = salle;
    p.Designation.Genre = TypeGenreAdministre::Grp;
    SetNomGroupeDesignation(p.Designation, groupe);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableProtectionsRessourceCourante()->CreerArticle(&p, article)));
    return article;
  }
  uint32_t Lien(uint32_t a, uint32_t b) {
    TypeLienPartieMemoire l{};
    InitialiserLienPartie(l);
    l.Ressource1 = a;
    l.Ressource2 = b;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableLiensPartieCourante()->CreerArticle(&l, article)));
    return article;
  }

  // Every stored record of every table of the entity model, in hex (the
  // base's own stream also holds the time of its writing).
  std::string Ecrite() {
    // Walks each indexed table from its start and puts one line of hex records per table in the
    // result. Two calls on an unchanged base give the same text, so comparing the strings shows a
    // changed, added or removed record.
    std::string tout;
    for (int32_t i = 0; i < base->NombreTables(); ++i) {
      // Tables that are not of this type, or that have no index, are left out.
      auto* t = dynamic_cast<TNetXiTQ*>(base->GetTable(i));
      if (!t || !t->GetXi()) continue;
      tout += t->Nom() + ":";
      // A record has one size in memory and another once stored, hence two buffers, sized anew for
      // each table.
      std::vector<uint8_t> memoire(static_cast<size_t>(XiTailleArticle(t->GetXi())));
      std::vector<uint8_t> stocke(static_cast<size_t>(t->GetTailleEnregistrement()));
      TypeIterateurXi it;
      XiIterateurDepuisDebut(it, t->GetXi(), 0);
      while (XiIterateurSuivant(it)) {
        if (!t->GetArticle(it.Article, memoire.data())) continue;
        // The buffer serves for all the records of the table. Without the reset, bytes the writer
        // leaves alone would still hold the previous record and could make two equal bases differ.
        std::fill(stocke.begin(), stocke.end(), 0);
        // The courses of these plannings have no subject: the writer says so
        // and writes the rest.
        Ref<IResultat> r(t->EcrireEnregistrement(memoire.data(), stocke.data(), 0, it.Article));
        tout += " " + ChaineEnHexa(std::string(stocke.begin(), stocke.end()));
      }
      tout += "\n";
    }
    return tout;
  }

  // Runs the battery at a fixed date, so the outcome does not depend on the clock, then reads the
  // codes from the state the run left behind. The list may be null when the test has no use for
  // the extraction.
  std::set<int> Verifier(TypeGenreVerificationBase genre, std::vector<uint32_t>* extraction = nullptr) {
    ExecuterTestsBase(genre, extraction, 46000.5);
    return CodesDe(EtatTestsBase().Trouvees);
  }
  TypeCoursMemoire LireCours(uint32_t k) {
    TypeCoursMemoire c{};
    EXPECT_TRUE(cours->LireCours(k, c));
    return c;
  }

  // In the order of the calls, and added to from one run to the next until a test clears it.
  std::vector<std::string> reparations;
  // Keyed by course then resource, and filled by a case before its run; the
  // SemainesNonLibresRessource hook reads it.
  std::map<std::pair<uint32_t, uint32_t>, TypeDomaine> occupees;
};

TEST_F(EssaiTestsBase, UnPlanningSainNeRapporteRienEtNeDemandeRien) {
  CoursSain("DUPONT");
  FamilleSaine("MARTIN");
  const uint32_t classe = RessourceSaine(GenreClasse, "6A");
  TDDe(classe, "6A-G1");
  RessourceSaine(GenreSalle, "B12");
  // The 99 is there to show that a run empties the list it is given, even when it has nothing to
  // extract.
  std::vector<uint32_t> extraction{99};
  EXPECT_EQ(Verifier(AvecReparation, &extraction), std::set<int>{});
  EXPECT_TRUE(extraction.empty());
  // The streamed part is evaluated only when the expectation fails, so front() is not called on
  // the empty list of a passing run.
  EXPECT_TRUE(reparations.empty()) << reparations.front();
}

// One planning per case, holding that anomaly only: the codes a check finds,
// the repairs a repair run asks of the services, and whether a check after
// the repair run finds nothing (what the base mends itself).
struct TCasAnomalie {
  // Becomes part of the test's name in gtest, so it must be unique and hold only letters and
  // digits.
  const char* Nom;
  std::function<void(EssaiTestsBase&)> Construire;
  std::set<int> Codes;
  // The verbs only, in the order of the calls, as Verbes returns them.
  std::vector<std::string> Reparations;
  // True for the cases that ask nothing of a service. Where a fake service is asked, nothing
  // changes, and the same codes are expected again.
  bool PropreApres;
};


// For the cases that need a single altered course and have no use for its number. A null f is
// allowed, as CoursSain tests it.
void CoursDeCas(EssaiTestsBase& e, const std::string& prof, const std::function<void(TypeCoursMemoire&)>& f,
                TypeDomaine relation = kS12) {
  e.CoursSain(prof, f, relation);
}

const std::vector<TCasAnomalie>& CasAnomalies() {
  // Built on the first call and kept, so an index means the same case when the tests are named and
  // when they run. The names used by the cases must differ across the whole table, because one
  // test builds all of them in a single planning.
  static const std::vector<TCasAnomalie> cas = {
      {"EnfantSansPere", [](EssaiTestsBase& e) { CoursDeCas(e, "A0", [](TypeCoursMemoire& c) { c.Parente = CoursFils; }); },
       {0}, {}, true},
      {"PereDUnCoursSimple",
       [](EssaiTestsBase& e) {
         // The father stays a CoursSimple. The child therefore also gives code 0, the one a child
         // without any father gets.
         const uint32_t simple = e.CoursSain("A23");
         const uint32_t enfant = e.CoursSain("B23", [](TypeCoursMemoire& c) { c.Parente = CoursFils; });
         e.Fils(simple, enfant);
       },
       {0, 23}, {}, true},
      {"DebordeLaJournee", [](EssaiTestsBase& e) { CoursDeCas(e, "A1", [](TypeCoursMemoire& c) { c.Place = 19; }); },
       {1, 4}, {}, true},
      {"EtatDuPere", [](EssaiTestsBase& e) { e.FamilleSaine("A5", APoser); }, {5}, {}, true},
      {"PereDUnSeulFils",
       [](EssaiTestsBase& e) {
         // Only one child is linked to the father. The repair run asks for the compacting twice,
         // and the fake answers zero without compacting, so code 6 remains.
         const uint32_t pere = e.CoursSain("", [](TypeCoursMemoire& c) { c.Parente = CoursPere; });
         const uint32_t fils = e.CoursSain("A6", [](TypeCoursMemoire& c) { c.Parente = CoursFils; });
         e.Fils(pere, fils);
       },
       {6}, {"compacter", "compacter"}, false},
      {"Compactabilite", [](EssaiTestsBase& e) { CoursDeCas(e, "A7", [](TypeCoursMemoire& c) { c.Compactabilite = 2; }); },
       {7}, {}, true},
      {"DureeNulle",
       [](EssaiTestsBase& e) {
         CoursDeCas(e, "A3", [](TypeCoursMemoire& c) { c.Duree = 0; });
       },
       {3}, {}, true},
      {"SemaineHorsAnnee",
       [](EssaiTestsBase& e) { CoursDeCas(e, "A9", [](TypeCoursMemoire& c) { c.DomaineCours.Bits |= uint64_t{1} << 53; }); },
       {9}, {}, true},
      {"SouhaitsAuDelaDesSemainesPlacees",
       [](EssaiTestsBase& e) {
         // Week 3 is wished but not placed. The count stays at 2, equal to the placed weeks, so
         // code 13 is not added.
         CoursDeCas(e, "A10", [](TypeCoursMemoire& c) { c.DomainePotentiel = SemainesOccupation({1, 2, 3}); });
       },
       {10}, {}, true},
      {"SuperposableSansAssezDeSemainesPlacees",
       [](EssaiTestsBase& e) {
         // Three weeks are wished and counted but only 1 and 2 are placed: that gives 11, and also
         // 13 because the count of 3 is not the 2 placed weeks. The next case has all its weeks
         // placed and gives 12 instead.
         CoursDeCas(e, "A11", [](TypeCoursMemoire& c) {
           c.Fractionnement = Superposable;
           c.DomainePotentiel = SemainesOccupation({1, 2, 3});
           c.NombreSemaines = 3;
         });
       },
       {11, 13}, {}, true},
      {"SuperposableAvecToutesSesSemaines",
       [](EssaiTestsBase& e) { CoursDeCas(e, "A12", [](TypeCoursMemoire& c) { c.Fractionnement = Superposable; }); },
       {12}, {}, true},
      {"NombreDeSemaines", [](EssaiTestsBase& e) { CoursDeCas(e, "A13", [](TypeCoursMemoire& c) { c.NombreSemaines = 5; }); },
       {13}, {}, true},
      {"ProtegeSansProprietaire",
       [](EssaiTestsBase& e) { CoursDeCas(e, "A15", [](TypeCoursMemoire& c) { c.Protection = AccesProtege; }); },
       {15}, {}, true},
      {"SansAucuneSemaine",
       [](EssaiTestsBase& e) {
         // The empty name leaves the course without a teacher, so there is no relation whose weeks
         // could report a code of their own. With no placed or wished week left, the repair is to
         // delete the course.
         CoursDeCas(e, "", [](TypeCoursMemoire& c) {
           c.Etat = APoser;
           c.Place = kSansPlace;
           c.DomaineCours = c.DomainePotentiel = {};
           c.NombreSemaines = 0;
         });
       },
       {16}, {"supprimer-cours"}, false},
      {"RessourceOccupee",
       [](EssaiTestsBase& e) {
         // The teacher is created apart from the course because its number is needed for the key
         // of the occupied weeks. The hook then says it is taken in week 2, one of the two weeks
         // of the relation.
         const uint32_t prof = e.RessourceSaine(GenreProfesseur, "A18");
         const uint32_t k = e.CoursSain("");
         e.Relation(prof, k, kS12);
         e.occupees[{k, prof}] = SemainesOccupation({2});
       },
       {18}, {"modifier-relation"}, false},
      {"RelationAuDelaDuCours",
       [](EssaiTestsBase& e) { CoursDeCas(e, "A19", nullptr, SemainesOccupation({1, 2, 3})); }, {19},
       {"modifier-relation"}, false},
      {"RelationSansSemaineDuCours", [](EssaiTestsBase& e) { CoursDeCas(e, "B19", nullptr, SemainesOccupation({5})); },
       {19}, {"supprimer-relation"}, false},
      {"RelationDUnFils", [](EssaiTestsBase& e) { e.FamilleSaine("A20", Pose, SemainesOccupation({1, 3})); },
       {20}, {"modifier-relation"}, false},
      {"ProfesseurContenantUnAutre",
       [](EssaiTestsBase& e) {
         // The compiler may evaluate the two arguments in either order, so which teacher gets the
         // lower number is not fixed. Only the verb of the repair is compared.
         e.Contenir(e.RessourceSaine(GenreProfesseur, "A22"), e.RessourceSaine(GenreProfesseur, "B22"));
       },
       {22}, {"regroupement-courant"}, false},
      {"SansRelationAvecSoi", [](EssaiTestsBase& e) { e.Ressource(GenreSalle, "C22"); }, {22}, {"regroupement"},
       false},
      {"TDHorsDeSaClasse",
       [](EssaiTestsBase& e) {
         // The group has its partition, but the class does not contain it: the containment TDDe
         // adds is left out on purpose.
         const uint32_t classe = e.RessourceSaine(GenreClasse, "D22");
         const uint32_t td = e.RessourceSaine(GenreTD, "D22-G1");
         e.ModifierRessource(td, [&](TypeRessourceMemoire& r) { r.Partition = e.Partition(classe, "PD22"); });
       },
       {22}, {"regroupement"}, false},
      {"TDSansClasse", [](EssaiTestsBase& e) { e.RessourceSaine(GenreOption, "E22"); }, {22},
       {"supprimer-ressources"}, false},
      {"ProfesseurAvecPartition",
       [](EssaiTestsBase& e) {
         // The partition is a real one of a real class, so the only thing wrong is that a teacher
         // refers to it.
         const uint32_t classe = e.RessourceSaine(GenreClasse, "A25");
         const uint32_t partition = e.Partition(classe, "PA25");
         e.ModifierRessource(e.RessourceSaine(GenreProfesseur, "B25"),
                                [&](TypeRessourceMemoire& r) { r.Partition = partition; });
       },
       {25}, {}, true},
      {"SansNomAvecCode",
       [](EssaiTestsBase& e) {
         const uint32_t r = e.RessourceSaine(GenreSalle, "A26");
         e.ModifierRessource(r, [](TypeRessourceMemoire& m) { m.Nom = {}; });
       },
       {26}, {}, true},
      {"SalleAvecPrenom",
       [](EssaiTestsBase& e) {
         e.ModifierRessource(e.RessourceSaine(GenreSalle, "A27"),
                                [](TypeRessourceMemoire& m) { m.Prenom = Type_ChaineCourte30::DepuisTexte("x"); });
       },
       {27}, {}, true},
      {"SalleProtegeeSansProprietaire",
       [](EssaiTestsBase& e) {
         // Unlike the protected course of the other code 15 case, the room also has a protection
         // record. Removing it is a service's work, so the anomaly is still there after the run.
         const uint32_t salle = e.RessourceSaine(GenreSalle, "A15S");
         e.ModifierRessource(salle, [](TypeRessourceMemoire& m) { m.Salle.Protection = AccesProtege; });
         e.Protection(salle, "Profs");
       },
       {15}, {"enlever-protections"}, false},
      {"ClasseSansPartitionSansNom",
       [](EssaiTestsBase& e) {
         // Built by hand, since RessourceSaine would add the unnamed partition whose absence is
         // tested here. The relation with itself is still needed to avoid code 22.
         const uint32_t classe = e.Ressource(GenreClasse, "A31");
         e.Contenir(classe, classe);
       },
       {31}, {"promotion"}, false},
      {"GenreInconnu",
       [](EssaiTestsBase& e) {
         const uint32_t r = e.RessourceSaine(GenreSalle, "A32");
         TypeRessourceMemoire m{};
         // These ASSERTs only leave the lambda; the tests look at HasFatalFailure once the case is
         // built.
         ASSERT_TRUE(TableRessourcesCourante()->LireRessource(r, m));
         m.Genre = 7;
         ASSERT_FALSE(Ref<IResultat>(TableRessourcesCourante()->ModifierArticle(r, &m)));
       },
       {32}, {"supprimer-ressources"}, false},
      {"LienDUneClasseASonTD",
       [](EssaiTestsBase& e) {
         // The group is already contained by its class, and it is the extra link between the two
         // that gives code 33.
         const uint32_t classe = e.RessourceSaine(GenreClasse, "A33");
         e.Lien(classe, e.TDDe(classe, "A33-G1"));
       },
       {33}, {"supprimer-lien"}, false},
      {"DisponibilitesQuiSeChevauchent",
       [](EssaiTestsBase& e) {
         // The ranges share places 4 and 5 but have no week in common, weeks 1 and 2 against week
         // 3. Code 34 is expected all the same: the places and the genre decide, not the weeks.
         const uint32_t k = e.CoursSain("A34");
         e.DisponibiliteCours(k, GRDisponibilite, 0, 5, kS12);
         e.DisponibiliteCours(k, GRDisponibilite, 4, 8, SemainesOccupation({3}));
       },
       {34}, {}, true},
  };
  return cas;
}

// The parameter is an index into CasAnomalies and not the case itself.
class EssaiCasAnomalie : public EssaiTestsBase, public ::testing::WithParamInterface<size_t> {};

TEST_P(EssaiCasAnomalie, TrouveSonCodeEtLeRepare) {
  const TCasAnomalie& cas = CasAnomalies()[GetParam()];
  cas.Construire(*this);
  ASSERT_FALSE(HasFatalFailure());
  // Taken before the first run, as the check that follows must leave the stored form unchanged. A
  // check does set the Anomalies of the records in memory, which CompteursExtractionEtTolerances
  // reads.
  const std::string avant = Ecrite();
  EXPECT_EQ(Verifier(AvecExtraction), cas.Codes);
  EXPECT_EQ(Ecrite(), avant) << "a check changed the base";
  EXPECT_TRUE(reparations.empty());

  // A repair run reports the codes it found, including those it mends on the way, so the set is
  // the same as for the check.
  EXPECT_EQ(Verifier(AvecReparation), cas.Codes);
  EXPECT_EQ(Verbes(), cas.Reparations);
  reparations.clear();
  // A third run, without repair, shows what the repair run left in the base.
  const std::set<int> apres = Verifier(AvecExtraction);
  if (cas.PropreApres) EXPECT_EQ(apres, std::set<int>{});
  else EXPECT_EQ(apres, cas.Codes);
}

// The upper bound is the size of the table, so a case added there is run without a change here.
INSTANTIATE_TEST_SUITE_P(Codes, EssaiCasAnomalie, ::testing::Range<size_t>(0, CasAnomalies().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return CasAnomalies()[i.param].Nom; });


// Every case in one planning: the codes add up, and a check leaves every
// stored byte and every service alone.
TEST_F(EssaiTestsBase, LePlanningDeToutesLesAnomalies) {
  std::set<int> attendus;
  for (const TCasAnomalie& cas : CasAnomalies()) {
    cas.Construire(*this);
    // Several cases share a code, hence a union. It holds only as long as no case disturbs
    // another, which is why their resources have separate names.
    attendus.insert(cas.Codes.begin(), cas.Codes.end());
  }
  ASSERT_FALSE(HasFatalFailure());
  const std::string avant = Ecrite();
  std::vector<uint32_t> extraction;
  EXPECT_EQ(Verifier(AvecExtraction, &extraction), attendus);
  EXPECT_EQ(Ecrite(), avant);
  EXPECT_TRUE(reparations.empty());
  EXPECT_FALSE(extraction.empty());
  const TEtatTestsBase& e = EtatTestsBase();
  EXPECT_GT(e.AnomaliesCours, 0);
  EXPECT_GT(e.AnomaliesRessources, 0);
  EXPECT_GT(e.AnomaliesAutres, 0);
  // The same with a stop: it ends after the availability overlaps.
  EXPECT_EQ(Verifier(AvecArret), std::set<int>{kAnomalieChevauchement});
  // A run that stops early must leave the stored records alone as well.
  EXPECT_EQ(Ecrite(), avant);
}

TEST_F(EssaiTestsBase, CompteursExtractionEtTolerances) {
  // Five courses get one code each: 10 here, 13 on each of the next two, 3 on the course without
  // duration and 20 on the family's first child. The room adds 27 and the pair of teachers 22,
  // which gives the counters 5, 1 and 1 below.
  const uint32_t souhaits = CoursSain("S", [](TypeCoursMemoire& c) { c.DomainePotentiel = SemainesOccupation({1, 2, 3}); });
  const uint32_t fixe13 = CoursSain("F", [](TypeCoursMemoire& c) { c.NombreSemaines = 5; });
  // Same code as the fixed course before it, but Mobile is set and the count is 0. The two differ
  // in the extraction, not in the code.
  const uint32_t mobile13 = CoursSain("M", [](TypeCoursMemoire& c) {
    c.Mobile = 1;
    c.Etat = APoser;
    c.Place = kSansPlace;
    c.DomaineCours = {};
    c.NombreSemaines = 0;
  });
  const uint32_t duree = CoursSain("D", [](TypeCoursMemoire& c) { c.Duree = 0; });
  const TFamille famille = FamilleSaine("FAM", Pose, SemainesOccupation({1, 3}));
  const uint32_t salle = RessourceSaine(GenreSalle, "B12");
  ModifierRessource(salle, [](TypeRessourceMemoire& m) { m.Prenom = Type_ChaineCourte30::DepuisTexte("x"); });
  Contenir(RessourceSaine(GenreProfesseur, "P1"), RessourceSaine(GenreProfesseur, "P2"));

  // 777 must be gone after the run: the list is replaced, not added to.
  std::vector<uint32_t> extraction{777};
  EXPECT_EQ(Verifier(AvecExtraction, &extraction), (std::set<int>{3, 10, 13, 20, 22, 27}));
  // Codes 10 and 13 pass on a fixed course, not on a mobile one; a child's
  // father is extracted in its place.
  EXPECT_EQ(extraction, (std::vector<uint32_t>{mobile13, duree, famille.Pere}));
  // A reference to the state, not a copy: after the second run below, the same name shows the
  // counters of that run.
  const TEtatTestsBase& e = EtatTestsBase();
  EXPECT_EQ(e.AnomaliesCours, 5);
  EXPECT_EQ(e.AnomaliesRessources, 1);
  EXPECT_EQ(e.AnomaliesAutres, 1);
  // A tolerated course is left out of the extraction, but it keeps its code in its own set and
  // counts in AnomaliesCours.
  EXPECT_EQ(LireEnsembleAnomalies(LireCours(souhaits).Anomalies), uint64_t{1} << 10);
  EXPECT_EQ(LireEnsembleAnomalies(LireCours(fixe13).Anomalies), uint64_t{1} << 13);
  // The code stays on the child, although it is the father that is extracted.
  EXPECT_EQ(LireEnsembleAnomalies(LireCours(famille.Fils1).Anomalies), uint64_t{1} << 20);
  TypeRessourceMemoire r{};
  ASSERT_TRUE(ressources->LireRessource(salle, r));
  EXPECT_EQ(LireEnsembleAnomalies(r.Anomalies), uint64_t{1} << 27);

  // A run that stops ends with the first course that has an anomaly and
  // collects nothing; the sets of the courses it did not reach are empty.
  EXPECT_EQ(Verifier(AvecArret, &extraction), std::set<int>{10});
  // The first run had filled the list, so this also shows that a stopping run clears it.
  EXPECT_TRUE(extraction.empty());
  // This course had bit 13 after the first run. The stopping run ended on the course before it, so
  // its set must have been emptied beforehand and not when the course is reached.
  EXPECT_EQ(LireEnsembleAnomalies(LireCours(fixe13).Anomalies), 0u);
  EXPECT_EQ(e.AnomaliesCours, 1);
  EXPECT_EQ(e.AnomaliesRessources, 0);
}

TEST_F(EssaiTestsBase, ArretApresLesChevauchementsAvecLeSeulCode34) {
  const uint32_t k = CoursSain("A", [](TypeCoursMemoire& c) { c.Duree = 0; });
  // The two wishes share place 12 and nothing else: both ends of a range belong to it, so this is
  // an overlap.
  DisponibiliteCours(k, GRVoeu, 10, 12, kS12);
  DisponibiliteCours(k, GRVoeu, 12, 14, kS12);
  // The other genre is another key: no overlap with the wishes.
  DisponibiliteCours(k, GRDisponibilite, 10, 14, kS12);
  RessourceSaine(GenreSalle, "SANS-RELATION-NON");
  // Without a relation with itself this room would give code 22, and the course above would give
  // 3. Neither appears, because the run stops once it has dealt with the overlaps.
  Ressource(GenreSalle, "SEULE");
  EXPECT_EQ(Verifier(AvecArret), std::set<int>{kAnomalieChevauchement});
  EXPECT_EQ(EtatTestsBase().AnomaliesAutres, 1);
  EXPECT_EQ(EtatTestsBase().AnomaliesCours, 0);
  // The duration is still 0: the course was not mended either.
  EXPECT_EQ(LireCours(k).Duree, 0u);
}

TEST_F(EssaiTestsBase, DureesEtNombresDeSemainesDansLeursBornes) {
  // A duration is brought into 2 to 20 here, so 0 becomes 2 and 25 becomes 20. The week count of a
  // mobile course is brought into 1 to 999, so 0 becomes 1 and 1200 becomes 999. The last two rows
  // sit on the bounds 999, 20 and 1 and must not move.
  struct TCas {
    uint32_t duree, semaines;
    uint8_t mobile;
    uint32_t dureeAttendue, semainesAttendues;
  } cas[] = {{0, 2, 0, 2, 2}, {25, 2, 0, 20, 2}, {2, 0, 1, 2, 1}, {2, 1200, 1, 2, 999}, {2, 999, 1, 2, 999},
             {20, 1, 1, 20, 1}};
  std::vector<uint32_t> articles;
  for (const TCas& c : cas)
    articles.push_back(CoursSain("", [&](TypeCoursMemoire& k) {
      k.Etat = APoser;
      k.Place = kSansPlace;
      k.Duree = c.duree;
      k.Mobile = c.mobile;
      k.NombreSemaines = c.semaines;
      // A mobile course has no placed weeks. The fixed ones keep weeks 1 and 2, which agree with
      // their count of 2.
      if (c.mobile) k.DomaineCours = {};
    }));
  // The codes found are not looked at; the test reads the repaired records.
  Verifier(AvecReparation);
  for (size_t i = 0; i < articles.size(); ++i) {
    const TypeCoursMemoire k = LireCours(articles[i]);
    EXPECT_EQ(k.Duree, cas[i].dureeAttendue) << i;
    EXPECT_EQ(k.NombreSemaines, cas[i].semainesAttendues) << i;
  }
}

TEST_F(EssaiTestsBase, NomsReparesEnCodePage1252) {
  // Another resource of the same genre, code and name, once the repair has
  // emptied the first name or given the code as name.
  const auto meme = [this](uint8_t genre, const std::string& provisoire, const std::string& nom,
                           const std::string& code, const std::string& prenom) {
    // Created under a provisional name of its own, then given the name, code and first name under
    // test by a modification. This is how two resources of the same name and code come to exist
    // side by side.
    const uint32_t r = Ressource(genre, provisoire);
    ModifierRessource(r, [&](TypeRessourceMemoire& m) {
      m.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      m.Code = Type_ChaineCourte16::DepuisTexte(code);
      m.Prenom = Type_ChaineCourte30::DepuisTexte(prenom);
    });
    return r;
  };
  // First the plain repairs, with nothing to collide with: the class takes its code as name, and
  // the room loses its first name.
  const uint32_t classe = meme(GenreClasse, "X1", "", "3A", "");
  const uint32_t salle = meme(GenreSalle, "X2", "B12", "B12", "Bis");
  Verifier(AvecReparation);
  EXPECT_EQ(ressources->NomDe(classe), "3A");
  EXPECT_EQ(ressources->NomDe(salle), "B12");
  EXPECT_EQ(ressources->Prenom(salle), "");

  // The same values again, now that "3A" and "B12" are in the table from the first repair. The
  // plain repair would make duplicates, so a different name is expected for each.
  const uint32_t classe2 = meme(GenreClasse, "X3", "", "3A", "");
  const uint32_t salle2 = meme(GenreSalle, "X4", "B12", "B12", "Bis");
  const std::string long30(30, 'L');
  // This room has no first name to lose, so it is the one that salle3 would duplicate once "Bis"
  // is removed.
  meme(GenreSalle, "X5", long30, "L", "");
  const uint32_t salle3 = meme(GenreSalle, "X6", long30, "L", "Bis");
  Verifier(AvecReparation);
  // The names are held in code page 1252, one byte per accented letter. The literal is split after
  // \xe9 because the c that follows is a hexadecimal digit and would be read as part of the
  // escape.
  EXPECT_EQ(ressources->NomDe(classe2), "##R\xe9" "cup\xe9ration\xa7\xa7");
  // The number is 2 for the second holder of the name; the first keeps it as it is.
  EXPECT_EQ(ressources->NomDe(salle2), "B12_2");
  EXPECT_EQ(ressources->Prenom(salle2), "");
  // A long name keeps its first 26 characters before the number.
  EXPECT_EQ(ressources->NomDe(salle3), std::string(26, 'L') + "_2");
}

TEST_F(EssaiTestsBase, UnChevauchementCoupeEnTroisSansRienPerdre) {
  const uint32_t k = CoursSain("A");
  const TypeDomaine s = SemainesOccupation({4, 5});
  // The order of creation is not the order of the places: 3 to 5 comes first, then 0 to 9 that
  // surrounds it, then place 4 alone, already covered by both.
  const uint32_t milieu = DisponibiliteCours(k, GRDisponibilite, 3, 5, s);
  const uint32_t large = DisponibiliteCours(k, GRDisponibilite, 0, 9, s);
  const uint32_t couvert = DisponibiliteCours(k, GRDisponibilite, 4, 4, s);
  EXPECT_EQ(Verifier(AvecReparation), std::set<int>{kAnomalieChevauchement});
  // Two for the three ranges: one for the wide range and one for the covered one.
  EXPECT_EQ(EtatTestsBase().AnomaliesAutres, 2);
  std::vector<std::pair<uint32_t, uint32_t>> plages;
  TNetDisponibiliteCours* t = TableDisponibilitesCoursCourante();
  // A null address means the record is gone. Place 4 remains covered by the range 3 to 5.
  EXPECT_EQ(t->Adresse(couvert), nullptr);
  // The numbers may have gaps once a record is deleted, so the walk goes a little past the count.
  // Here three were created, one deleted and one added, which leaves three records with numbers up
  // to 4.
  for (uint32_t a = 1; a <= t->NombreArticles() + 2; ++a)
    if (const TypeDisponibiliteMemoire* d = t->Adresse(a)) {
      plages.push_back({d->PlaceDebut, d->PlaceFin});
      EXPECT_EQ(d->Semaines.Bits, s.Bits);
    }
  // The tail 6 to 9 is in a record of its own, so the order of the articles does not follow the
  // places.
  std::sort(plages.begin(), plages.end());
  EXPECT_EQ(plages, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {3, 5}, {6, 9}}));
  EXPECT_EQ(t->Adresse(milieu)->PlaceDebut, 3u);
  // The wide range keeps its record for its first part, 0 to 2, and the first range created is
  // untouched. Together the three pieces still cover 0 to 9, with the same weeks.
  EXPECT_EQ(t->Adresse(large)->PlaceFin, 2u);
  EXPECT_EQ(Verifier(AvecExtraction), std::set<int>{});
}

TEST_F(EssaiTestsBase, LesDisponibilitesNeSontNormaliseesQuEnReparation) {
  const uint32_t k = CoursSain("A");
  // The end, 500, lies beyond the last place of the grid, and bit 0 is set on top of weeks 1 and
  // 2. Neither gives a code, so a check passes in silence; only the repair run brings the end to
  // 119 and clears the bit.
  const uint32_t d = DisponibiliteCours(k, GRDisponibilite, 100, 500, TypeDomaine{kS12.Bits | 1});
  const std::string avant = Ecrite();
  EXPECT_EQ(Verifier(AvecExtraction), std::set<int>{});
  EXPECT_EQ(Ecrite(), avant);
  Verifier(AvecReparation);
  const TypeDisponibiliteMemoire* n = TableDisponibilitesCoursCourante()->Adresse(d);
  // The record must have been kept, and the lines below use the pointer.
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->PlaceFin, 119u);
  EXPECT_EQ(n->PlaceDebut, 100u);
  EXPECT_EQ(n->Semaines.Bits, kS12.Bits);
}

TEST_F(EssaiTestsBase, UnCoursSeulApresSaCreation) {
  const uint32_t sain = CoursSain("A");
  const uint32_t duree = CoursSain("B", [](TypeCoursMemoire& c) { c.Duree = 0; });
  // Another course than the one tested is made current, to show that TesterCours leaves the
  // current record where it was.
  RendreCourante(cours, sain);
  // No course has this number: the answer is true, as for a course without anomaly.
  EXPECT_TRUE(TesterCours(duree + 100, true));
  EXPECT_TRUE(VerifierCours(sain, 0));
  // Without repair the anomaly is reported and the duration stays at 0.
  EXPECT_FALSE(TesterCours(duree, false));
  EXPECT_EQ(Courant(cours), sain);
  EXPECT_EQ(LireCours(duree).Duree, 0u);
  // The answer is still false although this call mends the course: it tells what was found, not
  // what is left.
  EXPECT_TRUE(TesterCours(duree, true) == false);
  EXPECT_EQ(LireCours(duree).Duree, 2u);
  // Nothing runs while the whole battery runs.
  base->Contexte().SetTestsDeBaseEnCours(true);
  // The duration is wrong, yet the answer is true and the value stays 0: while the flag is set,
  // the call returns without testing or mending.
  const uint32_t autre = CoursSain("C", [](TypeCoursMemoire& c) { c.Duree = 0; });
  EXPECT_TRUE(TesterCours(autre, true));
  base->Contexte().SetTestsDeBaseEnCours(false);
  EXPECT_EQ(LireCours(autre).Duree, 0u);
}

// The record of the last runs after a run: what is found and whether the
// run repairs decide which dates move.
TEST(TestsBase, RegleDuRecordDesDerniersTests) {
  // The record starts at {1, 2, 3, 4} and each run is dated 9 with zero counts. A run that finds
  // nothing and repairs nothing moves nothing; one that finds something moves the first date only;
  // one that repairs and finds nothing moves both dates and takes the counts.
  struct TCas {
    bool trouve, reparation;
    double derniere, sansAnomalie;
    uint16_t cours, ressources;
  } cas[] = {{false, false, 1, 2, 3, 4}, {true, false, 9, 2, 3, 4}, {true, true, 9, 2, 3, 4}, {false, true, 9, 9, 0, 0}};
  for (const TCas& c : cas) {
    TInfosDerniereVerification infos{1, 2, 3, 4};
    MettreAJourInfosDerniereVerification(infos, c.trouve, c.reparation, 9, 0, 0);
    EXPECT_EQ(infos.DateDerniereVerification, c.derniere) << c.trouve << c.reparation;
    EXPECT_EQ(infos.DateDerniereVerificationSansAnomalie, c.sansAnomalie) << c.trouve << c.reparation;
    EXPECT_EQ(infos.NombreAnomaliesCours, c.cours);
    EXPECT_EQ(infos.NombreAnomaliesRessources, c.ressources);
  }
}

TEST_F(EssaiTestsBase, RecordDesDerniersTestsLuParPython) {
  // Values unlike those of the run, so that a field left unwritten would show in the line Python
  // prints.
  base->Contexte().InfosDerniereVerification() = {100.25, 50.5, 7, 8};
  CoursSain("A");
  ExecuterTestsBase(AvecReparation, nullptr, 46000.75);
  TMemoryStream flux;
  {
    // The inner block destroys the writer before the stream is read.
    std::unique_ptr<TBinaryFormatter> ecrivain(Nouveau<TBinaryFormatter>(&flux, false));
    base->Contexte().EcrireInfosDerniereVerification(ecrivain.get());
  }
  // Two dates of 8 bytes and two counts of 2 bytes make 20. This is an ASSERT because the next
  // line copies 20 bytes from the stream's memory.
  ASSERT_EQ(flux.GetSize(), 20);
  const std::string octets(flux.Memory(), 20);
  // The bytes are passed as hex to a separate Python reader, so the layout is checked by something
  // other than the code that wrote it.
  EXPECT_EQ(LignesPython("derniers_tests.py", "", ChaineEnHexa(octets), "model/tests/tools"),
            std::vector<std::string>{"46000.75 46000.75 0 0"});
  // A check that finds something moves the first date only.
  CoursSain("B", [](TypeCoursMemoire& c) { c.Duree = 0; });
  ExecuterTestsBase(AvecExtraction, nullptr, 46001.5);
  const TInfosDerniereVerification& infos = base->Contexte().InfosDerniereVerification();
  EXPECT_EQ(infos.DateDerniereVerification, 46001.5);
  // Still the date of the repair run above, which found nothing.
  EXPECT_EQ(infos.DateDerniereVerificationSansAnomalie, 46000.75);
}

}  // namespace
}  // namespace tq

// What the tests of the constraint kinds share: a planning of the current
// base with subjects and their incompatibilities, resources with hour
// limits and partitions, courses with a subject and the pauses kept, the
// half-board settings, and the ranks of the kinds in the course evaluator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/temps/date_heure.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/relation_matieres.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/tests/planning_occupations_essai.h"
#include "replica/parameters/grille.h"

namespace tq::essai {

// The values are written out because ranks 11 to 15, 17 and 18 have no name here. They must follow
// the ranks of the evaluator, or a test would look at the wrong kind.
enum RangContrainte : int {
  kSuperposition = 0,
  kPic = 1,
  kIndispo = 2,
  kFerie = 3,
  kDemiPension = 4,
  kEspacement = 5,
  kSemaineMatiere = 6,
  kJourMatiere = 7,
  kIncompatibles = 8,
  kSemaineRessource = 9,
  kJourRessource = 10,
  kSuperposerTD = 16,
  kPause = 19,
};
// The same thirteen ranks in rising order, for loops over the kinds. A rank added to the enum has
// to be added here as well.
inline constexpr int kRangsContraintes[] = {kSuperposition, kPic,           kIndispo,          kFerie,
                                            kDemiPension,   kEspacement,    kSemaineMatiere,   kJourMatiere,
                                            kIncompatibles, kSemaineRessource, kJourRessource, kSuperposerTD,
                                            kPause};

// Fixture whose helpers create records through the tables of the current base and mostly return
// the article number, which later helpers take as a reference. A failed creation is reported by
// EXPECT and does not stop the test.
class EssaiPlanningContraintes : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal assertion in the parent only leaves the parent's SetUp, so it has to be checked
    // before the planning is used.
    if (HasFatalFailure()) return;
    parJour = NombrePlacesParJour();
    // The test for zero avoids the division, and the assertions below then report the bad grid.
    // They guarantee slots 0 to 9 and days 0 to 2.
    jours = parJour > 0 ? NombrePlacesParSemaine() / parJour : 0;
    ASSERT_GE(parJour, 10);
    ASSERT_GE(jours, 3);
  }
  // The settings must already be registered in the base under kNom. The caller gets a reference
  // and not a copy, so a test can change them in place.
  TParametresDemiPension& Dp() {
    return *dynamic_cast<TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
  }
  uint32_t RessourceAvec(uint8_t genre, const std::string& nom, uint32_t maxJour, uint32_t maxSemaine,
                         uint32_t partition = 0) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    // The code is the first three characters of the name, so names that begin alike share a code.
    r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 3));
    r.MaxHeuresJour = maxJour;
    r.MaxHeuresHebdo = maxSemaine;
    r.Partition = partition;
    // A count of one makes this a single room, the case in which the reference context looks for a
    // room group.
    if (genre == GenreSalle) r.Salle.NombreSalles = 1;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(ressources->CreerArticle(&r, article))) << nom;
    return article;
  }
  uint32_t Matiere(const std::string& libelle, uint32_t maxJour, uint32_t maxSemaine) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, libelle);
    m.MaxHeuresJour = maxJour;
    m.MaxHeuresHebdo = maxSemaine;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableMatiereCourante()->CreerArticle(&m, article)));
    return article;
  }
  void Incompatibles(uint32_t a, uint32_t b) {
    TypeRelationMatieresMemoire r;
    InitialiserRelationMatieres(r);
    r.Matiere1 = a;
    r.Matiere2 = b;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableRelationMatieresCourante()->CreerArticle(&r, article)));
  }
  // A course as Cours() makes it, with a subject and the pauses kept or not.
  uint32_t CoursAvec(const TCoursOccupation& o, uint32_t matiere, bool pauses = false) {
    // The course is created first, then read back and stored again, so that all Cours() has set is
    // kept except the two fields changed here.
    const uint32_t c = Cours(o);
    TypeCoursMemoire e;
    EXPECT_TRUE(TCours::Lire(c, e));
    e.Matiere = matiere;
    e.RespecterPauses = pauses;
    EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &e)));
    return c;
  }
  // The number returned can be given to RessourceAvec as its partition.
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartitionMemoire pa;
    InitialiserPartition(pa);
    pa.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    pa.Classe = classe;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TablePartitionsCourante()->CreerArticle(&pa, article)));
    return article;
  }
  void Ferie(TDateTime premier, TDateTime dernier) {
    TypeJourFerieMemoire j{};
    j.DateDebut = premier;
    j.DateFin = dernier;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableJoursFeriesCourante()->CreerArticle(&j, article)));
  }
  // Flat index of a place: with 12 slots a day, day 2 and slot 3 give 27. Nothing is checked, so a
  // slot equal to parJour lands on the next day.
  uint32_t Place(int32_t jour, int32_t heure) const { return static_cast<uint32_t>(jour * parJour + heure); }

  // Both stay zero until SetUp has read the planning.
  int32_t parJour = 0, jours = 0;
};

}  // namespace tq::essai

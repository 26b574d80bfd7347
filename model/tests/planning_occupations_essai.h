// A small planning on the current base for the tests of occupations and of
// the course editing checks: resources (room groups holding their rooms),
// courses with a place, a duration, a state and weeks, their relations,
// resource and course availabilities, and the client routines of the
// course availabilities recorded (each call's text), refused from a call on.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/tests/application_modele_essai.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"

namespace tq::essai {

// Week n becomes bit n of Bits, so {1, 3} gives binary 1010, which is 10. A week must lie in 0 to
// 63, since a wider shift of a 64-bit value is undefined. A repeated week changes nothing and an
// empty list gives the empty set.
inline TypeDomaine SemainesOccupation(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.Bits |= uint64_t{1} << s;
  return d;
}

// What Cours() copies into a course record. The defaults give a simple course of one place, posed
// at place 0; semaines starts empty, so a test that depends on weeks has to set it.
struct TCoursOccupation {
  uint32_t place = 0;
  uint32_t duree = 1;
  uint8_t etat = Pose;
  TypeDomaine semaines{};
  uint8_t parente = CoursSimple;
  uint8_t local = 0;
  // Left empty, it means the same weeks as semaines: Cours() makes the substitution.
  TypeDomaine souhaitees{};
  uint8_t mobile = 0;
  uint32_t nombreSemaines = 0;
  uint8_t fractionnement = 0;
};

class EssaiPlanningOccupations : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the inherited SetUp() leaves that function alone, so it has to be tested
    // here before the tables of a base that may not be ready are looked up.
    if (HasFatalFailure()) return;
    ressources = TableRessourcesCourante();
    cours = TableCoursCourante();
    relations = TableRelationsCoursCourante();
    // The last three tables are not kept in fields, but the helpers fetch and dereference them at
    // each use, so their absence must stop the test here.
    ASSERT_TRUE(ressources && cours && relations && TableRelationsRessourcesCourante() &&
                TableDisponibilitesRessourcesCourante() && TableDisponibilitesCoursCourante());
  }
  void TearDown() override {
    // The recorded routines hold this fixture's address and sit in a structure that outlives it,
    // so they are taken out before the fixture goes away.
    OublierAppelsDisponibilites();
    EssaiBaseCouranteModele::TearDown();
  }
  // No course service: every call refused.
  static void OublierAppelsDisponibilites() {
    TRoutinesParService& c = CrochetsModele().Client;
    c.AjouterDisponibiliteCours = nullptr;
    c.EnleverDisponibiliteCours = nullptr;
    c.SupprimerDisponibilitesCoursDuGenre = nullptr;
  }

  uint32_t Ressource(uint8_t genre, const std::string& nom, uint32_t nombreSalles = 1) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    // The code is the first three bytes of the name, or the whole name when shorter: "Salle 1"
    // gives "Sal". Names with a common start therefore share a code.
    r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 3));
    if (genre == GenreSalle) r.Salle.NombreSalles = nombreSalles;
    uint32_t article = 0;
    // Any result handed back fails the expectation, which is not fatal: the helper still returns
    // the article, and the name tells which resource was concerned.
    EXPECT_FALSE(Ref<IResultat>(ressources->CreerArticle(&r, article))) << nom;
    return article;
  }
  // contenant holds contenu (a room group its room, a class its TD group).
  void Contenir(uint32_t contenant, uint32_t contenu) {
    TypeRelationRessourcesMemoire r;
    // The record is declared without an initialiser, so this call gives the other fields their
    // values and must come before the two ends are set.
    InitialiserRelationRessources(r);
    r.Ressource1 = contenant;
    r.Ressource2 = contenu;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&r, article)));
  }
  uint32_t Cours(const TCoursOccupation& o) {
    TypeCoursMemoire c{};
    c.Parente = o.parente;
    c.Etat = o.etat;
    c.Place = o.place;
    c.Duree = o.duree;
    c.DomaineCours = o.semaines;
    // With semaines {1, 2} and no souhaitees the potential weeks are {1, 2}; with souhaitees {1,
    // 2, 3} they are {1, 2, 3} while the course keeps its own two.
    c.DomainePotentiel = o.souhaitees.EstVide() ? o.semaines : o.souhaitees;
    c.Local = o.local;
    c.Mobile = o.mobile;
    c.NombreSemaines = o.nombreSemaines;
    c.Fractionnement = o.fractionnement;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(cours->CreerArticle(&c, article)));
    return article;
  }
  uint32_t Relation(uint32_t ressource, uint32_t c, const TypeDomaine& semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = c;
    // The weeks belong to the relation and are not compared here with those of the course, so a
    // test can attach a resource for a part of them.
    r.Semaines = semaines;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(relations->CreerArticle(&r, article)));
    return article;
  }
  // Writes the link alone. The kinds of the two courses come from the parente given to Cours(),
  // which the caller must set to match.
  void Fils(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = fils;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableRelationsParenteCoursCourante()->CreerArticle(&r, article)));
  }
  // Resource and course availabilities use the same record, so the table passed decides whether
  // article is a resource or a course.
  uint32_t Disponibilite(TNetXi* table, uint32_t article, TypeGenreDisponibilite genre, uint32_t debut, uint32_t fin,
                         const TypeDomaine& semaines) {
    TypeDisponibiliteMemoire d{};
    d.Genre = genre;
    d.Article = article;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.Semaines = semaines;
    uint32_t cree = 0;
    EXPECT_FALSE(Ref<IResultat>(table->CreerArticle(&d, cree)));
    return cree;
  }
  uint32_t DisponibiliteRessource(uint32_t r, TypeGenreDisponibilite genre, uint32_t debut, uint32_t fin,
                                  const TypeDomaine& semaines) {
    return Disponibilite(TableDisponibilitesRessourcesCourante(), r, genre, debut, fin, semaines);
  }
  uint32_t DisponibiliteCours(uint32_t c, TypeGenreDisponibilite genre, uint32_t debut, uint32_t fin,
                              const TypeDomaine& semaines) {
    return Disponibilite(TableDisponibilitesCoursCourante(), c, genre, debut, fin, semaines);
  }
  // 20 places a day, 2 an hour, Monday to Friday (100 a week), the calendar
  // from Monday 31 August 2026.
  void GrilleDeCentPlaces() {
    // 62 is binary 111110, bits 1 to 5, hence five open days; at 20 places each they make the 100
    // places asserted below.
    JoursOuvresDe(base)->SetJoursOuvres(62);
    GrilleDe(base)->RecalculerGrille(5);
    // A failed assertion leaves this helper but not the calling test, and the first date is then
    // not set.
    ASSERT_EQ(NombrePlacesParSemaine(), 100);
    ASSERT_EQ(NombrePlacesParHeure(), 2);
    base->ParametresTemps()->SetPremiereDate(EncoderDate(2026, 8, 31));
  }
  TParametresDemiPension& Dp() {
    // The parameters are found by name in the base and dereferenced at once, so they must be
    // registered there before the first use.
    return *dynamic_cast<TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
  }
  // The lunch break: its window of places, its length, the genres (bit n
  // for genre n) that take it.
  void DemiPension(uint32_t debut, uint32_t fin, uint32_t duree, uint32_t genres) {
    Dp().SetDebut(debut);
    Dp().SetFin(fin);
    Dp().SetDuree(duree);
    // Genres 0 and 1 together are 1 + 2 = 3. The cast turns the plain number into the list type of
    // the setter.
    Dp().SetGenresRessources(static_cast<TypeListeGenreRessource>(genres));
  }
  // Moves the table's current record, which code under test may read or move; Courant() tells
  // afterwards where it stands.
  void RendreCourante(TNetXi* table, uint32_t article) { ASSERT_TRUE(XiLire(table->GetXi(), article)); }
  uint32_t Courant(TNetXi* table) const { return XiArticleCourant(table->GetXi()); }

  // The course availability routines recorded; the call of rank refus (from
  // 1) and every later one refused.
  void EnregistrerAppelsDisponibilites(size_t refus = 0) {
    TRoutinesParService& c = CrochetsModele().Client;
    // The text is stored before the rank is compared, so a refused call is recorded too. With
    // refus = 3 the sizes 1 and 2 are accepted, 3 and above refused; 0 refuses nothing. The three
    // routines share the count, and entries already in appels count as well.
    const auto accepter = [this, refus](std::string appel) {
      appels.push_back(std::move(appel));
      return refus == 0 || appels.size() < refus;
    };
    // Arguments 12, 3, 5, 1 and the week set {1} give "ajouter 12 3-5 g1 2": the last number is
    // the bit mask, not a week number.
    c.AjouterDisponibiliteCours = [accepter](uint32_t k, int32_t a, int32_t b, uint8_t g, const TypeDomaine& s) {
      return accepter("ajouter " + std::to_string(k) + " " + std::to_string(a) + "-" + std::to_string(b) + " g" +
                      std::to_string(g) + " " + std::to_string(s.Bits));
    };
    c.EnleverDisponibiliteCours = [accepter](uint32_t k, int32_t a, int32_t b, uint8_t g, const TypeDomaine& s) {
      return accepter("enlever " + std::to_string(k) + " " + std::to_string(a) + "-" + std::to_string(b) + " g" +
                      std::to_string(g) + " " + std::to_string(s.Bits));
    };
    // This routine receives neither bounds nor weeks, so its text stops at the genre, as in
    // "supprimer 12 g1".
    c.SupprimerDisponibilitesCoursDuGenre = [accepter](uint32_t k, uint8_t g) {
      return accepter("supprimer " + std::to_string(k) + " g" + std::to_string(g));
    };
  }

  // Set by SetUp() and null until then. The tables belong to the base; the fixture does not delete
  // them.
  TNetRessource* ressources = nullptr;
  TNetCours* cours = nullptr;
  TNetRelationCours* relations = nullptr;
  // One text per call, in call order whichever routine was called, so a test can compare the whole
  // sequence.
  std::vector<std::string> appels;
};

}  // namespace tq::essai

// The course editing checks on a small planning: who may add or take a
// resource (protected rooms and courses, with and without right 4), the weeks
// a resource attends, the editable domain of a teacher (other placed courses,
// unavailabilities, a set-aside relation, an unplaced course) and of a room
// group (its free rooms), the classification of a list of courses, and the
// limits of a change or of a removal.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/entities/protection_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/edition_cours.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {
namespace {

using namespace essai;

// On server profile 100 (current): AVEC in a group holding right 4, SANS in
// a group without it; ABC owns the protected articles. Taken back after.
struct TUtilisateursEdition {
  TUtilisateursEdition() {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    for (auto [numero, login] : {std::pair{61u, "AVEC"}, {62u, "SANS"}, {63u, "ABC"}}) {
      TypeUtilisateur x;
      InitialiserEnregistrementUtilisateur(x);
      x.Numero = numero;
      x.Nom = Type_ChaineCourte32::DepuisTexte(login);
      x.Identifiant = CrypterIdentifiant(login);
      x.Genre = GU_Standard;
      EXPECT_TRUE(u.AjouterUtilisateur(x)) << login;
    }
    for (auto [numero, droit4] : {std::pair{71u, true}, {72u, false}}) {
      TypeGroupeUtilisateurs g;
      InitialiserEnregistrementGroupe(g);
      g.Numero = numero;
      g.Nom = Type_ChaineCourte32::DepuisTexte(droit4 ? "Avec4" : "Sans4");
      g.Genre = GG_Modification;
      TypeDroitsUtilisateur d;
      d.Droits[kDroitFormeCourante] = true;
      d.Droits[4] = droit4;
      DroitsVersEnsemble(d, g.Droits);
      EXPECT_TRUE(u.AjouterGroupe(g));
    }
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = 100;
    p.Nom = Type_ChaineCourte32::DepuisTexte("P100");
    EXPECT_TRUE(u.AjouterProfilServeur(p));
    for (auto [numero, groupe, utilisateur] : {std::tuple{81u, 71u, 61u}, {82u, 72u, 62u}, {83u, 72u, 63u}}) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = numero;
      a.ProfilServeur = 100;
      a.GroupeUtilisateurs = groupe;
      a.Utilisateur = utilisateur;
      EXPECT_TRUE(u.AjouterAffectation(a));
    }
    u.SetNumeroProfilServeurCourant(100);
  }
  ~TUtilisateursEdition() {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    u.EffacerUtilisateurCourant();
    u.SetNumeroProfilServeurCourant(0);
    for (uint32_t n : {81u, 82u, 83u})
      if (u.ChercherAffectation(n)) u.SupprimerAffectationCourante();
    if (u.ChercherProfilServeur(100)) u.SupprimerProfilServeurCourant();
    for (uint32_t n : {71u, 72u})
      if (u.ChercherGroupe(n)) u.SupprimerGroupeCourant();
    for (uint32_t n : {61u, 62u, 63u})
      if (u.ChercherUtilisateur(n)) u.SupprimerUtilisateurCourant();
  }
  static void Connecter(const char* login) { BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(login)); }
};

class EditionCours : public EssaiPlanningOccupations {
 protected:
  uint32_t Proteger(uint32_t article, bool estCours) {
    if (estCours) {
      TypeCoursMemoire c{};
      EXPECT_TRUE(cours->LireCours(article, c));
      c.Protection = AccesProtege;
      AffecterReferenceUtilisateurParNom(c.Proprietaire, "ABC");
      EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(article, &c)));
    } else {
      TypeRessourceMemoire r{};
      EXPECT_TRUE(TRessource::Lire(article, r));
      r.Salle.Protection = 1;
      AffecterReferenceUtilisateur(r.Proprietaire, CrypterIdentifiant("ABC"));
      EXPECT_FALSE(Ref<IResultat>(ressources->ModifierArticle(article, &r)));
    }
    return article;
  }
  TypeDomaine Domaine(bool avecDisponibilites, const TypeDomaine& semaines, uint32_t salles = 0,
                      uint32_t ecartee = 0) {
    TypeDomaine r;
    CalculerDomaineModifiable(avecDisponibilites, semaines, salles, r, ecartee);
    return r;
  }

  TUtilisateursEdition utilisateurs;
};

TEST_F(EditionCours, WhoMayAddOrTakeAResource) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const uint32_t libre = Ressource(GenreSalle, "Libre");
  const uint32_t protegee = Proteger(Ressource(GenreSalle, "Protegee"), false);
  const uint32_t ouvert = Cours({});
  const uint32_t ferme = Proteger(Cours({}), true);
  struct Cas {
    const char* login;
    uint32_t ressource, cours;
    bool ajout, retrait;
  } cas[] = {
      // Not a room: both answers alike, the course's protection decides.
      {"AVEC", prof, ouvert, true, true},
      {"SANS", prof, ferme, false, false},
      {"AVEC", prof, ferme, false, false},
      // A protected room is never added; taken only from an open course.
      {"AVEC", protegee, ouvert, false, true},
      {"AVEC", protegee, ferme, false, false},
      {"SANS", protegee, ouvert, false, true},
      // An open room in a protected course: right 4 decides.
      {"AVEC", libre, ferme, true, true},
      {"SANS", libre, ferme, false, false},
      {"SANS", libre, ouvert, true, true},
  };
  RendreCourante(cours, ouvert);
  RendreCourante(ressources, prof);
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::string(k.login) + " " + std::to_string(k.ressource) + " " + std::to_string(k.cours));
    TUtilisateursEdition::Connecter(k.login);
    EXPECT_EQ(PeutAjouterRessourceAuCours(k.ressource, k.cours), k.ajout);
    EXPECT_EQ(PeutAffecterRessourceAuCours(k.ressource, k.cours), k.ajout);
    EXPECT_EQ(PeutRetirerRessourceDuCours(k.ressource, k.cours), k.retrait);
    EXPECT_EQ(Courant(cours), ouvert);
    EXPECT_EQ(Courant(ressources), prof);
    RendreCourante(cours, k.cours);
    EXPECT_EQ(PeutRetirerRessourceDuCoursCourant(k.ressource), k.retrait);
    EXPECT_EQ(EstRessourceNonRetirable(k.ressource), !k.retrait);
    RendreCourante(ressources, k.ressource);
    EXPECT_EQ(PeutAjouterRessourceCourante(), k.ajout);
    EXPECT_EQ(PeutRetirerRessourceCourante(), k.retrait);
    RendreCourante(cours, ouvert);
    RendreCourante(ressources, prof);
  }
  // What does not exist may not be added nor taken.
  EXPECT_FALSE(PeutAjouterRessourceAuCours(9999, ouvert));
  EXPECT_FALSE(PeutAjouterRessourceAuCours(prof, 9999));
  EXPECT_FALSE(PeutRetirerRessource(9999));
  EXPECT_FALSE(PeutRetirerRessourceDuCours(prof, 9999));
}

TEST_F(EditionCours, WeeksAResourceAttends) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2);
  const uint32_t c = Cours({.semaines = SemainesOccupation({1, 2, 5})});
  Relation(prof, c, SemainesOccupation({1, 2}));
  Relation(prof, c, TypeDomaine{SemainesOccupation({5}).Bits | uint64_t{1} << 60});
  Relation(groupe, c, SemainesOccupation({1}));
  EXPECT_EQ(GetSemainesRessourceDansCours(prof, c).Bits, SemainesOccupation({1, 2, 5}).Bits);
  EXPECT_EQ(GetDomaineRessourceDansCours(prof, c, true).Bits, SemainesOccupation({1, 2, 5}).Bits);
  EXPECT_TRUE(GetSemainesRessourceDansCours(groupe, c).EstVide());
  EXPECT_TRUE(GetSemainesRessourceDansCours(9999, c).EstVide());
  EXPECT_TRUE(GetSemainesRessourceDansCours(prof, 9999).EstVide());
}

TEST_F(EditionCours, EditableDomainOfATeacher) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const TypeDomaine six = SemainesOccupation({1, 2, 3, 4, 5, 6});
  // Another placed course of the teacher overlaps on weeks 3 and 4.
  const uint32_t autre = Cours({.place = 10, .duree = 2, .semaines = SemainesOccupation({3, 4, 5})});
  const uint32_t relationAutre = Relation(prof, autre, SemainesOccupation({3, 4}));
  // Neither a course at other places nor an unplaced one takes weeks.
  Relation(prof, Cours({.place = 30, .semaines = six}), six);
  Relation(prof, Cours({.place = 11, .etat = APoser, .semaines = six}), six);
  Relation(prof, Cours({.place = 11, .semaines = six, .local = 1}), six);
  DisponibiliteRessource(prof, GRDisponibilite, 12, 12, SemainesOccupation({6}));
  DisponibiliteRessource(prof, GRVoeu, 11, 12, SemainesOccupation({1}));
  const uint32_t c = Cours({.place = 11, .duree = 2, .semaines = six});
  // The relation being changed does not count as attended; a second one does.
  Relation(prof, c, SemainesOccupation({1}));
  Relation(prof, c, SemainesOccupation({2}));
  RendreCourante(ressources, prof);
  RendreCourante(cours, c);
  EXPECT_EQ(Domaine(false, six).Bits, SemainesOccupation({1, 5, 6}).Bits);
  EXPECT_EQ(Domaine(true, six).Bits, SemainesOccupation({1, 5}).Bits);
  EXPECT_EQ(Domaine(false, six, 0, relationAutre).Bits, SemainesOccupation({1, 3, 4, 5, 6}).Bits);
  TypeDomaine affectable;
  CalculerDomaineAffectableRessource(true, six, affectable);
  EXPECT_EQ(affectable.Bits, SemainesOccupation({1, 5}).Bits);
  // Rooms asked: nothing is the resource being changed.
  EXPECT_EQ(Domaine(false, six, 1).Bits, SemainesOccupation({5, 6}).Bits);
  EXPECT_EQ(Courant(cours), c);
  EXPECT_EQ(Courant(ressources), prof);
  EXPECT_TRUE(base->Contexte().DomaineModifiable().RelationsEcartees.empty());
  EXPECT_EQ(base->Contexte().DomaineModifiable().NombreSallesDemandees, 0u);

  // An unplaced course only loses the weeks the teacher attends.
  const uint32_t aPoser = Cours({.place = 11, .duree = 2, .etat = APoser, .semaines = six});
  Relation(prof, aPoser, SemainesOccupation({7}));
  Relation(prof, aPoser, SemainesOccupation({8}));
  RendreCourante(cours, aPoser);
  EXPECT_EQ(Domaine(true, SemainesOccupation({3, 6, 7, 8})).Bits, SemainesOccupation({3, 6, 7}).Bits);

  // A father: over its children, the placed ones' weeks and what none placed.
  const uint32_t pere = Cours({.parente = CoursPere});
  const uint32_t f1 = Cours({.place = 11, .duree = 2, .semaines = SemainesOccupation({3}), .parente = CoursFils});
  const uint32_t f2 = Cours({.place = 40, .semaines = SemainesOccupation({4}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  RendreCourante(cours, pere);
  EXPECT_EQ(Domaine(false, SemainesOccupation({3, 4, 9})).Bits, SemainesOccupation({4, 9}).Bits);
  EXPECT_EQ(Courant(cours), pere);
}

TEST_F(EditionCours, RoomGroupKeepsAFreeRoom) {
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 3);
  const uint32_t s1 = Ressource(GenreSalle, "A1"), s2 = Ressource(GenreSalle, "A2"), s3 = Ressource(GenreSalle, "A3");
  for (uint32_t s : {s1, s2, s3}) Contenir(groupe, s);
  const TypeDomaine cinq = SemainesOccupation({5}), deux = SemainesOccupation({5, 6});
  const uint32_t c = Cours({.place = 20, .semaines = cinq});
  Relation(s1, c, cinq);
  Relation(s2, c, cinq);
  RendreCourante(cours, c);
  EXPECT_EQ(GetNombreMaxSallesDuGroupe(groupe, cinq), 2u);
  EXPECT_EQ(GetNombreMaxSallesDuGroupe(groupe, SemainesOccupation({6})), 0u);
  EXPECT_EQ(GetNombreMaxSallesDuGroupe(s1, deux), 1u);
  RendreCourante(ressources, groupe);
  // The course's two rooms and one more fit the group.
  EXPECT_EQ(Domaine(false, deux, 1).Bits, deux.Bits);
  // Not when another course holds the third room there, nor when two more
  // rooms are asked.
  const uint32_t autre = Cours({.place = 20, .semaines = cinq});
  Relation(s3, autre, cinq);
  EXPECT_EQ(Domaine(false, deux, 1).Bits, SemainesOccupation({6}).Bits);
  EXPECT_EQ(Domaine(false, SemainesOccupation({6}), 4).Bits, 0u);
  EXPECT_EQ(Courant(cours), c);
  EXPECT_EQ(Courant(ressources), groupe);
}

TEST_F(EditionCours, ClassificationOfAListOfCourses) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const TypeDomaine six = SemainesOccupation({1, 2, 3, 4, 5, 6});
  Relation(prof, Cours({.place = 10, .duree = 2, .semaines = SemainesOccupation({3, 4})}), SemainesOccupation({3, 4}));
  const uint32_t libre = Cours({.place = 40, .semaines = six});
  const uint32_t conflit = Cours({.place = 11, .semaines = six});
  const uint32_t suivi = Cours({.place = 50, .semaines = six});
  Relation(prof, suivi, six);
  const uint32_t pere = Cours({.parente = CoursPere});
  const uint32_t f1 = Cours({.place = 60, .semaines = SemainesOccupation({1, 2}), .parente = CoursFils});
  const uint32_t f2 = Cours({.place = 10, .semaines = SemainesOccupation({3, 4}), .parente = CoursFils});
  Fils(pere, f1);
  Fils(pere, f2);
  const uint32_t ferme = Proteger(Cours({.place = 70, .semaines = six}), true);
  RendreCourante(ressources, prof);
  RendreCourante(cours, libre);
  TUtilisateursEdition::Connecter("SANS");

  TClassementCours k;
  ClasserCoursPourModification({libre, conflit, 9999, suivi, pere, ferme}, 0, six, k, true, false, false);
  EXPECT_EQ(k.Complets, (std::vector<uint32_t>{libre, f1}));
  EXPECT_EQ(k.Partiels, (std::vector<uint32_t>{conflit}));
  EXPECT_EQ(k.Traites, (std::vector<uint32_t>{libre, conflit, suivi, f1, f2}));
  EXPECT_EQ(k.Semaines.Bits, six.Bits);
  EXPECT_EQ(Courant(cours), libre);
  EXPECT_EQ(Courant(ressources), prof);
  // Without the protection flag the protected course is examined; the
  // intersection of the domains found.
  ClasserCoursPourModification({libre, conflit, ferme}, 0, six, k, false, false, true);
  EXPECT_EQ(k.Complets, (std::vector<uint32_t>{libre, ferme}));
  EXPECT_EQ(k.Semaines.Bits, SemainesOccupation({1, 2, 5, 6}).Bits);
  // A resource given: a course without a relation with it leaves the list;
  // with one, only the relation's weeks are examined.
  const uint32_t classe = Ressource(GenreClasse, "3A");
  Relation(classe, conflit, SemainesOccupation({5, 6}));
  ClasserCoursPourModification({libre, conflit}, classe, six, k, false, false, false);
  EXPECT_EQ(k.Traites, (std::vector<uint32_t>{conflit}));
  EXPECT_EQ(k.Partiels, (std::vector<uint32_t>{conflit}));
  EXPECT_EQ(k.Semaines.Bits, SemainesOccupation({5, 6}).Bits);
  EXPECT_TRUE(base->Contexte().DomaineModifiable().RelationsEcartees.empty());
}

TEST_F(EditionCours, LimitsOfAChangeAndOfARemoval) {
  const uint32_t groupe = Ressource(GenreGroupe, "Gp");
  const uint32_t c1 = Ressource(GenreClasse, "C1"), c2 = Ressource(GenreClasse, "C2");
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  Contenir(groupe, c1);
  Contenir(groupe, c2);
  const TypeDomaine quatre = SemainesOccupation({1, 2, 3, 4});
  const uint32_t membres = Cours({.semaines = quatre});
  Relation(groupe, membres, quatre);
  Relation(c1, membres, quatre);
  Relation(c2, membres, SemainesOccupation({1, 2}));
  const uint32_t avecProf = Cours({.semaines = quatre});
  Relation(groupe, avecProf, quatre);
  Relation(prof, avecProf, quatre);
  const uint32_t sansGroupe = Cours({.semaines = quatre});
  Relation(prof, sansGroupe, quatre);
  const uint32_t profEtClasse = Cours({.semaines = quatre});
  Relation(prof, profEtClasse, quatre);
  Relation(c1, profEtClasse, quatre);
  struct Cas {
    uint32_t ressource, cours;
    TypeDomaine semaines;
    bool limitee, retrait;
  } cas[] = {
      {groupe, membres, quatre, false, true},
      {groupe, membres, SemainesOccupation({1, 2, 3}), true, true},  // C1 beyond the weeks
      {groupe, avecProf, quatre, true, true},                        // a teacher is no member
      {groupe, sansGroupe, quatre, false, true},
      {prof, sansGroupe, quatre, false, false},  // its last resource
      {prof, sansGroupe, SemainesOccupation({1, 2}), false, true},
      {prof, sansGroupe, SemainesOccupation({10}), true, true},
      {prof, profEtClasse, quatre, true, true},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::to_string(k.ressource) + " " + std::to_string(k.cours) + " " + std::to_string(k.semaines.Bits));
    RendreCourante(ressources, k.ressource);
    RendreCourante(cours, k.cours);
    EXPECT_EQ(EstModificationRessourceLimitee(k.semaines), k.limitee);
    EXPECT_EQ(TesterRetraitRessource(k.semaines), k.retrait);
  }
  // A grouping alone in its course: taken, the course keeps nothing.
  const uint32_t seul = Cours({.semaines = quatre});
  Relation(groupe, seul, quatre);
  RendreCourante(ressources, groupe);
  RendreCourante(cours, seul);
  EXPECT_FALSE(TesterRetraitRessource(SemainesOccupation({1})));
}

}  // namespace
}  // namespace tq

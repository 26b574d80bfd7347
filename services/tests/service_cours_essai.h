// The course service's test fixtures: a planning on the current base with a
// logged-in user holding rights 30 and 32, the service through the base's
// own proxies, and the same cases through a proxy whose calls and answers
// travel as bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/matiere.h"
#include "model/entities/ponderation.h"
#include "model/entities/typologie_cours.h"
#include "model/entities/relation_cours.h"
#include "model/tests/modele_essai.h"
#include "model/tests/planning_occupations_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/parameters/grille.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_cours.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq::essai {
// Passed by address to InstallerBaseCouranteLocale in the fixture's SetUp, which needs a function
// and not a value.
inline bool CoursEnLocal() { return true; }

// Lowercase digits without prefix or leading zeros: 255 gives "ff". A 64-bit value takes at most
// 16 digits and the final null, which fits the buffer, and the cast makes the argument match %llx
// on platforms where uint64_t is another type.
inline std::string ToHex(uint64_t v) {
  char t[24];
  std::snprintf(t, sizeof t, "%llx", static_cast<unsigned long long>(v));
  return t;
}

// The service takes weeks in the weekly form while the records hold the bit form of
// SemainesOccupation. Tests pass this one in calls and compare the other one's bits.
inline TypeDomaineHebdomadaire Semaines(std::initializer_list<int> semaines) {
  return DomaineVersHebdomadaire(SemainesOccupation(semaines));
}

// Logs in the user of that login and number, member of a modification
// profile holding the rights of those entries on server profile numero.
inline void Connecter(const std::string& login, uint32_t numero, std::initializer_list<int> droits) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // A user already there is kept as it is, so calling again with the same number but another login
  // does not rename it.
  if (!b.ChercherUtilisateur(numero)) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = numero;
    u.Identifiant = CrypterIdentifiant(login);
    // An ASSERT leaves this function and not its caller, which has to look at HasFatalFailure if
    // it must stop too.
    ASSERT_TRUE(b.AjouterUtilisateur(u));
  }
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  // The one number serves for the user, the group, the assignment and the server profile. TearDown
  // relies on this to find all of them from a single value.
  g.Numero = numero;
  g.Genre = GG_Modification;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Profil " + login);
  g.Droits = TypeEnsembleDroits{};
  g.Droits.Inclure(kBitsDroits[kDroitFormeCourante]);
  for (int d : droits) g.Droits.Inclure(kBitsDroits[d]);
  // The group's rights are rebuilt from an empty set, so a second call replaces the earlier rights
  // and does not add to them.
  ASSERT_TRUE(b.ChercherGroupe(numero) ? b.ModifierGroupe(g) : b.AjouterGroupe(g));
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.Numero = numero;
  a.ProfilServeur = numero;
  a.GroupeUtilisateurs = numero;
  a.Utilisateur = numero;
  b.AjouterAffectation(a);
  b.SetNumeroProfilServeurCourant(numero);
  b.DefinirUtilisateurCourant(CrypterIdentifiant(login));
}

class ServiceCours : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A failed ASSERT in the parent's SetUp returns from that method alone; without this test the
    // lines below would work on a base that may not be there.
    if (HasFatalFailure()) return;
    InstallerBaseCouranteLocale(&CoursEnLocal);
    // The number must be among those TearDown goes through, or the user, group and assignment
    // would stay for the tests that follow.
    Connecter("PROF", 780, {30, 32});
    service = ServiceDeListe<IServiceCours>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, "MATH");
    // Table calls answer with a null reference on success, hence ASSERT_FALSE. The number of the
    // new subject is written into matiere.
    ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&m, matiere)));
    prof = Ressource(GenreProfesseur, "Dupont");
    groupe = Ressource(GenreGroupe, "G1");
    salles = Ressource(GenreSalle, "Labos", 2);
    salle = Ressource(GenreSalle, "S1");
    s = static_cast<uint32_t>(NombrePlacesParJour());
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    TBaseUtilisateurs& b = BaseUtilisateurs();
    b.EffacerUtilisateurCourant();
    b.SetNumeroProfilServeurCourant(0);
    // What Connecter made, so that later tests of the program meet none of it.
    for (uint32_t n : {780u, 781u, 782u}) {
      // Each search also sets the current record that the next deletion acts on, so the pairs must
      // not be split. The assignment goes before the group and the user it refers to, and numbers
      // a test did not use are passed over.
      if (b.ChercherAffectation(n)) b.SupprimerAffectationCourante();
      if (b.ChercherGroupe(n)) b.SupprimerGroupeCourant();
      if (b.ChercherUtilisateur(n)) b.SupprimerUtilisateurCourant();
    }
    EssaiPlanningOccupations::TearDown();
  }
  // The relations of a course as "resource:weeks" in article order.
  std::string Relations(uint32_t c) {
    std::vector<std::pair<uint32_t, std::string>> v;
    // Returning false lets the walk go on to the next relation, so that all of them are collected.
    ParcourirRelationsDuCours(relations, c, 0, [&](uint32_t a, const TypeRelationCoursMemoire& r) {
      v.emplace_back(a, std::to_string(r.Ressource) + ":" + std::to_string(r.Semaines.Bits));
      return false;
    });
    // Sorting by article number makes the text independent of the walk's order. A relation that
    // reuses an old article therefore keeps its position, which some tests count on.
    std::sort(v.begin(), v.end());
    std::string t;
    for (const auto& [a, texte] : v) t += (t.empty() ? "" : " ") + texte;
    return t;
  }
  // Builds one expected piece of what Relations gives. Several are joined with a single space, in
  // the order of their articles.
  std::string R(uint32_t ressource, std::initializer_list<int> semaines) {
    return std::to_string(ressource) + ":" + std::to_string(SemainesOccupation(semaines).Bits);
  }
  template <class F>
  void ChangerCours(uint32_t c, F&& f) {
    // The whole record is read, changed by f and written back, so fields that f leaves alone keep
    // their values.
    TypeCoursMemoire m = Lire(c);
    f(m);
    ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &m)));
  }
  // A course whose record the base writes: a subject, weightings and typology.
  uint32_t CoursComplet(const TCoursOccupation& o) {
    // The weighting is made on the first call of a test and its number reused afterwards; 0 means
    // not made yet.
    if (!ponderation) {
      TypePonderationMemoire p{};
      p.Valeur = kPonderationUnite;
      EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetPonderation>(base)->CreerArticle(&p, ponderation)));
    }
    // The course is first created by the parent fixture, then completed by a second write with the
    // fields that one does not set here.
    const uint32_t c = Cours(o);
    ChangerCours(c, [&](TypeCoursMemoire& m) {
      m.Matiere = matiere;
      m.Ponderation = m.PonderationT2 = ponderation;
      m.Typologie = ArticleTypologieAucun();
    });
    return c;
  }
  TypeCoursMemoire Lire(uint32_t c) {
    // The record starts zeroed and the check is not fatal: for a missing course the test is marked
    // failed and goes on with zeros.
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
    // The order is that of text, not of numbers: "0:10-10:" would come before "0:2-3:". Expected
    // lists have to be written that way.
    std::sort(v.begin(), v.end());
    return v;
  }
  uint32_t Creer(const std::vector<uint32_t>& liste, const TDomaineDynArray& domaines,
                 const TypeDomaineHebdomadaire& semaines = Semaines({1, 2, 3, 4})) {
    // The service's result is dropped, so a caller learns of a returned refusal just by the 0 left
    // here; a raised one passes through.
    uint32_t cree = 0;
    service->Creer(matiere, 2, liste, domaines, false, semaines, semaines, 4, false, false, cree);
    return cree;
  }
  uint32_t CreerRelation(uint32_t c, uint32_t r, const TypeDomaineHebdomadaire& semaines) {
    uint32_t cree = 0;
    service->CreerRelationCours(c, r, semaines, false, cree);
    return cree;
  }

  // Held through the interface so that the derived fixture can put its proxy here without a change
  // to the tests or helpers.
  Ref<IServiceCours> service;
  // Article numbers, 0 until created. The weighting is the exception to SetUp: it waits for the
  // first complete course. s is the number of places in a day.
  uint32_t matiere = 0, prof = 0, groupe = 0, salles = 0, salle = 0, s = 0, ponderation = 0;
};

// The same cases on the service itself and through a proxy whose calls and
// answers travel as bytes, the articles as IDENTs.
class ServiceCoursDeuxChemins : public ServiceCours, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ServiceCours::SetUp();
    // GetParam false stops here and keeps the direct service set by the parent.
    if (HasFatalFailure() || !GetParam()) return;
    distant = std::make_unique<TClientBoucle<IServiceCours>>(base->ProxiesLocaux());
    ASSERT_TRUE(distant->service);
    // From here the service calls travel as bytes, while helpers such as Lire and Relations still
    // read the tables directly, so the checks do not depend on the road under test.
    service = distant->service;
  }
  // A member and not a local of SetUp, so that the loop lasts as long as the test using its
  // service.
  std::unique_ptr<TClientBoucle<IServiceCours>> distant;
};

}  // namespace tq::essai

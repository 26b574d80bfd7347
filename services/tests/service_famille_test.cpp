// The family service on the current base, with a fake standing for the
// sub-family service: genres changed one by one, the green and grey
// sub-family lists, the removals of an element's assignments, and the
// model's hook that makes the "CFA" family after a load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cursus_module.h"
#include "model/entities/eleve.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/numero_genre_famille.h"
#include "model/entities/relation_famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_sous_famille.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks how families, their sub-families and the assignments of elements to them change together,
// reading the outcome back from the tables and not just from the service's answers. The fixture
// fills a base with sixteen elements of each kind, gets the family service from the local proxies
// and puts a fake in place of the sub-family service, so a test can refuse a cascade and see which
// calls arrived. A plain success is a null result; a refusal is either raised as EResultat or
// collected in a returned result, depending on the option passed. The predicate here is installed
// by the CFA test while the load hook runs.
bool FamillesEnLocal() { return true; }

// The array belongs to the returned pointer. Callers use .get() on the temporary, which lives
// until the end of the full expression, so the list is valid during the service call and gone
// right after it.
std::unique_ptr<TArrayOfNumero> Numeros(const std::vector<uint32_t>& articles) {
  std::unique_ptr<TArrayOfNumero> t(TArrayOfNumero::CreateAvecTaille(0, 8));
  for (uint32_t a : articles) t->Ajouter(a);
  return t;
}

// The helpers check with EXPECT and then go on, so a creation that hands back a refusal marks the
// test as failed but still returns 0 to it as the article.
class ServiceFamille : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // Has to be in place before a test makes the family service delete sub-families: those calls
    // then reach the fake, which records them and answers as the test told it to.
    sousFamillesService =
        RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceSousFamille>());
    ASSERT_NE(sousFamillesService, nullptr);
    service = ServiceDeListe<IServiceFamille>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    familles = TableEntiteDe<TNetFamille>(base);
    relations = TableEntiteDe<TNetRelationFamille>(base);
    // The elements the tests give exist in their genres' tables: an
    // assignment names an article of that table.
    for (int i = 1; i <= 16; ++i) {
      // The tests name elements by bare numbers, up to 12, so each genre's table must hold
      // articles with those numbers. Each pass adds one record, named E1 to E16, to the subjects,
      // students, courses, modules and rooms.
      const std::string n = "E" + std::to_string(i);
      TypeMatiereMemoire m;
      InitialiserMatiere(m);
      SetLibelleMatiere(m, n);
      SetCodeMatiere(m, n);
      TypeEleveMemoire e;
      InitialiserEleveParDefaut(e);
      e.Nom = Type_ChaineCourte25::DepuisTexte(n);
      TypeCursusMemoire c;
      InitialiserCursus(c);
      c.Libelle = Type_ChaineCourte50::DepuisTexte(n);
      TypeModuleMemoire d;
      InitialiserModule(d);
      d.Libelle = Type_ChaineCourte50::DepuisTexte(n);
      uint32_t a = 0;
      // The result is wrapped in a Ref so that EXPECT_FALSE can read it as a bool: an empty one
      // means that the record was created.
      EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&m, a)));
      EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetEleve>(base)->CreerArticle(&e, a)));
      EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCursus>(base)->CreerArticle(&c, a)));
      EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetModule>(base)->CreerArticle(&d, a)));
      RessourceEssai(base, GenreSalle, n);
    }
  }
  // Goes through the service under test, so the family has passed its checks. The genres are a
  // union of GenresFamilles values, one for each kind of element that the family accepts.
  uint32_t Famille(const std::string& nom, TypeGenresFamilles genres) {
    uint32_t f = 0;
    EXPECT_EQ(service->Creer(genres, nom, f), nullptr);
    return f;
  }
  // Written straight to the table, since the sub-family service is a fake in these tests. The
  // family number should be one that Famille returned.
  uint32_t SousFamille(uint32_t famille, const std::string& nom) {
    TypeSousFamilleMemoire s;
    InitialiserSousFamille(s);
    s.Famille = famille;
    s.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetSousFamille>(base)->CreerArticle(&s, article)));
    return article;
  }
  // An element is a pair, because the number alone is ambiguous: course 5 and module 5 are
  // different records. Callers must hold the Ref or use .get() within the same expression as the
  // call.
  static Ref<TNumeroEtGenreFamille> Element(uint32_t numero, TypeGenreFamilles genre) {
    Ref<TNumeroEtGenreFamille> e(Nouveau<TNumeroEtGenreFamille>());
    e->Numero = numero;
    e->Genre = genre;
    return e;
  }
  // Returns the article of the assignment record, not that of the element or the sub-family; tests
  // use it to look the record up in relations.
  uint32_t Affecter(uint32_t sousFamille, uint32_t element, TypeGenreFamilles genre) {
    uint32_t cree = 0;
    EXPECT_EQ(service->AjouterSousFamilleAElement(sousFamille, Element(element, genre).get(), cree), nullptr);
    return cree;
  }
  // The sub-families of the element, in assignment order.
  std::vector<uint32_t> SousFamillesDe(uint32_t element, TypeGenreFamilles genre) {
    // Found by trying article numbers 1 to 64 and skipping those that GetArticle rejects. An
    // assignment numbered above 64 would be missed, so raise the bound for a test that makes more.
    std::vector<uint32_t> s;
    for (uint32_t r = 1; r <= 64; ++r) {
      TypeRelationFamilleMemoire l;
      if (relations->GetArticle(r, &l) && l.Element == element && l.Genre == genre) s.push_back(l.SousFamille);
    }
    return s;
  }
  // Read from the table and not asked of the service, so an answer of success with nothing stored
  // would be caught.
  TypeGenresFamilles Genres(uint32_t famille) {
    TypeFamilleMemoire f;
    EXPECT_TRUE(familles->GetArticle(famille, &f));
    return f.Genres;
  }

  // The CFA test points service and familles at another base, while relations and the fake stay on
  // the fixture's own.
  Ref<IServiceFamille> service;
  TFauxService* sousFamillesService = nullptr;
  TNetFamille* familles = nullptr;
  TNetRelationFamille* relations = nullptr;
};

TEST_F(ServiceFamille, GenresAreChangedOneByOneAndTheRefusalsNameTheFamily) {
  const uint32_t f = Famille("Options", GenresFamilles(GF_Matieres) | GenresFamilles(GF_Eleves));
  const uint32_t s = SousFamille(f, "Latin");
  // Student 12 in Latin is what blocks the removal of GF_Eleves below. No subject is assigned, so
  // GF_Matieres can go.
  Affecter(s, 12, GF_Eleves);
  // Three changes are asked for: add rooms, remove students, remove subjects. The refused removal
  // of students does not stop the others under this option, hence 2 successes and 1 error, and the
  // genres go from subjects and students to students and rooms.
  Ref<IResultat> r = service->ModifierGenres(
      f, GenresFamilles(GF_Salles), GenresFamilles(GF_Eleves) | GenresFamilles(GF_Matieres), OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 2);
  ASSERT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 1);
  // The error list holds the number of the family, not the genre that was refused.
  EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), f);
  EXPECT_NE(TexteResultatDetaille(r.get()).find("Modification impossible"), std::string::npos);
  EXPECT_EQ(Genres(f), GenresFamilles(GF_Eleves) | GenresFamilles(GF_Salles));
  // Under OOT_AnnulerSiErreur the genres before the refusal stay changed.
  EXPECT_THROW(service->ModifierGenres(f, GenresFamilles(GF_Matieres), GenresFamilles(GF_Eleves), OOT_AnnulerSiErreur),
               EResultat);
  EXPECT_EQ(Genres(f), GenresFamilles(GF_Matieres) | GenresFamilles(GF_Eleves) | GenresFamilles(GF_Salles));
  // Nothing to change: nil.
  EXPECT_EQ(service->ModifierGenres(f, GenresFamilles(GF_Salles), GenresFamilles(GF_Cursus), OOT_ContinuerSiErreur),
            nullptr);
  EXPECT_EQ(service->EnleverGenre(f, GF_Salles), nullptr);
  EXPECT_EQ(service->AjouterGenre(f, GF_Modules), nullptr);
  // From the three genres, the single-genre calls drop rooms and add modules, which leaves
  // subjects, students and modules.
  EXPECT_EQ(Genres(f), GenresFamilles(GF_Matieres) | GenresFamilles(GF_Eleves) | GenresFamilles(GF_Modules));
}

// The hook is run by calling ApresChargement by hand on a second base of the application. The
// current base index, the predicate and the CFA option are all set before that call, since the
// hook works with what it finds at that moment.
TEST_F(ServiceFamille, TheCFAFamilyIsMadeThroughTheHookAfterALoadAndKeepsItsSubjects) {
  // A hosted planning calls its own services, the hook's included.
  auto* heberge = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
  ASSERT_NE(heberge, nullptr);
  SetIndexBaseCourante(1);
  InstallerBaseCouranteLocale(&FamillesEnLocal);
  service = ServiceDeListe<IServiceFamille>(heberge->ProxiesLocaux());
  familles = TableEntiteDe<TNetFamille>(heberge);
  auto* cfg = dynamic_cast<TParametresConfiguration*>(heberge->EnsembleParametres("CFG"));
  ASSERT_NE(cfg, nullptr);
  cfg->SetActivationCFA(true);
  familles->ApresChargement();
  // The predicate is needed just for the hook; it is taken away before the checks so that nothing
  // after this point runs under it.
  InstallerBaseCouranteLocale(nullptr);
  const uint32_t cfa = familles->NumeroFamilleDeNom(kNomFamilleCFA);
  ASSERT_NE(cfa, 0u);
  EXPECT_EQ(Genres(cfa), GenresFamilles(GF_Matieres));
  EXPECT_TRUE(familles->EstArticleParDefaut(cfa));
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierNom(cfa, "Autre"); }), "TResultatBaseArticleParDefaut");
  // The same removal is tried under two options: OOT_AnnulerSiErreur raises the partial-deletion
  // result, while OOT_ContinuerSiErreur, below, hands the refusal back as a return value.
  EXPECT_EQ(
      ClasseResultatLeve([&] { service->ModifierGenres(cfa, 0, GenresFamilles(GF_Matieres), OOT_AnnulerSiErreur); }),
      "TResultatBaseSuppressionTableauPartielle");
  Ref<IResultat> r = service->ModifierGenres(cfa, 0, GenresFamilles(GF_Matieres), OOT_ContinuerSiErreur);
  ASSERT_NE(r, nullptr);
  // The expected wording is taken from a newly built result of that class, so the check follows a
  // change of the message.
  EXPECT_NE(TexteResultatDetaille(r.get()).find(TResultatBaseModifArticleParDefautFamilles().GetMessage()),
            std::string::npos);
  // A built-in family may still be deleted.
  EXPECT_EQ(service->Supprimer(cfa), nullptr);
  EXPECT_FALSE(familles->ExisteArticle(cfa));
}

// The elements must end up with the green sub-families, a grey one stays as the element has it,
// and an assignment in neither list is removed. Element 1 starts with Grise and Autre; with Verte
// green and Grise grey it ends with Grise and Verte.
TEST_F(ServiceFamille, GreenSubFamiliesAreGivenAfreshGreyOnesKeptTheOthersRemoved) {
  const uint32_t f = Famille("Niveaux", GenresFamilles(GF_Matieres));
  const uint32_t g = Famille("Poles", GenresFamilles(GF_Matieres));
  const uint32_t eleves = Famille("Groupes", GenresFamilles(GF_Eleves));
  const uint32_t grise = SousFamille(f, "Grise"), autre = SousFamille(g, "Autre"), verte = SousFamille(g, "Verte");
  // Its family accepts students but not subjects, so giving it to a subject is refused later on.
  const uint32_t horsGenre = SousFamille(eleves, "Hors genre");
  for (uint32_t m : {1u, 2u}) {
    Affecter(grise, m, GF_Matieres);
    Affecter(autre, m, GF_Matieres);
  }
  // The same list serves the three calls: element 1 alone at first, then 1 and 2 once the second
  // number is added below.
  Ref<TTableauNumerosEtGenreFamille> elements(Nouveau<TTableauNumerosEtGenreFamille>());
  elements->Numeros.reset(TArrayOfNumero::CreateAvecTaille(0, 4));
  elements->Numeros->Ajouter(1);
  elements->Genre = GF_Matieres;
  EXPECT_EQ(service->AffecterSousFamillesElements(elements.get(), Numeros({verte}).get(), Numeros({grise}).get(),
                                                  OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(SousFamillesDe(1, GF_Matieres), (std::vector<uint32_t>{grise, verte}));
  // A green sub-family outside the genre fails the element alone, which
  // keeps what it had.
  elements->Numeros->Ajouter(2);
  Ref<IResultat> r = service->AffecterSousFamillesElements(elements.get(), Numeros({verte, horsGenre}).get(),
                                                           Numeros({}).get(), OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  // Verte alone would be accepted, but the refusal of Hors genre takes back the element's other
  // changes too. Even Grise, which is in neither list this time, is not removed.
  EXPECT_EQ(t->GetNombreSucces(), 0);
  EXPECT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 2);
  EXPECT_EQ(SousFamillesDe(1, GF_Matieres), (std::vector<uint32_t>{grise, verte}));
  EXPECT_EQ(SousFamillesDe(2, GF_Matieres), (std::vector<uint32_t>{grise, autre}));
  // Empty green and grey lists: every assignment goes, no entry recorded.
  r = service->AffecterSousFamillesElements(elements.get(), Numeros({}).get(), Numeros({}).get(),
                                            OOT_ContinuerSiErreurRetourSucces);
  // The cast is made again because r now holds another result; the earlier t pointed to the one
  // that was replaced.
  t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  // This option returns a collector even when there is nothing to report, so a non-null result
  // with a total of 0 is a success here.
  EXPECT_EQ(t->GetNombreSucces() + t->GetArticlesEnErreur()->GetNombreElements(), 0);
  EXPECT_TRUE(SousFamillesDe(1, GF_Matieres).empty() && SousFamillesDe(2, GF_Matieres).empty());
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceFamille, AnElementLeavesItsSubFamilies) {
  const uint32_t f = Famille("Niveaux", GenresFamilles(GF_Cursus));
  const uint32_t g = Famille("Autres", GenresFamilles(GF_Cursus) | GenresFamilles(GF_Modules));
  // A accepts courses alone through its family, B accepts courses and modules. Module 5 is
  // therefore refused for A and can be given to B.
  const uint32_t a = SousFamille(f, "A"), b = SousFamille(g, "B");
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterSousFamilleAElement(a, Element(5, GF_Modules).get(), cree); }),
            "TResultatBaseContexteIncorrect");
  // The genre is right this time, but course 5 is not assigned to A yet: what does not exist is
  // the assignment.
  EXPECT_EQ(ClasseResultatLeve([&] { service->EnleverSousFamilleAElement(a, Element(5, GF_Cursus).get()); }),
            "TResultatBaseArticleInexistant");
  // An element its genre's table does not hold (0 is what an unknown IDENT
  // arrives as) is refused and nothing is stored.
  for (const uint32_t inconnu : {0u, 999u})
    EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterSousFamilleAElement(a, Element(inconnu, GF_Cursus).get(), cree); }),
              "TResultatBaseArticleInexistant");
  // Checked after the four refusals above, none of which may leave an assignment behind.
  EXPECT_EQ(relations->NombreArticles(), 0u);
  // Number 5 is used both as a course and as a module, so the removals below show that the genre
  // is part of the match.
  Affecter(a, 5, GF_Cursus);
  Affecter(b, 5, GF_Cursus);
  Affecter(b, 5, GF_Modules);
  // Without assignments: nil, or the empty collector when asked.
  EXPECT_EQ(service->EnleverSousFamillesAElementDuGenre(Element(6, GF_Cursus).get(), OOT_AnnulerSiErreur), nullptr);
  EXPECT_NE(service->EnleverSousFamillesAElementDuGenre(Element(6, GF_Cursus).get(), OOT_ContinuerSiErreurRetourSucces),
            nullptr);
  EXPECT_EQ(service->EnleverSousFamillesAElementDuGenre(Element(5, GF_Cursus).get(), OOT_AnnulerSiErreur), nullptr);
  EXPECT_TRUE(SousFamillesDe(5, GF_Cursus).empty());
  EXPECT_EQ(SousFamillesDe(5, GF_Modules), std::vector<uint32_t>{b});
  EXPECT_EQ(service->EnleverSousFamilleAElement(b, Element(5, GF_Modules).get()), nullptr);
  EXPECT_TRUE(SousFamillesDe(5, GF_Modules).empty());
  // A null element is refused, not taken for an element without assignments, which would give nil
  // under this option.
  EXPECT_EQ(ClasseResultatLeve([&] { service->EnleverSousFamillesAElementDuGenre(nullptr, OOT_AnnulerSiErreur); }),
            "TResultatBaseContexteIncorrect");
}

TEST_F(ServiceFamille, ADeletionTakesItsAssignmentsAndSubFamiliesOrNothing) {
  const uint32_t f = Famille("Niveaux", GenresFamilles(GF_Salles));
  const uint32_t s = SousFamille(f, "Etage");
  const uint32_t r = Affecter(s, 3, GF_Salles);
  // The return type is spelled out because the lambda has no return statement to deduce it from:
  // RefuserOperation leaves by raising, and the refusal comes out of Supprimer.
  sousFamillesService->Repondre("SupprimerTableau", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  EXPECT_THROW(service->Supprimer(f), EResultat);
  // The refusal met while deleting the sub-families has undone the rest: the family and its
  // assignment are both still there.
  EXPECT_TRUE(familles->ExisteArticle(f) && relations->ExisteArticle(r));
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  sousFamillesService->Repondre("SupprimerTableau", [](uint32_t&) { return Ref<IResultat>(); });
  // 0xFFFF is not a family, so the result is not null, yet the option lets f, which comes after
  // it, be deleted all the same.
  Ref<IResultat> res = service->SupprimerTableau(Numeros({0xFFFF, f}).get(), OOT_ContinuerSiErreur);
  ASSERT_NE(res, nullptr);
  EXPECT_FALSE(familles->ExisteArticle(f) || relations->ExisteArticle(r));
  // One call comes from the refused Supprimer and one from SupprimerTableau, each with the single
  // sub-family of f; the unknown 0xFFFF led to no call.
  EXPECT_EQ(sousFamillesService->Appels(),
            (std::vector<std::string>(2, "SupprimerTableau([" + std::to_string(s) + "], 0)")));
  // The assignments alone.
  const uint32_t g = Famille("Poles", GenresFamilles(GF_Salles));
  const uint32_t t = SousFamille(g, "Aile");
  const uint32_t a = Affecter(t, 3, GF_Salles), b = Affecter(t, 4, GF_Salles);
  EXPECT_EQ(service->SupprimerTableauRelationsFamille(Numeros({a, b}).get(), OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(relations->ExisteArticle(a) || relations->ExisteArticle(b));
}

// The calls go through the loopback client while the checks read the fixture's tables directly, so
// a number changed on the way would show as a mismatch.
TEST_F(ServiceFamille, OverTheLoopbackThePairsTravelAsIdents) {
  TClientBoucle<IServiceFamille> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service);
  uint32_t f = 0;
  ASSERT_EQ(distant.service->Creer(GenresFamilles(GF_Cursus), "Niveaux", f), nullptr);
  const uint32_t s = SousFamille(f, "A");
  // The element travels as the IDENT of its genre's table.
  TypeCursusMemoire c;
  InitialiserCursus(c);
  c.Libelle = Type_ChaineCourte50::DepuisTexte("L1");
  uint32_t cursus = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCursus>(base)->CreerArticle(&c, cursus)));
  uint32_t cree = 0;
  ASSERT_EQ(distant.service->AjouterSousFamilleAElement(s, Element(cursus, GF_Cursus).get(), cree), nullptr);
  TypeRelationFamilleMemoire l;
  ASSERT_TRUE(relations->GetArticle(cree, &l));
  EXPECT_EQ(l.Element, cursus);
  EXPECT_EQ(l.SousFamille, s);
  // The call named the sub-family and the element; the family in the record was filled in from the
  // sub-family.
  EXPECT_EQ(l.Famille, f);
  // The refusal reaches the client as the same class of result that a local caller gets.
  EXPECT_EQ(ClasseResultatLeve([&] { distant.service->ModifierNom(0xFFFF, "X"); }), "TResultatBaseArticleInexistant");
}

}  // namespace
}  // namespace tq

// The resource service's relations, partial links, class labels, subjects
// and protections on the current base, and the base tests' two repairs
// through the model's hooks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/crochets_modele.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/matiere.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/relation_ressource_matiere.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// A class 6A with the partitions Langues (TD Anglais, option Latin) and
// Groupes (TD G1); a class 5A with its TD G5.
class ServiceRessourceLiens : public EssaiServiceRessource {
 protected:
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    // A fatal ASSERT in the parent SetUp ends that function and not this one, so without this
    // return Creer could call through a null service.
    if (HasFatalFailure()) return;
    classe = Creer(TypeGenreRessource::Classe, "6A");
    langues = Partition(classe, "Langues");
    groupes = Partition(classe, "Groupes");
    anglais = Creer(TypeGenreRessource::TD, "Anglais", langues);
    latin = Creer(TypeGenreRessource::Option, "Latin", langues);
    g1 = Creer(TypeGenreRessource::TD, "G1", groupes);
    autre = Creer(TypeGenreRessource::Classe, "5A");
    g5 = Creer(TypeGenreRessource::TD, "G5", Partition(autre, "Groupes"));
  }
  // The mandatory flags of (a, b) and (b, a), "-" for a missing link.
  std::string Drapeaux(uint32_t a, uint32_t b) {
    TypeLienPartieMemoire l;
    std::string s;
    // The two directions are separate lookups with a flag each: "OO" is mandatory both ways, "F-"
    // would be a link from a to b without its return. l is read after a successful search, so no
    // stale flag gets in.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}})
      s += ChercherLienPartie(x, y, false, l) ? (l.Obligatoire ? "O" : "F") : "-";
    return s;
  }
  // Writes the subject straight in the table, with the code as its label, and returns its number
  // for the relation tests.
  uint32_t Matiere(const std::string& code) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, code);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&m, article)));
    return article;
  }

  uint32_t classe = 0, langues = 0, groupes = 0, anglais = 0, latin = 0, g1 = 0, autre = 0, g5 = 0;
};

TEST_F(ServiceRessourceLiens, AddingALink) {
  uint32_t cree = 0;
  // Made by the creation of Anglais's partner G1: optional both ways.
  EXPECT_EQ(Drapeaux(anglais, g1), "FF");
  // An existing optional link becomes mandatory and nothing is created.
  const uint32_t n = liens->NombreArticles();
  // The link is named from g1 here and read from anglais below: one call sets the flag in both
  // directions.
  ASSERT_EQ(service->AjouterLien(g1, anglais, true, cree), nullptr);
  EXPECT_EQ(Drapeaux(anglais, g1), "OO");
  EXPECT_EQ(liens->NombreArticles(), n);
  // With an option a link is never mandatory.
  ASSERT_EQ(service->AjouterLien(latin, g5, true, cree), nullptr);
  // The demand for a mandatory link is accepted, not refused, yet both directions are stored
  // optional because latin is an option.
  EXPECT_EQ(Drapeaux(latin, g5), "FF");
  // Each pair comes with the class name of the failure it must raise: a resource with itself, a
  // class with a TD, a teacher with a class.
  struct Cas {
    uint32_t a, b;
    const char* leve;
  } refus[] = {
      {g1, g1, "TResultatBaseCreationImpossible"},
      {classe, g1, "TResultatBaseLiensPartieEntreClasseEtTDOption"},
      {Creer(TypeGenreRessource::Professeur, "P"), autre, "TResultatBaseContexteIncorrect"},
  };
  for (const Cas& c : refus) EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterLien(c.a, c.b, false, cree); }), c.leve);
  // The array form counts the links it made.
  uint32_t crees = 5;
  // crees starts at 5 to show that the call adds to it: anglais makes one link, g5 with itself
  // fails, so 5 + 1 = 6. Under OOT_ContinuerSiErreur that failure comes back in the result instead
  // of being raised, hence the non-null result.
  Ref<IResultat> r = service->AjouterLiensAvecTableauRessources(g5, {anglais, g5}, crees, OOT_ContinuerSiErreur, false);
  EXPECT_NE(r.get(), nullptr);
  EXPECT_EQ(crees, 6u);
  EXPECT_EQ(Drapeaux(anglais, g5), "FF");
}

TEST_F(ServiceRessourceLiens, RemovingLinksAndRelations) {
  uint32_t cree = 0;
  service->AjouterLien(g1, anglais, true, cree);
  // The last argument says whether mandatory links go too. With false the mandatory link stays and
  // the call still succeeds; with true, below, both directions go.
  ASSERT_EQ(service->SupprimerLien(g1, anglais, false), nullptr);
  EXPECT_EQ(Drapeaux(anglais, g1), "OO");
  ASSERT_EQ(service->SupprimerLiensTableau(g1, {anglais}, true, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Drapeaux(anglais, g1), "--");
  service->AjouterLien(g5, anglais, false, cree);
  service->AjouterLien(g5, g1, false, cree);
  ASSERT_EQ(service->SupprimerTousLesLiens(g5, false, OOT_AnnulerSiErreur), nullptr);
  EXPECT_TRUE(Liees(g5).empty());
  // A TD first contains nothing: success without relation.
  const uint32_t n = relations->NombreArticles();
  ASSERT_EQ(service->CreerRelationRessources(g1, autre, cree, false), nullptr);
  EXPECT_EQ(relations->NombreArticles(), n);
  // Two TDs of one class are refused outright, while a TD before a class, above, was let through
  // with nothing made.
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerRelationRessources(g1, anglais, cree, false); }),
            "TResultatBaseContexteIncorrect");
  // Nothing relates the two classes, and removing a relation that does not exist is a failure, not
  // a silent success.
  EXPECT_EQ(ClasseResultatLeve([&] { service->SupprimerRelationsEntreLesRessources(classe, autre); }),
            "TResultatBaseArticleInexistant");
  // The relation comes from creating g1 in a partition of 6A. It is removed with the TD first and
  // looked up with the class first, so the order of the two does not matter here.
  ASSERT_EQ(service->SupprimerRelationsEntreLesRessources(g1, classe), nullptr);
  uint32_t ab = 0, ba = 0;
  EXPECT_FALSE(ChercherRelationsRessources(classe, g1, ab, ba));
}

TEST_F(ServiceRessourceLiens, WholeTableTransforms) {
  uint32_t cree = 0;
  service->AjouterLien(g1, anglais, true, cree);
  service->AjouterLien(g5, g1, true, cree);
  ASSERT_EQ(service->TransformerLiensObligatoiresEnFacultatifs(), nullptr);
  // The four letters are anglais to g1, g1 to anglais, g1 to g5 and g5 to g1, so a direction left
  // mandatory would show as an "O".
  EXPECT_EQ(Drapeaux(anglais, g1) + Drapeaux(g1, g5), "FFFF");
  // No students in common: every link stays optional.
  ASSERT_EQ(service->TransformerLiensFacultatifsEnObligatoirePourPartiesAvecElevesCommuns(), nullptr);
  EXPECT_EQ(Drapeaux(anglais, g1) + Drapeaux(g1, g5), "FFFF");
  // Both transforms ask rights 20 and 23 when called.
  ConnecterAvecDroits({20});
  // The service was fetched before this login, so the refusal shows that rights are read at the
  // call and not when the service is obtained.
  EXPECT_EQ(ClasseResultatLeve([&] { service->TransformerLiensObligatoiresEnFacultatifs(); }),
            "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierObligatoireLiensEntreLesRessources(anglais, g1, true); }),
            "TResultatBaseDroitsInsuffisants");
  // The refused call asked for a mandatory link; "FF" shows that it wrote nothing in either
  // direction.
  EXPECT_EQ(Drapeaux(anglais, g1), "FF");
}

TEST_F(ServiceRessourceLiens, LabelsAndSubjects) {
  uint32_t premier = 0, second = 0;
  ASSERT_EQ(service->AjouterLibelleClasse(classe, "Sixième A", premier), nullptr);
  ASSERT_EQ(service->AjouterLibelleClasse(classe, std::string(80, 'x'), second), nullptr);
  // A class has one label record: the second call rewrites it and gives back the same number.
  EXPECT_EQ(premier, second);
  TypeLibelleRessourceMemoire l;
  ASSERT_TRUE(TableEntiteDe<TNetLibelleClasse>(base)->GetArticle(premier, &l));
  // The 80 characters are cut to 73 when stored, without a failure.
  EXPECT_EQ(l.Libelle.Texte(), std::string(73, 'x'));
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterLibelleClasse(prof, "X", premier); }),
            "TResultatBaseContexteIncorrect");
  ASSERT_EQ(service->EffacerLibelleClasse(classe), nullptr);
  EXPECT_EQ(ChercherLibelleClasse(classe), 0u);

  const uint32_t maths = Matiere("MATHS"), algebre = Matiere("ALG");
  uint32_t rel = 0;
  ASSERT_EQ(service->AjouterMatiere(classe, maths, TypeGenreRessource::Classe, rel, 0), nullptr);
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterMatiere(classe, maths, TypeGenreRessource::Classe, rel, 0); }),
            "TResultatBaseCreationImpossible");
  // The kind passed must be that of the resource: classe is a class, so TD is refused.
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterMatiere(classe, algebre, TypeGenreRessource::TD, rel, 0); }),
            "TResultatBaseContexteIncorrect");
  // Personalised, then back to itself: the relation goes.
  ASSERT_EQ(service->ModifierMatierePerso(classe, maths, algebre, false), nullptr);
  TypeRelationRessourceMatiereMemoire r;
  ASSERT_NE(ChercherRelationRessourceMatiere(GenreClasse, classe, maths, r), 0u);
  // The relation is still found under maths; the replacing subject sits in MatierePerso.
  EXPECT_EQ(r.MatierePerso, algebre);
  // Without a course of the subject, "only where taught" changes nothing.
  ASSERT_EQ(service->ModifierMatierePerso(classe, maths, maths, true), nullptr);
  EXPECT_NE(ChercherRelationRessourceMatiere(GenreClasse, classe, maths, r), 0u);
  ASSERT_EQ(service->ModifierMatierePerso(classe, maths, maths, false), nullptr);
  EXPECT_EQ(ChercherRelationRessourceMatiere(GenreClasse, classe, maths, r), 0u);
  EXPECT_EQ(ClasseResultatLeve([&] { service->EnleverMatiere(classe, TypeGenreRessource::Classe, maths); }),
            "TResultatBaseArticleInexistant");
  ASSERT_EQ(service->AjouterMatiereAuxRessources({g1, anglais}, maths, TypeGenreRessource::TD, OOT_AnnulerSiErreur, 0),
            nullptr);
  ASSERT_EQ(service->EnleverMatieresDesRessources({maths}, {g1, anglais}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(ChercherRelationRessourceMatiere(GenreTD, g1, maths, r) + ChercherRelationRessourceMatiere(GenreTD, anglais, maths, r),
            0u);
}

TEST_F(ServiceRessourceLiens, Protections) {
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S1");
  ASSERT_EQ(service->AjouterProtectionsAuTableau({salle}, {"Profs", "Vie scolaire"}, {}, OOT_AnnulerSiErreur), nullptr);
  std::set<std::string> noms;
  ListerDesignationsProtection(salle, TypeGenreAdministre::Grp, noms);
  EXPECT_EQ(noms, (std::set<std::string>{"Profs", "Vie scolaire"}));
  // A name that protects nothing is recorded; the others still go.
  Ref<IResultat> r = service->EnleverProtections(salle, {"Absent", "Profs"}, {}, OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 1);
  // The collector names the resource in error among the resources.
  EXPECT_EQ(t->Table(), ressources->Handle());
  EXPECT_EQ(ArticlesDe(t->GetArticlesEnErreur()), std::vector<uint32_t>{salle});
  // noms still holds both names from the first listing, so this match also needs the call to
  // replace the set's content.
  ListerDesignationsProtection(salle, TypeGenreAdministre::Grp, noms);
  EXPECT_EQ(noms, std::set<std::string>{"Vie scolaire"});
  ASSERT_EQ(service->EnleverToutesLesProtections(salle, OOT_AnnulerSiErreur), nullptr);
  ListerDesignationsProtection(salle, TypeGenreAdministre::Grp, noms);
  EXPECT_TRUE(noms.empty());
  // With nothing left to remove the call still succeeds.
  EXPECT_EQ(service->EnleverToutesLesProtections(salle, OOT_AnnulerSiErreur), nullptr);
}

// The repairs run on the current base's resource service: a hosted
// planning (index 1) works on its local one.
TEST_F(ServiceRessourceLiens, TheBaseTestsRepairsReachTheService) {
  TNetBase* hebergee = GetNetBaseApplication(1);
  ASSERT_NE(hebergee, nullptr);
  // Partition writes in the current base's table, so the hosted base must be current before a and
  // b are made. Creer is not used: it calls the service of the fixture's own base.
  SetIndexBaseCourante(1);
  Ref<IServiceRessource> local = ServiceDeListe<IServiceRessource>(hebergee->ProxiesLocaux());
  // The fakes of SetUp are in the other base's list, so the hosted one needs its own.
  for (const TInfoInterfaceService* i : {&InfoInterface<IServicePartition>(), &InfoInterface<IServiceSalle>()})
    RemplacerParFauxService(hebergee->ProxiesLocaux(), *i);
  uint32_t c = 0, sa = 0;
  ASSERT_EQ(local->CreerRessource(TypeGenreRessource::Classe, "6A", "6A", "", 0, true, 0, c), nullptr);
  ASSERT_EQ(local->CreerRessource(TypeGenreRessource::Salle, "S1", "S1", "", 0, true, 0, sa), nullptr);
  const uint32_t a = Partition(c, "Langues"), b = Partition(c, "Groupes");
  uint32_t td1 = 0, td2 = 0, lien = 0;
  ASSERT_EQ(local->CreerRessource(TypeGenreRessource::TD, "T1", "T1", "", a, false, 0, td1), nullptr);
  ASSERT_EQ(local->CreerRessource(TypeGenreRessource::TD, "T2", "T2", "", b, false, 0, td2), nullptr);
  ASSERT_EQ(local->AjouterLien(td1, td2, true, lien), nullptr);
  ASSERT_EQ(local->AjouterProtectionsAuTableau({sa}, {"Profs"}, {}, OOT_AnnulerSiErreur), nullptr);
  TServiceRessourceModele& crochets = CrochetsModele().ServiceRessource;
  ASSERT_TRUE(crochets.SupprimerLien && crochets.EnleverProtectionsAuTableau);
  // True means that nothing failed, not that a link went: the mandatory link is spared and stays
  // "OO".
  EXPECT_TRUE(crochets.SupprimerLien(td1, td2, false));
  EXPECT_EQ(Drapeaux(td1, td2), "OO");
  EXPECT_TRUE(crochets.SupprimerLien(td1, td2, true));
  EXPECT_EQ(Drapeaux(td1, td2), "--");
  EXPECT_TRUE(crochets.EnleverProtectionsAuTableau({sa}, {"Profs"}, {}));
  std::set<std::string> noms;
  ListerDesignationsProtection(sa, TypeGenreAdministre::Grp, noms);
  EXPECT_TRUE(noms.empty());
  // The name no longer protects the room, and the hook turns that failure into false.
  EXPECT_FALSE(crochets.EnleverProtectionsAuTableau({sa}, {"Profs"}, {}));
}

}  // namespace
}  // namespace tq

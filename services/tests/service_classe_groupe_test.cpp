// The class, grouping, option and TD services on the current base, run
// locally: the links that follow a class's students, the components of a
// grouping on its courses, creations in many partitions and the TD flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_professeur_diplome.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_option.h"
#include "services/interfaces/service_td.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// Fixture for four real services working on one base, with the course service replaced by a fake.
// Effects on resources and links are read in the tables, while effects on courses are read as the
// calls the fake recorded.
class ServicesDesGenres : public EssaiServiceRessource {
 protected:
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    classes = ServiceDeListe<IServiceClasse>(base->ProxiesLocaux());
    groupes = ServiceDeListe<IServiceGroupe>(base->ProxiesLocaux());
    options = ServiceDeListe<IServiceOption>(base->ProxiesLocaux());
    tds = ServiceDeListe<IServiceTD>(base->ProxiesLocaux());
    cours = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceCours>());
    ASSERT_TRUE(classes && groupes && options && tds && cours);
  }
  // The link (a, b) and (b, a), written straight in the table.
  void Lier(uint32_t a, uint32_t b, bool obligatoire) {
    // A link is held as two rows, one for each direction, and both get the same flag. With a
    // single row, Obligatoire(b, a) would find nothing.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      TypeLienPartieMemoire l;
      InitialiserLienPartie(l);
      l.Ressource1 = x;
      l.Ressource2 = y;
      l.Obligatoire = obligatoire;
      uint32_t article = 0;
      Ref<IResultat> echec(liens->CreerArticle(&l, article));
      // A fatal assertion leaves only this helper, not the test that called it, and it needs a
      // void function. The helpers below return a value, so they use EXPECT instead.
      ASSERT_EQ(echec.get(), nullptr);
    }
  }
  bool Obligatoire(uint32_t a, uint32_t b) {
    TypeLienPartieMemoire l;
    EXPECT_NE(ChercherLienPartie(a, b, false, l), 0u);
    return l.Obligatoire;
  }
  // Writes a course and its one resource straight into the tables, without the service, since that
  // one is a fake here. Returns the article of the course, not of the relation.
  uint32_t Cours(uint8_t parente, uint32_t ressource) {
    TypeCoursMemoire c{};
    // The number comes from the table's current size, so successive courses differ: 200 in an
    // empty table, then 201.
    c.Numero = static_cast<int32_t>(200 + TableEntiteDe<TNetCours>(base)->NombreArticles());
    c.Parente = parente;
    c.Etat = APoser;
    c.Duree = 1;
    c.DomaineCours.Bits = uint64_t{1} << 3;
    uint32_t article = 0;
    Ref<IResultat> echec(TableEntiteDe<TNetCours>(base)->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    TypeRelationCoursMemoire r{};
    r.Cours = article;
    r.Ressource = ressource;
    // Same bit as the course's own weeks, so the resource is attached for the whole course.
    r.Semaines.Bits = uint64_t{1} << 3;
    uint32_t relation = 0;
    echec = TableEntiteDe<TNetRelationCours>(base)->CreerArticle(&r, relation);
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }

  Ref<IServiceClasse> classes;
  Ref<IServiceGroupe> groupes;
  Ref<IServiceOption> options;
  Ref<IServiceTD> tds;
  TFauxService* cours = nullptr;
};

TEST_F(ServicesDesGenres, EachKindIsCreatedByItsService) {
  uint32_t classe = 0, groupe = 0, option = 0, td = 0;
  ASSERT_EQ(classes->Creer("6A", "Sixième A", 28, classe), nullptr);
  ASSERT_EQ(groupes->Creer("G1", "Groupe 1", 0, groupe), nullptr);
  // Options and TDs are created inside a partition of a class, so the class has to exist first.
  // The option and the TD share this one.
  const uint32_t partition = Partition(classe, "Langues");
  ASSERT_EQ(options->Creer("ESP", "Espagnol", partition, 12, option), nullptr);
  ASSERT_EQ(tds->Creer("TD1", "TD 1", partition, false, 14, td), nullptr);
  EXPECT_EQ(Lue(classe).Genre, GenreClasse);
  EXPECT_EQ(Lue(groupe).Genre, GenreGroupe);
  EXPECT_EQ(Lue(option).Genre, GenreOption);
  EXPECT_EQ(Lue(option).Partition, partition);
  EXPECT_EQ(Lue(td).Genre, GenreTD);
  // The 28 passed at creation lands in the entered head count. The calculated one is a separate
  // field.
  EXPECT_EQ(Lue(classe).EffectifSaisi, 28u);
}

TEST_F(ServicesDesGenres, PartitionArraysGiveTheCreatedInPartitionOrder) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t p1 = Partition(classe, "P1"), p2 = Partition(classe, "P2");
  // One combination of service and array option. The four rows below cover both services under
  // both options.
  struct Cas {
    bool td;
    TypeOptionOperationTableau option;
  };
  int n = 0;
  for (const Cas& c : {Cas{true, OOT_ContinuerSiErreur}, Cas{false, OOT_ContinuerSiErreur},
                       Cas{true, OOT_AnnulerSiErreur}, Cas{false, OOT_AnnulerSiErreur}}) {
    SCOPED_TRACE(std::to_string(n));
    // Each round needs a code of its own, because the resources made by the continuing rounds stay
    // in the table. The trace above reads n before it grows, so trace 0 goes with code C1.
    const std::string code = "C" + std::to_string(++n);
    // The 77 is a leftover value: it must be gone after the call, whether the array succeeds in
    // part or is cancelled.
    std::vector<uint32_t> crees{77};
    const uint32_t avant = ressources->NombreArticles();
    auto creer = [&] {
      // p2 comes before p1, the reverse of their creation, and the missing 9999 lies between them.
      // This shows both that the output follows the input order and that work goes on after a
      // failure.
      return c.td ? tds->CreerPourTableauPartition(code, code, {p2, 9999, p1}, true, 5, c.option, crees)
                  : options->CreerPourTableauPartition(code, code, {p2, 9999, p1}, 5, c.option, crees);
    };
    if (c.option == OOT_AnnulerSiErreur) {
      // The first creation is rolled back with the collector raised.
      EXPECT_EQ(ClasseResultatLeve(creer), "TResultatBaseModificationTableauPartielle");
      // p2 had been handled before 9999 failed, so an equal count proves that its resource was
      // undone.
      EXPECT_EQ(ressources->NombreArticles(), avant);
      EXPECT_TRUE(crees.empty());
      continue;
    }
    Ref<IResultat> r = creer();
    auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
    ASSERT_TRUE(collecteur);
    EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassName(), "TResultatBaseModificationTableauPartielle");
    // The failing articles are partitions, so the collector must name the partition table and not
    // that of the resources being created.
    EXPECT_EQ(collecteur->Table(), TablePartitionsDe(base)->Handle());
    ASSERT_EQ(collecteur->GetArticlesEnErreur()->GetNombreElements(), 1);
    EXPECT_EQ(collecteur->GetArticlesEnErreur()->GetElements(0), 9999u);
    ASSERT_EQ(crees.size(), 2u);
    // Two entries for three partitions: the failed one leaves no gap or zero, so an index in crees
    // does not match the index in the input once something fails.
    EXPECT_EQ(Lue(crees[0]).Partition, p2);
    EXPECT_EQ(Lue(crees[1]).Partition, p1);
    EXPECT_EQ(Lue(crees[1]).Genre, c.td ? GenreTD : GenreOption);
  }
}

TEST_F(ServicesDesGenres, TurningAClassLinksOffFreesOnlyItsOwnLinks) {
  const uint32_t a = Creer(TypeGenreRessource::Classe, "6A"), b = Creer(TypeGenreRessource::Classe, "6B");
  const uint32_t pa = Partition(a, "P"), pb = Partition(b, "P");
  // T1 and T2 belong to class 6A and U1 to 6B. The first link below therefore stays within a class
  // and the second crosses two classes.
  const uint32_t t1 = Creer(TypeGenreRessource::TD, "T1", pa), t2 = Creer(TypeGenreRessource::TD, "T2", pa);
  const uint32_t u1 = Creer(TypeGenreRessource::TD, "U1", pb);
  Lier(t1, t2, true);
  Lier(t1, u1, true);
  ASSERT_EQ(classes->ModifierLiensSelonEleves(a, true), nullptr);
  EXPECT_TRUE(Lue(a).Eleves.LiensSelonEleves);
  // No students shared: turning on makes nothing mandatory, and leaves them.
  EXPECT_TRUE(Obligatoire(t1, t2));
  // Turning the setting off clears the mandatory flag on both rows of the link inside 6A. The link
  // from T1 to U1 also touches 6A but crosses to another class, so it keeps its flag.
  ASSERT_EQ(classes->ModifierLiensSelonEleves(a, false), nullptr);
  EXPECT_FALSE(Lue(a).Eleves.LiensSelonEleves);
  EXPECT_FALSE(Obligatoire(t1, t2));
  EXPECT_FALSE(Obligatoire(t2, t1));
  EXPECT_TRUE(Obligatoire(t1, u1));

  // Between classes: the other way round.
  const uint32_t t3 = Creer(TypeGenreRessource::TD, "T3", pa), t4 = Creer(TypeGenreRessource::TD, "T4", pa);
  Lier(t3, t4, true);
  // No class is given: this setting concerns the links between classes as a whole.
  ASSERT_EQ(classes->ModifierLiensAutresClasses(false), nullptr);
  EXPECT_FALSE(Obligatoire(t1, u1));
  EXPECT_FALSE(Obligatoire(u1, t1));
  EXPECT_TRUE(Obligatoire(t3, t4));
}

TEST_F(ServicesDesGenres, KindsAndRightsOfTheClassAndTDOperations) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t p = Partition(classe, "P");
  const uint32_t td = Creer(TypeGenreRessource::TD, "T1", p), option = Creer(TypeGenreRessource::Option, "O1", p);
  // The kind of the resource is checked before anything else can succeed: a TD is refused where a
  // class is wanted, and an option where a TD is wanted.
  EXPECT_EQ(ClasseResultatLeve([&] { classes->ModifierLiensSelonEleves(td, true); }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { tds->ModifierHorsEnseignement(option, true); }),
            "TResultatBaseContexteIncorrect");
  ASSERT_EQ(tds->ModifierHorsEnseignement(td, true), nullptr);
  EXPECT_TRUE(Lue(td).HorsEnseignement);
  // In an array the wrong kind is a failure of that one item. The TD is still changed back to
  // false and the option is reported.
  Ref<IResultat> r = tds->ModifierHorsEnseignementTableau({td, option}, false, OOT_ContinuerSiErreur);
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  EXPECT_EQ(collecteur->GetArticlesEnErreur()->GetElements(0), option);
  EXPECT_FALSE(Lue(td).HorsEnseignement);

  ConnecterAvecDroits({});
  // The articles here are of the right kinds, so the missing rights are the sole reason left for a
  // refusal.
  for (auto f : std::vector<std::function<void()>>{
           [&] { classes->ModifierLiensSelonEleves(classe, false); },
           [&] { classes->ModifierLiensAutresClasses(true); },
           [&] { tds->ModifierHorsEnseignement(td, true); },
       })
    EXPECT_EQ(ClasseResultatLeve(f), "TResultatBaseDroitsInsuffisants");
  // Rights 20 and 23 together are enough for the two operations tried again below.
  ConnecterAvecDroits({20, 23});
  EXPECT_EQ(classes->ModifierLiensSelonEleves(classe, false), nullptr);
  EXPECT_EQ(tds->ModifierHorsEnseignement(td, true), nullptr);
}

TEST_F(ServicesDesGenres, AComponentFollowsTheChildAndSimpleCoursesOfItsGroup) {
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t td = Creer(TypeGenreRessource::TD, "T1", Partition(classe, "P"));
  // Three courses hold the grouping: a simple one, a child and, on the next line, a father. Just
  // two calls are expected later, so the father is passed over.
  const uint32_t simple = Cours(CoursSimple, groupe), fils = Cours(CoursFils, groupe);
  Cours(CoursPere, groupe);
  ASSERT_EQ(groupes->AjouterComposante(td, groupe), nullptr);
  uint32_t ab = 0, ba = 0;
  EXPECT_TRUE(ChercherRelationsRessources(groupe, td, ab, ba));
  ASSERT_EQ(cours->Appels().size(), 2u);
  // "AjouterRessourceNumero(" is 23 characters long. The comparison stops after the course's
  // article, so the remaining arguments are not checked. The simple course comes first, as it was
  // created first.
  EXPECT_EQ(cours->Appels()[0].substr(0, 23 + std::to_string(simple).size()),
            "AjouterRessourceNumero(" + std::to_string(simple));
  EXPECT_EQ(cours->Appels()[1].substr(0, 23 + std::to_string(fils).size()),
            "AjouterRessourceNumero(" + std::to_string(fils));

  // The same component again, or a teacher, is refused.
  EXPECT_EQ(ClasseResultatLeve([&] { groupes->AjouterComposante(td, groupe); }), "TResultatBaseCreationImpossible");
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  // The first call has a wrong component, a teacher. The second has a wrong target, since a TD
  // cannot receive components.
  for (auto f : std::vector<std::function<void()>>{[&] { groupes->AjouterComposante(prof, groupe); },
                                                   [&] { groupes->AjouterComposante(classe, td); }})
    EXPECT_EQ(ClasseResultatLeve(f), "TResultatBaseContexteIncorrect");
  // The only component of a grouping that has courses stays.
  EXPECT_EQ(ClasseResultatLeve([&] { groupes->SoustraireComposante(td, groupe); }),
            "TResultatBaseSuppressionImpossible");
  // With a second component in place, the TD is no longer the last one and can be taken away
  // below.
  ASSERT_EQ(groupes->AjouterComposante(Creer(TypeGenreRessource::Classe, "6B"), groupe), nullptr);
  // A teacher is no component to take away either.
  EXPECT_EQ(ClasseResultatLeve([&] { groupes->SoustraireComposante(prof, groupe); }),
            "TResultatBaseContexteIncorrect");
  ASSERT_EQ(groupes->SoustraireComposante(td, groupe), nullptr);
  EXPECT_FALSE(ChercherRelationsRessources(groupe, td, ab, ba));
  // The same kind of prefix, here 26 characters with its parenthesis. The last recorded call
  // concerns the child course, as for the addition.
  EXPECT_EQ(cours->Appels().back().substr(0, 26 + std::to_string(fils).size()),
            "SoustraireRessourceNumero(" + std::to_string(fils));
}

// The calls of that operation the fake course service was given.
std::vector<std::string> AppelsDe(const TFauxService& f, const std::string& operation) {
  std::vector<std::string> v;
  // The search at position 0 is a "starts with" test, and the parenthesis keeps a longer operation
  // name from matching. Cutting at the first comma leaves the operation and its first argument:
  // "Op(12, 5)" becomes "Op(12".
  for (const std::string& a : f.Appels())
    if (a.rfind(operation + "(", 0) == 0) v.push_back(a.substr(0, a.find(',')));
  return v;
}

TEST_F(ServicesDesGenres, ProtectedCoursesOfTheGroupAreLeftAlone) {
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t a = Creer(TypeGenreRessource::Classe, "6A"), b = Creer(TypeGenreRessource::Classe, "6B");
  const uint32_t libre = Cours(CoursSimple, groupe), protege = Cours(CoursSimple, groupe);
  TNetCours* table = TableEntiteDe<TNetCours>(base);
  TypeCoursMemoire c{};
  // The whole record is read, changed and written back. Starting from an empty one would wipe the
  // other fields of the course.
  ASSERT_TRUE(table->GetArticle(protege, &c));
  c.Protection = AccesProtege;
  // The protection counts against users other than the owner, so the course is given an owner who
  // is not the one connected below.
  AffecterReferenceUtilisateurParNom(c.Proprietaire, "AUTRE");
  ASSERT_EQ(Ref<IResultat>(table->ModifierArticle(protege, &c)).get(), nullptr);
  // (the relations' own rights)
  ConnecterAvecDroits({20, 23});
  // Checks the setup itself: if the course were not protected for this user, the comparisons below
  // would test nothing.
  ASSERT_TRUE(EstCoursProtegePourUtilisateur(protege));
  // Its group check finds the new component missing and corrects it.
  ASSERT_EQ(groupes->AjouterComposante(a, groupe), nullptr);
  const std::string l = "AjouterRessourceNumero(" + std::to_string(libre);
  // Read before the second addition, which records a further call for the free course.
  EXPECT_EQ(AppelsDe(*cours, "AjouterRessourceNumero"), std::vector<std::string>{l});
  // 6B is added first because a grouping that has courses refuses to lose its only component.
  ASSERT_EQ(groupes->AjouterComposante(b, groupe), nullptr);
  ASSERT_EQ(groupes->SoustraireComposante(a, groupe), nullptr);
  EXPECT_EQ(AppelsDe(*cours, "SoustraireRessourceNumero"),
            std::vector<std::string>{"SoustraireRessourceNumero(" + std::to_string(libre)});
}

TEST_F(ServicesDesGenres, TheGroupsRecountAndATeachersDiplomas) {
  // With no grouping in the base the recount has nothing to do, and this counts as a success.
  EXPECT_EQ(groupes->MettreAJourEffectifCalculeTousLesGroupes(OOT_ContinuerSiErreur), nullptr);
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  ASSERT_EQ(service->ModifierEffectifSaisi(classe, 25), nullptr);
  ASSERT_EQ(groupes->AjouterComposante(classe, groupe), nullptr);
  EXPECT_EQ(groupes->MettreAJourEffectifCalculeTousLesGroupes(OOT_ContinuerSiErreur), nullptr);
  // The grouping's calculated head count is taken from its single component, the class, whose
  // entered count is 25.
  EXPECT_EQ(Lue(groupe).EffectifCalcule, 25u);

  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "Durand");
  const uint32_t option = Creer(TypeGenreRessource::Option, "O", Partition(classe, "P"));
  TNetRelationProfesseurDiplome* table = TableEntiteDe<TNetRelationProfesseurDiplome>(base);
  // One preferred diploma is a class and the other an option, both tied to the same teacher, so
  // the deletion at the end must handle two kinds.
  for (uint32_t d : {classe, option}) {
    TypeRelationProfesseurDiplomeMemoire r;
    InitialiserRelationProfesseurDiplome(r);
    r.Professeur = prof;
    r.Diplome = d;
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&r, article));
    ASSERT_EQ(echec.get(), nullptr);
  }
  // The argument has to be a teacher. A class is refused although it appears as a diploma in one
  // of the rows.
  EXPECT_EQ(ClasseResultatLeve([&] { classes->SupprimerDiplomePreferentiel(classe); }),
            "TResultatBaseContexteIncorrect");
  ConnecterAvecDroits({});
  EXPECT_EQ(ClasseResultatLeve([&] { classes->SupprimerDiplomePreferentiel(prof); }),
            "TResultatBaseDroitsInsuffisants");
  // Neither refusal, for the kind or for the rights, may have removed a row.
  EXPECT_EQ(table->NombreArticles(), 2);
  // Right 17 alone is enough for this operation.
  ConnecterAvecDroits({17});
  // An option's link goes as a class's does.
  ASSERT_EQ(classes->SupprimerDiplomePreferentiel(prof), nullptr);
  EXPECT_EQ(table->NombreArticles(), 0);
}

}  // namespace
}  // namespace tq

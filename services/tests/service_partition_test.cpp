// The partition service on the current base, run locally: creation by
// class, copies into another class under the first free name, renaming by
// the old name, and deletion through the resource service (a fake here).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "model/entities/partition.h"
#include "model/entities/ressource.h"
#include "services/business/service_partition.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// Fixture that takes the real partition service from the base's local proxies and puts a recording
// fake in place of the resource service. A test can then read the partition table directly and
// still check which resource operations the service asked for.
class ServicePartition : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // The local base is installed before any service is fetched, and TearDown removes it before
    // the parent's own teardown, in the reverse order.
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    service = ServiceDeListe<IServicePartition>(base->ProxiesLocaux());
    ressources = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceRessource>());
    ASSERT_TRUE(service && ressources);
    table = TableEntiteDe<TNetPartition>(base);
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  uint32_t Classe(const std::string& code) { return RessourceEssai(base, GenreClasse, code); }
  // Creation goes through the service, so its checks apply here too. A failure is recorded but
  // does not stop the test, and the number returned is then whatever the service left in p, 0 if
  // it wrote nothing.
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    uint32_t p = 0;
    EXPECT_EQ(service->Creer(nom, classe, p), nullptr);
    return p;
  }
  // The member is written straight into the base with its Partition field filled. The fake
  // resource service never sees it, so the call lists compared below hold only what the partition
  // service asked for.
  uint32_t Membre(uint8_t genre, uint32_t partition, const std::string& code) {
    return RessourceEssai(base, genre, code, [&](TypeRessourceMemoire& r) { r.Partition = partition; });
  }
  // The record starts zeroed, so a failed read marks the test as failed and hands back empty
  // fields, not indeterminate ones.
  TypePartitionMemoire Lue(uint32_t p) {
    TypePartitionMemoire e{};
    EXPECT_TRUE(table->GetArticle(p, &e)) << p;
    return e;
  }
  // The caller keeps ownership of the array and lends it to the service through get(), so it must
  // outlive the call.
  static std::unique_ptr<TArrayOfNumero> Tableau(std::initializer_list<uint32_t> articles) {
    std::unique_ptr<TArrayOfNumero> t(TArrayOfNumero::CreateAvecOptions(true, false));
    for (uint32_t a : articles) t->Ajouter(a);
    return t;
  }

  Ref<IServicePartition> service;
  TFauxService* ressources = nullptr;
  TNetPartition* table = nullptr;
};

// Copy number 1 gives the name itself, cut to 30 characters. From 2 on the number is appended, and
// when the result would pass 30 the end of the name gives way: thirty x with 10 become
// twenty-eight x followed by "10".
TEST(NomsCopiePartition, TheSuffixTakesThePlaceOfTheLastCharacters) {
  const std::string n30(30, 'x');
  struct Cas {
    std::string nom;
    uint32_t k;
    std::string attendu;
  };
  for (const Cas& c : std::vector<Cas>{{"Langues", 1, "Langues"},
                                       {"Langues", 2, "Langues2"},
                                       {"Langues", 13, "Langues13"},
                                       {n30, 2, std::string(29, 'x') + "2"},
                                       {n30, 10, std::string(28, 'x') + "10"},
                                       {n30 + "yy", 1, n30}})
    EXPECT_EQ(TServicePartition::NomCopiePartition(c.nom, c.k), c.attendu) << c.nom << " " << c.k;
}

TEST_F(ServicePartition, ACopyTakesTheFirstFreeNameAndCopiesTheTDsThenTheOptions) {
  const uint32_t source = Classe("6A"), cible = Classe("6B");
  const uint32_t p = Partition(source, "Langues");
  const uint32_t td = Membre(GenreTD, p, "TD1"), option = Membre(GenreOption, p, "ESP");
  Partition(cible, "Langues");
  // The lower case is deliberate: names are compared without regard to case, so "Langues" and
  // "Langues2" both count as taken and the copy becomes "Langues3".
  Partition(cible, "langues2");
  uint32_t copie = 0;
  ASSERT_EQ(service->DupliquerPourLaClasseNumero(p, cible, copie), nullptr);
  EXPECT_EQ(Lue(copie).Nom.Texte(), "Langues3");
  EXPECT_EQ(Lue(copie).Classe, cible);
  const std::string c = std::to_string(copie);
  // Both members are duplicated into the new partition, whose number is the second argument, with
  // the TD before the option.
  EXPECT_EQ(ressources->Appels(), (std::vector<std::string>{"Dupliquer(" + std::to_string(td) + ", " + c + ")",
                                                            "Dupliquer(" + std::to_string(option) + ", " + c + ")"}));
  // Into a class without one of the name: the name itself.
  ASSERT_EQ(service->DupliquerPourLaClasseNumero(p, Classe("6C"), copie), nullptr);
  EXPECT_EQ(Lue(copie).Nom.Texte(), "Langues");
  // A target that is no class fails at once, whatever the names.
  EXPECT_EQ(ClasseResultatLeve([&] { service->DupliquerPourLaClasseNumero(p, td, copie); }),
            "TResultatBaseContexteIncorrect");
}

TEST_F(ServicePartition, ArraysOverClassesReportTheClassesThatFail) {
  const uint32_t a = Classe("6A"), b = Classe("6B");
  const uint32_t td = Membre(GenreTD, Partition(a, "P"), "TD1");
  const int32_t avant = table->NombreArticles();
  // The wrong entry stands between two good ones, which shows what happens to the work done before
  // it and to the entries after it.
  auto classes = Tableau({a, td, b});
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerPourTableauClasse("Q", classes.get(), OOT_AnnulerSiErreur); }),
            "TResultatBaseSuppressionTableauPartielle");
  // The partition already made for the first class is undone with the rest, so the count is back
  // where it was.
  EXPECT_EQ(table->NombreArticles(), avant);
  Ref<IResultat> r = service->CreerPourTableauClasse("Q", classes.get(), OOT_ContinuerSiErreur);
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  // The articles in error are the classes given, not partitions, hence the resource table in the
  // collector.
  EXPECT_EQ(collecteur->Table(), TableEntiteDe<TNetRessource>(base)->Handle());
  EXPECT_EQ(ArticlesDe(collecteur->GetArticlesEnErreur()), std::vector<uint32_t>{td});
  // One new partition for each of the two real classes; the entry that failed adds none.
  EXPECT_EQ(table->NombreArticles(), avant + 2);
  const uint32_t qa = ChercherPartitionParNomSansCasse(a, "Q");
  ASSERT_NE(qa, 0u);

  auto deux = Tableau({a, Classe("6C")});
  // The old name "q" finds "Q" in the first class whatever the case. The second class has no such
  // partition, so it is the one reported.
  r = service->ModifierNomPourTableauClasses(deux.get(), "q", "Groupes", OOT_ContinuerSiErreur);
  collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  EXPECT_EQ(ArticlesDe(collecteur->GetArticlesEnErreur()), std::vector<uint32_t>{ArticlesDe(deux.get())[1]});
  EXPECT_EQ(Lue(qa).Nom.Texte(), "Groupes");
}

TEST_F(ServicePartition, ADeletionGoesThroughItsTDsAndOptionsThenRecolours) {
  const uint32_t classe = Classe("6A");
  const uint32_t p = Partition(classe, "Langues"), autre = Partition(classe, "Sports");
  const uint32_t td = Membre(GenreTD, p, "TD1"), option = Membre(GenreOption, p, "ESP");
  // "Sports" needs a TD of its own, as only partitions with TDs count in the colouring checked
  // below.
  Membre(GenreTD, autre, "SP1");
  ASSERT_TRUE(AttribuerCouleursPartitions(classe));
  // The colour is noted while "Langues" still comes first, so that the deletion has something to
  // change.
  const uint32_t avant = Lue(autre).CouleurParties;
  ASSERT_EQ(service->Supprimer(p), nullptr);
  // TDs and options go in two separate array calls, TDs first.
  EXPECT_EQ(ressources->Appels(), (std::vector<std::string>{"SupprimerTableau([" + std::to_string(td) + "], 0)",
                                                            "SupprimerTableau([" + std::to_string(option) + "], 0)"}));
  EXPECT_FALSE(table->ExisteArticle(p));
  // "Sports" is now the first named partition with TDs.
  EXPECT_NE(Lue(autre).CouleurParties, avant);
  EXPECT_EQ(Lue(autre).CouleurParties, kCouleurPartitionA);

  // A failing deletion of its members keeps the partition.
  ressources->Repondre("SupprimerTableau",
                       [](uint32_t&) -> Ref<IResultat> { RefuserAvec<TResultatBaseSuppressionImpossible>(); });
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(autre); }), "TResultatBaseSuppressionImpossible");
  EXPECT_TRUE(table->ExisteArticle(autre));
  auto tableau = Tableau({autre});
  // The same failure under the continuing option comes back as a collector instead of an
  // exception.
  Ref<IResultat> r = service->SupprimerTableau(tableau.get(), OOT_ContinuerSiErreur);
  ASSERT_TRUE(dynamic_cast<TResultatOperationTableau*>(r.get()));
}

TEST_F(ServicePartition, APartitionBelongsToAClass) {
  const uint32_t classe = Classe("6A");
  const uint32_t td = Membre(GenreTD, Partition(classe, "P"), "TD1");
  uint32_t p = 0;
  // A TD is a resource but not a class, so it cannot own a partition.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("X", td, p); }), "TResultatBaseContexteIncorrect");
  ASSERT_EQ(service->Creer(std::string(40, 'n'), classe, p), nullptr);
  // A name of 40 characters is accepted and cut to 30, not refused.
  EXPECT_EQ(Lue(p).Nom.Texte(), std::string(30, 'n'));
  EXPECT_EQ(Lue(p).Classe, classe);
  ASSERT_EQ(service->ModifierNom(p, "Options"), nullptr);
  EXPECT_EQ(Lue(p).Nom.Texte(), "Options");
}

}  // namespace
}  // namespace tq

// The automatic creation of TDs and options: the templates of names and
// codes, the counter that skips names already held, and the collector of
// the failures by partition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "services/business/service_ressource.h"
#include "services/interfaces/service_td.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks the bulk creation of TDs and options in two ways: the template functions of
// TServiceRessource are called directly, and the whole operation runs through the service on the
// fixture's base. A call prepares a name and a code template, fills in a counter for each resource
// and returns the created numbers, which the tests read back from the table. The TD service is
// replaced by a fake that records its calls, so the tests can see when a new TD is marked and can
// make that step fail.
class CreationAutomatique : public EssaiServiceRessource {
 protected:
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    tds = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceTD>());
    if (!tds) tds = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceTD>());
    ASSERT_TRUE(tds);
  }
  // The names and codes of the created resources, in order.
  std::vector<std::string> NomsCodes(const std::vector<uint32_t>& crees) {
    // Joins name and code as "TD01/T01", so that one comparison covers both and the order of
    // creation.
    std::vector<std::string> v;
    for (uint32_t c : crees) v.push_back(Lue(c).Nom.Texte() + "/" + Lue(c).Code.Texte());
    return v;
  }
  // Shortens the service call for the tests that want no prefix: the three flags set to false keep
  // the class code, the class name and the partition name out. The 5, a prefix length, then plays
  // no part. td chooses between TDs and options.
  Ref<IResultat> Creation(const std::vector<uint32_t>& partitions, const std::string& code, const std::string& nom,
                          uint32_t nombre, std::vector<uint32_t>& crees, bool td = true,
                          TypeOptionOperationTableau option = OOT_ContinuerSiErreur, bool horsDecomptes = false) {
    return service->CreationAutomatiqueTDOptions(false, false, false, horsDecomptes, code, nom, nombre, partitions,
                                                 td, 5, option, crees);
  }
  // Also serves to check that no call was made when horsDecomptes is false.
  TFauxService* tds = nullptr;
};

// These functions are static, so the test needs neither the fixture nor a base.
TEST(ModelesCreationAutomatique, NamesAndCodesFromTheTemplates) {
  // The counter is padded to two digits and takes the place of ##, or leads the name when there is
  // no ##. In that second case the end of the name gives way: 29 letters with counter 7 become
  // "07" and 28 letters, with counter 100 "100" and 27 letters, 30 characters both times.
  struct Cas {
    std::string modele;
    uint32_t compteur;
    std::string nom;
  };
  const std::string long29(29, 'n');
  const std::vector<Cas> noms = {
      {"TD##", 1, "TD01"},
      {"TD##", 12, "TD12"},
      {"Groupe", 1, "01Groupe"},
      {"Groupe", 100, "100Groupe"},
      {"Gr ## anglais", 1, "Gr 01 anglais"},
      {long29, 7, "07" + std::string(28, 'n')},
      {long29, 100, "100" + std::string(27, 'n')},
      {std::string(27, 'n') + "##", 99, std::string(27, 'n') + "99"},
  };
  for (const Cas& c : noms)
    EXPECT_EQ(TServiceRessource::NomAvecCompteur(c.modele, c.compteur), c.nom) << c.modele << " " << c.compteur;
  // A counter of three digits that no longer fits the name.
  const std::string modele29 = std::string(27, 'n') + "##";
  // The template that passes with 99 in the table is refused with 100: a name with a placeholder
  // is not shortened to make room for the counter.
  EXPECT_EQ(ClasseResultatLeve([&] { TServiceRessource::NomAvecCompteur(modele29, 100); }),
            "TResultatBaseCreationImpossible");

  // The prefix length 5 turns "Master Biologie" into "Maste", and a space separates it from the
  // template. The partition name is passed but its flag is false, so it does not appear.
  EXPECT_EQ(TServiceRessource::PreparerModeleNom("Master Biologie", "Langues", true, false, 5, "TD##"), "Maste TD##");
  EXPECT_EQ(TServiceRessource::PreparerModeleNom("Master Biologie", "Langues", true, true, 5, "TD##"),
            "Maste Langu TD##");
  // With both flags false the names "M" and "L" are ignored, and the template itself is cut to 30
  // characters.
  EXPECT_EQ(TServiceRessource::PreparerModeleNom("M", "L", false, false, 5, std::string(40, 'x')), std::string(30, 'x'));

  const std::string code14 = "ABCDEFGHIJKLMN";
  // The class code is cut to 12 characters so that, with the space and the three characters of the
  // template, the whole makes 16. A short code such as "6A" is kept whole.
  EXPECT_EQ(TServiceRessource::PreparerModeleCode(code14, true, "T##"), "ABCDEFGHIJKL T##");
  EXPECT_EQ(TServiceRessource::PreparerModeleCode("6A", true, "T##"), "6A T##");
  EXPECT_EQ(TServiceRessource::PreparerModeleCode(code14, false, "T##"), "T##");
  EXPECT_EQ(TServiceRessource::GenererCodeAvecCompteur("ABCDEFGHIJKL T##", 1), "ABCDEFGHIJKL T01");
  // A code without ## comes back unchanged whatever the counter, so resources created together can
  // share one code.
  EXPECT_EQ(TServiceRessource::GenererCodeAvecCompteur("GRP", 4), "GRP");
}

TEST_F(CreationAutomatique, TheCounterRestartsByPartitionAndSkipsTheNamesHeld) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t autre = Creer(TypeGenreRessource::Classe, "5A");
  // This TD belongs to another class, which shows that the names held are looked for beyond the
  // class being filled.
  Creer(TypeGenreRessource::TD, "TD02", Partition(autre, "P"));
  // An option of that name holds no TD name.
  Creer(TypeGenreRessource::Option, "TD01", Partition(autre, "Q"));
  const uint32_t langues = Partition(classe, "Langues"), groupes = Partition(classe, "Groupes");
  std::vector<uint32_t> crees;
  EXPECT_EQ(Creation({langues, groupes}, "T##", "TD##", 3, crees), nullptr);
  // In the first partition the counter gives 01, skips 02, held in the other class, then gives 03
  // and 04. In the second it starts again at 1, finds 01 to 04 held and goes on with 05 to 07. The
  // code takes the same number as the name, so it skips along with it.
  EXPECT_EQ(NomsCodes(crees), (std::vector<std::string>{"TD01/T01", "TD03/T03", "TD04/T04", "TD05/T05", "TD06/T06",
                                                        "TD07/T07"}));
  // The numbers come back grouped by partition, in the order asked: the first three in langues,
  // the last three in groupes.
  EXPECT_EQ(Lue(crees[0]).Partition, langues);
  EXPECT_EQ(Lue(crees[5]).Partition, groupes);
  EXPECT_EQ(Lue(crees[0]).Genre, GenreTD);

  // Without the placeholder the counter leads the name; the code stays.
  EXPECT_EQ(Creation({langues}, "GRP", "Groupe", 2, crees, false), nullptr);
  EXPECT_EQ(NomsCodes(crees), (std::vector<std::string>{"01Groupe/GRP", "02Groupe/GRP"}));
  EXPECT_EQ(Lue(crees[0]).Genre, GenreOption);

  // A count of zero is accepted and does nothing, apart from emptying crees.
  EXPECT_EQ(Creation({langues, groupes}, "T##", "TD##", 0, crees), nullptr);
  EXPECT_TRUE(crees.empty());
  // All the calls so far left horsDecomptes at false, so the TD service was not asked to mark
  // anything.
  EXPECT_TRUE(tds->Appels().empty());
}

TEST_F(CreationAutomatique, TheClassAndPartitionNamesLeadTheNames) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "Master Biologie");
  TypeRessourceMemoire r = Lue(classe);
  // Fourteen characters, so the code too has to be cut before it can lead the template.
  r.Code = Type_ChaineCourte16::DepuisTexte("ABCDEFGHIJKLMN");
  ASSERT_TRUE(ressources->ModifierArticle(classe, &r) == nullptr);
  const uint32_t langues = Partition(classe, "Langues");
  std::vector<uint32_t> crees;
  EXPECT_EQ(service->CreationAutomatiqueTDOptions(true, true, true, true, "T##", "Gr ## anglais", 1, {langues}, true,
                                                  5, OOT_AnnulerSiErreur, crees),
            nullptr);
  // Both names are cut to 5 characters, and the counter replaces ## in the middle of the template.
  // The code keeps 12 characters of the class code.
  EXPECT_EQ(NomsCodes(crees), std::vector<std::string>{"Maste Langu Gr 01 anglais/ABCDEFGHIJKL T01"});
  // The fake writes its calls down as text: the created TD's number, then 1 for the flag being
  // set.
  EXPECT_EQ(tds->Appels(), std::vector<std::string>{"ModifierHorsEnseignement(" + std::to_string(crees[0]) + ", 1)"});
  // An option's name never carries the partition's.
  EXPECT_EQ(service->CreationAutomatiqueTDOptions(false, true, true, false, "O##", "Opt##", 1, {langues}, false, 5,
                                                  OOT_AnnulerSiErreur, crees),
            nullptr);
  // The first flag is false, so the code has no class prefix; the partition flag is true and still
  // has no effect on an option.
  EXPECT_EQ(NomsCodes(crees), std::vector<std::string>{"Maste Opt01/O01"});
}

TEST_F(CreationAutomatique, FailuresAreRecordedByPartition) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t p1 = Partition(classe, "P1"), p2 = Partition(classe, "P2");
  int appels = 0;
  // Refuses the second marking: with two TDs per partition, that is the last TD of p1. The TD
  // itself already exists when the call comes.
  tds->Repondre("ModifierHorsEnseignement", [&](uint32_t&) -> Ref<IResultat> {
    if (++appels == 2) RefuserAvec<TResultatBaseModificationImpossible>();
    return nullptr;
  });
  std::vector<uint32_t> crees;
  Ref<IResultat> r = Creation({p1, p2}, "T##", "TD##", 2, crees, true, OOT_ContinuerSiErreur, true);
  // The result is read through two types: the collector for its counts, TObject for its class
  // name.
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassName(), "TResultatBaseModificationTableauPartielle");
  ASSERT_EQ(collecteur->GetArticlesEnErreur()->GetNombreElements(), 1);
  // The article in error is the partition, not the TD that could not be marked.
  EXPECT_EQ(collecteur->GetArticlesEnErreur()->GetElements(0), p1);
  // Successes count TDs, three of the four. crees lists all four, since the one whose marking was
  // refused was created all the same.
  EXPECT_EQ(collecteur->GetNombreSucces(), 3);
  EXPECT_EQ(crees.size(), 4u);

  // Stopped at the first failure: what was created before stays.
  appels = 0;
  const uint32_t avant = ressources->NombreArticles();
  EXPECT_EQ(ClasseResultatLeve([&] { Creation({p1, p2}, "U##", "V##", 2, crees, true, OOT_AnnulerSiErreur, true); }),
            "TResultatBaseModificationTableauPartielle");
  // The two are the TDs of p1, including the one whose marking failed; p2 was not reached.
  EXPECT_EQ(ressources->NombreArticles(), avant + 2);
}

TEST_F(CreationAutomatique, BadArgumentsCreateNothing) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t p = Partition(classe, "P");
  const uint32_t avant = ressources->NombreArticles();
  std::vector<uint32_t> crees;
  // The count is refused before any creation, which the total at the end of the test also
  // confirms.
  EXPECT_EQ(ClasseResultatLeve([&] { Creation({p}, "T##", "TD##", 1001, crees); }), "TResultatBaseContexteIncorrect");
  // Partitions are looked up as their turn comes, not all beforehand, so p receives its TD before
  // 9999 raises the error.
  EXPECT_EQ(ClasseResultatLeve([&] { Creation({p, 9999}, "T##", "TD##", 1, crees); }),
            "TResultatBaseArticleInexistant");
  // The partition before the missing one was done.
  EXPECT_EQ(ressources->NombreArticles(), avant + 1);
}

}  // namespace
}  // namespace tq

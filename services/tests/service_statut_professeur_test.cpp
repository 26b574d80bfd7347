// The teacher status service on the current base, through the base's own
// proxies, the teacher service's changes recorded by a fake.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/resultats/catalogue.h"
#include "model/entities/statut_professeur.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_statut_professeur.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks the rules of teacher statuses: creation, refused changes, weeks of application, the
// default mark, and deletion with the move of the teachers concerned. SetUp makes sure that the
// built-in statuses exist and that one is the default, which the tests count on. Calls go through
// the status service and results are read from its table, while the teacher service is a fake that
// records its calls or answers as told. A test can thus check the order of the moves without the
// real teacher service.
class ServiceStatutProfesseur : public EssaiServiceRessource {
 protected:
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    statuts = ServiceDeListe<IServiceStatutProfesseur>(base->ProxiesLocaux());
    ASSERT_TRUE(statuts);
    table = TableEntiteDe<TNetStatutProfesseur>(base);
    // The six built-in statuses, PEG the default as after a load.
    for (const TStatutParDefaut& d : kStatutsParDefaut)
      if (!table->ChercherStatutParNom(d.Nom)) NouveauStatut(d.Nom, d.QuotiteAnnuelle, d.T1, d.T3);
    ASSERT_NE(table->ChercherStatutParNom("PEG"), 0u);
    // The mark is set only when no status bears it, because ModifierDefaut does not clear an
    // earlier one and a second call would leave two defaults.
    if (ParDefaut().empty()) { ASSERT_EQ(statuts->ModifierDefaut(table->ChercherStatutParNom("PEG"), true), nullptr); }
  }
  TypeStatutProfesseurMemoire Statut(uint32_t s) {
    TypeStatutProfesseurMemoire e{};
    EXPECT_TRUE(table->LireStatut(s, e)) << s;
    return e;
  }
  uint32_t NouveauStatut(const std::string& nom, int32_t quotite, int32_t t1, int32_t t3) {
    uint32_t cree = 0;
    EXPECT_EQ(statuts->Creer(nom, quotite, t1, t3, cree), nullptr);
    return cree;
  }
  // The status is written into the teacher's record through the resource service, not through the
  // recorded teacher service, so the calls compared in the deletion test come from the deletion
  // alone.
  uint32_t ProfesseurDuStatut(const std::string& nom, uint32_t statut) {
    const uint32_t p = Creer(TypeGenreRessource::Professeur, nom);
    TypeRessourceMemoire r = Lue(p);
    r.Professeur.Statut = statut;
    EXPECT_EQ(ressources->ModifierArticle(p, &r), nullptr);
    return p;
  }
  // Deleted articles can leave gaps, so a live number may exceed the count of articles. The scan
  // goes 64 beyond it: with 7 articles it tries 1 to 71 and skips those that cannot be read.
  std::vector<uint32_t> ParDefaut() {
    std::vector<uint32_t> v;
    for (uint32_t s = 1; s <= table->NombreArticles() + 64; ++s)
      if (TypeStatutProfesseurMemoire e{}; table->LireStatut(s, e) && e.Defaut) v.push_back(s);
    return v;
  }
  // The caller owns the array and passes get() to the service, so the pointer must be kept in a
  // variable until the call returns.
  static std::unique_ptr<TArrayOfNumero> Numeros(std::initializer_list<uint32_t> numeros) {
    std::unique_ptr<TArrayOfNumero> t(TArrayOfNumero::CreateAvecOptions(true, false));
    for (uint32_t n : numeros) t->Ajouter(n);
    return t;
  }
  // Week s is bit s, so bit 0 stays clear: Semaines(1, 3) gives binary 1110. The 64-bit 1 is
  // needed because weeks go up to 52, beyond what a 32-bit shift can hold.
  static TypeDomaine Semaines(int premiere, int derniere) {
    TypeDomaine d;
    for (int s = premiere; s <= derniere; ++s) d.Bits |= uint64_t{1} << s;
    return d;
  }

  Ref<IServiceStatutProfesseur> statuts;
  TNetStatutProfesseur* table = nullptr;
};

TEST_F(ServiceStatutProfesseur, CreationFieldsAndRefusals) {
  // The name is 35 characters long and the field keeps 30.
  const uint32_t s = NouveauStatut(std::string(35, 'c'), 143500, 84000, 18450);
  const TypeStatutProfesseurMemoire e = Statut(s);
  EXPECT_EQ(NomStatut(e), std::string(30, 'c'));
  EXPECT_EQ(e.T2Forfait, 0);
  EXPECT_EQ(e.Defaut, 0);
  // The weekly quota follows from the yearly one and the 41 weeks a new status covers: 143500 / 41
  // = 3500.
  EXPECT_EQ(e.QuotiteHebdomadaire, 3500);
  EXPECT_EQ(e.DomaineApplication.Bits, Semaines(1, 41).Bits);
  EXPECT_EQ(statuts->ModifierT2Forfait(s, 700), nullptr);
  EXPECT_EQ(statuts->ModifierMaxT1ParCycle(s, 12), nullptr);
  EXPECT_EQ(Statut(s).T2Forfait, 700);
  EXPECT_EQ(Statut(s).MaxT1ParCycle, 12);

  const uint32_t peg = table->ChercherStatutParNom("PEG");
  uint32_t cree = 0;
  struct Cas {
    const char* quoi;
    std::function<void()> appel;
    const char* classe;
  };
  // The name check ignores case, since "peg" collides with "PEG", and it covers renaming as well
  // as creation. Built-in statuses can be neither renamed nor deleted, and an unknown number is
  // refused before any field is written.
  const std::vector<Cas> cas = {
      {"same name, other case", [&] { statuts->Creer("peg", 1, 1, 1, cree); }, "TResultatBaseCreationImpossible"},
      {"rename to a held name", [&] { statuts->ModifierNom(s, "Pett"); }, "TResultatBaseModificationImpossible"},
      {"rename a built-in", [&] { statuts->ModifierNom(peg, "Autre"); }, "TResultatBaseArticleParDefaut"},
      {"delete a built-in", [&] { statuts->Supprimer(peg); }, "TResultatBaseArticleParDefaut"},
      {"unknown status", [&] { statuts->ModifierT1(99999, 1); }, "TResultatBaseArticleInexistant"},
  };
  for (const Cas& c : cas) EXPECT_EQ(ClasseResultatLeve(c.appel), c.classe) << c.quoi;
  // The refused rename must leave the built-in name as it was, because these statuses are found by
  // name.
  EXPECT_EQ(NomStatut(Statut(peg)), "PEG");

  // A second default leaves two.
  const std::vector<uint32_t> avant = ParDefaut();
  ASSERT_EQ(avant.size(), 1u);
  EXPECT_EQ(statuts->ModifierDefaut(s, true), nullptr);
  EXPECT_EQ(ParDefaut().size(), 2u);
}

// A local base (index 1) makes its built-in statuses through its own status
// service, whichever base is current when it asks.
class StatutsBaseLocale : public EssaiBaseCouranteModele {};

TEST_F(StatutsBaseLocale, ALocalBaseMakesTheBuiltInStatuses) {
  auto* locale = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
  ASSERT_NE(locale, nullptr);
  ASSERT_TRUE(locale->EstLocale());
  TNetStatutProfesseur* t = TableEntiteDe<TNetStatutProfesseur>(locale);
  // The first pass makes the local base current and the second makes base 0 current. The statuses
  // must land in the local base both times, so a lookup that went through the current base would
  // fail the second pass.
  for (const int32_t courante : {1, 0}) {
    SCOPED_TRACE(courante);
    SetIndexBaseCourante(courante);
    // The bound is computed once, before the deletions lower the count. Going down to 1 with an
    // unsigned counter ends cleanly at 0, a number the loop never reads.
    for (uint32_t s = t->NombreArticles() + 64; s >= 1; --s)
      if (TypeStatutProfesseurMemoire e{}; t->LireStatut(s, e)) {
        ASSERT_FALSE(Ref<IResultat>(t->SupprimerArticle(s)));
      }
    ASSERT_EQ(t->NombreArticles(), 0u);
    // The table is empty here, so the names and the PEG default found below come from this call
    // and not from an earlier pass.
    t->CreerStatutsParDefaut();
    for (const TStatutParDefaut& d : kStatutsParDefaut) EXPECT_NE(t->ChercherStatutParNom(d.Nom), 0u) << d.Nom;
    const uint32_t peg = t->ChercherStatutParNom("PEG");
    TypeStatutProfesseurMemoire e{};
    EXPECT_TRUE(t->LireStatut(peg, e) && e.Defaut);
  }
}

TEST_F(ServiceStatutProfesseur, WeeksOfApplication) {
  const uint32_t a = NouveauStatut("A", 1000, 500, 0), b = NouveauStatut("B", 1000, 500, 0);
  // An empty set of weeks does not clear the status: it gives back the usual weeks 1 to 41.
  EXPECT_EQ(statuts->ModifierDomaineApplication(a, DomaineVersHebdomadaire(TypeDomaine{})), nullptr);
  EXPECT_EQ(Statut(a).DomaineApplication.Bits, Semaines(1, 41).Bits);
  EXPECT_EQ(statuts->ModifierDomaineApplication(b, DomaineVersHebdomadaire(Semaines(10, 20))), nullptr);
  // Weeks 42 to 52 added and 1 to 20 taken away.
  auto tableau = Numeros({a, b});
  // For a, weeks 1 to 41 plus 42 to 52 less 1 to 20 leave 21 to 52. For b, weeks 10 to 20 plus 42
  // to 52 less 1 to 20 leave 42 to 52. One call thus gives each status its own result.
  EXPECT_EQ(statuts->ModifierDomaineApplicationTableau(DomaineVersHebdomadaire(Semaines(42, 52)),
                                                       DomaineVersHebdomadaire(Semaines(1, 20)), tableau.get(),
                                                       OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(Statut(a).DomaineApplication.Bits, Semaines(21, 52).Bits);
  EXPECT_EQ(Statut(b).DomaineApplication.Bits, Semaines(42, 52).Bits);
  // Every week taken away: the status keeps its weeks.
  auto tout = Numeros({b});
  // Nothing is added and weeks 1 to 52 are removed, which would leave b empty. The call still
  // returns no error, so a caller cannot tell from the result that the weeks were kept.
  EXPECT_EQ(statuts->ModifierDomaineApplicationTableau(DomaineVersHebdomadaire(TypeDomaine{}),
                                                       DomaineVersHebdomadaire(Semaines(1, 52)), tout.get(),
                                                       OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(Statut(b).DomaineApplication.Bits, Semaines(42, 52).Bits);
}

TEST_F(ServiceStatutProfesseur, DeletionMovesTheTeachersToTheNearestOtherStatus) {
  const uint32_t peg = table->ChercherStatutParNom("PEG");
  // Exactly the ratio 0.4887: the nearest, yet never its own replacement.
  const uint32_t exact = NouveauStatut("Exact", 14887, 10000, 0);
  const uint32_t p1 = ProfesseurDuStatut("Martin", exact), p2 = ProfesseurDuStatut("Durand", exact);
  const uint32_t ancienDefaut = ParDefaut().at(0);
  // The former default is cleared first, so that the status to be deleted is the only default and
  // the mark has to pass to another one.
  ASSERT_EQ(statuts->ModifierDefaut(ancienDefaut, false), nullptr);
  ASSERT_EQ(statuts->ModifierDefaut(exact, true), nullptr);
  EXPECT_EQ(statuts->Supprimer(exact), nullptr);
  const std::string vers = std::to_string(peg);
  // The quotas of both teachers are handled before either one is moved. The fake keeps the calls
  // in order, so this comparison fails if the two steps are mixed teacher by teacher.
  EXPECT_EQ(professeurs->Appels(),
            (std::vector<std::string>{"AjouterQuotites(" + std::to_string(p1) + ")",
                                      "AjouterQuotites(" + std::to_string(p2) + ")",
                                      "ModifierStatut(" + std::to_string(p1) + ", " + vers + ", 1)",
                                      "ModifierStatut(" + std::to_string(p2) + ", " + vers + ", 1)"}));
  EXPECT_FALSE(table->ExisteArticle(exact));
  // The default went with it: the nearest remaining status is the only one.
  EXPECT_EQ(ParDefaut(), std::vector<uint32_t>{peg});
}

TEST_F(ServiceStatutProfesseur, ATeacherThatCannotMoveKeepsTheStatusAndTheOthers) {
  const uint32_t s = NouveauStatut("S", 1000, 500, 0), t = NouveauStatut("T", 1000, 500, 0);
  ProfesseurDuStatut("Martin", s);
  ProfesseurDuStatut("Durand", s);
  int appels = 0;
  // The fake accepts the first move and refuses the second, so the deletion of s fails halfway
  // through its teachers. The counter lives in the test and is captured by reference, so it counts
  // across calls.
  professeurs->Repondre("ModifierStatut", [&](uint32_t&) -> Ref<IResultat> {
    if (++appels == 2) RefuserAvec<TResultatBaseModificationImpossible>();
    return nullptr;
  });
  auto tableau = Numeros({s, t});
  // With the option to continue, the failure on s is collected and t, which has no teacher, is
  // still deleted. The result is an object listing the articles in error, not a raised refusal.
  Ref<IResultat> r = statuts->SupprimerTableau(tableau.get(), OOT_ContinuerSiErreur);
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  ASSERT_EQ(collecteur->GetArticlesEnErreur()->GetNombreElements(), 1);
  EXPECT_EQ(collecteur->GetArticlesEnErreur()->GetElements(0), s);
  EXPECT_TRUE(table->ExisteArticle(s));
  EXPECT_FALSE(table->ExisteArticle(t));
}

}  // namespace
}  // namespace tq

// The frame of a business operation on the calendars of the current base:
// the nesting depth, the right tests, and the array form under each option,
// with a transaction per article or around the loop.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/tests/banc_formatter.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/tests/application_modele_essai.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_calendrier.h"

namespace tq {
namespace {

using namespace essai;

constexpr TGUID kGuidOperationEssai = TGUID::Lire("{20000000-0000-0000-0000-000000000076}");

// A service of the timetable in a list of its own.
class TServiceEssaiOperation : public TServicesTQ {
 public:
  TQ_CLASSE(TServiceEssaiOperation, TServicesTQ)
  using TServicesTQ::TServicesTQ;

 protected:
  void DeclarerProxies() override {
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<IServiceCalendrier>());
    DeclarerProxy(kGuidOperationEssai, p);
  }
};

bool ToujoursLocale() { return true; }

class OperationService : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    service = Nouveau<TServiceEssaiOperation>(liste.get(), base);
    calendriers = service->GetNetCalendrier();
    for (const char* libelle : {"A", "B", "C"}) articles.push_back(Creer(libelle));
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }

  uint32_t Creer(const std::string& libelle) {
    TypeCalendrierMemoire c;
    InitialiserCalendrier(c);
    SetLibelleCalendrier(c, libelle);
    uint32_t article = 0;
    service->CreerArticle(calendriers, &c, article);
    return article;
  }
  // Labels are unique: each calendar is renamed to its own lower case.
  std::string Minuscule(uint32_t article) {
    std::string l = Libelle(article);
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return l;
  }
  std::string Libelle(uint32_t article) {
    TypeCalendrierMemoire c;
    service->LireArticle(calendriers, article, 0, &c);
    return LibelleCalendrier(c);
  }
  // A single operation: renames the calendar, in a transaction of its own.
  Ref<IResultat> Renommer(uint32_t article, const std::string& libelle) {
    TOperationService operation;
    Ref<IResultat> resultat;
    TGardeTransaction transaction(*service, resultat);
    TypeCalendrierMemoire c;
    service->LireArticle(calendriers, article, 0, &c);
    SetLibelleCalendrier(c, libelle);
    service->ModifierArticle(calendriers, article, &c);
    return resultat;
  }

  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  TServiceEssaiOperation* service = nullptr;
  TNetCalendrier* calendriers = nullptr;
  std::vector<uint32_t> articles;
};

TEST_F(OperationService, TheArrayFormUnderEachOption) {
  const uint32_t absent = 0xFFFF;
  struct Cas {
    TypeOptionOperationTableau option;
    bool autour;     // one transaction around the loop
    bool milieu;     // the second of three articles is missing
    bool leve;       // the collector is raised
    bool retour;     // the collector comes back
    int succes;
    std::string libelles;  // the three calendars' labels after
  };
  const Cas cas[] = {
      {OOT_AnnulerSiErreur, false, true, true, false, 1, "aBC"},
      {OOT_AnnulerSiErreur, true, true, true, false, 1, "ABC"},
      {OOT_ContinuerSiErreur, false, true, false, true, 2, "aBc"},
      {OOT_ContinuerSiErreur, true, true, false, true, 2, "aBc"},
      {OOT_ContinuerSiErreurRetourSucces, false, true, false, true, 2, "aBc"},
      {OOT_AnnulerSiErreur, true, false, false, false, 3, "abc"},
      {OOT_ContinuerSiErreur, false, false, false, false, 3, "abc"},
      {OOT_ContinuerSiErreurRetourSucces, false, false, false, true, 3, "abc"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.option) * 10 + c.autour + (c.milieu ? 100 : 0));
    const char* avant[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) Renommer(articles[i], avant[i]);
    const std::vector<uint32_t> tableau = {articles[0], c.milieu ? absent : articles[1], articles[2]};
    TOptionsExecutionTableau options;
    options.transactionAutour = c.autour ? service : nullptr;
    Ref<IResultat> resultat;
    bool leve = false;
    try {
      resultat = ExecuterTableau(
          calendriers, tableau, c.option, [&](uint32_t a, uint32_t&) { return Renommer(a, Minuscule(a)); },
          options);
    } catch (EResultat& e) {
      leve = true;
      resultat = e.GetResultat();
      EXPECT_EQ(e.Message(), "Erreur(s) lors de la modification d'un tableau d'articles");
    }
    EXPECT_EQ(leve, c.leve);
    EXPECT_EQ(Libelle(articles[0]) + Libelle(articles[1]) + Libelle(articles[2]), c.libelles);
    EXPECT_EQ(base->TransactionCourante(), nullptr);
    EXPECT_EQ(base->Contexte().ProfondeurOperations(), 0u);
    if (!c.leve) {
      EXPECT_EQ(resultat.get() != nullptr, c.retour);
    }
    if (!resultat) continue;
    auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(resultat.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Table(), calendriers->Handle());
    EXPECT_EQ(t->GetNombreSucces(), c.succes);
    if (c.milieu) {
      ASSERT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 1);
      EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), absent);
      // The failure is the collector's one child, never the collector itself.
      ASSERT_EQ(t->NombreResultats(), 1);
      EXPECT_NE(dynamic_cast<TResultatBaseArticleInexistant*>(t->GetResultats()[0].get()), nullptr);
    }
  }
}

TEST_F(OperationService, AnEmptyArrayAndTheCollectorsKind) {
  for (auto option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    TOptionsExecutionTableau options;
    options.genre = TGenreOperationTableau::Suppression;
    Ref<IResultat> r = ExecuterTableau(
        calendriers, {}, option, [](uint32_t, uint32_t&) { return Ref<IResultat>(); }, options);
    EXPECT_EQ(r.get() != nullptr, option == OOT_ContinuerSiErreurRetourSucces);
    if (!r) continue;
    auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNombreSucces(), 0);
    EXPECT_FALSE(t->EstErreur());
    EXPECT_FALSE(t->EstAnnulation());
  }
}

TEST_F(OperationService, ACreationArrayGivesItsArticlesSortedOnce) {
  std::vector<uint32_t> crees = {42};
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Creation;
  options.crees = &crees;
  std::vector<uint32_t> faits;
  // The second article gives back the calendar the first made.
  Ref<IResultat> r = ExecuterTableau(
      calendriers, {3, 1, 2}, OOT_ContinuerSiErreur,
      [&](uint32_t a, uint32_t& cree) {
        cree = a == 1 ? faits.back() : Creer("N" + std::to_string(a));
        faits.push_back(cree);
        if (a == 2) RefuserOperation("refus");
        return Ref<IResultat>();
      },
      options);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(dynamic_cast<TResultatBaseCreationTableauPartielle*>(r.get()), nullptr);
  // The refused article's creation is not handed back.
  std::vector<uint32_t> attendus = {faits[0]};
  EXPECT_EQ(crees, attendus);
  // A raised collector leaves the caller's array as it was.
  crees = {42};
  EXPECT_THROW(ExecuterTableau(
                   calendriers, {2}, OOT_AnnulerSiErreur,
                   [&](uint32_t, uint32_t& cree) -> Ref<IResultat> {
                     cree = articles[0];
                     RefuserOperation("refus");
                   },
                   options),
               EResultat);
  EXPECT_EQ(crees, std::vector<uint32_t>{42});
}

TEST_F(OperationService, AForeignExceptionLeavesAtOnceAndAnEmptyExceptionIsAFailure) {
  int vus = 0;
  EXPECT_THROW(ExecuterTableau(
                   calendriers, articles, OOT_ContinuerSiErreurRetourSucces,
                   [&](uint32_t a, uint32_t&) -> Ref<IResultat> {
                     if (++vus == 2) throw std::runtime_error("panne");
                     return Renommer(a, "x");
                   }),
               std::runtime_error);
  EXPECT_EQ(vus, 2);
  EXPECT_EQ(Libelle(articles[0]) + Libelle(articles[1]), "xB");
  EXPECT_EQ(base->Contexte().ProfondeurOperations(), 0u);
  // An exception that carries no result still puts its article in error.
  Ref<IResultat> r = ExecuterTableau(calendriers, {7}, OOT_ContinuerSiErreur,
                                     [](uint32_t, uint32_t&) -> Ref<IResultat> { throw EResultat("nu"); });
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetResultats()[0]->GetMessage(), "nu");
}

TEST_F(OperationService, RightsAreTestedBeforeAnythingAndAnAddedRightOnlyOnADirectCall) {
  // Without a locally run base and without a user: a consultation's rights.
  auto refus = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (EResultat& e) {
      return dynamic_cast<TResultatBaseDroitsInsuffisants*>(e.GetResultat().get()) != nullptr;
    }
    return false;
  };
  // The operation: the added right, then a rename in a transaction.
  auto operation = [&](int profondeur) {
    std::function<void(int)> niveau = [&](int reste) {
      TOperationService op;
      if (reste > 1) return niveau(reste - 1);
      op.VerifierDroitAjoute(40);
      EXPECT_EQ(base->TransactionCourante(), nullptr);
      Renommer(articles[0], "x");
    };
    niveau(profondeur);
  };
  EXPECT_TRUE(refus([&] { TOperationService::VerifierDroit(40); }));
  EXPECT_TRUE(refus([&] { operation(1); }));
  EXPECT_EQ(Libelle(articles[0]), "A");
  // Inside another operation's cascade the added right is not asked.
  EXPECT_FALSE(refus([&] { operation(2); }));
  EXPECT_EQ(Libelle(articles[0]), "x");
  EXPECT_EQ(base->Contexte().ProfondeurOperations(), 0u);
  // A locally run base has every right.
  InstallerBaseCouranteLocale(&ToujoursLocale);
  EXPECT_FALSE(refus([&] { TOperationService::VerifierDroit(40); }));
  EXPECT_FALSE(refus([&] { TOperationService::VerifierDroit(30); }));
}

}  // namespace
}  // namespace tq

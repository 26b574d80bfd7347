// The bases of the service objects: the proxy declared before the base is
// known, the first proxy of a GUID kept, the article routines and their
// options on the calendars of a base, the transaction of an operation
// committed or rolled back, and the proxy-management service's table by
// client type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/tests/banc_formatter.h"
#include "model/entities/calendrier.h"
#include "model/tests/modele_essai.h"
#include "net/proxies/proxy_service.h"
#include "replica/base/net_xi.h"
#include "replica/base/transactions.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/service_gestion_proxies.h"
#include "services/framework/services_base.h"
#include "services/interfaces/service_calendrier.h"

namespace tq {
namespace {

using namespace essai;

// Index given to TableModele to reach the calendars. If it pointed to another table, the fixture's
// dynamic_cast would yield null and the tests would have no table to work on.
constexpr int kLigneCalendriersServices = 3;
// The two identifiers differ only in their last digit. The proxy-table test registers B before A,
// so a list that merely kept insertion order would be noticed.
constexpr TGUID kGuidEssaiA = TGUID::Lire("{10000000-0000-0000-0000-00000000000A}");
constexpr TGUID kGuidEssaiB = TGUID::Lire("{10000000-0000-0000-0000-00000000000B}");

// A service whose proxy stands for the calendars' interface under guid.
class TServiceEssaiBases : public TServicesBaseTransactionnel {
 public:
  TQ_CLASSE(TServiceEssaiBases, TServicesBaseTransactionnel)
  TServiceEssaiBases(TListeProxiesServicesInvocables* proxies, TNetBase* base, const TGUID& guid, uint32_t masque = ~0u)
      : TServicesBaseTransactionnel(proxies, base), guid_(guid), masque_(masque) {}
  // Starts at a value that is neither null nor a real base, so a null found later proves that
  // DeclarerProxies ran and saw no base. It is only compared, never dereferenced.
  TNetBase* baseVue = reinterpret_cast<TNetBase*>(1);

 protected:
  // Reads guid_ and masque_, so it has to run after the members are initialised. The class does
  // not implement the calendar interface; it is declared only to give the proxy a description.
  void DeclarerProxies() override {
    baseVue = Base();
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<IServiceCalendrier>());
    // A bit mask of client types; the constructor's default of ~0u sets each bit and so matches
    // any non-zero type.
    p->SetTypesClients(masque_);
    DeclarerProxy(guid_, p);
  }

 private:
  TGUID guid_;
  uint32_t masque_;
};

// Owns a fresh list for one test, so proxies declared in one test are not seen by another.
struct ListeEssai {
  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
};

// The class of the result raised by f, "" when none.
template <class F>
std::string ResultatLeve(F&& f) {
  // Only EResultat is caught. Any other exception passes through and fails the test instead of
  // being mistaken for a result.
  try {
    f();
  } catch (EResultat& e) {
    // The exception carries an interface, so a cast across to TObject is needed to ask for the
    // class name.
    return dynamic_cast<TObject*>(e.GetResultat().get())->ClassName();
  }
  return "";
}

// Member order matters: calendriers is initialised from b, and l is destroyed before b, so the
// list goes while the base still exists.
class ServicesBase : public ::testing::Test {
 protected:
  TBaseModeleConnectee b;
  ListeEssai l;
  TNetCalendrier* calendriers = dynamic_cast<TNetCalendrier*>(b.base->TableModele(kLigneCalendriersServices));

  // Creates the calendar directly in the table, without the service under test, and returns its
  // article number.
  uint32_t Calendrier(const std::string& libelle) {
    TypeCalendrierMemoire c;
    InitialiserCalendrier(c);
    SetLibelleCalendrier(c, libelle);
    uint32_t article = 0;
    Ref<IResultat> echec(calendriers->CreerArticle(&c, article));
    EXPECT_FALSE(echec);
    return article;
  }
  // Returns a bare pointer. The list keeps the service alive through its proxy, but only if it
  // accepted that proxy; for a repeated GUID the caller must hold a reference itself.
  TServiceEssaiBases* Service(const TGUID& guid = kGuidEssaiA) {
    return Nouveau<TServiceEssaiBases>(l.liste.get(), b.base.get(), guid);
  }
};

TEST_F(ServicesBase, TheProxyIsDeclaredBeforeTheBaseIsKnownAndTheFirstOfAGuidStays) {
  TServiceEssaiBases* premier = Service();
  EXPECT_EQ(premier->baseVue, nullptr);
  // The base is known once construction is over, although it was still null when the proxies were
  // declared.
  EXPECT_EQ(premier->Base(), b.base.get());
  ASSERT_EQ(l.liste->Nombre(), 1);
  TProxyServiceInvocable* proxy = l.liste->ChercherProxy(kGuidEssaiA);
  EXPECT_EQ(proxy->GuidService(), kGuidEssaiA);
  // A local caller is given the service object itself.
  Ref<IInterface> i = l.liste->ChercherInterfaceService(kGuidEssaiA);
  EXPECT_EQ(dynamic_cast<TServiceEssaiBases*>(i.get()), premier);
  // A second service of the same GUID: its proxy is discarded, the service
  // lives by its creator's reference.
  Ref<IInterface> second(static_cast<IInterface*>(static_cast<IAvecConteneur*>(Service())));
  // The second declaration changed neither the count nor the proxy nor the service found under the
  // GUID.
  EXPECT_EQ(l.liste->Nombre(), 1);
  EXPECT_EQ(l.liste->ChercherProxy(kGuidEssaiA), proxy);
  EXPECT_EQ(dynamic_cast<TServiceEssaiBases*>(l.liste->ChercherInterfaceService(kGuidEssaiA).get()), premier);
}

TEST_F(ServicesBase, ArticleChecksUnderTheirOptions) {
  TServiceEssaiBases* s = Service();
  const uint32_t annuel = Calendrier("Annuel");
  const uint32_t defaut = Calendrier("");
  // Each row gives a table, an article, the options and the class expected. kAccepterNul excuses
  // only article 0: 9999 is still reported missing with it. The default article is refused only
  // when kRefuserArticleParDefaut is among the options, whether or not another option goes with
  // it.
  struct Cas {
    TNetXi* table;
    uint32_t article;
    uint32_t options;
    const char* attendu;
  } cas[] = {
      // The empty article with option 2 passes without looking at the table.
      {nullptr, 0, kAccepterNul, ""},
      {calendriers, 0, 0, "TResultatBaseArticleInexistant"},
      {calendriers, 9999, kAccepterNul, "TResultatBaseArticleInexistant"},
      {calendriers, annuel, kRefuserArticleParDefaut, ""},
      {calendriers, defaut, kAccepterNul | kRefuserArticleParDefaut, "TResultatBaseArticleParDefaut"},
      {calendriers, defaut, kAccepterNul, ""},
  };
  for (const Cas& c : cas) {
    // Names the failing row in the output, for example "9999/" followed by its options.
    SCOPED_TRACE(std::to_string(c.article) + "/" + std::to_string(c.options));
    EXPECT_EQ(ResultatLeve([&] { s->VerifierArticle(c.table, c.article, c.options); }), c.attendu);
  }
  // The results carry the table.
  try {
    s->VerifierArticle(calendriers, 9999, 0);
  } catch (EResultat& e) {
    // The result belongs to the exception, so this pointer must not be used outside the handler.
    auto* r = dynamic_cast<TResultatBaseOperationTable*>(e.GetResultat().get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Table(), calendriers->Handle());
  }
}

TEST_F(ServicesBase, ReadingAnArticleCopiesNothingWhenItRaises) {
  TServiceEssaiBases* s = Service();
  const uint32_t annuel = Calendrier("Annuel");
  const uint32_t defaut = Calendrier("");
  TypeCalendrierMemoire lu;
  // Fills lu with a known calendar. The two failed reads that follow use the same record, so any
  // partial copy would show in the label.
  s->LireArticle(calendriers, annuel, kRefuserArticleParDefaut, &lu);
  EXPECT_EQ(LibelleCalendrier(lu), "Annuel");
  EXPECT_EQ(ResultatLeve([&] { s->LireArticle(calendriers, 9999, 0, &lu); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(ResultatLeve([&] { s->LireArticle(calendriers, defaut, kRefuserArticleParDefaut, &lu); }),
            "TResultatBaseArticleParDefaut");
  // Still the first calendar: the checks come before the copy, and a caller's record survives a
  // refused read.
  EXPECT_EQ(LibelleCalendrier(lu), "Annuel");
  // Without the refusing option the default article is read like any other and replaces the
  // contents of lu.
  s->LireArticle(calendriers, defaut, 0, &lu);
  EXPECT_EQ(LibelleCalendrier(lu), "");
  // The table's refusals are raised.
  EXPECT_EQ(ResultatLeve([&] { s->SupprimerArticle(calendriers, 9999); }), "TResultatBaseSuppressionImpossible");
  EXPECT_EQ(ResultatLeve([&] { s->ModifierArticle(calendriers, 9999, &lu); }), "TResultatBaseModificationImpossible");
  uint32_t cree = 0;
  TypeCalendrierMemoire nouveau;
  InitialiserCalendrier(nouveau);
  SetLibelleCalendrier(nouveau, "Trimestres");
  // The new number comes back through cree, while a failure would be raised, so there is no result
  // to test here.
  s->CreerArticle(calendriers, &nouveau, cree);
  EXPECT_TRUE(calendriers->ExisteArticle(cree));
  s->SupprimerArticle(calendriers, cree);
  EXPECT_FALSE(calendriers->ExisteArticle(cree));
}

TEST_F(ServicesBase, TheOperationsTransactionCommitsOrRollsBack) {
  TServiceEssaiBases* s = Service();
  // An operation creates a calendar, then ends as said.
  auto operation = [&](const std::string& libelle, bool echec, bool leve) {
    Ref<IResultat> resultat;
    // The guard takes resultat by reference and judges it when it is destroyed. resultat must be
    // declared first, because locals are destroyed in reverse order and the guard would otherwise
    // read a dead object.
    TGardeTransaction garde(*s, resultat);
    EXPECT_NE(garde.Transaction(), nullptr);
    TypeCalendrierMemoire c;
    InitialiserCalendrier(c);
    SetLibelleCalendrier(c, libelle);
    uint32_t article = 0;
    s->CreerArticle(calendriers, &c, article);
    // Set after the guard was built; the guard still sees it because it holds a reference and not
    // a copy.
    if (echec) resultat = Nouveau<TResultatBaseArticleInexistant>();
    if (leve) throw Exception("échec");
  };
  // The counts are compared with this starting value, so calendars already in the base do not
  // matter. Only the first operation adds one; the refused and the raised ones leave avant + 1.
  const uint32_t avant = calendriers->NombreArticles();
  operation("Validé", false, false);
  EXPECT_EQ(calendriers->NombreArticles(), avant + 1);
  // A failure result without an exception rolls back.
  operation("Refusé", true, false);
  EXPECT_EQ(calendriers->NombreArticles(), avant + 1);
  EXPECT_THROW(operation("Levé", false, true), Exception);
  EXPECT_EQ(calendriers->NombreArticles(), avant + 1);
  // Both endings, commit and rollback, must leave no transaction open on the base.
  EXPECT_EQ(b.base->TransactionCourante(), nullptr);
  // No base, no transaction.
  Ref<IInterface> sansBase(static_cast<IInterface*>(
      static_cast<IAvecConteneur*>(Nouveau<TServiceEssaiBases>(l.liste.get(), nullptr, kGuidEssaiB))));
  auto* s2 = dynamic_cast<TServiceEssaiBases*>(sansBase.get());
  EXPECT_EQ(s2->DebuterTransaction(), nullptr);
  // Without a base the start gives null, and the matching end must accept that null, so callers
  // need no special case.
  s2->TerminerTransaction(nullptr, nullptr, false);
}

TEST(ServiceGestionProxies, TheTableHoldsTheProxiesOfTheClientsType) {
  ListeEssai l;
  // The returned pointers are dropped on purpose: the list keeps the services through their
  // proxies.
  Nouveau<TServiceGestionProxies>(l.liste.get());
  Nouveau<TServiceEssaiBases>(l.liste.get(), nullptr, kGuidEssaiB);
  Nouveau<TServiceEssaiBases>(l.liste.get(), nullptr, kGuidEssaiA);
  ASSERT_EQ(l.liste->Nombre(), 3);
  auto* gestion = dynamic_cast<TServiceGestionProxies*>(l.liste->ChercherInterfaceService(IServiceGestionProxies::IID).get());
  ASSERT_NE(gestion, nullptr);
  // The management proxy has only bit 0 set, which decides the rows below: 4 & 1 is 0, so type 4
  // does not see it, while type 1 does. The two test services match on any bit, and type 0 matches
  // nothing.
  EXPECT_EQ(l.liste->ChercherProxy(IServiceGestionProxies::IID)->TypesClients(), 1u);
  struct Cas {
    uint32_t type;
    std::vector<TGUID> guids;
  } cas[] = {
      {4, {kGuidEssaiA, kGuidEssaiB}},
      {0, {}},
      {1, {IServiceGestionProxies::IID, kGuidEssaiA, kGuidEssaiB}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type);
    std::vector<TGUID> guids;
    for (TProxyServiceInvocable* p : gestion->TableauProxies(c.type)) guids.push_back(p->GuidService());
    // Both sides are sorted, so this loop checks only which proxies are returned; their order is
    // checked separately afterwards.
    std::sort(guids.begin(), guids.end(), GuidInferieur);
    std::vector<TGUID> attendus = c.guids;
    std::sort(attendus.begin(), attendus.end(), GuidInferieur);
    EXPECT_EQ(guids, attendus);
  }
  // The list's order is its GUID order.
  std::vector<TGUID> ordre;
  for (TProxyServiceInvocable* p : gestion->TableauProxies(~0u)) ordre.push_back(p->GuidService());
  EXPECT_TRUE(std::is_sorted(ordre.begin(), ordre.end(), GuidInferieur));
  // Its own proxy describes the interface.
  auto* proxy = dynamic_cast<TProxyAutoServiceInvocable*>(l.liste->ChercherProxy(IServiceGestionProxies::IID));
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->NomService(), "IServiceGestionProxies");
  EXPECT_NE(proxy->ChercherMethode("TableauProxies"), nullptr);
}

}  // namespace
}  // namespace tq

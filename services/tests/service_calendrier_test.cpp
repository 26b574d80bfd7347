// The calendar service on the current base, through the base's own proxies,
// with fakes standing for the resource and curriculum-personalisation
// services: right 48 before anything, the default calendar kept, the
// cascade of a deletion and its rollback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Tests the service on a base that the fixture gives a default calendar, made through the service
// itself before fakes replace the resource and personalisation services. A deletion calls those
// two services, so the tests read the fakes' recorded calls to check the cascade and script
// refusals in them to check that everything is undone. This function, installed as the answer to
// whether the base is local, lets the operations through; the rights test withdraws it and logs in
// a restricted user instead. Results are read from the calendar and resource tables directly.
bool CalendriersEnLocal() { return true; }

// Logs in a user whose modification profile lacks the calendars' right
// (48, bit 60) on the current server profile.
void ConnecterSansDroitCalendriers() {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 900;
  // The identifier is stored encrypted, and the login at the end must encrypt the same text to
  // find this user.
  u.Identifiant = CrypterIdentifiant("CAL");
  // A failed ASSERT here leaves only this function and the calling test goes on, which is why that
  // test checks the missing right itself.
  ASSERT_TRUE(b.AjouterUtilisateur(u));
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = 900;
  g.Genre = GG_Modification;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Sans calendriers");
  // Starts from an empty set, so only bits 54 and 6 are granted and bit 60 cannot remain from the
  // initialisation.
  g.Droits = TypeEnsembleDroits{};
  for (int bit : {54, 6}) g.Droits.Inclure(bit);
  ASSERT_TRUE(b.AjouterGroupe(g));
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.Numero = 900;
  // The assignment gives the user its group for server profile 900 only, so that profile must be
  // the one made current below.
  a.ProfilServeur = 900;
  a.GroupeUtilisateurs = 900;
  a.Utilisateur = 900;
  ASSERT_TRUE(b.AjouterAffectation(a));
  b.SetNumeroProfilServeurCourant(900);
  b.DefinirUtilisateurCourant(CrypterIdentifiant("CAL"));
}

class ServiceCalendrier : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&CalendriersEnLocal);
    service = ServiceDeListe<IServiceCalendrier>(base->ProxiesLocaux());
    calendriers = TableEntiteDe<TNetCalendrier>(base);
    ressources = TableEntiteDe<TNetRessource>(base);
    // The first calendar of the base becomes the default one, and its number is kept for the
    // tests. It must come before any other creation.
    service->Creer("", 0, parDefaut);
    // From here on the deletions reach the fakes, which record the calls in order.
    faussesRessources = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceRessource>());
    faussesPersonnalisations =
        RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServicePersonnalisationCursus>());
    ASSERT_NE(faussesRessources, nullptr);
    ASSERT_NE(faussesPersonnalisations, nullptr);
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    // The logged-in user belongs to the global user base and not to the fixture, so it has to be
    // cleared for the next test.
    BaseUtilisateurs().EffacerUtilisateurCourant();
    EssaiBaseCouranteModele::TearDown();
  }
  // Gives "-" for an article that no longer exists, so that a deletion can be checked like a
  // label.
  std::string Libelle(uint32_t article) {
    TypeCalendrierMemoire c;
    return calendriers->GetArticle(article, &c) ? LibelleCalendrier(c) : "-";
  }
  // Creates a class directly in the base and attaches it to the given calendar; it does not go
  // through the faked resource service.
  uint32_t Classe(const std::string& code, uint32_t calendrier) {
    return RessourceEssai(base, static_cast<uint8_t>(TypeGenreRessource::Classe), code,
                          [&](TypeRessourceMemoire& r) { r.Eleves.Calendrier = calendrier; });
  }

  Ref<IServiceCalendrier> service;
  TNetCalendrier* calendriers = nullptr;
  TNetRessource* ressources = nullptr;
  uint32_t parDefaut = 0;
  TFauxService* faussesRessources = nullptr;
  TFauxService* faussesPersonnalisations = nullptr;
};

TEST_F(ServiceCalendrier, CreateOnAModelReplaceAndRename) {
  uint32_t annuel = 0, copie = 0;
  // A label of 40 characters is accepted and cut to 30. The 0 stands for no model.
  ASSERT_EQ(service->Creer(std::string(40, 'a'), 0, annuel), nullptr);
  EXPECT_EQ(Libelle(annuel), std::string(30, 'a'));
  ASSERT_EQ(service->Creer("Copie", annuel, copie), nullptr);
  EXPECT_EQ(Libelle(copie), "Copie");
  // An unknown model is refused. copie is the out argument here and is used again below, so the
  // refused call must leave its number alone.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("X", 0xFFFF, copie); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierLibelle(parDefaut, "X"); }), "TResultatBaseArticleParDefaut");
  // A replacement keeps the calendar's IDENT.
  TypeCalendrierMemoire avant, nouveau;
  calendriers->GetArticle(copie, &avant);
  InitialiserCalendrier(nouveau);
  SetLibelleCalendrier(nouveau, "Semestre");
  // Deliberately different from the stored IDENT, so that the check below can tell a kept value
  // from a copied one.
  nouveau.Ident = avant.Ident + 1000;
  Ref<TObjetNetArticle> article(TObjetNetArticle::Creer(TNetCalendrier::Description().Nom, &nouveau));
  ASSERT_EQ(service->Modifier(copie, article.get()), nullptr);
  TypeCalendrierMemoire apres;
  calendriers->GetArticle(copie, &apres);
  EXPECT_EQ(LibelleCalendrier(apres), "Semestre");
  EXPECT_EQ(apres.Ident, avant.Ident);
  // Another table's record is refused.
  Ref<TObjetNetArticle> autre(TObjetNetArticle::Creer(TNetCivilite::Description().Nom, &nouveau));
  // The record is the same as before and only the table name differs, so the refusal rests on that
  // name.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Modifier(copie, autre.get()); }), "TResultatBaseContexteIncorrect");
}

TEST_F(ServiceCalendrier, EveryOperationAsksItsRightFirst) {
  uint32_t c = 0;
  service->Creer("Annuel", 0, c);
  // The calendar is created while the base still answers as local; withdrawing that answer
  // afterwards makes the user's own rights count.
  InstallerBaseCouranteLocale(nullptr);
  ConnecterSansDroitCalendriers();
  ASSERT_FALSE(AvecDroitUtilisateurCourant48());
  uint32_t cree = 0;
  // The arguments are valid, with an existing calendar that is not the default one, so the missing
  // right is the only reason to refuse.
  const std::function<void()> appels[] = {
      [&] { service->Creer("Autre", 0, cree); },
      [&] { service->ModifierLibelle(c, "Renommé"); },
      [&] { service->Supprimer(c); },
      [&] { service->SupprimerTableau({c}, OOT_ContinuerSiErreur); },
  };
  for (const auto& appel : appels) EXPECT_EQ(ClasseResultatLeve(appel), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(Libelle(c), "Annuel");
  // The out number is still 0: the refusal came before a calendar was created.
  EXPECT_EQ(cree, 0u);
  EXPECT_TRUE(faussesPersonnalisations->Appels().empty());
}

TEST_F(ServiceCalendrier, ADeletionMovesItsClassesToTheDefaultCalendarThenLeavesTheCurricula) {
  uint32_t c = 0;
  service->Creer("Annuel", 0, c);
  const uint32_t a = Classe("6A", c), b = Classe("6B", c);
  // Already on the default calendar, so it must not appear among the moved classes expected below.
  Classe("6C", parDefaut);
  ASSERT_EQ(service->Supprimer(c), nullptr);
  EXPECT_EQ(Libelle(c), "-");
  const std::vector<std::string> ressourcesAttendues = {
      "ModifierCalendrier(" + std::to_string(a) + ", " + std::to_string(parDefaut) + ")",
      "ModifierCalendrier(" + std::to_string(b) + ", " + std::to_string(parDefaut) + ")"};
  // The comparison covers the order too: 6A is moved before 6B, each to the default calendar.
  EXPECT_EQ(faussesRessources->Appels(), ressourcesAttendues);
  EXPECT_EQ(faussesPersonnalisations->Appels(),
            std::vector<std::string>{"EnleverTousDeCalendrier(" + std::to_string(c) + ", 0)"});
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(parDefaut); }), "TResultatBaseArticleParDefaut");
}

TEST_F(ServiceCalendrier, AFailureInTheCascadeRollsTheDeletionBack) {
  uint32_t c = 0, d = 0;
  service->Creer("Annuel", 0, c);
  service->Creer("Semestre", 0, d);
  // The first call is refused: raised, it leaves the deletion.
  int vus = 0;
  // The counter is captured by reference, so setting it back to 0 later makes the next call
  // refused again.
  faussesPersonnalisations->Repondre("EnleverTousDeCalendrier", [&](uint32_t&) -> Ref<IResultat> {
    if (++vus == 1) RefuserOperation("refus");
    return nullptr;
  });
  EXPECT_THROW(service->Supprimer(c), EResultat);
  EXPECT_EQ(Libelle(c), "Annuel");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  // In an array: the refused calendar in error, the other deleted.
  vus = 0;
  // c comes first in the array and meets the refusal; d is the second call and goes through.
  Ref<IResultat> r = service->SupprimerTableau({c, d}, OOT_ContinuerSiErreur);
  // "Annuel" is the label of c, still there, and "-" stands for the deleted d.
  EXPECT_EQ(Libelle(c) + Libelle(d), "Annuel-");
  auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 1);
  EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), c);
}

TEST_F(ServiceCalendrier, ARaiseMidwayThroughTheCascadeLeavesTheWrittenBaseAsItWas) {
  uint32_t c = 0;
  service->Creer("Annuel", 0, c);
  const uint32_t a = Classe("6A", c);
  Classe("6B", c);
  // The whole base as written, so that the last check also covers tables the test does not look at
  // one by one.
  const std::string avant = EcrireBaseModele(*base);
  // The first class really moves, as the resource service would move it;
  // the second is refused.
  int vus = 0;
  // Both calls read class a. On the second one it already has the default calendar, which proves
  // that the first move was really written before the refusal.
  faussesRessources->Repondre("ModifierCalendrier", [&](uint32_t&) -> Ref<IResultat> {
    TypeRessourceMemoire r;
    EXPECT_TRUE(ressources->GetArticle(a, &r));
    if (++vus == 2) {
      EXPECT_EQ(r.Eleves.Calendrier, parDefaut);
      RefuserOperation("refus");
    }
    r.Eleves.Calendrier = parDefaut;
    return Ref<IResultat>(ressources->ModifierArticle(a, &r));
  });
  EXPECT_THROW(service->Supprimer(c), EResultat);
  // Without this count the test could pass on a raise that came before the first move, with
  // nothing to undo.
  EXPECT_EQ(vus, 2);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  EXPECT_EQ(Libelle(c), "Annuel");
  TypeRessourceMemoire r;
  ASSERT_TRUE(ressources->GetArticle(a, &r));
  // The move written by the first call has been undone together with the deletion.
  EXPECT_EQ(r.Eleves.Calendrier, c);
  // Compared inside EXPECT_TRUE, so a failure does not print the two whole bases.
  EXPECT_TRUE(EcrireBaseModele(*base) == avant);
}

}  // namespace
}  // namespace tq

// The road of a change, end to end: the stand-in started as a program on a
// generated planning, a data client and base 0 wired as the web-service
// host wires them; the hosted planning read into base 0, its services
// connected, called, and the commands they make applied to base 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilites.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/tests/substitut_heberge_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "services/framework/connexion_services.h"
#include "services/framework/invocation.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_ressource.h"
#include "tools/serveur_substitut/planning_heberge.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq {
namespace {

using namespace essai;

class ServicesHeberges : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationClientHeberge::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
    AjouterSuperviseurGenerateur();
  }
  void TearDown() override {
    SetNumeroServeurCourant(0);
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  static std::string Libelle(TNetCalendrier* t, uint32_t article) {
    TypeCalendrierMemoire c{};
    return t->GetArticle(article, &c) ? LibelleCalendrier(c) : "";
  }

  TSupNetBase* base = nullptr;
};

TEST_F(ServicesHeberges, AChangeMadeOnTheHostedPlanningComesBackToBaseZero) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));

  // 1. Loading: the first table offers the session service alone; the
  // second, of the identification it gives, the planning's services.
  {
    Ref<IInvocateurService> defaut = CreerInvocateurServiceParDefaut(admin.interlocuteur, 4);
    TypeTableauProxies table = LireTableauProxiesServeur(defaut);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]->GuidService(), kGuidServiceSession);
    for (auto* p : table) p->Liberer();
  }
  ASSERT_NO_FATAL_FAILURE(admin.Charger(base));
  auto* calendriers = TableEntiteDe<TNetCalendrier>(base);
  ASSERT_NE(calendriers->NumeroCalendrierParDefaut(), 0u);
  TListeProxiesServicesInvocables* serveur = base->ProxiesServeur();
  EXPECT_NO_THROW(serveur->ChercherProxy(IServiceCalendrier::IID));
  EXPECT_THROW(serveur->ChercherProxy(TGUID::Lire("{0EC02013-FAA4-4916-BCD2-556B43D6F34E}")), Exception);
  EXPECT_THROW(serveur->ChercherProxy(kGuidServiceSession), Exception);

  // 2. A calendar made on the stand-in: its command reached base 0 before
  // the answer, with the stand-in's IDENT.
  const uint32_t avant = calendriers->NombreArticles();
  admin.donnees.Executions.clear();
  ASSERT_TRUE(CrochetsModele().Client.CreerCalendrier);
  EXPECT_TRUE(CreerCalendrierParService("Semestre 2", 0));
  EXPECT_EQ(admin.donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
  ASSERT_EQ(calendriers->NombreArticles(), avant + 1);
  const uint32_t cree = ArticleCourantDe(calendriers);
  EXPECT_EQ(Libelle(calendriers, cree), "Semestre 2");

  // Renamed through the service.
  Ref<IServiceCalendrier> service;
  GetServiceCalendrier(service);
  ASSERT_TRUE(service);
  Ref<IResultat> r = service->ModifierLibelle(cree, "Second semestre");
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(Libelle(calendriers, cree), "Second semestre");

  const int statut = daemon.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

// The resource service over the protocol: the grouping and its relation
// with itself, made on the stand-in, arrive in base 0 as orders; an array
// rename carries the articles as IDENTs and the relation follows it.
TEST_F(ServicesHeberges, AResourceAndItsCompanionComeBackToBaseZero) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
  ASSERT_NO_FATAL_FAILURE(admin.Charger(base));
  Ref<IServiceRessource> service;
  GetServiceRessource(service);
  ASSERT_TRUE(service);
  auto* ressources = TableEntiteDe<TNetRessource>(base);
  auto* relations = TableEntiteDe<TNetRelationRessources>(base);
  const uint32_t avant = relations->NombreArticles();
  uint32_t groupe = 0;
  Ref<IResultat> r = service->CreerRessource(TypeGenreRessource::Groupe, "GRP", "Regroupement", "", 0, true, 0, groupe);
  ASSERT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  ASSERT_NE(groupe, 0u);
  EXPECT_EQ(ressources->NomDe(groupe), "Regroupement");
  EXPECT_EQ(relations->NombreArticles(), avant + 1);
  r = service->ModifierNomTableau({groupe}, "Renommé", OOT_AnnulerSiErreur);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(ressources->NomDe(groupe), "Renommé");
  std::vector<uint32_t> liste;
  ListerRelationsDeRessource(groupe, liste);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(relations->Adresse(liste[0])->Nom1.Texte(), "Renommé");
  const int statut = daemon.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

TEST_F(ServicesHeberges, ACourseMadeOnTheHostedPlanningComesBackWithItsRelationsAndProtections) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
  ASSERT_NO_FATAL_FAILURE(admin.Charger(base));
  // A generated course's subject, weeks and three resources.
  TNetCours* cours = TableCoursCourante();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  std::vector<uint32_t> ressources;
  TypeCoursMemoire modele{};
  for (uint32_t k = 1; k <= 2 * cours->NombreArticles() + 16 && ressources.size() != 3; ++k) {
    ressources.clear();
    if (!TCours::Lire(k, modele) || modele.Parente != CoursSimple) continue;
    ParcourirRelationsDuCours(relations, k, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
      ressources.push_back(r.Ressource);
      return false;
    });
  }
  ASSERT_EQ(ressources.size(), 3u);
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(modele.DomaineCours);
  Ref<IServiceCours> service;
  GetServiceCours(service);
  ASSERT_TRUE(service);

  // Every change reached base 0 before its answer.
  admin.donnees.Executions.clear();
  uint32_t cree = 0;
  Ref<IResultat> r = service->Creer(modele.Matiere, modele.Duree, ressources, TDomaineDynArray(3, semaines), false,
                                    semaines, semaines, static_cast<int32_t>(modele.NombreSemaines), false, false,
                                    cree);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  ASSERT_TRUE(TCours::Existe(cree));
  EXPECT_FALSE(admin.donnees.Executions.empty());
  std::vector<uint32_t> lues;
  ParcourirRelationsDuCours(relations, cree, 0, [&](uint32_t, const TypeRelationCoursMemoire& rel) {
    lues.push_back(rel.Ressource);
    return false;
  });
  std::sort(lues.begin(), lues.end());
  std::sort(ressources.begin(), ressources.end());
  EXPECT_EQ(lues, ressources);

  r = service->CreerProtection(cree, TypeGenreAdministre::Grp, "Modification");
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  std::vector<uint32_t> protections;
  ListerProtectionsCours(cree, protections);
  EXPECT_EQ(protections.size(), 1u);

  // The out value travels back with the answer.
  TypeResultatModificationDisponibilite dispo = RMI_Erreur;
  r = service->AjouterUneDisponibilite(cree, GRVoeu, semaines, 0, 0, 0, 1, dispo);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(dispo, RMI_OK);
  std::vector<uint32_t> disponibilites;
  ListerDisponibilitesDe(TableDisponibilitesCoursCourante(), cree, -1, true, TypeDomaine{}, disponibilites);
  EXPECT_EQ(disponibilites.size(), 1u);
  // A refusal comes back raised, nothing changed.
  EXPECT_THROW(service->Creer(modele.Matiere, 2, {ressources[0]}, {}, false, semaines, semaines, 1, false, false, cree),
               EResultat);

  const int statut = daemon.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

}  // namespace
}  // namespace tq

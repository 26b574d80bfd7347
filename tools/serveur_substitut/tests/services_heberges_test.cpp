// The road of a change, end to end: the stand-in started as a program on a
// generated planning, a data client and base 0 wired as the web-service
// host wires them; the hosted planning read into base 0, its services
// connected, called, and the commands they make applied to base 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "services/framework/connexion_services.h"
#include "services/framework/invocation.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_ressource.h"
#include "tools/serveur_substitut/planning_heberge.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"
#include "tools/serveur_substitut/tests/substitut_heberge_essai.h"

namespace tq {
namespace {

using namespace essai;

// The test process's bases are timetable bases, as the host's are.
class TApplicationClientHeberge : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationClientHeberge, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return CreerBaseHebergee(index); }
};

// The data client, with the orders of the server it runs logged.
class TClientDonneesHeberge : public TWzClientDonnees {
 public:
  std::vector<std::string> Executions;

 protected:
  void AvantExecutionOrdre(TOrdreReseau* o) override { Executions.push_back(o->ClassName()); }
};

// One data client logged in on the hosted planning, base 0 loaded from the
// base stream and connected to the services.
class TClientHeberge {
 public:
  explicit TClientHeberge(uint16_t port) {
    donnees.SetGenreApplication(GP_ServiceWeb);
    donnees.SetNomApplication(TypeNomApplication::DepuisTexte("TQ"));
    donnees.SetKeepSocketTcpAlive(true);
    donnees.ConnexionTcpAutomatique = true;
    donnees.OnVerifierVersionServeur = [](const TypeVersion&) { return true; };
    donnees.SurReponseLogin = [this](int32_t, uint32_t, TypeStatutConnection, TypeResultatReponseLogin r) {
      resultatLogin = r;
      ++logins;
    };
    donnees.SetAdresseIpServeur("127.0.0.1");
    donnees.SetPortTcpServeur(std::to_string(port));
  }
  ~TClientHeberge() {
    if (GetInterlocuteurServeur() == interlocuteur) TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
    if (interlocuteur) interlocuteur->Liberer();
  }

  bool Loguer(const std::string& identifiant, const std::string& mdp) {
    donnees.Activer({TModeCommunication::Tcp});
    if (!AttendreQue([&] { return donnees.NumeroProfilServeur() != 0; }) || !donnees.DemanderProfilsServeurs())
      return false;
    SetNumeroServeurCourant(1);
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(identifiant));
    donnees.Identifier(donnees.GetIdentConnexion(), CrypterIdentifiant(identifiant), CrypterMotDePasse(mdp),
                       CrypterIdentifiant(""), CrypterMotDePasse(""));
    if (!AttendreQue([&] { return logins > 0; }) || resultatLogin != LoginOk) return false;
    interlocuteur = Nouveau<TInterlocuteurServeur>(&donnees, 0);
    return true;
  }

  // Base 0 read from the base stream, the services connected while the
  // stream is handled (as the host does), then the user information.
  void Charger(TSupNetBase* base) {
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(interlocuteur);
    donnees.SurLireStream = [this, base](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
      if (genre != StreamBase) {
        infos = true;
        return true;
      }
      TBinaryFormatter f(flux, false, nullptr);
      Ref<IResultat> lu(base->Lire(&f, nullptr));
      if (lu && lu->EstErreur()) erreur = TexteResultatDetaille(lu.get());
      try {
        ConnecterServicesServeur(base, 4);
      } catch (const std::exception& e) {
        erreur += e.what();
      }
      donnees.DemanderFlux(StreamInfosUtilisateur);
      return true;
    };
    donnees.DemanderFlux(StreamBase);
    ASSERT_TRUE(AttendreQue([&] { return infos; }));
    EXPECT_EQ(erreur, "");
  }

  TClientDonneesHeberge donnees;
  TInterlocuteurServeur* interlocuteur = nullptr;
  int logins = 0;
  TypeResultatReponseLogin resultatLogin = ConnexionRefusee;
  bool infos = false;
  std::string erreur;
};

class ServicesHeberges : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationClientHeberge::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
    // The generator's records name their owner, the supervisor.
    TBaseUtilisateurs& b = BaseUtilisateurs();
    if (!b.ChercherSuperviseur()) {
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      u.Numero = 1;
      u.Identifiant = CrypterIdentifiant(kIdentifiantSuperviseur);
      u.Genre = GU_Superviseur;
      b.AjouterUtilisateur(u);
    }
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

}  // namespace
}  // namespace tq

// The road of a change, end to end: the stand-in started as a program on a
// generated planning, a data client and base 0 wired as the web-service
// host wires them; the hosted planning read into base 0, its services
// connected, called, and the commands they make applied to base 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat_base.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/reference_python.h"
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
#include "net/ordres/ordre_declencher_exception.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/tests/substitut_heberge_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "services/framework/connexion_services.h"
#include "services/framework/invocation.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_parametres_statut_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "replica/parameters/parametres_statut_professeur.h"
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

// The result an operation returned or raised.
template <class F>
Ref<IResultat> ResultatLeve(F&& f) {
  try {
    return f();
  } catch (EResultat& e) {
    return e.GetResultat();
  }
}

// The result a refusal carried from the other side.
IResultat* Porte(const Ref<IResultat>& r) {
  auto* enveloppe = dynamic_cast<TWrapperResultat*>(r.get());
  return enveloppe ? enveloppe->Resultat().get() : r.get();
}

std::string HexaOctets(const std::string& s) { return BinaireVersHexa(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// One invocation request (hex, as invocation.py writes it) sent as it is by
// a raw client; the answer's class and, decoded, its processing result.
std::pair<std::string, std::string> EnvoyerBrut(TClientSubstitutEssai& c, const std::string& hexa) {
  std::vector<uint8_t> octets(hexa.size() / 2);
  std::string majuscules = hexa;
  for (char& x : majuscules) x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
  if (!HexaVersBinaire(majuscules, octets.data(), octets.size())) return {"(not hex)", hexa};
  const size_t avant = c.Reponses.size();
  const std::string nom = majuscules.starts_with("170000005443") ? "TCommandeReseauComposee" : "TOrdreInvocationService";
  c.Tcp().EnvoyerOrdreReseau(c.Adresse(), nom, static_cast<uint32_t>(octets.size()), octets.data(), 0);
  if (!AttendreQue([&] { return c.Reponses.size() > avant; })) return {"(no answer)", ""};
  const std::vector<uint8_t>& d = c.DonneesReponses[avant];
  if (c.Reponses[avant] != "TOrdreInvocationService") return {c.Reponses[avant], ""};
  const std::vector<std::string> l =
      LignesPython("invocation.py", "--lire-reponse", std::string(d.begin(), d.end()), "services/tests/tools");
  return {c.Reponses[avant], l.empty() ? "" : l[0]};
}

std::string Invocation(const std::string& arguments) {
  const std::vector<std::string> l = LignesPython("invocation.py", arguments, "", "services/tests/tools");
  return l.size() == 1 ? l[0] : "";
}

std::string TexteGuid(const TGUID& g) { return "'" + g.VersChaine() + "'"; }

TEST_F(ServicesHeberges, TheRoadOfAChangeFromTheStandInToBaseZero) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  auto* calendriers = TableEntiteDe<TNetCalendrier>(base);
  uint32_t identCree = 0;
  {
    TClientHeberge admin(daemon.Donnees);
    ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
    TClientSubstitutEssai lecteur;
    lecteur.GarderOrdres();
    ASSERT_TRUE(lecteur.Connecter(daemon.Donnees));
    ASSERT_EQ(lecteur.Loguer("LECTEUR", "lecture").second, LoginOk);

    // 1. Loading: the first table offers the session service alone; the
    // identification it gives is the planning's; the second table holds
    // the planning's services, not the management proxy.
    {
      Ref<IInvocateurService> defaut = CreerInvocateurServiceParDefaut(admin.interlocuteur, 4);
      TypeTableauProxies table = LireTableauProxiesServeur(defaut);
      ASSERT_EQ(table.size(), 1u);
      EXPECT_EQ(table[0]->GuidService(), kGuidServiceSession);
      for (auto* p : table) p->Liberer();
      Ref<IInvocateurService> propre = OuvrirInvocateurServeur(admin.interlocuteur, 4);
      const TGUID id = dynamic_cast<TNetInvocateurService*>(propre.get())->Identification();
      EXPECT_NE(id, TGUID{});
      EXPECT_NE(id, kIdentificationServicesParDefaut);
    }
    ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
    ASSERT_NE(calendriers->NumeroCalendrierParDefaut(), 0u);
    TListeProxiesServicesInvocables* serveur = base->ProxiesServeur();
    EXPECT_NO_THROW(serveur->ChercherProxy(IServiceCalendrier::IID));
    EXPECT_THROW(serveur->ChercherProxy(TGUID::Lire("{0EC02013-FAA4-4916-BCD2-556B43D6F34E}")), Exception);
    EXPECT_THROW(serveur->ChercherProxy(kGuidServiceSession), Exception);

    // 2. A calendar made on the stand-in: its command reached base 0 before
    // the answer, and the other logged-in client of the planning.
    const uint32_t avant = calendriers->NombreArticles();
    admin.donnees.Executions.clear();
    ASSERT_TRUE(CrochetsModele().Client.CreerCalendrier);
    EXPECT_TRUE(CreerCalendrierParService("Semestre 2", 0));
    EXPECT_EQ(admin.donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
    ASSERT_EQ(calendriers->NombreArticles(), avant + 1);
    const uint32_t cree = ArticleCourantDe(calendriers);
    EXPECT_EQ(Libelle(calendriers, cree), "Semestre 2");
    ASSERT_TRUE(calendriers->GetIdentArticle(cree, identCree));
    ASSERT_TRUE(AttendreQue([&] { return lecteur.OrdresRecus.size() == 1; }));
    EXPECT_EQ(lecteur.OrdresRecus[0].first, "TNotificationsReseau");
    EXPECT_NE(lecteur.OrdresRecus[0].second.find("TCOMMANDEMODIFICATIONARTICLE"), std::string::npos) << HexaOctets(lecteur.OrdresRecus[0].second);
    // Renamed through the service.
    Ref<IServiceCalendrier> service;
    GetServiceCalendrier(service);
    ASSERT_TRUE(service);
    admin.donnees.Executions.clear();
    Ref<IResultat> r = service->ModifierLibelle(cree, "Second semestre");
    EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
    EXPECT_EQ(Libelle(calendriers, cree), "Second semestre");
    EXPECT_EQ(admin.donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
    ASSERT_TRUE(AttendreQue([&] { return lecteur.OrdresRecus.size() == 2; }));

    // 3. The consultation user's creation is refused on the stand-in, and
    // the default calendar's label on ours; nothing changes anywhere.
    {
      Possede<TListeProxiesServicesInvocables> liste(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
      ChargerProxiesServeur(liste.get(), OuvrirInvocateurServeur(lecteur.Interlocuteur(), 4));
      Ref<IServiceCalendrier> consultation;
      GetServiceCalendrierDeListe(liste.get(), consultation);
      ASSERT_TRUE(consultation);
      uint32_t numero = 0;
      Ref<IResultat> refus = ResultatLeve([&] { return consultation->Creer("Semestre 3", 0, numero); });
      ASSERT_TRUE(refus);
      EXPECT_TRUE(dynamic_cast<TResultatBaseDroitsInsuffisants*>(Porte(refus))) << TexteResultatDetaille(refus.get());
      Ref<IResultat> parDefaut =
          ResultatLeve([&] { return service->ModifierLibelle(calendriers->NumeroCalendrierParDefaut(), "Autre"); });
      EXPECT_TRUE(dynamic_cast<TResultatBaseArticleParDefaut*>(Porte(parDefaut)))
          << TexteResultatDetaille(parDefaut.get());
    }
    EXPECT_EQ(calendriers->NombreArticles(), avant + 1);

    // 4. A teacher-status setting: its "MP" applies to base 0.
    {
      Ref<IServiceParametresStatutProfesseur> statut;
      GetServiceParametresStatutProfesseur(statut);
      ASSERT_TRUE(statut);
      const int32_t seuil = base->ParametresStatutProfesseur()->SeuilHSS() + 3;
      admin.donnees.Executions.clear();
      Ref<IResultat> fait = statut->ModifierSeuilHSS(seuil);
      EXPECT_EQ(admin.donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
      EXPECT_FALSE(fait && fait->EstErreur()) << TexteResultatDetaille(fait.get());
      EXPECT_EQ(base->ParametresStatutProfesseur()->SeuilHSS(), seuil);
    }
    ASSERT_TRUE(AttendreQue([&] { return lecteur.OrdresRecus.size() == 3; }));
    EXPECT_NE(lecteur.OrdresRecus[2].second.find("TCOMMANDEMODIFICATIONPARAMETREBASE"), std::string::npos) << HexaOctets(lecteur.OrdresRecus[2].second);

    // 5. Damaged or refused requests, sent as they are: one exception
    // answer each, nothing changed or broadcast, the connection kept.
    TClientSubstitutEssai tiers;
    tiers.GarderOrdres();
    ASSERT_TRUE(tiers.Connecter(daemon.Donnees));
    ASSERT_EQ(tiers.Loguer("ADMIN", "admin").second, LoginOk);
    TGUID planning{};
    {
      Ref<IInvocateurService> propre = OuvrirInvocateurServeur(admin.interlocuteur, 4);
      planning = dynamic_cast<TNetInvocateurService*>(propre.get())->Identification();
    }
    const std::string cal = TexteGuid(IServiceCalendrier::IID);
    const std::string ident = std::to_string(identCree);
    auto appel = [](const std::string& valeurs) { return Invocation("--appel " + valeurs); };
    const std::string libelle = appel("cardinal=" + ident + " chaine=Refus");
    // Before its own session, the planning's identification is another
    // connection's.
    EXPECT_EQ(EnvoyerBrut(tiers, Invocation("--requete " + TexteGuid(planning) + " " + cal + " 5 " + libelle)).first,
              "TOrdreDeclencherException");
    {
      Ref<IInvocateurService> propre = OuvrirInvocateurServeur(tiers.Interlocuteur(), 4);
      EXPECT_EQ(dynamic_cast<TNetInvocateurService*>(propre.get())->Identification(), planning);
    }
    const std::string id = TexteGuid(planning) + " ";
    const struct {
      const char* cas;
      std::string requete;
    } refuses[] = {
        {"unknown identification", "--requete '{01234567-89AB-CDEF-0123-456789ABCDEF}' " + cal + " 5 " + libelle},
        {"unknown service", "--requete " + id + "'{01234567-89AB-CDEF-0123-456789ABCDEF}' 3 " + libelle},
        {"method 2", "--requete " + id + cal + " 2 " + libelle},
        {"method 999", "--requete " + id + cal + " 999 " + libelle},
        {"truncated", "--requete " + id + cal + " 5 " + appel("cardinal=" + ident)},
        {"raw of 2 bytes", "--requete " + id + cal + " 7 " + appel("cardinaux=" + ident + " brut=0000")},
        {"option 7", "--requete " + id + cal + " 7 " + appel("cardinaux=" + ident + " brut=07")},
        {"count beyond the bytes", "--requete " + id + cal + " 7 " + appel("cardinal=1000 cardinal=" + ident)},
        {"another class", "--requete " + id + cal + " 4 " + appel("cardinal=" + ident + " objet=TERREUR:00")},
        {"unknown IDENT", "--requete " + id + cal + " 5 " + appel("cardinal=987654 chaine=Refus")},
        {"inside a composed command", "--requete " + id + cal + " 5 " + libelle + " --composee"},
    };
    for (const auto& c : refuses) {
      SCOPED_TRACE(c.cas);
      const std::string hexa = Invocation(c.requete);
      ASSERT_FALSE(hexa.empty());
      const auto [classe, reponse] = EnvoyerBrut(tiers, hexa);
      EXPECT_EQ(classe, "TOrdreDeclencherException") << reponse;
    }
    // Nor before a login, nor on the controller.
    const std::string hexa = Invocation("--requete " + id + cal + " 5 " + libelle);
    {
      TClientSubstitutEssai anonyme;
      ASSERT_TRUE(anonyme.Connecter(daemon.Donnees));
      EXPECT_EQ(EnvoyerBrut(anonyme, hexa).first, "TOrdreDeclencherException");
      TClientSubstitutEssai controleur;
      ASSERT_TRUE(controleur.Connecter(daemon.Controleur));
      ASSERT_EQ(controleur.Loguer("ADMIN", "admin").second, LoginOk);
      EXPECT_EQ(EnvoyerBrut(controleur, hexa).first, "TOrdreDeclencherException");
    }
    EXPECT_TRUE(tiers.Composant().EstTcpActif());
    EXPECT_EQ(Libelle(calendriers, cree), "Second semestre");
    EXPECT_EQ(calendriers->NombreArticles(), avant + 1);
    EXPECT_TRUE(tiers.OrdresRecus.empty());
    EXPECT_EQ(lecteur.OrdresRecus.size(), 3u);
  }

  // 6. Stopped and started again: the planning kept the calendar.
  const int statut = daemon.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  ASSERT_TRUE(daemon.Demarrer());
  ASSERT_EQ(Ref<IResultat>(LibererNetBaseApplication(0)), nullptr);
  base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
  ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
  calendriers = TableEntiteDe<TNetCalendrier>(base);
  uint32_t article = 0;
  ASSERT_TRUE(calendriers->ChercherArticleIdent(identCree, article));
  EXPECT_EQ(Libelle(calendriers, article), "Second semestre");
}

// Once changed, the planning is saved while the server runs.
TEST_F(ServicesHeberges, AChangedPlanningIsSavedWhileTheServerRuns) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer(200, {"--sauvegarde", "1"}));
  const std::string avant = ContenuFichier(daemon.Planning());
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
  ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
  EXPECT_TRUE(ContenuFichier(daemon.Planning()) == avant);
  EXPECT_TRUE(CreerCalendrierParService("Trimestre 4", 0));
  // Nothing on the run loop tells of the file: look at it every 100 ms.
  bool change = false;
  for (int essai = 0; essai < 200 && !change; ++essai) {
    bool tic = false;
    TKrwTimer t;
    t.SetInterval(100);
    t.SetOnTimer([&](TObject*) { tic = true; });
    AttendreQue([&] { return tic; });
    change = ContenuFichier(daemon.Planning()) != avant;
  }
  EXPECT_TRUE(change);
  const int statut = daemon.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

TEST_F(ServicesHeberges, ACourseMadeOnTheHostedPlanningComesBackWithItsRelationsAndProtections) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
  ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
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

// A placement on part of a course's weeks splits it on the stand-in: the
// split, the placement and the compaction reach base 0 as one batch of
// orders before the answer; its children unplaced, the family is one course
// again.
TEST_F(ServicesHeberges, APartPlacementOnTheStandInComesBackAsOneBatch) {
  TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  TClientHeberge admin(daemon.Donnees);
  ASSERT_TRUE(admin.Loguer("ADMIN", "admin"));
  ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
  TNetCours* cours = TableCoursCourante();
  uint32_t c = 0;
  TypeCoursMemoire m{};
  for (uint32_t k = 1; k <= 2 * cours->NombreArticles() + 16 && !c; ++k)
    if (TCours::Lire(k, m) && m.Parente == CoursSimple &&
        std::popcount(m.DomaineCours.Bits & kSemainesValides) >= 2 && m.NombreSemaines >= 2)
      c = k;
  ASSERT_NE(c, 0u);
  // Its first week alone, at the first place, forced.
  const TypeDomaine premiere{m.DomaineCours.Bits & (~m.DomaineCours.Bits + 1)};
  const TypeDomaineHebdomadaire semaine = DomaineVersHebdomadaire(premiere);
  Ref<IServiceCours> service;
  GetServiceCours(service);
  ASSERT_TRUE(service);
  admin.donnees.Executions.clear();
  uint32_t dest = 0;
  Ref<IResultat> r = service->ModifierPlaceSurDomaine(c, dest, 0, Pose, semaine, true, true, false, 0, semaine);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(admin.donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
  ASSERT_TRUE(TCours::Lire(c, m));
  EXPECT_EQ(m.Parente, CoursPere);
  ASSERT_EQ(TCours::GetCoursFils(c).size(), 2u);
  TypeCoursMemoire place{};
  ASSERT_TRUE(TCours::Lire(dest, place));
  EXPECT_EQ(place.Parente, CoursFils);
  EXPECT_EQ(place.Etat, Pose);
  EXPECT_EQ(place.DomaineCours.Bits, premiere.Bits);

  admin.donnees.Executions.clear();
  std::vector<uint32_t> tetes;
  r = service->DepositionnerTableau({c}, 0, DomaineVersHebdomadaire(TypeDomaine{kSemainesValides}), tetes,
                                    OOT_ContinuerSiErreur);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(admin.donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
  EXPECT_EQ(tetes, std::vector<uint32_t>{c});
  ASSERT_TRUE(TCours::Lire(c, m));
  EXPECT_EQ(m.Parente, CoursSimple);
  EXPECT_FALSE(TCours::Existe(dest));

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
  ASSERT_TRUE(admin.Charger(base)) << admin.erreur;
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

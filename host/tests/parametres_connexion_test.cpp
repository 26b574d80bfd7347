/*
 * Checks how the connection settings of the two clients are chosen, validated, stored and turned
 * back into a command line. Values start from the components, are overlaid by the registry, and a
 * command-line set copies that result before reading its own options. The fixture points the
 * global registry locations, command line and message presenter at its own data, and TearDown must
 * put them back or later tests would inherit them. The last tests follow an applied set to the
 * front window and check what the module registers for its lifetime.
 */
#include "host/client/parametres_connexion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "host/client/fiche_net_client.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/tests/serveur_hote_essai.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/transport/communication_udp.h"
#include "platform/dossiers/programme.h"
#include "platform/service/service_control_manager.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

using V = std::vector<std::string>;

// Both clients with the module's ports, a registry of the test's, the
// command line restored and the message boxes recorded.
struct ParametresConnexion : ::testing::Test {
  // The current locations and command line are saved before anything is replaced, because both are
  // process-wide and TearDown has nothing else to restore them from.
  void SetUp() override {
    ancien = EmplacementsRegistre();
    ancienneLigne = LigneDeCommande();
    DefinirEmplacementsRegistre({d.Chemin() + "/machine.xml", "", d.Chemin() + "/utilisateur.xml"});
    registre.SetRacine(TFicheVrexPrincipal::kRacine);
    // The list type is spelled out because the two addresses have different types, and a plain
    // braced list could not deduce a common TWzClient*.
    for (TWzClient* c : std::initializer_list<TWzClient*>{&licences, &donnees}) {
      c->SetPortUdpServeur("49300");
      c->SetPortTcpServeur("49300");
    }
    // The lambda captures the fixture, so it must be uninstalled before the fixture is destroyed;
    // TearDown does that first. The text arrives as a view and is copied into messages, and the
    // returned kResultatOk answers the box without a user.
    InstallerPresentationMessage([this](bool, std::string_view texte, std::string_view, TGenreMessage,
                                        TBoutonsMessage, IControle*, int, int, int, bool) {
      messages.emplace_back(texte);
      return kResultatOk;
    });
  }
  void TearDown() override {
    InstallerPresentationMessage(nullptr);
    DefinirLigneDeCommande(ancienneLigne);
    DefinirEmplacementsRegistre(ancien);
  }
  // The registry set as the module makes it: initialised, then read.
  std::unique_ptr<TParametresReseauClientTqRegistre> LireRegistre() {
    // The front window is passed as null: the tests that use this helper look only at the set and
    // the two components.
    auto r = std::make_unique<TParametresReseauClientTqRegistre>(&licences, &donnees, nullptr, registre);
    r->Initialiser();
    r->Lire();
    return r;
  }
  // Reads a command line on top of an existing set. The arguments are taken by value, so adding
  // the program name in front leaves the caller's list as it was.
  std::unique_ptr<TParametresReseauClientTqLigneDeCommande> LireLigne(const TParametresReseauClientTq& source,
                                                                      V arguments) {
    arguments.insert(arguments.begin(), "tq_service_web");
    DefinirLigneDeCommande(arguments);
    auto l = std::make_unique<TParametresReseauClientTqLigneDeCommande>(&licences, &donnees, nullptr);
    // Copier has to come before Lire: options absent from the line keep the source's values. With
    // only "-CU 50001", for example, the address is still the "localhost" of the registry set.
    l->Copier(source);
    l->Lire();
    return l;
  }
  // Writes the same three values into one hive, so a test can give both hives rival contents that
  // differ only in date and address. Anything other than Machine goes to the user hive.
  void EcrireConnexion(TRucheRegistre ruche, const std::string& date, int mode, const std::string& adresse) {
    TRegistre r;
    r.SetRacine(std::string(TFicheVrexPrincipal::kRacine) + "\\Connexion");
    if (ruche == TRucheRegistre::Machine) {
      r.EcrireChaineMachine("Derniere Sauvegarde", date);
      r.EcrireEntierMachine("Mode Connexion Serveur", mode);
      r.EcrireChaineMachine("Adresse IP du Serveur", adresse);
    } else {
      r.EcrireChaineUtilisateur("Derniere Sauvegarde", date);
      r.EcrireEntierUtilisateur("Mode Connexion Serveur", mode);
      r.EcrireChaineUtilisateur("Adresse IP du Serveur", adresse);
    }
  }

  // Declared first, so it is destroyed last, after the registry object and the clients.
  TDossierTemporaire d{"parametres_connexion"};
  TEmplacementsRegistre ancien;
  std::vector<std::string> ancienneLigne, messages;
  TRegistre registre;
  TWzClientLicences licences;
  TWzClientDonnees donnees;
};

TEST_F(ParametresConnexion, CommandLineReaderStopsAtTheDoubleDashAndHandsOutCodePage1252) {
  DefinirLigneDeCommande(V{"prog", "-P", "Caf\xc3\xa9", "/X", "--", "-Y", "y"});
  // Counted are "-P", the name and "/X": the program name is left out and "--" ends the count.
  // Index 2 is therefore the name, its two UTF-8 bytes c3 a9 now the single byte e9, and index 4,
  // the "--" itself, reads as empty.
  EXPECT_EQ(TCmdLine::GetNombreParametres(), 3);
  EXPECT_EQ(TCmdLine::GetParametre(2), "Caf\xe9");
  EXPECT_EQ(TCmdLine::GetParametre(4), "");
  // A preset value shows that a failed LireOption leaves its output alone. "Y" fails because it
  // stands after "--", and "p" because option letters are case-sensitive.
  std::string v = "gardee";
  EXPECT_FALSE(TCmdLine::LireOption("Y", v));
  EXPECT_FALSE(TCmdLine::LireOption("p", v));
  EXPECT_EQ(v, "gardee");
  // The last option's value lies beyond the count.
  EXPECT_TRUE(TCmdLine::LireOption("X", v));
  // "X" is found as the third parameter, so the value is overwritten even though there is none to
  // give: found with an empty value differs from not found.
  EXPECT_EQ(v, "");
  DefinirLigneDeCommande(V{"prog"});
  EXPECT_EQ(TCmdLine::GetNombreParametres(), 0);
}

TEST_F(ParametresConnexion, CommandLineChoosesTheRoadOverTheRegistrySet) {
  // One command line and the set it must give. donnee tells whether the line counts as giving a
  // connection; directe selects the server's route over the controller's.
  struct Cas {
    V arguments;
    bool donnee;
    std::string planning;
    bool directe, rechercheUdp;
    std::string adresse, port;  // of the road in use
  };
  // The literal is cut before the final "e" because a hexadecimal escape takes every hex digit
  // that follows; "\xa9e" would be read as one oversized character.
  const std::string acc = "Lyc\xc3\xa9" "e";
  // A single argument is a planning name whatever it looks like, even "-P". With "-P name" alone
  // the line sets the name but does not count as given. Any server option wins over the
  // controller's, and "-CT" wins over "-CU": "-CU 50001 -CT 50002" gives TCP on 50002 with the UDP
  // search off.
  for (const Cas& c : {
           Cas{{"Planning A"}, true, "Planning A", false, true, "localhost", "49300"},
           Cas{{acc}, true, "Lyc\xe9" "e", false, true, "localhost", "49300"},
           Cas{{"Planning A", "--", "-ST", "1"}, true, "Planning A", false, true, "localhost", "49300"},
           Cas{{"-P", "Planning A"}, false, "Planning A", false, true, "localhost", "49300"},
           Cas{{"-P"}, true, "-P", false, true, "localhost", "49300"},
           Cas{{"-p", "Planning A", "x"}, false, "", false, true, "localhost", "49300"},
           Cas{{"-P", "X", "--", "-ST", "50003"}, false, "X", false, true, "localhost", "49300"},
           Cas{{"-P", "X", "-CU", "50001"}, true, "X", false, true, "localhost", "50001"},
           Cas{{"-CU", "50001", "-CT", "50002"}, true, "", false, false, "localhost", "50002"},
           Cas{{"/CT", "50002", "-CA", "10.0.0.2", "-P", "X"}, true, "X", false, false, "10.0.0.2", "50002"},
           Cas{{"-CU", "50001", "-ST", "50003"}, true, "", true, true, "localhost", "50003"},
           Cas{{"-ST", "50003", "-SA", "10.0.0.3", "-CT", "50002", "-CA", "h"}, true, "", true, false, "10.0.0.3",
               "50003"},
       }) {
    const std::string quoi = ::testing::PrintToString(c.arguments);
    auto registre = LireRegistre();
    auto l = LireLigne(*registre, c.arguments);
    EXPECT_EQ(l->DonneeEnLigneDeCommande(), c.donnee) << quoi;
    EXPECT_EQ(l->NomPlanning(), c.planning) << quoi;
    EXPECT_EQ(l->GetConnexionDirecte(), c.directe) << quoi;
    const TParametresConnexionClient& route = c.directe ? l->Serveur() : l->Controleur();
    EXPECT_EQ(l->Controleur().GetRechercheUdp(), c.rechercheUdp) << quoi;
    EXPECT_EQ(route.GetAdresseIpServeur(), c.adresse) << quoi;
    // The UDP port matters only when the controller is searched for. In the "-CU 50001 -ST 50003"
    // case the search flag stays true, but the route is direct, so the TCP port 50003 is the one
    // compared.
    const bool udp = c.rechercheUdp && !c.directe;
    EXPECT_EQ(udp ? route.GetPortUdpServeur() : route.GetPortTcpServeur(), c.port) << quoi;
    // A given set reached the components; otherwise they hold the registry's.
    TWzClient& client = c.directe ? static_cast<TWzClient&>(donnees) : licences;
    EXPECT_EQ(udp ? client.PortUdpServeur() : client.PortTcpServeur(), c.donnee ? c.port : "49300")
        << quoi;
    // False for every line, although a set read from an empty registry has it true, so the
    // command-line set does not carry this setting over from its source.
    EXPECT_FALSE(l->VerrouillageAutomatique()) << quoi;
  }
}

TEST_F(ParametresConnexion, PortsAnalyseByNumberOrServiceName) {
  // Expected codes: 0 for 49152 to 65535, 3 for a real port below that, 2 for a number outside 1
  // to 65535, 1 for text that is neither a number nor a known service. A service name is graded by
  // its number, so "http" gives 80 and code 3.
  struct Cas {
    std::string texte;
    TProtocolePort protocole;
    int code;
    int32_t port;
  };
  for (const Cas& c : {Cas{"0", TProtocolePort::Tcp, 2, 0}, Cas{"70000", TProtocolePort::Tcp, 2, 70000},
                       Cas{"-5", TProtocolePort::Udp, 2, -5}, Cas{"99999999999999999999", TProtocolePort::Tcp, 2, -1},
                       Cas{"80", TProtocolePort::Tcp, 3, 80}, Cas{"49151", TProtocolePort::Udp, 3, 49151},
                       Cas{"49152", TProtocolePort::Udp, 0, 49152}, Cas{"50000", TProtocolePort::Tcp, 0, 50000},
                       Cas{"65535", TProtocolePort::Tcp, 0, 65535}, Cas{"65536", TProtocolePort::Tcp, 2, 65536},
                       Cas{"http", TProtocolePort::Tcp, 3, 80}, Cas{"domain", TProtocolePort::Udp, 3, 53},
                       Cas{"service-inconnu", TProtocolePort::Tcp, 1, 7}, Cas{"", TProtocolePort::Udp, 1, 7},
                       Cas{"80x", TProtocolePort::Tcp, 1, 7}}) {
    // Seven marks an output that was not touched: it survives code 1 only. Code 2 still stores the
    // number read, such as 70000 or -5, and -1 when the digits overflow.
    int32_t port = 7;
    EXPECT_EQ(AnalyserPort(c.texte, c.protocole, port), c.code) << c.texte;
    EXPECT_EQ(port, c.port) << c.texte;
  }
}

TEST_F(ParametresConnexion, PortCheckWarnsAndRefusesOnlyAnInvalidNumber) {
  struct Cas {
    std::string texte;
    bool valide;
    std::string message;  // a part of it; empty: no message
  };
  // Only an out-of-range number is refused. Port 80 and an unknown service name each raise a
  // message but are still accepted, while 50000 passes silently.
  for (const Cas& c : {Cas{"50000", true, ""}, Cas{"80", true, "80"}, Cas{"70000", false, "70000"},
                       Cas{"0", false, "0"}, Cas{"service-inconnu", true, "service-inconnu"}}) {
    // The recorder only appends, so it is emptied here to make the count below belong to this case
    // alone.
    messages.clear();
    EXPECT_EQ(VerifierFormatPort(c.texte, TProtocolePort::Tcp), c.valide) << c.texte;
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.texte;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.texte;
      EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
  }
}

TEST_F(ParametresConnexion, ASetIsValidWhenTheRoadInUseHasAUsablePort) {
  struct Cas {
    bool directe, rechercheUdp;
    std::string port;
    bool valide;
  };
  // Stricter on names than the format check above: an unknown service name passes there with a
  // warning but makes a set invalid here. A low port such as 80 is still usable.
  for (const Cas& c : {Cas{false, true, "50000", true}, Cas{false, true, "service-inconnu", false},
                       Cas{false, false, "80", true}, Cas{false, false, "0", false}, Cas{true, false, "70000", false},
                       Cas{true, false, "49300", true}}) {
    // Only Initialiser is called, not Lire, so each case starts without stored values and then
    // sets just the route it tests.
    TParametresReseauClientTqRegistre p(&licences, &donnees, nullptr, registre);
    p.Initialiser();
    p.SetConnexionDirecte(c.directe);
    TParametresConnexionClient& route = c.directe ? p.Serveur() : p.Controleur();
    route.SetRechercheUdp(c.rechercheUdp);
    (c.rechercheUdp ? route.SetPortUdpServeur(c.port) : route.SetPortTcpServeur(c.port));
    // The other client's bad port does not count.
    (c.directe ? p.Controleur() : p.Serveur()).SetPortTcpServeur("0");
    EXPECT_EQ(p.EstValide(), c.valide) << c.port;
  }
}

TEST_F(ParametresConnexion, TheHiveSavedLastGivesTheValues) {
  struct Cas {
    std::string dateUtilisateur, dateMachine, adresse;
  };
  // Dates are day/month/year. The later one wins, a tie goes to the machine hive, and a date that
  // cannot be read loses to any real one: 31/02/2030 does not exist, so the machine's 2001 is
  // taken, and "hier" loses in the same way.
  for (const Cas& c : {Cas{"06/02/2007 00:00:00", "05/02/2007 23:59:59", "utilisateur"},
                       Cas{"05/02/2007 23:59:59", "06/02/2007 00:00:00", "machine"},
                       Cas{"06/02/2007 10:00:00", "06/02/2007 10:00:00", "machine"},
                       Cas{"31/02/2030 00:00:00", "01/01/2001 00:00:00", "machine"},
                       Cas{"01/01/2001 00:00:00", "hier", "utilisateur"}}) {
    // Mode 2 is written to both hives, so the direct connection expected below does not depend on
    // which one wins; only the address tells them apart.
    EcrireConnexion(TRucheRegistre::Utilisateur, c.dateUtilisateur, 2, "utilisateur");
    EcrireConnexion(TRucheRegistre::Machine, c.dateMachine, 2, "machine");
    auto p = LireRegistre();
    EXPECT_EQ(p->Serveur().GetAdresseIpServeur(), c.adresse) << c.dateUtilisateur << " " << c.dateMachine;
    // Reading the set also hands it to the component: the data client already has the address
    // without a separate call to Appliquer.
    EXPECT_EQ(donnees.AdresseIpServeur(), c.adresse);
    EXPECT_TRUE(p->GetConnexionDirecte());
  }
}

TEST_F(ParametresConnexion, AnEmptyRegistryGivesTheComponentsDefaultsAndTheSetWrittenReadsBack) {
  auto p = LireRegistre();
  EXPECT_FALSE(p->GetConnexionDirecte());
  EXPECT_TRUE(p->Controleur().GetRechercheUdp());
  EXPECT_EQ(p->Controleur().GetPortUdpServeur(), "49300");
  EXPECT_EQ(p->Serveur().GetAdresseIpServeur(), "localhost");
  EXPECT_TRUE(p->VerrouillageAutomatique());
  EXPECT_TRUE(licences.ConnexionTcpAutomatique);
  EXPECT_EQ(licences.GetUdp()->DestinationRecherche, "255.255.255.255");

  // Without the UDP search by default, the controller is reached by TCP.
  TRegistre r;
  r.SetRacine(std::string(TFicheVrexPrincipal::kRacine) + "\\Connexion");
  // The switch goes in the user hive and the destination in the machine hive, and neither has a
  // save date. Both must be picked up by the next read.
  r.EcrireEntierUtilisateur("Activer Recherche UDP", 0);
  r.EcrireChaineMachine("Destination Recherche UDP", "127.0.0.1");
  p = LireRegistre();
  EXPECT_FALSE(p->Controleur().GetRechercheUdp());
  EXPECT_EQ(licences.GetUdp()->DestinationRecherche, "127.0.0.1");

  p->SetConnexionDirecte(true);
  p->Serveur().SetAdresseIpServeur("10.0.0.3");
  p->Serveur().SetPortTcpServeur("50003");
  p->Controleur().SetPortTcpServeur("50002");
  // The opposite of what the empty registry gave above, so reading false back shows that the value
  // was stored and not defaulted.
  p->SetVerrouillageAutomatique(false);
  p->Ecrire();
  auto relu = LireRegistre();
  EXPECT_TRUE(relu->GetConnexionDirecte());
  EXPECT_EQ(relu->Serveur().GetAdresseIpServeur(), "10.0.0.3");
  EXPECT_EQ(relu->Serveur().GetPortTcpServeur(), "50003");
  EXPECT_EQ(relu->Controleur().GetPortTcpServeur(), "50002");
  EXPECT_FALSE(relu->VerrouillageAutomatique());
  std::string date;
  // Ecrire stamps the machine hive with a save date. TheHiveSavedLastGivesTheValues shows why it
  // matters: without it the values just saved could lose to an older set.
  r.LireChaineMachine("Derniere Sauvegarde", "", date);
  EXPECT_GT(LireDateSauvegarde(date), LireDateSauvegarde("5/2/2007 00:00:00"));
}

TEST_F(ParametresConnexion, TheComposedOptionsGiveTheSameRoadBack) {
  struct Cas {
    bool directe, rechercheUdp;
    std::string planning, attendu;
  };
  // Only the options of the route in use are composed: -ST and -SA when direct, -CU for the
  // search, -CT and -CA for plain TCP. The name goes out in UTF-8 and quoted, with each inner
  // quote escaped and the backslash before it doubled. The trailing backslash of "fin\" is doubled
  // as well, or it would escape the closing quote.
  for (const Cas& c : {
           Cas{true, false, "Lyc\xe9" "e 2027", "-P \"Lyc\xc3\xa9" "e 2027\" -ST \"50003\" -SA \"10.0.0.3\""},
           Cas{false, true, "Planning", "-P \"Planning\" -CU \"50001\""},
           Cas{false, false, "Planning", "-P \"Planning\" -CT \"50002\" -CA \"10.0.0.2\""},
           // A name cannot add an option of its own.
           Cas{true, false, "a\\\" -ST \"1", "-P \"a\\\\\\\" -ST \\\"1\" -ST \"50003\" -SA \"10.0.0.3\""},
           Cas{false, true, "fin\\", "-P \"fin\\\\\" -CU \"50001\""},
       }) {
    TParametresReseauClientTqRegistre p(&licences, &donnees, nullptr, registre);
    p.Initialiser();
    p.SetConnexionDirecte(c.directe);
    p.Controleur().SetRechercheUdp(c.rechercheUdp);
    // Every port and address is filled in, whichever route the case uses, so an option of an
    // unused route would show up in the composed line.
    p.Controleur().SetPortUdpServeur("50001");
    p.Controleur().SetPortTcpServeur("50002");
    p.Controleur().SetAdresseIpServeur("10.0.0.2");
    p.Serveur().SetPortTcpServeur("50003");
    p.Serveur().SetAdresseIpServeur("10.0.0.3");
    const std::string ligne = p.ComposerLigneCommande(c.planning);
    EXPECT_EQ(ligne, c.attendu);

    // A set that has only been initialised: none of the ports set on p are set on it, so the route
    // has to come back from the options.
    TParametresReseauClientTqRegistre vide(&licences, &donnees, nullptr, registre);
    vide.Initialiser();
    auto l = LireLigne(vide, TServiceControlManager::DecouperParametres(ligne));
    EXPECT_EQ(l->NomPlanning(), c.planning) << ligne;
    EXPECT_EQ(l->GetConnexionDirecte(), c.directe) << ligne;
    // Composing again from what was read must give the identical text, so quoting and splitting
    // are exact inverses for these names.
    EXPECT_EQ(l->ComposerLigneCommande(l->NomPlanning()), ligne);
  }
}

TEST_F(ParametresConnexion, TheAppliedSetNamesThePlanningToTheFront) {
  TWzServeurHttp serveur{TServeurHoteEssai::Parametres()};
  auto w = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
  // The raw pointer is taken before the handler is moved into the dispatcher, which owns it from
  // then on; it is valid only as long as the server keeps that route.
  TTraitementRequeteWsdlServiceWeb* wsdl = w.get();
  serveur.Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, "wsdl", std::move(w));
  TFicheVrexPrincipal front(serveur, *wsdl, [] { return std::string(); });
  TParametresReseauClientTqRegistre p(&licences, &donnees, &front, registre);
  p.Initialiser();
  // Forty characters go in and 32 come out on the front window: the name is cut, not refused.
  p.SetNomPlanning(std::string(40, 'n'));
  p.Appliquer();
  EXPECT_EQ(front.NomPlanningTexte(), std::string(32, 'n'));
}

TEST_F(ParametresConnexion, TheModuleRegistersItsClientsAndChoosesTheSetInUse) {
  struct Cas {
    V arguments;
    const char* courant;
    bool valide;
  };
  // A name given through "-P" alone leaves the registry set in use, whereas a lone name or a
  // server option selects the command-line set. Port 0 still selects it, but the set is then
  // invalid.
  for (const Cas& c : {Cas{{"-P", "X"}, TFicheNetClient::kRegistre, true},
                       Cas{{"X"}, TFicheNetClient::kLigneDeCommande, true},
                       Cas{{"-ST", "50003", "-SA", "127.0.0.1"}, TFicheNetClient::kLigneDeCommande, true},
                       Cas{{"-ST", "0"}, TFicheNetClient::kLigneDeCommande, false}}) {
    V ligne = c.arguments;
    ligne.insert(ligne.begin(), "tq_service_web");
    DefinirLigneDeCommande(ligne);
    {
      // The module lives only inside this block. The null checks after the brace depend on that:
      // they show that its destructor withdraws the data client and both correspondents.
      TFicheNetClient module;
      const std::string quoi = ::testing::PrintToString(c.arguments);
      EXPECT_EQ(module.ParametresReseau().GetNomCourant(), c.courant) << quoi;
      EXPECT_EQ(ClientReseauDonnees(), &module.ClientDonnees());
      EXPECT_NE(TGestionnaireInterlocuteurs::GetInterlocuteurServeur(), nullptr);
      EXPECT_NE(TGestionnaireInterlocuteurs::GetInterlocuteurServeurBis(), nullptr);
      // Only the data client keeps its TCP socket alive; the licence client does not.
      EXPECT_TRUE(module.ClientDonnees().KeepSocketTcpAlive());
      EXPECT_FALSE(module.ClientLicences().KeepSocketTcpAlive());
      EXPECT_EQ(module.VerifierParametresConnexion(), c.valide) << quoi;
      // A disconnection message exists exactly when the check failed, so "-ST 0" must leave a text
      // to show.
      EXPECT_EQ(module.MessageDeconnexion().empty(), c.valide) << quoi;
      // Nothing in the registry: the module's own settings.
      EXPECT_EQ(module.ClientLicences().PortUdpServeur(), "49300");
    }
    EXPECT_EQ(ClientReseauDonnees(), nullptr);
    EXPECT_EQ(TGestionnaireInterlocuteurs::GetInterlocuteurServeur(), nullptr);
    EXPECT_EQ(TGestionnaireInterlocuteurs::GetInterlocuteurServeurBis(), nullptr);
  }
}

}  // namespace
}  // namespace tq

// The UDP discovery against servers written in Python (net/tests/tools/).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/dialogue/message.h"
#include "net/commun/octets.h"
#include "net/tests/processus_essai.h"
#include "net/transport/communication_udp.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/chemins_essai.h"

namespace tq {
namespace {

// Runs the client through one full life: it searches its own port, finds four scripted servers,
// then loses them to silence. The same client and counters serve all three phases, so the order of
// the steps matters.
TEST(TransportUdp, DecouverteEtSilence) {
  TCommunicationUdpClient c;
  c.AdresseLocale = "127.0.0.1";
  c.PortLocal = "0";
  c.DelaiSilence = 200;
  c.GenreProcess = GP_ServiceWeb;
  c.NomApplication = TypeNomApplication::DepuisTexte("SERVWEB");
  c.DestinationRecherche = "127.0.0.1";
  std::vector<TypeEnvoiHostServeur> hosts;
  // The records are copied in order of arrival, so hosts[n - 1] can later be set against the
  // server numbered n.
  c.SurReceptionHostServeur = [&](TCommunicationIp&, int32_t, const TypeEnvoiHostServeur& h) {
    hosts.push_back(h);
    return true;
  };
  int changements = 0;
  c.SurChangementServeursPresents = [&](TCommunicationUdpClient&) { ++changements; };
  std::vector<int32_t> retires;
  c.SurDeconnexion = [&](TCommunicationIp&, int32_t numero, int32_t) { retires.push_back(numero); };

  // First our own search, sent to our own port: heard back and ignored.
  c.PortServeur = "1";
  ASSERT_TRUE(c.Activer());
  // PortLocal "0" lets the system choose, so the port can be read only once the client is active.
  // PortServeur is then pointed at it to make the client hear itself.
  const uint16_t propre = c.PortLocalLie();
  ASSERT_NE(propre, 0);
  c.PortServeur = std::to_string(propre);
  c.EnvoyerRecherche();

  TProcessusEssai python;
  // The four arguments are the record sizes to answer with, which yields four servers, the first
  // named SERVEUR361.
  ASSERT_TRUE(python.Lancer({"python3", std::string(DossierSource()) + "/net/tests/tools/serveurs_udp.py", "361",
                             "360", "109", "108"}));
  std::string ligne;
  ASSERT_TRUE(python.LireLigne(ligne));
  std::istringstream ports(ligne);
  std::string mot;
  // The script's first line is the word PORTS followed by four port numbers. Reading it also
  // ensures that the ports are known before the search is sent.
  ports >> mot;
  ASSERT_EQ(mot, "PORTS");
  std::vector<uint16_t> p(4);
  for (auto& x : p) ports >> x;
  // The search goes to the first port alone, yet the wait below needs four host records, so one
  // search must bring answers from all four servers.
  c.PortServeur = std::to_string(p[0]);
  c.EnvoyerRecherche();

  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return hosts.size() == 4; }));
  ASSERT_TRUE(python.LireLigne(ligne));
  EXPECT_EQ(ligne, "RECHERCHE 6 SERVWEB");
  EXPECT_EQ(c.NombreServeurs(), 4u);
  EXPECT_FALSE(c.ServeurConnu({propre, 0x0100007F}));
  const uint16_t portsTcp[4] = {1000, 1001, 1002, 1003};
  // Numbers start at 1 and the arrays at 0, hence n - 1 throughout.
  for (uint32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const TServeurUdp* s = c.ServeurParNumero(n);  // in the order they were first heard
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Adresse.Port, p[n - 1]);
    EXPECT_EQ(s->PortTcp, portsTcp[n - 1]);
    EXPECT_EQ(s->Texte2.Texte(), "texte");
    EXPECT_TRUE(s->HostRecu);
    EXPECT_EQ(c.ServeurConnu(s->Adresse), s);
    const TypeEnvoiHostServeur& h = hosts[n - 1];
    // The TCP port sits at offset 83, low byte first: 1001 is 0x03E9, so the bytes are E9 03.
    EXPECT_EQ(LireMotLE(h.data() + 83), portsTcp[n - 1]);  // every size passed on as 361 bytes
    EXPECT_EQ(reinterpret_cast<const Type_ChaineCourte50*>(h.data())->Texte(), s->Nom.Texte());
  }
  EXPECT_EQ(c.ServeurParNumero(1)->Nom.Texte(), "SERVEUR361");
  EXPECT_EQ(c.ServeurParNumero(1)->Version[0], 7);  // "version" is 7 characters
  EXPECT_EQ(c.ServeurParNumero(2)->Version, (std::array<uint8_t, 272>{}));
  // The last 16 of the 272 bytes run from 0x20 to 0x2F; checking both ends catches a shifted or
  // shortened copy.
  EXPECT_EQ(c.ServeurParNumero(3)->Version[256], 0x20);
  EXPECT_EQ(c.ServeurParNumero(3)->Version[271], 0x2F);
  // Sorted by name, SERVEUR108 comes first, although its size was the last argument.
  EXPECT_EQ(c.ServeursParNom()[0]->Nom.Texte(), "SERVEUR108");

  // Silent from now on: each goes after the silence, with a notice each.
  const int avant = changements;
  // The count was saved just before this wait, so the notices of the arrivals are left out of the
  // difference: four departures, four notices.
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return c.NombreServeurs() == 0; }));
  EXPECT_EQ(changements - avant, 4);
  EXPECT_EQ(retires.size(), 4u);
  c.Desactiver(MDA_Aucun, true);
}

TEST(TransportUdp, ErreursReseau) {
  std::vector<std::string> boites;
  // The boxes are collected instead of shown, and the immediate 1 stands in for the user's answer.
  // The handler refers to the local vector, so it has to be uninstalled before the test returns.
  InstallerPresentationMessage([&](bool, std::string_view texte, std::string_view, TGenreMessage, TBoutonsMessage,
                                   IControle*, int, int, int, bool) {
    boites.emplace_back(texte);
    return 1;
  });
  TCommunicationUdpClient a, b;
  a.AdresseLocale = b.AdresseLocale = "127.0.0.1";
  a.PortLocal = "0";
  a.PortServeur = b.PortServeur = "1";
  ASSERT_TRUE(a.Activer());
  // Client a stays active while b asks for the same port on the same address, which is what makes
  // the bind fail.
  b.PortLocal = std::to_string(a.PortLocalLie());
  EXPECT_FALSE(b.Activer());  // the port is taken
  b.PortLocal = "aucun-service-de-ce-nom";
  EXPECT_FALSE(b.Activer());
  a.ErreurReseau(EAGAIN);  // would block: nothing shown
  InstallerPresentationMessage({});
  // Two boxes for two failed activations; a third would mean that EAGAIN had been reported. This
  // is an ASSERT because both entries are indexed next.
  ASSERT_EQ(boites.size(), 2u);
  EXPECT_EQ(boites[0], "Impossible d'activer le port udp '" + std::to_string(a.PortLocalLie()) +
                           "' car il est utilisé par une autre application.");
  EXPECT_EQ(boites[1], "Résolution du port udp 'aucun-service-de-ce-nom' impossible. Vérifier la configuration réseau.");
}

TEST(TransportUdp, ServeurQuiParleGardeEtNouveauNumeroApresRetrait) {
  TCommunicationUdpClient c;
  c.AdresseLocale = "127.0.0.1";
  c.PortLocal = "0";
  c.DelaiSilence = 200;
  c.DestinationRecherche = "127.0.0.1";
  TProcessusEssai python;
  ASSERT_TRUE(python.Lancer({"python3", std::string(DossierSource()) + "/net/tests/tools/serveurs_udp.py", "--reste",
                             "361", "361"}));
  std::string ligne, mot;
  ASSERT_TRUE(python.LireLigne(ligne));
  std::istringstream ports(ligne);
  uint16_t p0 = 0, p1 = 0;
  // The first word is swallowed into mot, then the two ports follow.
  ports >> mot >> p0 >> p1;
  c.PortServeur = std::to_string(p0);
  ASSERT_TRUE(c.Activer());  // its first search goes to the first server
  TBoucle& boucle = TBoucle::Principale();
  ASSERT_TRUE(boucle.Attendre([&] { return c.NombreServeurs() == 2; }));
  // The second falls silent and goes; the first keeps talking and stays.
  ASSERT_TRUE(boucle.Attendre([&] { return c.NombreServeurs() == 1; }));
  const TypeAdresseSocket premier{p0, 0x0100007F};
  ASSERT_TRUE(c.ServeurConnu(premier));
  EXPECT_EQ(c.ServeurConnu(premier)->Numero, 1u);
  EXPECT_FALSE(c.ServeurConnu({p1, 0x0100007F}));

  // A separate socket commands the script, so these datagrams do not come from the client's own
  // port.
  TSocketUdp pilote;
  ASSERT_TRUE(pilote.Lier(0x0100007F, 0, {}));
  const std::string stop = "STOP", encore = "ENCORE";
  // Here the address comes before the port, the reverse of TypeAdresseSocket above. After STOP the
  // first server falls silent too, and the list empties once the delay has passed.
  pilote.EnvoyerVers({0x0100007F, p0}, reinterpret_cast<const uint8_t*>(stop.data()), stop.size());
  ASSERT_TRUE(boucle.Attendre([&] { return c.NombreServeurs() == 0; }));
  pilote.EnvoyerVers({0x0100007F, p0}, reinterpret_cast<const uint8_t*>(encore.data()), encore.size());
  ASSERT_TRUE(boucle.Attendre([&] { return c.NombreServeurs() == 1; }));
  // Numbers 1 and 2 were given to the two servers found at first. A removed server's number is not
  // reused, even for the same address.
  EXPECT_EQ(c.ServeurConnu(premier)->Numero, 3u);  // heard again: a new number
  c.Desactiver(MDA_Aucun, true);
}

}  // namespace
}  // namespace tq

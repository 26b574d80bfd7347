/*
 * Tests how messages become frames and how a byte stream is cut back into messages. Frames are
 * built here byte by byte, by a sending communication or by a Python reference script, then handed
 * to a receiver that queues incomplete input and stores accepted records. A reading ends in one of
 * three ways: waiting for more, a framing fault that empties the queue, or a suspension that
 * leaves the following frames for the next turn. A receiver needs its codes registered and must be
 * active before it is fed. Other tests cover the message table, send limits and activation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/resultats/exceptions_net.h"
#include "base/tests/reference_python.h"
#include "net/commun/octets.h"
#include "net/protocole/arret_serveur.h"
#include "net/protocole/codes_messages.h"
#include "net/tests/communication_essai.h"
#include "platform/boucle/boucle.h"
#include "platform/compression/compression.h"

namespace tq {
namespace {

// A given seed yields the same bytes on any platform, because the standard fixes the output of
// mt19937; a test can thus rebuild the expected data instead of keeping it.
std::vector<uint8_t> Aleatoires(size_t n, unsigned graine) {
  std::mt19937 g(graine);
  std::vector<uint8_t> v(n);
  for (auto& o : v) o = static_cast<uint8_t>(g());
  return v;
}

// A type-1 frame of a record built here byte by byte.
std::vector<uint8_t> Trame(uint32_t code, const std::vector<uint8_t>& donnees, uint8_t type = 1,
                           uint32_t longueurDeclaree = UINT32_MAX) {
  // Record header of 15 bytes: 1 at byte 0, the code at 2 to 5, the address number at 6 to 9 (left
  // at 0), the address kind at 10, the data length at 11 to 14, then the data. Integers are
  // little-endian.
  std::vector<uint8_t> r(15 + donnees.size());
  r[0] = 1;
  EcrireCardinalLE(r.data() + 2, code);
  r[10] = GIE_Connexion;
  // UINT32_MAX stands for the true length; another value lets a test declare a length that the
  // data do not have.
  EcrireCardinalLE(r.data() + 11, longueurDeclaree == UINT32_MAX ? static_cast<uint32_t>(donnees.size()) : longueurDeclaree);
  std::copy(donnees.begin(), donnees.end(), r.begin() + 15);
  std::vector<uint8_t> z;
  EXPECT_TRUE(Deflater(r.data(), r.size(), z));
  // Outer header of 6 bytes, left uncompressed: 1, the frame type, then the size of the compressed
  // record at 2 to 5.
  std::vector<uint8_t> t(6);
  t[0] = 1;
  t[1] = type;
  EcrireCardinalLE(t.data() + 2, static_cast<uint32_t>(z.size()));
  t.insert(t.end(), z.begin(), z.end());
  return t;
}

std::vector<uint8_t> Concatener(std::initializer_list<std::vector<uint8_t>> trames) {
  std::vector<uint8_t> r;
  for (auto& t : trames) r.insert(r.end(), t.begin(), t.end());
  return r;
}

class Trames : public ::testing::Test {
 protected:
  void SetUp() override {
    c.Enregistrer(0x4001, "CM_ESSAI");
    // Set directly, without Activer and its events: an inactive communication reads nothing.
    c.Actif = true;
  }
  TCommunicationEssai c;
};

TEST_F(Trames, KeepAliveOctetPourOctet) {
  c.EnvoyerOrdre({0, GIE_Connexion}, CM_AUCUN);
  ASSERT_EQ(c.Envois.size(), 1u);
  // After the two header bytes, 0E000000 is 14, and the 14 bytes from 789C on are the zlib stream.
  // The exact compressed bytes are expected, not just a stream that inflates to the same record.
  EXPECT_EQ(Hexa(c.Envois[0].Trame), "01010E000000789C636480012610010000280004");
}

TEST_F(Trames, AccordAvecLaReferencePython) {
  const auto grand = Aleatoires(5000, 1);
  std::ostringstream lignes;
  // Fields given to the script: code in hexadecimal, address number, address kind, data in
  // hexadecimal or - for none, and optionally the frame type.
  lignes << "4001 7 2 -\n4001 9 0 " << Hexa(grand) << "\n4001 3 2 0102 0\n";
  auto trames = LignesPython("trames.py", "construire", lignes.str(), "net/tests/tools");
  ASSERT_EQ(trames.size(), 3u);
  EXPECT_EQ(c.Recevoir(Octets(trames[0] + trames[1] + trames[2])), TFinLecture::Attente);
  ASSERT_EQ(c.Recus.size(), 3u);
  EXPECT_EQ(c.Recus[0].Adresse, (TypeInfosEchange{7, 2}));
  EXPECT_TRUE(c.Recus[0].Donnees.empty());
  EXPECT_EQ(c.Recus[1].Adresse, (TypeInfosEchange{9, 0}));
  EXPECT_EQ(c.Recus[1].Donnees, grand);
  EXPECT_EQ(c.Recus[2].Donnees, (std::vector<uint8_t>{1, 2}));  // type 0 read as type 1

  c.EnvoyerOrdre({12, GIE_Connexion}, 0x4001, 0, 3, "abc");
  c.EnvoyerOrdre({0xFFFFFFFF, GIE_TousLesPairs}, CM_DECONNEXION);
  auto lues = LignesPython("trames.py", "lire", Hexa(c.Envois[0].Trame) + Hexa(c.Envois[1].Trame), "net/tests/tools");
  ASSERT_EQ(lues.size(), 2u);
  // The script prints the code in hexadecimal and the address in decimal, so 0xFFFFFFFF comes back
  // as 4294967295; 616263 is abc.
  EXPECT_EQ(lues[0], "1 1 4001 12 2 3 616263");
  EXPECT_EQ(lues[1], "1 1 A0001 4294967295 0 0 -");
}

TEST_F(Trames, DecoupeesAChaqueOctetEtDeuxEtDemie) {
  const auto flot = Concatener({Trame(0x4001, {1}), Trame(0x4001, Aleatoires(300, 2)), Trame(0x4001, {})});
  // Both ends are included: at 0 and at the full size one of the two reads is empty. A new
  // receiver for each cut keeps leftover bytes from reaching the next.
  for (size_t k = 0; k <= flot.size(); ++k) {
    TCommunicationEssai d;
    d.Enregistrer(0x4001, "CM_ESSAI");
    d.Actif = true;
    d.Recevoir(std::vector<uint8_t>(flot.begin(), flot.begin() + k));
    d.Recevoir(std::vector<uint8_t>(flot.begin() + k, flot.end()));
    ASSERT_EQ(d.Recus.size(), 3u) << k;
    EXPECT_EQ(d.Recus[1].Donnees, Aleatoires(300, 2));
    EXPECT_TRUE(d.File.EstVide());
  }
  // A byte at a time; then two and a half frames in one read.
  for (uint8_t o : flot) c.Recevoir({o});
  EXPECT_EQ(c.Recus.size(), 3u);
  c.Recus.clear();
  const auto t = Trame(0x4001, Aleatoires(40, 3));
  auto deuxEtDemie = Concatener({t, t});
  deuxEtDemie.insert(deuxEtDemie.end(), t.begin(), t.begin() + t.size() / 2);
  c.Recevoir(deuxEtDemie);
  EXPECT_EQ(c.Recus.size(), 2u);
  c.Recevoir(std::vector<uint8_t>(t.begin() + t.size() / 2, t.end()));
  EXPECT_EQ(c.Recus.size(), 3u);
}

TEST_F(Trames, TailleDeCharge) {
  // A zlib stream padded to exactly the largest payload: the bytes after the
  // stream's end play no part.
  auto t = Trame(0x4001, {5});
  t.resize(6 + kTailleMaxDonnees);
  EcrireCardinalLE(t.data() + 2, kTailleMaxDonnees);
  EXPECT_EQ(c.Recevoir(t), TFinLecture::Attente);
  ASSERT_EQ(c.Recus.size(), 1u);
  // One byte more: the stream is out of step, whatever follows.
  std::vector<uint8_t> h = {1, 1, 0, 0, 0, 0};
  EcrireCardinalLE(h.data() + 2, kTailleMaxDonnees + 1);
  // The declared size alone is enough for the fault: the short frame behind the header cannot
  // supply that many bytes, and it is thrown away with the queue.
  EXPECT_EQ(c.Recevoir(Concatener({h, Trame(0x4001, {})})), TFinLecture::Faute);
  EXPECT_TRUE(c.File.EstVide());
  EXPECT_EQ(c.Recus.size(), 1u);
}

TEST_F(Trames, FautesDeCadrage) {
  auto formatErrone = Trame(0x4001, {});
  formatErrone[0] = 2;
  auto typeErrone = Trame(0x4001, {});
  typeErrone[1] = 3;
  auto zlibEndommage = Trame(0x4001, {1, 2, 3});
  // Byte 8 comes after the 6 header bytes and the 2 bytes of zlib header, so the damage falls in
  // the compressed data.
  zlibEndommage[8] ^= 0xFF;
  // The declared 3 bytes are all there, so this is no matter of waiting for more: the zlib stream
  // itself stops short.
  std::vector<uint8_t> tronque = {1, 1, 3, 0, 0, 0, 0x78, 0x9C, 0x63};
  std::vector<uint8_t> court = {1, 2, 3};
  std::vector<uint8_t> z;
  ASSERT_TRUE(Deflater(court.data(), court.size(), z));
  std::vector<uint8_t> enregistrementCourt = {1, 1, static_cast<uint8_t>(z.size()), 0, 0, 0};
  enregistrementCourt.insert(enregistrementCourt.end(), z.begin(), z.end());
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cas = {
      {"format", formatErrone},
      {"type", typeErrone},
      {"zlib", zlibEndommage},
      {"zlib tronqué", tronque},
      {"moins de 15 octets", enregistrementCourt},
      {"longueur déclarée", Trame(0x4001, {1, 2}, 1, 3)},
  };
  // The good frame behind the bad one must be lost too, since a fault discards the rest of the
  // queue.
  for (const auto& [nom, trame] : cas) {
    TCommunicationEssai d;
    d.Enregistrer(0x4001, "CM_ESSAI");
    d.Actif = true;
    EXPECT_EQ(d.Recevoir(Concatener({trame, Trame(0x4001, {})})), TFinLecture::Faute) << nom;
    EXPECT_TRUE(d.Recus.empty()) << nom;
    EXPECT_TRUE(d.File.EstVide()) << nom;
  }
}

TEST_F(Trames, TramesCryptees) {
  TCommunicationEssai emetteur;
  emetteur.Envoi.Mode = MC_Crypte;
  emetteur.Envoi.TexteCle = Type_ChaineCourte60::DepuisTexte("clé de session");
  emetteur.EnvoyerOrdre({1, GIE_Connexion}, 0x4001, 1, 4, "abcd");
  const auto cryptee = emetteur.Envois.back().Trame;
  ASSERT_EQ(cryptee[1], kTrameCryptee);

  // Not expected yet: that frame alone is dropped.
  EXPECT_EQ(c.Recevoir(Concatener({cryptee, Trame(0x4001, {7})})), TFinLecture::Attente);
  ASSERT_EQ(c.Recus.size(), 1u);
  EXPECT_EQ(c.Recus[0].Donnees, std::vector<uint8_t>{7});

  // The receiver takes over the sender's mode and key, and from here on expects enciphered frames.
  c.Reception = emetteur.Envoi;
  c.Recus.clear();
  EXPECT_EQ(c.Recevoir(cryptee), TFinLecture::Attente);
  ASSERT_EQ(c.Recus.size(), 1u);
  EXPECT_EQ(c.Recus[0].Donnees, (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));

  // A bit changed in the enciphered part: the digest fails, only that frame goes.
  auto abimee = cryptee;
  abimee[6 + 40] ^= 1;  // the first enciphered byte (the padding would not count)
  emetteur.EnvoyerOrdre({1, GIE_Connexion}, 0x4001, 1, 1, "z");
  EXPECT_EQ(c.Recevoir(Concatener({abimee, emetteur.Envois.back().Trame})), TFinLecture::Attente);
  ASSERT_EQ(c.Recus.size(), 2u);
  EXPECT_EQ(c.Recus[1].Donnees, std::vector<uint8_t>{'z'});

  // Once enciphered, a plain frame or a packet whose sizes do not hold closes.
  EXPECT_EQ(c.Recevoir(Trame(0x4001, {})), TFinLecture::Faute);
  auto tailleFausse = cryptee;
  // Offset 32 of the packet holds a size; a bit flipped there is a framing fault, not a mere
  // dropped frame.
  tailleFausse[6 + 32] ^= 0x10;  // T
  EXPECT_EQ(c.Recevoir(tailleFausse), TFinLecture::Faute);
  EXPECT_EQ(c.Recus.size(), 2u);
}

TEST(TableMessages, BornesEtNoms) {
  TCommunicationEssai c;
  EXPECT_FALSE(c.EstMessageEnregistre(0));
  EXPECT_FALSE(c.EnregistrerMessage(0, "CM_ZERO", {}, 0, 0));
  EXPECT_TRUE(c.EnregistrerMessage(0x4001, "CM_A", {}, -1, 19));
  EXPECT_FALSE(c.EnregistrerMessage(0x4001, "CM_A_ENCORE", {}, 0, 0));
  c.EnregistrerMessage(0x4002, std::string(60, 'N'), {}, 0, 0);
  EXPECT_EQ(c.NomMessage(0x4002), std::string(50, 'N'));
  // A code without an entry is named by its hexadecimal digits.
  EXPECT_EQ(c.NomMessage(0x1234), "1234");
  EXPECT_EQ(c.NomMessage(CM_DECONNEXION), "CM_DECONNEXION");

  TTableMessages t;
  // The last two arguments are maximum then minimum: -1 becomes the largest payload, and with a
  // minimum of 19 a size of 18 is refused. Entry 2, with 0 and 0, takes empty data only.
  t.Enregistrer(1, "a", {}, -1, 19);
  t.Enregistrer(2, "b", {}, 0, 0);
  EXPECT_EQ(t.Chercher(1)->Minimum, 19u);
  EXPECT_EQ(t.Chercher(1)->Maximum, kTailleMaxDonnees);
  EXPECT_FALSE(t.Chercher(1)->TailleAcceptee(18));
  EXPECT_TRUE(t.Chercher(1)->TailleAcceptee(kTailleMaxDonnees));
  EXPECT_TRUE(t.Chercher(2)->TailleAcceptee(0));
  EXPECT_FALSE(t.Chercher(2)->TailleAcceptee(1));
  EXPECT_EQ(t.Chercher(3), nullptr);
}

TEST_F(Trames, TaillesHorsBornesIgnorees) {
  c.Enregistrer(CM_ENVOYER_PROFIL_SRV, "CM_ENVOYER_PROFIL_SRV", 664, 664);
  EXPECT_EQ(c.Recevoir(Concatener({Trame(CM_ENVOYER_PROFIL_SRV, std::vector<uint8_t>(663)),
                                   Trame(CM_ENVOYER_PROFIL_SRV, std::vector<uint8_t>(664)),
                                   Trame(0x7777, {})})),
            TFinLecture::Attente);
  // 663 bytes fall one short, 664 fit and 0x7777 is unknown; the two misfits are skipped without a
  // fault.
  ASSERT_EQ(c.Recus.size(), 1u);
  EXPECT_EQ(c.Recus[0].Donnees.size(), 664u);

  // The base's CM_DECONNEXION takes exactly 16 bytes and stops the reading.
  c.Recus.clear();
  // 15 and 17 miss the exact size, so neither stops the reading and the frame after them is
  // delivered.
  EXPECT_EQ(c.Recevoir(Concatener({Trame(CM_DECONNEXION, std::vector<uint8_t>(15)),
                                   Trame(CM_DECONNEXION, std::vector<uint8_t>(17)), Trame(0x4001, {})})),
            TFinLecture::Attente);
  EXPECT_EQ(c.Recus.size(), 1u);
  EXPECT_EQ(c.Recevoir(Concatener({Trame(CM_DECONNEXION, std::vector<uint8_t>(16)), Trame(0x4001, {})})),
            TFinLecture::Suspendue);
  EXPECT_EQ(c.Recus.size(), 1u);
  EXPECT_EQ(c.Recevoir({}), TFinLecture::Attente);  // the next turn reads what was left
  EXPECT_EQ(c.Recus.size(), 2u);
}

TEST_F(Trames, ExceptionsDesGestionnaires) {
  int appels = 0;
  // The length of the data picks the failure: 1 byte throws an ordinary error, 2 bytes the one
  // that stops the server.
  c.EnregistrerMessage(
      0x4003, "CM_PANNE",
      [&](auto&, auto&, uint32_t l, const uint8_t*, uint32_t) -> bool {
        ++appels;
        if (l == 1) throw std::runtime_error("panne");
        throw EArretEssai("arrêt nécessaire");
      },
      -1, 0);
  // An ordinary failure refuses its record; the frames after it are read.
  EXPECT_EQ(c.Recevoir(Concatener({Trame(0x4003, {1}), Trame(0x4001, {})})), TFinLecture::Attente);
  EXPECT_EQ(c.Recus.size(), 1u);
  // A failure that stops the server reaches the run loop's exception step.
  EXPECT_EQ(c.Recevoir(Concatener({Trame(0x4003, {1, 2}), Trame(0x4001, {})})), TFinLecture::Suspendue);
  EXPECT_EQ(appels, 2);
  std::string vue;
  TBoucle& boucle = TBoucle::Principale();
  // Asked to end before it runs, the loop still hands the waiting exception to its step, then
  // Executer returns.
  boucle.Terminer();
  TBoucle::TEtapes etapes;
  etapes.Exception = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      vue = x.what();
    }
  };
  boucle.Executer(etapes);
  EXPECT_EQ(vue, "arrêt nécessaire");
}

TEST_F(Trames, EnvoisTropGrandsRefuses) {
  std::vector<uint8_t> d(kTailleMaxDonnees + 1);
  EXPECT_THROW(c.EnvoyerOrdre({1, GIE_Connexion}, 0x4001, 1, static_cast<uint32_t>(d.size()), d.data()), EExceptionNet);
  // Data that does not compress: the frame would pass the largest payload.
  d = Aleatoires(kTailleMaxDonnees, 4);
  EXPECT_THROW(c.EnvoyerOrdre({1, GIE_Connexion}, 0x4001, 1, static_cast<uint32_t>(d.size()), d.data()), EExceptionNet);
  EXPECT_TRUE(c.Envois.empty());
}

TEST_F(Trames, DonneesDesMessagesComposes) {
  TCommunicationEssai recepteur;
  recepteur.Enregistrer(CM_ENVOYER_REQUETE, "CM_ENVOYER_REQUETE");
  recepteur.Enregistrer(CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau");
  recepteur.Enregistrer(CM_DEMANDER_HOST + 0x100, "CM_X");
  recepteur.Actif = true;
  c.EnvoyerRequete({5, GIE_Connexion}, 0x11223344, 2, "xy", 0xAABBCCDD);
  c.EnvoyerOrdreReseau({6, GIE_Connexion}, std::string(130, 'O'), 1, "z", 7);
  c.EnvoyerDeconnexion({0, GIE_TousLesPairs}, MDA_ArretFonctionServeur, 1.5);
  c.RemplirHost = [](TCommunicationIp&, int32_t ident, TypeEnvoiHostClient& h) { h[0] = static_cast<uint8_t>(ident); };
  c.EnvoyerHost({9, GIE_Connexion});
  for (auto& e : c.Envois) recepteur.Recevoir(e.Trame);
  ASSERT_EQ(recepteur.Recus.size(), 2u);
  // Two zero bytes, 0x11223344 little-endian, the address 5 and kind 2, 0xAABBCCDD, the size 2,
  // then xy.
  EXPECT_EQ(Hexa(recepteur.Recus[0].Donnees), "0000" "44332211" "0500000002" "DDCCBBAA" "02000000" "7879");
  const auto& o = recepteur.Recus[1].Donnees;
  // 2 + 5 for the address + 1 for the name's length + 128 characters + 4 for the value 7 + 4 for
  // the size + 1 byte of data = 145: the name of 130 is cut to 128.
  ASSERT_EQ(o.size(), 145u);
  EXPECT_EQ(Hexa({o.begin() + 2, o.begin() + 8}), "060000000280");  // address, then the name's length 128
  EXPECT_EQ(Hexa({o.begin() + 136, o.end()}), "07000000" "01000000" "7A");

  // The other two as the reference reads them.
  auto lues = LignesPython("trames.py", "lire", Hexa(c.Envois[2].Trame) + Hexa(c.Envois[3].Trame), "net/tests/tools");
  ASSERT_EQ(lues.size(), 2u);
  // 04 at the start is the reason; the last eight bytes, 000000000000F83F, are the double 1.5 in
  // little-endian order.
  EXPECT_EQ(lues[0], "1 1 A0001 0 0 16 0400000000000000000000000000F83F");
  EXPECT_EQ(lues[1].substr(0, 18), "1 1 6 9 2 305 0900");
}

TEST(CommunicationIp, ActivationEtVetos) {
  TCommunicationEssai c;
  int activations = 0, desactivations = 0;
  bool accepter = false;
  c.SurRequeteActivation = [&](TCommunicationIp&) { return accepter; };
  c.SurActivation = [&](TCommunicationIp&) { ++activations; };
  c.SurDesactivation = [&](TCommunicationIp&) { ++desactivations; };
  EXPECT_FALSE(c.Activer());
  accepter = true;
  EXPECT_TRUE(c.Activer());
  EXPECT_FALSE(c.Activer());  // already active
  EXPECT_EQ(activations, 1);

  c.SurRequeteDesactivation = [](TCommunicationIp&) { return false; };
  EXPECT_FALSE(c.Desactiver(MDA_Aucun, false));
  EXPECT_TRUE(c.Actif);
  EXPECT_TRUE(c.Desactiver(MDA_ArretFonctionServeur, true));  // forced past the veto
  EXPECT_FALSE(c.Actif);
  EXPECT_EQ(desactivations, 1);
  ASSERT_EQ(c.Envois.size(), 1u);  // CM_DECONNEXION to the default address
  // Force overrides a veto, not the state: a second deactivation returns false.
  EXPECT_FALSE(c.Desactiver(MDA_Aucun, true));
  // Inactive: nothing is read.
  c.Enregistrer(0x4001, "CM_ESSAI");
  c.Recevoir(Trame(0x4001, {}));
  EXPECT_TRUE(c.Recus.empty());
  EXPECT_EQ(c.NomProtocole(), "UDP");
}

}  // namespace
}  // namespace tq

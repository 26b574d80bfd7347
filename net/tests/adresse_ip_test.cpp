/*
 * Checks how IPv4 addresses are read, leniently and strictly, and how an endpoint is laid out as a
 * socket address and on the wire. It also covers the error result for a bad address and the
 * resolution of ports and hosts. Checks that depend on the machine's service list or on localhost
 * are made conditional, so a bare machine does not fail them.
 */
#include "net/transport/adresse_ip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/octets_hex.h"
#include "platform/sockets/sockets.h"

namespace tq {
namespace {

TEST(AdresseIp, Lectures) {
  struct Cas {
    const char* texte;
    bool lue;
    const char* point;
  };
  const std::vector<Cas> cas = {
      {" 192.168. 1.20 ", true, "192.168.1.20"},
      {"255.255.255.255", true, "255.255.255.255"},
      {"127.1", true, "127.0.0.1"},  // the classic short form
      {"0x7f.1", true, "127.0.0.1"},
      {"10.0.0.256", false, ""},
      {"1.2.3.4.5", false, ""},
      {"serveur", false, ""},
      {"", false, ""},
  };
  for (const Cas& c : cas) {
    const auto a = LireAdresseIp(c.texte);
    EXPECT_EQ(a.has_value(), c.lue) << c.texte;
    if (a) { EXPECT_EQ(a->Texte(), c.point) << c.texte; }
  }
  EXPECT_EQ(TIPAddress::Diffusion().Valeur, 0xFFFFFFFFu);
  EXPECT_TRUE(TIPAddress::Bouclage().EstBouclage());
  EXPECT_EQ(TIPAddress::Bouclage().Valeur, 0x0100007Fu);  // first octet in the lowest byte
  EXPECT_FALSE(TIPAddress::AdresseQuelconque().EstBouclage());
  // 0x1F90 is 8080; the swap gives 0x901F on a little-endian host.
  EXPECT_EQ(TIPAddress::HoteVersReseau16(0x1F90), 0x901F);

  // The strict reader of the access checks: dotted quads only.
  EXPECT_TRUE(LireAdresseIpStricte("127.0.0.1"));
  EXPECT_FALSE(LireAdresseIpStricte("127.1"));
  EXPECT_FALSE(LireAdresseIpStricte(" 127.0.0.1"));
  EXPECT_FALSE(LireAdresseIpStricte("0x7f.0.0.1"));
}

TEST(AdresseIp, Verification) {
  EXPECT_FALSE(VerifierAdresseIp("10.1.2.3"));
  const Ref<IResultat> e = VerifierAdresseIp("");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->EstErreur());
  EXPECT_EQ(VerifierAdresseIp("abc")->GetMessage(), "la chaîne abc n'est pas une adresse valide");
}

TEST(AdresseIp, PointFinal) {
  TIPEndPoint* p = TIPEndPoint::Create(*LireAdresseIp("192.168.1.20"), 8080);
  uint8_t sockaddr[16];
  p->VersSockAddr(sockaddr);
  EXPECT_EQ(Hex(std::string_view(reinterpret_cast<char*>(sockaddr), 16)),
            "02 00 1F 90 C0 A8 01 14 00 00 00 00 00 00 00 00");

  TMemoryStream* flux = new TMemoryStream;
  TBinaryFormatter* f = Nouveau<TBinaryFormatter>(flux, true);
  p->Serialiser(f, {});
  EXPECT_EQ(Hex(flux->Contenu()), "C0 A8 01 14 1F 90");
  // The same formatter now reads back what it wrote; without the rewind it would start at the end
  // of the six bytes.
  flux->SetPosition(0);
  TIPEndPoint* relu = TIPEndPoint::Create(TIPAddress(), 0);
  relu->Deserialiser(f, {});
  EXPECT_EQ(relu->Adresse.Texte(), "192.168.1.20");
  EXPECT_EQ(relu->Port, 8080);
  delete f;
  delete p;
  delete relu;
}

TEST(AdresseIp, PortsEtNoms) {
  uint16_t port = 0;
  EXPECT_TRUE(ResoudrePort("8080", "tcp", port));
  EXPECT_EQ(port, 8080);
  // 70000 is above 65535; cut to sixteen bits it would pass as 4464.
  EXPECT_FALSE(ResoudrePort("70000", "tcp", port));
  EXPECT_FALSE(ResoudrePort("", "tcp", port));
  if (ResoudrePort("http", "tcp", port)) { EXPECT_EQ(port, 80); }  // when the system lists services
  EXPECT_FALSE(ResoudrePort("aucun-service-de-ce-nom", "tcp", port));
  // The invalid top-level domain is reserved and never resolves.
  EXPECT_TRUE(ResoudreHoteIPv4("nom.invalid").empty());
  const auto locales = ResoudreHoteIPv4("localhost");
  if (locales.empty()) GTEST_SKIP() << "localhost does not resolve on this machine (no /etc/hosts entry)";
  // The first octet sits in the lowest byte, so the whole 127.x.x.x range is accepted.
  EXPECT_EQ(locales[0] & 0xFF, 127u);
}

}  // namespace
}  // namespace tq

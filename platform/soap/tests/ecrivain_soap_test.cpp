#include "platform/soap/ecrivain_soap.h"

#include <gtest/gtest.h>

#include "platform/soap/remotable_exception.h"

namespace tq {
namespace {

TEST(EcrivainSoap, TextsAreEscapedForIso88591) {
  const std::pair<std::string, std::string> cas[] = {
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"\"guillemets\"", "\"guillemets\""},
      {"ligne\r\nsuite\ttab", "ligne&#13;\nsuite\ttab"},
      {"\x80 \x9C \x85", "&#8364; &#339; &#8230;"},  // euro, oe, ellipsis
      {"\xE9t\xE9 \xFF", "\xE9t\xE9 \xFF"},          // Latin-1 as it stands
      {std::string("a\0b\x01\x1F", 5), "a?b??"},
      {"\x81", "&#129;"},
  };
  for (const auto& [texte, attendu] : cas) {
    std::string s = "x";
    TEcrivainSoap::AjouterTexte(s, texte);
    EXPECT_EQ(s, "x" + attendu);
  }
  std::string s;
  TEcrivainSoap::AjouterTexte(s, "a\"b", true);
  EXPECT_EQ(s, "a&quot;b");
}

TEST(EcrivainSoap, FaultDocumentIsNineLinesWithTheMessageEscaped) {
  EXPECT_EQ(DocumentFauteSoap("Clé <3> & \x80"),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" >\r\n"
            "  <soapenv:Body>\r\n"
            "    <soapenv:Fault>\r\n"
            "      <faultcode>soapenv:Server</faultcode>\r\n"
            "      <faultstring>Cl\xE9 &lt;3&gt; &amp; &#8364;</faultstring>\r\n"
            "    </soapenv:Fault>\r\n"
            "  </soapenv:Body>\r\n"
            "</soapenv:Envelope>");
  const ERemotableException e("m", "Client", "acteur");
  EXPECT_EQ(e.Message(), "m");
  EXPECT_EQ(e.FaultCode(), "Client");
  EXPECT_EQ(e.FaultActor(), "acteur");
}

}  // namespace
}  // namespace tq

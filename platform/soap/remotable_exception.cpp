#include "platform/soap/remotable_exception.h"

#include "platform/soap/ecrivain_soap.h"

namespace tq {

std::string DocumentFauteSoap(std::string_view message) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" >\r\n"
      "  <soapenv:Body>\r\n"
      "    <soapenv:Fault>\r\n"
      "      <faultcode>soapenv:Server</faultcode>\r\n"
      "      <faultstring>";
  // Beyond "&", "<" and ">", the characters ISO-8859-1 lacks and CR are
  // written as references so that the message reads back unchanged.
  TEcrivainSoap::AjouterTexte(s, message);
  s += "</faultstring>\r\n"
       "    </soapenv:Fault>\r\n"
       "  </soapenv:Body>\r\n"
       "</soapenv:Envelope>";
  return s;
}

}  // namespace tq

// The requests of the port benchmarks: an encoded envelope around an
// operation's parts, and an encoded array of keys. Measurement support only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

inline std::string EnveloppeMesureVrex(const std::string& espace, const std::string& operation, const std::string& corps) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope "
         "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body "
         "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><p:" +
         operation + " xmlns:p=\"" + espace + "\">" + corps + "</p:" + operation + "></s:Body></s:Envelope>";
}

inline std::string TableauMesureVrex(const char* nom, const std::vector<uint32_t>& cles) {
  std::string r = std::string("<") + nom + " xsi:type=\"enc:Array\" enc:arrayType=\"xsd:unsignedInt[" +
                  std::to_string(cles.size()) + "]\">";
  for (uint32_t c : cles) r += "<item xsi:type=\"xsd:unsignedInt\">" + std::to_string(c) + "</item>";
  return r + "</" + nom + ">";
}

}  // namespace tq

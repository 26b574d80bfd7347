// The version check of a SOAPAction header value (first byte even), or the
// reduction of an answer to base types (odd): every input ends in a filter,
// a converted answer or an Exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/exception.h"
#include "soap/compatibilite/compatibilite_vrex.h"

namespace {

// What the reduction reads of the service description.
constexpr std::string_view kDescription =
    "<xsd:schema targetNamespace=\"urn:TqVrex\">\r\n"
    "      <xsd:simpleType name=\"TTqVrexCleMatiere\">\r\n        <xsd:restriction base=\"xsd:unsignedInt\"/>\r\n"
    "      <xsd:simpleType name=\"TTqVrexSemaine\">\r\n        <xsd:restriction base=\"xsd:unsignedShort\">\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  static TCompatibiliteVrexTq compatibilite(kDescription, true);
  if (taille == 0) return 0;
  const std::string_view texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  try {
    if (donnees[0] % 2 == 0) {
      std::string action, version;
      compatibilite.AnalyserSOAPAction(texte, action, version);
      if (action.size() > texte.size()) __builtin_trap();
      compatibilite.GetFiltre(version);
    } else {
      std::string sortie;
      compatibilite.ConvertirReponse(texte, sortie, compatibilite.FiltreCourant);
    }
  } catch (const Exception&) {
  }
  return 0;
}

// The SOAP envelope reader and the invoker on any request, encoded (first
// byte even) or literal (odd): an answer or an ERemotableException.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/soap/invocateur_soap.h"
#include "tools/essai_soap/port_essai.h"

namespace {

struct TPorts {
  explicit TPorts(tq::TOptionsInvocation options) : invocateur(invocables, types) {
    tq::EnregistrerPortsEssai(invocables, types, "iso-8859-1", options);
  }
  tq::TRegistreInvocables invocables;
  tq::TRegistreTypes types;
  tq::TInvocateurSoap invocateur;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  // Kept from input to input, as the server keeps its invoker and its reader.
  static TPorts encode(ioHasNamespace);
  static TPorts litteral(ioHasNamespace | ioDocument);
  if (taille == 0) return 0;
  TPorts& ports = donnees[0] % 2 ? litteral : encode;
  const std::string_view requete(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  std::string reponse;
  try {
    ports.invocateur.Invoquer("", requete, reponse);
  } catch (const ERemotableException&) {
  }
  return 0;
}

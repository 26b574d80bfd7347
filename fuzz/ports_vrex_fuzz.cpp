// A SOAP request to the service's twelve ports and their types, as the host
// registers them, in the encoded form (first byte even) or the literal one
// (odd): the request is read whole into the operation's parts, then the
// call runs with no planning open (an operation that needs one refuses).
// Every input ends in an answer or an ERemotableException; the invokers and
// their registries are kept from input to input, as the host keeps them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/soap/invocateur_soap.h"
#include "soap/enregistrement_ports.h"

namespace {

struct TPortsVrex {
  explicit TPortsVrex(tq::TOptionsInvocation options)
      : invocateur(invocables, types, tq::TOptionsInvocateur{.EspaceDescription = tq::kEspaceServiceVrex}) {
    tq::EnregistrerPortsService(invocables, types, std::string(tq::TInvocateurSoap::kEncodage), options);
  }
  tq::TRegistreInvocables invocables;
  tq::TRegistreTypes types;
  tq::TInvocateurSoap invocateur;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  static TPortsVrex encode(ioHasNamespace);
  static TPortsVrex litteral(ioHasNamespace | ioDocument);
  if (taille == 0) return 0;
  TPortsVrex& ports = donnees[0] % 2 ? litteral : encode;
  const std::string_view requete(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  std::string reponse;
  try {
    ports.invocateur.Invoquer("", requete, reponse);
  } catch (const ERemotableException&) {
  }
  return 0;
}

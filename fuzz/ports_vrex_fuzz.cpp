// A SOAP request to the service's twelve ports and their types, as the host
// registers them, in the encoded form (first byte even) or the literal one
// (odd): the request is read whole into the operation's parts, then the
// call runs with no planning open (an operation that needs one refuses).
// Every input ends in an answer or an ERemotableException; the invokers and
// their registries are kept from input to input, as the host keeps them.
#include "fuzz/invocation_ports.h"
#include "soap/enregistrement_ports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  auto enregistrer = [](TRegistreInvocables& invocables, TRegistreTypes& types, TOptionsInvocation options) {
    EnregistrerPortsService(invocables, types, std::string(TInvocateurSoap::kEncodage), options);
  };
  static TPortsFuzz encode(ioHasNamespace, TOptionsInvocateur{.EspaceDescription = kEspaceServiceVrex}, enregistrer);
  static TPortsFuzz litteral(ioHasNamespace | ioDocument, TOptionsInvocateur{.EspaceDescription = kEspaceServiceVrex}, enregistrer);
  InvoquerPortsFuzz(encode, litteral, donnees, taille);
  return 0;
}

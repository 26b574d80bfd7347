// The SOAP envelope reader and the invoker on any request, encoded (first
// byte even) or literal (odd): an answer or an ERemotableException.
#include "fuzz/invocation_ports.h"
#include "tools/essai_soap/port_essai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  auto enregistrer = [](TRegistreInvocables& invocables, TRegistreTypes& types, TOptionsInvocation options) {
    EnregistrerPortsEssai(invocables, types, "iso-8859-1", options);
  };
  static TPortsFuzz encode(ioHasNamespace, TOptionsInvocateur{}, enregistrer);
  static TPortsFuzz litteral(ioHasNamespace | ioDocument, TOptionsInvocateur{}, enregistrer);
  InvoquerPortsFuzz(encode, litteral, donnees, taille);
  return 0;
}

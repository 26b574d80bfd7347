// Answers one SOAP request of the sample ports: the request on the standard
// input, the answer (or the SOAP fault) on the standard output.
//   tq_essai_soap [--litteral] [ACTION] < requete.xml
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/soap/invocateur_soap.h"
#include "tools/essai_soap/port_essai.h"

int main(int argc, char** argv) {
  using namespace tq;
  bool litteral = false;
  std::string action;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--litteral") litteral = true;
    else action = a;
  }
  const std::string requete((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  TRegistreInvocables invocables;
  TRegistreTypes types;
  EnregistrerPortsEssai(invocables, types, std::string(TInvocateurSoap::kEncodage),
                        litteral ? ioHasNamespace | ioDocument : ioHasNamespace);
  TInvocateurSoap invocateur(invocables, types);
  std::string reponse;
  int code = 0;
  try {
    invocateur.Invoquer(action, requete, reponse);
  } catch (const ERemotableException& e) {
    reponse = DocumentFauteSoap(e.Message());
    code = 1;
  }
  std::fwrite(reponse.data(), 1, reponse.size(), stdout);
  return code;
}

// Writes the service description of the sample ports into FICHIER, encoded
// or literal; the build embeds the encoded one as the resource
// EssaiDocumentWSDL.
//   tq_wsdl_essai [--litteral] FICHIER
#include <cstdio>
#include <string>

#include "base/core/exception.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/invocateur_soap.h"
#include "tools/essai_soap/port_essai.h"

int main(int argc, char** argv) {
  using namespace tq;
  const bool litteral = argc == 3 && std::string(argv[1]) == "--litteral";
  if (argc != 2 && !litteral) {
    std::fprintf(stderr, "usage: tq_wsdl_essai [--litteral] FICHIER\n");
    return 2;
  }
  const char* fichier = argv[argc - 1];
  try {
    TRegistreInvocables invocables;
    TRegistreTypes types;
    EnregistrerPortsEssai(invocables, types, std::string(TInvocateurSoap::kEncodage),
                          litteral ? ioHasNamespace | ioDocument : ioHasNamespace);
    const std::string texte = TEcrivainWsdl(types, invocables).Ecrire(ParametresWsdlEssai(litteral));
    if (!EcrireFichierAtomique(fichier, texte)) {
      std::fprintf(stderr, "tq_wsdl_essai: cannot write %s\n", fichier);
      return 1;
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "tq_wsdl_essai: %s\n", e.what());
    return 1;
  }
  return 0;
}

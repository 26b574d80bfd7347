// Writes the service description into FICHIER, encoded or literal, from the
// registries filled in the order of the description; the build embeds the
// encoded one as the resource VrexDocumentWSDL.
//   tq_wsdl_vrex [--litteral] FICHIER
#include <cstdio>
#include <string>

#include "base/core/exception.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/enregistrement_ports.h"

int main(int argc, char** argv) {
  using namespace tq;
  const bool litteral = argc == 3 && std::string(argv[1]) == "--litteral";
  if (argc != 2 && !litteral) {
    std::fprintf(stderr, "usage: tq_wsdl_vrex [--litteral] FICHIER\n");
    return 2;
  }
  const char* fichier = argv[argc - 1];
  try {
    TRegistreInvocables invocables;
    TRegistreTypes types;
    types.Desenregistrer<double>();
    EnregistrerPortsOrdreDescription(invocables, types, kEspaceServiceVrex, std::string(TInvocateurSoap::kEncodage),
                                     litteral ? ioHasNamespace | ioDocument : ioHasNamespace);
    const std::string texte = TEcrivainWsdl(types, invocables).Ecrire(ParametresDescriptionVrex(litteral));
    if (!EcrireFichierAtomique(fichier, texte)) {
      std::fprintf(stderr, "tq_wsdl_vrex: cannot write %s\n", fichier);
      return 1;
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "tq_wsdl_vrex: %s\n", e.what());
    return 1;
  }
  return 0;
}

// The sample SOAP server: the sample ports over HTTP on 127.0.0.1.
//   tq_essai_soap [--port N] [--litteral] [--identification FICHIER]
// --port 0 (the default) lets the kernel pick; the port is printed as
// "listening on 127.0.0.1:PORT". FICHIER (mode 0600) holds "user:password":
// every POST must then carry those Basic credentials. Runs until SIGTERM or
// SIGINT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/core/exception.h"
#include "base/fichiers/ressource_texte.h"
#include "tools/essai_soap/serveur_essai.h"

int main(int argc, char** argv) {
  using namespace tq;
  TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = 0;
  bool litteral = false;
  std::string fichier;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--litteral") {
      litteral = true;
    } else if (a == "--port" && i + 1 < argc) {
      char* fin = nullptr;
      const unsigned long port = std::strtoul(argv[++i], &fin, 10);
      if (*fin || port > 65535) {
        std::fprintf(stderr, "tq_essai_soap: bad port %s\n", argv[i]);
        return 2;
      }
      p.Port = static_cast<uint16_t>(port);
    } else if (a == "--identification" && i + 1 < argc) {
      fichier = argv[++i];
    } else {
      std::fprintf(stderr, "usage: tq_essai_soap [--port N] [--litteral] [--identification FICHIER]\n");
      return 2;
    }
  }
  try {
    const std::string identification = fichier.empty() ? std::string() : LireIdentificationBasic(fichier);
    const std::string description = TRessourceTexte("EssaiDocumentWSDL", "RCDATA").LireTexte();
    TServeurEssaiSoap serveur(p, description, litteral, identification);
    return ServirJusquAuSignal(serveur, "tq_essai_soap");
  } catch (const Exception& e) {
    std::fprintf(stderr, "tq_essai_soap: %s\n", e.Message().c_str());
    return 1;
  }
}

// The test host of the service: its twelve ports over HTTP on 127.0.0.1.
//   tq_essai_vrex [--port N] [--litteral] [--types-simples] [--identification FICHIER]
//                 [--langue MODULE]
// --port 0 (the default) lets the kernel pick; the port is printed as
// "listening on 127.0.0.1:PORT". --types-simples reduces the answers' types
// to XML Schema base types. FICHIER (mode 0600) holds "user:password": every
// POST must then carry those Basic credentials. MODULE: the language module
// whose texts the answers use, as the host loads its own. Runs until SIGTERM
// or SIGINT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/core/exception.h"
#include "base/fichiers/ressource_texte.h"
#include "base/traduction/changement_langue.h"
#include "tools/essai_vrex/serveur_vrex.h"

int main(int argc, char** argv) {
  using namespace tq;
  TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = 0;
  bool litteral = false, typesSimples = false;
  std::string fichier, langue;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--litteral") {
      litteral = true;
    } else if (a == "--types-simples") {
      typesSimples = true;
    } else if (a == "--port" && i + 1 < argc) {
      char* fin = nullptr;
      const unsigned long port = std::strtoul(argv[++i], &fin, 10);
      if (*fin || port > 65535) {
        std::fprintf(stderr, "tq_essai_vrex: bad port %s\n", argv[i]);
        return 2;
      }
      p.Port = static_cast<uint16_t>(port);
    } else if (a == "--identification" && i + 1 < argc) {
      fichier = argv[++i];
    } else if (a == "--langue" && i + 1 < argc) {
      langue = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: tq_essai_vrex [--port N] [--litteral] [--types-simples] [--identification FICHIER]"
                   " [--langue MODULE]\n");
      return 2;
    }
  }
  try {
    if (!langue.empty() && !TChangementDeLangue::ChargerModule(langue, nullptr)) {
      std::fprintf(stderr, "tq_essai_vrex: cannot load the language module %s\n", langue.c_str());
      return 1;
    }
    const std::string identification = fichier.empty() ? std::string() : LireIdentificationBasic(fichier);
    const std::string description = TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte();
    TServeurEssaiVrex serveur(p, description, litteral, identification, typesSimples);
    return ServirJusquAuSignal(serveur, "tq_essai_vrex");
  } catch (const Exception& e) {
    std::fprintf(stderr, "tq_essai_vrex: %s\n", e.Message().c_str());
    return 1;
  }
}

// The web-service server.
//   tq_service_web [--identifiants FICHIER] [arguments of the connection]
// FICHIER (mode 0600, owned by the user running the program) holds one line
// "CODE:MOTDEPASSE", the server's login to the data server; as a service the
// program reads it from the credential systemd hands over. The login option
// -L is refused: a command line is visible to every user. Runs until SIGTERM
// or SIGINT; the exit status is 1 when start-up was refused, 64 without a
// planning or credentials, 77 when the login is refused or the right to
// publish missing, 69 when the HTTP port cannot be listened on. Once it
// publishes it prints "publishing on http://ADRESSE:PORT/".
//   tq_service_web --enregistrer-service | --supprimer-service |
//                  --supprimer-services-produit [the same options]
// connects and logs in the same way, then registers the system service that
// runs it so (or removes it, or every service of the product), prints the
// outcome and ends: 0 when done, 1 when not.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogue/message.h"
#include "base/text/conversion.h"
#include "host/application/application_service_web.h"
#include "platform/dossiers/programme.h"

// Messages are in code page 1252, the terminal reads UTF-8.
int main(int argc, char** argv) {
  using namespace tq;
  DefinirLigneDeCommande(argc, argv);
  TOptionsProgramme options;
  try {
    options = LireOptionsProgramme(LigneDeCommande());
  } catch (const Exception& e) {
    std::fprintf(stderr, "tq_service_web: %s\n", Cp1252VersUtf8(e.Message()).c_str());
    return 2;
  }
  // Every later reader of the command line sees only the connection's arguments.
  DefinirLigneDeCommande(options.Arguments);
  DefinirClasseApplication(TApplicationServiceWeb::ClasseStatique());
  auto* application = GetApplicationServiceWeb();
  application->SetIdentifiantsLigneCommande(std::move(options.Identifiants));
  application->SetCommandeService(options.Commande);
  if (options.Commande != TCommandeService::Aucune) {
    // The window's message boxes, as lines.
    InstallerPresentationMessage([](bool, std::string_view texte, std::string_view titre, TGenreMessage,
                                    TBoutonsMessage boutons, IControle*, int, int, int, bool) {
      const std::string t = Cp1252VersUtf8(std::string(titre)), m = Cp1252VersUtf8(std::string(texte));
      std::printf("%s%s%s\n", t.c_str(), t.empty() ? "" : " : ", m.c_str());
      std::fflush(stdout);
      return boutons.Contient(TBoutonsMessage::kFermer) ? kResultatOk : kResultatOui;
    });
  }
  // The line scripts wait for: the address only, never the login.
  application->SurPublication = [](const std::string& adresse) {
    std::printf("publishing on %s\n", adresse.c_str());
    std::fflush(stdout);
  };
  application->Executer();
  const std::string erreur = application->ErreurDemarrage();
  const int code = application->CodeSortie();
  TInstanceApplicationQuorv::Finaliser();
  if (erreur.empty()) return code;
  std::fprintf(stderr, "tq_service_web: %s\n", Cp1252VersUtf8(erreur).c_str());
  return 1;
}

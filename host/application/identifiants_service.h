// The server's own login to the data server, and how it reaches the program:
// never on a command line (any user sees those), but from a file only its
// owner may read and write (--identifiants FICHIER) or, in service mode,
// from the credential systemd hands over. Both hold one line "CODE:MOTDEPASSE".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(IdentifiantsService, RS_FichierIntrouvable, "Fichier d'identifiants introuvable : %s");
TQ_RESSOURCE(IdentifiantsService, RS_FichierOuvert, "Le fichier d'identifiants %s doit n'être lisible et modifiable que par son propriétaire (mode 0600).");
TQ_RESSOURCE(IdentifiantsService, RS_LigneIncorrecte, "Les identifiants doivent tenir sur une ligne \"CODE:MOTDEPASSE\".");
TQ_RESSOURCE(IdentifiantsService, RS_LoginRefuse, "L'option -L n'est plus acceptée : l'identifiant et le mot de passe se donnent par --identifiants FICHIER.");
TQ_RESSOURCE(IdentifiantsService, RS_OptionIncomplete, "L'option %s attend un nom de fichier.");

// Refused credentials or options: the message says why.
class EIdentifiantsService : public Exception {
 public:
  using Exception::Exception;
};

struct TIdentifiantsService {
  std::string Code;
  std::string MotDePasse;
  bool operator==(const TIdentifiantsService&) const = default;
};

// The first line of texte, its end of line removed; the code is what comes
// before the first colon (never empty), the password the rest (may be empty).
TIdentifiantsService LireLigneIdentifiants(std::string_view texte);
// The same from a regular file with no right for the group or the others.
TIdentifiantsService LireFichierIdentifiants(const std::string& chemin);
// The line a credential file holds.
std::string LigneIdentifiants(const TIdentifiantsService& identifiants);

// What the program does instead of publishing: one of the service commands
// of the window's menu, once connected, then it ends.
enum class TCommandeService : uint8_t { Aucune, Enregistrer, Supprimer, SupprimerProduit };

struct TOptionsProgramme {
  std::optional<TIdentifiantsService> Identifiants;
  // --enregistrer-service, --supprimer-service, --supprimer-services-produit.
  TCommandeService Commande = TCommandeService::Aucune;
  // The command line without the program's own options, the program first.
  std::vector<std::string> Arguments;
};

// Takes --identifiants FICHIER (or --identifiants=FICHIER) and the service
// commands out of the command line and reads the file; the login option "-L" or "/L" is refused rather
// than left for another reader to find. Arguments after "--" pass untouched.
TOptionsProgramme LireOptionsProgramme(const std::vector<std::string>& ligne);

}  // namespace tq

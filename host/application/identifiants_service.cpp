/*
 * Takes the program's own options out of the command line and loads the login they point to.
 * LireOptionsProgramme sorts the arguments and hands a file name to LireFichierIdentifiants, which
 * checks the opened file, reads it and lets LireLigneIdentifiants split the line. Refusals along
 * the way are thrown as EIdentifiantsService.
 */
#include "host/application/identifiants_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/core/format.h"

namespace tq {

namespace {

constexpr size_t kTailleMaximaleFichier = 4096;
constexpr std::string_view kOption = "--identifiants";

// The old login option as the option reader finds it: "-L" or "/L".
bool EstOptionLogin(std::string_view a) { return a == "-L" || a == "/L"; }

TCommandeService CommandeService(std::string_view a) {
  if (a == "--enregistrer-service") return TCommandeService::Enregistrer;
  if (a == "--supprimer-service") return TCommandeService::Supprimer;
  if (a == "--supprimer-services-produit") return TCommandeService::SupprimerProduit;
  return TCommandeService::Aucune;
}

}  // namespace

TIdentifiantsService LireLigneIdentifiants(std::string_view texte) {
  // Without a line feed, find gives npos and the whole text is the line.
  std::string_view ligne = texte.substr(0, texte.find('\n'));
  if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
  // "AB:c:d" gives the code "AB" and the password "c:d"; "AB:" gives an empty password, and ":x"
  // is refused.
  const size_t deuxPoints = ligne.find(':');
  if (deuxPoints == std::string_view::npos || deuxPoints == 0)
    throw EIdentifiantsService(ChargerRessource(IdentifiantsService_RS_LigneIncorrecte));
  return {std::string(ligne.substr(0, deuxPoints)), std::string(ligne.substr(deuxPoints + 1))};
}

TIdentifiantsService LireFichierIdentifiants(const std::string& chemin) {
  // With O_NOFOLLOW a symbolic link as the last path element fails to open, and is reported like
  // an absent file.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    throw EIdentifiantsService(Formater(ChargerRessource(IdentifiantsService_RS_FichierIntrouvable), {chemin}));
  // The mask 077 covers the group and other bits: 0600 and 0400 leave 0 and pass, 0640 leaves 040
  // and is refused.
  struct stat st {};
  // Checked on the file opened, so that it cannot be swapped in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
    ::close(fd);
    throw EIdentifiantsService(Formater(ChargerRessource(IdentifiantsService_RS_FichierOuvert), {chemin}));
  }
  std::string texte;
  char tampon[1024];
  ssize_t n;
  // The size is tested before each read, so the text can pass the limit by less than one buffer. A
  // read interrupted by a signal is tried again and adds nothing.
  while (texte.size() < kTailleMaximaleFichier &&
         ((n = ::read(fd, tampon, sizeof tampon)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) texte.append(tampon, static_cast<size_t>(n));
  ::close(fd);
  // Parsed after the close, so a refused line leaves no descriptor open.
  return LireLigneIdentifiants(texte);
}

std::string LigneIdentifiants(const TIdentifiantsService& identifiants) {
  return identifiants.Code + ":" + identifiants.MotDePasse + "\n";
}

TOptionsProgramme LireOptionsProgramme(const std::vector<std::string>& ligne) {
  TOptionsProgramme r;
  bool apresFin = false;  // after "--" no option is read
  for (size_t i = 0; i < ligne.size(); ++i) {
    const std::string& a = ligne[i];
    if (i == 0 || apresFin) {
      r.Arguments.push_back(a);
      continue;
    }
    if (a == "--") {
      apresFin = true;
      // The "--" itself is kept, so a later reader of Arguments sees it too.
      r.Arguments.push_back(a);
      continue;
    }
    if (EstOptionLogin(a)) throw EIdentifiantsService(ChargerRessource(IdentifiantsService_RS_LoginRefuse));
    if (const TCommandeService c = CommandeService(a); c != TCommandeService::Aucune) {
      // When several commands are given, the last one counts.
      r.Commande = c;
      continue;
    }
    std::string fichier;
    if (a == kOption) {
      if (i + 1 >= ligne.size())
        throw EIdentifiantsService(Formater(ChargerRessource(IdentifiantsService_RS_OptionIncomplete), {a}));
      // The increment consumes the file name, so the loop does not see it as an argument.
      fichier = ligne[++i];
    } else if (a.size() > kOption.size() && a.compare(0, kOption.size(), kOption) == 0 && a[kOption.size()] == '=') {
      // The name starts after the equals sign; "--identifiantsX" has none there and passes on as
      // an ordinary argument.
      fichier = a.substr(kOption.size() + 1);
    } else {
      r.Arguments.push_back(a);
      continue;
    }
    r.Identifiants = LireFichierIdentifiants(fichier);
  }
  return r;
}

}  // namespace tq

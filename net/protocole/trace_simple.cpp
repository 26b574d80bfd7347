/*
 * Appends lines to a text file that is opened only when a line has to be written. The levelled
 * methods filter first and end in Ecrire, which opens the file through Ouvrir, writes and flushes.
 * The network trace is one shared object whose level is read from the registry at first use and
 * again on request.
 */
#include "net/protocole/trace_simple.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "base/application/application_quorv.h"
#include "base/systeme/registre.h"
#include "base/temps/date_heure.h"
#include "platform/dossiers/dossiers.h"
#include "platform/dossiers/programme.h"

namespace tq {

namespace {

// The data folder is the program's writable place; the program's own folder
// is read-only on Linux.
std::string CheminTraceReseau() { return CheminTraceProgramme("Reseau.traces"); }

}  // namespace

std::string CheminTraceProgramme(std::string_view suffixe) {
  if (!TInstanceApplicationQuorv::Existe()) return {};
  std::string dossier = GetApplicationQuorv()->GetRepertoireDonnees();
  std::string nom = CheminProgramme();
  // Folder and last extension are removed: "/opt/x/serveur.bin" gives "serveur". The point > 0
  // test keeps a name such as ".outil" whole.
  if (auto barre = nom.rfind('/'); barre != std::string::npos) nom.erase(0, barre + 1);
  if (auto point = nom.rfind('.'); point != std::string::npos && point > 0) nom.erase(point);
  if (!dossier.empty() && dossier.back() != '/') dossier += '/';
  return dossier + nom + "." + std::string(suffixe);
}

TTraceSimple::TTraceSimple(std::string nom, bool annoncer, int, bool horodatage, std::string fichier)
    : nom_(std::move(nom)), fichier_(std::move(fichier)), horodatage_(horodatage), annoncer_(annoncer) {}

TTraceSimple::~TTraceSimple() {
  Desactiver();
  Fermer();
}

void TTraceSimple::SetFichier(std::string f) {
  // Ouvrir returns at once while a stream is open, so without this close the lines would still go
  // to the old file.
  Fermer();
  fichier_ = std::move(f);
}

void TTraceSimple::Activer(int niveau) {
  // Setting the same level again neither repeats the announcement nor touches the file.
  if (niveau == niveau_) return;
  niveau_ = niveau;
  if (niveau_ <= 0) Fermer();
  if (annoncer_ && niveau_ >= 1) Ecrire(Formater("Trace activée (%d).", {niveau_}));
}

void TTraceSimple::Desactiver() {
  if (niveau_ == 0) return;
  if (annoncer_) Ecrire("Trace désactivée.");
  niveau_ = 0;
  Fermer();
}

void TTraceSimple::TracerSelonNiveau(std::string_view texte, int niveau) {
  if (Trace(niveau)) Ecrire(texte);
}

void TTraceSimple::TracerFormat(std::string_view format, std::initializer_list<TArgFormat> args, int niveau) {
  if (!Trace(niveau)) return;
  std::string texte;
  try {
    texte = Formater(format, args);
  } catch (...) {
    return;
  }
  Ecrire(texte);
}

void TTraceSimple::TracerAnnonce(std::string_view texte, bool drapeau, int niveau) {
  if (drapeau) TracerSelonNiveau(texte, niveau);
}

bool TTraceSimple::Ouvrir() {
  if (flux_) return true;
  try {
    // The path is kept once found; an empty answer is asked for again at the next line.
    if (fichier_.empty()) fichier_ = CheminTraceReseau();
  } catch (...) {
    return false;  // no data folder: the line is skipped
  }
  if (fichier_.empty()) return false;
  if (auto barre = fichier_.rfind('/'); barre != std::string::npos && barre > 0)
    CreerDossiers(fichier_.substr(0, barre));
  // O_APPEND keeps the existing lines and puts each write at the current end; O_CLOEXEC keeps the
  // descriptor out of programs started by exec.
  const int fd = ::open(fichier_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  if (fd < 0) return false;
  flux_ = ::fdopen(fd, "a");
  // fdopen takes over the descriptor only when it succeeds, so a failure must close it here or it
  // would leak.
  if (!flux_) ::close(fd);
  return flux_ != nullptr;
}

void TTraceSimple::Fermer() {
  if (flux_) std::fclose(flux_);
  flux_ = nullptr;
}

void TTraceSimple::Ecrire(std::string_view texte) {
  if (!Ouvrir()) return;
  std::string ligne;
  ligne.reserve(texte.size() + indentation_ + 24);
  if (horodatage_) {
    ligne = DateHeureVersChaine(Maintenant());
    ligne += " : ";
  }
  ligne.append(static_cast<size_t>(indentation_), ' ');
  ligne += texte;
  ligne += "\r\n";
  // Flushing each line hands it to the system at once, so it outlives a crash of the program. A
  // failed write closes the stream, and the next line tries to open it afresh.
  if (std::fwrite(ligne.data(), 1, ligne.size(), flux_) != ligne.size() || std::fflush(flux_) != 0) Fermer();
  // Kept open only while a level is set (Ecrire also serves the announces).
  if (niveau_ <= 0) Fermer();
}

namespace {

int NiveauTraceReseauRegistre() {
  TRegistre registre;
  registre.SetRacine("Software\\Quorv Mentorade\\Traces");
  return registre.LireEntierMachine("Reseau", 0);
}

}  // namespace

TTraceSimple& TraceReseau() {
  // Never freed: components freed late at exit may still trace.
  static TTraceSimple* trace = [] {
    auto* t = new TTraceSimple("Reseau", true, 0, true, {});
    // Called on t, since going through TraceReseau() here would re-enter the initialisation of the
    // static.
    t->Activer(NiveauTraceReseauRegistre());
    return t;
  }();
  return *trace;
}

void ActiverTraceReseauDepuisRegistre() { TraceReseau().Activer(NiveauTraceReseauRegistre()); }

}  // namespace tq

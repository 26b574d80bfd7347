/*
 * Finds the debug log's path anew at each write and appends texts or call stacks there.
 * CheminJournalDebug asks the open base's provider, then the data folder's; CreerJournalDebug
 * opens that path and EcrireJournalDebug writes and closes it. EcrirePileDAppels and
 * TraiterErreurExecution build their text and end in that same write. One mutex guards the
 * providers, another the writing.
 */
#include "base/debogage/journal_debug.h"

#include <algorithm>
#include <mutex>

#include "base/application/application_quorv.h"
#include "base/core/format.h"
#include "base/debogage/pile_appels.h"
#include "base/fichiers/chemin.h"
#include "base/temps/date_heure.h"
#include "base/text/nom_systeme.h"
#include "platform/dossiers/programme.h"
#include "platform/fichiers/chemins.h"

namespace tq {

namespace {

std::mutex& Verrou() {
  static std::mutex v;
  return v;
}

// Until another is installed; a log write never creates the application.
std::string DossierDeLApplication() {
  return TInstanceApplicationQuorv::Existe() ? GetApplicationQuorv()->GetRepertoireDonnees() : std::string();
}

// Both under Verrou.
TFournisseurChemin& DossierDonnees() {
  static TFournisseurChemin f = DossierDeLApplication;
  return f;
}
TFournisseurChemin& BaseCourante() {
  static TFournisseurChemin f;
  return f;
}

// Writers of one process take turns: the file's deny-write lock would refuse
// a second writer of the same process too.
std::mutex& VerrouEcriture() {
  static std::mutex v;
  return v;
}

TFournisseurChemin Installer(TFournisseurChemin& place, TFournisseurChemin f) {
  std::lock_guard<std::mutex> g(Verrou());
  std::swap(place, f);
  return f;
}

std::string Demander(TFournisseurChemin& place) {
  TFournisseurChemin f;
  {
    // Only the copy is made under the lock: the provider runs after its release, so it may itself
    // install a provider without deadlocking on this non-recursive mutex.
    std::lock_guard<std::mutex> g(Verrou());
    f = place;
  }
  return f ? f() : std::string();
}

// nom's folder, and its file name with the extension replaced by ".LOG".
std::string FichierLog(const std::string& dossier, const std::string& nom) {
  std::string fichier = NomDe(nom);
  if (fichier.empty() || fichier == "." || fichier == "..")
    throw EJournalDebug(Formater(ChargerRessource(Debogage_RS_CheminIncorrect), {nom}));
  // The length taken off must count the dot, since ".LOG" brings its own: with ".dat" removed,
  // "compta.dat" shrinks from 10 characters to 6 and becomes "compta.LOG".
  fichier.resize(fichier.size() - TPath::Extension(fichier).size());
  return TPath::Combiner(dossier, fichier + ".LOG");
}

}  // namespace

TFournisseurChemin InstallerDossierDonneesJournal(TFournisseurChemin f) { return Installer(DossierDonnees(), std::move(f)); }

TFournisseurChemin InstallerBaseCouranteJournal(TFournisseurChemin f) { return Installer(BaseCourante(), std::move(f)); }

std::string CheminJournalDebug() {
  std::string base = Demander(BaseCourante());
  if (!base.empty()) return FichierLog(TPath::Dossier(base), base);
  std::string dossier = Demander(DossierDonnees());
  if (dossier.empty()) throw EJournalDebug(ChargerRessource(Debogage_RS_AucunDossierDonnees));
  return FichierLog(dossier, NomInterne(CheminProgramme()));
}

std::unique_ptr<TBinaryFormatter> CreerJournalDebug() {
  std::unique_ptr<TBinaryFormatter> f(
      Nouveau<TBinaryFormatter>(CheminJournalDebug(), fmOpenReadWrite | fmShareDenyWrite));
  f->SetLeverExceptions(true);
  // Without this, writing would start at the head of the file, over the earlier entries.
  f->GetFlux()->Seek(0, soEnd);
  return f;
}

void EcrireJournalDebug(const std::string& texte) {
  if (texte.empty()) return;
  std::lock_guard<std::mutex> g(VerrouEcriture());
  // Declared after the lock, so destroyed before it: the file is closed by the time the next
  // writer of this process opens it.
  std::unique_ptr<TBinaryFormatter> f = CreerJournalDebug();
  constexpr size_t kTranche = size_t{1} << 30;  // counts are 32-bit
  for (size_t p = 0; p < texte.size(); p += kTranche)
    f->EcrireOctets(texte.data() + p, static_cast<int32_t>(std::min(kTranche, texte.size() - p)));
}

// Not inlined: it is the first call of the stack it writes.
[[gnu::noipa]] void EcrirePileDAppels(const std::string& message) {
  TPileDAppel pile(0);
  std::string titre = "\r\nPile d'appels (" + DateHeureVersChaine(Maintenant()) + ")";
  if (!message.empty()) titre += " " + message;
  titre += " :\r\n";
  // The 4 characters left out of the underline are the CR LF at each end of titre.
  EcrireJournalDebug(titre + std::string(titre.size() - 4, '-') + "\r\n" + pile.Texte());
}

void TraiterErreurExecution(TObject* sender, std::exception_ptr e) {
  std::string message;
  try {
    // An exception_ptr shows its content only by being rethrown. A null one, or an exception of a
    // type not caught by name, leaves the message empty, and the stack is still written.
    if (e) std::rethrow_exception(e);
  } catch (const Exception& x) {
    message = x.Message();
  } catch (const std::exception& x) {
    message = x.what();
  } catch (...) {
  }
  EcrirePileDAppels(message);
}

}  // namespace tq

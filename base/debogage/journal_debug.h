// The debug log: a text file that diagnostics (call-stack reports, the base
// repair report) are appended to. It lies beside the open base, named after
// it with the extension ".LOG"; with no base open, in the application's data
// folder, named after the program with ".LOG" (the program's folder is
// read-only). Each write opens the file, denying writing to others, appends
// at its end and closes it.
//
// Where the files are comes from two providers: the data folder's is the
// application object's data folder (none while there is no application
// object) until another is installed; the base layer installs the open
// base's. Paths are in code page 1252.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/core/exception.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {

TQ_RESSOURCE(Debogage, RS_AucunDossierDonnees, "Aucun dossier de données pour le journal de débogage");
TQ_RESSOURCE(Debogage, RS_CheminIncorrect, "Chemin incorrect pour le journal de débogage : \"%s\"");

// No place to put the log.
class EJournalDebug : public Exception {
 public:
  using Exception::Exception;
};

// Answers a path, or empty for none; may raise, which then reaches the writer's caller.
using TFournisseurChemin = std::function<std::string()>;

// The data folder. Each answers the provider it replaces; install before the
// log is written from other threads.
TFournisseurChemin InstallerDossierDonneesJournal(TFournisseurChemin f);
// The open base's file, empty when none is open.
TFournisseurChemin InstallerBaseCouranteJournal(TFournisseurChemin f);

// The log's file now: the base's path with its extension replaced by ".LOG",
// else the data folder and the program's name with ".LOG". EJournalDebug
// when there is neither a base nor a data folder, or the base's path names
// no file.
std::string CheminJournalDebug();

// A binary formatter over the log, created when missing, opened read-write
// denying writing to others, positioned at its end; the caller frees it
// (closing the file). EJournalDebug as above; EFOpenError when it cannot be
// opened (held by another writer, a missing folder, no right).
std::unique_ptr<TBinaryFormatter> CreerJournalDebug();

// Appends texte's bytes; an empty text does nothing (not even create the
// file). Errors as CreerJournalDebug, EWriteError when the disk refuses.
void EcrireJournalDebug(const std::string& texte);

// Appends "\r\nPile d'appels (<date time>) <message> :\r\n", a line of "-"
// as long as that heading, "\r\n", and the calling thread's stack, whose
// first call is EcrirePileDAppels itself.
void EcrirePileDAppels(const std::string& message = {});

// The exception callback: EcrirePileDAppels with the exception's message.
void TraiterErreurExecution(TObject* sender, std::exception_ptr e);

}  // namespace tq

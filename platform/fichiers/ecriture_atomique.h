// The one way of replacing a file that holds user data: the new content goes
// to a temporary file beside it, is flushed, then renamed over the old one.
// The old file is never truncated first, so a crash leaves one or the other.
// TRemplacementAtomique is the same done piece by piece, for writers that
// stream their content (a formatter over a file).
#pragma once

#include <string>
#include <string_view>

namespace tq {

// Replaces (or creates) the file at chemin with contenu. Answers false and
// sets erreur (the system's message) when it could not.
bool EcrireFichierAtomique(const std::string& chemin, std::string_view contenu,
                           std::string* erreur = nullptr);

// Makes the entry of chemin in its folder durable (the folder synced); false
// when the system refused.
bool SynchroniserDossier(const std::string& chemin);

// Creates the file at chemin, mode 0600, with contenu, only when no file is
// there; a reader never sees it half written. Answers false when it could
// not, with existait set when a file was already there.
bool CreerFichierExclusif(const std::string& chemin, std::string_view contenu, bool* existait = nullptr,
                          std::string* erreur = nullptr);

// Deletes the temporary files that replacements of chemin left behind
// (chemin + ".tmp" + six letters or digits: a writer killed before its
// rename). Only for a caller that holds chemin's write lock, so that no
// replacement is in progress. Answers how many it deleted.
int SupprimerTemporairesAbandonnes(const std::string& chemin);

// The streaming form: a temporary file beside chemin, with the mode of the
// file it replaces (0600 when there is none), that the caller writes through
// Descripteur. Valider flushes it, renames it over chemin, syncs the folder
// and closes it; destroyed or abandoned before, it is deleted and chemin is
// untouched. One thread at a time.
class TRemplacementAtomique {
 public:
  TRemplacementAtomique() = default;
  ~TRemplacementAtomique() { Abandonner(); }
  TRemplacementAtomique(const TRemplacementAtomique&) = delete;
  TRemplacementAtomique& operator=(const TRemplacementAtomique&) = delete;

  // False with the system's message when the temporary file cannot be made.
  bool Ouvrir(const std::string& chemin, std::string* erreur = nullptr);
  // False (the temporary deleted, chemin untouched) when it could not.
  bool Valider(std::string* erreur = nullptr);
  void Abandonner();

  bool EnCours() const { return fd_ >= 0; }
  int Descripteur() const { return fd_; }
  const std::string& CheminTemporaire() const { return temporaire_; }

 private:
  std::string chemin_;
  std::string temporaire_;
  int fd_ = -1;
};

}  // namespace tq

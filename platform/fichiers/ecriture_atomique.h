// The one way of replacing a file that holds user data: the new content goes
// to a temporary file beside it, is flushed, then renamed over the old one.
// The old file is never truncated first, so a crash leaves one or the other.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// Replaces (or creates) the file at chemin with contenu. Answers false and
// sets erreur (the system's message) when it could not.
bool EcrireFichierAtomique(const std::string& chemin, std::string_view contenu,
                           std::string* erreur = nullptr);

// Creates the file at chemin, mode 0600, with contenu, only when no file is
// there; a reader never sees it half written. Answers false when it could
// not, with existait set when a file was already there.
bool CreerFichierExclusif(const std::string& chemin, std::string_view contenu, bool* existait = nullptr,
                          std::string* erreur = nullptr);

}  // namespace tq

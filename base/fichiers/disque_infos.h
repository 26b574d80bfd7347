// Whether the "drive" that holds a path is usable, and why not, before a base
// file is opened or written. The drive of a path is the mount point of its
// nearest existing folder.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

class TDisqueInfos {
 public:
  // States (one byte): 0 unknown, 2 file not found, 3 path not found, 5 usable
  // with entries, 6 usable and empty, 7 device not ready, 8 unreadable disk,
  // 9 disk full, 10 corrupted, 11 unrecognised medium, 12 write-protected,
  // 13 network location unreachable.
  static std::string LecteurDuChemin(const std::string& chemin);
  // With estLecteur the path itself is searched, otherwise its drive. When
  // message is given and the search found no entry, it receives the state's
  // text followed by " (path/)".
  static uint8_t EtatDisque(const std::string& chemin, std::string* message, bool estLecteur);
  // True for the states 2, 5, 6 and 9.
  static bool EstAccessible(const std::string& chemin, std::string* message, bool estLecteur);
  // The state that the system error e (an errno value) stands for.
  static uint8_t EtatDepuisErreur(int e);
};

}  // namespace tq

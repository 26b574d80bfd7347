// The file-backed registry store: two hives, machine and user, each an XML
// file of keys (paths with "\" between names) holding string and 32-bit
// integer values. Key paths and value names compare ignoring ASCII case.
//
// The machine hive is read from its writable file, then from an optional
// read-only defaults file; it is written to the writable file only. Every
// change runs under an exclusive lock on a companion lock file and replaces
// the hive file atomically, so processes writing at once lose nothing.
//
// Texts are UTF-8 here; the base library converts at its edge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

enum class TRucheRegistre { Machine, Utilisateur };

struct TEmplacementsRegistre {
  std::string Machine;         // writable machine hive file
  std::string DefautsMachine;  // read-only machine defaults, may be empty
  std::string Utilisateur;     // user hive file; empty when there is no user folder

  // From the environment: TQ_REGISTRE_MACHINE, TQ_REGISTRE_DEFAUTS and
  // TQ_REGISTRE_UTILISATEUR, else /var/lib/tavernoquilix/registre.xml,
  // /etc/tavernoquilix/registre.xml and the user's configuration folder.
  static TEmplacementsRegistre ParDefaut();
};

// The locations in use (ParDefaut until changed). Not thread-safe: set them
// at start-up or in tests.
const TEmplacementsRegistre& EmplacementsRegistre();
void DefinirEmplacementsRegistre(const TEmplacementsRegistre& e);

enum class TTypeValeurRegistre { Chaine, Entier };

struct TValeurRegistre {
  TTypeValeurRegistre Type = TTypeValeurRegistre::Chaine;
  std::string Texte;
  int32_t Entier = 0;
};

enum class TLectureRegistre { Lue, CleAbsente, ValeurAbsente };
enum class TEcritureRegistre { Ecrite, CleImpossible, ValeurImpossible };

// A missing, unreadable or damaged hive reads as a missing key.
TLectureRegistre LireValeurRegistre(TRucheRegistre ruche, std::string_view chemin,
                                    std::string_view nom, TValeurRegistre& valeur);

// Creates the key when missing and sets the value. CleImpossible when the hive
// cannot be locked or read (a damaged hive file is never overwritten);
// ValeurImpossible when the new file could not be written. erreur receives the
// system's reason.
TEcritureRegistre EcrireValeurRegistre(TRucheRegistre ruche, std::string_view chemin,
                                       std::string_view nom, const TValeurRegistre& valeur,
                                       std::string* erreur = nullptr);

}  // namespace tq

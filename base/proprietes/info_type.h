// TInfoType: the type description of an enumerated value or of a set of
// one, as the property-path and option code needs it (the names of the
// values in ordinal order). Descriptions are static data that outlive
// their users.
#pragma once

#include <string>
#include <vector>

namespace tq {

enum class TGenreInfoType { Enumeration, Ensemble, Autre };

struct TInfoType {
  std::string Nom;
  TGenreInfoType Genre = TGenreInfoType::Autre;
  // An enumeration: the names of its ordinals 0, 1, ...
  std::vector<std::string> Noms;
  // A set: the description of its enumeration (never nullptr for a set).
  const TInfoType* Element = nullptr;
};

}  // namespace tq

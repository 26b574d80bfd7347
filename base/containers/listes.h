// The list and set records of the library, one instance of TEMPLATE_LISTE or
// TEMPLATE_ENSEMBLE per element type, and the plain dynamic arrays that go
// with them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/containers/template_ensemble.h"
#include "base/containers/template_liste.h"
#include "base/core/objet.h"

namespace tq {

// Index entries and article lists of the record tables, search results.
using ListeCardinal = TEMPLATE_LISTE<uint32_t>;
// Object references, not owned.
using ListeObject = TEMPLATE_LISTE<TObject*>;
using ListeInteger = TEMPLATE_LISTE<int32_t>;
using ListeString = TEMPLATE_LISTE<std::string>;

using EnsembleCardinal = TEMPLATE_ENSEMBLE<uint32_t>;
using EnsembleInteger = TEMPLATE_ENSEMBLE<int32_t>;

using TObjectDynArray = std::vector<TObject*>;
using TClassDynArray = std::vector<TClasse>;

// A dynamic array of cardinals from a constant list.
inline std::vector<uint32_t> TableauCardinaux(std::initializer_list<uint32_t> valeurs) { return valeurs; }
// Sorts v ascending and keeps one of each value.
inline void TrierSansDoublons(std::vector<uint32_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace tq

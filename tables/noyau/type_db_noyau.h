// The value types every part of the object table engine shares: the states
// of articles and indexes, the uniqueness rules of indexes, the reference to
// one article of a table, and the set of column numbers of a table.
//
// 2147483647 stands for "no number" everywhere in the engine (external
// numbers, index positions, search starts).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "base/core/interface.h"

namespace tq {

class TCustomTable;

inline constexpr int32_t NumeroArticleNul = 2147483647;

enum TypeEtatInstance : uint8_t { EI_Valide = 0, EI_EnChargement = 1, EI_Detruite = 2 };

enum TypeRegleUnicite : uint8_t { ruiSansRegle = 0, ruiCleUnique = 1, ruiCleUniqueSiNonNulle = 2 };

// One article: its external number in its table. A value: a copy takes a
// new count on the interface, which plays no part in comparisons.
struct TypeReferenceArticle {
  Ref<IInterface> Interface;
  int32_t Numero = NumeroArticleNul;
  TCustomTable* Table = nullptr;  // not owned
};

// {no interface, 2147483647, no table}.
extern const TypeReferenceArticle ReferenceArticleNulle;

// True when the number is 2147483647 or there is no table: either is enough.
inline bool EstReferenceNulle(const TypeReferenceArticle& r) {
  return r.Numero == ReferenceArticleNulle.Numero || r.Table == ReferenceArticleNulle.Table;
}

// The column indexes 0 to 255 of a table, one bit each (indexes name the
// columns they cover with it).
using TypeEnsembleChamps = std::bitset<256>;

// Texts for traces.
class TChaineType {
 public:
  TChaineType() = delete;
  // "EI_Valide"...; "Inconnu" for another value.
  static std::string EtatInstanceVersChaine(TypeEtatInstance etat);
  static std::string RegleUniciteVersChaine(TypeRegleUnicite regle);
  // "[1..3,7]": runs of consecutive members, a run of one as its member.
  static std::string EnsembleOctetsVersChaine(const TypeEnsembleChamps& ensemble);
};

}  // namespace tq

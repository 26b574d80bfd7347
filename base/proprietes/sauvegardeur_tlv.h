// TSauvegardeurTLV: a property tree in the compact type-length-value form
// ("TLVtlv", the entry count, then per entry its name, kind tag, value size
// and value; a sub-tree is a nested TLV without a size), on streams and
// files. Integers are little-endian; texts are code page 1252.
//
// Reading checks every length against what remains, bounds the nesting, and
// skips entries of a known tag but another size (not counted) and entries of
// an unknown tag (counted), so that files of other versions still read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/flux/flux.h"
#include "base/proprietes/info_type.h"
#include "base/proprietes/proprietes.h"

namespace tq {

class EExceptionSauvegardeurTLV : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};

class TSauvegardeurTLV {
 public:
  // Writes the tree at the stream's position; nullptr writes nothing. An
  // entry of empty name raises before anything is written.
  static void EcrireTLV(const TProprietes* arbre, TStream& flux);
  // Empties the tree and reads one TLV from the stream's position, which
  // ends just past it. Answers the number of entries of an unknown tag.
  // Raises EExceptionSauvegardeurTLV for a corrupt TLV and EReadError when
  // the stream ends early; the tree then holds what was read.
  static int LireTLV(TProprietes& arbre, TStream& flux);

  // The whole file is one TLV; writing replaces it atomically. False, with
  // the reason in erreur, when the file cannot be written or read (a
  // corrupt content still raises as LireTLV does).
  static bool EcrireFichier(const TProprietes& arbre, const std::string& chemin, std::string* erreur = nullptr);
  static bool LireFichier(TProprietes& arbre, const std::string& chemin, int& ignorees,
                          std::string* erreur = nullptr);
};

// The name of an enumerated value (its first byte), or "[a, c]" for a set
// (up to 32 bytes at valeur); "Unknown type" for other types, empty without
// a description.
void EnumereVersTexte(const void* valeur, const TInfoType* info, std::string& texte);

}  // namespace tq

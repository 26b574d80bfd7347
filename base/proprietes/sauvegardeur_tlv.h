// TSauvegardeurTLV: a property tree in the compact type-length-value form
// ("TLVtlv", the entry count, then per entry its name, kind tag, value size
// and value; a sub-tree is a nested TLV without a size), over byte buffers
// and files. Integers are little-endian; texts are code page 1252.
//
// Reading checks every length against what remains, bounds the nesting, and
// skips entries of a known tag but another size (not counted) and entries of
// an unknown tag (counted), so that files of other versions still read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/proprietes/info_type.h"
#include "base/proprietes/proprietes.h"

namespace tq {

class EExceptionSauvegardeurTLV : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};

class TSauvegardeurTLV {
 public:
  // Appends the tree to flux; nullptr appends nothing. Raises (flux then
  // holds a partial TLV) for an entry of empty name.
  static void EcrireTLV(const TProprietes* arbre, std::string& flux);
  // Empties the tree and reads one TLV from donnees at position, which
  // moves past it. Answers the number of entries of an unknown tag. Raises
  // EExceptionSauvegardeurTLV for a corrupt TLV and EReadError when the data
  // end early; the tree then holds what was read.
  static int LireTLV(TProprietes& arbre, std::string_view donnees, size_t& position);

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

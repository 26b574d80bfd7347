// The registration table of the timetable base: its 58 entity tables in the
// order of their creation, each with its name, its file tag (the file of
// bases older than 7.0.0.0), the class name written in its DATA blocks, the
// layout version set on it, and the size of its current stored record with
// the offset of the IDENT in it.
#pragma once

#include <cstdint>

namespace tq {

struct TLigneRegistreTables {
  const char* Nom;
  // None: always in the base's own file.
  const char* Fichier;
  const char* NomClasse;
  // Zeros: none is set.
  uint32_t Version[4];
  int32_t TailleStockee;
  int32_t DecalageIdent;
};

inline constexpr int kNombreTablesModele = 58;
extern const TLigneRegistreTables kRegistreTables[kNombreTablesModele];

// The row of that table name (case-sensitive); none when unknown.
const TLigneRegistreTables* ChercherLigneRegistre(const char* nom);

}  // namespace tq

// The declaration of an entity table as data: its memory record, its own
// indexes and one stored layout per version that wrote it (the current one
// and the older ones, each with the version from which it is no longer
// used). TNetXiTQ derives from it the conversion between stored and memory
// records, the readers of older layouts and the resolution of references.
//
// A stored layout lists its fields; every byte not listed is zero when
// written and ignored when read. A memory field not fed by a layout keeps
// the value it had (zero for a new record), unless a constant gives it one.
// Offsets and widths are checked when a table is built from a declaration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/xi/index_comparaison.h"
#include "base/xi/xi.h"

namespace tq {

enum class TGenreChamp : uint8_t {
  Octets,           // copied as they are (week sets, arrays, same-width numbers)
  Entier,           // unsigned little-endian integer, widened with zeros or cut
  EntierSigne,      // signed little-endian integer, widened with its sign
  Chaine,           // short string: length byte then characters, cut to the width
  Ident,            // the record's own IDENT (4 bytes; memory offset 4)
  ReferenceIdent,   // 4 bytes: IDENT of an article of Table, an article in memory
  ReferenceNumero,  // 4 bytes: Numero of an article of Table (layouts older than 7)
  Constante,        // nothing stored: the memory field receives Valeur on reading
};

// Options of references.
inline constexpr uint8_t kReferenceZeroErreur = 1;   // a zero reference is an error
inline constexpr uint8_t kReferenceParDefaut = 2;    // not found: Valeur, without error

struct TChampStocke {
  TGenreChamp Genre = TGenreChamp::Octets;
  uint16_t Stocke = 0;          // offset in the stored record
  uint16_t Largeur = 0;         // bytes in the stored record
  uint16_t Memoire = 0;         // offset in the memory record
  uint16_t LargeurMemoire = 0;  // bytes in the memory record (0: Largeur)
  const char* Table = nullptr;  // the referenced table's name
  uint8_t Options = 0;
  int64_t Valeur = 0;           // Constante's value; a reference's default article

  constexpr uint16_t TailleMemoire() const { return LargeurMemoire ? LargeurMemoire : Largeur; }
};

// A memory offset (offsetof) as a layout's or a key's field.
constexpr uint16_t Off(size_t o) { return static_cast<uint16_t>(o); }

constexpr TChampStocke ChampIdent(uint16_t stocke) {
  return {TGenreChamp::Ident, stocke, 4, 4, 4};
}
constexpr TChampStocke ChampOctets(uint16_t stocke, uint16_t largeur, uint16_t memoire, uint16_t largeurMemoire = 0) {
  return {TGenreChamp::Octets, stocke, largeur, memoire, largeurMemoire};
}
constexpr TChampStocke ChampEntier(uint16_t stocke, uint16_t largeur, uint16_t memoire, uint16_t largeurMemoire = 0) {
  return {TGenreChamp::Entier, stocke, largeur, memoire, largeurMemoire};
}
constexpr TChampStocke ChampEntierSigne(uint16_t stocke, uint16_t largeur, uint16_t memoire,
                                        uint16_t largeurMemoire = 0) {
  return {TGenreChamp::EntierSigne, stocke, largeur, memoire, largeurMemoire};
}
// A string[longueur] stored, a string[longueurMemoire] (default: the same) in memory.
constexpr TChampStocke ChampChaine(uint16_t stocke, uint16_t longueur, uint16_t memoire,
                                   uint16_t longueurMemoire = 0) {
  return {TGenreChamp::Chaine, stocke, static_cast<uint16_t>(longueur + 1), memoire,
          static_cast<uint16_t>(longueurMemoire ? longueurMemoire + 1 : 0)};
}
constexpr TChampStocke ChampReference(uint16_t stocke, uint16_t memoire, const char* table, uint8_t options = 0,
                                      uint32_t articleDefaut = 0) {
  return {TGenreChamp::ReferenceIdent, stocke, 4, memoire, 4, table, options, articleDefaut};
}
constexpr TChampStocke ChampReferenceNumero(uint16_t stocke, uint16_t memoire, const char* table,
                                            uint8_t options = 0, uint32_t articleDefaut = 0) {
  return {TGenreChamp::ReferenceNumero, stocke, 4, memoire, 4, table, options, articleDefaut};
}
constexpr TChampStocke ChampConstante(uint16_t memoire, uint16_t largeurMemoire, int64_t valeur) {
  return {TGenreChamp::Constante, 0, 0, memoire, largeurMemoire, nullptr, 0, valeur};
}

// One stored layout. An older layout is read for a stored version lower than
// Avant (on Composantes components, 3 unless the entity says 4).
struct TDispositionStockee {
  int32_t Taille = 0;
  std::vector<TChampStocke> Champs{};
  uint32_t Avant[4] = {0, 0, 0, 0};
  int Composantes = 3;
  const char* NomClasse = nullptr;  // the reader's class name ("TNetPaysAvant7_0_0")
  bool SansIdent = false;           // no IDENT stored: a new one is given on reading
};

// One key of an own index: the memory field and its comparison.
struct TCleIndex {
  uint16_t Memoire = 0;
  TRoutineComparaisonChamp Routine = nullptr;
  uint32_t Parametre = 0;
};
inline TCleIndex CleChaine(uint16_t memoire, uint16_t longueur) {
  return {memoire, &ComparerChainesCourtes, static_cast<uint32_t>(longueur)};
}
inline TCleIndex CleCardinal(uint16_t memoire) { return {memoire, &ComparerCardinal, 0}; }
inline TCleIndex CleEntier(uint16_t memoire) { return {memoire, &ComparerEntier, 0}; }
inline TCleIndex CleOctet(uint16_t memoire) { return {memoire, &ComparerOctet, 0}; }
// A byte compared in the reverse order (the greatest first).
inline TCleIndex CleOctetInverse(uint16_t memoire) { return {memoire, &ComparerOctetInverse, 0}; }
inline TCleIndex CleOctets(uint16_t memoire, uint16_t longueur) {
  return {memoire, &ComparerOctets, static_cast<uint32_t>(longueur)};
}

struct TIndexEntite {
  std::vector<TCleIndex> Cles{};
  bool Unique = false;
};

struct TDescriptionTable {
  const char* Nom = nullptr;        // the table's name in the base ("PAYS")
  const char* Fichier = nullptr;    // its file tag (".PAY"); none: the base's own file
  const char* NomClasse = nullptr;  // the class name of DATA blocks and messages ("TNetPays")
  int32_t TailleMemoire = 0;        // the memory record (sizeof; rounded up to even)
  std::vector<TIndexEntite> Index{};  // indexes 3, 4 ...
  TDispositionStockee Courante{};
  // Older layouts, the oldest threshold first; at most kMaxDispositionsAnciennes.
  std::vector<TDispositionStockee> Anciennes{};
  uint32_t Version[4] = {0, 0, 0, 0};  // the layout version given to the table (none: zeros)
  TRoutineCopieArticle Copie = nullptr;
  TRoutineFinalisationArticle Finalisation = nullptr;
};

inline constexpr int kMaxDispositionsAnciennes = 7;

}  // namespace tq

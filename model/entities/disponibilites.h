// What the availabilities of resources ("DISPONIBILITERESSOURCE") and of
// courses ("DISPONIBILITECOURS") share: one record of the same shape (a
// genre, the article it belongs to, a block of places of the weekly grid and
// a set of weeks), both stored in 25 bytes (24 below 6.0.99: the owner as a
// Numero, 7-byte weeks, no IDENT), and the walk over an owner's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/description_table.h"

namespace tq {

class TNetXi;

enum TypeGenreDisponibilite : uint8_t { GRVoeu = 0, GRDisponibilite = 1 };

struct TypeDisponibiliteMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint8_t Genre;  // TypeGenreDisponibilite
  uint8_t Reserve[3];
  uint32_t Article;  // the resource, or the course; 0 when unresolved
  uint32_t PlaceDebut;
  uint32_t PlaceFin;  // included
  TypeDomaine Semaines;
};
static_assert(offsetof(TypeDisponibiliteMemoire, Article) == 12);
static_assert(offsetof(TypeDisponibiliteMemoire, Semaines) == 24);
static_assert(sizeof(TypeDisponibiliteMemoire) == 32);

inline constexpr int32_t kTailleDisponibiliteStockee = 25;
inline constexpr int32_t kTailleDisponibiliteStockeeAvant7_0_0 = 24;
// (owner, genre), not unique.
inline constexpr int kIndexDisponibiliteArticleGenre = 3;

// The declaration of either table: its name, tag, class and owner table.
TDescriptionTable DescriptionDisponibilites(const char* nom, const char* fichier, const char* classe,
                                            const char* classeAvant, const char* tableArticle);

// The place block within the current grid's week; false when nothing of it
// lies in the week (a damaged last place never makes a caller loop on it).
bool PlagePlacesDisponibilite(const TypeDisponibiliteMemoire& d, int32_t& premiere, int32_t& derniere);

// The records of owner article in index 3 order: of genre genre only unless
// genre is negative; unless tous, only those whose weeks meet semaines
// within weeks 1 to 52.
void ListerDisponibilitesDe(const TNetXi* table, uint32_t article, int genre, bool tous, const TypeDomaine& semaines,
                            std::vector<uint32_t>& liste);

// Calls routine(donnees) for each record of the list still in the table,
// the table made current on it and proprietaire on article (where it was
// before the calls when article is gone); both cursors are restored at the
// end. Stops at the first true.
bool AppelerSurDisponibilites(TNetXi* table, TNetXi* proprietaire, uint32_t article,
                              const std::vector<uint32_t>& liste, TRoutineXi routine, void* donnees);

// "GRVoeu", "GRDisponibilite", empty otherwise; the stored record's SQL row.
class TStructureTable;
void RemplirLigneSQLDisponibilite(TStructureTable& ligne, const uint8_t* stocke);
// The SQL table: its name, primary key, foreign key to the owner's table.
void DecrireStructureSQLDisponibilite(TStructureTable& t, const char* nom, const char* pk, const char* fk,
                                      TStructureTable* proprietaire);

}  // namespace tq

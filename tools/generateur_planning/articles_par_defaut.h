// The default articles of a generated planning, created locally when
// missing: the after-load reactions of a server base create theirs through
// the business services, which a base made on its own does not reach. One
// row per table, in the order in which they are created (a class names
// calendar article 1, a room the default site); a table built later adds
// its row to kArticlesParDefaut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tq {

class TSupNetBase;

struct TArticleParDefautPlanning {
  const char* Table;
  // Creates the table's default articles that base lacks; a refusal raises
  // EResultat.
  void (*Creer)(TSupNetBase& base);
};

std::span<const TArticleParDefautPlanning> ArticlesParDefautPlanning();

// Every row, in order, on base (its current base).
void CreerArticlesParDefautPlanning(TSupNetBase& base);

// What a generated course names: the default weighting (36000) and the
// typology "Aucun"; 0 when there is none.
uint32_t PonderationParDefautPlanning(TSupNetBase& base);
uint32_t TypologieParDefautPlanning(TSupNetBase& base);

}  // namespace tq

// The record a call carries as a TObjetNetArticle, for the creations from
// a model record.
#pragma once

#include <cstddef>

namespace tq {

class TNetXi;
class TObjetNetArticle;

// The carried record when it is an article of table (named nomTable, letter
// case aside) and table's memory records are of taille bytes; otherwise
// TResultatBaseContexteIncorrect is raised.
const void* EnregistrementPorte(TObjetNetArticle* article, TNetXi* table, const char* nomTable, size_t taille);

}  // namespace tq

// The objects that the placement evaluation works with, one set per base:
// the occupation array, the placement diagnostics, the course sheet, the list
// of resources to recount and the family hour counters. They exist between
// CreerObjetsEvaluation (after the base parameters are read) and
// LibererObjetsEvaluation (with the base parameters); making them again frees
// the old ones first. Also the push and pop of every table's position.
#pragma once

#include <cstdint>
#include <vector>

namespace tq {

class TNetBase;

// Those of the current base. The forms that take a base, declared in
// model/base/unites_modele.h, work on that one.
void CreerObjetsEvaluation();
void LibererObjetsEvaluation();
// The evaluation objects made again, then the occupation totals' excluded
// places computed for the current base.
void ActualiserParametresDependants();
bool ExistentObjetsEvaluation();
// The evaluation's occupation array of the current base, one word per place
// of the week; none when the objects do not exist.
std::vector<uint32_t>* GetOccupationsEvaluation();

// Every table of the current base pushes / pops its current article.
void SauverPositionsBase();
void RestaurerPositionsBase();

}  // namespace tq

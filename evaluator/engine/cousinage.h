// TCousinage: the placement of another course (a cousin) that shares a
// resource or a room group with the evaluated course, as the evaluation
// context finds it and the counters and diagnostics record it.
#pragma once

#include <cstdint>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/places.h"

namespace tq {

class TCousinage : public TObject {
 public:
  TQ_CLASSE(TCousinage, TObject)

  // The cousin's flags: 1 same resource, 2 shared room group, 4 not placed.
  virtual uint32_t Drapeaux() const = 0;

  // Start slot and the slot just after the cousin.
  int32_t Debut() const { return Place.Heure; }
  int32_t Fin() const { return Place.Heure + Duree; }

  uint32_t Relation = 0;        // the evaluated course's relation that found the cousin
  uint32_t RelationCousin = 0;  // the cousin's relation
  uint32_t CoursCousin = 0;     // the cousin course
  TypeDomaine Domaine;          // its weeks
  int32_t Duree = 0;            // in slots
  TypePlace Place = kPlaceNulle;  // its start place; null when not placed
};

}  // namespace tq

// The mappings of the library, one instance of TEMPLATE_MAPPING per key and
// value type. The mapping of record numbers to storage slots, of integers
// for the evaluator, of names to objects (not owned) for the connection
// parameters; and of 64-bit scores to lists of integers, which also appends
// to the list of a key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/containers/listes.h"
#include "base/containers/template_mapping.h"
#include "base/core/objet.h"

namespace tq {

using MappingCardinalCardinal = TEMPLATE_MAPPING<uint32_t, uint32_t>;
using MappingIntegerInteger = TEMPLATE_MAPPING<int32_t, int32_t>;
using MappingCardinalInteger = TEMPLATE_MAPPING<uint32_t, int32_t>;
using MappingStringObject = TEMPLATE_MAPPING<std::string, TObject*>;

class MappingInt64ListeInteger : public TEMPLATE_MAPPING<int64_t, ListeInteger> {
 public:
  // Appends valeur to the key's list, creating the couple with a one-element
  // list when the key is new. The list is extended where it lies unless its
  // storage is shared (a copy or an iterator holds it), which it then copies.
  void AjouterValeur(int64_t clef, int32_t valeur) {
    int32_t position;
    if (ChercherClef(clef, position)) {
      ValeurPourEcriture(position).Ajouter(valeur);
    } else {
      ListeInteger liste;
      liste.Ajouter(valeur);
      AjouterCouple(clef, std::move(liste), position);
    }
  }
  // A new iterator over the key's list (the caller owns it), none when the key is absent.
  std::unique_ptr<TIterateurListeFwd<int32_t>> IterateurListe(int64_t clef) const {
    int32_t position;
    if (!ChercherClef(clef, position)) return nullptr;
    return CoupleALaPosition(position).Valeur.Iterateur();
  }
};

}  // namespace tq

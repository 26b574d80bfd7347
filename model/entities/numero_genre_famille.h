// Article numbers that carry their family genre, exchanged with the family
// services. On a stream an article travels as its IDENT in the table of its
// genre ("MATIERE", "RESSOURCE", "ELEVE", "CURSUS" or "MODULE") of the
// current base, so that the number means the same article on both sides.
#pragma once

#include <cstdint>
#include <memory>

#include "base/containers/arrays.h"
#include "base/serialisation/objet_serialisable.h"
#include "model/entities/famille.h"

namespace tq {

// The table that holds the articles of a family genre; none outside the genres.
const char* NomTableGenreFamille(uint8_t genre);

// One article and its genre: written as the IDENT (0 for no article or one
// unknown in its table) then the genre, both cardinals. Reading turns the
// IDENT back into the article (0 when unknown); a genre outside 0 to 6
// raises EFluxEndommage.
class TNumeroEtGenreFamille : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TNumeroEtGenreFamille, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;

  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  uint32_t Numero = 0;
  TypeGenreFamilles Genre = GF_Matieres;
};

// Articles of one genre: written as the count (an integer), the array's
// options DoublonsAutorises and ToujoursTrie (booleans), the genre, then
// the IDENT of each element (cardinals). Reading makes a new array with
// those options and adds the article of each IDENT in turn. A negative
// count, one that the bytes left cannot hold, or a genre outside 0 to 6
// raises EFluxEndommage before anything is allocated or changed.
class TTableauNumerosEtGenreFamille : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TTableauNumerosEtGenreFamille, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;

  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  // None reads and writes as an empty array without options.
  std::unique_ptr<TArrayOfNumero> Numeros;
  TypeGenreFamilles Genre = GF_Matieres;
};

}  // namespace tq

// The table of the messages a communication component accepts: for each
// code its CM_ name, the smallest and largest data size accepted and the
// handler that processes it. Dispatch finds the record, checks the size
// against the bounds, then calls the handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "base/chaines/chaine_courte.h"
#include "net/protocole/types_echange.h"

namespace tq {

// (sender, address, length, data, code): true goes on with the frames that
// follow, false ends the reading of the current receive event. data holds
// length bytes and is valid during the call only.
using TGestionnaireMessage = std::function<bool(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                                uint32_t longueur, const uint8_t* donnees, uint32_t code)>;

struct TMessageEnregistre {
  uint32_t Code = 0;
  Type_ChaineCourte50 Nom;
  uint32_t Minimum = 0;
  uint32_t Maximum = 0;
  TGestionnaireMessage Gestionnaire;

  bool TailleAcceptee(uint32_t longueur) const { return Minimum <= longueur && longueur <= Maximum; }
};

class TTableMessages {
 public:
  // Bounds are taken unsigned and capped at kTailleMaxDonnees (a maximum of
  // -1 accepts up to that size); the name is cut to 50 characters. false
  // when the code is 0 or already registered: each code is registered once.
  bool Enregistrer(uint32_t code, std::string_view nom, TGestionnaireMessage gestionnaire, int32_t maximum,
                   int32_t minimum);
  // The record of code, or null.
  const TMessageEnregistre* Chercher(uint32_t code) const;
  size_t Nombre() const { return messages_.size(); }

 private:
  std::unordered_map<uint32_t, TMessageEnregistre> messages_;
};

}  // namespace tq

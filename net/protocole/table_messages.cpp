/*
 * Stores the accepted messages in a hash map keyed by code; a second registration of a code leaves
 * the first one in place.
 */
#include "net/protocole/table_messages.h"

#include <algorithm>

#include "net/protocole/codes_messages.h"

namespace tq {

namespace {

// The cast turns -1 into 4294967295, which the cap then lowers to kTailleMaxDonnees.
uint32_t Borne(int32_t valeur) { return std::min(static_cast<uint32_t>(valeur), kTailleMaxDonnees); }

}  // namespace

bool TTableMessages::Enregistrer(uint32_t code, std::string_view nom, TGestionnaireMessage gestionnaire,
                                 int32_t maximum, int32_t minimum) {
  if (code == CM_AUCUN) return false;
  TMessageEnregistre m;
  m.Code = code;
  m.Nom = Type_ChaineCourte50::DepuisTexte(nom);
  m.Minimum = Borne(minimum);
  m.Maximum = Borne(maximum);
  m.Gestionnaire = std::move(gestionnaire);
  return messages_.emplace(code, std::move(m)).second;
}

const TMessageEnregistre* TTableMessages::Chercher(uint32_t code) const {
  auto it = messages_.find(code);
  return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace tq

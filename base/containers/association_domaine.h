// TAssociationCardinalDomaine: week domains by number (resources, courses),
// ordered by ComparerDomaines, the empty domain as default; and
// TypeParcoursNumerosEtDomaines, the list of (number, domain, kind) entries
// that placement code fills from it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/containers/association.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "base/core/comparaison.h"

namespace tq {

class TAssociationCardinalDomaine
    : public TEMPLATE_ASSOC<uint32_t, TypeDomaineHebdomadaire, kComparerCardinal, ComparerDomaines> {
 public:
  using Modele = TEMPLATE_ASSOC<uint32_t, TypeDomaineHebdomadaire, kComparerCardinal, ComparerDomaines>;
  TQ_CLASSE(TAssociationCardinalDomaine, Modele)

  TAssociationCardinalDomaine() : Modele(DOMAINE_VIDE, true, false, false) {}

  // The key's domain gains the weeks of domaine (weeks 1 to 52 only).
  void AjouterSemaines(uint32_t clef, const TypeDomaineHebdomadaire& domaine);
  // Every domain loses the weeks of domaine; keys left without a week go.
  void RetirerSemainesPartout(const TypeDomaineHebdomadaire& domaine);
};

extern template class TEMPLATE_ASSOC<uint32_t, TypeDomaineHebdomadaire, kComparerCardinal, ComparerDomaines>;

struct TypeNumeroEtDomaine {
  uint32_t Numero;
  TypeDomaineHebdomadaire Domaine;
  uint8_t Zero;  // the domain's 8-byte slot
  uint32_t Genre;
};
static_assert(sizeof(TypeNumeroEtDomaine) == 16);

using TypeNumerosEtDomaines = std::vector<TypeNumeroEtDomaine>;

struct TypeParcoursNumerosEtDomaines {
  // Its size is the capacity; Nombre entries are in use.
  TypeNumerosEtDomaines Elements;
  int32_t Nombre = 0;

  void Vider() {
    Elements.clear();
    Nombre = 0;
  }
  // Grows by 10 entries while fewer than 30 are in use, then by 100.
  void Ajouter(uint32_t numero, const TypeDomaineHebdomadaire& domaine, uint32_t genre);
};

}  // namespace tq

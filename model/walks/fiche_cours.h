// The course sheet of a base: its rubrics, a list of courses, eight place
// sets and a week set, prepared after the base's parameters are read and
// released when the base is closed. Nothing in this system reads their
// content: only their lifecycle matters. A place set is a set of the week's
// places held as 32-bit words (place p is bit p mod 32 of word p div 32), as
// many words as the grid had when the sheet was prepared.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/liste_numeros.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"

namespace tq {

class TSupNetBase;

// An owned object (none allowed) and six place sets, freed with the rubric.
class TRubrique : public TObject {
 public:
  TQ_CLASSE(TRubrique, TObject)
  std::unique_ptr<TObject> Objet;
  std::array<std::vector<uint32_t>, 6> Places;
};

// Seven lists of rubrics, each with its count; the rubrics are freed with
// the list.
class TListeRubriques : public TObject {
 public:
  TQ_CLASSE(TListeRubriques, TObject)
  static constexpr int kNombreListes = 7;
  struct TListe {
    std::vector<std::unique_ptr<TRubrique>> Rubriques;
    int32_t Nombre = 0;
  };

  TListeRubriques() = default;
  ~TListeRubriques() override;
  TListeRubriques(const TListeRubriques&) = delete;
  TListeRubriques& operator=(const TListeRubriques&) = delete;

  std::array<TListe, kNombreListes> Listes;
};

class TypeFicheCours : public TObject {
 public:
  TQ_CLASSE(TypeFicheCours, TObject)
  static constexpr int kNombreEnsembles = 8;

  // With its rubric list.
  TypeFicheCours();
  ~TypeFicheCours() override;
  TypeFicheCours(const TypeFicheCours&) = delete;
  TypeFicheCours& operator=(const TypeFicheCours&) = delete;

  // Releases the course list and every place set, and frees the rubric list
  // (none afterwards: a sheet released once keeps no rubrics).
  void Liberer();

  // The place sets are prepared (InitialiserFicheCours) and not released.
  bool EstPreparee() const { return preparee_; }

  std::unique_ptr<TListeRubriques> Rubriques;
  TypeListeNumeros Cours;
  std::array<std::vector<uint32_t>, kNombreEnsembles> Places;
  TypeDomaine Semaines;

 private:
  friend void InitialiserFicheCours(TypeFicheCours* fiche);
  bool preparee_ = false;
};

// Nothing for none. Each place set becomes empty with the word count of the
// current base's grid (places per week div 32 + 1); the course list empty.
void InitialiserFicheCours(TypeFicheCours* fiche);

// The course sheet of base, made on first use; none without a base.
TypeFicheCours* FicheCoursDe(TSupNetBase* base);
// That of the current base.
TypeFicheCours* GetFicheCours();

}  // namespace tq

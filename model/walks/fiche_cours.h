// The course sheet of a base: its rubrics, a list of courses, eight place
// sets and a week set, prepared after the base's parameters are read and
// released when the base is closed. Nothing in this system reads their
// content: only their lifecycle matters. Its place sets keep the word count
// of the grid they were prepared with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/liste_numeros.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "model/walks/occupations.h"

namespace tq {

class TSupNetBase;

// An owned object (none allowed) and six place sets, freed with the rubric.
class TRubrique : public TObject {
 public:
  TQ_CLASSE(TRubrique, TObject)
  std::unique_ptr<TObject> Objet;
  std::array<TypeOccupation, 6> Places;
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
  std::array<TypeOccupation, kNombreEnsembles> Places;
  TypeDomaine Semaines;

 private:
  friend void InitialiserFicheCours(TypeFicheCours* fiche);
  bool preparee_ = false;
};

// Nothing for none. Each place set becomes empty with the word count of the
// current base's grid (InitialiserOccupations); the course list empty.
void InitialiserFicheCours(TypeFicheCours* fiche);

// The course sheet of base, made on first use; none without a base.
TypeFicheCours* FicheCoursDe(TSupNetBase* base);
// That of the current base.
TypeFicheCours* GetFicheCours();

}  // namespace tq

// The Familles port: the key kinds of families and their rubriques (the
// sub-families), the kinds of element a family applies to, and the readers
// its catalogue rows name. A family or rubrique key is any article of its
// table, whatever its kinds; classes are one kind for promotions and
// diplomas alike. The operations that differ from their family are in
// familles_rubriques_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/famille.h"
#include "model/entities/sous_famille.h"
#include "soap/familles/familles_vrex.h"

namespace tq {

struct TCleFamilleVrex {
  using Enregistrement = TypeFamilleMemoire;
  static void* Tampon() { return TamponTableVrex(TableFamilleCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
};
struct TCleRubriqueVrex {
  using Enregistrement = TypeSousFamilleMemoire;
  static void* Tampon() { return TamponTableVrex(TableSousFamillesCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
};

// The families of one kind, for the count and the full list: those whose
// kinds hold it, listed by label ignoring case.
uint32_t NombreFamillesDuGenreVrex(TypeGenreFamilles genre);
void FamillesDuGenreVrex(TypeGenreFamilles genre, std::vector<uint32_t>& familles);
template <TypeGenreFamilles G>
struct TFamillesDuGenreVrex : TCleFamilleVrex {
  static uint32_t Nombre() { return NombreFamillesDuGenreVrex(G); }
  static void Tous(std::vector<uint32_t>& r) { FamillesDuGenreVrex(G, r); }
};

// Raise the one-key sentence; else the article is current.
void VerifierCleFamille(uint32_t famille);
void VerifierCleRubrique(uint32_t rubrique);

std::string LireLibelleFamilleVrex(const TypeFamilleMemoire& f);
std::string LireLibelleRubriqueVrex(const TypeSousFamilleMemoire& s);

}  // namespace tq

/*
 * Turns enum values and column sets into trace text, and defines the shared null reference.
 */
#include "tables/noyau/type_db_noyau.h"

namespace tq {

const TypeReferenceArticle ReferenceArticleNulle{};

std::string TChaineType::EtatInstanceVersChaine(TypeEtatInstance etat) {
  switch (etat) {
    case EI_Valide: return "EI_Valide";
    case EI_EnChargement: return "EI_EnChargement";
    case EI_Detruite: return "EI_Detruite";
  }
  return "Inconnu";
}

std::string TChaineType::RegleUniciteVersChaine(TypeRegleUnicite regle) {
  switch (regle) {
    case ruiSansRegle: return "ruiSansRegle";
    case ruiCleUnique: return "ruiCleUnique";
    case ruiCleUniqueSiNonNulle: return "ruiCleUniqueSiNonNulle";
  }
  return "Inconnu";
}

// Each pass writes one run: with 1, 2, 3 and 7 set it adds "1..3", resumes at 4 and reaches 7. An
// empty set gives "[]".
std::string TChaineType::EnsembleOctetsVersChaine(const TypeEnsembleChamps& ensemble) {
  std::string texte = "[";
  const int nombre = static_cast<int>(ensemble.size());
  for (int i = 0; i < nombre;) {
    if (!ensemble.test(i)) {
      ++i;
      continue;
    }
    int fin = i;
    while (fin + 1 < nombre && ensemble.test(fin + 1)) ++fin;
    // A length above 1 means that a run already follows the bracket.
    if (texte.size() > 1) texte += ",";
    texte += std::to_string(i);
    if (fin > i) texte += ".." + std::to_string(fin);
    i = fin + 1;
  }
  return texte + "]";
}

}  // namespace tq

// The display parameters by resource category: for each category of
// resource and each kind of display, the items that make up the label of a
// resource. Kept valid against a fixed table of allowed kinds and items per
// category with a default set per category; carried in the user-parameter
// stream as a TLV tree of one Boolean per category, kind and item
// ("CR_Enseignants.GA_Liste.PAI_Nom").
#pragma once

#include <cstdint>

namespace tq {

class TStream;

enum TypeCategorieRessource : uint8_t {
  CR_Matieres = 0,
  CR_Enseignants = 1,
  CR_Diplomes = 2,
  CR_Etudiants = 3,
  CR_Regroupements = 4,
  CR_Salles = 5,
  CR_Cursus = 6,
  CR_Modules = 7,
};
inline constexpr int kNombreCategoriesRessource = 8;

enum TypeGenreAffichage : uint8_t { GA_Liste = 0, GA_FicheCours = 1, GA_Grille = 2 };
inline constexpr int kNombreGenresAffichage = 3;

enum TypeParametreAffichage : uint8_t {
  PAI_Couleur = 0,
  PAI_Civilite = 1,
  PAI_Code = 2,
  PAI_LibelleLong = 3,
  PAI_Nom = 4,
  PAI_Prenom = 5,
  PAI_Site = 6,
  PAI_Partition = 7,
  PAI_Diplome = 8,
  PAI_CodeTDOpt = 9,
  PAI_NomTDOpt = 10,
  PAI_LibelleLongTDOpt = 11,
  PAI_CodeDiplome = 12,
  PAI_NomDiplome = 13,
  PAI_LibelleLongDiplome = 14,
  PAI_InitialeDuPrenom = 15,
  PAI_PrenomComplet = 16,
  PAI_EnMajuscule = 17,
  PAI_GroupeSalle = 18,
};
inline constexpr int kNombreParametresAffichage = 19;

// Bit n for item n; bit k of a kind set for kind k.
using TypeEnsembleParametresAffichage = uint32_t;
using TypeEnsembleGenresAffichage = uint8_t;

template <class... T>
constexpr TypeEnsembleParametresAffichage EnsembleAffichage(T... parametres) {
  return ((TypeEnsembleParametresAffichage{1} << static_cast<TypeParametreAffichage>(parametres)) | ... | 0u);
}

struct TParametresAffichage {
  bool Modifie = false;
  TypeEnsembleParametresAffichage Ensembles[kNombreCategoriesRessource][kNombreGenresAffichage] = {};
};

// The value names that make up the property names.
const char* NomCategorieRessource(TypeCategorieRessource categorie);
const char* NomGenreAffichage(TypeGenreAffichage genre);
const char* NomParametreAffichage(TypeParametreAffichage parametre);

// The tables. A category outside 0 to 7 (or a kind outside 0 to 2 below)
// raises ERangeError.
TypeEnsembleGenresAffichage GenresAutorises(TypeCategorieRessource categorie);
TypeEnsembleParametresAffichage ParametresAutorises(TypeCategorieRessource categorie);
TypeEnsembleParametresAffichage ParametresAffichageParDefaut(TypeCategorieRessource categorie);

// Clears the flag and every set, then validates every pair: the allowed
// pairs get their default sets, the others stay empty. Leaves the flag clear.
void InitialiserParametresAffichage(TParametresAffichage& parametres);
// Every set from the TLV tree at the stream's position, then validated;
// a damaged tree gives InitialiserParametresAffichage instead.
void LireParametresAffichage(TParametresAffichage& parametres, TStream& flux);
// The 456 Booleans.
void EcrireParametresAffichage(const TParametresAffichage& parametres, TStream& flux);

TypeEnsembleParametresAffichage GetParametresAffichage(const TParametresAffichage& parametres,
                                                       TypeCategorieRessource categorie, TypeGenreAffichage genre);
// Stored only when allowed (the answer); the flag is raised whenever the
// set differs from the stored one.
bool SetParametresAffichage(TParametresAffichage& parametres, TypeCategorieRessource categorie,
                            TypeGenreAffichage genre, TypeEnsembleParametresAffichage ensemble);
// Adds the items without any check and without the flag (older streams).
bool AjouterParametresAffichage(TParametresAffichage& parametres, TypeCategorieRessource categorie,
                                TypeGenreAffichage genre, TypeEnsembleParametresAffichage ensemble);
// The kind is allowed for the category and every item of the set too.
bool EstCombinaisonValide(TypeCategorieRessource categorie, TypeGenreAffichage genre,
                          TypeEnsembleParametresAffichage ensemble);
// Repairs the stored set of an allowed pair (the default for a set that
// cannot label a resource); nothing for a kind the category does not allow.
void ValiderParametresAffichage(TParametresAffichage& parametres, TypeCategorieRessource categorie,
                                TypeGenreAffichage genre);

}  // namespace tq

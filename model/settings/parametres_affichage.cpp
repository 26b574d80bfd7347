/*
 * Keeps, for each pair of resource category and display kind, a bit set of label items, and checks
 * it against one constant rule per category. Changes go through SetParametresAffichage, which
 * refuses sets outside the rule, or through AjouterParametresAffichage, which does not check the
 * rule and so relies on a later validation. Reading rebuilds the sets from a property tree,
 * validates them and falls back to the defaults on an exception; writing stores every bit as a
 * Boolean.
 */
#include "model/settings/parametres_affichage.h"

#include <memory>
#include <string>
#include <string_view>

#include "base/core/exception.h"
#include "base/proprietes/proprietes.h"
#include "base/proprietes/sauvegardeur_tlv.h"

namespace tq {

namespace {

// These arrays are indexed by the enum values and also give the property names in the stored tree.
// Order and spelling both matter: a renamed entry would no longer be found in existing streams and
// its items would read as false.
constexpr const char* kNomsCategories[kNombreCategoriesRessource] = {
    "CR_Matieres", "CR_Enseignants", "CR_Diplomes", "CR_Etudiants",
    "CR_Regroupements", "CR_Salles", "CR_Cursus", "CR_Modules"};
constexpr const char* kNomsGenresAffichage[kNombreGenresAffichage] = {"GA_Liste", "GA_FicheCours", "GA_Grille"};
constexpr const char* kNomsParametres[kNombreParametresAffichage] = {
    "PAI_Couleur",       "PAI_Civilite",    "PAI_Code",         "PAI_LibelleLong",    "PAI_Nom",
    "PAI_Prenom",        "PAI_Site",        "PAI_Partition",    "PAI_Diplome",        "PAI_CodeTDOpt",
    "PAI_NomTDOpt",      "PAI_LibelleLongTDOpt", "PAI_CodeDiplome", "PAI_NomDiplome", "PAI_LibelleLongDiplome",
    "PAI_InitialeDuPrenom", "PAI_PrenomComplet", "PAI_EnMajuscule", "PAI_GroupeSalle"};

struct TRegleCategorie {
  TypeEnsembleGenresAffichage Genres;
  TypeEnsembleParametresAffichage Autorises;
  TypeEnsembleParametresAffichage Defaut;
};

constexpr TypeEnsembleGenresAffichage kTousGenres = 7;
constexpr TypeEnsembleGenresAffichage kListeSeule = 1u << GA_Liste;

// One row per category, in enum order. A default must lie within the allowed items, because
// ValiderParametresAffichage stores it through SetParametresAffichage, which refuses a set holding
// any other item.
constexpr TRegleCategorie kRegles[kNombreCategoriesRessource] = {
    {kTousGenres, EnsembleAffichage(PAI_Couleur, PAI_Code, PAI_LibelleLong, PAI_Nom), EnsembleAffichage(PAI_Nom)},
    {kTousGenres,
     EnsembleAffichage(PAI_Civilite, PAI_Code, PAI_Nom, PAI_Prenom, PAI_InitialeDuPrenom, PAI_PrenomComplet,
                       PAI_EnMajuscule),
     EnsembleAffichage(PAI_Civilite, PAI_Nom, PAI_Prenom, PAI_PrenomComplet)},
    {kTousGenres,
     EnsembleAffichage(PAI_Partition, PAI_Diplome, PAI_CodeTDOpt, PAI_NomTDOpt, PAI_LibelleLongTDOpt,
                       PAI_CodeDiplome, PAI_NomDiplome, PAI_LibelleLongDiplome),
     EnsembleAffichage(PAI_NomTDOpt, PAI_NomDiplome)},
    {kListeSeule,
     EnsembleAffichage(PAI_Civilite, PAI_Nom, PAI_Prenom, PAI_InitialeDuPrenom, PAI_PrenomComplet,
                       PAI_EnMajuscule),
     EnsembleAffichage(PAI_Nom, PAI_Prenom, PAI_PrenomComplet)},
    {kTousGenres, EnsembleAffichage(PAI_Code, PAI_Nom), EnsembleAffichage(PAI_Nom)},
    {kTousGenres, EnsembleAffichage(PAI_Code, PAI_LibelleLong, PAI_Nom, PAI_Site), EnsembleAffichage(PAI_Code, PAI_Nom)},
    {kListeSeule, EnsembleAffichage(PAI_Code, PAI_Nom), EnsembleAffichage(PAI_Nom)},
    {kListeSeule, EnsembleAffichage(PAI_Code, PAI_Nom), EnsembleAffichage(PAI_Nom)},
};

// Bits 0 to 18, that is 2^19 - 1 = 524287.
constexpr TypeEnsembleParametresAffichage kTousParametres = (1u << kNombreParametresAffichage) - 1;

const TRegleCategorie& Regle(TypeCategorieRessource categorie) {
  // Developer text, not translated: a caller's value.
  if (categorie >= kNombreCategoriesRessource) throw ERangeError("Catégorie de ressource hors limites");
  return kRegles[categorie];
}

void VerifierPaire(TypeCategorieRessource categorie, TypeGenreAffichage genre) {
  // Called only for its range check; the rule it returns is not used.
  Regle(categorie);
  // Developer text, not translated: a caller's value.
  if (genre >= kNombreGenresAffichage) throw ERangeError("Genre d'affichage hors limites");
}

TypeEnsembleParametresAffichage& Ensemble(TParametresAffichage& p, TypeCategorieRessource categorie,
                                          TypeGenreAffichage genre) {
  VerifierPaire(categorie, genre);
  return p.Ensembles[categorie][genre];
}

bool GenreAutorise(TypeCategorieRessource categorie, TypeGenreAffichage genre) {
  // The shift binds before the &, so this tests bit number genre. For CR_Etudiants the kinds are
  // 1, and 1 >> GA_Grille is 0, hence false. A kind out of range gives false, while a category out
  // of range raises.
  return genre < kNombreGenresAffichage && (Regle(categorie).Genres >> genre & 1u) != 0;
}

// The sub-tree of that name; none when absent, an exception of ours when
// the entry is a value, as a dotted path through it raises.
const TProprietes* SousArbreAffichage(const TProprietes& arbre, std::string_view nom) {
  TypeValeurProp valeur;
  if (!arbre.Chercher(nom, valeur)) return nullptr;
  return ValeurPropVersProprietes(valeur);
}

}  // namespace

const char* NomCategorieRessource(TypeCategorieRessource categorie) {
  Regle(categorie);
  return kNomsCategories[categorie];
}
const char* NomGenreAffichage(TypeGenreAffichage genre) {
  // CR_Matieres is just a valid category to pass, so that only the kind can fail the check.
  VerifierPaire(CR_Matieres, genre);
  return kNomsGenresAffichage[genre];
}
const char* NomParametreAffichage(TypeParametreAffichage parametre) {
  // Developer text, not translated: a caller's value.
  if (parametre >= kNombreParametresAffichage) throw ERangeError("Paramètre d'affichage hors limites");
  return kNomsParametres[parametre];
}

TypeEnsembleGenresAffichage GenresAutorises(TypeCategorieRessource categorie) { return Regle(categorie).Genres; }
TypeEnsembleParametresAffichage ParametresAutorises(TypeCategorieRessource categorie) {
  return Regle(categorie).Autorises;
}
TypeEnsembleParametresAffichage ParametresAffichageParDefaut(TypeCategorieRessource categorie) {
  return Regle(categorie).Defaut;
}

bool EstCombinaisonValide(TypeCategorieRessource categorie, TypeGenreAffichage genre,
                          TypeEnsembleParametresAffichage ensemble) {
  // Any bit left after masking out the allowed items refuses the set. CR_Cursus allows PAI_Code
  // and PAI_Nom, 4 + 16 = 20; a set of 24 leaves 8, PAI_LibelleLong, and is refused. The empty set
  // passes here.
  return GenreAutorise(categorie, genre) && (ensemble & ~Regle(categorie).Autorises) == 0;
}

TypeEnsembleParametresAffichage GetParametresAffichage(const TParametresAffichage& parametres,
                                                       TypeCategorieRessource categorie, TypeGenreAffichage genre) {
  VerifierPaire(categorie, genre);
  return parametres.Ensembles[categorie][genre];
}

bool SetParametresAffichage(TParametresAffichage& parametres, TypeCategorieRessource categorie,
                            TypeGenreAffichage genre, TypeEnsembleParametresAffichage ensemble) {
  TypeEnsembleParametresAffichage& stocke = Ensemble(parametres, categorie, genre);
  const bool valide = EstCombinaisonValide(categorie, genre, ensemble);
  // Compared before the store, since stocke refers to the stored set and would equal ensemble
  // afterwards. A refused set that differs raises the flag too.
  if (ensemble != stocke) parametres.Modifie = true;
  if (valide) stocke = ensemble;
  return valide;
}

// The result is true whatever is added. A set that breaks the category's rule stays in place until
// ValiderParametresAffichage runs on the pair.
bool AjouterParametresAffichage(TParametresAffichage& parametres, TypeCategorieRessource categorie,
                                TypeGenreAffichage genre, TypeEnsembleParametresAffichage ensemble) {
  // Only the nineteen items have a place in the stream.
  Ensemble(parametres, categorie, genre) |= ensemble & kTousParametres;
  return true;
}

void ValiderParametresAffichage(TParametresAffichage& parametres, TypeCategorieRessource categorie,
                                TypeGenreAffichage genre) {
  TypeEnsembleParametresAffichage s = Ensemble(parametres, categorie, genre);
  // Ensemble has already raised for a pair out of range; a pair in range whose kind is not allowed
  // keeps whatever is stored.
  if (!GenreAutorise(categorie, genre)) return;
  const TypeEnsembleParametresAffichage defaut = Regle(categorie).Defaut;
  const bool autorise = EstCombinaisonValide(categorie, genre, s);
  switch (categorie) {
    case CR_Enseignants:
      // At least one of code, name or first name is required. PAI_Civilite alone is an allowed set
      // but names nobody, so it is replaced by the default.
      if (!(s & EnsembleAffichage(PAI_Code, PAI_Nom, PAI_Prenom)) || !autorise) s = defaut;
      break;
    case CR_Diplomes:
      if (s == 0 || !autorise) {
        s = defaut;
      } else {
        // The label has two halves, and each one needs an item. A set with only PAI_CodeDiplome
        // gains PAI_NomTDOpt; one with only PAI_Partition gains PAI_NomTDOpt and PAI_NomDiplome as
        // well.
        if (!(s & EnsembleAffichage(PAI_CodeTDOpt, PAI_NomTDOpt, PAI_LibelleLongTDOpt)))
          s |= EnsembleAffichage(PAI_NomTDOpt);
        if (!(s & EnsembleAffichage(PAI_CodeDiplome, PAI_NomDiplome, PAI_LibelleLongDiplome)))
          s |= EnsembleAffichage(PAI_NomDiplome);
      }
      break;
    case CR_Etudiants:
      if (!(s & EnsembleAffichage(PAI_Nom, PAI_Prenom)) || !autorise) s = defaut;
      break;
    default:
      if (s == 0 || !autorise) s = defaut;
      break;
  }
  // Going through the setter raises Modifie only when the repair changed the set; an already valid
  // set leaves the flag as it was.
  SetParametresAffichage(parametres, categorie, genre, s);
}

void InitialiserParametresAffichage(TParametresAffichage& parametres) {
  parametres = {};
  for (int c = 0; c < kNombreCategoriesRessource; ++c)
    for (int g = 0; g < kNombreGenresAffichage; ++g)
      ValiderParametresAffichage(parametres, static_cast<TypeCategorieRessource>(c), static_cast<TypeGenreAffichage>(g));
  // Putting the defaults in place is no change of the user's.
  parametres.Modifie = false;
}

void LireParametresAffichage(TParametresAffichage& parametres, TStream& flux) {
  try {
    TProprietes arbre;
    TSauvegardeurTLV::LireTLV(arbre, flux);
    // Filled and validated as a copy, so parametres never holds a half-read state. The copy also
    // brings Modifie along: a flag already raised stays raised, and a repair during validation
    // raises it.
    TParametresAffichage lus = parametres;
    // Level by level: each category and kind is looked up once, not once
    // per item through its dotted path.
    for (int c = 0; c < kNombreCategoriesRessource; ++c) {
      const TProprietes* categorie = SousArbreAffichage(arbre, kNomsCategories[c]);
      for (int g = 0; g < kNombreGenresAffichage; ++g) {
        const TProprietes* genre = categorie ? SousArbreAffichage(*categorie, kNomsGenresAffichage[g]) : nullptr;
        // A category or kind missing from the tree leaves the set at 0, which validation turns
        // into the default for an allowed pair.
        TypeEnsembleParametresAffichage ensemble = 0;
        for (int i = 0; genre && i < kNombreParametresAffichage; ++i) {
          TypeValeurProp valeur;
          if (genre->Chercher(kNomsParametres[i], valeur) && ValeurPropVersBooleen(valeur)) ensemble |= 1u << i;
        }
        lus.Ensembles[c][g] = ensemble;
      }
    }
    for (int c = 0; c < kNombreCategoriesRessource; ++c)
      for (int g = 0; g < kNombreGenresAffichage; ++g)
        ValiderParametresAffichage(lus, static_cast<TypeCategorieRessource>(c), static_cast<TypeGenreAffichage>(g));
    parametres = lus;
  } catch (const Exception&) {
    // Also reached when an entry that should be a sub-tree is a plain value. Sets held before the
    // call are lost and Modifie ends up false.
    InitialiserParametresAffichage(parametres);
  }
}

void EcrireParametresAffichage(const TParametresAffichage& parametres, TStream& flux) {
  TProprietes arbre;
  for (int c = 0; c < kNombreCategoriesRessource; ++c) {
    auto categorie = std::make_unique<TProprietes>();
    for (int g = 0; g < kNombreGenresAffichage; ++g) {
      auto genre = std::make_unique<TProprietes>();
      // False items and pairs the category does not allow are written too, so the tree has the
      // same shape for any settings. A set of 20 gives true for items 2 and 4 and false for the
      // other seventeen.
      for (int i = 0; i < kNombreParametresAffichage; ++i)
        genre->Ajouter(kNomsParametres[i], BooleenVersValeurProp((parametres.Ensembles[c][g] >> i & 1u) != 0));
      // The finished sub-tree is moved into its parent, so genre must not be used after this; the
      // category is handed over in the same way.
      categorie->Ajouter(kNomsGenresAffichage[g], ProprietesVersValeurProp(std::move(genre)));
    }
    arbre.Ajouter(kNomsCategories[c], ProprietesVersValeurProp(std::move(categorie)));
  }
  TSauvegardeurTLV::EcrireTLV(&arbre, flux);
}

}  // namespace tq

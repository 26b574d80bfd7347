// The web-publication settings "PUBLICATIONSURINTERNET": a tree of typed
// variables, each identified by its parent's IDENT (0 for a root), its name
// and its index, holding its value as text. THttpChaine makes the texts of
// typed values; THttpParametres reads the tree of the current base.
//
// After every load read from the base's own files, the built-in default tree
// is declared again (CreerArbreParDefaut): missing variables are created, a
// variable that no user changed is set back to its default, and variables
// the defaults no longer hold are deleted. Every change goes through the
// publication service's client routines, so that a connected base changes on
// the timetable server; a variable is written only when it differs.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "platform/images/couleurs.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

enum TypeHttpVariable : uint8_t {
  TypeHttpCategorie = 0,
  TypeHttpCardinal = 1,
  TypeHttpBoolean = 2,
  TypeHttpString = 3,
  TypeHttpColor = 4,
  TypeHttpAlignment = 5,
  TypeHttpFontStyles = 6,
  TypeHttpDateTime = 7,
  TypeHttpDomaine = 8,
  TypeHttpTraduction = 9,
  TypeHttpNote = 10,
  TypeHttpChampsDeBits = 11,
  TypeHttpLongNote = 12,
  TypeHttpDouble = 13,
  TypeHttpArrondi = 14,
  TypeHttpEnsemble = 15,
};
inline constexpr uint8_t kDernierTypeHttpVariable = TypeHttpEnsemble;

struct TypePublicationSurInternetMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t IdentPere;  // an IDENT, 0 for a root
  Type_ChaineCourte30 Nom;
  uint8_t TypeVariable;  // a TypeHttpVariable
  uint32_t Indice;
  Type_ChaineCourte255 Valeur;
  Type_ChaineCourte255 ValeurParDefaut;
  uint8_t Publie;
  uint8_t Modifie;  // changed by a user: no longer set back to the default
};
static_assert(offsetof(TypePublicationSurInternetMemoire, Indice) == 44);
static_assert(offsetof(TypePublicationSurInternetMemoire, Publie) == 560);
static_assert(sizeof(TypePublicationSurInternetMemoire) == 564);

inline constexpr int32_t kTaillePublicationSurInternetStockee = 560;

// The 88 elements of a bit field, element i at position i.
using TypeChampsDeBits = std::bitset<88>;

class THttpChaine {
 public:
  static std::string BooleenEnChaine(bool valeur);
  // "1" or "0" for elements 1 to nombre; elements above 87 are absent.
  static std::string ChampsDeBitsEnChaine(const TypeChampsDeBits& champs, int nombre);
  static std::string DomaineEnChaine(const TypeDomaineHebdomadaire& domaine);
  // "#RRGGBB" in upper case; a TColor holds blue, green, red from the high byte down.
  static std::string CouleurEnChaine(TColor couleur);
  // 0 when the text is not a decimal number of an Integer.
  static int32_t ChaineEnEntier(std::string_view texte);
  // Zeros in front up to longueur characters.
  static std::string EntierEnChaine(int64_t valeur, int longueur);
};

// One variable of the built-in tree. Its parent is an earlier entry of the
// same list (-1 for a root); its value is a text, a translation key whose
// text is stored, or one of the values read from the base at the pass.
struct TVariableParDefaut {
  enum class TSource : uint8_t { Texte, TexteTraduit, NomEtablissement, LongueurMotDePasse };
  int32_t Parent = -1;
  std::string Nom;
  uint32_t Indice = 0;
  TypeHttpVariable Type = TypeHttpCategorie;
  bool Publie = true;
  bool Modifie = false;
  TSource Source = TSource::Texte;
  std::string Valeur;
};
// The built-in tree in its order of declaration (made once).
const std::vector<TVariableParDefaut>& ArbreParDefaut();

class TNetPublicationSurInternet : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetPublicationSurInternet, TNetXiTQ)
  // Index 3 (parent, name ignoring case, index), unique; 4 parent; 5
  // (parent, name ignoring case).
  static constexpr int kIndexPereNomIndice = 3;
  static constexpr int kIndexPere = 4;
  static constexpr int kIndexPereNom = 5;

  TNetPublicationSurInternet(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // The default tree's pass, once every table of the read is loaded (the
  // establishment's name is in its own table); never after a read that left
  // this table with an error.
  void ApresChargement() override;
  // A new table, or a new read: what an earlier read left is forgotten.
  int32_t CreerTableXi() override;
  TResultat* LireEntete(IFormatter* reader) override;
  void LireDonnees(IFormatter* reader, TResultat*& resultat) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  // A "MotDePasse" variable's value and default value stay empty.
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // Runs the pass put off by a read of the base's files, if any.
  void TraiterPasseEnAttente();
  void CreerArbreParDefaut();
  // Declares one variable (creates it, or sets it back to its default);
  // false after a refused creation. The cursor is restored.
  bool DeclarerVariable(uint32_t identPere, const std::string& nom, uint32_t indice, bool modifie, bool publie,
                        TypeHttpVariable type, const std::string& valeur);
  // Deletes, through the service, every variable the pass did not declare.
  void SupprimerVariablesNonDeclarees();
  // The service flags the variables it creates during a pass.
  void MarquerDeclaree(uint32_t ident) { declarees_.insert(ident); }
  bool EstDeclaree(uint32_t ident) const { return declarees_.count(ident) != 0; }

  // The article of (parent, name exactly, index) whatever its type; 0 when none.
  uint32_t ChercherVariable(uint32_t identPere, std::string_view nom, uint32_t indice);
  // By IDENT identPere when the name is empty and the index 0, else by key.
  uint32_t TrouverVariable(uint32_t identPere, std::string_view nom, uint32_t indice);
  uint32_t GetIdentCategorie(uint32_t identPere, std::string_view nom, uint32_t indice);
  // Empty when not found or (found by key) of another type.
  std::string GetValeur(TypeHttpVariable type, uint32_t identPere, std::string_view nom, uint32_t indice);
  bool LireVariable(uint32_t article, TypePublicationSurInternetMemoire& variable) const;

 protected:
  // A type outside the known ones is an error of the record.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;

 private:
  void PositionnerSur(uint32_t article);
  std::unordered_set<uint32_t> declarees_;
  bool lectureEnErreur_ = false;
  bool passeEnAttente_ = false;
};

class THttpParametres {
 public:
  // The declaring family, on the current base's table; the value goes
  // through THttpChaine.
  static uint32_t DeclarerCategorie(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie);
  static bool DeclarerCardinal(uint32_t identPere, const std::string& nom, uint32_t indice, bool modifie, bool publie,
                               int32_t valeur);
  static bool DeclarerBooleen(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie, bool valeur);
  static bool DeclarerChaine(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                             const std::string& valeur);
  static bool DeclarerCouleur(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie, TColor valeur);
  static bool DeclarerDomaine(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                              const TypeDomaineHebdomadaire& valeur);
  static bool DeclarerEnsemble(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                               const TypeChampsDeBits& valeur);
  static bool DeclarerTraduction(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                 const std::string& cle);
  static bool DeclarerVariable(uint32_t identPere, const std::string& nom, uint32_t indice, bool modifie, bool publie,
                               TypeHttpVariable type, const std::string& valeur);

  static uint32_t ChercherVariable(uint32_t identPere, std::string_view nom, uint32_t indice);
  static uint32_t GetIdentCategorie(uint32_t identPere, std::string_view nom, uint32_t indice);
  static void GetValeur(TypeHttpVariable type, uint32_t identPere, std::string_view nom, std::string& valeur,
                        uint32_t indice);
  static int32_t GetValeurCardinal(uint32_t identPere, std::string_view nom, uint32_t indice);
  // "LongueurMotDePasse" of the root "Espace" index 0.
  static int32_t GetLongueurMotDePasse();
  // The page of a category and kind; texte unchanged for any other case.
  static void GetNomPage(std::string_view nom, int32_t genre, std::string& texte);
  // The type's name; empty for a value outside the types.
  static void TexteTypeHttpVariable(uint8_t type, std::string& texte);
  static void ViderEnregistrement(TypePublicationSurInternetMemoire& enregistrement);
  // The record that a creation through the service describes, its value
  // also its default (a local stand-in for the service creates it).
  static TypePublicationSurInternetMemoire EnregistrementDeCreation(uint32_t identPere, const std::string& nom,
                                                                    uint32_t indice, const std::string& valeur,
                                                                    uint8_t type, bool publie, bool modifie);
  static void EmpilerPosition();
  static void DepilerPosition();
  // Every variable in the table's natural order (the next one is fetched
  // before the callback, which may delete the one it sees); stops at the
  // first callback answering true, and answers whether one did.
  static bool ParcourirVariables(const std::function<bool(uint32_t article)>& rappel);
};

TNetPublicationSurInternet* DeclarerTablePublicationSurInternet(TNetBase* base, const TypeVersion& version);
TNetPublicationSurInternet* TablePublicationSurInternetDe(TNetBase* base);
TNetPublicationSurInternet* TablePublicationSurInternetCourante();

}  // namespace tq

// The establishment kinds "GENREETABLISSEMENT" and the establishments
// "ETABLISSEMENT" that use the planning, tagged with their names, from layout
// 7.0.0.0 on (no older layout). Every loaded base holds the kind of empty
// label and three named kinds, and one establishment of empty RNE number
// (the principal one of a new base): each table creates its own after a
// load, and its unique index refuses what exists.
//
// The export folder is a path kept for the school-management product; no
// code here writes to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "base/meta/classes_finalisables.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeGenreEtablissementMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte25 Libelle;
};
static_assert(sizeof(TypeGenreEtablissementMemoire) == 36);

// Ranks and origins.
inline constexpr uint32_t kRangEtablissementPrincipal = 0;
inline constexpr uint32_t kRangEtablissementSecondaire = 1;
inline constexpr uint8_t kOrigineNouvelleBase = 0;

struct TypeEtablissementMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte255 Nom;
  uint32_t Rang;  // 0 principal, 1 secondary
  Type_ChaineCourte255 Adresse;
  uint32_t Genre;  // article of "GENREETABLISSEMENT", 0 for none
  Type_ChaineCourte8 NumeroRNE;
  Type_ChaineCourte5 CodePostal;
  Type_ChaineCourte30 Ville;
  Type_ChaineCourte20 TelSecretariat;
  Type_ChaineCourte20 Fax;
  uint8_t Sensible;
  uint8_t OrigineConstruction;  // 0 a new base, 1 other
  Type_ChaineCourte255 CheminExportation;
};
static_assert(offsetof(TypeEtablissementMemoire, Rang) == 264);
static_assert(offsetof(TypeEtablissementMemoire, Genre) == 524);
static_assert(offsetof(TypeEtablissementMemoire, CheminExportation) == 618);

inline constexpr int32_t kTailleGenreEtablissementStocke = 30;
inline constexpr int32_t kTailleEtablissementStocke = 870;

class TNetGenreEtablissement : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetGenreEtablissement, TNetXiTQ)
  // Index 3 the label ignoring case, unique.
  static constexpr int kIndexLibelle = 3;

  TNetGenreEtablissement(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // CreerGenresParDefaut.
  void ApresChargement() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The kind of empty label, then "Centre de formation", "Université" and
  // "Lycée" (in the active language), each created unless it exists.
  void CreerGenresParDefaut();
  // The kind of empty label, 0 when none; the cursor does not move.
  uint32_t NumeroGenreVide() const;
};

class TNetEtablissement : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetEtablissement, TNetXiTQ)
  // Index 3 the rank; index 4 the RNE number ignoring case, unique.
  static constexpr int kIndexRang = 3;
  static constexpr int kIndexNumeroRNE = 4;

  TNetEtablissement(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // CreerEtablissementParDefaut.
  void ApresChargement() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // A new principal establishment of empty RNE number, unless one of empty
  // RNE number exists.
  void CreerEtablissementParDefaut();
  bool LireEtablissement(uint32_t article, TypeEtablissementMemoire& enregistrement) const;
  // The first establishment by rank when it is principal; no cursor moves.
  uint32_t ArticlePrincipal() const;
};

// Registers the two tables (one layout whatever the version).
TNetGenreEtablissement* DeclarerTableGenreEtablissement(TNetBase* base, const TypeVersion& version);
TNetEtablissement* DeclarerTableEtablissement(TNetBase* base, const TypeVersion& version);
TNetGenreEtablissement* TableGenresEtablissementDe(TNetBase* base);
TNetEtablissement* TableEtablissementsDe(TNetBase* base);
TNetGenreEtablissement* TableGenresEtablissementCourante();
TNetEtablissement* TableEtablissementsCourante();

// On the current base. ChercherGenreEtablissementVide makes the kind of empty
// label current; NumeroGenreEtablissementVide moves no cursor (0: none).
bool ChercherGenreEtablissementVide();
uint32_t NumeroGenreEtablissementVide();
bool ExisteGenreEtablissement(uint32_t genre);

class TGenreEtablissement : public TClasseNonInstanciable {
 public:
  // A zero record, its label empty.
  static void Initialiser(TypeGenreEtablissementMemoire& enregistrement);
};

class TEtablissement : public TClasseNonInstanciable {
 public:
  static bool Lire(uint32_t etablissement, TypeEtablissementMemoire& enregistrement);
  // A new establishment of the current base: rank principal, the name of
  // the configuration (the built-in name when it has none), the kind of
  // empty label, not sensitive, origin 0, everything else empty.
  static void Initialiser(TypeEtablissementMemoire& enregistrement);
  static bool EstPrincipal(const TypeEtablissementMemoire& enregistrement) {
    return enregistrement.Rang == kRangEtablissementPrincipal;
  }
  static bool ChercherPrincipal(uint32_t& etablissement);
  // The principal's name; the built-in name when there is none or it is empty.
  static std::string GetNomPrincipal();
  // The built-in name, "Établissement" in French.
  static std::string NomParDefaut();
  // "Principal", "Secondaire"; "NouvelleBase", "Autre"; empty otherwise.
  static std::string TexteRang(uint32_t rang);
  static std::string TexteOrigineConstruction(uint8_t origine);
};

}  // namespace tq

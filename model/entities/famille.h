// The families "FAMILLE": named groupings of subjects, teachers, classes,
// students, rooms, curricula or modules, each with the genres of items it
// may hold. Names are unique ignoring case. While the configuration's CFA
// counters are on, the family "CFA" is a default article, kept (or made)
// after a load from own files. Stored in 36 bytes; bases older than 7.0.0 in
// 15 bytes: one old genre code and a 13-character name, renamed by copy
// names when two old names meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

enum TypeGenreFamilles : uint8_t {
  GF_Matieres = 0,
  GF_Professeurs,
  GF_Classes,
  GF_Eleves,
  GF_Salles,
  GF_Cursus,
  GF_Modules
};
inline constexpr int kNombreGenresFamilles = 7;
// Bit n for genre n.
using TypeGenresFamilles = uint8_t;
constexpr TypeGenresFamilles GenresFamilles(TypeGenreFamilles g) { return static_cast<TypeGenresFamilles>(1u << g); }

struct TypeFamilleMemoire {
  int32_t Numero;
  uint32_t Ident;
  TypeGenresFamilles Genres;
  uint8_t Nom[31];  // string[30]
};
static_assert(sizeof(TypeFamilleMemoire) == 40);

inline constexpr int32_t kTailleFamilleStockee = 36;
inline constexpr int32_t kTailleFamilleStockeeAvant7 = 15;
inline constexpr const char* kNomFamilleCFA = "CFA";

class TNetFamille : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetFamille, TNetXiTQ)
  static constexpr int kIndexNom = 3;

  TNetFamille(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // "CCCA" renamed "CFA"; with the CFA counters on, "CFA" given the
  // subjects' genre or created (through the family service).
  void ApresChargement() override;
  // The family "CFA" (ignoring case) while the CFA counters are on.
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeFamilleMemoire* Courant() const { return static_cast<TypeFamilleMemoire*>(GetXi()); }
  bool LireFamille(uint32_t famille, TypeFamilleMemoire& enregistrement) const;
  // The family of that name (ignoring case; exact search in index 3), 0 when
  // none; the cursor does not move.
  uint32_t NumeroFamilleDeNom(const std::string& nom) const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

// The configuration parameter "ACTIVATIONCFA" of base; false without one.
bool ActivationCFA(TNetBase* base);

// Registers "FAMILLE" in base with the layout of that stored version.
TNetFamille* DeclarerTableFamille(TNetBase* base, const TypeVersion& version);
// The families table of base; none without one.
TNetFamille* TableFamilleDe(TNetBase* base);
TNetFamille* TableFamilleCourante();
// Zero-filled: no genre.
void InitialiserFamille(TypeFamilleMemoire& famille);
std::string NomFamille(const TypeFamilleMemoire& famille);
void SetNomFamille(TypeFamilleMemoire& famille, const std::string& nom);
inline bool FamilleADuGenre(const TypeFamilleMemoire& f, TypeGenreFamilles g) { return (f.Genres >> g) & 1; }
// "GF_Matieres" ... ; empty outside the genres. The set's names in value
// order joined by ", ".
std::string NomGenreFamille(uint8_t genre);
std::string TexteGenresFamilles(TypeGenresFamilles genres);

// On the current base's table.
void SauverPositionFamilles();
void RestaurerPositionFamilles();
// Makes current the family of exactly that name (ignoring case) when it
// holds the genre.
bool ChercherFamilleDeGenre(const std::string& nom, TypeGenreFamilles genre);
// The family of that name, 0 when none; the cursor moves to it.
uint32_t ChercherFamilleDeNom(const std::string& nom);
// The family of that name when it holds the genre, else 0; the cursor does
// not move.
uint32_t ChercherFamilleParNom(const std::string& nom, TypeGenreFamilles genre);
// The routine sees each family of the genre in name order as the current
// article until it answers true; the answer is whether one did.
bool PourChaqueFamilleDeGenre(TypeGenreFamilles genre, TRoutineXi routine, void* argument, bool garderPosition);
// The cursor is kept.
uint32_t CompterFamillesDeGenre(TypeGenreFamilles genre);
// Empties familles, then appends the families of the genre in article
// order; their number.
int32_t ListerFamillesDeGenre(TypeGenreFamilles genre, std::vector<uint32_t>& familles);
// The rank from 1 of the current family among those of the genre in name
// order; 0 when it is not one of them.
uint32_t GetRangFamilleDeGenre(TypeGenreFamilles genre);
inline uint32_t RangFamilleDansGenre(TypeGenreFamilles genre) { return GetRangFamilleDeGenre(genre); }

// Through the family service; false on a failure result or an exception.
// Creation: the new family becomes current.
bool CreerFamilleParService(TypeGenresFamilles genres, const std::string& nom);
bool ModifierNomFamilleParService(uint32_t famille, const std::string& nom);
bool ModifierNomFamilleCouranteParService(const std::string& nom);
// An empty array succeeds without a call. On a failure that lists the
// articles in error (an array-operation result), refus receives them.
bool SupprimerFamillesParService(const std::vector<uint32_t>& familles, std::vector<uint32_t>& refus);
inline bool SupprimerTableauFamilleParService(const std::vector<uint32_t>& familles, std::vector<uint32_t>& refus) {
  return SupprimerFamillesParService(familles, refus);
}

}  // namespace tq

// The catalogue of list columns: every known column of every list view of
// the timetable (lists 0 to 29) with its built-in defaults, overlaid with the
// user's settings (shown or not, position, sizes, family) when the
// user-parameter stream is read, and written back when it is written.
// Nothing else reads it: it carries the user's column settings through
// unchanged in meaning.
//
// The stored block is an int32 record count, an int32 record size, then the
// records: 124 bytes now, 92, 96 or 108 in older streams (see the .cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/chaines/chaine_courte.h"

namespace tq {

class TArticlesParNom;
class TNetXi;
class TStream;
struct TypeVersion;

// The memory record; the current stored record has the same fields at the
// same offsets, with the family's IDENT in place of its article.
struct TypeColonne {
  uint8_t Variante;  // 0 for the even list of a pair, 1 for the odd one
  uint8_t Liste;
  Type_ChaineCourte30 Nom;
  uint8_t Indicateurs;
  Type_ChaineCourte8 TitreCourt;
  Type_ChaineCourte40 Titre;
  int32_t Position;  // in its list; 0: not placed
  uint32_t Famille;  // an article of the family table, 0 for none
  // Sizes 1 to 7 for the list's display sizes, size 8 for its printed form.
  int32_t Tailles[8];
};
static_assert(sizeof(TypeColonne) == 124);

inline constexpr int32_t kTailleColonne = 124;
inline constexpr int kNombreListesColonnes = 30;

// Flag bits. A column offered, not shown and not hideable is always shown.
inline constexpr uint8_t kColonneProposee = 1;
inline constexpr uint8_t kColonneAffichee = 2;
inline constexpr uint8_t kColonneProposeeEnConsultation = 4;
inline constexpr uint8_t kColonneMasquable = 8;

// What the catalogue takes from the user parameters (the fields of
// TParametresUtilisateur of the same names).
struct TOptionsCatalogueColonnes {
  bool AvecColonneMatiereSM = true;
  bool Parametre17 = false;
};

class TCatalogueColonnes {
 public:
  // Empty, with its indexes: 1 on (list, name), unique, names compared
  // ignoring case; 2 on (list, position); 3 on (list, family).
  TCatalogueColonnes();
  ~TCatalogueColonnes();
  TCatalogueColonnes(const TCatalogueColonnes&) = delete;
  TCatalogueColonnes& operator=(const TCatalogueColonnes&) = delete;

  // Frees the records and makes the empty table again.
  void Creer();
  // Frees the table; the catalogue then reads as empty.
  void Liberer();

  // Every declared column of every list with its built-in flags, titles,
  // position (0 for all with positionsAZero) and sizes, no family. In
  // consultation mode (the host's hook) only the consultation columns keep
  // their consultation flag. The catalogue keeps what it built: built again
  // with the same options, mode and texts, it is a copy of that.
  void Construire(bool positionsAZero, const TOptionsCatalogueColonnes& options);

  // Positions the catalogue on the column; the name is cut to 30 characters.
  bool ChercherColonne(uint8_t liste, std::string_view nom);
  // The record the catalogue is positioned on (zeros when none).
  const TypeColonne& Courante() const;
  // Sets (actif) or clears the bits of masque of the column, when it exists.
  void ModifierIndicateurColonne(uint8_t liste, std::string_view nom, bool actif, uint8_t masque);
  // The titles of every declared column; ColCoursBidon also gets flags 0.
  void RemplirTitresColonnes();
  // The current record's name is one of the placeholders.
  bool EstColonneBidon() const;

  // The list's columns at position 0, placeholders aside, get the positions
  // after the list's highest, in index 2 order.
  void RenumeroterListe(uint8_t liste);
  void RenumeroterListes();

  // Overlays the user's settings of a stored block on the catalogue, which
  // holds the built-in columns already. version is the stored stream's;
  // familles resolves family IDENTs (none: no family is taken). False, the
  // catalogue then to be rebuilt, for a short header, a record size other
  // than 92, 96, 108 or 124, a count beyond the stream or a failed read:
  // the stream is then after the block, or at its end when the block would
  // end beyond it.
  bool LireColonnes(TStream& flux, const TypeVersion& version, TNetXi* familles);
  // The block in the current layout, records in index 2 order; the
  // catalogue is not changed. False when the stream took fewer bytes.
  bool EcrireColonnes(TStream& flux, TNetXi* familles) const;

  uint32_t Nombre() const;
  // Copies of the records in index 2 order (list, position).
  std::vector<TypeColonne> Colonnes() const;

 private:
  // Applies one record read from a stream (its family an IDENT).
  void AppliquerColonneLue(TypeColonne& lue, TNetXi* familles, const TArticlesParNom& parNom);

  // What Construire builds depends on nothing else.
  struct TCleConstruction {
    bool PositionsAZero = false;
    bool AvecColonneMatiereSM = false;
    bool Parametre17 = false;
    bool Consultation = false;
    uint64_t Textes = 0;
    bool operator==(const TCleConstruction&) const = default;
  };

  TypeColonne* tampon_ = nullptr;
  TypeColonne* construit_ = nullptr;
  TCleConstruction cleConstruit_;
};

// A declared name of that list (lists 0 to 29), compared ignoring case.
bool EstColonneConnue(int32_t liste, std::string_view nom);
// One of the 17 placeholder names.
bool EstNomColonneBidon(std::string_view nom);
// Size 8 of the built-in declaration of the column in its list, the
// placeholder's when its name is not declared there; 0 for an unknown list.
int32_t TailleImpressionParDefaut(const TypeColonne& colonne);
// Cut to 8 and 40 characters.
void SetTitreCourt(TypeColonne& colonne, std::string_view texte);
void SetTitre(TypeColonne& colonne, std::string_view texte);

// The current base's catalogue, made empty with the base (without a base,
// one of the process).
TCatalogueColonnes& CatalogueColonnes();
void CreerCatalogueColonnes();
void LibererCatalogueColonnes();
void ConstruireCatalogueColonnes(bool positionsAZero, const TOptionsCatalogueColonnes& options);
inline void ReconstruireColonnesListes(bool positionsAZero, const TOptionsCatalogueColonnes& options) {
  ConstruireCatalogueColonnes(positionsAZero, options);
}
bool LireColonnes(TStream& flux, const TypeVersion& version, TNetXi* familles);
bool EcrireColonnes(TStream& flux, TNetXi* familles);
void RenumeroterListes();

}  // namespace tq

// The hour-label set "LIBH": for each place of a day a start label and an
// end label (the times shown above and below the place), each with its
// screen and print visibility. Only the places of the grid's day are stored,
// published and changed; generating the labels also fills the entry after
// the last place.
#pragma once

#include <cstdint>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "replica/parameters/parametres_base_tq.h"

namespace tq {

#pragma pack(push, 1)
// As stored: the text, then the two flags (0/1).
struct TLibelleHeure {
  TypeChaineCourte6 Texte;
  uint8_t VisibleEcran = 0;
  uint8_t VisibleImpression = 0;
};
#pragma pack(pop)
static_assert(sizeof(TLibelleHeure) == 9);

class TParametresLibelleHeure : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresLibelleHeure, TParametresBaseTQ)
  static constexpr const char* kNom = "LIBH";
  static constexpr int32_t kNombreLibelles = 145;
  // Kinds of labels.
  static constexpr int32_t kDebut = 0;
  static constexpr int32_t kFin = 1;

  explicit TParametresLibelleHeure(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  // GenererLibelles from place 0 at 8 o'clock.
  void InitialiserValeurs() override;
  // The name only from 7.0.0.0, then the entries of the grid's places; each
  // text cut to 6 characters and right-trimmed, a leading blank made "0";
  // then the visibility rule. Read into a copy: a failed read changes nothing.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  // 0 text, 1 screen, 2 print, with "POS", "PLA" and "H" / "VE" / "VI"; a
  // kind or place out of range, or another index, changes nothing.
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  // Row n is the place n - 1.
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;
  uint32_t GetNombreLignesSQL() override;

  // Kind 0 or 1, place 0 to 144: ERangeError otherwise.
  const TLibelleHeure& Libelle(int32_t genre, int32_t place) const;
  std::string GetLibelle(int32_t genre, int32_t place) const { return Libelle(genre, place).Texte.Texte(); }
  bool GetVisibleEcran(int32_t genre, int32_t place) const { return Libelle(genre, place).VisibleEcran != 0; }
  bool GetVisibleImpression(int32_t genre, int32_t place) const {
    return Libelle(genre, place).VisibleImpression != 0;
  }
  // The setter pattern; a text is cut to 6 characters.
  void SetLibelle(int32_t genre, int32_t place, const std::string& texte);
  void SetVisibleEcran(int32_t genre, int32_t place, bool valeur);
  void SetVisibleImpression(int32_t genre, int32_t place, bool valeur);

  // From place premiere (nothing when above the places per day) to the entry
  // after the last place, from the time that texte gives, one slot of 60 div
  // places per hour minutes each; visible on the hour boundaries. Stored
  // directly (nothing kept for rollback, nothing sent).
  void GenererLibelles(int32_t premiere, const std::string& texte);

 private:
  using TLibelles = TLibelleHeure[2][kNombreLibelles];
  TLibelleHeure& Entree(int32_t genre, int32_t place);
  void AppliquerVisibilite(TLibelles& libelles) const;

  TLibelles libelles_{};
};

}  // namespace tq

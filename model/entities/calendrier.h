// The calendars table "CALENDRIER": a label (unique, ignoring case) and five
// periods, each a short label and a set of weeks; period 0 is the whole
// year. The calendar of empty label is the default one, asked of the
// calendar service after a load from own files. Stored in 140 bytes; bases
// older than 7.0.0 in 131 bytes, and older than 6.0.0 in 111 bytes with a
// 10-character label, both with 7-byte week sets and no IDENT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/domaines/type_domaine.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

inline constexpr int kNombrePeriodesCalendrier = 5;

// Not packed: the week sets stay aligned, so that they may be read through
// references.
struct TypeCalendrierMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Libelle[31];  // string[30]
  TypeDomaine Periodes[kNombrePeriodesCalendrier];
  uint8_t LibellesPeriodes[kNombrePeriodesCalendrier][13];  // string[12]
};
static_assert(offsetof(TypeCalendrierMemoire, Periodes) == 40 && sizeof(TypeCalendrierMemoire) == 152);

inline constexpr int32_t kTailleCalendrierStocke = 140;
inline constexpr int32_t kTailleCalendrierStockeAvant7_0_0 = 131;
inline constexpr int32_t kTailleCalendrierStockeAvant6_0_0 = 111;

class TNetCalendrier : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetCalendrier, TNetXiTQ)
  static constexpr int kIndexLibelle = 3;

  TNetCalendrier(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // The calendar service creates the default calendar when it is missing.
  void ApresChargement() override;
  // A received deletion of the user's current calendar clears that choice;
  // no notification is published.
  void ApresAppliquerModification(int genre, uint32_t article) override;
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The default calendar's article, 0 when none; the cursor does not move.
  uint32_t NumeroCalendrierParDefaut() const;
};

// Registers "CALENDRIER" in base with the layout of that stored version.
TNetCalendrier* DeclarerTableCalendrier(TNetBase* base, const TypeVersion& version);
TNetCalendrier* TableCalendrierCourante();
// A calendar made without a model: empty labels, period 0 the weeks 1 to
// 52, periods 1 to 4 the four blocks of 13 weeks.
void InitialiserCalendrier(TypeCalendrierMemoire& calendrier);
std::string LibelleCalendrier(const TypeCalendrierMemoire& calendrier);
void SetLibelleCalendrier(TypeCalendrierMemoire& calendrier, const std::string& libelle);
std::string LibellePeriodeCalendrier(const TypeCalendrierMemoire& calendrier, int periode);
// On the current base.
uint32_t NumeroCalendrierParDefaut();
inline uint32_t GetCalendrierParDefaut() { return NumeroCalendrierParDefaut(); }
void SauverPositionCalendriers();
void RestaurerPositionCalendriers();

}  // namespace tq

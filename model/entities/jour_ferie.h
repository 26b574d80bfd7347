// The holidays "JOURFERIE": each article is one closed period of days, its
// first and last day both included (dates as whole days since 30 December
// 1899). Nothing in a holiday refers to another table. Stored in 20 bytes,
// 16 below 6.0.99 (no IDENT).
//
// The holiday service asks the three period computations which holidays a
// new or removed period touches and how they change, then applies them in
// one transaction; the occupation counts ask which days and weeks are
// holidays. The free routines work on the current base's table and keep
// its cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/temps/date_heure.h"
#include "replica/base/net_xi_tq.h"
#include "replica/parameters/jour_tq.h"

namespace tq {

class TJoursOuvres;

struct TypeJourFerieMemoire {
  int32_t Numero;
  uint32_t Ident;
  TDateTime DateDebut;
  TDateTime DateFin;  // included
};
static_assert(offsetof(TypeJourFerieMemoire, DateDebut) == 8);
static_assert(sizeof(TypeJourFerieMemoire) == 24);

inline constexpr int32_t kTailleJourFerieStocke = 20;
inline constexpr int32_t kTailleJourFerieStockeAvant7_0_0 = 16;

// An entry of a day modification list: the holiday's article (0: one to
// create) and its record holding the new dates.
struct TypeModifJour {
  uint32_t Article = 0;
  TypeJourFerieMemoire Enregistrement{};
};
using TypeListeModifsJours = std::vector<TypeModifJour>;

class TNetJourFerie : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetJourFerie, TNetXiTQ)
  static constexpr int kIndexDebut = 3;  // unique
  static constexpr int kIndexFin = 4;

  TNetJourFerie(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Every resource of the base onto the recount list.
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The computations on this table, its cursor untouched. The numbers are
  // the holidays to delete, in last-day order.
  void FusionnerPeriode(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros, TDateTime& debut,
                        TDateTime& fin) const;
  void CalculerSuppressionPeriode(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                  TypeListeModifsJours& modifs) const;
  // Every holiday cut to [premier, fin - 1]; deleted when nothing remains.
  void CalculerSuppressionHorsDates(TDateTime premier, TDateTime fin, std::vector<uint32_t>& numeros,
                                    TypeListeModifsJours& modifs) const;
  // A time of day counts as its whole day.
  bool EstJourFerie(TDateTime date) const;
  // joursOuvres: the grid's working days.
  int32_t CompterJoursFeriesOuvres(const TypeDomaine& semaines, TDateTime premiereDate, TDateTime derniereDate,
                                   const TJoursOuvres& joursOuvres) const;

 private:
  const TypeJourFerieMemoire* Adresse(uint32_t article) const;
  // The first holiday of index 3 whose first day is not below date: its
  // position (the count + 1 when none).
  uint32_t PositionDebutNonInferieur(TDateTime date) const;
  template <class F>
  void ParcourirParFin(F f) const;

  // The first and last days in first-day order, made again when the record
  // table has changed since: the holiday test runs a million times in a
  // count. When the holidays span few enough days, the answer of the search
  // for each whole day of the span is kept as a bit (ParJours).
  struct TPeriodes {
    std::vector<TDateTime> Debuts, Fins;
    bool ParJours = false;
    TDateTime PremierJour = 0;
    size_t NombreJours = 0;
    std::vector<uint64_t> Jours;
  };
  const TPeriodes& Periodes() const;
  static void CalculerJours(TPeriodes& periodes);
  mutable TPeriodes periodes_;
  mutable uint64_t identitePeriodes_ = 0;
  mutable uint64_t changementsPeriodes_ = 0;
};

// Registers "JOURFERIE" in base with the layout of that stored version.
TNetJourFerie* DeclarerTableJourFerie(TNetBase* base, const TypeVersion& version);
TNetJourFerie* TableJoursFeriesDe(TNetBase* base);
TNetJourFerie* TableJoursFeriesCourante();

void ViderEnregistrementJourFerie(TypeJourFerieMemoire& enregistrement);
void AjouterModifJour(TypeListeModifsJours& liste, uint32_t article, const TypeJourFerieMemoire& enregistrement,
                      TDateTime premier, TDateTime dernier);

// The holidays that the period (premier, dernier) overlaps or touches, and
// the merged period.
void FusionnerPeriodeJoursFeries(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                 TDateTime& debut, TDateTime& fin);
inline void FusionnerJoursFeries(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                 TDateTime& debut, TDateTime& fin) {
  FusionnerPeriodeJoursFeries(premier, dernier, numeros, debut, fin);
}
void CalculerSuppressionPeriode(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                TypeListeModifsJours& modifs);
void CalculerSuppressionHorsDates(TDateTime premier, TDateTime fin, std::vector<uint32_t>& numeros,
                                  TypeListeModifsJours& modifs);
bool EstJourFerie(TDateTime date);
// The weeks among 1 to 52 of semaines in which weekday jour (1 to 7) is a
// holiday, week 1 being that of premiereDate.
TypeDomaine GetSemainesFeriees(int jour, const TypeDomaine& semaines, TDateTime premiereDate);
// 0 when jour is not in jours; else the weeks i of semaines in which the
// weekday jour of the week of date, plus 7 (i - 1) days, is a holiday.
int32_t CompterSemainesFeriees(int jour, const TypeDomaine& semaines, TypeEnsembleJours jours, TDateTime date);
// The working days that are holidays in the weeks of semaines (counted from
// premiereDate), of the holidays starting no later than derniereDate;
// capped at the weeks times the working days of the week.
int32_t CompterJoursFeriesOuvres(const TypeDomaine& semaines, TDateTime premiereDate, TDateTime derniereDate);

}  // namespace tq

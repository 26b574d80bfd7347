// TSites: the one entry through which the base, the services and the
// placement evaluator reach the site table, the journeys between sites and
// the site rules of a base. Each timetable base has its own (kept in its
// context); GetSites gives the current base's.
#pragma once

#include <cstdint>
#include <vector>

#include "model/entities/site.h"
#include "model/settings/parametres_site.h"

namespace tq {

struct IFormatter;
class TSupNetBase;

// What a journey asks of the placement: a kind and a value.
//   0: no journey (or a journey of 0); 1: value places of the grid;
//   2: value days; 3: value weeks (1, 2 or 4).
struct TContrainteTrajet {
  uint8_t Genre = 0;
  int32_t Valeur = 0;
};

// The constraint of a stored journey duration d (minutes when positive).
TContrainteTrajet ContrainteDeDureeTrajet(int32_t duree, int32_t placesParHeure);
// Keeps the stricter in contrainte: the higher kind, for equal kinds the
// larger value.
void FusionnerContrainteTrajet(TContrainteTrajet& contrainte, const TContrainteTrajet& autre);

class TSites : public TObject {
 public:
  TQ_CLASSE(TSites, TObject)
  // base may be none (no base open): no tables, no rules.
  explicit TSites(TSupNetBase* base) : base_(base) {}

  // Called by the base as it creates and frees its parameter sets.
  void SetParametresSite(TParametresSite* parametres) { parametres_ = parametres; }
  TParametresSite* ParametresSite() const { return parametres_; }
  // Register the two tables in the base (the base's table creation).
  TNetXi* CreerTableSites(TSupNetBase* base, const TypeVersion& version);
  TNetXi* CreerTableTrajetsSite(TSupNetBase* base, const TypeVersion& version);
  TNetXi* GetTableSites() const { return sites_; }
  TNetXi* GetTableTrajetsSite() const { return trajets_; }

  // The site parameters' defaults, reading and writing (the base-parameter
  // stream); nothing without them.
  void InitialiserParametres();
  void LireParametres(IFormatter* reader);
  void EcrireParametres(IFormatter* writer);

  // Creates the default site locally when it does not exist.
  void CreerSiteParDefaut();

  TypeGenreActivation GetActivation() const;
  bool EstActivationSurPauses() const { return GetActivation() == SurPauses; }
  bool EstActivationActive() const { return GetActivation() != Aucune; }
  // Pause 1 to 3: false for another number.
  bool EstPauseActive(int32_t pause) const;
  bool GetActivationPause(int32_t pause) const { return EstPauseActive(pause); }
  // The places per day - 1 for another number.
  int32_t GetPositionPause(int32_t pause) const;
  // Teacher (0): the teachers' maximum; genres 1 to 4: the students'; another
  // genre: the places per day.
  int32_t GetMaxChangements(uint8_t genre) const;

  // Local: the parameter set; otherwise the site service (false when it
  // fails or is absent).
  bool SetActivation(TypeGenreActivation valeur, bool locale);
  bool SetPauseActive(int32_t pause, bool valeur, bool locale);
  bool SetPositionPause(int32_t pause, int32_t place, bool locale);
  bool SetMaxChangements(uint8_t genre, uint32_t nombre, bool locale);
  bool ModifierActivation(TypeGenreActivation valeur, bool locale) { return SetActivation(valeur, locale); }
  bool ModifierActivationPause(int32_t pause, bool valeur, bool locale) { return SetPauseActive(pause, valeur, locale); }
  bool ModifierPositionPause(int32_t pause, int32_t place, bool locale) { return SetPositionPause(pause, place, locale); }
  bool ModifierMaxChangements(uint8_t genre, uint32_t nombre, bool locale) {
    return SetMaxChangements(genre, nombre, locale);
  }

  // The journey (siteA, siteB), articles of "SITE"; kind 0 when there is none.
  void GetContrainteTrajet(uint32_t siteA, uint32_t siteB, TContrainteTrajet& contrainte) const;
  void DureeTrajet(uint32_t siteA, uint32_t siteB, TContrainteTrajet& contrainte) const {
    GetContrainteTrajet(siteA, siteB, contrainte);
  }
  // Some journey has a negative duration (days or weeks).
  bool ExisteTrajetLong() const;
  bool AvecTrajetsLongs() const { return ExisteTrajetLong(); }
  // None for a group (genre 1), else the default site (0 when missing).
  uint32_t GetSiteParDefaut(uint8_t genre) const;

 private:
  int32_t PlacesParJour() const;

  TSupNetBase* base_;
  TNetXi* sites_ = nullptr;
  TNetXi* trajets_ = nullptr;
  TParametresSite* parametres_ = nullptr;
};

// The sites of base, made on first use; those of no base (no tables, no
// rules) for none.
TSites& SitesDe(TSupNetBase* base);
// The current base's sites.
TSites& GetSites();

}  // namespace tq

// The half-board set "DP": the lunch break that the placement leaves free
// (whether the rule is active, the window of places of the day in which it
// lies, its duration, the kinds of resources it applies to, the gathering
// of courses around it), the minimum spacings, the place that starts the
// second half-day and four pauses of the day.
#pragma once

#include <cstdint>

#include "replica/parameters/parametres_base_tq.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

class TParametresDemiPension : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresDemiPension, TParametresBaseTQ)
  static constexpr const char* kNom = "DP";
  static constexpr int32_t kNombrePauses = 4;

  explicit TParametresDemiPension(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  // Gathering on, CorrigerValeurs(0), spacings 0, pauses inactive at place 0.
  void InitialiserValeurs() override;
  // The pauses only from 7.0.0; read into a copy: a failed read changes nothing.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  // 0 to 8 one unnamed value; 9 "APause" and "AActive"; 10 "APause" and
  // "APlace". Another index, or a pause outside 1 to 4, changes nothing.
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  bool Activation() const { return v_.Activation; }
  uint32_t Debut() const { return v_.Debut; }
  uint32_t Fin() const { return v_.Fin; }
  uint32_t Duree() const { return v_.Duree; }
  TypeListeGenreRessource GenresRessources() const { return v_.Genres; }
  bool RegroupementAutourDP() const { return v_.Regroupement; }
  uint32_t EspacementMinimumClasse() const { return v_.EspacementClasse; }
  uint32_t EspacementMinimumProfesseur() const { return v_.EspacementProfesseur; }
  uint32_t PlaceDemiJournee() const { return v_.PlaceDemiJournee; }
  // Pause 1 to 4; false / place 0 for another number.
  bool EstPauseActive(int32_t pause) const;
  bool GetPauseActive(int32_t pause) const { return EstPauseActive(pause); }
  uint8_t GetPausePlace(int32_t pause) const;

  void SetActivation(bool valeur);
  void SetDebut(uint32_t valeur);
  void SetFin(uint32_t valeur);
  void SetDuree(uint32_t valeur);
  void SetGenresRessources(TypeListeGenreRessource valeur);
  void SetRegroupementAutourDP(bool valeur);
  void SetEspacementMinimumClasse(uint32_t valeur);
  void SetEspacementMinimumProfesseur(uint32_t valeur);
  void SetPlaceDemiJournee(uint32_t valeur);
  // A pause outside 1 to 4 changes nothing.
  void SetPauseActive(int32_t pause, bool valeur);
  void SetPausePlace(int32_t pause, uint8_t place);

  // Repairs the window, duration, genres and half-day place against the
  // grid: mode 0 sets the defaults, mode 1 (after an old base) repairs only
  // what is out of range. Stored directly (no rollback, nothing sent).
  void CorrigerValeurs(int32_t mode);
  // The first place whose start label begins with "12"; the places per day
  // div 2 when none does (or without hour labels).
  uint32_t ChercherPlaceMidi() const;

 private:
  struct TValeurs {
    bool Activation = false;
    uint32_t Debut = 0, Fin = 0, Duree = 0;
    TypeListeGenreRessource Genres = 0;
    bool Regroupement = false;
    uint32_t EspacementClasse = 0, EspacementProfesseur = 0, PlaceDemiJournee = 0;
    bool PauseActive[kNombrePauses] = {};
    uint8_t PausePlace[kNombrePauses] = {};
  };
  void SetCardinal(uint32_t& champ, uint32_t valeur, int32_t index);

  TValeurs v_;
};

}  // namespace tq

// The site rules' set "SIT": when a change of site is allowed (never, at
// any moment, or at the pauses of the day), the three pauses of the day
// (active, place) and the most changes of site per day for a teacher and
// for students. The sites of the base (model/entities/sites.h) read it.
#pragma once

#include <cstdint>
#include <string>

#include "replica/parameters/parametres_base_tq.h"

namespace tq {

// When a change of site is allowed.
enum TypeGenreActivation : uint8_t { Aucune = 0, ToutMoment = 1, SurPauses = 2 };

// "Aucune", "ToutMoment", "SurPauses"; empty for another value.
std::string TexteGenreActivation(uint32_t valeur);

class TParametresSite : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresSite, TParametresBaseTQ)
  static constexpr const char* kNom = "SIT";
  static constexpr int32_t kNombrePauses = 3;
  // Stored by bases older than 7.0: nine 32-bit values, no set name.
  static constexpr int32_t kTailleBlocAvant7 = 36;

  explicit TParametresSite(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  // Pause 2 at 3 below 8 places a day, else half the day; pause 3 at the
  // larger of pause 2 + 3 and the places per day, minus 1, kept within the
  // day; maxima 3.
  void InitialiserValeurs() override;
  // Below 7.0 the 36-byte block. Read into a copy: a failed read changes
  // nothing.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  // 0 activation; 1 "PAU" and "ACT"; 2 "PAU" and "POS"; 3 "GRES" and "MAX".
  // Another pause, group or index changes nothing.
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  TypeGenreActivation GetActivation() const { return v_.Activation; }
  // Pause 1 to 3; false / 0 for another number.
  bool GetPauseActive(int32_t pause) const;
  int32_t GetPausePosition(int32_t pause) const;
  uint32_t GetMaxChangementsProfesseurs() const { return v_.MaxProfesseurs; }
  uint32_t GetMaxChangementsEleves() const { return v_.MaxEleves; }

  // The setter pattern (index 0 to 3 of AppliquerModification).
  void SetActivation(TypeGenreActivation valeur);
  void SetPause1Active(bool valeur) { SetPauseActive(1, valeur); }
  void SetPause2Active(bool valeur) { SetPauseActive(2, valeur); }
  void SetPause3Active(bool valeur) { SetPauseActive(3, valeur); }
  void SetPause1Position(uint32_t valeur) { SetPausePosition(1, valeur); }
  void SetPause2Position(uint32_t valeur) { SetPausePosition(2, valeur); }
  void SetPause3Position(uint32_t valeur) { SetPausePosition(3, valeur); }
  void SetMaxChangementsProfesseurs(uint32_t valeur);
  void SetMaxChangementsEleves(uint32_t valeur);

 private:
  struct TValeurs {
    TypeGenreActivation Activation = Aucune;
    bool Actives[kNombrePauses] = {};
    uint32_t Positions[kNombrePauses] = {1, 10, 19};
    uint32_t MaxProfesseurs = 3, MaxEleves = 3;
  };
  // A pause outside 1 to 3 changes nothing.
  void SetPauseActive(int32_t pause, bool valeur);
  void SetPausePosition(int32_t pause, uint32_t valeur);

  TValeurs v_;
};

}  // namespace tq

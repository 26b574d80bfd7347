// The teacher-status set "STPR": nine numeric settings of teacher statuses,
// each changed on its own under its index (0 to 8, the stored order).
#pragma once

#include <cstdint>

#include "replica/parameters/parametres_base_tq.h"

namespace tq {

class TParametresStatutProfesseur : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresStatutProfesseur, TParametresBaseTQ)
  static constexpr const char* kNom = "STPR";

  explicit TParametresStatutProfesseur(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  void InitialiserValeurs() override;
  // Read into a copy, taken when complete: a failed read changes nothing.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  // The value under the empty name to the setter of that index; another
  // index changes nothing.
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  bool ApportEnAnnuel() const { return v_.ApportEnAnnuel; }
  int32_t ApportParDefaut() const { return v_.Entiers[0]; }
  int32_t NbMoisParDefaut() const { return v_.Entiers[1]; }
  int32_t T3Min() const { return v_.Entiers[2]; }
  int32_t CycleT1() const { return v_.Entiers[3]; }
  int32_t SeuilHSS() const { return v_.Entiers[4]; }
  int32_t MaxHSS() const { return v_.Entiers[5]; }
  int32_t SeuilHSA() const { return v_.Entiers[6]; }
  int32_t MaxHSA() const { return v_.Entiers[7]; }

  void SetApportEnAnnuel(bool valeur);
  void SetApportParDefaut(int32_t valeur) { SetEntier(1, valeur); }
  void SetNbMoisParDefaut(int32_t valeur) { SetEntier(2, valeur); }
  void SetT3Min(int32_t valeur) { SetEntier(3, valeur); }
  void SetCycleT1(int32_t valeur) { SetEntier(4, valeur); }
  void SetSeuilHSS(int32_t valeur) { SetEntier(5, valeur); }
  void SetMaxHSS(int32_t valeur) { SetEntier(6, valeur); }
  void SetSeuilHSA(int32_t valeur) { SetEntier(7, valeur); }
  void SetMaxHSA(int32_t valeur) { SetEntier(8, valeur); }

 private:
  struct TValeurs {
    bool ApportEnAnnuel = false;
    // Indices 1 to 8, in the stored order.
    int32_t Entiers[8] = {};
  };
  // The integer of change index 1 to 8.
  void SetEntier(int32_t index, int32_t valeur);

  TValeurs v_;
};

}  // namespace tq

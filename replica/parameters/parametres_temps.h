// The time set "TPS": the first date of the timetable's year, the locked
// weeks, automatic closing, the date of the last SMS update (change indices
// 0 to 3) and the working days, which it owns and which give the grid its
// days. A change of the working days is made on them, not on the set.
#pragma once

#include <cstdint>

#include "base/domaines/domaine_hebdomadaire.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_base_tq.h"

namespace tq {

class TParametresTemps : public TParametresBaseTQ, public TPorteurJoursOuvres {
 public:
  TQ_CLASSE(TParametresTemps, TParametresBaseTQ)
  static constexpr const char* kNom = "TPS";

  // The values stay zero until InitialiserValeurs.
  explicit TParametresTemps(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  // The dates from the clock of the sets; the working days are left as they are.
  void InitialiserValeurs() override;
  // Read into a copy, taken when complete: a failed read changes nothing.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  TDateTime PremiereDate() const { return v_.PremiereDate; }
  // The same weekday 52 weeks later.
  TDateTime GetDerniereDate() const { return v_.PremiereDate + 364; }
  const TypeDomaineHebdomadaire& DomaineVerrouillage() const { return v_.DomaineVerrouillage; }
  bool ClotureAutomatique() const { return v_.ClotureAutomatique; }
  TDateTime DateMajSMS() const { return v_.DateMajSMS; }
  TJoursOuvres& JoursOuvres() { return joursOuvres_; }
  const TJoursOuvres& JoursOuvres() const { return joursOuvres_; }
  TJoursOuvres& JoursOuvresPortes() override { return joursOuvres_; }

  // Dates compare exactly; domains on the weeks 1 to 52.
  void SetPremiereDate(TDateTime valeur);
  void SetDomaineVerrouillage(const TypeDomaineHebdomadaire& valeur);
  void SetClotureAutomatique(bool valeur);
  void SetDateMajSMS(TDateTime valeur);

 private:
  struct TValeurs {
    TDateTime PremiereDate = 0;
    TypeDomaineHebdomadaire DomaineVerrouillage;
    bool ClotureAutomatique = false;
    TDateTime DateMajSMS = 0;
  };

  TValeurs v_;
  TJoursOuvres joursOuvres_;
};

}  // namespace tq

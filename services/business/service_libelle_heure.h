// The hour-label service: the start and end labels of the places of a day
// in the current base's "LIBH" set, one by one or in arrays. An array
// operation checks that its arrays have the same length before anything
// changes, and runs in one transaction: a place out of range rolls back
// what came before it.
#pragma once

#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_libelle_heure.h"

namespace tq {

class TServiceLibelleHeure : public TServicesTQ, public virtual IServiceLibelleHeure {
 public:
  TQ_CLASSE(TServiceLibelleHeure, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceLibelleHeure)
  using TServicesTQ::TServicesTQ;

  // APosition: TParametresLibelleHeure::kDebut or kFin. A position or place
  // out of range raises ERangeError.
  Ref<IResultat> ModifierHoraire(uint8_t APosition, uint32_t APlace, const std::string& AHoraire) override;
  Ref<IResultat> ModifierVisibleEcran(uint8_t APosition, uint32_t APlace, bool AVisible) override;
  Ref<IResultat> ModifierVisibleImpression(uint8_t APosition, uint32_t APlace, bool AVisible) override;
  // Per place in order, its start then its end label.
  Ref<IResultat> ModifierTableauHoraire(const std::vector<uint32_t>& ATableauPlaces,
                                        const std::vector<std::string>& ATableauHorairesDebut,
                                        const std::vector<std::string>& ATableauHorairesFin) override;
  // Per place in order its start flag; from the second place on, unless it
  // is the last of the day, the end of the place before it: the end flag
  // of the entry before when the places hold place 0, its own otherwise.
  Ref<IResultat> ModifierTableauVisibleEcran(const std::vector<uint32_t>& ATableauPlaces,
                                             const std::vector<uint8_t>& ATableauVisiblesDebut,
                                             const std::vector<uint8_t>& ATableauVisiblesFin) override;
  Ref<IResultat> ModifierTableauVisibleImpression(const std::vector<uint32_t>& ATableauPlaces,
                                                  const std::vector<uint8_t>& ATableauVisiblesDebut,
                                                  const std::vector<uint8_t>& ATableauVisiblesFin) override;

 protected:
  void DeclarerProxies() override;

 private:
  using TModifierVisible = Ref<IResultat> (TServiceLibelleHeure::*)(uint8_t, uint32_t, bool);
  Ref<IResultat> ModifierTableauVisible(const std::vector<uint32_t>& places, const std::vector<uint8_t>& debuts,
                                        const std::vector<uint8_t>& fins, TModifierVisible modifier);
};

}  // namespace tq

// The services of three reference tables: places with their country,
// admission modes, and the holiday periods (merged when they touch, cut
// when days are removed). No operation asks a right; a deletion clears
// the students that referred to the article first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_modalite_admission.h"

namespace tq {

class TNetJourFerie;
struct TypeModifJour;

class TServiceLieu : public TServicesTQ, public virtual IServiceLieu {
 public:
  TQ_CLASSE(TServiceLieu, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceLieu)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(const std::string& ALibelle, uint32_t ANumeroPays, uint32_t& ANumeroCree) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroLieu) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroLieu, const std::string& ALibelle) override;
  Ref<IResultat> ModifierPays(uint32_t ANumeroLieu, uint32_t ANumeroPays) override;
  Ref<IResultat> ModifierPaysTableau(const std::vector<uint32_t>& ATableauLieux, uint32_t ANumeroPays,
                                     TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

class TServiceModaliteAdmission : public TServicesTQ, public virtual IServiceModaliteAdmission {
 public:
  TQ_CLASSE(TServiceModaliteAdmission, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceModaliteAdmission)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroModaliteAdmission, const std::string& ALibelleModalite) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroModaliteAdmission) override;

 protected:
  void DeclarerProxies() override;
};

class TServiceJourFerie : public TServicesTQ, public virtual IServiceJourFerie {
 public:
  TQ_CLASSE(TServiceJourFerie, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceJourFerie)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Ajouter(double ADebut, double AFin, uint32_t& ANumeroCree) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroJourFerie) override;
  Ref<IResultat> SupprimerPeriode(double ADebut, double AFin) override;
  Ref<IResultat> SupprimerHorsDates(double ADebut, double AFin) override;

 protected:
  void DeclarerProxies() override;

 private:
  // In one transaction: the period checked, calcul run on (debut,
  // finCalcul), its deletions then its changes applied.
  using TCalculJours = void (TNetJourFerie::*)(double, double, std::vector<uint32_t>&,
                                               std::vector<TypeModifJour>&) const;
  Ref<IResultat> AppliquerCalcul(double debut, double fin, double finCalcul, TCalculJours calcul);
};

}  // namespace tq

// The subject-contribution service: the weekly quota of a subject and
// typology that a curriculum, a class or a module receives. Right 40 guards
// every change; a (subject, typology) pair is unique over a curriculum and
// its modules.
#pragma once

#include <cstdint>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_apport_matiere.h"

namespace tq {

class TServiceApportMatiere : public TServicesTQ, public virtual IServiceApportMatiere {
 public:
  TQ_CLASSE(TServiceApportMatiere, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceApportMatiere)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> AjouterApportALaMatierePourLElementDuGenre(int32_t AQuotite, uint32_t ANumeroMatiere,
                                                            TNumeroEtGenreApport* ANumeroEtGenreApport,
                                                            bool AAvecAjout, uint32_t& ANumeroCree,
                                                            uint32_t ANumeroType) override;
  Ref<IResultat> Modifier(uint32_t ANumeroApportMatiere, int32_t AQuotite, uint32_t ANumeroMatiere,
                          TNumeroEtGenreApport* ANumeroEtGenreApport, uint32_t ANumeroType) override;
  Ref<IResultat> ModifierQuotite(uint32_t ANumeroApportMatiere, int32_t ADuree) override;
  Ref<IResultat> ModifierType(uint32_t ANumeroApportMatiere, uint32_t ANumeroType) override;
  Ref<IResultat> ModifierMatiere(uint32_t ANumeroApportMatiere, uint32_t ANumeroMatiere) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroApportMatiere) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauApportsMatiere,
                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerApportsDeLElementDuGenre(TNumeroEtGenreApport* ANumeroEtGenreApport,
                                                   TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerApportALaMatiereDeLElementDuGenre(uint32_t ANumeroMatiere,
                                                            TNumeroEtGenreApport* ANumeroEtGenreApport) override;

 protected:
  void DeclarerProxies() override;

 private:
  // TResultatBaseCreationImpossible when one of the curricula, or one of
  // their modules, already has a contribution of that subject and typology.
  void VerifierUniciteMatiereType(uint32_t matiere, uint32_t type, const std::vector<uint32_t>& cursus);
  // The curriculum-personalisation links of the contribution go first.
  void EnleverPersonnalisations(uint32_t apport);
};

}  // namespace tq

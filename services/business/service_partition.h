// The partition service: the partitions of a class, made, copied into
// another class with their TD groups and options, renamed and deleted with
// them. No right of its own; the colours of a class's partitions follow
// each change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/resultats/resultat_operation_tableau.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_partition.h"

namespace tq {

class TServicePartition : public TServicesTQ, public virtual IServicePartition {
 public:
  TQ_CLASSE(TServicePartition, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServicePartition)
  using TServicesTQ::TServicesTQ;

  // The name cut to 30 characters.
  Ref<IResultat> Creer(const std::string& ANom, uint32_t ANumeroClasse, uint32_t& ANumeroCree) override;
  // The classes in the collector.
  Ref<IResultat> CreerPourTableauClasse(const std::string& ANom, TArrayOfNumero* ATableauClasse,
                                        TypeOptionOperationTableau AOption) override;
  // Into the class's partition of the same name, or the first free one of
  // N, N2, N3, ...; in one transaction.
  Ref<IResultat> DupliquerPourLaClasseNumero(uint32_t ANumeroPartition, uint32_t ANumeroClasse,
                                             uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroPartition, const std::string& ANom) override;
  Ref<IResultat> ModifierNomPourTableauClasses(TArrayOfNumero* ATableauClasse, const std::string& AAncienNom,
                                               const std::string& ANouveauNom,
                                               TypeOptionOperationTableau AOption) override;
  // With its TD groups and options, in one transaction.
  Ref<IResultat> Supprimer(uint32_t ANumeroPartition) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauPartitions, TypeOptionOperationTableau AOption) override;

  // The k-th name tried for a copy of a partition named nom (k from 1).
  static std::string NomCopiePartition(const std::string& nom, uint32_t k);

 protected:
  void DeclarerProxies() override;

 private:
  // The array forms over classes: one transaction under OOT_AnnulerSiErreur.
  Ref<IResultat> SurChaqueClasse(TArrayOfNumero* classes, TypeOptionOperationTableau option,
                                 const std::function<Ref<IResultat>(uint32_t)>& operation);
};

}  // namespace tq

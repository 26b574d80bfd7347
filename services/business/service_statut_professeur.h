// The teacher status service: creates, changes and deletes the named
// service rules of the teachers. It tests no right. A built-in status is
// never renamed nor deleted; a deletion moves the status's teachers to the
// remaining status nearest the ratio 0.4887, in one transaction, and when
// the default status goes, the nearest remaining one becomes the default.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_statut_professeur.h"

namespace tq {

struct TypeStatutProfesseurMemoire;

class TServiceStatutProfesseur : public TServicesTQ, public virtual IServiceStatutProfesseur {
 public:
  TQ_CLASSE(TServiceStatutProfesseur, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceStatutProfesseur)
  using TServicesTQ::TServicesTQ;

  // The name cut to 30 characters; weeks 1 to 41, a weekly service of 3500.
  Ref<IResultat> Creer(const std::string& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroStatutProfesseur, const std::string& ANom) override;
  Ref<IResultat> ModifierQuotite(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) override;
  Ref<IResultat> ModifierT1(uint32_t ANumeroStatutProfesseur, int32_t AT1) override;
  Ref<IResultat> ModifierT2Forfait(uint32_t ANumeroStatutProfesseur, int32_t AT2Forfait) override;
  Ref<IResultat> ModifierT3(uint32_t ANumeroStatutProfesseur, int32_t AT3) override;
  // The other statuses keep their flag.
  Ref<IResultat> ModifierDefaut(uint32_t ANumeroStatutProfesseur, bool ADefaut) override;
  Ref<IResultat> ModifierMaxT1ParSemaine(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) override;
  Ref<IResultat> ModifierMaxT1ParCycle(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) override;
  // An empty set of weeks changes nothing.
  Ref<IResultat> ModifierDomaineApplication(uint32_t ANumeroStatutProfesseur,
                                            const TypeDomaineHebdomadaire& ADomaine) override;
  Ref<IResultat> ModifierDomaineApplicationTableau(const TypeDomaineHebdomadaire& ADomAAjouter,
                                                   const TypeDomaineHebdomadaire& ADomAEnlever,
                                                   TArrayOfNumero* ATabStatutsProf,
                                                   TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierQuotiteHebdo(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) override;
  // TResultatBaseSuppressionImpossible when no other status is left.
  Ref<IResultat> Supprimer(uint32_t ANumeroStatutProfesseur) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauStatuts, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  // Reads the status, lets change alter the copy, writes it back.
  Ref<IResultat> ModifierChamp(uint32_t statut, void (*change)(TypeStatutProfesseurMemoire&, int32_t),
                               int32_t valeur);
  // The status nearest the ratio 0.4887 becomes the default in place of
  // the current one.
  void RetablirStatutParDefaut();
};

}  // namespace tq

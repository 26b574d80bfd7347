// The subject service: creation with the subject's incompatibility with
// itself, field changes (right 14, built-in subjects refused) and deletion
// (right 13) with its cascades over programmes, incompatibilities,
// contributions, families and resources. The incompatibility service keeps
// both directions of a pair.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "services/interfaces/service_matiere.h"

namespace tq {

struct TypeMatiereMemoire;

class TServiceMatiere : public TServicesTQ, public virtual IServiceMatiere {
 public:
  TQ_CLASSE(TServiceMatiere, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceMatiere)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ALibelle, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierChampsImportation(uint32_t ANumeroMatiere, const std::string& ACode,
                                           const std::string& ALibelle, const std::string& ALibelleLong,
                                           uint32_t AMaxHeuresJour, uint32_t AMaxHeuresHebdo,
                                           const std::string& AIdentifiant) override;
  Ref<IResultat> ModifierCode(uint32_t ANumeroMatiere, const std::string& ACode) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroMatiere, const std::string& ALibelle) override;
  Ref<IResultat> ModifierNomComplet(uint32_t ANumeroMatiere, const std::string& ANomComplet) override;
  Ref<IResultat> ModifierIdentifiant(uint32_t ANumeroMatiere, const std::string& AIdentifiant) override;
  Ref<IResultat> ModifierCoeff(uint32_t ANumeroMatiere, uint32_t ACoeff) override;
  Ref<IResultat> ModifierMHJDuTableau(const std::vector<uint32_t>& ATableauMatieres, uint32_t AMaxHeuresJour,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMHHDuTableau(const std::vector<uint32_t>& ATableauMatieres, uint32_t AMaxHeuresHebdo,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMaxHeuresJour(uint32_t ANumeroMatiere, uint32_t AMaxHeuresJour) override;
  Ref<IResultat> ModifierMaxHeuresHebdo(uint32_t ANumeroMatiere, uint32_t AMaxHeuresHebdo) override;
  Ref<IResultat> ModifierCouleur(uint32_t ANumeroMatiere, int32_t ACouleur) override;
  Ref<IResultat> ModifierCouleurTableau(const std::vector<uint32_t>& ATableauMatieres, int32_t ACouleur,
                                        TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierPublication(uint32_t ANumeroMatiere, bool AEstPublie) override;
  Ref<IResultat> ModifierPublicationTableau(const std::vector<uint32_t>& ATableauMatieres, bool AEstPublie,
                                            TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierNonImprimable(uint32_t ANumeroMatiere, bool ANonImprimable) override;
  Ref<IResultat> ModifierProprio(uint32_t ANumeroMatiere, const std::string& AProprietaire) override;
  Ref<IResultat> ModifierProprioTableau(const std::vector<uint32_t>& ATableauMatieres,
                                        const std::string& ACodeUtilisateur,
                                        TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EffacerIdentifiantTableau(const std::vector<uint32_t>& ATableauMatieres,
                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroMatiere) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauMatieres,
                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  // Right 14, the subject read refusing a built-in one, changer sets the
  // record; written back unless changer answers false (nothing changed).
  Ref<IResultat> ModifierChamp(uint32_t matiere, const std::function<bool(TypeMatiereMemoire&)>& changer);
  Ref<IResultat> ModifierTableau(const std::vector<uint32_t>& matieres, TypeOptionOperationTableau option,
                                 const std::function<Ref<IResultat>(uint32_t)>& operation);
};

class TServiceIncompatibiliteMatieres : public TServicesTQ, public virtual IServiceIncompatibiliteMatieres {
 public:
  TQ_CLASSE(TServiceIncompatibiliteMatieres, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceIncompatibiliteMatieres)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2, uint32_t& ANumeroCree) override;
  Ref<IResultat> RendreCompatible(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroIncompatibiliteMatieres) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauIncompatibiliteMatieres,
                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq

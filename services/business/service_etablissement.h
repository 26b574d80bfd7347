// The establishment service: establishments created on the current base and
// their fields changed one at a time (a built-in default establishment is
// refused). Texts are cut to their field's width. No right is tested.
#pragma once

#include <functional>
#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_etablissement.h"

namespace tq {

struct TypeEtablissementMemoire;

class TServiceEtablissement : public TServicesTQ, public virtual IServiceEtablissement {
 public:
  TQ_CLASSE(TServiceEtablissement, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceEtablissement)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t ARangEtablissement, const std::string& ANumeroRNE, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroEtablissement, const std::string& ANom) override;
  Ref<IResultat> ModifierRangEtablissement(uint32_t ANumeroEtablissement, uint32_t ARangEtablissement) override;
  Ref<IResultat> ModifierAdresse(uint32_t ANumeroEtablissement, const std::string& AAdresse) override;
  // 0 clears the kind; another kind must exist.
  Ref<IResultat> ModifierGenreEtablissement(uint32_t ANumeroEtablissement, uint32_t ANumeroGenreEtablissement) override;
  Ref<IResultat> ModifierNumeroRNE(uint32_t ANumeroEtablissement, const std::string& ANumeroRNE) override;
  Ref<IResultat> ModifierCP(uint32_t ANumeroEtablissement, const std::string& ACodePostal) override;
  Ref<IResultat> ModifierVille(uint32_t ANumeroEtablissement, const std::string& AVille) override;
  Ref<IResultat> ModifierTelSecretariat(uint32_t ANumeroEtablissement, const std::string& ATelSecretariat) override;
  Ref<IResultat> ModifierFax(uint32_t ANumeroEtablissement, const std::string& AFax) override;
  Ref<IResultat> ModifierOrigineConstruction(uint32_t ANumeroEtablissement, uint8_t AOrigineConstruction) override;
  // Reads and writes the establishment back unchanged.
  Ref<IResultat> ModifierCheminExportVornexa(uint32_t ANumeroEtablissement,
                                             const std::string& ACheminExportVornexa) override;

 protected:
  void DeclarerProxies() override;

 private:
  Ref<IResultat> Modifier(uint32_t etablissement, const std::function<void(TypeEtablissementMemoire&)>& changer);
};

}  // namespace tq

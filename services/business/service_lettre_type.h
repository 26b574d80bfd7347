// The letter templates, each a stored file of kind 2 with its LETTRETYPE
// article; the shipped ones can be restored from the templates' folder
// beside the program. No right is asked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_lettre_type.h"

namespace tq {

class TServiceLettreType : public TServicesTQ, public virtual IServiceLettreType {
 public:
  TQ_CLASSE(TServiceLettreType, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceLettreType)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(const std::string& ANomDuFichier, TStream* AStream, const std::string& ALibelle,
                       int32_t ACategorie, int32_t ADestinataire, double ADateCreation, bool AEstModifiable,
                       bool AEstDefaut, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNomFichier(uint32_t ANumeroLettreType, const std::string& ANomLettreType) override;
  Ref<IResultat> ModifierEstDefaut(uint32_t ANumeroLettreType, bool AEstDefaut) override;
  Ref<IResultat> ModifierEstDefautTableau(const std::vector<uint32_t>& ATableauLettresType, bool AEstDefaut,
                                          TypeOptionOperationTableau AOption) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroLettreType, bool AForcerSiParDefaut) override;
  Ref<IResultat> ModifierFichier(uint32_t ANumeroLettreType, TStream* AStream) override;
  Ref<IResultat> RecupererStreamFichier(uint32_t ANumeroLettreType, TMemoryStream*& AStream) override;
  Ref<IResultat> RecupererFichiersObsoletesDuGenre(uint32_t AGenre,
                                                   std::vector<uint32_t>& AListeLettresObsoletes) override;
  // A missing folder or file ends without change (the reason in the debug
  // journal); a name that would leave the folder is refused.
  Ref<IResultat> RestaurerLettreModele(uint32_t ANumeroLettreType) override;
  Ref<IResultat> RestaurerTableauModeles(const std::vector<uint32_t>& ATableauModelesTypes,
                                         TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  void ModifierLibelle(uint32_t lettreType, const std::string& nomFichier);
};

// The file of that name in the templates' folder, read whole under a
// shared lock that denies writers; none when the folder, the file or the
// read fails. A name of more than one component, or a symbolic link,
// raises TResultatBaseContexteIncorrect.
std::unique_ptr<TMemoryStream> ChargerModeleLettre(const std::string& nom);

}  // namespace tq

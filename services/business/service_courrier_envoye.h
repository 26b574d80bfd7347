// The letters sent to a resource or to a student, each with its file of
// kind 3. No right is asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_courrier_envoye.h"

namespace tq {

class TServiceCourrierEnvoye : public TServicesTQ, public virtual IServiceCourrierEnvoye {
 public:
  TQ_CLASSE(TServiceCourrierEnvoye, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceCourrierEnvoye)
  using TServicesTQ::TServicesTQ;

  // ANumeroRessource and ANumeroEleve exclude each other, the unused one being 0. AStream must
  // point to a stream, whose contents are stored, and ANomDuFichier must not be empty.
  Ref<IResultat> Creer(const std::string& ANomDuFichier, TStream* AStream, uint32_t ANumeroRessource,
                       uint32_t ANumeroEleve, int32_t ADestinataire, double ADate, const std::string& ACommentaire,
                       uint32_t ANumeroLettreType, uint32_t& ANumeroCree) override;
  // AStream is purely an output; what it held before is not looked at.
  Ref<IResultat> RecupererStreamFichier(uint32_t ANumeroCourrierEnvoye, TMemoryStream*& AStream) override;
  // Gives the numbers of letters, not those of their files.
  Ref<IResultat> RecupererFichiersObsoletesDuGenre(uint32_t AGenre,
                                                   std::vector<uint32_t>& AListeLettresObsoletes) override;
  // The stored file goes with the letter. AForcerSiParDefaut has no effect in this implementation.
  Ref<IResultat> Supprimer(uint32_t ANumeroCourrierEnvoye, bool AForcerSiParDefaut) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauCourrierEnvoyes,
                                  TypeOptionOperationTableau AOption) override;
  // ANumeroLettreType may be 0, for no type; nothing is written when the type does not change.
  Ref<IResultat> ModifierLettreType(uint32_t ANumeroCourrierEnvoye, uint32_t ANumeroLettreType) override;
  Ref<IResultat> ModifierLettreTypeTableau(const std::vector<uint32_t>& ATableauCourriersEnvoyes,
                                           uint32_t ANumeroLettreType, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq

// The documents attached to teachers and to programme contents: each is a
// stored file of kind 1 under the teacher's folder. No right is asked.
#pragma once

#include <cstdint>
#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_document_joint.h"

namespace tq {

// The interface is inherited virtually, so a class that reaches it by several paths holds one copy
// of it. No field is added, which is why the inherited constructors are enough.
class TServiceDocumentJoint : public TServicesTQ, public virtual IServiceDocumentJoint {
 public:
  TQ_CLASSE(TServiceDocumentJoint, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceDocumentJoint)
  using TServicesTQ::TServicesTQ;

  // ANumeroCree is an output: the new document's number comes back through it, apart from the
  // result.
  Ref<IResultat> Creer(uint32_t ANumeroProfesseur, const std::string& ANom, const std::string& APathOriginalSurClient,
                       TStream* AStream, uint32_t ANumeroProgrammeContenu, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierDocumentJoint(uint32_t ANumeroDocumentJoint, const std::string& APathOriginalSurClient,
                                       TStream* AStream) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroDocumentJoint, const std::string& ANomDocumentJoint) override;
  // Unlike its neighbours, this one answers with a bool and gives the content through a reference
  // to the caller's stream pointer.
  bool RecupererDocumentJointClient(uint32_t ANumeroDocumentJoint, TMemoryStream*& AStream) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauDocumentJoints, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> AjouterAuProgrammeContenu(uint32_t ANumeroDocumentJoint, uint32_t ANumeroProgrammeContenu) override;
  Ref<IResultat> EnleverAuProgrammeContenu(uint32_t ANumeroDocumentJoint, uint32_t ANumeroProgrammeContenu) override;

 protected:
  void DeclarerProxies() override;

 private:
  // Takes one document number, where the public SupprimerTableau takes an array and an option.
  Ref<IResultat> SupprimerDocumentJoint(uint32_t document);
};

}  // namespace tq

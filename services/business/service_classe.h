// The class service: classes on top of the resource service's operations,
// with the links between parts that follow the students of a class (right
// 20) and the removal of a teacher's preferred diplomas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/business/service_ressource.h"
#include "services/interfaces/service_classe.h"

namespace tq {

class TServiceClasse : public TServiceRessource, public virtual IServiceClasse {
 public:
  TQ_CLASSE(TServiceClasse, TServiceRessource)
  TQ_INTERFACES(TServiceRessource, IServiceClasse)
  using TServiceRessource::TServiceRessource;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) override;
  // Turned off, only the links whose two parts belong to the class become
  // optional; links to other classes keep their state.
  Ref<IResultat> ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves) override;
  Ref<IResultat> ModifierLiensSelonElevesDuTableauDeClasses(const std::vector<uint32_t>& ATableauClasses,
                                                            bool ALiensSelonEleves,
                                                            TypeOptionOperationTableau AOption) override;
  // Each link changes in its own transaction; the setting itself is left.
  Ref<IResultat> ModifierLiensAutresClasses(bool ALiensSelonEleves) override;
  // Every preferred diploma of the teacher, in one transaction.
  Ref<IResultat> SupprimerDiplomePreferentiel(uint32_t ANumeroProfesseur) override;

 protected:
  void DeclarerProxies() override;

 private:
  // Each link between parts (both ways) made optional.
  void RendreFacultatifs(const std::vector<uint32_t>& liensPartie);
};

}  // namespace tq

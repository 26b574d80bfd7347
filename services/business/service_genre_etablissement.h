// The establishment-kind service: kinds of establishment created, renamed
// and deleted on the current base. No right is tested. Deleting a kind
// gives its establishments the kind of empty label (none when that is the
// kind deleted), in one transaction, so that no establishment is left with
// a kind that does not exist.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_genre_etablissement.h"

namespace tq {

class TServiceGenreEtablissement : public TServicesTQ, public virtual IServiceGenreEtablissement {
 public:
  TQ_CLASSE(TServiceGenreEtablissement, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceGenreEtablissement)
  using TServicesTQ::TServicesTQ;

  // Only an article of "GENREETABLISSEMENT" is taken
  // (TResultatBaseContexteIncorrect otherwise).
  Ref<IResultat> CreerSurModele(TObjetNetArticle* AGenreEtablissement, uint32_t& ANumeroCree) override;
  Ref<IResultat> Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  // AForcerSiParDefaut is not used.
  Ref<IResultat> Supprimer(uint32_t ANumeroGenreEtablissement, bool AForcerSiParDefaut) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroGenreEtablissement, const std::string& ALibelle) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq

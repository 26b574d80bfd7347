#include "services/business/fichiers_services.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi.h"
#include "model/entities/courriers.h"
#include "replica/parameters/parametres_base.h"
#include "services/framework/services_tq.h"

namespace tq {

TQ_RESSOURCE(FichiersServices, RS_FichierTropGros_D, "Le fichier dépasse %d Mio.");

namespace {
std::atomic<int64_t> gTailleMaximaleFichierService{int64_t{64} << 20};
std::mutex gVerrouDossierModeles;
std::string gDossierModelesLettres;
}  // namespace

std::string DossierModelesLettres() {
  {
    std::lock_guard<std::mutex> verrou(gVerrouDossierModeles);
    if (!gDossierModelesLettres.empty()) return gDossierModelesLettres;
  }
  return GetRepertoireApplication() + kDossierCourriers;
}

void SetDossierModelesLettres(const std::string& dossier) {
  std::lock_guard<std::mutex> verrou(gVerrouDossierModeles);
  gDossierModelesLettres = dossier;
}

int64_t TailleMaximaleFichierService() { return gTailleMaximaleFichierService.load(); }
void SetTailleMaximaleFichierService(int64_t taille) { gTailleMaximaleFichierService.store(taille); }

void VerifierFluxFichierService(TStream* flux) {
  if (!flux) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  const int64_t maximum = TailleMaximaleFichierService();
  if (flux->GetSize() > maximum)
    RefuserOperation(Formater(ChargerRessource(FichiersServices_RS_FichierTropGros_D),
                              {static_cast<int32_t>(maximum >> 20)}));
}

void ArticlesDesFichiers(TNetXi* table, std::vector<uint32_t> fichiers,
                         const std::function<uint32_t(uint32_t article)>& fichierDe, std::vector<uint32_t>& articles) {
  articles.clear();
  TrierSansDoublons(fichiers);
  if (fichiers.empty() || !table || !table->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), 0);
  while (XiIterateurSuivant(it))
    if (std::binary_search(fichiers.begin(), fichiers.end(), fichierDe(it.Article))) articles.push_back(it.Article);
  TrierSansDoublons(articles);
}

void TrierSansDoublons(std::vector<uint32_t>& numeros) {
  std::sort(numeros.begin(), numeros.end());
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
}

}  // namespace tq

/*
 * Bounds the streams callers send, resolves the folder of letter templates, and finds the articles
 * that refer to obsolete files. The bound and the folder are process-wide settings, one atomic and
 * the other behind a mutex, so they can change while other threads read them.
 */
#include "services/business/fichiers_services.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi.h"
#include "model/entities/courriers.h"
#include "model/entities/fichier_externe.h"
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
    // The copy is made under the lock, so a concurrent change cannot disturb it.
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
  // Read once, so that the test and the message use the same bound even if it changes meanwhile.
  const int64_t maximum = TailleMaximaleFichierService();
  // A stream of exactly the maximum passes. The message gives whole MiB: 67108864 >> 20 is 64.
  if (flux->GetSize() > maximum)
    RefuserOperation(Formater(ChargerRessource(FichiersServices_RS_FichierTropGros_D),
                              {static_cast<int32_t>(maximum >> 20)}));
}

TMemoryStream* ContenuFichierStocke(TNetFichierExterne* fichiers, uint32_t fichier) {
  std::unique_ptr<TMemoryStream> flux;
  fichiers->LireFichier(fichier, flux);
  // Ownership passes to the caller, who must delete the stream.
  return flux.release();
}

void ArticlesAuxFichiersObsoletes(TNetFichierExterne* fichiers, uint32_t genre, TNetXi* table, size_t decalage,
                                  std::vector<uint32_t>& articles) {
  articles.clear();
  std::vector<uint32_t> obsoletes;
  fichiers->GetFichiersObsoletesDuGenre(genre, obsoletes);
  // binary_search below needs sorted numbers: 7, 3, 7 becomes 3, 7.
  TrierSansDoublons(obsoletes);
  if (obsoletes.empty() || !table->GetXi()) return;
  std::vector<uint8_t> enregistrement(static_cast<size_t>(XiTailleArticle(table->GetXi())));
  // A record too short to hold a reference at this offset yields an empty list instead of a read
  // past its end.
  if (enregistrement.size() < decalage + sizeof(uint32_t)) return;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), 0);
  while (XiIterateurSuivant(it)) {
    uint32_t fichier = 0;
    if (!table->GetArticle(it.Article, enregistrement.data())) continue;
    // Copied bytewise because the offset need not be aligned for a uint32_t.
    std::memcpy(&fichier, enregistrement.data() + decalage, sizeof fichier);
    if (std::binary_search(obsoletes.begin(), obsoletes.end(), fichier)) articles.push_back(it.Article);
  }
  TrierSansDoublons(articles);
}

void TrierSansDoublons(std::vector<uint32_t>& numeros) {
  // Sorting comes first because unique removes only adjacent duplicates.
  std::sort(numeros.begin(), numeros.end());
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
}

}  // namespace tq

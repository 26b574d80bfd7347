/*
 * Keeps the list of order classes the server may have run here and checks orders against it. The
 * look-ups and changes share one mutex; OrdreServeurPermis takes it again for each order it
 * visits.
 */
#include "net/client/ordres_serveur_permis.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/meta/meta_info.h"
#include "net/ordres/commande_composee.h"

namespace tq {

namespace {

struct TRegistre {
  std::mutex verrou;
  std::vector<TClasse> classes{TNotificationsReseau::ClasseStatique()};
};

// Created on first use, so a registration made during static initialisation finds the list ready.
TRegistre& Registre() {
  static TRegistre r;
  return r;
}

}  // namespace

void EnregistrerOrdreServeurPermis(TClasse classe) {
  if (!classe) return;
  TRegistre& r = Registre();
  std::lock_guard<std::mutex> l(r.verrou);
  // A class registered twice is kept once.
  if (std::find(r.classes.begin(), r.classes.end(), classe) == r.classes.end()) r.classes.push_back(classe);
}

void RetirerOrdreServeurPermis(TClasse classe) {
  TRegistre& r = Registre();
  std::lock_guard<std::mutex> l(r.verrou);
  r.classes.erase(std::remove(r.classes.begin(), r.classes.end(), classe), r.classes.end());
}

bool EstOrdreServeurPermis(TClasse classe) {
  if (!classe) return false;
  TRegistre& r = Registre();
  std::lock_guard<std::mutex> l(r.verrou);
  return std::find(r.classes.begin(), r.classes.end(), classe) != r.classes.end();
}

TClasse ClasseOrdreServeurPermise(std::string_view nom) {
  TClasse classe = nullptr;
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> meta = Interroger<IMetaInfoClasse>(TSingletonMetaInfo::MetaInfoDeNom(nom));
    if (meta) classe = meta->GetClasse();
  }
  // The meta-information lock is released by now, so it is never held together with the registry's
  // mutex.
  return EstOrdreServeurPermis(classe) ? classe : nullptr;
}

bool OrdreServeurPermis(const TOrdreReseau* ordre) {
  // An explicit stack: the depth of a batch comes from the peer.
  std::vector<const TOrdreReseau*> aVoir{ordre};
  while (!aVoir.empty()) {
    const TOrdreReseau* o = aVoir.back();
    aVoir.pop_back();
    // A null order is refused too, alone or inside a batch, and one refusal rejects the whole.
    if (!o || !EstOrdreServeurPermis(o->ClassType())) return false;
    if (auto* c = dynamic_cast<const TCommandeReseauComposee*>(o))
      for (const TOrdreReseau* i : c->Ordres()) aVoir.push_back(i);
  }
  return true;
}

}  // namespace tq

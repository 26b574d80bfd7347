#include "base/collecteur/ramasse_miettes.h"

#include <atomic>

#include "base/application/services_application.h"
#include "base/collecteur/collectable.h"
#include "base/core/objet_temporaire.h"

namespace tq {

// ------------------------------------------------------------------- list

TListeObjetsADetruire::~TListeObjetsADetruire() {
  while (TObject* o = ExtraireDernier()) TObjetTemporaire::Collecter(o);
}

bool TListeObjetsADetruire::Ajouter(TObject* o) {
  if (!o) return false;
  if (!positions_.try_emplace(o, objets_.size()).second) return false;
  objets_.push_back(o);
  return true;
}

bool TListeObjetsADetruire::Retirer(TObject* o) {
  auto it = positions_.find(o);
  if (it == positions_.end()) return false;
  objets_[it->second] = nullptr;
  positions_.erase(it);
  // Holes are dropped from the end at once, and from inside once they are
  // most of the list: each removal stays constant time on average.
  while (!objets_.empty() && !objets_.back()) objets_.pop_back();
  if (objets_.size() > 64 && positions_.size() * 2 < objets_.size()) Compacter();
  return true;
}

int TListeObjetsADetruire::IndexDe(const TObject* o) const {
  auto it = positions_.find(o);
  return it == positions_.end() ? -1 : static_cast<int>(it->second);
}

TObject* TListeObjetsADetruire::ExtraireDernier() {
  while (!objets_.empty()) {
    TObject* o = objets_.back();
    objets_.pop_back();
    if (o) {
      positions_.erase(o);
      return o;
    }
  }
  return nullptr;
}

void TListeObjetsADetruire::Abandonner() {
  objets_.clear();
  positions_.clear();
}

void TListeObjetsADetruire::Compacter() {
  size_t n = 0;
  for (TObject* o : objets_)
    if (o) {
      positions_[o] = n;
      objets_[n++] = o;
    }
  objets_.resize(n);
}

// ---------------------------------------------------------------- storage

namespace {

std::atomic<uint64_t> gNumeroStockage{0};

struct TCacheListe {
  uint64_t stockage = 0;
  TListeObjetsADetruire* liste = nullptr;
};
thread_local TCacheListe tCache;

}  // namespace

TStockageObjetsADetruireParThread::TStockageObjetsADetruireParThread()
    : numero_(gNumeroStockage.fetch_add(1, std::memory_order_relaxed) + 1) {}

TStockageObjetsADetruireParThread::~TStockageObjetsADetruireParThread() {
  enDestruction_ = true;
  LibererTout();
  delete orphelin_;
}

TListeObjetsADetruire* TStockageObjetsADetruireParThread::Liste() {
  if (!enDestruction_ && tCache.stockage == numero_) return tCache.liste;
  auto* l = static_cast<TListeObjetsADetruire*>(GetDonnees());
  if (!enDestruction_) tCache = {numero_, l};
  return l;
}

void TStockageObjetsADetruireParThread::LibererDonnees(TObject* donnees, bool estThreadCourant,
                                                       bool threadTermine) {
  auto* l = static_cast<TListeObjetsADetruire*>(donnees);
  if (!estThreadCourant && !threadTermine) l->Abandonner();
  delete l;
}

void TStockageObjetsADetruireParThread::LibererListeDonnees(const std::vector<TObject*>& donnees) {
  for (TObject* d : donnees) {
    auto* l = static_cast<TListeObjetsADetruire*>(d);
    if (tCache.stockage == numero_ && tCache.liste == l) {
      // The calling thread's own list: its exit flag is up while it still runs
      // (the finalisations at the end of the program). It keeps its list.
      orphelin_ = l;
      continue;
    }
    // Adopted by the calling thread and freed at once, latest first, as its
    // own collection would free them.
    delete l;
  }
}

// ---------------------------------------------------------------- service

bool TServiceRamasseMiettes::Ajouter(TObject* objet) {
  if (!objet) return false;
  if (auto* c = dynamic_cast<ICollectable*>(objet)) c->SetCollecteActive(false);
  if (!Liste()->Ajouter(objet)) return false;
  if (auto* t = dynamic_cast<IObjetTemporaireInterne*>(objet)) t->MarquerTemporaire(true);
  return true;
}

bool TServiceRamasseMiettes::Retirer(TObject* objet) {
  if (!Liste()->Retirer(objet)) return false;
  if (auto* t = dynamic_cast<IObjetTemporaireInterne*>(objet)) t->MarquerTemporaire(false);
  return true;
}

int TServiceRamasseMiettes::IndexDe(TObject* objet) { return Liste()->IndexDe(objet); }

void* TServiceRamasseMiettes::Executer() {
  TListeObjetsADetruire* l = Liste();
  // Out of the list before it is freed: a destructor that raises leaves the
  // rest for the next collection.
  while (TObject* o = l->ExtraireDernier()) TObjetTemporaire::Collecter(o);
  return nullptr;
}

// -------------------------------------------------------------- singleton

namespace {

const char* const kNomService = "TSingletonRamasseMiettes";

TServiceRamasseMiettes* gService = nullptr;
TStockageObjetsADetruireParThread* gStockage = nullptr;
bool gEnFinalisation = false;

class TCollecteurDuService : public ICollecteurTemporaires {
 public:
  bool AjouterObjet(TObject* objet) override {
    TServiceRamasseMiettes* s = TSingletonRamasseMiettes::Service(!gEnFinalisation);
    return s && s->Ajouter(objet);
  }
  bool RetirerObjet(TObject* objet) override {
    TServiceRamasseMiettes* s = TSingletonRamasseMiettes::Service(false);
    return s && s->Retirer(objet);
  }
};

ICollecteurTemporaires& CollecteurDuService() {
  static TCollecteurDuService c;  // no state: usable whenever statics run
  return c;
}

[[maybe_unused]] const bool gInstalle = (InstallerRamasseMiettes(), true);

}  // namespace

void InstallerRamasseMiettes() { InstallerCollecteurTemporaires(&CollecteurDuService()); }

void TSingletonRamasseMiettes::CreerService() {
  if (gService) return;
  gStockage = new TStockageObjetsADetruireParThread;
  gService = Nouveau<TServiceRamasseMiettes>(kNomService, gStockage);
  TServicesApplication::AjouterService(gService, 0, 1, true);
  AjouterAFinaliser();
}

TServiceRamasseMiettes* TSingletonRamasseMiettes::Service(bool creer) {
  if (!gService && creer) CreerService();
  return gService;
}

Ref<IServiceQuorv> TSingletonRamasseMiettes::GetService(bool creer) {
  return Ref<IServiceQuorv>(Service(creer));
}

void TSingletonRamasseMiettes::Collecter() { Service(true)->Traiter(); }

void TSingletonRamasseMiettes::Finaliser() {
  Collecter();
  if (gStockage->NombreThreads() > 1) {
    AjouterAFinaliser();
    return;
  }
  TServiceRamasseMiettes* s = gService;
  TStockageObjetsADetruireParThread* st = gStockage;
  gEnFinalisation = true;
  TServicesApplication::SupprimerService(s);
  gService = nullptr;
  gStockage = nullptr;
  delete s;
  delete st;
  gEnFinalisation = false;
}

}  // namespace tq

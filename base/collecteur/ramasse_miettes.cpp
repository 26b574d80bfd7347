#include "base/collecteur/ramasse_miettes.h"

#include <atomic>
#include <mutex>

#include "base/application/services_application.h"
#include "base/core/objet_temporaire.h"

namespace tq {

// ------------------------------------------------------------------- list

TListeObjetsADetruire::~TListeObjetsADetruire() {
  while (TObject* o = ExtraireDernier()) TObjetTemporaire::Collecter(o);
}

bool TListeObjetsADetruire::Ajouter(TObject* o) {
  if (!o || Contient(o)) return false;
  o->emplacementTemporaire_ = static_cast<int64_t>(objets_.size());
  objets_.push_back(o);
  ++nombre_;
  return true;
}

bool TListeObjetsADetruire::Retirer(TObject* o) {
  if (!o || !Contient(o)) return false;
  objets_[o->emplacementTemporaire_] = nullptr;
  o->emplacementTemporaire_ = -1;
  --nombre_;
  // Holes are dropped from the end at once, and from inside once they are
  // most of the list: each removal stays constant time on average.
  while (!objets_.empty() && !objets_.back()) objets_.pop_back();
  if (objets_.size() > 64 && nombre_ * 2 < objets_.size()) Compacter();
  return true;
}

int TListeObjetsADetruire::IndexDe(const TObject* o) const {
  return o && Contient(o) ? static_cast<int>(o->emplacementTemporaire_) : -1;
}

TObject* TListeObjetsADetruire::ExtraireDernier() {
  while (!objets_.empty()) {
    TObject* o = objets_.back();
    objets_.pop_back();
    if (o) {
      o->emplacementTemporaire_ = -1;
      --nombre_;
      return o;
    }
  }
  return nullptr;
}

void TListeObjetsADetruire::Abandonner() {
  // The objects stay their thread's: their slots are not touched from here
  // (the check against the list keeps stale slots harmless).
  objets_.clear();
  nombre_ = 0;
}

void TListeObjetsADetruire::Compacter() {
  size_t n = 0;
  for (TObject* o : objets_)
    if (o) {
      o->emplacementTemporaire_ = static_cast<int64_t>(n);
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
  if (!objet || !Liste()->Ajouter(objet)) return false;
  objet->EntreeCollecteur(true);
  return true;
}

bool TServiceRamasseMiettes::Retirer(TObject* objet) {
  if (!Liste()->Retirer(objet)) return false;
  objet->EntreeCollecteur(false);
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

// Made once on first use by whichever thread comes first, published
// atomically; the mutex (constant-initialised) orders the creations.
std::atomic<TServiceRamasseMiettes*> gService{nullptr};
std::atomic<TStockageObjetsADetruireParThread*> gStockage{nullptr};
std::atomic<bool> gEnFinalisation{false};
std::mutex gCreation;

class TCollecteurDuService : public ICollecteurTemporaires {
 public:
  bool AjouterObjet(TObject* objet) override {
    TServiceRamasseMiettes* s = TSingletonRamasseMiettes::Service(!gEnFinalisation.load(std::memory_order_acquire));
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

// Named by the link of every program with the base library
// (base/CMakeLists.txt): the folders below make temporary objects without
// naming the collector, which is thus always there, installed at start-up.
extern "C" void tq_garder_ramasse_miettes() {}

void TSingletonRamasseMiettes::CreerService() {
  if (gService.load(std::memory_order_acquire)) return;
  TServiceRamasseMiettes* s;
  {
    std::lock_guard<std::mutex> verrou(gCreation);
    if (gService.load(std::memory_order_acquire)) return;
    auto* st = new TStockageObjetsADetruireParThread;
    s = Nouveau<TServiceRamasseMiettes>(kNomService, st);
    gStockage.store(st, std::memory_order_release);
    gService.store(s, std::memory_order_release);
  }
  // Outside the lock: what registration does may make temporaries, which
  // find the service published.
  TServicesApplication::AjouterService(s, 0, 1, true);
  AjouterAFinaliser();
}

TServiceRamasseMiettes* TSingletonRamasseMiettes::Service(bool creer) {
  TServiceRamasseMiettes* s = gService.load(std::memory_order_acquire);
  if (s || !creer) return s;
  CreerService();
  return gService.load(std::memory_order_acquire);
}

Ref<IServiceQuorv> TSingletonRamasseMiettes::GetService(bool creer) {
  return Ref<IServiceQuorv>(Service(creer));
}

void TSingletonRamasseMiettes::Collecter() { Service(true)->CollecterThreadCourant(); }

void TSingletonRamasseMiettes::Finaliser() {
  Collecter();
  if (gStockage.load(std::memory_order_acquire)->NombreThreads() > 1) {
    AjouterAFinaliser();
    return;
  }
  gEnFinalisation.store(true, std::memory_order_release);
  TServiceRamasseMiettes* s = gService.load(std::memory_order_acquire);
  TServicesApplication::SupprimerService(s);
  TStockageObjetsADetruireParThread* st;
  {
    std::lock_guard<std::mutex> verrou(gCreation);
    gService.store(nullptr, std::memory_order_release);
    st = gStockage.exchange(nullptr, std::memory_order_acq_rel);
  }
  delete s;
  delete st;
  gEnFinalisation.store(false, std::memory_order_release);
}

}  // namespace tq

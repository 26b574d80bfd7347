/*
 * Keeps one data object per thread in a list guarded by a recursive mutex. An entry holds its
 * thread's number, by which a caller finds its own data, and shares a flag that the thread's exit
 * raises, so other threads can tell when the data has lost its user. Nettoyer takes out the
 * flagged entries and passes their data on, while LibererTout empties the whole list. With owning
 * object lists, Nettoyer moves the objects into the calling thread's list before the old lists are
 * deleted.
 */
#include "base/application/stockage_donnees.h"

#include <atomic>
#include <unordered_set>

namespace tq {
namespace {

// Raised by the exit of the thread that owns it.
struct MarqueThread {
  std::shared_ptr<std::atomic<bool>> termine = std::make_shared<std::atomic<bool>>(false);
  ~MarqueThread();
};
thread_local MarqueThread tMarque;
// Trivially destroyed, so readable after tMarque is gone: an entry made then
// (the finalisations at the end of the program) gets a mark already raised.
thread_local bool tMarqueDetruite = false;
MarqueThread::~MarqueThread() {
  // Pairs with the acquire load in EstTermine: whoever reads true also sees what the finished
  // thread wrote to its data before this store.
  termine->store(true, std::memory_order_release);
  tMarqueDetruite = true;
}

std::shared_ptr<const std::atomic<bool>> MarqueCourante() {
  if (tMarqueDetruite) return std::make_shared<std::atomic<bool>>(true);
  return tMarque.termine;
}

uint64_t NumeroThreadCourant() {
  static std::atomic<uint64_t> dernier{0};
  thread_local uint64_t numero = 0;  // trivially destroyed: readable until the thread ends
  // The first thread gets 1, so 0 can mean not numbered yet.
  if (numero == 0) numero = dernier.fetch_add(1, std::memory_order_relaxed) + 1;
  return numero;
}

}  // namespace

TObjetDeThread::TObjetDeThread(TObject* donnees)
    : thread_(NumeroThreadCourant()), termine_(MarqueCourante()), donnees_(donnees) {}

bool TObjetDeThread::EstThreadCourant() const { return thread_ == NumeroThreadCourant(); }

bool TObjetDeThread::EstTermine() const { return termine_->load(std::memory_order_acquire); }

TStockageParThread::~TStockageParThread() { LibererTout(); }

void TStockageParThread::LibererTout() {
  std::lock_guard<std::recursive_mutex> l(verrou_);
  // The data's objects may reach this storage again while they are freed.
  while (!entrees_.empty()) {
    std::vector<TObjetDeThread> entrees;
    // Data added by a callback lands in the emptied member, not in the vector being walked, and
    // the next turn of the while frees it.
    entrees.swap(entrees_);
    for (const TObjetDeThread& e : entrees)
      LibererDonnees(e.Donnees(), e.EstThreadCourant(), e.EstTermine());
  }
}

TObject* TStockageParThread::GetDonnees() {
  std::lock_guard<std::recursive_mutex> l(verrou_);
  for (const TObjetDeThread& e : entrees_)
    if (e.EstThreadCourant()) return e.Donnees();
  TObject* d = CreerDonnees();
  entrees_.emplace_back(d);
  return d;
}

void TStockageParThread::Nettoyer() {
  std::vector<TObject*> termines;
  {
    std::lock_guard<std::recursive_mutex> l(verrou_);
    std::erase_if(entrees_, [&](const TObjetDeThread& e) {
      if (!e.EstTermine()) return false;
      termines.push_back(e.Donnees());
      return true;
    });
  }
  // Runs once the lock is released and the entries are out of the list, so GetDonnees called from
  // an override cannot return a list about to be deleted.
  if (!termines.empty()) LibererListeDonnees(termines);
}

int TStockageParThread::NombreThreads() const {
  std::lock_guard<std::recursive_mutex> l(verrou_);
  return static_cast<int>(entrees_.size());
}

void TStockageParThread::LibererDonnees(TObject* donnees, bool, bool) { delete donnees; }

void TStockageParThread::LibererListeDonnees(const std::vector<TObject*>& donnees) {
  for (TObject* d : donnees) LibererDonnees(d, false, true);
}

void TStockageObjetsParThread::LibererDonnees(TObject* donnees, bool estThreadCourant,
                                              bool threadTermine) {
  auto* liste = static_cast<TListeObjets*>(donnees);
  if (!estThreadCourant && !threadTermine) liste->SetPossedeObjets(false);
  delete liste;
}

void TStockageObjetsParThread::LibererListeDonnees(const std::vector<TObject*>& donnees) {
  if (possedeObjets_ && !donnees.empty()) {
    auto* propre = static_cast<TListeObjets*>(GetDonnees());
    std::unordered_set<const TObject*> deja(propre->begin(), propre->end());
    for (TObject* d : donnees) {
      auto* liste = static_cast<TListeObjets*>(d);
      for (TObject* o : *liste)
        if (deja.insert(o).second) propre->Ajouter(o);
      // Otherwise the deletion below would free the objects just adopted.
      liste->SetPossedeObjets(false);
    }
  }
  TStockageParThread::LibererListeDonnees(donnees);
}

}  // namespace tq

// Storages of the data of application services: one data object shared by
// every thread, or one per thread.
//
// A per-thread storage gives each calling thread its own data object, made on
// the thread's first request. A thread is known as finished by a flag that its
// exit raises; Nettoyer then releases (or, for owning object lists, hands to
// the cleaning thread) the data of finished threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/core/liste_interfaces.h"
#include "base/core/liste_objets.h"

namespace tq {

class TServiceQuorv;

class TStockageDonnees : public TObject {
 public:
  TQ_CLASSE(TStockageDonnees, TObject)

  // The data object of the calling thread.
  virtual TObject* GetDonnees() = 0;
  // Drops data that is no longer needed.
  virtual void Nettoyer() {}

  // The service that frees this storage; none when someone else does.
  const TServiceQuorv* Proprietaire() const { return proprietaire_; }
  void SetProprietaire(const TServiceQuorv* s) { proprietaire_ = s; }

 private:
  const TServiceQuorv* proprietaire_ = nullptr;
};

// One interface list for every thread.
class TStockageInterfaces : public TStockageDonnees {
 public:
  TQ_CLASSE(TStockageInterfaces, TStockageDonnees)
  TObject* GetDonnees() override { return &liste_; }

 private:
  TListeInterfaces liste_;
};

// One thread's entry: which thread, whether it has finished, its data.
class TObjetDeThread {
 public:
  // An entry for the calling thread.
  explicit TObjetDeThread(TObject* donnees);
  bool EstThreadCourant() const;
  bool EstTermine() const;
  TObject* Donnees() const { return donnees_; }

 private:
  uint64_t thread_;  // never reused, unlike system thread identities
  std::shared_ptr<const std::atomic<bool>> termine_;
  TObject* donnees_;
};

class TStockageParThread : public TStockageDonnees {
 public:
  TQ_CLASSE(TStockageParThread, TStockageDonnees)

  // Releases every entry's data; see LibererTout.
  ~TStockageParThread() override;

  TObject* GetDonnees() override;
  void Nettoyer() override;
  int NombreThreads() const;

 protected:
  virtual TObject* CreerDonnees() = 0;
  // Frees donnees.
  virtual void LibererDonnees(TObject* donnees, bool estThreadCourant, bool threadTermine);
  // The data of finished threads: LibererDonnees(d, false, true) for each.
  virtual void LibererListeDonnees(const std::vector<TObject*>& donnees);
  // Releases every entry through LibererDonnees. A class that overrides
  // LibererDonnees calls it from its own destructor (the base's destructor
  // no longer reaches the override).
  void LibererTout();

 private:
  mutable std::recursive_mutex verrou_;  // a data object being freed may call back
  std::vector<TObjetDeThread> entrees_;
};

// Each thread's data is an object list, owning its objects when asked.
class TStockageObjetsParThread : public TStockageParThread {
 public:
  TQ_CLASSE(TStockageObjetsParThread, TStockageParThread)

  explicit TStockageObjetsParThread(bool possedeObjets) : possedeObjets_(possedeObjets) {}
  ~TStockageObjetsParThread() override { LibererTout(); }

 protected:
  TObject* CreerDonnees() override { return new TListeObjets(possedeObjets_); }
  // The list of a live thread other than the caller's gives up its objects
  // before it is freed: that thread may still use them.
  void LibererDonnees(TObject* donnees, bool estThreadCourant, bool threadTermine) override;
  // The objects of finished threads are adopted by the calling thread's list.
  void LibererListeDonnees(const std::vector<TObject*>& donnees) override;

 private:
  bool possedeObjets_;
};

// Each thread's data is an interface list.
class TStockageInterfacesParThread : public TStockageParThread {
 public:
  TQ_CLASSE(TStockageInterfacesParThread, TStockageParThread)

 protected:
  TObject* CreerDonnees() override { return new TListeInterfaces; }
};

}  // namespace tq

// The collector of temporary objects: one list per thread of the objects
// made temporary on that thread, freed last to first at each collection.
// It is the application service "TSingletonRamasseMiettes" of group 0, level
// 1, which the message loop runs whenever its queue is empty, and it is
// installed as the ICollecteurTemporaires of the process at start-up.
//
// At a collection an object that is still referenced is not freed: it gets
// Liberer and leaves the list, so that its last release frees it. Taking an
// object out (Retirer) never frees it. Adding and taking out are constant time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/application/service_quorv.h"
#include "base/application/singleton_service.h"

namespace tq {

// One thread's temporary objects, in the order they came. Owns them: what is
// left when the list is freed goes as at a collection.
class TListeObjetsADetruire : public TObject {
 public:
  TQ_CLASSE(TListeObjetsADetruire, TObject)

  TListeObjetsADetruire() = default;
  ~TListeObjetsADetruire() override;
  TListeObjetsADetruire(const TListeObjetsADetruire&) = delete;
  TListeObjetsADetruire& operator=(const TListeObjetsADetruire&) = delete;

  // False when o is none or already there.
  bool Ajouter(TObject* o);
  // False when o is not there.
  bool Retirer(TObject* o);
  // A position that stays the object's while it is there; -1 when absent.
  int IndexDe(const TObject* o) const;
  // Takes the latest object out; none when the list is empty.
  TObject* ExtraireDernier();
  int Nombre() const { return static_cast<int>(nombre_); }
  // The list holds nothing of its own any more (a live thread's objects).
  void Abandonner();

 private:
  // The object's slot is its own (TObject) and checked against the list, so
  // that an object of another thread's list is never taken for one of these.
  bool Contient(const TObject* o) const {
    const int64_t e = o->emplacementTemporaire_;
    return e >= 0 && static_cast<size_t>(e) < objets_.size() && objets_[e] == o;
  }
  void Compacter();

  std::vector<TObject*> objets_;  // none where an object was taken out
  size_t nombre_ = 0;
};

// The per-thread storage of the collector. Each thread's list is cached in a
// thread-local variable after its first request, except once the storage's
// destruction has begun.
class TStockageObjetsADetruireParThread : public TStockageParThread {
 public:
  TQ_CLASSE(TStockageObjetsADetruireParThread, TStockageParThread)

  TStockageObjetsADetruireParThread();
  ~TStockageObjetsADetruireParThread() override;

  TListeObjetsADetruire* Liste();

 protected:
  TObject* CreerDonnees() override { return new TListeObjetsADetruire; }
  // The list of a live thread other than the caller's gives up its objects.
  void LibererDonnees(TObject* donnees, bool estThreadCourant, bool threadTermine) override;
  // The objects of finished threads are freed by the calling thread.
  void LibererListeDonnees(const std::vector<TObject*>& donnees) override;

 private:
  uint64_t numero_;  // never reused, unlike addresses
  bool enDestruction_ = false;
  TListeObjetsADetruire* orphelin_ = nullptr;  // see LibererListeDonnees
};

class TServiceRamasseMiettes : public TServiceObjets {
 public:
  TQ_CLASSE(TServiceRamasseMiettes, TServiceObjets)

  // stockage is owned by whoever made it (the singleton).
  TServiceRamasseMiettes(std::string nom, TStockageObjetsADetruireParThread* stockage)
      : TServiceObjets(std::move(nom), stockage), stockage_(stockage) {}

  // Appends objet to the calling thread's list when absent, then tells it
  // (EntreeCollecteur: a temporary is marked, a collectable switched off).
  bool Ajouter(TObject* objet) override;
  // Takes objet out of the calling thread's list without freeing it and
  // clears its mark (EntreeCollecteur(false)). True when it was there.
  bool Retirer(TObject* objet) override;
  int IndexDe(TObject* objet) override;
  TListeObjetsADetruire* Liste() { return stockage_->Liste(); }
  // The lists of finished threads, then the calling thread's: what Traiter
  // does, without its busy flag, which belongs to the run loop's thread, so
  // that several threads may collect at once.
  void CollecterThreadCourant() {
    stockage_->Nettoyer();
    Executer();
  }
  // The data is not a TListeObjets.
  TListeObjets* GetListe() = delete;

 protected:
  // Frees the calling thread's objects, last to first, until the list is
  // empty (objects made temporary by destructors meanwhile included).
  void* Executer() override;

 private:
  TStockageObjetsADetruireParThread* stockage_;
};

class TSingletonRamasseMiettes : public TSingletonServiceObjets<TSingletonRamasseMiettes> {
 public:
  // Creates the storage and the service, registers it (group 0, level 1,
  // switched on) and the class for finalisation; nothing when it exists.
  static void CreerService();
  static Ref<IServiceQuorv> GetService(bool creer);
  // The service itself; none when it does not exist and creer is clear.
  static TServiceRamasseMiettes* Service(bool creer);
  // A collection on the calling thread now.
  static void Collecter();
  // A last collection; frees the collector when only one thread's list is
  // left, otherwise asks to be finalised again later.
  static void Finaliser();
};

// Makes sure the collector is the process's ICollecteurTemporaires (done at
// start-up; a test that installed its own gives it back with this).
void InstallerRamasseMiettes();

}  // namespace tq

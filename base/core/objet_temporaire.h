// TObjetTemporaire: an interfaced object that can be handed to its thread's
// collector of temporary objects, which frees it at its next collection
// unless it was taken out first (SetTemporaire(false)).
//
// The collector is installed through ICollecteurTemporaires; until one is,
// nothing holds temporary objects: a temporary request leaves the flag clear
// and the object lives as an ordinary interfaced object.
#pragma once

#include "base/core/objet_interfacable.h"

namespace tq {

struct IObjetTemporaireInterne : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{8638122B-7032-4D53-891D-9CAB88D654E1}");
  // Used by the collector only: sets the flag and nothing else.
  virtual void MarquerTemporaire(bool b) = 0;
};

struct ITemporaire : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{397ECA05-205C-468F-B884-4B81E979DA40}");
  virtual bool GetTemporaire() = 0;
  virtual void SetTemporaire(bool b) = 0;
};

// The collector of temporary objects: each call works on the calling
// thread's list. The collector sets and clears the flag of the objects it
// holds through IObjetTemporaireInterne (MarquerTemporaire), and at a
// collection hands each object to TObjetTemporaire::Collecter, never delete.
class ICollecteurTemporaires {
 public:
  // Appends objet when absent; true when appended.
  virtual bool AjouterObjet(TObject* objet) = 0;
  // Takes objet out without freeing it; true when it was there.
  virtual bool RetirerObjet(TObject* objet) = 0;

 protected:
  ~ICollecteurTemporaires() = default;
};

// Installs (or, with nullptr, removes) the process-wide collector; it must
// outlive every temporary object.
void InstallerCollecteurTemporaires(ICollecteurTemporaires* c);
ICollecteurTemporaires* CollecteurTemporaires();

class TObjetTemporaire : public TObjetInterfacable,
                         public virtual IObjetTemporaireInterne,
                         public virtual ITemporaire {
 public:
  TQ_CLASSE(TObjetTemporaire, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IObjetTemporaireInterne, ITemporaire)

  // With temporaire, the new object is handed to the calling thread's collector.
  explicit TObjetTemporaire(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true);
  // Leaves the collector first.
  ~TObjetTemporaire() override;

  bool GetTemporaire() override { return temporaire_; }
  // Hands the object to the collector (true) or takes it out (false); the
  // collector itself changes the flag.
  void SetTemporaire(bool b) override;
  void MarquerTemporaire(bool b) override { temporaire_ = b; }
  void EntreeCollecteur(bool entre) override { MarquerTemporaire(entre); }
  // Flag cleared, then Liberer.
  void LibererParCollecteur() override;

  // Called by a collector on an object it holds, at a collection: takes it out
  // (flag cleared) and frees it when nothing references it; an object still
  // referenced is freed by its last release instead.
  static void Collecter(TObject* objet);

 private:
  bool temporaire_ = false;
};

}  // namespace tq

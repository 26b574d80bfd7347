// The work session of a base: whether the base changed since it was saved.
#pragma once

#include "base/evenements/objet_event.h"

namespace tq {

class TNetBase;

class TNetSessionDeTravail : public TObjetAbonnant {
 public:
  TQ_CLASSE(TNetSessionDeTravail, TObjetAbonnant)
  using TFabrique = TNetSessionDeTravail* (*)();
  static TNetSessionDeTravail* Fabriquer();

  TNetSessionDeTravail();
  // The event notified, with the session as data, when the flag changes.
  static TypeEventId EventSession();

  void SetBase(TNetBase* base) { base_ = base; }
  TNetBase* GetBase() const { return base_; }
  // Whether the session records changes: no session of this system does.
  virtual bool SuivreModifications() { return false; }
  void MarquerModifiee();
  void MarquerEnregistree();
  bool EstModifiee() const { return modifiee_; }

 protected:
  // For sessions that record changes.
  void SetModifiee(bool v) { modifiee_ = v; }

 private:
  TNetBase* base_ = nullptr;
  bool modifiee_ = false;
};

}  // namespace tq

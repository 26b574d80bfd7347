// The work session of a base: whether the base changed since it was saved.
#pragma once

#include "base/evenements/objet_event.h"

namespace tq {

class TNetBase;

// The work-session interface; the base answers it through its session.
struct ISessionDeTravail : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{A4C83E15-7B2D-4F90-8E61-35D9C0F7B2A8}");
  virtual void SetBase(TNetBase* base) = 0;
  virtual void MarquerEnregistree() = 0;
  virtual void MarquerModifiee() = 0;
  virtual bool EstModifiee() = 0;
};

class TNetSessionDeTravail : public TObjetAbonnant, public virtual ISessionDeTravail {
 public:
  TQ_CLASSE(TNetSessionDeTravail, TObjetAbonnant)
  TQ_INTERFACES(TObjetAbonnant, ISessionDeTravail)
  using TFabrique = TNetSessionDeTravail* (*)();
  static TNetSessionDeTravail* Fabriquer();

  TNetSessionDeTravail();
  // The event notified, with the session as data, when the flag changes.
  static TypeEventId EventSession();

  void SetBase(TNetBase* base) override { base_ = base; }
  TNetBase* GetBase() const { return base_; }
  // Whether the session records changes: no session of this system does.
  virtual bool SuivreModifications() { return false; }
  // When the flag is off and changes are recorded: sets it and notifies.
  void MarquerModifiee() override;
  // When the flag is on: clears it and notifies.
  void MarquerEnregistree() override;
  bool EstModifiee() override { return modifiee_; }

 protected:
  // For sessions that record changes.
  void SetModifiee(bool v) { modifiee_ = v; }

 private:
  TNetBase* base_ = nullptr;
  bool modifiee_ = false;
};

}  // namespace tq

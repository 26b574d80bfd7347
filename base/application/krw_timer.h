// TKrwTimer: the timer component of the system, on the main thread's run
// loop. While it is enabled, with an interval above 0 and an OnTimer event,
// the event fires every Interval milliseconds, from the main loop or a
// nested wait, never from inside another handler. Changing Interval or
// Enabled restarts the count. The event may free the timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/core/objet.h"

namespace tq {

class TKrwTimer : public TObject {
 public:
  TQ_CLASSE(TKrwTimer, TObject)

  using TEvenementTimer = std::function<void(TObject* sender)>;

  // Enabled, 1000 ms, no event: nothing fires until the event is set.
  TKrwTimer();
  // Pending firings are dropped.
  ~TKrwTimer() override;

  bool Enabled() const { return actif_; }
  void SetEnabled(bool b);
  uint32_t Interval() const { return intervalle_; }
  void SetInterval(uint32_t ms);
  const TEvenementTimer& OnTimer() const { return surTimer_; }
  void SetOnTimer(TEvenementTimer e);

 private:
  struct TEtat;
  void Armer();

  bool actif_ = true;
  uint32_t intervalle_ = 1000;
  TEvenementTimer surTimer_;
  std::shared_ptr<TEtat> etat_;
};

}  // namespace tq

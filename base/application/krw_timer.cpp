#include "base/application/krw_timer.h"

#include <asio.hpp>
#include <chrono>

#include "platform/boucle/boucle.h"

namespace tq {

struct TKrwTimer::TEtat {
  explicit TEtat(TKrwTimer* t) : timer(t), attente(TBoucle::Principale().Contexte()) {}
  TKrwTimer* timer;  // nullptr once the timer is freed
  asio::steady_timer attente;
  uint64_t generation = 0;  // a firing of an earlier arming is stale
};

TKrwTimer::TKrwTimer() : etat_(std::make_shared<TEtat>(this)) {}

TKrwTimer::~TKrwTimer() {
  etat_->timer = nullptr;
  etat_->attente.cancel();
}

void TKrwTimer::SetEnabled(bool b) {
  if (b == actif_) return;
  actif_ = b;
  Armer();
}

void TKrwTimer::SetInterval(uint32_t ms) {
  if (ms == intervalle_) return;
  intervalle_ = ms;
  Armer();
}

void TKrwTimer::SetOnTimer(TEvenementTimer e) {
  surTimer_ = std::move(e);
  Armer();
}

void TKrwTimer::Armer() {
  uint64_t generation = ++etat_->generation;
  etat_->attente.cancel();
  if (!actif_ || intervalle_ == 0 || !surTimer_) return;
  etat_->attente.expires_after(std::chrono::milliseconds(intervalle_));
  // The state outlives the timer while a firing is queued.
  etat_->attente.async_wait([etat = etat_, generation](const std::error_code& erreur) {
    if (erreur || !etat->timer || etat->generation != generation) return;
    TKrwTimer* t = etat->timer;
    TEvenementTimer e = t->surTimer_;  // the event may replace itself or free the timer
    e(t);
    if (etat->timer && etat->generation == generation) etat->timer->Armer();
  });
}

}  // namespace tq

/*
 * Turns SIGTERM and SIGINT into calls of a handler on the run loop, through an asynchronous wait
 * that renews itself after each signal and holds only a weak link to its state.
 */
#include "platform/boucle/signaux.h"

#include <asio.hpp>
#include <csignal>

#include "platform/boucle/boucle.h"

namespace tq {

struct TSignauxArret::TInterne : std::enable_shared_from_this<TInterne> {
  TInterne(asio::io_context& c, std::function<void(int)> a) : signaux(c, SIGTERM, SIGINT), arret(std::move(a)) {}

  void Attendre() {
    // A handler already queued when this object goes sees the weak link expired.
    std::weak_ptr<TInterne> lien = weak_from_this();
    signaux.async_wait([lien](const std::error_code& erreur, int numero) {
      std::shared_ptr<TInterne> moi = lien.lock();
      if (!moi || erreur) return;
      // async_wait serves one signal, so the wait is renewed first: a nested loop inside arret, or
      // an exception leaving it, still finds later signals served.
      moi->Attendre();
      moi->arret(numero);
    });
  }

  asio::signal_set signaux;
  std::function<void(int)> arret;
};

TSignauxArret::TSignauxArret(TBoucle& boucle, std::function<void(int)> arret)
    : interne_(std::make_shared<TInterne>(boucle.Contexte(), std::move(arret))) {
  std::signal(SIGHUP, SIG_IGN);
  interne_->Attendre();
}

TSignauxArret::~TSignauxArret() {
  std::error_code ignore;
  interne_->signaux.cancel(ignore);
  interne_->signaux.clear(ignore);
}

}  // namespace tq

#include "platform/boucle/boucle.h"

#include <asio.hpp>

namespace tq {

struct TBoucle::TInterne {
  // Not the one-thread hint: with it, what a handler posts stays in a queue
  // private to that handler until it returns, out of reach of a nested wait.
  asio::io_context contexte;
  // Keeps run_one blocking while nothing is pending, instead of returning.
  asio::executor_work_guard<asio::io_context::executor_type> garde = asio::make_work_guard(contexte);
};

TBoucle::TBoucle() : interne_(std::make_unique<TInterne>()) {}
TBoucle::~TBoucle() = default;

TBoucle& TBoucle::Principale() {
  static TBoucle* boucle = new TBoucle;
  return *boucle;
}

asio::io_context& TBoucle::Contexte() { return interne_->contexte; }

void TBoucle::Poster(std::function<void()> message) { asio::post(interne_->contexte, std::move(message)); }

void TBoucle::Terminer() {
  uint64_t tour = tour_.load();
  asio::post(interne_->contexte, [this, tour] {
    if (tour == tour_.load()) termine_ = true;
  });
}

void TBoucle::Executer(const TEtapes& e) {
  asio::io_context& c = interne_->contexte;
  enCours_ = true;
  surException_ = e.Exception ? &e.Exception : nullptr;
  while (!termine_) {
    try {
      while (!termine_ && c.poll_one() > 0) {
      }
      if (termine_) break;
      if (e.FileVide) e.FileVide();
      // A message that the step posted is handled before the idle step.
      if (termine_ || c.poll_one() > 0) continue;
      bool fait = true;
      if (e.Idle) e.Idle(fait);
      if (!termine_ && fait) c.run_one();
    } catch (...) {
      if (!e.Exception) {
        surException_ = nullptr;
        enCours_ = false;
        throw;
      }
      e.Exception(std::current_exception());
    }
  }
  surException_ = nullptr;
  enCours_ = false;
  termine_ = false;
  ++tour_;
}

bool TBoucle::Attendre(const std::function<bool()>& fini) {
  asio::io_context& c = interne_->contexte;
  ++attentes_;
  struct Sortie {
    int& n;
    ~Sortie() { --n; }
  } sortie{attentes_};
  while (!termine_ && !fini()) {
    try {
      c.run_one();
    } catch (...) {
      if (!surException_) throw;
      (*surException_)(std::current_exception());
    }
  }
  return fini();
}

}  // namespace tq

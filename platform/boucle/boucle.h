// The run loop of the main thread: one Asio io_context into which sockets,
// timers and posted messages all plug, and the loop that drains it.
//
// Executer is the program's loop. Each time the queue of ready handlers
// drains it runs the FileVide step, then the Idle step, then blocks until the
// next event (no busy loop, unless the Idle step asks to be called again).
// Attendre is the nested loop of a synchronous wait: it serves every handler
// but runs neither step, and AttenteEnCours tells so meanwhile.
//
// Everything runs on the main thread; only Poster and Terminer may be called
// from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace asio {
class io_context;
}

namespace tq {

class TBoucle {
 public:
  struct TEtapes {
    std::function<void()> FileVide;
    // fait = true on entry; false asks to be called again before blocking.
    std::function<void(bool& fait)> Idle;
    // An exception that escaped a handler or a step; the loop goes on.
    // Without it the exception leaves Executer.
    std::function<void(std::exception_ptr)> Exception;
  };

  TBoucle();
  ~TBoucle();
  TBoucle(const TBoucle&) = delete;
  TBoucle& operator=(const TBoucle&) = delete;

  // The main thread's loop; never destroyed, so that objects freed at the
  // end of the program may still hold its timers.
  static TBoucle& Principale();

  asio::io_context& Contexte();

  void Poster(std::function<void()> message);
  // The quit message: the current or next run of Executer ends when it is
  // handled, after the messages posted before it. Nothing once that run is
  // over (a late quit never ends a later run).
  void Terminer();
  bool Termine() const { return termine_; }

  // Runs until the quit message; the steps of e as described above.
  void Executer(const TEtapes& e);
  bool EnCours() const { return enCours_; }

  // Serves handlers until fini() answers true or the loop is terminated;
  // answers fini(). Exceptions go to the running Executer's handler, else
  // to the caller.
  bool Attendre(const std::function<bool()>& fini);
  bool AttenteEnCours() const { return attentes_ > 0; }

 private:
  struct TInterne;
  std::unique_ptr<TInterne> interne_;
  std::atomic<uint64_t> tour_{0};  // the run a quit message belongs to
  bool termine_ = false;
  bool enCours_ = false;
  int attentes_ = 0;
  const std::function<void(std::exception_ptr)>* surException_ = nullptr;
};

}  // namespace tq

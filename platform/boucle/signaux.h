// The signals that end the program cleanly, served on the run loop: SIGTERM
// and SIGINT call the stop handler (on the main thread, as any handler);
// SIGHUP is ignored for the life of the process, so that the end of a
// terminal session or a log-off never ends the program.
#pragma once

#include <functional>
#include <memory>

namespace tq {

class TBoucle;

class TSignauxArret {
 public:
  // boucle must outlive this object. arret receives the signal's number,
  // once per signal received.
  TSignauxArret(TBoucle& boucle, std::function<void(int)> arret);
  // The default actions of SIGTERM and SIGINT come back.
  ~TSignauxArret();
  TSignauxArret(const TSignauxArret&) = delete;
  TSignauxArret& operator=(const TSignauxArret&) = delete;

 private:
  struct TInterne;
  std::shared_ptr<TInterne> interne_;
};

}  // namespace tq

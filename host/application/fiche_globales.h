// TFicheGlobales, the global data module, in the form a program without
// windows needs: it follows the modification state of the bases, so that a
// base's file object knows whether the base changed. Its dialogs, timers and
// editor settings come with the windows.
#pragma once

#include <memory>

namespace tq {

class TNetBase;
class TObjetAbonne;

class TFicheGlobales {
 public:
  // Subscribes to base 0 when it exists.
  TFicheGlobales();
  ~TFicheGlobales();
  TFicheGlobales(const TFicheGlobales&) = delete;
  TFicheGlobales& operator=(const TFicheGlobales&) = delete;

  // From now on each change of the base's modified flag reaches its file
  // object (the base's work session tells the module).
  void Abonner(TNetBase* base);
  TObjetAbonne& Abonne();

 private:
  class TAbonneSessions;
  std::unique_ptr<TAbonneSessions> abonne_;
};

}  // namespace tq

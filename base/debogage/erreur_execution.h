// TErreurDExecution: puts a callback in the place of the application's
// exception event while it is active, and puts the event it found back when
// it is switched off or destroyed. The system does not install one at start;
// a host that wants call-stack reports on unhandled exceptions installs one
// with TraiterErreurExecution (base/debogage/journal_debug.h) as callback.
#pragma once

#include <exception>
#include <functional>

#include "base/core/objet.h"

namespace tq {

// An exception event: who reports it, and the exception.
using TEvenementException = std::function<void(TObject* sender, std::exception_ptr e)>;

class TErreurDExecution {
 public:
  // evenement is the application's exception event; it must outlive this object.
  TErreurDExecution(TEvenementException& evenement, TEvenementException callback);
  ~TErreurDExecution() { Activer(false); }
  TErreurDExecution(const TErreurDExecution&) = delete;
  TErreurDExecution& operator=(const TErreurDExecution&) = delete;

  bool Actif() const { return actif_; }
  // On: saves the event and installs TraiterException; off: restores it.
  void Activer(bool b);

  // Inactive or without callback: the event that was in place. Otherwise an
  // EAbort is ignored and any other exception goes to the callback alone.
  void TraiterException(TObject* sender, std::exception_ptr e);

 private:
  TEvenementException& evenement_;
  TEvenementException callback_;
  TEvenementException sauve_;
  bool actif_ = false;
};

}  // namespace tq

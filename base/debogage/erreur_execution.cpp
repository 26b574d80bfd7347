/*
 * While active, puts its own handler in the referenced event so that exceptions reach callback_,
 * and restores the saved handler on deactivation.
 */
#include "base/debogage/erreur_execution.h"

#include "base/core/exception.h"

namespace tq {

TErreurDExecution::TErreurDExecution(TEvenementException& evenement, TEvenementException callback)
    : evenement_(evenement), callback_(std::move(callback)) {}

void TErreurDExecution::Activer(bool b) {
  if (b == actif_) return;
  if (b) {
    sauve_ = evenement_;
    evenement_ = [this](TObject* sender, std::exception_ptr e) { TraiterException(sender, e); };
  } else {
    evenement_ = std::move(sauve_);
    sauve_ = nullptr;
  }
  actif_ = b;
}

void TErreurDExecution::TraiterException(TObject* sender, std::exception_ptr e) {
  if (!actif_ || !callback_) {
    const TEvenementException& precedent = actif_ ? sauve_ : evenement_;
    if (precedent) precedent(sender, e);
    return;
  }
  try {
    // Rethrown only to learn its type: EAbort ends here silently, while anything else, a null e
    // included, goes on to callback_.
    if (e) std::rethrow_exception(e);
  } catch (const EAbort&) {
    return;
  } catch (...) {
  }
  callback_(sender, e);
}

}  // namespace tq

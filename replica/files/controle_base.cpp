/*
 * Keeps the busy state of a base and announces its changes through one signal shared by all
 * control objects.
 */
#include "replica/files/controle_base.h"

namespace tq {

namespace {
TSignalDisponibiliteBase signalDisponibilite = nullptr;
}

// Returns the signal replaced, so that the caller can put it back.
TSignalDisponibiliteBase InstallerSignalDisponibiliteBase(TSignalDisponibiliteBase signal) {
  TSignalDisponibiliteBase ancien = signalDisponibilite;
  signalDisponibilite = signal;
  return ancien;
}

TNetControleBase::TNetControleBase(TBaseDesFichiers* base, std::string extension, TClasse classeFlux)
    : TNetFichierParametres(base, std::move(extension), classeFlux) {}

TNetControleBase::~TNetControleBase() { SetDisponible(true); }

void TNetControleBase::SetDisponible(bool valeur) {
  if (GetDisponible() == valeur) return;
  // Set before the signal, which then reads the new state.
  disponible_ = valeur ? 1 : 0;
  if (signalDisponibilite) signalDisponibilite(valeur);
}

}  // namespace tq

/*
 * Connects objects to one process-wide collector: SetTemporaire asks it to add or remove the
 * object, and a collection comes back through Collecter to LibererParCollecteur.
 */
#include "base/core/objet_temporaire.h"

#include <atomic>

namespace tq {

namespace {
std::atomic<ICollecteurTemporaires*> gCollecteur{nullptr};
}  // namespace

void InstallerCollecteurTemporaires(ICollecteurTemporaires* c) { gCollecteur.store(c); }
ICollecteurTemporaires* CollecteurTemporaires() { return gCollecteur.load(); }

TObjetTemporaire::TObjetTemporaire(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TObjetInterfacable(conteneur, libererAZero) {
  if (temporaire) SetTemporaire(true);
}

TObjetTemporaire::~TObjetTemporaire() { SetTemporaire(false); }

void TObjetTemporaire::SetTemporaire(bool b) {
  if (b == temporaire_) return;
  ICollecteurTemporaires* c = CollecteurTemporaires();
  if (!c) return;
  if (b)
    c->AjouterObjet(this);
  else
    c->RetirerObjet(this);
}

void TObjetTemporaire::Collecter(TObject* objet) {
  if (objet) objet->LibererParCollecteur();
}

void TObjetTemporaire::LibererParCollecteur() {
  // Cleared first: if Liberer deletes the object, the destructor's SetTemporaire(false) finds no
  // change to make and does not call the collector back.
  MarquerTemporaire(false);
  Liberer();
}

}  // namespace tq

/*
 * Runs a service's job under a re-entrance guard and tells subscribers about switching and
 * results. The object and interface services add lists on top, held in the storage, where an
 * element appears once. The storage is cleaned before each job and deleted with the service only
 * if the service owns it.
 */
#include "base/application/service_quorv.h"

#include "base/application/services_application.h"

namespace tq {

TypeEventId EvenementActivationService() {
  static const TypeEventId id = NouvelEventId();
  return id;
}

TypeEventId EvenementServiceTraite() {
  static const TypeEventId id = NouvelEventId();
  return id;
}

namespace {
// Taken at start-up, like every unit's identifiers.
[[maybe_unused]] const TypeEventId gIdsPris = (EvenementActivationService(), EvenementServiceTraite());
}  // namespace

TServiceQuorv::TServiceQuorv(std::string nom, TStockageDonnees* stockage)
    : TObjetAbonnant(false, nullptr, false), nom_(std::move(nom)), stockage_(stockage) {}

TServiceQuorv::~TServiceQuorv() {
  // Done first, while the registration and the storage still exist for subscribers that react.
  SetActif(false);
  TServicesApplication::SupprimerService(this);
  if (stockage_ && stockage_->Proprietaire() == this) delete stockage_;
}

void TServiceQuorv::SetActif(bool b) {
  if (b == actif_) return;
  // Set before the notification, so a subscriber reading GetActif sees the new state; setting the
  // same state again announces nothing.
  actif_ = b;
  Notifier(EvenementActivationService(), nullptr);
}

void* TServiceQuorv::Traiter() {
  if (occupe_) return nullptr;
  occupe_ = true;
  void* r;
  {
    // Cleared also when the job raises.
    struct Liberation {
      bool& occupe;
      ~Liberation() { occupe = false; }
    } liberation{occupe_};
    if (stockage_) stockage_->Nettoyer();
    r = Executer();
    // Still guarded: a subscriber that calls Traiter from here gets nullptr.
    if (r) Notifier(EvenementServiceTraite(), r);
  }
  // Not reached when the job raises, so the service then stays on. The job must not free its own
  // service, whose members are still used here.
  if (desactiverApresTraitement_) SetActif(false);
  return r;
}

bool TServiceObjets::Ajouter(TObject* objet) {
  TListeObjets* l = GetListe();
  if (!l || !objet || l->IndexDe(objet) >= 0) return false;
  l->Ajouter(objet);
  return true;
}

bool TServiceObjets::Retirer(TObject* objet) {
  TListeObjets* l = GetListe();
  // False without a storage, where GetListe gives nullptr.
  return l && l->Extraire(objet) != nullptr;
}

int TServiceObjets::IndexDe(TObject* objet) {
  TListeObjets* l = GetListe();
  return l ? l->IndexDe(objet) : -1;
}

TServiceInterfaces::TServiceInterfaces(std::string nom, TStockageDonnees* stockage)
    : TServiceQuorv(std::move(nom), stockage ? stockage : new TStockageInterfaces) {
  // Ownership is set only for the storage made here; one passed in keeps the owner it had.
  if (!stockage) Stockage()->SetProprietaire(this);
}

bool TServiceInterfaces::Ajouter(IInterface* intf) {
  TListeInterfaces* l = GetListe();
  if (!l || !intf || l->IndexDe(intf) >= 0) return false;
  l->Ajouter(intf);
  return true;
}

bool TServiceInterfaces::Retirer(IInterface* intf) {
  TListeInterfaces* l = GetListe();
  return l && l->Retirer(intf) >= 0;
}

}  // namespace tq

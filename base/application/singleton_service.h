// Singleton services: each kind of service has one process-wide instance,
// made on demand. A singleton S derives from TSingletonService<S> (or one of
// the two kinds below) and provides
//   static Ref<IServiceQuorv> GetService(bool creer);
// which answers its service, creating it first when creer is set and none
// exists, and static void Finaliser(), which frees it (registered with
// AjouterAFinaliser when the service is created). Switching a service off
// never creates it.
#pragma once

#include "base/application/service_quorv.h"
#include "base/meta/classes_finalisables.h"

namespace tq {

template <class S>
class TSingletonService : public TClasseFinalisable<S> {
 public:
  static bool EstActif() {
    Ref<IServiceQuorv> s = S::GetService(false);
    return s && s->GetActif();
  }
  static void SetActif(bool b) {
    if (Ref<IServiceQuorv> s = S::GetService(b)) s->SetActif(b);
  }
  static void Activer(bool b) { SetActif(b); }
  static bool GetDesactiverApresTraitement() {
    Ref<IServiceQuorv> s = S::GetService(false);
    return s && s->GetDesactiverApresTraitement();
  }
  static void* Traiter() { return S::GetService(true)->Traiter(); }
  static void AjouterAbonne(TObject* abonne, const TypeListeEventId& ids) {
    if (auto e = Interroger<IObjetAbonnant>(S::GetService(true))) e->AjouterAbonne(abonne, ids);
  }
  static void SupprimerAbonne(TObject* abonne) {
    if (auto e = Interroger<IObjetAbonnant>(S::GetService(false))) e->SupprimerAbonne(abonne);
  }
};

template <class S>
class TSingletonServiceObjets : public TSingletonService<S> {
 public:
  static Ref<IServiceObjets> GetServiceObjets(bool creer) {
    return Interroger<IServiceObjets>(S::GetService(creer));
  }
  static bool AjouterObjet(TObject* objet) { return GetServiceObjets(true)->Ajouter(objet); }
  static bool RetirerObjet(TObject* objet) {
    Ref<IServiceObjets> s = GetServiceObjets(false);
    return s && s->Retirer(objet);
  }
};

template <class S>
class TSingletonServiceInterfaces : public TSingletonService<S> {
 public:
  static Ref<IServiceInterfaces> GetServiceInterfaces(bool creer) {
    return Interroger<IServiceInterfaces>(S::GetService(creer));
  }
  static bool AjouterInterface(IInterface* intf) {
    return GetServiceInterfaces(true)->Ajouter(intf);
  }
  static bool RetirerInterface(IInterface* intf) {
    Ref<IServiceInterfaces> s = GetServiceInterfaces(false);
    return s && s->Retirer(intf);
  }
};

}  // namespace tq

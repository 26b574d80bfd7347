// Synchronous publish/subscribe between the objects of one thread.
//
// A publisher (TObjetAbonnant) keeps, per subscriber object, the event
// identifiers it listens to; Notifier calls each interested subscriber's
// TraiterEvenement in ascending order of the subscribers' addresses until one
// answers false. The subscribers are collected before any handler runs, so a
// handler may subscribe or unsubscribe (itself included): a subscriber that
// was only unsubscribed is still called by the current notification.
//
// The links are weak both ways: a subscriber that carries TLiensAbonne (every
// TObjetAbonne and TObjetEvent does) leaves its publishers when destroyed,
// and is skipped by a notification in progress; a publisher leaves its
// subscribers when destroyed, and a notification it was running stops. Any
// other object may subscribe, but must then unsubscribe before it is freed.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/evenements/association_event_id.h"
#include "base/evenements/liste_event_id.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {

class TObjetAbonnant;

struct IObjetAbonnant : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{2976B4CE-F0DA-4151-81AC-A00A6696ECA1}");
  // Adds ids to abonne's list (the all-events list is replaced, not extended).
  virtual void AjouterAbonne(TObject* abonne, const TypeListeEventId& ids) = 0;
  // Removes abonne; nothing when it is not subscribed.
  virtual void SupprimerAbonne(TObject* abonne) = 0;
  // A handler's exception ends the notification and reaches the caller.
  virtual void Notifier(TypeEventId id, void* donnees) = 0;
};

struct IObjetAbonne : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{08E95E7E-B296-47C2-8EA9-AFB8DAEB133F}");
  virtual void SAbonner(IObjetAbonnant* editeur, const TypeListeEventId& ids) = 0;
  virtual void SeDesabonner(IObjetAbonnant* editeur) = 0;
  // False stops the notification: the later subscribers are not called.
  virtual bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) = 0;
};

// The subscriber's side of the links: the publishers it is registered with.
// Its destructor leaves them; a subscriber whose own destructor must not be
// notified any more calls DetacherEditeurs first.
class TLiensAbonne {
 public:
  TLiensAbonne() = default;
  TLiensAbonne(const TLiensAbonne&) = delete;
  TLiensAbonne& operator=(const TLiensAbonne&) = delete;

 protected:
  virtual ~TLiensAbonne() { DetacherEditeurs(); }
  void DetacherEditeurs();

 private:
  friend class TObjetAbonnant;
  TObject* objet_ = nullptr;  // the subscriber's identity with its publishers
  std::vector<TObjetAbonnant*> editeurs_;
};

// A serialisable object; its subscriptions are not part of its state.
class TObjetAbonnant : public TObjetSerialisable, public virtual IObjetAbonnant {
 public:
  TQ_CLASSE_SERIALISABLE(TObjetAbonnant, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IObjetAbonnant)

  using TObjetSerialisable::TObjetSerialisable;
  // Subscribers are not told, only unlinked.
  ~TObjetAbonnant() override;

  void AjouterAbonne(TObject* abonne, const TypeListeEventId& ids) override;
  void SupprimerAbonne(TObject* abonne) override;
  void Notifier(TypeEventId id, void* donnees) override;

  // abonne's current list; empty when it is not subscribed.
  const TypeListeEventId& ListeAbonne(TObject* abonne) const;
  int NombreAbonnes() const { return association_ ? association_->NombreCouples() : 0; }

 private:
  friend class TLiensAbonne;
  struct Lien {
    TLiensAbonne* liens;   // none for a subscriber without links
    IObjetAbonne* direct;  // its own implementation, none when it has none
  };
  struct NotificationEnCours {
    struct Appel {
      TObject* abonne;  // nullptr once destroyed
      IObjetAbonne* direct;
    };
    std::vector<Appel> abonnes;
    bool editeurDetruit = false;
  };
  class GardeNotification;

  void Lier(TObject* abonne);
  void Delier(TObject* abonne);
  // Called by a subscriber's links while it is destroyed.
  void OublierAbonneDetruit(TObject* abonne);

  // Created on the first subscription.
  std::unique_ptr<TAssociationObjetTypeListeEventId> association_;
  // One entry per subscriber of the association.
  std::unordered_map<const TObject*, Lien> liens_;
  std::vector<NotificationEnCours*> enCours_;
};

// A pure subscriber.
class TObjetAbonne : public TObjetInterfacable, public virtual IObjetAbonne, public TLiensAbonne {
 public:
  TQ_CLASSE(TObjetAbonne, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IObjetAbonne)

  using TObjetInterfacable::TObjetInterfacable;
  ~TObjetAbonne() override { DetacherEditeurs(); }

  void SAbonner(IObjetAbonnant* editeur, const TypeListeEventId& ids) override {
    editeur->AjouterAbonne(this, ids);
  }
  void SeDesabonner(IObjetAbonnant* editeur) override { editeur->SupprimerAbonne(this); }
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override { return true; }
};

// An object that both publishes and subscribes.
class TObjetEvent : public TObjetAbonnant, public virtual IObjetAbonne, public TLiensAbonne {
 public:
  TQ_CLASSE_SERIALISABLE(TObjetEvent, TObjetAbonnant)
  TQ_INTERFACES(TObjetAbonnant, IObjetAbonne)

  using TObjetAbonnant::TObjetAbonnant;
  ~TObjetEvent() override { DetacherEditeurs(); }

  void SAbonner(IObjetAbonnant* editeur, const TypeListeEventId& ids) override {
    editeur->AjouterAbonne(this, ids);
  }
  void SeDesabonner(IObjetAbonnant* editeur) override { editeur->SupprimerAbonne(this); }
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override { return true; }
};

}  // namespace tq

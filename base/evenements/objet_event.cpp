/*
 * Keeps both ends of a subscription in step: the association and liens_ in the publisher,
 * editeurs_ in the subscriber's links. Subscribing and unsubscribing update the two sides
 * together, and the destructor of either end removes it from the other. Notifier works on a
 * snapshot that it registers in enCours_, which is how a destruction during a handler reaches the
 * loop that is running.
 */
#include "base/evenements/objet_event.h"

#include <algorithm>

namespace tq {
namespace {

void EnleverAbonne(std::vector<TObjetAbonnant*>& v, TObjetAbonnant* e) {
  if (auto it = std::find(v.begin(), v.end(), e); it != v.end()) v.erase(it);
}

}  // namespace

void TLiensAbonne::DetacherEditeurs() {
  std::vector<TObjetAbonnant*> editeurs;
  // Emptying the member first makes a second call harmless: the derived destructor detaches, then
  // the base destructor calls this again and finds no publisher.
  editeurs.swap(editeurs_);
  for (TObjetAbonnant* e : editeurs) e->OublierAbonneDetruit(objet_);
}

// Registers a notification with its publisher for as long as it runs, unless
// the publisher is destroyed meanwhile.
class TObjetAbonnant::GardeNotification {
 public:
  GardeNotification(TObjetAbonnant& editeur, NotificationEnCours& n) : editeur_(editeur), n_(n) {
    editeur_.enCours_.push_back(&n_);
  }
  ~GardeNotification() {
    // editeur_ dangles once the publisher is destroyed, so the flag, which lives in the
    // notification, must be read before touching it.
    if (n_.editeurDetruit) return;
    auto& v = editeur_.enCours_;
    v.erase(std::find(v.begin(), v.end(), &n_));
  }

 private:
  TObjetAbonnant& editeur_;
  NotificationEnCours& n_;
};

TObjetAbonnant::~TObjetAbonnant() {
  for (NotificationEnCours* n : enCours_) n->editeurDetruit = true;
  for (auto& [abonne, lien] : liens_)
    if (lien.liens) EnleverAbonne(lien.liens->editeurs_, this);
}

const TypeListeEventId& TObjetAbonnant::ListeAbonne(TObject* abonne) const {
  return association_ ? association_->ListeDe(abonne) : ListeEventIdVide();
}

void TObjetAbonnant::AjouterAbonne(TObject* abonne, const TypeListeEventId& ids) {
  if (!abonne) return;
  if (!association_) association_ = std::make_unique<TAssociationObjetTypeListeEventId>();
  const TypeListeEventId& actuelle = association_->ListeDe(abonne);
  // Taken before Associer, which may rewrite or remove the list that actuelle refers to.
  const bool etaitAbonne = !actuelle.EstVide();
  // A union that keeps the existing order; the all-events list is replaced.
  TypeListeEventId liste;
  // {3,5} plus {5,7} gives {3,5,7}; the all-events list plus {4} gives {4}, and plus an empty list
  // gives an empty one, which ends the subscription.
  if (!actuelle.EstTous()) liste = actuelle;
  for (TypeEventId id : ids.Ids)
    if (!liste.Contient(id)) liste.Ids.push_back(id);
  association_->Associer(abonne, liste);
  if (liste.EstVide() && etaitAbonne)
    Delier(abonne);
  else if (!liste.EstVide() && !etaitAbonne)
    Lier(abonne);
}

void TObjetAbonnant::SupprimerAbonne(TObject* abonne) {
  if (!association_ || !association_->ExisteClef(abonne)) return;
  association_->SupprimerClef(abonne);
  Delier(abonne);
}

void TObjetAbonnant::Lier(TObject* abonne) {
  TLiensAbonne* liens = dynamic_cast<TLiensAbonne*>(abonne);
  if (liens) {
    liens->objet_ = abonne;
    liens->editeurs_.push_back(this);
  }
  liens_[abonne] = {liens, dynamic_cast<IObjetAbonne*>(abonne)};
}

void TObjetAbonnant::Delier(TObject* abonne) {
  auto it = liens_.find(abonne);
  if (it == liens_.end()) return;
  if (it->second.liens) EnleverAbonne(it->second.liens->editeurs_, this);
  liens_.erase(it);
}

void TObjetAbonnant::OublierAbonneDetruit(TObject* abonne) {
  if (association_) association_->SupprimerClef(abonne);
  liens_.erase(abonne);
  // Entries are nulled, not erased, because Notifier may be iterating over this very vector
  // further up the stack.
  for (NotificationEnCours* n : enCours_)
    for (auto& appel : n->abonnes)
      if (appel.abonne == abonne) appel.abonne = nullptr;
}

void TObjetAbonnant::Notifier(TypeEventId id, void* donnees) {
  if (!association_ || association_->NombreCouples() == 0) return;
  NotificationEnCours n;
  n.abonnes.reserve(static_cast<size_t>(association_->NombreCouples()));
  association_->Parcourir([&](TObject* abonne, const TypeListeEventId& ids) {
    // at() relies on each pair of the association having its entry in liens_; Lier and Delier keep
    // the two matched.
    if (ids.EstTous() || ids.Contient(id)) n.abonnes.push_back({abonne, liens_.at(abonne).direct});
  });
  if (n.abonnes.empty()) return;

  GardeNotification garde(*this, n);
  // Bound by reference, so a null written during an earlier handler is seen here.
  for (const auto& [abonne, direct] : n.abonnes) {
    if (!abonne) continue;  // destroyed by an earlier handler
    bool continuer;
    // The subscriber's own implementation is called uncounted, so that a
    // subscriber nobody holds is not freed by the call.
    if (direct) {
      continuer = direct->TraiterEvenement(this, id, donnees);
    } else if (auto intf = Interroger<IObjetAbonne>(dynamic_cast<IInterface*>(abonne))) {
      continuer = intf->TraiterEvenement(this, id, donnees);
    } else {
      continue;
    }
    // n is local and outlives the publisher. Once editeurDetruit is set, no member may be used, so
    // the loop leaves at once.
    if (n.editeurDetruit || !continuer) return;
  }
}

}  // namespace tq

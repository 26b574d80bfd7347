#include "base/evenements/objet_event.h"

#include <algorithm>

namespace tq {

void TLiensAbonne::DetacherEditeurs() {
  std::vector<TObjetAbonnant*> editeurs;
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
  for (auto& [cle, a] : abonnes_) {
    if (!a.liens) continue;
    auto& e = a.liens->editeurs_;
    e.erase(std::find(e.begin(), e.end(), this));
  }
}

const TypeListeEventId& TObjetAbonnant::ListeAbonne(const TObject* abonne) const {
  auto it = abonnes_.find(reinterpret_cast<uintptr_t>(abonne));
  return it == abonnes_.end() ? ListeEventIdVide() : it->second.ids;
}

void TObjetAbonnant::AjouterAbonne(TObject* abonne, const TypeListeEventId& ids) {
  if (!abonne) return;
  auto it = abonnes_.find(reinterpret_cast<uintptr_t>(abonne));
  TypeListeEventId liste;
  if (it == abonnes_.end() || it->second.ids.EstTous()) {
    liste = ids;
  } else {
    liste = it->second.ids;
    for (TypeEventId id : ids.Ids)
      if (!liste.Contient(id)) liste.Ids.push_back(id);
  }
  if (liste.EstVide()) {
    if (it != abonnes_.end()) Retirer(it);
    return;
  }
  if (it != abonnes_.end()) {
    it->second.ids = std::move(liste);
    return;
  }
  TLiensAbonne* liens = dynamic_cast<TLiensAbonne*>(abonne);
  if (liens) {
    liens->objet_ = abonne;
    liens->editeurs_.push_back(this);
  }
  abonnes_.emplace(reinterpret_cast<uintptr_t>(abonne),
                   Abonnement{abonne, liens, dynamic_cast<IObjetAbonne*>(abonne), std::move(liste)});
}

void TObjetAbonnant::SupprimerAbonne(TObject* abonne) {
  auto it = abonnes_.find(reinterpret_cast<uintptr_t>(abonne));
  if (it != abonnes_.end()) Retirer(it);
}

void TObjetAbonnant::Retirer(std::map<uintptr_t, Abonnement>::iterator it) {
  if (TLiensAbonne* liens = it->second.liens) {
    auto& e = liens->editeurs_;
    e.erase(std::find(e.begin(), e.end(), this));
  }
  abonnes_.erase(it);
}

void TObjetAbonnant::OublierAbonneDetruit(TObject* abonne) {
  abonnes_.erase(reinterpret_cast<uintptr_t>(abonne));
  for (NotificationEnCours* n : enCours_)
    for (auto& appel : n->abonnes)
      if (appel.abonne == abonne) appel.abonne = nullptr;
}

void TObjetAbonnant::Notifier(TypeEventId id, void* donnees) {
  if (abonnes_.empty()) return;
  NotificationEnCours n;
  n.abonnes.reserve(abonnes_.size());
  for (const auto& [cle, a] : abonnes_)
    if (a.ids.EstTous() || a.ids.Contient(id)) n.abonnes.push_back({a.abonne, a.direct});
  if (n.abonnes.empty()) return;

  GardeNotification garde(*this, n);
  for (size_t i = 0; i < n.abonnes.size(); ++i) {
    const auto [abonne, direct] = n.abonnes[i];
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
    if (n.editeurDetruit || !continuer) return;
  }
}

}  // namespace tq

/*
 * Queues orders and sends them in batches: adding an order may trigger a send, and each send takes
 * from the front, so orders leave in the order they came.
 */
#include "net/ordres/notifiant_reseau.h"

#include <memory>

#include "net/ordres/commande_composee.h"
#include "net/ordres/comportements.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"

namespace tq {

TNetNotifiantReseau::TNetNotifiantReseau(int32_t seuil, int32_t taillePaquet) {
  // The threshold goes first because SetTaillePaquet refuses a size above seuil_, which is still 0
  // at this point.
  SetSeuil(seuil);
  SetTaillePaquet(taillePaquet);
}

TNetNotifiantReseau::~TNetNotifiantReseau() {
  for (TOrdreReseau* o : file_) delete o;
}

void TNetNotifiantReseau::SetSeuil(int32_t n) {
  if (n <= 0) return;
  seuil_ = n;
  if (n < taillePaquet_) SetTaillePaquet(n);
}

void TNetNotifiantReseau::SetTaillePaquet(int32_t n) {
  if (n > 0 && n <= seuil_) taillePaquet_ = n;
}

void TNetNotifiantReseau::AjouterNotification(TOrdreReseau* ordre) {
  if (!ordre) return;
  ordre->SetTemporaire(false);
  file_.push_back(ordre);
  // With a threshold of 10 and batches of 4, the tenth order sends four and leaves six, so four
  // more trigger the next batch.
  if (Nombre() >= seuil_) Envoyer(taillePaquet_);
}

void TNetNotifiantReseau::Envoyer(int32_t n) {
  if (file_.empty()) return;
  if (n == 1) {
    std::unique_ptr<TOrdreReseau> ordre(file_.front());
    file_.pop_front();
    ordre->Traiter(TComportementAsynchrone::ClasseStatique(), 0);
    return;
  }
  std::unique_ptr<TNotificationsReseau> paquet(
      Nouveau<TNotificationsReseau>(TGestionnaireInterlocuteurs::GetInterlocuteurNotifications()));
  paquet->SetTemporaire(false);
  for (int32_t deplaces = 0; (n <= 0 || deplaces < n) && !file_.empty(); ++deplaces) {
    TOrdreReseau* o = file_.front();
    file_.pop_front();
    paquet->Ajouter(o);
  }
  paquet->Traiter(TComportementAsynchrone::ClasseStatique(), 0);
}

}  // namespace tq

// TNetNotifiantReseau: the queue that groups the notifications of a base
// into batches. Orders wait, oldest first, until the queue reaches its
// threshold (then one batch of TaillePaquet orders goes) or a group of
// changes ends (then every order goes). Each batch is sent without waiting;
// a batch of one order is that order alone.
//
// The base that creates the queue owns it. Main thread only.
#pragma once

#include <cstdint>
#include <deque>

namespace tq {

class TOrdreReseau;

class TNetNotifiantReseau {
 public:
  // Both start at 0: a value <= 0 leaves 0.
  TNetNotifiantReseau(int32_t seuil, int32_t taillePaquet);
  // Frees the orders still queued.
  ~TNetNotifiantReseau();
  TNetNotifiantReseau(const TNetNotifiantReseau&) = delete;
  TNetNotifiantReseau& operator=(const TNetNotifiantReseau&) = delete;

  int32_t Seuil() const { return seuil_; }
  int32_t TaillePaquet() const { return taillePaquet_; }
  int32_t Nombre() const { return static_cast<int32_t>(file_.size()); }
  // Ignored for n <= 0; lowers the batch size to n when it is above.
  void SetSeuil(int32_t n);
  // Taken only for 0 < n <= the threshold.
  void SetTaillePaquet(int32_t n);

  // The queue owns ordre from then on (it leaves its collector); sends a
  // batch once the queue holds Seuil orders.
  void AjouterNotification(TOrdreReseau* ordre);
  // Sends the n oldest orders (0: all), each batch freed once processed.
  void Envoyer(int32_t n);
  void DebutGroupe() {}
  // Sends every queued order.
  void FinGroupe() { Envoyer(0); }

 private:
  std::deque<TOrdreReseau*> file_;
  int32_t seuil_ = 0;
  int32_t taillePaquet_ = 0;
};

}  // namespace tq

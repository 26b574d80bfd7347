// Composed commands: a list of orders that travels and runs as one. The
// command owns its orders. TNotificationsReseau is the batch of
// notifications that the notification queue sends.
#pragma once

#include <vector>

#include "net/ordres/ordre_reseau.h"

namespace tq {

// What the orders of a composed command hold besides orders (the values of
// a parameter change: the replica's classes, registered at start-up) is
// admitted inside it, each order narrowing it further to what it holds; an
// object the command holds itself must still be an order.
void AdmettreDansCommandesComposees(TClasse classe);

class TCommandeReseauComposee : public TCommandeReseau {
 public:
  TQ_CLASSE_ORDRE(TCommandeReseauComposee, TCommandeReseau)
  // The virtual constructor: AttendReponse false.
  explicit TCommandeReseauComposee(TInterlocuteur* interlocuteur) : TCommandeReseau(interlocuteur) {}
  TCommandeReseauComposee(bool attendReponse, TInterlocuteur* interlocuteur);
  // Frees the orders.
  ~TCommandeReseauComposee() override;

  // The command owns ordre from then on (it leaves its collector).
  void Ajouter(TOrdreReseau* ordre);
  const std::vector<TOrdreReseau*>& Ordres() const { return ordres_; }

  // Each order in turn, executed here; their results are dropped.
  Ref<IResultat> Executer() override;
  // The inherited part, the number of orders, each order with its header.
  void EcrireParametres(IFormatter* formatter, TClasseFormat format) override;
  // A new list: a count beyond what the stream holds, or an object that is
  // not an order, raises EFluxEndommage.
  void LireParametres(IFormatter* formatter, TClasseFormat format) override;
  // The answer is the header alone.
  void EcrireResultat(IFormatter*, TClasseFormat) override {}
  void LireResultat(IFormatter*, TClasseFormat) override {}

 private:
  void ViderOrdres();
  std::vector<TOrdreReseau*> ordres_;
};

class TNotificationsReseau : public TCommandeReseauComposee, public virtual INotificationReseau {
 public:
  TQ_CLASSE_ORDRE(TNotificationsReseau, TCommandeReseauComposee)
  TQ_INTERFACES(TCommandeReseauComposee, INotificationReseau)
  explicit TNotificationsReseau(TInterlocuteur* interlocuteur) : TCommandeReseauComposee(false, interlocuteur) {}
};

}  // namespace tq

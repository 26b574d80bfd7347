// The application object's subscription to the verifiables service.
#include "base/verification/service_verifiables.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq {

TApplicationDBQuorv::TApplicationDBQuorv() { TSingletonVerifiables::AjouterAbonne(this, ListeEventIdTous()); }

// Ends the subscription made in the constructor, so that the service keeps no pointer to a
// destroyed application.
TApplicationDBQuorv::~TApplicationDBQuorv() { TSingletonVerifiables::SupprimerAbonne(this); }

bool TApplicationDBQuorv::TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) {
  auto* service = dynamic_cast<TServiceVerifiables*>(emetteur);
  // Events from any other emitter, or from a service object that is not the current one, go to the
  // inherited handling.
  if (!service || service != TSingletonVerifiables::Service(false)) return TApplicationQuorv::TraiterEvenement(emetteur, id, donnees);
  // For this event, donnees carries the TErreur.
  if (id == EvenementErreursVerification())
    TraiterErreurVerification(static_cast<IVerifiable*>(service), static_cast<TErreur*>(donnees));
  else
    TraiterEvenementVerifiables(static_cast<IServiceQuorv*>(service));
  return true;
}

}  // namespace tq

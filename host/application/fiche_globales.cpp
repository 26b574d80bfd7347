/*
 * Carries the modified state of a work session over to the file object of its base. The subscriber
 * receives the session's event, recovers the session from the sender and reaches the base through
 * it.
 */
#include "host/application/fiche_globales.h"

#include "base/evenements/objet_event.h"
#include "model/base/sup_net_base.h"
#include "replica/base/application_netlib.h"
#include "replica/base/session_de_travail.h"

namespace tq {

class TFicheGlobales::TAbonneSessions : public TObjetAbonne {
 public:
  TAbonneSessions() : TObjetAbonne(nullptr, false) {}
  // The file object's modified flag becomes the session's; always true.
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override {
    if (id != TNetSessionDeTravail::EventSession()) return true;
    auto* session = dynamic_cast<TNetSessionDeTravail*>(emetteur);
    // A sender that is no session, or a base without a model base, changes nothing.
    if (TSupNetBase* base = session ? BaseModeleDe(session->GetBase()) : nullptr)
      base->Fichier().Modifie = session->EstModifiee();
    return true;
  }
};

TFicheGlobales::TFicheGlobales() : abonne_(std::make_unique<TAbonneSessions>()) {
  if (ExisteNetBaseApplication(0)) Abonner(GetNetBaseApplication(0));
}

// Defined here because unique_ptr needs the complete TAbonneSessions to delete it.
TFicheGlobales::~TFicheGlobales() = default;

void TFicheGlobales::Abonner(TNetBase* base) {
  if (base) abonne_->SAbonner(base->GetSessionDeTravail(), {TNetSessionDeTravail::EventSession()});
}

TObjetAbonne& TFicheGlobales::Abonne() { return *abonne_; }

}  // namespace tq

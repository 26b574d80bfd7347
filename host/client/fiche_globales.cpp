/*
 * Keeps the modified flag of the open base's file in step with the work session and works out the
 * delay to the weekly closing. A session event reaches the private subscriber, which hands it to
 * the module, and the module rereads the flag from the session that sent it. The free functions at
 * the end act on base 0's session directly, without going through the module. Wherever base 0 is
 * needed it may not exist, and the call then does nothing.
 */
#include "host/client/fiche_globales.h"

#include <algorithm>
#include <cmath>

#include "base/domaines/calendrier.h"
#include "base/evenements/objet_event.h"
#include "model/base/sup_net_base.h"
#include "replica/base/application_netlib.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/session_de_travail.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

// The module's subscriber: every event goes to the module.
class TAbonneFicheGlobales : public TObjetAbonne {
 public:
  // Holds a plain reference to the module, which creates this object in its constructor and
  // deletes it in its destructor, so the reference never outlives its target.
  explicit TAbonneFicheGlobales(TFicheGlobales& fiche) : TObjetAbonne(nullptr, false), fiche_(fiche) {}
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override {
    return fiche_.TraiterEvenement(emetteur, id, donnees);
  }

 private:
  TFicheGlobales& fiche_;
};

TNetSessionDeTravail* SessionBase0() {
  return ExisteNetBaseApplication(0) ? GetNetBaseApplication(0)->GetSessionDeTravail() : nullptr;
}

}  // namespace

TFicheGlobales::TFicheGlobales() : abonne_(new TAbonneFicheGlobales(*this)) { SuivreBase(); }

TFicheGlobales::~TFicheGlobales() { delete abonne_; }

void TFicheGlobales::SuivreBase() {
  TNetSessionDeTravail* session = SessionBase0();
  if (!session) return;
  abonne_->SAbonner(session, {TNetSessionDeTravail::EventSession()});
  // Events only tell of later changes, so the present flag is copied once here.
  fichier_.Modifie = session->EstModifiee();
}

void TFicheGlobales::SuivreBase(TNetBase* base) {
  // Unlike the overload above, this leaves the flag alone until the session's next event.
  if (base) abonne_->SAbonner(base->GetSessionDeTravail(), {TNetSessionDeTravail::EventSession()});
}

bool TFicheGlobales::TraiterEvenement(TObject* emetteur, TypeEventId id, void*) {
  if (id != TNetSessionDeTravail::EventSession()) return true;
  // The flag comes from the emitter, not from base 0: with several sessions followed, the last one
  // to send an event decides.
  if (Ref<ISessionDeTravail> session = Interroger<ISessionDeTravail>(dynamic_cast<IInterface*>(emetteur)))
    fichier_.Modifie = session->EstModifiee();
  return true;
}

void TFicheGlobales::FichierKrwCharge() {
  if (SurFichierCharge) SurFichierCharge();
}

void TFicheGlobales::FichierKrwNomFichier() {
  if (SurNomFichier) SurNomFichier();
}

TDateTime TFicheGlobales::GetDateProchaineCloture(TDateTime premiereDate, TDateTime maintenant) {
  // The next week is the current number plus one, so week 3 gives the first day of week 4; the
  // floor of 1 covers a present moment before the calendar starts.
  const int semaine = std::max(1, TMethodesCalendrier::NumeroSemaine(false, TDateDebut{premiereDate}, maintenant) + 1);
  return std::floor(TJourTQ::GetDateJourSemaine(1, semaine, std::floor(premiereDate)));
}

int64_t TFicheGlobales::DelaiClotureAuto(TDateTime premiereDate, TDateTime maintenant) {
  const TDateTime reste = GetDateProchaineCloture(premiereDate, maintenant) - maintenant;
  // Dates count in days, hence the product. From Sunday 18:00 to Monday 00:00 is 0.25 day,
  // 21600000 ms, and the added hour makes 25200000.
  return std::llround(reste * static_cast<double>(MillisecondesParJour)) + 3600000;
}

void TFicheGlobales::ProgrammerClotureAuto() {
  auto* base = dynamic_cast<TSupNetBase*>(BaseCouranteExistante());
  // Without a base or its calendar the previous delay stays, 400 until a first calculation.
  if (!base || !base->ParametresTemps()) return;
  delaiCloture_ = DelaiClotureAuto(base->ParametresTemps()->PremiereDate(), Maintenant());
}

int32_t MarquerBaseModifiee(int32_t code) {
  // The code goes back unchanged, with or without a base 0.
  if (TNetSessionDeTravail* session = SessionBase0()) session->MarquerModifiee();
  return code;
}

void MarquerBaseNonModifiee() {
  if (TNetSessionDeTravail* session = SessionBase0()) session->MarquerEnregistree();
}

void InstallerMarquageBaseModifiee(bool installer) {
  InstallerPostTraitementOrdreModification(installer ? &MarquerBaseModifiee : nullptr);
}

}  // namespace tq

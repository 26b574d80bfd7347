/*
 * Sends orders to a peer through the communicant, and keeps the process-wide slots that say which
 * interlocutor to use. Both sending methods test the connection first, then pass on the peer's
 * address, the order and the authorisations. The slots sit in one static structure reached through
 * Emplacements, which registers the registry for finalisation at first use. Finaliser empties them
 * and clears that registration mark.
 */
#include "net/ordres/interlocuteurs.h"

#include "base/core/format.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/ordre_reseau.h"

namespace tq {

TQ_RESSOURCE(Interlocuteur, RS_NonConnecte, "L'ordre %s n'est pas envoyé : la connexion au serveur n'est pas active.");
TQ_RESSOURCE(Interlocuteur, RS_EnvoiRefuse, "L'ordre %s n'a pas pu être envoyé (code %d).");

// ------------------------------------------------------- TInterlocuteurReseau

TInterlocuteurReseau::~TInterlocuteurReseau() { communiquant_.Vider(); }

// Without a communicant the answer is false, which is what lets the sending methods use
// communiquant_ without testing it again.
bool TInterlocuteurReseau::EstConnecte() { return communiquant_ && communiquant_->EstTcpActif(); }

bool TInterlocuteurReseau::EstModeExclusif() { return communiquant_ && communiquant_->EstModeSessionTcp(); }

Ref<IResultat> TInterlocuteurReseau::TraiterSynchrone(TOrdreReseau* ordre, int32_t autorisations) {
  // The order is not executed here as a fallback; the caller has to look at the result to learn
  // that nothing was sent.
  if (!EstConnecte())
    return Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(Interlocuteur_RS_NonConnecte), {ordre->ClassName()})));
  return communiquant_->EnvoyerOrdreReseauSynchrone(GetInfosEchange(), ordre, autorisations);
}

Ref<IResultat> TInterlocuteurReseau::TraiterAsynchrone(TOrdreReseau* ordre, int32_t autorisations) {
  if (!EstConnecte())
    return Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(Interlocuteur_RS_NonConnecte), {ordre->ClassName()})));
  // A non-zero code becomes an error result that quotes it. Zero gives the empty result, which
  // says only that the order was sent.
  if (int32_t r = communiquant_->EnvoyerOrdreReseauAsynchrone(GetInfosEchange(), ordre, autorisations); r != 0)
    return Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(Interlocuteur_RS_EnvoiRefuse), {ordre->ClassName(), r})));
  return {};
}

TypeInfosEchange TInterlocuteurServeur::GetInfosEchange() {
  // Zeroed first, so the fields not set below travel as 0.
  TypeInfosEchange infos{};
  infos.Ident = numero_;
  infos.Genre = GIE_Connexion;
  return infos;
}

// ------------------------------------------------ TGestionnaireInterlocuteurs

namespace {

struct TEmplacements {
  TInterlocuteurLocal* Local = nullptr;
  TInterlocuteur* Notifications = nullptr;
  TInterlocuteur* Autre = nullptr;
  TInterlocuteurServeur* Serveur = nullptr;
  TInterlocuteurServeur* ServeurBis = nullptr;
  bool Inscrit = false;
};

TEmplacements& Emplacements() {
  static TEmplacements e;
  if (!e.Inscrit) {
    // Marked before the registration call, so that a nested use of the slots would not register a
    // second time.
    e.Inscrit = true;
    TGestionnaireInterlocuteurs::AjouterAFinaliser();
  }
  return e;
}

// Empties the caller's pointer before freeing the object, so code run by the freeing finds no
// pointer to it there. A null pointer is accepted.
void Liberer(TInterlocuteur*& i) {
  if (TInterlocuteur* o = std::exchange(i, nullptr)) o->Liberer();
}

// The local interlocutor exists from the start of the program.
const bool gLocalCree = (TGestionnaireInterlocuteurs::GetInterlocuteurLocal(), true);

}  // namespace

TInterlocuteurLocal* TGestionnaireInterlocuteurs::GetInterlocuteurLocal() {
  TEmplacements& e = Emplacements();
  // Made on demand, so it exists again if asked for after Finaliser.
  if (!e.Local) e.Local = Nouveau<TInterlocuteurLocal>();
  return e.Local;
}

TInterlocuteurServeur* TGestionnaireInterlocuteurs::GetInterlocuteurServeur() { return Emplacements().Serveur; }
void TGestionnaireInterlocuteurs::SetInterlocuteurServeur(TInterlocuteurServeur* i) { Emplacements().Serveur = i; }
TInterlocuteurServeur* TGestionnaireInterlocuteurs::GetInterlocuteurServeurBis() { return Emplacements().ServeurBis; }
void TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(TInterlocuteurServeur* i) { Emplacements().ServeurBis = i; }
TInterlocuteur* TGestionnaireInterlocuteurs::GetInterlocuteurNotifications() { return Emplacements().Notifications; }
TInterlocuteur* TGestionnaireInterlocuteurs::GetInterlocuteurAutre() { return Emplacements().Autre; }

TInterlocuteur* TGestionnaireInterlocuteurs::InterlocuteurParDefaut() {
  TInterlocuteurServeur* s = Emplacements().Serveur;
  // Only exclusive mode diverts orders to the local interlocutor. A server that is merely
  // disconnected is still returned, and sending through it gives an error result.
  if (!s || s->EstModeExclusif()) return GetInterlocuteurLocal();
  return s;
}

TInterlocuteur* TGestionnaireInterlocuteurs::InterlocuteurServeurActif() {
  TEmplacements& e = Emplacements();
  // The first server is returned without testing its connection, so with both disconnected the
  // caller still gets the first.
  if (e.Serveur && e.ServeurBis) return e.ServeurBis->EstConnecte() ? e.ServeurBis : e.Serveur;
  if (e.ServeurBis) return e.ServeurBis;
  if (e.Serveur) return e.Serveur;
  return GetInterlocuteurLocal();
}

void TGestionnaireInterlocuteurs::Finaliser() {
  TEmplacements& e = Emplacements();
  // These three slots have derived pointer types, which cannot bind to the TInterlocuteur*& that
  // Liberer takes, hence the local copies. The exchange also clears all three slots before
  // anything is freed.
  TInterlocuteur* local = std::exchange(e.Local, nullptr);
  TInterlocuteur* serveur = std::exchange(e.Serveur, nullptr);
  TInterlocuteur* bis = std::exchange(e.ServeurBis, nullptr);
  Liberer(local);
  Liberer(e.Notifications);
  Liberer(e.Autre);
  Liberer(serveur);
  // One object installed in both server slots is freed once.
  if (bis != serveur) Liberer(bis);
  // The next use of the slots registers again, so that an interlocutor made after this point is
  // finalised too.
  e.Inscrit = false;
}

}  // namespace tq

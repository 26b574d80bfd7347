/*
 * Holds the client's connection state and tells the outside about its changes. SetEtatClient
 * traces a change, stores it and calls ActualiserMenus, which derives the status text and passes
 * it to systemd, the observer and the journal. A separate change flag lets a polling caller learn
 * of the change once through GetEtatClientChange. The connected user and the lock are kept
 * together by SetUtilisateurConnecte.
 */
#include "host/client/ecran_client_nouveau.h"

#include "base/core/format.h"
#include "base/journal/journal_evenements.h"
#include "base/systeme/registre.h"
#include "base/traduction/dictionnaire.h"
#include "base/text/conversion.h"
#include "net/protocole/trace_simple.h"
#include "platform/service/service_nt.h"

namespace tq {

TQ_RESSOURCE(EcranClientNouveau, RS_EnteteTrace, "Traces des changements d'état :");

namespace {

// Indexed by the numeric value of TypeEtatClient, so a state added or moved there must be added or
// moved here: 0 is the first name, 30 the last, "EnEdition".
constexpr const char* kNomsEtats[] = {
    "SuspendreRechercheControleur", "RechercheControleurSuspendue", "DeconnecteDuControleur",
    "EnRechercheDuControleur", "ControleurTrouve", "EnCoursDeConnexionAuControleur", "ConnecteAuControleur",
    "ConnexionControleurPrete", "PretAChargerPlanning", "DeconnecteDuServeur", "DelogueDuControleur",
    "ALoguerAuControleur", "EnCoursDeSaisieDuLoginControleur", "LoginControleurSaisi",
    "EnCoursDeLoginAuControleur", "LoginControleurAccepte", "LogueAuControleur", "ADeloguer",
    "EnCoursDeDelogin", "Delogue", "ServeurSelectionne", "EnCoursDeConnexionAuServeur", "ConnecteAuServeur",
    "ConnexionServeurPrete", "EnCoursDeSaisieDuLogin", "LoginSaisi", "EnCoursDeLogin", "Logue",
    "EnCoursDeChargementBase", "BaseChargee", "EnEdition"};

}  // namespace

std::string GetNomEtatClient(TypeEtatClient etat) {
  // As size_t a negative value becomes very large, so the one comparison catches both ends.
  const auto i = static_cast<size_t>(etat);
  return i < std::size(kNomsEtats) ? kNomsEtats[i] : "? ? ? ? ? ? ?";
}

TTraceSimple& TraceEtatsClient() {
  // Never freed: the window's last changes may come late at exit.
  static TTraceSimple* trace = [] {
    auto* t = new TTraceSimple("EtatsClient", false, 0, true, {});
    return t;
  }();
  return *trace;
}

void ActiverTraceEtatsClientDepuisRegistre() {
  TRegistre registre;
  registre.SetRacine("Software\\Quorv Mentorade\\Traces");
  TTraceSimple& t = TraceEtatsClient();
  t.SetFichier(CheminTraceProgramme("Etats.traces"));
  // The level comes from the machine's registry settings, 0 when the entry is absent.
  t.Activer(registre.LireEntierMachine("EtatsClient", 0));
  t.TracerSelonNiveau(ChargerRessource(EcranClientNouveau_RS_EnteteTrace), 1);
}

TEcranClientNouveau::TEcranClientNouveau() { ActiverTraceEtatsClientDepuisRegistre(); }

TEcranClientNouveau::~TEcranClientNouveau() = default;

void TEcranClientNouveau::SetEtatClient(TypeEtatClient etat) {
  // Setting the same state again has no effect at all; ForcerChangementEtatClient is the way to
  // raise the flag without a new state.
  if (etat == etat_) return;
  // Traced before the assignment, while etat_ still holds the state being left.
  TraceEtatsClient().TracerFormat("de %s à %s", {GetNomEtatClient(etat_), GetNomEtatClient(etat)}, 1);
  etat_ = etat;
  change_ = true;
  ActualiserMenus();
}

// Reading clears the flag, so a second call without a new change gives false.
bool TEcranClientNouveau::GetEtatClientChange() {
  const bool c = change_;
  change_ = false;
  return c;
}

void TEcranClientNouveau::ForcerChangementEtatClient() {
  TraceEtatsClient().TracerSelonNiveau("ForcerChangementEtatClient ()", 1);
  change_ = true;
}

std::string TEcranClientNouveau::TexteStatut() const {
  // The limits below are positions in kNomsEtats: 0 to 2 is a suspended search, 3 to 6 the search
  // for the controller, 9, 20 and 21 the search for the server. What remains, 7, 8 and 10 to 19,
  // gets the controller text at the end.
  const int e = static_cast<int>(etat_);
  if (e <= 2) return TraduireDefaut("TqServeurPrincipalNouveauRechercherSuspendue");
  if (e <= 6) return TraduireDefaut("TqServeurPrincipalNouveaurecherche");
  if (e == 9 || e == 20 || e == 21) return TraduireDefaut("EcrClientNouveauRechercheServeur");
  if (e >= 22) {
    // Without a serveurActif_ callback the server counts as stopped.
    if (serveurActif_ && serveurActif_())
      return TraduireDefaut("EcrVrexPrincipalBasePubliee") + " " + (nomUtilisateur_ ? nomUtilisateur_() : std::string());
    return TraduireDefaut("EcrHttpPrincipalServiceArrete");
  }
  return TraduireDefaut("EcrParametresServeurConnecteControleur");
}

void TEcranClientNouveau::ActualiserMenus() {
  // Out of any connection the window locks: the connected user and the
  // login sent go.
  if (etat_ <= TypeEtatClient::DeconnecteDuControleur && utilisateur_) {
    SetUtilisateurConnecte(nullptr);
    LoginEnvoye = false;
  }
  std::string statut = TexteStatut();
  // As a service, every state goes to systemd with the status text.
  if (modeService_ && (statut != statut_ || etat_ != etatNotifie_)) {
    etatNotifie_ = etat_;
    // The program's texts are in code page 1252, while systemd expects UTF-8.
    NotifierSystemd("STATUS=" + Cp1252VersUtf8(statut) + " (" + GetNomEtatClient(etat_) + ")");
  }
  // Several states share one text. Going from 3 to 4 still informs systemd above, but stops here,
  // so the observer and the journal see only changes of text.
  if (statut == statut_) return;
  statut_ = std::move(statut);
  if (observateur_) observateur_(statut_);
  // The program's journal keeps it (never created for it).
  if (TSingletonJournalEvenements::Existe()) {
    TJournalEvenements* j = TSingletonJournalEvenements::Instance();
    // The category is declared on first use, before the event that needs it.
    if (!j->Categorie("EtatsClient")) j->DeclarerCategorie("EtatsClient", "Connexion");
    j->AjouterEvenement("EtatsClient", ChargerRessource(I_JournalEvenements_RS_PrioriteInfo), statut_,
                        GetNomEtatClient(etat_), 1);
  }
}

// Null means nobody is connected: the user is dropped and the window locked in one step, so the
// two cannot disagree.
void TEcranClientNouveau::SetUtilisateurConnecte(const TypeUtilisateur* utilisateur) {
  if (utilisateur)
    utilisateur_ = *utilisateur;
  else
    utilisateur_.reset();
  verrouille_ = utilisateur == nullptr;
}

TypeIdentifiantCrypte TEcranClientNouveau::GetIdentiteUtilisateurConnecte() const {
  return utilisateur_ ? utilisateur_->Identifiant : TypeIdentifiantCrypte{};
}

}  // namespace tq

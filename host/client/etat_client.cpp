// The network-client module's handlers of both clients' events and the
// client-connection state machine.
#include <cstdio>
#include <cstring>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/journal/journal_evenements.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/traduction/dictionnaire.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/fiche_net_client.h"
#include "host/client/parametres_connexion.h"
#include "host/http/outils_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/gestionnaire_fichier.h"
#include "model/base/sup_net_base.h"
#include "model/entities/correction_cours.h"
#include "model/entities/visibilite.h"
#include "model/entities/visibilite_eleves.h"
#include "model/walks/totaux_occupation.h"
#include "model/walks/autorisation_edition.h"
#include "net/client/etat_connexion.h"
#include "net/commun/octets.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/transport/communication_tcp.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "replica/base/commandes_modification.h"
#include "services/framework/connexion_services.h"

namespace tq {

namespace {

// The longer delay goes with refused logins, blacklisting and a refused host; the shorter one with
// version warnings and the other disconnection causes.
constexpr int kDelaiRefus = 10000;
constexpr int kDelaiAvertissement = 5000;

void MessageEtatClient(const std::string& texte, const std::string& titre, int delai) {
  AfficherMessageAvecDelai(texte, titre, delai, TGenreMessage::Information, kBoutonsFermer);
}

// The journal keeps why the program ends or stays suspended.
void JournaliserEtatClient(const std::string& texte, bool erreur) {
  // Without a journal the text is dropped quietly, so handlers may call this at any moment of the
  // program's life.
  if (!TSingletonJournalEvenements::Existe()) return;
  TJournalEvenements* j = TSingletonJournalEvenements::Instance();
  // The category is declared on first use, so no start-up code has to run before the first entry.
  if (!j->Categorie("EtatsClient")) j->DeclarerCategorie("EtatsClient", "Connexion");
  j->AjouterEvenement("EtatsClient",
                      ChargerRessource(erreur ? I_JournalEvenements_RS_PrioriteErreur : I_JournalEvenements_RS_PrioriteInfo),
                      texte, "", 1);
}

// Gives the translated wording for a socket event; a value outside the six named here gets the
// unknown-error text.
std::string TexteErreurSocket(TEvenementErreurSocket e) {
  switch (e) {
    case eeGeneral: return TraduireDefaut("VclCommTcpErreurGenerale");
    case eeSend: return TraduireDefaut("VclCommTcpErreurEnvoi");
    case eeReceive: return TraduireDefaut("VclCommTcpErreurLecture");
    case eeConnect: return TraduireDefaut("VclCommTcpErreurConnexion");
    case eeDisconnect: return TraduireDefaut("VclCommTcpErreurFermetureConnexion");
    case eeAccept: return TraduireDefaut("VclCommTcpErreurAcceptationConnexion");
    default: return TraduireDefaut("VclCommTcpErreurInconnue");
  }
}

// A login whose user has no profile on the planning.
std::string TexteGroupeInconnu(const TypeIdentifiantCrypte& identifiant) {
  // The profile's name is looked up from the current server number, so callers must build this
  // text before they reset that number to 0.
  return Formater(TraduireDefaut("EcrLicencesGroupeInconnu1"),
                  {DecrypterIdentifiant(identifiant), BaseUtilisateurs().GetNomProfilServeur(NumeroServeurCourant())}) +
         "\r\n" + TraduireDefaut("EcrLicencesGroupeInconnu2");
}

}  // namespace

// ---------------------------------------------------------------- wiring

void TFicheNetClient::BrancherClient(TWzClient& c, bool controleur) {
  // Both clients share this wiring. The flag controleur is captured by value in the handlers that
  // need it, so one method serves both roads and picks the blocks, dates and texts of its side.
  c.SurRequeteActivationTcp = [](TWzClientServeur&) { return true; };
  c.OnVerifierVersionServeur = [this, controleur](const TypeVersion& v) { return VerifierVersionServeur(v, controleur); };
  c.DeconnexionApplicatif = [this, controleur](TWzClientServeur&, int32_t, TypeModeDeconnexionApplicatif cause,
                                               TDateTime jours) { SurDeconnexionApplicatif(controleur, cause, jours); };
  c.SurReponseLogin = [this, controleur](int32_t, uint32_t, TypeStatutConnection s, TypeResultatReponseLogin r) {
    controleur ? SurReponseLoginControleur(s, r) : SurReponseLoginDonnees(s, r);
  };
  // The socket handler hangs on the TCP object itself, so it is attached only if that object
  // already exists when the wiring runs.
  if (c.GetTcp())
    c.GetTcp()->SurErreurSocket = [this, controleur](TCommunicationTcp&, TEvenementErreurSocket e, int& code) {
      SurErreurSocket(controleur, e, code);
    };
}

// Most handlers here just record a state; the work that follows from it is done by
// TraiterEtatClient on a later call. The lambdas hold this, so the object must outlive any event
// the two clients can still raise.
void TFicheNetClient::BrancherEvenements() {
  BrancherClient(clientLicences_, true);
  BrancherClient(clientDonnees_, false);

  TWzClientLicences& l = clientLicences_;
  l.SurActivationUdp = [this](TWzClientServeur&) { timerRecherche_.SetEnabled(true); };
  l.SurActivationTcp = [this](TWzClientServeur&) {
    timerRecherche_.SetEnabled(true);
    SetEtat(4);
  };
  l.SurConnexionServeur = [this](TWzClientServeur&, int32_t, int32_t) { SetEtat(6); };
  l.SurCommunicationPrete = [this](TWzClientServeur&, int32_t ident) {
    // The number is stored before state 7 is announced, since the step of state 7 starts sending
    // requests.
    interlocuteurLicences_->SetNumero(static_cast<uint32_t>(ident));
    SetEtat(7);
  };
  l.SurDeconnexionServeur = [this](TWzClientServeur&, int32_t, int32_t) {
    // States 0 and 1 mean suspended on purpose. Step 0 deactivates the client while the state is
    // still 0, so the disconnection this may raise does not restart the search.
    if (Etat() > 1) SetEtat(2);
  };
  l.SurChangementProfilsServeurs = [this](TypeGenreModif genre, uint32_t numero) {
    // A planning named that becomes active is tried again.
    if (genre != 1 || !front_ || !ecran_ || front_->NomPlanningTexte().empty()) return;
    TBaseUtilisateurs& b = BaseUtilisateurs();
    // ChercherProfilServeur must succeed first: ProfilServeur() is then read as the profile it
    // found. Forcing the flag makes the step of the current state run again, so state 8 tries to
    // open the planning once more.
    if (b.ChercherProfilServeur(numero) && b.ProfilServeur()->Nom.Texte() == front_->NomPlanningTexte() &&
        b.ProfilServeur()->Publie)
      ecran_->ForcerChangementEtatClient();
  };

  TWzClientDonnees& d = clientDonnees_;
  d.SurConnexionServeur = [this](TWzClientServeur&, int32_t, int32_t) { SetEtat(22); };
  // No state is set here, unlike on the controller's side: the data road reaches state 23 when the
  // host record arrives.
  d.SurCommunicationPrete = [this](TWzClientServeur&, int32_t ident) {
    interlocuteurDonnees_->SetNumero(static_cast<uint32_t>(ident));
  };
  d.SurReceptionHostServeur = [this](TWzClient&, int32_t, const TypeEnvoiHostServeur&) {
    return SurReceptionHostServeur(true);
  };
  d.SurDeconnexionServeur = [this](TWzClientServeur&, int32_t, int32_t) { SurDeconnexionServeurDonnees(); };
  d.SurLireStream = [this](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
    return SurLireStream(flux, genre);
  };
  // A stream refused or damaged leaves no base to publish.
  d.SurStreamRefuse = [this](TWzClientServeur&, TStream*, uint8_t genre, const TypeIdentifiantCrypte&) {
    // Accented letters are written as Latin-1 bytes. The space after \xe9 ends the escape; a
    // letter from a to f there would be read as part of it.
    EchecStream(Formater("Flux %d refus\xe9 par le serveur", {genre}));
    return true;
  };
  d.SurEchecStream = [this](TWzClientServeur&, uint8_t genre, const std::string& raison) {
    // A failed stream and a refused one share the same ending, so neither leaves a half-read base
    // marked as loaded.
    EchecStream(raison);
  };
  d.SurReceptionMessage = [this](const TypeMessageStr& m) { return SurReceptionMessage(m); };
  // A raw order goes to the replica, which marks the base modified after it.
  d.TraiterOrdreModif = [](TWzClient&, const uint8_t* ordre, uint32_t n) { TraiterOrdreModificationRecu(ordre, n); };
  d.TraiterDebutRequete = [this](TWzClient&) {
    if (DebutRequete) DebutRequete();
  };
  d.TraiterFinRequete = [this](TWzClient&) {
    if (FinRequete) FinRequete();
  };
  d.ExecuterRequete = [](TWzClientServeur&, int32_t, uint32_t requete, uint32_t, const uint8_t*, uint32_t) {
    // The request's number is noted before its order is handled, and Repondu goes back to false so
    // that an earlier request's answer does not count for this one.
    NumeroRequeteCourante.Numero = requete;
    NumeroRequeteCourante.Repondu = false;
  };
  d.SurChangementModeExclusif = [this](TCommunicationTcp&, bool mode, TypeGenreProcess, int32_t ident, bool valider,
                                       TypeActionExclusive action, int32_t) {
    // Comparing the identifiers tells whether this very connection asked for the change; its own
    // changes are ignored further on.
    SurChangementModeExclusif(mode, valider, action, ident == clientDonnees_.GetIdentConnexion());
  };
  d.SurReponseDemandeModeExclusif = [](TWzClient&, bool accepte) {
    // An accepted request shows nothing; a refusal alone needs telling.
    if (!accepte)
      AfficherMessage(true,
                      "Impossible de passer en mode exclusif pour l'instant. Veuillez r\xe9it\xe9rer votre demande "
                      "un peu plus tard.",
                      "", TGenreMessage::Information, kBoutonsFermer);
  };
}

// ---------------------------------------------------------------- state

int TFicheNetClient::Etat() const { return ecran_ ? static_cast<int>(ecran_->GetEtatClient()) : 0; }

void TFicheNetClient::SetEtat(int etat) {
  // The number is cast without a range check, so callers pass values of TypeEtatClient. Without a
  // screen nothing is stored and Etat() keeps answering 0.
  if (ecran_) ecran_->SetEtatClient(static_cast<TypeEtatClient>(etat));
}

void TFicheNetClient::Finir(int code, const std::string& raison) {
  // The first reason wins. The flag is set before SurFin runs, so a call made back into Finir from
  // there returns at once and the end is reported a single time.
  if (fini_) return;
  fini_ = true;
  JournaliserEtatClient(raison, true);
  if (SurFin) SurFin(code, raison);
}

void TFicheNetClient::AfficherMessageDeconnexion() {
  // The text was left by a socket error or an applicative disconnection. It is cleared once shown,
  // so a later plain disconnection does not repeat it.
  if (messageDeconnexion_.empty()) return;
  AfficherMessage(true, messageDeconnexion_, titreMessageDeconnexion_, TGenreMessage::Information, kBoutonsFermer);
  messageDeconnexion_.clear();
  titreMessageDeconnexion_.clear();
}

void TFicheNetClient::LeverBlocages() {
  // Lifts refusals as well as socket-error blocks, which Reprendre does not do. The blacklist end
  // dates are kept.
  ServeurBloque = false;
  ControleurBloque = false;
  blocageErreurSocket_ = false;
}

void TFicheNetClient::ArmerReprise(bool erreurSocket) {
  // Passing false leaves the marker as it stands: a block already marked as a socket error stays
  // one.
  if (erreurSocket) blocageErreurSocket_ = true;
  // The present delay is used here and doubled in Reprendre. Starting from d, successive waits are
  // d, 2d, 4d and so on up to kRepriseMaxMs, until an accepted data login puts the initial delay
  // back.
  reprise_.SetInterval(delaiReprise_);
  reprise_.SetEnabled(true);
}

void TFicheNetClient::Reprendre() {
  // The timer is stopped first, so each arming gives one attempt.
  reprise_.SetEnabled(false);
  delaiReprise_ = std::min(delaiReprise_ * 2, kRepriseMaxMs);
  // Only the block a socket error set goes: a refusal stays.
  if (blocageErreurSocket_) {
    // ServeurBloque is lifted on both roads; ControleurBloque goes only when the connection is not
    // direct or there are no parameters.
    TParametresReseauClientTq* p = ParametresCourants();
    (p && p->GetConnexionDirecte() ? ServeurBloque : ControleurBloque) = false;
    ServeurBloque = false;
    blocageErreurSocket_ = false;
  }
  // Only a suspended machine is restarted, by way of state 2; a connection already under way is
  // left alone. If a block remains, the step of state 2 goes back to 0.
  if (Etat() <= 1) SetEtat(2);
}

void TFicheNetClient::FermerBase() {
  // The server number and BaseChargee are reset with the base: a later accepted login then finds
  // no base loaded and goes to state 27 to ask for it again.
  TGestionnaireFichier::FermerBaseCourante();
  SetNumeroServeurCourant(0);
  BaseChargee = false;
}

// ---------------------------------------------------------------- version

TypeVersion TFicheNetClient::VersionPropre() {
  TypeVersion v;
  v.Majeur = 7;
  v.Mineur = 0;
  v.Release = 7;
  v.Build = 5;
  return v;
}

bool TFicheNetClient::VerifierVersionServeur(const TypeVersion& v, bool controleur) {
  if (v.Majeur == 7 && v.Mineur == 0 && v.Release == 7 && v.Build < 6) return true;
  // This refusal returns before the end of the method, so it sets no block and writes nothing to
  // the journal.
  if (SurLecteurReseau && SurLecteurReseau()) return false;
  const TypeVersion p = VersionPropre();
  const auto cle = [](const TypeVersion& x) { return std::array<uint32_t, 4>{x.Majeur, x.Mineur, x.Release, x.Build}; };
  bool resultat = false;
  if (cle(v) < cle(p)) {
    if (!(v.Majeur == 7 && v.Mineur == 0 && v.Release == 7))
      MessageEtatClient(Formater(TraduireDefaut("EcrNetClientVersionServeurIncompatibleFormat"),
                                 {Formater("%d.%d.%d.%d", {p.Majeur, p.Mineur, p.Release, p.Build}),
                                  Formater("%d.%d.%d.%d", {v.Majeur, v.Mineur, v.Release, v.Build})}),
                        TraduireDefaut("EcrNetClientConnexionImpossibleTitre"), kDelaiAvertissement);
  } else if (v.Majeur == 7 && v.Mineur == 0) {
    // A check already running answers no without asking again.
    if (verificationVersion_) return false;
    resultat = v.Release == 7;
    // The flag is raised just around the update call, so a version event arriving during that call
    // meets the test above and does not start a second update.
    verificationVersion_ = true;
    const bool lance = MiseAJourAutomatique && MiseAJourAutomatique(v);
    verificationVersion_ = false;
    if (lance && TerminerPourMiseAJour) TerminerPourMiseAJour();
  }
  if (!resultat) {
    (controleur ? ControleurBloque : ServeurBloque) = true;
    // The final e is written \x65 because a plain e after \xe9 is a hexadecimal digit and would be
    // taken into the same escape. The block set above carries no socket-error marker, so it counts
    // as a refusal.
    JournaliserEtatClient(Formater("Version du serveur refus\xe9\x65 : %d.%d.%d.%d", {v.Majeur, v.Mineur, v.Release, v.Build}),
                          true);
  }
  return resultat;
}

// ---------------------------------------------------------------- logins

void TFicheNetClient::SurReponseLoginControleur(TypeStatutConnection, TypeResultatReponseLogin resultat) {
  const std::string titre = TraduireDefaut("EcrNetClientAccesBaseImpossible");
  switch (resultat) {
    case LoginOk: {
      MettreAJourAutorisation();
      TBaseUtilisateurs& b = BaseUtilisateurs();
      // The current user must be set first, as the administrator test that follows is made on that
      // user.
      if (ecran_) b.DefinirUtilisateurCourant(ecran_->Login().Identifiant);
      AdministrateurPlanning = b.EstUtilisateurCourantAdministrateurDuServeurCourant();
      SetEtat(16);
      return;
    }
    case UtilisateurDejaLogue: MessageEtatClient(TraduireDefaut("EcrNetClientLoginDejaLogue"), "", kDelaiRefus); break;
    case MotDePasseIncorrect:
    case LoginInconnu:
      MessageEtatClient(TraduireDefaut("EcrNetClientIdentifiantOuMotDePasseIncorrect") + "\r\n" +
                            TraduireDefaut("EcrNetClientVeuillezRecommencer"),
                        titre, kDelaiRefus);
      break;
    case GroupeInconnu:
      if (ecran_) MessageEtatClient(TexteGroupeInconnu(ecran_->Login().Identifiant), titre, kDelaiRefus);
      break;
    case ConnexionRefusee: MessageEtatClient(TraduireDefaut("EcrLicencesConnexionRefusee"), "", kDelaiRefus); break;
    default: break;
  }
  // Every refusal ends here. The step of state 11 then moves to 12 and ends the program's run with
  // kFinLoginRefuse.
  SetEtat(11);
}

void TFicheNetClient::SurReponseLoginDonnees(TypeStatutConnection, TypeResultatReponseLogin resultat) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  if (resultat == LoginOk) {
    MettreAJourAutorisation();
    if (ecran_) {
      // Order matters: the current user, then the administrator test on it, then the connected
      // user. Utilisateur() is read only after the search found the login; otherwise the screen
      // gets a null pointer.
      b.DefinirUtilisateurCourant(ecran_->Login().Identifiant);
      AdministrateurPlanning = b.EstUtilisateurCourantAdministrateurDuServeurCourant();
      ecran_->SetUtilisateurConnecte(b.ChercherUtilisateurParIdentifiant(ecran_->Login().Identifiant) ? b.Utilisateur()
                                                                                                      : nullptr);
    }
    // An accepted login proves the road works, so the next loss starts again from the shortest
    // wait.
    delaiReprise_ = kRepriseInitialeMs;
    // With a base already loaded the download is skipped and publication comes next; otherwise
    // state 27 asks for the base.
    SetEtat(BaseChargee ? 29 : 27);
    return;
  }
  const std::string titre = TraduireDefaut("EcrNetClientAccesBaseImpossible");
  std::string texte;
  switch (resultat) {
    case UtilisateurDejaLogue: texte = TraduireDefaut("EcrNetClientLoginDejaLogue"); break;
    case MotDePasseIncorrect:
    case LoginInconnu: texte = TraduireDefaut("TqServeurPrincipalNouveauLoginIncorrect"); break;
    case GroupeInconnu:
      if (ecran_) texte = TexteGroupeInconnu(ecran_->Login().Identifiant);
      break;
    case ConnexionRefusee: texte = TraduireDefaut("EcrLicencesConnexionRefusee"); break;
    default: break;
  }
  if (!texte.empty()) MessageEtatClient(texte, titre, kDelaiRefus);
  // Reset only now: the unknown-group text above needed the number.
  SetNumeroServeurCourant(0);
  SetEtat(24);
  // Nobody to type another login.
  Finir(kFinLoginRefuse, texte.empty() ? titre : texte);
}

// ---------------------------------------------------------------- disconnections

void TFicheNetClient::SurDeconnexionApplicatif(bool controleur, TypeModeDeconnexionApplicatif cause, TDateTime jours) {
  // The references choose the side once, so the cases below write the block and the blacklist date
  // without testing controleur again.
  bool& bloque = controleur ? ControleurBloque : ServeurBloque;
  TDateTime& fin = controleur ? FinListeNoireControleur : FinListeNoireServeur;
  const char* lieu = controleur ? "Controleur" : "Serveur";
  std::string texte, titre;
  int delai = kDelaiAvertissement;
  switch (cause) {
    case MDA_DeconnexionParAdministrateur:
    case MDA_ArretFonctionServeur: texte = TraduireDefaut("EcrNetClientConnexionInterrompue"); break;
    case MDA_AdresseIpInterdite:
      bloque = true;
      // The same cause covers two situations. If the blacklist date has passed or was never set,
      // the address is simply not allowed; if it is still to come, the refusal is told as the
      // blacklisting still running.
      if (Maintenant() >= fin) {
        texte = TraduireDefaut(std::string("EcrNetClientAdresseIpNonAutoriseeSur") + lieu);
        titre = TraduireDefaut(std::string("EcrNetClientAdresseIpNonAutoriseeSur") + lieu + "Titre");
      } else {
        texte = TraduireDefaut(std::string("EcrNetClientBlacklistageSur") + lieu);
        titre = TraduireDefaut(std::string("EcrNetClientBlacklistageSur") + lieu + "Titre");
        delai = kDelaiRefus;
      }
      break;
    case MDA_AdresseIpInterditeACeTypeDeClient:
      bloque = true;
      texte = Formater(TraduireDefaut("EcrNetClientAdresseIpNonAutoriseeFormat"),
                       {TraduireDefaut("EcrNetClientAdresseIpNonAutoriseeLeRelais")});
      break;
    case MDA_AdresseIpBlacklistee:
      bloque = true;
      // Dates count in days, so the duration is added as it is: 0.5 ends the blacklisting twelve
      // hours from now.
      fin = Maintenant() + jours;
      texte = TraduireDefaut(std::string("EcrNetClientBlacklistageSur") + lieu);
      titre = TraduireDefaut(std::string("EcrNetClientBlacklistageSur") + lieu + "Titre");
      delai = kDelaiRefus;
      break;
    default: break;
  }
  if (!controleur) {
    FermerBase();
    // On the data side the text is kept for SurDeconnexionServeurDonnees to show, and the state is
    // left to that handler. An empty text also wipes an older message.
    messageDeconnexion_ = texte;
    titreMessageDeconnexion_ = titre;
    if (!texte.empty()) JournaliserEtatClient(texte, true);
    return;
  }
  // State 0 comes before the disconnection event, whose handler acts only above 1; the search is
  // therefore not resumed after an administrator's decision.
  if (cause == MDA_DeconnexionParAdministrateur) SetEtat(0);
  if (!texte.empty()) MessageEtatClient(texte, titre, delai);
  FermerBase();
}

void TFicheNetClient::SurDeconnexionServeurDonnees() {
  TParametresReseauClientTq* p = ParametresCourants();
  // The road counts as direct without parameters, with a direct connection, or when the controller
  // is not searched by UDP. It then suspends and waits for the timer; otherwise state 2 starts the
  // search again.
  const bool direct = !p || p->GetConnexionDirecte() || !p->Controleur().GetRechercheUdp();
  FermerBase();
  if (front_) front_->ArreterServeurHttp();
  // The next connection logs in again.
  if (ecran_) ecran_->LoginEnvoye = false;
  AfficherMessageDeconnexion();
  // The base is closed, the HTTP server stopped and the message shown even when already suspended;
  // only the change of state and the retry are skipped.
  if (Etat() <= 1) return;
  SetEtat(direct ? 0 : 2);
  // A lost connection comes back; a refusal (a block set without a socket
  // error) stays suspended.
  if (direct && (!ServeurBloque || blocageErreurSocket_)) ArmerReprise(false);
}

void TFicheNetClient::SurErreurSocket(bool controleur, TEvenementErreurSocket e, int& code) {
  TWzClient& c = controleur ? static_cast<TWzClient&>(clientLicences_) : static_cast<TWzClient&>(clientDonnees_);
  // The address is read before the socket is closed further down, so the message names the server
  // that failed.
  const std::string adresse = c.AdresseIpServeur();
  code = 0;
  std::string texte = Formater(TraduireDefaut("VclCommTcpErreurReseauFormat"), {TexteErreurSocket(e), adresse}) + "\r\n" +
                      TraduireDefaut("VclCommTcpVerifierParametresReseau");
  TParametresReseauClientTq* p = ParametresCourants();
  // Only a failed connection sets a block, marked so that Reprendre may lift it. Errors on an open
  // connection leave the blocks as they are.
  if (e == eeConnect) {
    (controleur ? ControleurBloque : ServeurBloque) = true;
    blocageErreurSocket_ = true;
    if (!controleur && p && !p->GetConnexionDirecte())
      texte += "\r\n" + Formater(TraduireDefaut("EcrNetClientFormatConfigurerCnxServeur"),
                                 {TraduireDefaut("EcrNetClientServiceWeb")});
  }
  // Stored before DeconnexionSocket, so the text is ready if the disconnection handler runs during
  // that call. Step 2 also gives it as the reason when the parameters are refused.
  messageDeconnexion_ = texte;
  titreMessageDeconnexion_.clear();
  JournaliserEtatClient(texte, true);
  // A send error alone neither closes the socket nor arms a retry. On the data side the retry
  // comes from SurDeconnexionServeurDonnees.
  if (e != eeSend && c.GetTcp()) c.GetTcp()->DeconnexionSocket();
  // The controller's road comes back through state 2 at once; its retry waits.
  if (controleur && e != eeSend) ArmerReprise(true);
}

bool TFicheNetClient::SurReceptionHostServeur(bool accepte) {
  if (accepte) {
    SetEtat(23);
    return true;
  }
  // Suspended before the message is shown, so the state no longer says connecting while the text
  // is up.
  SetEtat(0);
  MessageEtatClient(Formater(TraduireDefaut("VclCommTcpErreurReseauFormat"),
                             {TraduireDefaut("VclCommTcpErreurConnexion"), clientDonnees_.AdresseIpServeur()}) +
                        "\r\n" + TraduireDefaut("EcrNetClientVerifierParametresConnexion"),
                    TraduireDefaut("EcrNetClientParametresConnexionIncorrects"), kDelaiRefus);
  return true;
}

bool TFicheNetClient::SurReceptionMessage(const TypeMessageStr& m) {
  std::string texte;
  switch (m[0]) {
    // The text is a length byte at 96 followed by its characters: a length of 5 takes bytes 97 to
    // 101. No terminating zero is expected.
    case 0: texte.assign(reinterpret_cast<const char*>(m.data()) + 97, m[96]); break;
    case 1: {
      // The controller stays blocked from this warning until a message of kind 2 lifts it.
      ControleurBloque = true;
      const uint32_t minutes = LireCardinalLE(m.data() + 8);
      TDateTime date;
      // Copied byte by byte because offset 88 need not suit the alignment of a TDateTime.
      std::memcpy(&date, m.data() + 88, sizeof date);
      int h = 0, mn = 0, sec = 0, ms = 0;
      // A day has 1440 minutes, so the deadline is the date plus that fraction: 10:00 with 90
      // minutes adds 0.0625 and gives 11:30. The format pads the minutes, as in 9:05.
      DecoderTemps(date + minutes / 1440.0, h, mn, sec, ms);
      texte = Formater(TraduireDefaut("TQServeurPrincipalNouveauAvertissementPerteConnexionControleur"),
                       {minutes, Formater("%d:%.2d", {h, mn})});
      break;
    }
    case 2:
      ControleurBloque = false;
      texte = TraduireDefaut("TQServeurPrincipalNouveauConnexionContoleurRetablie");
      break;
    default: return true;
  }
  AfficherMessage(true, texte, TraduireDefaut("VclCommIpMessageDuServeur"), TGenreMessage::Information, kBoutonsFermer);
  return true;
}

// ---------------------------------------------------------------- base loading

bool TFicheNetClient::SurLireStream(TStream* flux, uint8_t genre) {
  if (!flux) return true;
  std::string erreur;
  if (genre == StreamBase) {
    // Closing frees base 0; the application makes it again, empty.
    TGestionnaireFichier::FermerBaseCourante();
    TNetBase* base = GetNetBaseApplication(0);
    // An exception and an error result both end up as text in erreur, so the tests below have a
    // single sign of failure: a text that is not empty.
    try {
      if (!base) throw Exception("Aucune base 0");
      TBinaryFormatter f(flux, false, nullptr);
      Ref<IResultat> lu(base->Relire(&f, nullptr));
      if (lu && lu->EstErreur()) erreur = TexteResultatDetaille(lu.get());
      if (erreur.empty()) {
        // Services are connected only to a base read without error.
        ConnecterServicesServeur(base, 4);
        // The settings of the user who logged in come with the kind-1 stream;
        // until then nothing of the previous reading stays.
        Ref<IResultat> remis(base->InitialiserParametresUtilisateur());
      }
    } catch (const std::exception& e) {
      erreur = e.what();
      // An exception may carry an empty text, which would pass for success below; the question
      // mark keeps it a failure.
      if (erreur.empty()) erreur = "?";
    }
    if (erreur.empty()) {
      // The base is read but not yet published: the state stays as it is until the user's stream,
      // asked for here, has been read and sets 29.
      BaseChargee = true;
      clientDonnees_.DemanderFlux(StreamInfosUtilisateur);
      return true;
    }
  } else if (genre == StreamInfosUtilisateur) {
    TNetBase* base = GetNetBaseApplication(0);
    try {
      if (!base) throw Exception("Aucune base 0");
      Ref<IResultat> lu(base->LireInfosUtilisateurDansStream(*flux, nullptr));
      // An error result is only journalled and the loading goes on with what was read; an
      // exception, by contrast, fails the whole loading.
      if (lu && lu->EstErreur()) JournaliserEtatClient(TexteResultatDetaille(lu.get()), true);
      // The totals recounted before the orders held meanwhile replay.
      if (auto* sup = dynamic_cast<TSupNetBase*>(base)) {
        // A local object, so it covers both corrections below and ends with the block, even on an
        // exception.
        TBaseRendueCourante courante(sup);
        CorrigerCoursDeDureeNulle(sup);
        RecompterToutesRessources();
      }
    } catch (const std::exception& e) {
      erreur = e.what();
      if (erreur.empty()) erreur = "?";
    }
    if (erreur.empty()) {
      TBaseUtilisateurs& b = BaseUtilisateurs();
      std::string nom;
      if (b.ChercherProfilServeur(NumeroServeurCourant())) nom = b.ProfilServeur()->CheminBase.Texte();
      // Keeps the file name alone, with either separator: "data/plans/ecole.x" gives "ecole.x". A
      // path without a separator stays whole, and a profile not found leaves the name empty.
      if (const size_t i = nom.find_last_of("/\\"); i != std::string::npos) nom.erase(0, i + 1);
      // Called before state 29, so the name is known when the next step starts publication.
      if (SurBaseChargee) SurBaseChargee(nom);
      SetEtat(29);
      return true;
    }
  } else {
    return true;
  }
  // An empty or unreadable base is no planning to publish.
  EchecStream(erreur);
  return true;
}

void TFicheNetClient::EchecStream(const std::string& raison) {
  JournaliserEtatClient(raison, true);
  // Unlike FermerBase, this keeps the current server number.
  TGestionnaireFichier::FermerBaseCourante();
  BaseChargee = false;
  // Only a loading in progress falls back to suspended; a late stream failure leaves any other
  // state untouched.
  if (Etat() == 28) SetEtat(0);
}

// ---------------------------------------------------------------- user base

void TFicheNetClient::SurOrdreModifUtilisateur(int32_t table, TypeGenreModif genre, bool avant) {
  // Without a loaded base there are no preferences to keep in step. The base's existence is tested
  // before it is fetched.
  if (!BaseChargee || table != TU_GroupesUtilisateurs || !ExisteNetBaseApplication(0)) return;
  TNetBase* base = GetNetBaseApplication(0);
  // The handler runs on both sides of a change: a deletion is dealt with before, while the group
  // can still be read, and a creation after, once the group exists.
  if (avant) {
    // The group is still the current one: its preference goes with it.
    if (genre == GM_Suppression) SupprimerPreferenceVisibilite(base, kPreferenceGroupe);
    return;
  }
  if (genre != GM_Creation) return;
  // The new group reported, then the base asked to take it in: its
  // preference, visible as the current user may see it.
  if (EnregistrerEtatUtilisateur(base, 0, BaseUtilisateurs().Groupe()->Numero, kEtatGroupeCree))
    RafraichirEtatsUtilisateurs(base, kEtatGroupeCree);
}

// ---------------------------------------------------------------- exclusive mode

void TFicheNetClient::SurChangementModeExclusif(bool mode, bool valider, TypeActionExclusive action, bool propre) {
  if (propre) return;
  // The change is stored because it may have to wait. A second change arriving meanwhile
  // overwrites it, so the last one is applied.
  exclusifMode_ = mode;
  exclusifValider_ = valider;
  exclusifAction_ = action;
  if (SaisieOuFenetresEnCours && SaisieOuFenetresEnCours()) {
    exclusifEnAttente_ = true;
    return;
  }
  AppliquerModeExclusif();
}

void TFicheNetClient::ChangementExclusifEnAttente() {
  if (!exclusifEnAttente_) return;
  // Still busy: the change stays pending and a later call tries again.
  if (SaisieOuFenetresEnCours && SaisieOuFenetresEnCours()) return;
  AppliquerModeExclusif();
}

void TFicheNetClient::AppliquerModeExclusif() {
  exclusifEnAttente_ = false;
  if (exclusifMode_) {
    // Saved before the recalculation, which would otherwise put its own reduced mode in the place
    // of the one to restore.
    modeEditionSauve_ = ModeEdition();
    RecalculerModeEdition(false);
  } else {
    // When the exclusive work was validated, the base is asked for again before editing is given
    // back.
    if (exclusifValider_ && RedemanderBase) RedemanderBase();
    // Zero means no mode was saved. It is cleared after use, so leaving exclusive mode twice
    // restores once.
    if (modeEditionSauve_ != 0) RecalculerModeEdition(modeEditionSauve_ == kModeModification);
    modeEditionSauve_ = 0;
  }
}

// ---------------------------------------------------------------- the idle step

void TFicheNetClient::TraiterEtatClient(bool& fait) {
  // The message boxes never nest a loop here: they go to the journal.
  if (!ecran_) return;
  const int avant = Etat();
  // Reading the flag clears it, so each change of state gets one run of its step. States 29 and 30
  // run on every call. A step that sets a new state raises the flag again, and the next call
  // handles it.
  if (!ecran_->GetEtatClientChange() && avant != 29 && avant != 30) return;
  TParametresReseauClientTq* p = ParametresCourants();
  TBaseUtilisateurs& b = BaseUtilisateurs();
  switch (avant) {
    case 0:
      // Done while the state is still 0: a disconnection raised by this call is then ignored
      // instead of leading to state 2.
      clientLicences_.Desactiver(MDA_Aucun, {TModeCommunication::Udp, TModeCommunication::Tcp}, true);
      SetEtat(1);
      if (front_) front_->SetConnecteServeurDonnees(false);
      break;
    case 2:
      if (!VerifierParametresConnexion()) {
        SetEtat(0);
        Finir(kFinSansPlanning, messageDeconnexion_);
      } else if (p->GetConnexionDirecte()) {
        // A direct connection skips the controller's states and goes straight to the server
        // chosen, unless it is blocked.
        SetEtat(ServeurBloque ? 0 : 20);
      } else if (ControleurBloque) {
        SetEtat(0);
      } else {
        // Set before the activation, whose event sets state 4; the other way round, an event
        // raised during the call would be overwritten by 3.
        SetEtat(3);
        if (p->Controleur().GetRechercheUdp())
          clientLicences_.Activer({TModeCommunication::Udp});
        else
          clientLicences_.Activer({TModeCommunication::Tcp});
      }
      break;
    // State 5 has no step of its own: the connection event brings the machine to 6.
    case 4: SetEtat(5); break;
    case 7:
      clientLicences_.DemanderProfilsServeurs();
      SetEtat(8);
      break;
    case 8:
      // With a planning named, the opening decides the next state; without one, state 10 ends the
      // run for want of a planning.
      if (front_ && !front_->NomPlanningTexte().empty())
        ecran_->OuvrirPlanningParIdentifiant(front_->NomPlanningTexte());
      else
        SetEtat(10);
      break;
    case 10:
      ecran_->LoginEnvoye = false;
      Finir(kFinSansPlanning, TraduireDefaut("EcrClientNouveauPlanningNonTrouve"));
      break;
    case 11:
      // Leaving 11 first keeps this ending from being played again by a forced flag.
      SetEtat(12);
      Finir(kFinLoginRefuse, TraduireDefaut("EcrNetClientAccesBaseImpossible"));
      break;
    case 13:
      SetEtat(14);
      ecran_->EnvoyerLogin(clientLicences_);
      break;
    case 15: SetEtat(16); break;
    case 20:
      SetEtat(21);
      clientDonnees_.Activer({TModeCommunication::Tcp});
      break;
    case 23: {
      clientDonnees_.DemanderProfilsServeurs();
      // State 24 is provisional: it remains only if no credentials can be validated below.
      SetEtat(24);
      const bool interactif = !front_ || front_->NomPlanningTexte().empty();
      // The number is taken before the login because the login answers and the loaded base's name
      // depend on it. The previous user is cleared at the same time.
      SetNumeroServeurCourant(clientDonnees_.NumeroProfilServeur());
      b.EffacerUtilisateurCourant();
      // A named planning or a user already connected goes on with the credentials held. Otherwise
      // ValiderIdentifiants sets state 25 itself, and its failure ends the run.
      if (!interactif || ecran_->GetUtilisateurConnecte()) {
        SetEtat(25);
      } else if (!ecran_->ValiderIdentifiants(clientDonnees_)) {
        Finir(kFinSansPlanning, TraduireDefaut("EcrNetClientAccesBaseImpossible"));
      }
      break;
    }
    case 25:
      if (RecomposerTextesService) RecomposerTextesService();
      SetEtat(26);
      // False means the login had already gone out in this connection: no answer will come to move
      // the state, so 27 is set here.
      if (!ecran_->EnvoyerLogin(clientDonnees_)) SetEtat(27);
      b.DefinirUtilisateurCourant(ecran_->Login().Identifiant);
      break;
    case 27: {
      const TEcranClientNouveau::TLogin& l = ecran_->Login();
      // Builds the value of an HTTP Basic header, base64 of the name, a colon and the password:
      // "user" and "pass" give "Basic dXNlcjpwYXNz".
      AutorisationAttendue =
          "Basic " + EncoderBase64(DecrypterIdentifiant(l.Identifiant) + ":" + DecrypterMotDePasse(l.MotDePasse));
      // State 28 must be in place before the request, as EchecStream falls back to 0 only from
      // there.
      SetEtat(28);
      clientDonnees_.DemanderFlux(StreamBase);
      if (front_) front_->SetConnecteServeurDonnees(true);
      break;
    }
    case 29:
      // State 29 runs on every call, so it is left before starting; publication is then started
      // once.
      SetEtat(30);
      if (DemarrerPublication)
        DemarrerPublication();
      else if (front_)
        front_->DemarrerServeurHttp();
      break;
    case 30:
      // Runs on each call while publishing, without waiting for a change of state, and may set
      // fait itself.
      if (front_) front_->TraiterRequetesDifferees(fait);
      break;
    default: break;
  }
  // A step that changed the state has a follow-up waiting, so the caller is told the work is not
  // finished.
  if (Etat() != avant) fait = false;
}

}  // namespace tq

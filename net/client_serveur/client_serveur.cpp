/*
 * Carries orders, requests and messages between the host and the server over a UDP and a TCP layer
 * that it owns. Setting a layer wires its events to the methods here, which pass them on to the
 * host's callbacks. A synchronous send serializes the order, waits in AttendreReponse, and reads
 * the bytes that TraiterReponseRecue or RecevoirReponseRequete stored meanwhile. Answers are
 * matched to ordresEnAttente_ by arrival order, so one that does not fit closes the connection.
 * Losing the connection empties that list and ends the wait.
 */
#include "net/client_serveur/client_serveur.h"

#include <algorithm>
#include <cstring>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "base/flux/flux.h"
#include "base/meta/meta_info.h"
#include "base/serialisation/binary_formatter.h"
#include "base/text/casse.h"
#include "net/client_serveur/formatter_memoire.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_protocole.h"
#include "net/protocole/trace_simple.h"
#include "platform/boucle/boucle.h"

namespace tq {

TQ_RESSOURCE(ClientServeur, RS_EnvoiEnCours,
             "L'ordre %s n'est pas envoyé : un autre ordre attend déjà sa réponse.");
TQ_RESSOURCE(ClientServeur, RS_PasSynchrone, "L'ordre %s n'attend pas de réponse : il n'est pas envoyé ainsi.");
TQ_RESSOURCE(ClientServeur, RS_DelaiDepasse,
             "Le serveur n'a pas répondu à l'ordre %s dans le délai prévu : la connexion est fermée.");
TQ_RESSOURCE(ClientServeur, RS_ReponseEtrangere,
             "La réponse reçue pour l'ordre %s est celle d'un ordre %s : la connexion est fermée.");
TQ_RESSOURCE(ClientServeur, RS_ReponseIllisible, "La réponse reçue pour l'ordre %s est illisible : %s");
TQ_RESSOURCE(ClientServeur, RS_ConnexionPerdue,
             "La connexion au serveur a été perdue avant la réponse à l'ordre %s.");

namespace {

constexpr const char* kSansReponse = "TWzClientServeur.EnvoyerOrdreReseauSynchrone : BufferReponse = NIL";

std::string NomMeta(TOrdreReseau* o) { return std::string(o->GetMetaInfo()->GetNom()); }

}  // namespace

// ---------------------------------------------------------------- life

TWzClientServeur::TWzClientServeur() : TObjetInterfacable(nullptr, false) {
  // The timer is armed by AttendreReponse alone. Its handler switches it off at once, so the
  // progress display is created at most once per wait, and it checks that a synchronous send is
  // still under way.
  timerAttente_.SetEnabled(false);
  timerAttente_.SetOnTimer([this](TObject*) {
    timerAttente_.SetEnabled(false);
    if (!envoiSynchroneEnCours_ || progression_ || !AvecProgressionAttente()) return;
    progression_ = GetProgressionAttente();
    if (progression_) progression_->Afficher();
  });
  // The user base keeps these four delegates on this object; the destructor has to withdraw the
  // same four.
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.AbonnerChangementsUtilisateurs(
      TypeNotifierChangementUtilisateurs::De<&TWzClientServeur::SignalerChangementUtilisateurs>(this));
  b.AbonnerChangementsGroupesUtilisateurs(
      TypeNotifierChangementGroupesUtilisateurs::De<&TWzClientServeur::SignalerChangementGroupesUtilisateurs>(this));
  b.AbonnerChangementsProfilsServeurs(
      TypeNotifierChangementProfilsServeurs::De<&TWzClientServeur::SignalerChangementProfilsServeurs>(this));
  b.AbonnerChangementsAffectationsUtilisateurs(
      TypeNotifierChangementAffectationsUtilisateurs::De<&TWzClientServeur::SignalerChangementAffectationsUtilisateurs>(
          this));
}

// Stops and destroys both layers while the members their lambdas reach through this still exist,
// then withdraws the subscriptions so that the user base keeps no delegate on a destroyed object.
TWzClientServeur::~TWzClientServeur() {
  if (udp_) {
    udp_->Desactiver(0, false);
    udp_->SurDesactivation = nullptr;
  }
  if (tcp_) {
    // The pending entries go with the list; no event reaches a half-destroyed object.
    tcp_->SurDesactivation = nullptr;
    tcp_->SurDeconnexionServeur = nullptr;
    tcp_->Desactiver(0, false);
  }
  udp_.reset();
  tcp_.reset();
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.DesabonnerChangementsUtilisateurs(
      TypeNotifierChangementUtilisateurs::De<&TWzClientServeur::SignalerChangementUtilisateurs>(this));
  b.DesabonnerChangementsGroupesUtilisateurs(
      TypeNotifierChangementGroupesUtilisateurs::De<&TWzClientServeur::SignalerChangementGroupesUtilisateurs>(this));
  b.DesabonnerChangementsProfilsServeurs(
      TypeNotifierChangementProfilsServeurs::De<&TWzClientServeur::SignalerChangementProfilsServeurs>(this));
  b.DesabonnerChangementsAffectationsUtilisateurs(
      TypeNotifierChangementAffectationsUtilisateurs::De<&TWzClientServeur::SignalerChangementAffectationsUtilisateurs>(
          this));
}

// A null pointer removes the layer. A new one receives the process kind and application name kept
// here, so these may be set before any layer exists.
void TWzClientServeur::SetCommunicationUdp(std::unique_ptr<TCommunicationUdpClient> udp) {
  if (udp_) udp_->Desactiver(0, false);
  udp_ = std::move(udp);
  if (udp_) {
    udp_->GenreProcess = genreApplication_;
    udp_->NomApplication = nomApplication_;
    CreerCommunications();
  }
}

void TWzClientServeur::SetCommunicationTcp(std::unique_ptr<TCommunicationTcpClient> tcp) {
  if (tcp_) {
    // The event is detached and TraiterDesactivationTcp called by hand, so the old connection's
    // waiting orders are failed once, whether or not that layer was active. This must come before
    // the new layer is installed, whose orders would otherwise share the list.
    tcp_->SurDesactivation = nullptr;
    tcp_->Desactiver(0, false);
    TraiterDesactivationTcp();
  }
  tcp_ = std::move(tcp);
  if (tcp_) {
    tcp_->GenreProcess = genreApplication_;
    tcp_->NomApplication = nomApplication_;
    CreerCommunications();
    EnregistrerMessages();
  }
}

// Rewires both layers at each call, which simply replaces the earlier handlers. The lambdas look
// up the host's callbacks when the event happens, so the host can set or change them later. For
// the request events, a missing callback means consent.
void TWzClientServeur::CreerCommunications() {
  if (udp_) {
    udp_->SurRequeteActivation = [this](TCommunicationIp&) {
      return !SurRequeteActivationUdp || SurRequeteActivationUdp(*this);
    };
    udp_->SurRequeteDesactivation = [this](TCommunicationIp&) {
      return !SurRequeteDesactivationUdp || SurRequeteDesactivationUdp(*this);
    };
    udp_->SurActivation = [this](TCommunicationIp&) {
      if (SurActivationUdp) SurActivationUdp(*this);
    };
    udp_->SurDesactivation = [this](TCommunicationIp&) {
      if (SurDesactivationUdp) SurDesactivationUdp(*this);
    };
  }
  if (tcp_) {
    tcp_->SurRequeteActivation = [this](TCommunicationIp&) {
      return !SurRequeteActivationTcp || SurRequeteActivationTcp(*this);
    };
    tcp_->SurRequeteDesactivation = [this](TCommunicationIp&) {
      return !SurRequeteDesactivationTcp || SurRequeteDesactivationTcp(*this);
    };
    tcp_->SurActivation = [this](TCommunicationIp&) {
      if (SurActivationTcp) SurActivationTcp(*this);
    };
    // Goes through TraiterDesactivationTcp and not straight to the host, because the waiting
    // orders must be failed first.
    tcp_->SurDesactivation = [this](TCommunicationIp&) { TraiterDesactivationTcp(); };
    tcp_->SurConnexionServeur = [this](TCommunicationIp&, int32_t a, int32_t b) {
      if (SurConnexionServeur) SurConnexionServeur(*this, a, b);
    };
    tcp_->SurDeconnexionServeur = [this](TCommunicationIp&, int32_t a, int32_t b) {
      if (SurDeconnexionServeur) SurDeconnexionServeur(*this, a, b);
    };
    // "The communication is ready" is the connection ident told by the server.
    tcp_->SurIdentConnexion = [this](TCommunicationTcp&, int32_t a, int32_t b) {
      // The host is told for a first value of 0 alone, and receives the second value.
      if (a == 0 && SurCommunicationPrete) SurCommunicationPrete(*this, b);
    };
    tcp_->SurChangementModeExclusif = [this](TCommunicationTcp& s, bool m, TypeGenreProcess g, int32_t i, bool v,
                                             TypeActionExclusive a, int32_t d) {
      if (SurChangementModeExclusif) SurChangementModeExclusif(s, m, g, i, v, a, d);
    };
    tcp_->SurChangementVerrouModeExclusif = [this](TCommunicationTcp& s, bool v, TypeGenreProcess g, int32_t i) {
      if (SurChangementVerrouModeExclusif) SurChangementVerrouModeExclusif(s, v, g, i);
    };
    tcp_->OnDeconnexionApplicatif = [this](TCommunicationTcp&, int32_t ident, TypeModeDeconnexionApplicatif cause,
                                           TDateTime date) {
      if (DeconnexionApplicatif) DeconnexionApplicatif(*this, ident, cause, date);
    };
  }
}

// Needs tcp_ to be set, as it is dereferenced without a test; SetCommunicationTcp calls it after
// installing a layer.
void TWzClientServeur::EnregistrerMessages() {
  tcp_->ExecuterRequete = [this](TCommunicationTcp&, int32_t ident, uint32_t requete, uint32_t valeur,
                                 const uint8_t* d, uint32_t n) { TraiterRequete(ident, requete, valeur, d, n); };
  tcp_->OnReceptionReponseRequete = [this](int32_t ident, const uint8_t* d, uint32_t n) {
    TraiterReponseRequete(ident, d, n);
  };
  tcp_->ExecuterOrdreReseau = [this](TCommunicationTcp&, const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                                     int32_t autorisations, const uint8_t* d, uint32_t n) {
    TraiterRequeteRecue(infos, nom, autorisations, d, n);
  };
  tcp_->OnReceptionReponseOrdre = [this](const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                                         const uint8_t* d, uint32_t n) { TraiterReponseRecue(infos, nom, d, n); };
  // The handler copies a full TypeMessageStr without looking at the length received, so it depends
  // on the two sizes given with the registration.
  tcp_->EnregistrerMessage(
      CM_ENVOYER_MESSAGE, "CM_ENVOYER_MESSAGE",
      [this](auto&, auto&, uint32_t, const uint8_t* d, uint32_t) {
        TypeMessageStr m;
        std::memcpy(m.data(), d, m.size());
        return TraiterMessage(m);
      },
      static_cast<int32_t>(sizeof(TypeMessageStr)), static_cast<int32_t>(sizeof(TypeMessageStr)));
  EnregistrerMessagesStream();
}

void TWzClientServeur::Activer(TModesCommunication modes) {
  if (modes.Contient(TModeCommunication::Udp)) {
    // A UDP layer that is missing or does not start ends the activation before TCP is tried.
    if (!udp_ || !udp_->Activer()) return;
  }
  if (modes.Contient(TModeCommunication::Tcp)) {
    if (!tcp_ || !tcp_->Activer()) {
      // When TCP fails, UDP is stopped as well, even if this call asked for TCP alone.
      if (udp_) udp_->Desactiver(0, false);
    }
  }
}

void TWzClientServeur::Desactiver(uint8_t cause, TModesCommunication modes, bool forcer) {
  // No mode given means both.
  if (modes.EstVide()) modes = {TModeCommunication::Udp, TModeCommunication::Tcp};
  const bool udp = modes.Contient(TModeCommunication::Udp);
  if (udp && udp_) udp_->Desactiver(cause, forcer);
  // When both are asked, TCP is closed after UDP and stays open if UDP is still active, for
  // instance because its deactivation was refused.
  if (modes.Contient(TModeCommunication::Tcp) && tcp_ && (!udp || !EstUdpActif())) tcp_->Desactiver(cause, forcer);
}

void TWzClientServeur::ReinitialiserPorts() {
  // The casts give the list one common type, since the two pointers are of different classes.
  for (TCommunicationIp* c : {static_cast<TCommunicationIp*>(udp_.get()), static_cast<TCommunicationIp*>(tcp_.get())})
    if (c) c->PortLocal = c->PortServeur = "0";
}

// The port setters write straight into the layer and keep no copy: called without a layer they do
// nothing, and a replaced layer does not inherit the ports.
void TWzClientServeur::SetPortLocalUdp(const std::string& p) {
  if (udp_) udp_->PortLocal = p;
}
void TWzClientServeur::SetPortServeurUdp(const std::string& p) {
  if (udp_) udp_->PortServeur = p;
}
void TWzClientServeur::SetPortLocalTcp(const std::string& p) {
  if (tcp_) tcp_->PortLocal = p;
}
void TWzClientServeur::SetPortServeurTcp(const std::string& p) {
  if (tcp_) tcp_->PortServeur = p;
}

std::string TWzClientServeur::PortUdpServeur() const { return udp_ ? udp_->PortServeur : std::string(); }
std::string TWzClientServeur::PortTcpServeur() const { return tcp_ ? tcp_->PortServeur : std::string(); }
void TWzClientServeur::SetDrapeauTcp(uint8_t v) {
  if (tcp_) tcp_->ModeConnexion = v;
}

void TWzClientServeur::EnvoyerDeconnexion(const TypeInfosEchange& infos, uint8_t cause) {
  if (tcp_) tcp_->EnvoyerDeconnexion(infos, cause, 0);
}

void TWzClientServeur::AfficherTraceProtocole() { AfficherFicheProtocole(); }

// Unlike the ports, the kind and the name are also kept here, for a layer installed later.
void TWzClientServeur::SetGenreApplication(TypeGenreProcess g) {
  genreApplication_ = g;
  if (udp_) udp_->GenreProcess = g;
  if (tcp_) tcp_->GenreProcess = g;
}

void TWzClientServeur::SetNomApplication(const TypeNomApplication& n) {
  nomApplication_ = n;
  if (udp_) udp_->NomApplication = n;
  if (tcp_) tcp_->NomApplication = n;
}

void TWzClientServeur::SetKeepSocketTcpAlive(bool v) {
  if (tcp_) tcp_->KeepSocketTcpAlive = v;
}

// ---------------------------------------------------------------- orders

bool TWzClientServeur::ExisteOrdreSynchroneEnAttente() const {
  return std::any_of(ordresEnAttente_.begin(), ordresEnAttente_.end(),
                     [](const TInfosOrdreEnAttente& e) { return !e.Asynchrone; });
}

// Sends an order and blocks until its answer, which is read into the same order. A null result is
// success, so the paths that fail before or after the send build an error. One such send runs at a
// time: handlers run during the wait, and a second call made from one of them is refused by
// envoiSynchroneEnCours_ even when no waiting list is kept.
Ref<IResultat> TWzClientServeur::EnvoyerOrdreReseauSynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                                             int32_t autorisations) {
  // Not sent is a failure, never nil (nil is success).
  if (!ordre->Synchrone()) return ErreurFormatee(ClientServeur_RS_PasSynchrone, {ordre->ClassName()});
  if (ExisteOrdreSynchroneEnAttente() || envoiSynchroneEnCours_)
    return ErreurFormatee(ClientServeur_RS_EnvoiEnCours, {ordre->ClassName()});
  if (!tcp_) return Ref<IResultat>(TErreur::Create(kSansReponse));

  // Runs on every way out after the flag is set, exceptions included. A returned resultatRefus_ is
  // copied into the result before this destructor clears the member. ApresEnvoiSynchrone comes
  // last, when the state is already clean for another send.
  struct TFinEnvoi {
    TWzClientServeur& c;
    ~TFinEnvoi() {
      c.envoiSynchroneEnCours_ = false;
      c.tamponReponse_.clear();
      c.resultatRefus_ = {};
      // An entry left means no answer came while the connection went on: it
      // cannot be matched any more.
      for (auto it = c.ordresEnAttente_.begin(); it != c.ordresEnAttente_.end(); ++it)
        if (!it->Asynchrone) {
          c.ordresEnAttente_.erase(it);
          break;
        }
      c.ApresEnvoiSynchrone();
    }
  };
  envoiSynchroneEnCours_ = true;
  TFinEnvoi fin{*this};
  // Queued before the send, because TraiterReponseRecue takes the first entry for the next answer.
  if (GererOrdresEnAttente()) ordresEnAttente_.push_back({false, NomMeta(ordre), ordre});
  AvantEnvoiSynchrone();
  octetReponseRequete_ = 0;
  tamponReponse_.clear();
  resultatRefus_ = {};
  try {
    TFormatterMemoire m;
    m.f->EcrireObjet(Objet(ordre), TFSModeRequete::Format());
    // A view on the memory stream's content: m has to live until the send returns.
    const std::string_view octets = m.flux->Contenu();
    tcp_->EnvoyerOrdreReseau(infos, ordre->ClassName(), static_cast<uint32_t>(octets.size()), octets.data(),
                             static_cast<uint32_t>(autorisations));
  } catch (const Exception& e) {
    return Ref<IResultat>(TErreur::Create(e.what()));
  }
  const bool recue = AttendreReponse();
  // The refusal is looked at first: it comes with a broken connection and an empty buffer, and
  // would otherwise be reported as a missing answer. The timeout comes next for the same reason.
  if (resultatRefus_) return resultatRefus_;
  if (delaiDepasse_) return ErreurFormatee(ClientServeur_RS_DelaiDepasse, {ordre->ClassName()});
  if (!recue && EstTcpActif()) Rompre();  // the end of the program
  // A connection lost during the wait ends here, as it sets reponseRecue_ but stores no bytes.
  if (tamponReponse_.empty()) return Ref<IResultat>(TErreur::Create(kSansReponse));
  return LireReponseSynchrone(ordre);
}

// Reads the stored answer in one of two ways, chosen by the name at its start. The asking order's
// own name fills that order; another name is read as a new order, from which an exception order
// gives its result and leaves the connection open. A different order or unreadable bytes close the
// connection.
Ref<IResultat> TWzClientServeur::LireReponseSynchrone(TOrdreReseau* ordre) {
  try {
    TFormatterMemoire m;
    m.Charger(tamponReponse_.data(), tamponReponse_.size());
    std::string nom;
    // Joins the unreadable answers handled by the catch below.
    if (m.f->LireChaine(nom) < 0) throw EReadError("");
    if (MajusculesAnsi(nom) == MajusculesAnsi(NomMeta(ordre))) {
      // The answer fills the order that asked: its result and parameter
      // values, whose classes the order's own readers narrow.
      TRestrictionClasses attendues(m.f.get(), {TObject::ClasseStatique()});
      // The name has been consumed by LireChaine, so the stream already stands on what follows it.
      TFSModeReponse::Format()->LireObjet(Objet(ordre), m.f.get());
      return ordre->ResultatTraiter();
    }
    // Back to the start, because LireOrdreReseau needs the name again to know which class to
    // build.
    m.flux->SetPosition(0);
    std::unique_ptr<TOrdreReseau> reponse(LireOrdreReseau(m.f.get(), TFSModeReponse::Format()));
    if (auto* e = dynamic_cast<TOrdreDeclencherException*>(reponse.get())) return e->GetResultat();
    Rompre();
    return ErreurFormatee(ClientServeur_RS_ReponseEtrangere, {ordre->ClassName(), reponse->ClassName()});
  } catch (const std::exception& e) {
    Rompre();
    return ErreurFormatee(ClientServeur_RS_ReponseIllisible, {ordre->ClassName(), std::string(e.what())});
  }
}

// Sends without waiting and answers 0, or -1 when there is no layer or the send fails. Despite the
// method's name, an order whose Synchrone() is true does get an answer: an entry is kept for it,
// and TraiterReponseRecue runs that answer later.
int32_t TWzClientServeur::EnvoyerOrdreReseauAsynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                                       int32_t autorisations) {
  if (!tcp_) return -1;
  const bool entree = GererOrdresEnAttente() && ordre->Synchrone();
  try {
    TFormatterMemoire m;
    m.f->EcrireObjet(Objet(ordre), TFSModeRequete::Format());
    const std::string_view octets = m.flux->Contenu();
    // Queued before the send, so that the answer finds its entry. The order pointer stays null
    // because the answer is rebuilt as a new object, and the caller's order is not needed after
    // this call.
    if (entree) ordresEnAttente_.push_back({true, NomMeta(ordre), nullptr});
    tcp_->EnvoyerOrdreReseau(infos, ordre->ClassName(), static_cast<uint32_t>(octets.size()), octets.data(),
                             static_cast<uint32_t>(autorisations));
  } catch (const Exception& e) {
    TraceReseau().TracerFormat("TWzClientServeur.EnvoyerOrdreReseauAsynchrone (%s) : %s",
                               {ordre->ClassName(), std::string(e.what())}, 1);
    if (entree && !ordresEnAttente_.empty() && ordresEnAttente_.back().Asynchrone) ordresEnAttente_.pop_back();
    return -1;
  }
  return 0;
}

// Answers true when bytes are ready to read. The wait also ends on a refused answer or a lost
// connection, and both leave tamponReponse_ empty, hence the double test at the end.
bool TWzClientServeur::AttendreReponse() {
  reponseRecue_ = false;
  delaiDepasse_ = false;
  if (AvecProgressionAttente()) {
    timerAttente_.SetInterval(DelaiProgressionMs);
    timerAttente_.SetEnabled(true);
  }
  struct TFin {
    TWzClientServeur& c;
    ~TFin() {
      // The timer is stopped first, so the progress display cannot appear after the wait is over.
      c.timerAttente_.SetEnabled(false);
      if (Ref<IProgression> p = std::move(c.progression_)) p->Masquer();
    }
  } fin{*this};
  const TFinAttente f = tcp_->Attendre([this] { return reponseRecue_; }, DelaiAttenteMs);
  if (f == TFinAttente::DelaiDepasse) {
    // Set before Rompre, which ends in TraiterDesactivationTcp and sets reponseRecue_: this flag
    // is what still tells a timeout from an answer.
    delaiDepasse_ = true;
    Rompre();
    return false;
  }
  return reponseRecue_ && !tamponReponse_.empty();
}

// Forces the close, and does nothing on an inactive layer, so a second call on the same failure
// has no effect.
void TWzClientServeur::Rompre() {
  if (tcp_ && tcp_->Actif) tcp_->Desactiver(MDA_Aucun, true);
}

void TWzClientServeur::TraiterDesactivationTcp() {
  // Releases a synchronous send blocked in AttendreReponse; its buffer stays empty, which it
  // reports as an error.
  reponseRecue_ = true;
  // A lost connection fails every order still waiting: nothing can answer
  // them now, and a later connection starts with an empty list.
  for (const TInfosOrdreEnAttente& e : ordresEnAttente_)
    TraceReseau().TracerFormat(ChargerRessource(ClientServeur_RS_ConnexionPerdue), {e.NomClasse}, 1);
  ordresEnAttente_.clear();
  // The host is told last, when the list is empty, so orders it sends from its handler are not
  // swept away with the old ones.
  if (SurDesactivationTcp) SurDesactivationTcp(*this);
}

// Gives an answer to the oldest waiting order. With an asynchronous A and then a synchronous B in
// the list, the first answer must be A's, and B's sender goes on waiting until the next one. An
// answer with an empty list is traced and dropped.
void TWzClientServeur::TraiterReponseRecue(const TypeInfosEchange&, const TypeNomOrdreReseau& nom,
                                           const uint8_t* donnees, uint32_t taille) {
  if (ordresEnAttente_.empty()) {
    TraceReseau().TracerFormat("TWzClientServeur.TraiterReponseRecue (%s) : aucun ordre en attente", {nom.Texte()},
                               1);
    return;
  }
  // Copied before it leaves the list, as Rompre below empties that list while e is still in use.
  const TInfosOrdreEnAttente e = ordresEnAttente_.front();
  ordresEnAttente_.pop_front();
  const std::string recu = MajusculesAnsi(nom.Texte());
  // An exception order is accepted in place of the expected class: it is how the peer reports a
  // failure.
  if (recu != e.NomClasse && recu != MajusculesAnsi(TOrdreDeclencherException::ClasseStatique()->Nom)) {
    // Out of step with the peer: nothing after it can be matched.
    if (!e.Asynchrone) {
      // Stored before the connection is closed, so that the waiting send returns this error and
      // not a general one.
      resultatRefus_ = ErreurFormatee(ClientServeur_RS_ReponseEtrangere, {e.NomClasse, nom.Texte()});
      reponseRecue_ = true;
    }
    Rompre();
    return;
  }
  if (!e.Asynchrone) {
    if (!envoiSynchroneEnCours_) return;
    // The bytes are just kept here; EnvoyerOrdreReseauSynchrone reads them once its wait has
    // returned, since donnees belongs to the caller.
    tamponReponse_.assign(donnees, donnees + taille);
    reponseRecue_ = true;
    return;
  }
  TFormatterMemoire m;
  m.Charger(donnees, taille);
  // The rebuilt order is owned here and destroyed as soon as TraiterReponse returns, so it must
  // not be kept by what that call starts.
  std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(m.f.get(), TFSModeReponse::Format()));
  ordre->TraiterReponse();
}

void TWzClientServeur::TraiterRequeteRecue(const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                                           int32_t autorisations, const uint8_t* donnees, uint32_t taille) {
  RecevoirOrdreReseau(static_cast<int32_t>(infos.Ident), taille, donnees, autorisations, nom);
}

void TWzClientServeur::RecevoirOrdreReseau(int32_t ident, uint32_t taille, const uint8_t* donnees,
                                           int32_t autorisations, const TypeNomOrdreReseau&) {
  if (!tcp_) return;
  // ServirOrdreReseau is given the raw bytes and calls back into ExecuterOrdre, which lets the
  // hooks around the execution apply.
  ServirOrdreReseau(*tcp_, ident, donnees, taille, autorisations,
                    [this](TOrdreReseau* o, int32_t a, bool& l) { ExecuterOrdre(o, a, l); });
}

void TWzClientServeur::ExecuterOrdre(TOrdreReseau* ordre, int32_t, bool& liberable) {
  AvantExecutionOrdre(ordre);
  // Its destructor calls ApresExecutionOrdre even when the execution throws. It is built after
  // AvantExecutionOrdre, so if that call throws there is no matching end call.
  struct TApres {
    TWzClientServeur& c;
    TOrdreReseau* o;
    ~TApres() { c.ApresExecutionOrdre(o); }
  } apres{*this, ordre};
  ordre->ExecuterLocalement();
  // Reached when the execution did not throw; otherwise liberable keeps the value the caller gave
  // it.
  liberable = true;
}

void TWzClientServeur::RepondreOrdreReseau(TOrdreReseau* ordre, int32_t ident) {
  // The qualification is needed: without it the method would hide the free function of the same
  // name.
  if (tcp_) tq::RepondreOrdreReseau(*tcp_, ordre, ident);
}

TClasse TWzClientServeur::ClasseOrdre(const std::string& nom) {
  // Held from the look-up to the reading of the class. A name without class information gives
  // null.
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> meta = Interroger<IMetaInfoClasse>(TSingletonMetaInfo::MetaInfoDeNom(nom));
  return meta ? meta->GetClasse() : nullptr;
}

// ---------------------------------------------------------------- requests

void TWzClientServeur::TraiterRequete(int32_t ident, uint32_t requete, uint32_t valeur, const uint8_t* donnees,
                                      uint32_t taille) {
  // With another value of ModeTraitement, requests and their answers are both ignored, without a
  // reply.
  if (ModeTraitement != 0) return;
  if (!RequeteAutorisee(ident, requete)) {
    // A refused request is still answered, with a single zero byte, and does not reach the host.
    const uint8_t zero = 0;
    if (tcp_) tcp_->RepondreRequete(tcp_->AdresseReponse(ident), &zero, 1);
    return;
  }
  if (ExecuterRequete) ExecuterRequete(*this, ident, requete, valeur, donnees, taille);
}

void TWzClientServeur::TraiterReponseRequete(int32_t, const uint8_t* donnees, uint32_t taille) {
  if (ModeTraitement == 0) RecevoirReponseRequete(donnees, taille);
}

void TWzClientServeur::RecevoirReponseRequete(const uint8_t* donnees, uint32_t taille) {
  // An answer that no synchronous send is waiting for is dropped, so it cannot be taken for the
  // answer to the next one.
  if (!envoiSynchroneEnCours_) return;
  if (taille == 0) {
    octetReponseRequete_ = 0;
    tamponReponse_.clear();
  } else {
    // The first byte is set apart from the rest: with 5 bytes received, octetReponseRequete_ takes
    // the first and tamponReponse_ the 4 others.
    octetReponseRequete_ = donnees[0];
    tamponReponse_.assign(donnees + 1, donnees + taille);
  }
  reponseRecue_ = true;
}

// ---------------------------------------------------------------- user base

void TWzClientServeur::SignalerChangementUtilisateurs(TypeGenreModif genre, uint32_t ident, TypePointeurUtilisateur) {
  if (SurChangementUtilisateurs) SurChangementUtilisateurs(genre, ident);
}
void TWzClientServeur::SignalerChangementGroupesUtilisateurs(TypeGenreModif genre, uint32_t ident,
                                                             TypePointeurGroupeUtilisateurs) {
  if (SurChangementGroupesUtilisateurs) SurChangementGroupesUtilisateurs(genre, ident);
}
void TWzClientServeur::SignalerChangementProfilsServeurs(TypeGenreModif genre, uint32_t ident,
                                                         TypePointeurProfilServeur) {
  if (SurChangementProfilsServeurs) SurChangementProfilsServeurs(genre, ident);
}
void TWzClientServeur::SignalerChangementAffectationsUtilisateurs(TypeGenreModif genre, uint32_t ident,
                                                                  TypePointeurAffectationUtilisateur) {
  if (SurChangementAffectationsUtilisateurs) SurChangementAffectationsUtilisateurs(genre, ident);
}

// ---------------------------------------------------------------- server messages

bool TWzClientServeur::TraiterMessage(const TypeMessageStr& message) {
  // The host sees the message first, and answering true keeps it from being displayed here.
  if (SurReceptionMessage && SurReceptionMessage(message)) return true;
  // Byte 96 holds the text's length and the text starts at byte 97: a length of 5 takes bytes 97
  // to 101. No terminating zero is needed.
  const std::string texte(reinterpret_cast<const char*>(message.data()) + 97, message[96]);
  AfficherMessage(true, texte, TraduireDefaut("VclCommIpMessageDuServeur"), TGenreMessage::Automatique,
                  kBoutonsFermer);
  return true;
}

void TWzClientServeur::EnvoyerMessage(const TypeInfosEchange& adresse, const TypeMessageStr& message) {
  if (tcp_) tcp_->EnvoyerMessage(adresse, message);
}

}  // namespace tq

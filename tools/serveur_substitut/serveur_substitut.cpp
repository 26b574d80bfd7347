/*
 * Runs the data and controller TCP roles and the UDP discovery over one user base. The constructor
 * binds both roles to the same handlers; Demarrer loads the plannings before opening the sockets,
 * and Arreter closes the sockets before saving and freeing them. A session climbs from
 * identification through authentication to login, and the later handlers check that step. A
 * service call runs under its caller's rights, and its recorded commands are gathered, journaled,
 * then sent to the sessions of that planning. Sends of the data role are held meanwhile, and Vider
 * releases them after the journals are synchronised or saves have been tried instead.
 */
#include "tools/serveur_substitut/serveur_substitut.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/text/conversion.h"
#include "base/text/nom_systeme.h"
#include "model/base/base_rendue_courante.h"
#include "net/autorisation/autorisation.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/client_serveur/transfert_stream.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/protocole/codes_messages.h"
#include "net/transport/adresse_ip.h"
#include "net/utilisateurs/resultat_login.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"
#include "platform/boucle/boucle.h"
#include "platform/crypto/crypto.h"
#include "replica/base/application_netlib.h"
#include "services/framework/invocation.h"
#include "services/framework/service_gestion_proxies.h"
#include "tools/serveur_substitut/session_substitut.h"

namespace tq {

TQ_RESSOURCE(ServeurSubstitut, RS_ServiceNonDisponible, "service not available");
TQ_RESSOURCE(ServeurSubstitut, RS_IdentificationRefusee, "identification de services refusée : %s");
TQ_RESSOURCE(ServeurSubstitut, RS_AdresseIncorrecte, "adresse d'écoute incorrecte : %s");
// Takes five values in this order: address, protocol with port, system message, error number, and
// the command-line option that chooses the port. Demarrer passes them by position, so the text and
// that call must change together.
TQ_RESSOURCE(ServeurSubstitut, RS_EcouteImpossible,
             "écoute impossible sur %s port %s : %s (erreur %s) ; un autre port se choisit avec %s");

namespace {

// The tables of CM_ENVOYER_ORDRE_MODIF_UTIL.
constexpr int32_t kTableProfilsServeurs = 1;
// The one table whose record Diffuser serialises; records of the other three are sent as the raw
// bytes of their structure.
constexpr int32_t kTableUtilisateurs = 2;
constexpr int32_t kTableGroupes = 3;
constexpr int32_t kTableAffectations = 4;

// A key text, wiped when it goes.
struct TSecret {
  std::string texte;
  ~TSecret() { EffacerSecret(texte.data(), texte.size()); }
};

// Enciphers n bytes under a key text and returns a packet of the size the cipher announces, which
// it can tell only once the input is set. An empty input is allowed: PaquetDeRemplissage passes
// null with a length of 0. The cipher's own copy of the key text is wiped before the packet is
// returned.
std::vector<uint8_t> Crypter(const std::string& cle, const uint8_t* d, size_t n) {
  TClassCryptageClientServeur c;
  c.Sens = TClassCryptageClientServeur::kSensCrypter;
  c.TexteCle = cle;
  c.DefinirEntree(d, n);
  std::vector<uint8_t> r(c.TailleSortie());
  if (!c.Traiter(r.data())) throw Exception("encipherment failed");  // Developer text, not translated
  EffacerSecret(c.TexteCle.data(), c.TexteCle.size());
  return r;
}

// Whether the packet deciphers under cle with a matching digest.
bool Decrypter(const std::string& cle, const uint8_t* d, size_t n, std::vector<uint8_t>& clair) {
  TClassCryptageClientServeur c;
  c.Sens = TClassCryptageClientServeur::kSensDecrypter;
  c.TexteCle = cle;
  c.DefinirEntree(d, n);
  clair.assign(c.TailleSortie(), 0);
  // An announced size of 0 counts as a failure without running the cipher. The key copy below is
  // wiped whether or not the packet was readable, since callers try many keys in turn and expect
  // most of them to fail.
  const bool ok = !clair.empty() && c.Traiter(clair.data());
  EffacerSecret(c.TexteCle.data(), c.TexteCle.size());
  return ok;
}

// A packet nobody can read, where a refusal still carries one.
std::vector<uint8_t> PaquetDeRemplissage() {
  uint8_t cle[16];
  if (!OctetsAleatoires(cle, sizeof cle)) throw Exception("no random source");  // Developer text, not translated
  // The 16 random bytes become a key text of 32 hex digits that is returned to nobody, and what is
  // enciphered is empty.
  return Crypter(BinaireVersHexa(cle, sizeof cle), nullptr, 0);
}

// 60 letters and digits, each drawn without bias.
std::string CleDeSession() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string cle;
  while (cle.size() < 60) {
    uint8_t tirage[64];
    if (!OctetsAleatoires(tirage, sizeof tirage)) throw Exception("no random source");  // Developer text, not translated
    // 248 is 4 times 62, the largest multiple of 62 a byte can reach, so values 0 to 247 give each
    // character exactly four chances: 247 % 62 is 61, the final '9'. Values 248 to 255 are
    // dropped, as they would favour the letters A to H. A batch of 64 draws loses two on average,
    // and the outer loop draws again when fewer than 60 remain.
    for (uint8_t t : tirage)
      if (t < 248 && cle.size() < 60) cle += kAlphabet[t % 62];
  }
  return cle;
}

// Changes only the ASCII letters a to z and leaves other bytes alone. That is enough for the class
// names compared here, which are ASCII constants.
std::string Majuscules(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The classes a client may have executed directly, compared without regard to case. RecevoirOrdre
// applies this to the announced name and VerifierServi to the object actually read.
bool EstClasseServie(const std::string& nom) {
  const std::string n = Majuscules(nom);
  return n == "TCOMMANDERESEAUCOMPOSEE" || n == "TNOTIFICATIONSRESEAU";
}

// Used in two ways: thrown by VerifierServi when an order is refused, and built without being
// thrown in RecevoirOrdre to fill an exception reply. Both carry the same text.
class EServiceNonDisponible : public Exception {
 public:
  EServiceNonDisponible() : Exception(ChargerRessource(ServeurSubstitut_RS_ServiceNonDisponible)) {}
};

bool EstInvocation(const std::string& nom) { return Majuscules(nom) == "TORDREINVOCATIONSERVICE"; }

// The hosted plannings are loaded as the program itself, with every right;
// from the first service call of a connection on, the caller's rights apply.
bool droitsDesConnexions = false;

// A composed command runs its orders: each must be served too.
void VerifierServi(TOrdreReseau* ordre) {
  // Looks at the class of the object itself, not at the name announced with it. The whole tree is
  // walked before anything is executed, so a composed command holding one refused order, at
  // whatever depth, runs none of its orders.
  if (!EstClasseServie(ordre->ClassName())) throw EServiceNonDisponible();
  if (auto* c = dynamic_cast<TCommandeReseauComposee*>(ordre))
    for (TOrdreReseau* o : c->Ordres()) VerifierServi(o);
}

// Gives one more than the largest number in use, hence 1 for an empty list, and does not fill
// gaps: 1, 2 and 5 give 6. If 5 is then deleted the next number is 3, so the number of a deleted
// last record can come back.
template <class T>
uint32_t NumeroSuivant(const std::vector<T>& liste) {
  uint32_t n = 0;
  for (const T& e : liste) n = std::max(n, e.Numero);
  return n + 1;
}

}  // namespace

TServeurSubstitut::TServeurSubstitut(TConfigurationSubstitut& config) : config_(config) {
  // Both roles share their handlers, and this flag is what the handlers test to keep streams,
  // service calls and scenario sends to the data role.
  controleur_.Controleur = true;
  Installer(donnees_);
  Installer(controleur_);
  // The controller's port is asked for at each answer and not captured here, because with a
  // requested port of 0 the real one is known only after listening has begun.
  udp_.RemplirHostServeur = [this](TypeEnvoiHostServeur& host) { RemplirHost(host, PortControleur()); };
}

// Called once for each role, from the constructor. The callbacks keep a reference to p, so
// donnees_ and controleur_ must stay at their address for as long as their sockets can call back.
void TServeurSubstitut::Installer(TPoste& p) {
  TCommunicationTcpServeur& tcp = p.Tcp;
  tcp.SurConnexionClient = [this, &p](TCommunicationIp&, int32_t ident, int32_t) {
    p.Sessions[ident] = {};
    Journal(2, "connexion " + Nom(p, ident));
  };
  tcp.SurDeconnexionServeur = [this, &p](TCommunicationIp&, int32_t ident, int32_t) {
    // A send can lead here when it closes a client that no longer reads. That is why the
    // broadcasts first copy the idents and look each session up again before sending, instead of
    // sending while they walk Sessions.
    p.Sessions.erase(ident);
    Journal(2, "déconnexion " + Nom(p, ident));
  };
  tcp.SurReceptionHostClient = [this, &p](TCommunicationTcpServeur&, int32_t ident, const TypeEnvoiHostClient&) {
    TypeEnvoiHostServeur host{};
    RemplirHost(host, p.Tcp.Port());
    p.Tcp.EnvoyerOrdre(Adresse(ident), CM_ENVOYER_HOST, 1, static_cast<uint32_t>(host.size()), host.data());
  };
  tcp.RemplirHostServeur = [this, &p](TCommunicationTcpServeur&, int32_t, TypeEnvoiHostServeur& host) {
    RemplirHost(host, p.Tcp.Port());
  };
  tcp.ExecuterOrdreReseau = [this, &p](TCommunicationTcp&, const TypeInfosEchange& a, const TypeNomOrdreReseau& nom,
                                       int32_t autorisations, const uint8_t* d, uint32_t n) {
    RecevoirOrdre(p, static_cast<int32_t>(a.Ident), nom, autorisations, d, n);
  };
  // The two numbers after the name are the largest and the smallest body size. Handlers of
  // fixed-size messages rely on them: Login reads eight bytes and DemanderStream reads d[0]
  // without testing n, so a bound must not be loosened without adding a test to its handler.
  Enregistrer(p, CM_DEMANDER_PROFILS_SRV, "CM_DEMANDER_PROFILS_SRV", 0, 0, &TServeurSubstitut::ProfilsServeurs);
  Enregistrer(p, CM_DEMANDER_IDENTIFICATION, "CM_DEMANDER_IDENTIFICATION", 4096, 0,
              &TServeurSubstitut::Identification);
  Enregistrer(p, CM_DEMANDER_AUTHENTIFICATION, "CM_DEMANDER_AUTHENTIFICATION", 4096, 0,
              &TServeurSubstitut::Authentification);
  Enregistrer(p, CM_DEMANDER_LOGIN, "CM_DEMANDER_LOGIN", 8, 8, &TServeurSubstitut::Login);
  Enregistrer(p, CM_FERMER_LOGIN, "CM_FERMER_LOGIN", 0, 0, &TServeurSubstitut::FermerLogin);
  Enregistrer(p, CM_DEMANDER_INFOS_UTILISATEURS, "CM_DEMANDER_INFOS_UTILISATEURS", 0, 0,
              &TServeurSubstitut::InfosUtilisateurs);
  Enregistrer(p, CM_SIGNALER_ETAT_BASE, "CM_SIGNALER_ETAT_BASE", 1, 1, &TServeurSubstitut::EtatBase);
  Enregistrer(p, CM_DEMANDER_STREAM, "CM_DEMANDER_STREAM", 1, 1, &TServeurSubstitut::DemanderStream);
  Enregistrer(p, CM_DEMANDER_STREAM_SUIVANT, "CM_DEMANDER_STREAM_SUIVANT", 12, 12, &TServeurSubstitut::StreamSuivant);
  Enregistrer(p, CM_STREAM_BIEN_RECU, "CM_STREAM_BIEN_RECU", 1, 1, &TServeurSubstitut::StreamBienRecu);
  // These twelve codes share one handler, which needs the code itself to know what to change. They
  // are therefore registered directly, since Enregistrer drops the code before it calls the
  // handler.
  static constexpr std::pair<uint32_t, const char*> kRequetes[] = {
      {CM_CREER_UTILISATEUR, "CM_CREER_UTILISATEUR"},
      {CM_MODIFIER_UTILISATEUR, "CM_MODIFIER_UTILISATEUR"},
      {CM_SUPPRIMER_UTILISATEUR, "CM_SUPPRIMER_UTILISATEUR"},
      {CM_CREER_PROFIL_UTIL, "CM_CREER_PROFIL_UTIL"},
      {CM_MODIFIER_PROFIL_UTIL, "CM_MODIFIER_PROFIL_UTIL"},
      {CM_SUPPRIMER_PROFIL_UTIL, "CM_SUPPRIMER_PROFIL_UTIL"},
      {CM_CREER_PROFIL_SRV, "CM_CREER_PROFIL_SRV"},
      {CM_MODIFIER_PROFIL_SRV, "CM_MODIFIER_PROFIL_SRV"},
      {CM_SUPPRIMER_PROFIL_SRV, "CM_SUPPRIMER_PROFIL_SRV"},
      {CM_CREER_AFFECTATION_UTIL, "CM_CREER_AFFECTATION_UTIL"},
      {CM_MODIFIER_AFFECTATION_UTIL, "CM_MODIFIER_AFFECTATION_UTIL"},
      {CM_SUPPRIMER_AFFECTATION_UTIL, "CM_SUPPRIMER_AFFECTATION_UTIL"},
  };
  // Any size: a malformed request is answered with a refusal, never left waiting.
  for (const auto& [code, nom] : kRequetes)
    tcp.EnregistrerMessage(
        code, nom,
        [this, &p](const TypeAdresseSocket&, const TypeInfosEchange& a, uint32_t n, const uint8_t* d, uint32_t c) {
          return RequeteUtilisateurs(p, static_cast<int32_t>(a.Ident), c, d, n);
        },
        4096, 0);
}

// Arreter may already have run, from the program's stop or from a failed start. A second pass
// finds no flush planned, no planning left and inactive sockets, so it has nothing more to do.
TServeurSubstitut::~TServeurSubstitut() { Arreter(); }

// The program installs this as its test of whether the current base is local. It answers true
// until the first accepted service call sets the flag, and nothing here sets it back, so every
// planning must be loaded before clients are served.
bool BasesHebergeesLocales() { return !droitsDesConnexions; }

// The list is withdrawn from the exported ones before it is released, so that no call can find it
// by its identification once it is gone.
void TServeurSubstitut::TLibererListe::operator()(TListeProxiesServicesInvocables* l) const {
  RetirerListeProxies(l);
  l->Liberer();
}

// Adapts a handler method to the transport's callback: the connection is reduced to its ident and
// the message code is dropped, as each handler registered here serves a single code.
void TServeurSubstitut::Enregistrer(TPoste& p, uint32_t code, std::string_view nom, int32_t maximum, int32_t minimum,
                                    TGestionnaire gestionnaire) {
  p.Tcp.EnregistrerMessage(
      code, nom,
      [this, &p, gestionnaire](const TypeAdresseSocket&, const TypeInfosEchange& a, uint32_t n, const uint8_t* d,
                               uint32_t) { return (this->*gestionnaire)(p, static_cast<int32_t>(a.Ident), d, n); },
      maximum, minimum);
}

// The order matters: the address is checked before any file is loaded, the plannings are hosted
// before any socket listens, so that an early client finds them ready, and the timer comes last.
// When one socket cannot listen, Arreter closes those already open and frees the plannings.
bool TServeurSubstitut::Demarrer(const std::string& adresse, const TPorts& ports, std::string& erreur) {
  if (!TIPAddress::Lire(adresse)) {
    erreur = Formater(ChargerRessource(ServeurSubstitut_RS_AdresseIncorrecte), {adresse});
    return false;
  }
  // Kept because ProfilsServeurs later announces this address to the clients in every profile.
  adresse_ = adresse;
  Heberger();
  // The option is the program's that chooses this port.
  auto ecouter = [&](TCommunicationIp& c, uint16_t port, const char* protocole, const char* option,
                     const auto& code) {
    c.AdresseLocale = adresse;
    c.PortLocal = std::to_string(port);
    // Only the TCP roles have these limits; the discovery socket fails the cast and skips them.
    // They are set before the socket is activated, so that the first connection already falls
    // under them.
    if (auto* tcp = dynamic_cast<TCommunicationTcpServeur*>(&c)) {
      tcp->MaxConnexions = MaxConnexions;
      tcp->DelaiTrame = DelaiTrame;
      tcp->DelaiLogin = DelaiLogin;
      tcp->TailleMaxAvantLogin = TailleMaxAvantLogin;
    }
    if (c.Activer()) return true;
    // Taken through a callable so that the error is read after the failed activation, not when the
    // arguments of this call were evaluated.
    const int e = code();
    erreur = Formater(ChargerRessource(ServeurSubstitut_RS_EcouteImpossible),
                      {adresse, std::string(protocole) + " " + std::to_string(port), MessageSysteme(e),
                       std::to_string(e), option});
    return false;
  };
  if (!ecouter(donnees_.Tcp, ports.Donnees, "tcp", "--port-donnees", [&] { return donnees_.Tcp.CodeErreur(); }) ||
      !ecouter(controleur_.Tcp, ports.Controleur, "tcp", "--port-controleur",
               [&] { return controleur_.Tcp.CodeErreur(); }) ||
      !ecouter(udp_, ports.Udp, "udp", "--port-udp", [&] { return udp_.CodeErreur(); })) {
    Arreter();
    return false;
  }
  // With a period of 0 there is no timer, and saves then come from the stop or from a journal
  // passing its bound.
  if (!plannings_.empty() && Sauvegarde.count() > 0) {
    sauvegarde_ = std::make_unique<TKrwTimer>();
    // The timer counts in milliseconds: 60 seconds become 60000. The longest period the command
    // line accepts, 86400 seconds, gives 86400000, which still fits 32 bits.
    sauvegarde_->SetInterval(static_cast<uint32_t>(std::chrono::milliseconds(Sauvegarde).count()));
    sauvegarde_->SetOnTimer([this](TObject*) {
      // A planning changed while its save is being written is marked changed again, so a later
      // tick picks it up. Skipping it now avoids the refusal that DebuterSauvegarde gives while a
      // save is in progress.
      for (const auto& planning : plannings_)
        if (planning->Modifie() && !planning->SauvegardeEnCours()) DebuterSauvegarde(*planning);
    });
  }
  Journal(1, "écoute sur " + adresse + " : données port " + std::to_string(PortDonnees()) + ", contrôleur port " +
                 std::to_string(PortControleur()) + ", udp port " + std::to_string(PortUdp()));
  return true;
}

void TServeurSubstitut::Arreter() {
  // What the turn journaled is durable, and answered, before the goodbyes.
  Vider();
  for (TPoste* p : {&donnees_, &controleur_}) {
    if (p->Tcp.Actif) p->Tcp.Desactiver(MDA_ArretFonctionServeur, true);
    p->Sessions.clear();
  }
  if (udp_.Actif) udp_.Desactiver(MDA_Aucun, true);
  // The timer goes before the last save, so that no tick starts another one. By now the clients
  // are disconnected as well, and the plannings are freed only after the save because their
  // destructor does not save.
  sauvegarde_.reset();
  SauvegarderPlannings();
  plannings_.clear();
  listeParDefaut_.reset();
}

// Writes a line when niveau is at most NiveauJournal. The calls here use 0 for trouble with
// journals, saves and broadcasts, 1 for the course of sessions and plannings, and 2 for
// connections. Texts are held in Cp1252 and converted to UTF-8 on the way out.
void TServeurSubstitut::Journal(int niveau, const std::string& texte) const {
  if (niveau > NiveauJournal) return;
  char date[32];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  std::strftime(date, sizeof date, "%d/%m/%Y %H:%M:%S", &tm);
  std::fprintf(stderr, "%s : %s\n", date, Cp1252VersUtf8(texte).c_str());
}

std::string TServeurSubstitut::Nom(const TPoste& p, int32_t ident) {
  return std::string(p.Controleur ? "contrôleur" : "données") + " #" + std::to_string(ident);
}

TServeurSubstitut::TSession* TServeurSubstitut::Session(TPoste& p, int32_t ident) {
  auto it = p.Sessions.find(ident);
  return it == p.Sessions.end() ? nullptr : &it->second;
}

// Null both when the connection is unknown and when it has not logged in yet, so the handlers
// treat the two cases alike.
TServeurSubstitut::TSession* TServeurSubstitut::SessionLoguee(TPoste& p, int32_t ident) {
  TSession* s = Session(p, ident);
  return s && s->Etape == TEtape::Logue ? s : nullptr;
}

// The first profile, in configuration order, that is both loaded and published; 0 when there is
// none.
uint32_t TServeurSubstitut::ProfilServi() {
  for (const TypeProfilServeur& p : config_.ProfilsServeurs())
    if (p.Charge && p.Publie) return p.Numero;
  return 0;
}

// The offsets follow from the fields: a 51-byte name, then a 32-byte second text, put the port at
// 83, and its two bytes put the version at 85. The served profile's number is at 357. Bytes that
// no field covers go out as zero.
void TServeurSubstitut::RemplirHost(TypeEnvoiHostServeur& host, uint16_t port) {
  host.fill(0);
  const auto nom = TChaineCourte<50>::DepuisTexte(config_.Nom);
  std::memcpy(host.data(), nom.Octets, sizeof nom.Octets);
  const auto second = TChaineCourte<31>::DepuisTexte(config_.SecondTexte);
  std::memcpy(host.data() + 51, second.Octets, sizeof second.Octets);
  EcrireMotLE(host.data() + 83, port);
  uint8_t version[kTailleVersion];
  VersionVersOctets(config_.Version, version);
  std::memcpy(host.data() + 85, version, kTailleVersion);
  EcrireCardinalLE(host.data() + 357, ProfilServi());
}

// ---- before the login

bool TServeurSubstitut::ProfilsServeurs(TPoste& p, int32_t ident, const uint8_t*, uint32_t) {
  const uint32_t servi = ProfilServi();
  const auto ip = TIPAddress::Lire(adresse_);
  // Each profile is taken by value because the address, port and reserved byte set below are for
  // the client only and must not reach the configuration. All profiles are listed, but only the
  // served one gets the real data port.
  for (TypeProfilServeur profil : config_.ProfilsServeurs()) {
    TypeAdresseSocket{PortDonnees(), ip ? ip->Valeur : 0}.Ecrire(profil.AdressePoste);
    if (profil.Numero == servi) profil.PortTcp = Type_ChaineCourte30::DepuisTexte(std::to_string(PortDonnees()));
    // The subtraction turns offset 656 of the whole record into an index inside Reserve3, so the
    // byte set stays at 656 whatever stands before that field.
    profil.Reserve3[656 - offsetof(TypeProfilServeur, Reserve3)] = 1;
    p.Tcp.EnvoyerOrdre(Adresse(ident), CM_ENVOYER_PROFIL_SRV, 1, sizeof profil, &profil);
  }
  p.Tcp.EnvoyerOrdre(Adresse(ident), CM_FIN_ENVOI_PROFILS_SRV);
  return true;
}

// The packet does not name its user: the key text of each user is tried until one deciphers it to
// exactly 16 bytes. Those bytes are positions, kept in the session, that say where
// Authentification must find the challenge in the next packet. A new identification restarts the
// session from nothing, whatever step it had reached.
bool TServeurSubstitut::Identification(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n) {
  TSession* s = Session(p, ident);
  if (!s) return true;
  *s = {};
  // The user whose identifier's key text deciphers the packet.
  std::vector<uint8_t> positions;
  const TypeUtilisateur* trouve = nullptr;
  // A local copy that must live until the reply is built, since trouve points into it.
  const std::vector<TypeUtilisateur> utilisateurs = config_.Utilisateurs();
  for (const TypeUtilisateur& u : utilisateurs) {
    TSecret cle{TexteCleIdentification(DecrypterIdentifiant(u.Identifiant), "")};
    if (Decrypter(cle.texte, d, n, positions) && positions.size() == 16) {
      trouve = &u;
      break;
    }
  }
  // The reply starts with 41 bytes: the scrambled identifier in 0 to 35, the user's number in 36
  // to 39 and the result in 40, where 0 means found. The enciphered packet follows directly.
  std::vector<uint8_t> r(41, 0);
  std::vector<uint8_t> paquet;
  if (!trouve) {
    r[40] = 4;  // unknown login
    paquet = PaquetDeRemplissage();
    Journal(1, Nom(p, ident) + " : identifiant inconnu");
  } else {
    s->Etape = TEtape::Identifie;
    s->Utilisateur = trouve->Numero;
    std::memcpy(s->Positions.data(), positions.data(), 16);
    // Drawn anew for each identification, so the answer to an earlier challenge does not fit this
    // one.
    if (!OctetsAleatoires(s->Defi.data(), s->Defi.size())) throw Exception("no random source");  // Developer text, not translated
    std::memcpy(r.data(), trouve->Identifiant.data(), 36);
    EcrireCardinalLE(r.data() + 36, trouve->Numero);
    TSecret mdp{DecrypterMotDePasse(trouve->MotDePasse)};
    TSecret cle{TexteCleAuthentification(DecrypterIdentifiant(trouve->Identifiant), mdp.texte, "", "")};
    // The key text is derived from the identifier and the password together, so reading the
    // challenge already takes the password.
    paquet = Crypter(cle.texte, s->Defi.data(), s->Defi.size());
  }
  r.insert(r.end(), paquet.begin(), paquet.end());
  p.Tcp.EnvoyerOrdre(Adresse(ident), CM_REPONDRE_IDENTIFICATION, 1, static_cast<uint32_t>(r.size()), r.data());
  return true;
}

bool TServeurSubstitut::Authentification(TPoste& p, int32_t ident, const uint8_t* d, uint32_t n) {
  TSession* s = Session(p, ident);
  if (!s) return true;
  bool ok = false;
  std::string cleSession;
  std::vector<uint8_t> reponse;
  // A packet that arrives without a successful identification just before it takes the same path
  // as a wrong password.
  if (s->Etape == TEtape::Identifie && config_.Base.ChercherUtilisateur(s->Utilisateur)) {
    const TypeUtilisateur u = *config_.Base.Utilisateur();
    TSecret mdp{DecrypterMotDePasse(u.MotDePasse)};
    TSecret cle{TexteCleAuthentification(DecrypterIdentifiant(u.Identifiant), mdp.texte, "", "")};
    std::vector<uint8_t> clair;
    if (Decrypter(cle.texte, d, n, clair) && clair.size() == 48) {
      ok = true;
      // Each of the 16 challenge bytes must stand at the position the client chose. The mask keeps
      // a position within 0 to 31, well inside the 48 bytes: a position byte of 0xE5 gives 5, so
      // clair[5] must equal the challenge byte of that rank.
      for (size_t i = 0; i < 16; ++i) ok = ok && clair[s->Positions[i] & 0x1F] == s->Defi[i];
    }
    EffacerSecret(clair.data(), clair.size());
    if (ok) {
      cleSession = CleDeSession();
      const auto texte = Type_ChaineCourte60::DepuisTexte(cleSession);
      reponse = Crypter(cle.texte, texte.Octets, sizeof texte.Octets);
    }
  }
  // The reply starts with 100 bytes: the result in byte 0 and the length of the enciphered packet
  // in 96 to 99. The packet follows, holding the session key on success and filler on a refusal.
  std::vector<uint8_t> r(100, 0);
  // A failure empties the session, so another try needs a new identification and with it a new
  // challenge.
  if (!ok) {
    *s = {};
    r[0] = 3;  // wrong password
    reponse = PaquetDeRemplissage();
    Journal(1, Nom(p, ident) + " : mot de passe incorrect");
  } else {
    s->Etape = TEtape::Authentifie;
  }
  EcrireCardinalLE(r.data() + 96, static_cast<uint32_t>(reponse.size()));
  r.insert(r.end(), reponse.begin(), reponse.end());
  p.Tcp.EnvoyerOrdre(Adresse(ident), CM_REPONDRE_AUTHENTIFICATION, 1, static_cast<uint32_t>(r.size()), r.data());
  // This must come after the send: the client learns the session key from that reply, which
  // therefore cannot itself be enciphered with it.
  if (ok) {
    // From now on both directions are enciphered with the session key.
    TypeParametresCryptage parametres;
    parametres.Mode = MC_Crypte;
    parametres.TexteCle = Type_ChaineCourte60::DepuisTexte(cleSession);
    if (TypeParametresCryptage* e = p.Tcp.ParametresEnvoi(ident)) *e = parametres;
    if (TypeParametresCryptage* r = p.Tcp.ParametresReception(ident)) *r = parametres;
    EffacerSecret(parametres.TexteCle.Octets, sizeof parametres.TexteCle.Octets);
    EffacerSecret(cleSession.data(), cleSession.size());
  }
  return true;
}

bool TServeurSubstitut::Login(TPoste& p, int32_t ident, const uint8_t* d, uint32_t) {
  TSession* s = Session(p, ident);
  if (!s) return true;
  // The answer starts as a refusal and changes only when every condition holds. A refused login
  // leaves the session authenticated, so the client may ask for another profile without proving
  // its password again.
  uint8_t r[2] = {NonAutorise, ConnexionRefusee};
  const uint32_t profil = LireCardinalLE(d);
  const uint32_t demande = LireCardinalLE(d + 4);
  if (s->Etape == TEtape::Authentifie && config_.Base.ChercherUtilisateur(s->Utilisateur) &&
      config_.Base.ChercherProfilServeur(profil) && config_.Base.ProfilServeur()->Charge) {
    // The rights asked below are those of the base's current user, so the caller is made current
    // again just before, after the search for the profile.
    config_.Base.ChercherUtilisateur(s->Utilisateur);
    TypeGenreGroupe genre = config_.Base.GenreDuGroupeSurProfilServeur(profil);
    // A guest who has a group on the profile is brought down to consultation; a guest without one
    // stays without access.
    if (genre != GG_Aucun && config_.Base.EstUtilisateurCourantInvite()) genre = GG_Consultation;
    if (genre == GG_Aucun) {
      r[1] = GroupeInconnu;
    } else {
      r[1] = LoginOk;
      // The request can only lower what the group gives. A consultation group that asks to modify
      // gets consultation, while a modification group gets consultation or restricted modification
      // if it asks for them, and full modification for any other request.
      if (genre == GG_Consultation || demande == DemandeConsult)
        r[0] = AutoriseConsult;
      else if (demande == DemandeModifRestreinte)
        r[0] = AutoriseModifRestreinte;
      else
        r[0] = AutoriseModif;
    }
  }
  if (r[1] == LoginOk) {
    s->Etape = TEtape::Logue;
    s->Profil = profil;
    s->Statut = r[0];
    // Tells the transport that the login is done, since its login delay and its smaller frame
    // limit concern connections not yet logged in.
    p.Tcp.MarquerLogue(ident);
  }
  Journal(1, Nom(p, ident) + " : login utilisateur " + std::to_string(s->Utilisateur) + " profil " +
                 std::to_string(profil) + " : résultat " + std::to_string(r[1]) + ", statut " + std::to_string(r[0]));
  p.Tcp.EnvoyerOrdre(Adresse(ident), CM_REPONDRE_LOGIN, 1, sizeof r, r);
  // After the reply, so that the client has its login result before the first message of the
  // scenario.
  if (r[1] == LoginOk && !p.Controleur) Pousser(ident, TMomentScenario::Login);
  return true;
}

// Sends no reply and keeps the connection open: the client can identify itself again on it.
bool TServeurSubstitut::FermerLogin(TPoste& p, int32_t ident, const uint8_t*, uint32_t) {
  TSession* s = Session(p, ident);
  if (!s) return true;
  *s = {};
  // This frame came enciphered; what follows is plain again, except on the
  // controller, whose client keeps its cipher after logging out.
  if (!p.Controleur) {
    if (TypeParametresCryptage* e = p.Tcp.ParametresEnvoi(ident)) e->Reinitialiser();
    if (TypeParametresCryptage* r = p.Tcp.ParametresReception(ident)) r->Reinitialiser();
  }
  Journal(1, Nom(p, ident) + " : fin du login");
  return true;
}

// ---- after the login

bool TServeurSubstitut::InfosUtilisateurs(TPoste& p, int32_t ident, const uint8_t*, uint32_t) {
  // Nothing but the end before a login: the requester never waits in vain.
  if (SessionLoguee(p, ident)) {
    for (const TypeUtilisateur& u : config_.Utilisateurs()) {
      const std::string o = TSerializationTypeUtilisateur::VersOctets(u);
      p.Tcp.EnvoyerOrdre(Adresse(ident), CM_ENVOYER_UTILISATEUR, 1, static_cast<uint32_t>(o.size()), o.data());
    }
    for (const TypeGroupeUtilisateurs& g : config_.Groupes()) {
      const std::string o = TSerializationTypeGroupeUtilisateurs::VersOctets(g);
      p.Tcp.EnvoyerOrdre(Adresse(ident), CM_ENVOYER_PROFIL_UTIL, 1, static_cast<uint32_t>(o.size()), o.data());
    }
    for (TypeAffectationUtilisateur a : config_.Affectations()) {
      // Set on the copy being sent, so the configuration's own record is left as it is.
      a.Recu = true;
      p.Tcp.EnvoyerOrdre(Adresse(ident), CM_ENVOYER_AFFECTATION_UTIL, 1, sizeof a, &a);
    }
  }
  p.Tcp.EnvoyerOrdre(Adresse(ident), CM_FIN_ENVOI_INFOS_UTILISATEURS);
  return true;
}

bool TServeurSubstitut::EtatBase(TPoste& p, int32_t ident, const uint8_t*, uint32_t) {
  p.Tcp.RepondreOrdreUtil(ident, SessionLoguee(p, ident) != nullptr, 0);
  return true;
}

bool TServeurSubstitut::DemanderStream(TPoste& p, int32_t ident, const uint8_t* d, uint32_t) {
  // The controller serves no stream.
  TSession* s = p.Controleur ? nullptr : SessionLoguee(p, ident);
  const uint8_t genre = d[0];
  // Each branch that fails or does not apply leaves this false and falls through to the one
  // refusal at the end. The client thus gets either an announced stream or a refusal, and is not
  // left waiting.
  bool annonce = false;
  if (s && genre == StreamInfosUtilisateur) {
    annonce = PreparerEnvoiStream(p.Tcp, Adresse(ident), genre, [](TStream& f) {
      // Four zero bytes are a size of 0 with nothing after it, the same form as the base streams
      // below: a size, then the content.
      const uint8_t vide[4] = {};
      f.Write(vide, sizeof vide);
      return true;
    });
  } else if (TPlanningHeberge* planning = s && genre == StreamBase ? Planning(s->Profil) : nullptr) {
    try {
      // Composed from the base in memory, so the client receives changes that have not been saved
      // to the file yet.
      const std::string valeur = planning->ValeurFlux();
      annonce = PreparerEnvoiStream(p.Tcp, Adresse(ident), genre, [&](TStream& f) {
        f.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
        return true;
      });
    } catch (const std::exception& e) {
      Journal(1, Nom(p, ident) + " : planning illisible : " + e.what());
    }
  } else if (s && genre == StreamBase && config_.Base.ChercherProfilServeur(s->Profil)) {
    // For a loaded profile whose file could not be hosted: the file is sent as it stands on disk,
    // behind the same four-byte size that begins the value of a hosted base.
    const std::string chemin =
        CheminConfine(config_.DossierDonnees, config_.Base.ProfilServeur()->CheminBase.Texte());
    std::unique_ptr<FILE, int (*)(FILE*)> fichier(
        chemin.empty() ? nullptr : std::fopen(NomSysteme(chemin).c_str(), "rb"), &std::fclose);
    if (!fichier) {
      Journal(1, Nom(p, ident) + " : fichier de base introuvable hors du dossier de données ou illisible : " +
                     config_.Base.ProfilServeur()->CheminBase.Texte());
    } else if (std::fseek(fichier.get(), 0, SEEK_END) == 0) {
      const long taille = std::ftell(fichier.get());
      std::rewind(fichier.get());
      // Leaves out the -1 of a failed ftell and sizes beyond a signed 32-bit integer, the type in
      // which lengths are written to the stream.
      if (taille >= 0 && taille <= INT32_MAX) {
        s->BlocsBase = 0;
        annonce = PreparerEnvoiStream(p.Tcp, Adresse(ident), genre, [&](TStream& f) {
          uint8_t entete[4];
          EcrireCardinalLE(entete, static_cast<uint32_t>(taille));
          f.Write(entete, sizeof entete);
          std::vector<uint8_t> bloc(1 << 16);
          long reste = taille;
          while (reste > 0) {
            const size_t lu = std::fread(bloc.data(), 1, bloc.size(), fichier.get());
            if (lu == 0) return false;  // shorter than it was: no stream rather than a wrong one
            // A file that has grown since it was measured is cut at the announced size. With 70000
            // bytes announced and 80000 present, the reads give 65536 and 14464, but only 4464 of
            // the second are written; reste then falls to -10000 and the loop ends.
            f.Write(bloc.data(), static_cast<int32_t>(std::min<long>(static_cast<long>(lu), reste)));
            reste -= static_cast<long>(lu);
          }
          return true;
        });
      }
    }
  }
  if (!annonce) p.Tcp.StreamRefuse(Adresse(ident), genre);
  return true;
}

bool TServeurSubstitut::StreamSuivant(TPoste& p, int32_t ident, const uint8_t* d, uint32_t) {
  TSession* s = SessionLoguee(p, ident);
  TTransfertStream* slot = p.Tcp.TransfertEnvoi(ident);
  // A request with no transfer under way, or for another kind of stream than the current one, is
  // dropped without an answer.
  if (!s || !slot || !slot->Flux || slot->Genre != d[0]) return true;
  ServirBlocStream(p.Tcp, Adresse(ident), d);
  if (d[0] == StreamBase && !p.Controleur) Pousser(ident, TMomentScenario::Bloc, ++s->BlocsBase);
  return true;
}

bool TServeurSubstitut::StreamBienRecu(TPoste& p, int32_t ident, const uint8_t* d, uint32_t) {
  // The transfer is ended first, for both roles and for whatever kind, so it is closed even when
  // the other conditions stop the scenario from sending anything.
  if (TerminerEnvoiStream(p.Tcp, Adresse(ident), d[0]) && d[0] == StreamInfosUtilisateur && !p.Controleur &&
      SessionLoguee(p, ident))
    Pousser(ident, TMomentScenario::InfosUtilisateur);
  return true;
}

void TServeurSubstitut::RecevoirOrdre(TPoste& p, int32_t ident, const TypeNomOrdreReseau& nom, int32_t autorisations,
                                      const uint8_t* d, uint32_t n) {
  // A service call is served at the top only, and by the data role.
  const bool invocation = !p.Controleur && EstInvocation(nom.Texte());
  // A first sorting on the announced name, before the order is read from its bytes. Refusals are
  // answered only when the order expects an answer, and the object itself is checked again once
  // read.
  if (!SessionLoguee(p, ident) || !(invocation || EstClasseServie(nom.Texte()))) {
    if (OrdreAttendReponse(d, n)) {
      std::unique_ptr<TOrdreDeclencherException> r(TOrdreDeclencherException::Create(EServiceNonDisponible(), nullptr));
      RepondreOrdreReseau(p.Tcp, r.get(), ident);
    }
    return;
  }
  ServirOrdreReseau(p.Tcp, ident, d, n, autorisations,
                    [this, &p, ident, invocation](TOrdreReseau* ordre, int32_t a, bool& liberable) {
                      auto* appel = invocation ? dynamic_cast<TOrdreInvocationService*>(ordre) : nullptr;
                      // An order announced as a service call but read as something else does not
                      // come here: it goes on to VerifierServi and is judged by its real class. A
                      // call announced under another name is refused there too.
                      if (appel) return Invoquer(p, ident, appel, a, liberable);
                      VerifierServi(ordre);
                      ExecuterOrdreLocalement(ordre, a, liberable);
                    });
}

// ---- hosted plannings and their services

TPlanningHeberge* TServeurSubstitut::Planning(uint32_t profil) const {
  for (const auto& planning : plannings_)
    if (planning->Profil() == profil) return planning.get();
  return nullptr;
}

bool TServeurSubstitut::SauvegarderPlannings() {
  bool ok = true;
  for (const auto& planning : plannings_) {
    // A save in progress that fails leaves the planning changed.
    planning->AttendreSauvegarde();
    // Asked after the wait, so it also covers changes made while the thread was writing an image
    // that lacks them.
    if (!planning->Modifie()) continue;
    std::string erreur;
    if (planning->Enregistrer(erreur)) {
      Journal(1, "planning du profil " + std::to_string(planning->Profil()) + " enregistré");
    } else {
      ok = false;
      Journal(0, "planning du profil " + std::to_string(planning->Profil()) + " non enregistré : " + erreur);
    }
  }
  return ok;
}

void TServeurSubstitut::Heberger() {
  // Needs an application that keeps bases. The default list is created at the end of this method
  // and marks the work as done, so a second call loads nothing twice.
  if (!GetApplicationNetlib() || listeParDefaut_) return;
  const std::vector<TypeProfilServeur> profils = config_.ProfilsServeurs();
  for (size_t rang = 0; rang < profils.size(); ++rang) {
    const TypeProfilServeur& profil = profils[rang];
    if (!profil.Charge) continue;
    const std::string chemin = CheminConfine(config_.DossierDonnees, profil.CheminBase.Texte());
    if (chemin.empty()) {
      Journal(1, "profil " + std::to_string(profil.Numero) + " : fichier de base introuvable dans le dossier de données : " +
                     profil.CheminBase.Texte());
      continue;
    }
    std::string raison;
    TPlanningHeberge::TRejeu rejeu;
    // The base index is the profile's rank plus one, and skipped profiles leave gaps: with three
    // profiles of which the second is not loaded, the others take indexes 1 and 3.
    std::unique_ptr<TPlanningHeberge> planning = TPlanningHeberge::Heberger(
        profil.Numero, static_cast<int32_t>(rang) + 1, chemin, JournalActif, rejeu, raison);
    const std::string nom = "profil " + std::to_string(profil.Numero) + " : ";
    // Reported before planning is tested, because the replay may have cut or set aside a journal
    // even though the hosting failed afterwards.
    if (rejeu.Coupes > 0)
      Journal(0, nom + "fin du journal coupée (" + std::to_string(rejeu.Coupes) + " octets incomplets ou endommagés)");
    if (rejeu.Etranger) Journal(0, nom + "journal d'un autre contenu du fichier, mis de côté (.ecarte), non appliqué");
    // The two counts do not overlap: a batch that throws is counted in Refuses and not in Lots.
    // Five batches of which one is refused therefore read as 4 applied and 1 refused.
    if (rejeu.Lots > 0 || rejeu.Refuses > 0)
      Journal(1, nom + std::to_string(rejeu.Lots) + " lots du journal appliqués" +
                     (rejeu.Refuses ? ", " + std::to_string(rejeu.Refuses) + " refusés" : std::string()));
    // Not fatal for the server: DemanderStream still sends the file itself to clients of this
    // profile, but no service call on the planning can be accepted.
    if (!planning) {
      Journal(1, "profil " + std::to_string(profil.Numero) + " : fichier servi tel quel, sans services (" + raison +
                     ")");
      continue;
    }
    // Installed only after the replay is over, so batches taken from the journal are not recorded
    // and journaled a second time.
    planning->EnregistrerChangements([this](TPlanningHeberge& p, TListeCommandes& commandes) {
      // Only commands made during a service call on this very planning are gathered. Other changes
      // go no further here, though the planning has already marked itself changed and will be
      // saved.
      if (planningAppele_ != &p) return;
      for (auto& c : commandes) commandesAppel_.push_back(std::move(c));
    });
    Journal(1, "profil " + std::to_string(profil.Numero) + " : planning hébergé, base " +
                   std::to_string(planning->Index()));
    plannings_.push_back(std::move(planning));
  }
  // What a client without identification of its own is offered.
  listeParDefaut_.reset(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  Ref<TServiceGestionProxies> gestion(Nouveau<TServiceGestionProxies>(listeParDefaut_.get()));
  Ref<TServiceSessionSubstitut> session(Nouveau<TServiceSessionSubstitut>(
      listeParDefaut_.get(), [this](TGUID& identification) { return IdentificationAppelant(identification); }));
  // Set before the export, so that the list is exported under the fixed identification clients use
  // when they have none of their own.
  listeParDefaut_->SetIdentifiant(kIdentificationServicesParDefaut);
  ExporterListeProxies(listeParDefaut_.get());
}

bool TServeurSubstitut::IdentificationAppelant(TGUID& identification) {
  // A caller exists only while Invoquer runs; outside a call appelant_ is -1 and no identification
  // is given.
  TSession* s = appelant_ >= 0 ? SessionLoguee(donnees_, appelant_) : nullptr;
  const TPlanningHeberge* planning = s ? Planning(s->Profil) : nullptr;
  if (!planning) return false;
  // Remembering it in the session is what makes Invoquer accept later calls under this
  // identification. A client that has not asked for it is refused, even if it names the right one.
  s->Identification = identification = planning->Identification();
  return true;
}

void TServeurSubstitut::Invoquer(TPoste& p, int32_t ident, TOrdreInvocationService* ordre, int32_t autorisations,
                                 bool& liberable) {
  TSession* s = SessionLoguee(p, ident);
  const TGUID id = ordre->Identification();
  const bool parDefaut = id == kIdentificationServicesParDefaut;
  TPlanningHeberge* planning = s ? Planning(s->Profil) : nullptr;
  TBaseUtilisateurs& users = config_.Base;
  // A call is accepted for the default list, or for the planning of the caller's own profile under
  // the identification handed to this session. The last condition also makes the caller's record
  // current, and the lines below read it.
  if (!s || p.Controleur || !listeParDefaut_ ||
      !(parDefaut || (planning && s->Identification == id && planning->Identification() == id)) ||
      !users.ChercherUtilisateur(s->Utilisateur))
    throw Exception(Formater(ChargerRessource(ServeurSubstitut_RS_IdentificationRefusee), {id.VersChaine()}));
  droitsDesConnexions = true;
  users.DefinirUtilisateurCourant(users.Utilisateur()->Identifiant);
  users.SetNumeroProfilServeurCourant(s->Profil);
  appelant_ = ident;
  // Stays null for the default list, whose services belong to no planning: nothing is then
  // gathered or broadcast, and no base is made current.
  planningAppele_ = parDefaut ? nullptr : planning;
  // Whatever happens, the commands made go out before the answer, and the
  // caller is nobody again.
  struct TFinAppel {
    TServeurSubstitut& serveur;
    TBaseUtilisateurs& users;
    ~TFinAppel() {
      // Kept aside first, because the next lines clear the call's state before anything is sent.
      // The commands are moved out for the same reason, and the clear that follows leaves the list
      // empty for the next call.
      TPlanningHeberge* planning = serveur.planningAppele_;
      serveur.appelant_ = -1;
      serveur.planningAppele_ = nullptr;
      users.EffacerUtilisateurCourant();
      users.SetNumeroProfilServeurCourant(0);
      TListeCommandes commandes = std::move(serveur.commandesAppel_);
      serveur.commandesAppel_.clear();
      if (!planning || commandes.empty()) return;
      // No exception may leave a destructor, which can itself be running because the call has
      // thrown. A failure is logged and, with a journal, handed over to the flush.
      try {
        serveur.DiffuserCommandes(*planning, commandes);
      } catch (const std::exception& e) {
        serveur.Journal(0, std::string("modifications non diffusées : ") + e.what());
        // Not journaled either: the flush saves the planning instead.
        if (planning->Journalise()) {
          serveur.Retenir();
          serveur.enEchec_.push_back(planning);
        }
      }
    }
  } fin{*this, users};
  // Declared after fin, so its scope ends first: the planning is no longer made current by this
  // call when fin broadcasts the commands.
  TBaseRendueCourante courante(planningAppele_ ? planningAppele_->Base() : nullptr);
  ExecuterOrdreLocalement(ordre, autorisations, liberable);
}

void TServeurSubstitut::DiffuserCommandes(TPlanningHeberge& planning, TListeCommandes& commandes) {
  std::unique_ptr<TNotificationsReseau> paquet(Nouveau<TNotificationsReseau>(nullptr));
  paquet->SetTemporaire(false);
  for (auto& c : commandes) {
    c->SetTemporaire(false);
    // Ownership passes from the list to the packet, which leaves empty pointers behind; the list
    // is cleared after the loop for that reason.
    paquet->Ajouter(c.release());
  }
  commandes.clear();
  // Handed to the formatter, which is built with true to take it over. The view octets points into
  // this stream and stays usable only as long as f exists.
  TMemoryStream* flux = new TMemoryStream;
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
  f->EcrireObjet(static_cast<IOrdreReseauRequete*>(paquet.get()), TFSModeRequete::Format());
  const std::string_view octets = flux->Contenu();
  // Before any send, and with the very bytes the clients will receive. With a journal this also
  // holds the data role's sends until the flush, so no client hears of a change that is not
  // durable yet.
  Journaliser(planning, octets);
  // Every session logged in on this profile receives the commands, the caller's included.
  std::vector<int32_t> idents;
  for (const auto& [ident, s] : donnees_.Sessions)
    if (s.Etape == TEtape::Logue && s.Profil == planning.Profil()) idents.push_back(ident);
  // A client that stopped reading is closed by a send, and leaves the sessions.
  for (int32_t ident : idents)
    if (SessionLoguee(donnees_, ident))
      donnees_.Tcp.EnvoyerOrdreReseau(Adresse(ident), paquet->ClassName(), static_cast<uint32_t>(octets.size()),
                                      octets.data(), 0);
}

void TServeurSubstitut::Retenir() {
  donnees_.Tcp.RetenirEnvois();
  if (videPrevu_) return;
  videPrevu_ = true;
  // After the handlers ready now: their batches share the flush.
  TBoucle::Principale().Poster([this, vivant = std::weak_ptr<int>(vivant_)] {
    // The posted task can outlive this object; the weak pointer tells it so before it touches any
    // member.
    if (!vivant.expired()) Vider();
  });
}

void TServeurSubstitut::Journaliser(TPlanningHeberge& planning, std::string_view lot) {
  if (!planning.Journalise()) return;
  // The sends are held even before the append is tried: if it fails, the answer must still wait
  // until Vider has tried to save the planning instead.
  Retenir();
  std::string erreur;
  if (!planning.Journaliser(lot, erreur)) {
    Journal(0, "planning du profil " + std::to_string(planning.Profil()) + " : journal en échec : " + erreur);
    enEchec_.push_back(&planning);
  }
}

void TServeurSubstitut::Vider() {
  if (!videPrevu_) return;
  // Cleared at the start, so that a change made from here on plans a flush of its own.
  videPrevu_ = false;
  bool durable = true;
  for (const auto& planning : plannings_) {
    if (!planning->Journalise()) continue;
    std::string erreur;
    const bool echec = std::find(enEchec_.begin(), enEchec_.end(), planning.get()) != enEchec_.end();
    // A planning whose append already failed is not synchronised: its journal lacks a batch, and
    // only a complete save can make up for it. A failing synchronisation leads to the same save.
    if (!echec && planning->SynchroniserJournal(erreur)) continue;
    if (!echec)
      Journal(0, "planning du profil " + std::to_string(planning->Profil()) + " : journal en échec : " + erreur);
    // A save makes durable what the journal could not.
    if (planning->Enregistrer(erreur)) {
      Journal(0, "planning du profil " + std::to_string(planning->Profil()) + " enregistré à la place du journal");
    } else {
      // One planning that could be neither journaled nor saved is enough: the flag covers all the
      // held sends of the data role, whichever planning they concern.
      durable = false;
      Journal(0, "planning du profil " + std::to_string(planning->Profil()) +
                     " : modifications non durables, non acquittées : " + erreur);
    }
  }
  // These are plain pointers to members of plannings_. Arreter runs a flush before it frees the
  // plannings, so none is left dangling in this list.
  enEchec_.clear();
  PointDeCoupure("apres-vidage");
  donnees_.Tcp.RelacherEnvois(durable);
  PointDeCoupure("apres-reponse");
  // After the release, so that waiting answers are not delayed by the building of an image.
  // JournalMax is in bytes, 67108864 for the default 64 MiB, and the journal must exceed it; 0
  // sets no bound.
  for (const auto& planning : plannings_)
    if (JournalMax > 0 && planning->Journalise() && planning->TailleJournal() > JournalMax && planning->Modifie() &&
        !planning->SauvegardeEnCours())
      DebuterSauvegarde(*planning);
}

void TServeurSubstitut::DebuterSauvegarde(TPlanningHeberge& planning) {
  // The callback runs later from the loop, so it keeps the number by value and needs no reference
  // to the planning.
  const uint32_t profil = planning.Profil();
  std::string erreur;
  const bool debut = planning.DebuterSauvegarde(
      [this, profil](bool ok, const std::string& e) {
        if (ok)
          Journal(1, "planning du profil " + std::to_string(profil) + " enregistré");
        else
          Journal(0, "planning du profil " + std::to_string(profil) + " non enregistré : " + e);
      },
      erreur);
  // When the save cannot begin the callback is dropped without running, so each attempt is
  // reported by either this line or the callback, not by both.
  if (!debut) Journal(0, "planning du profil " + std::to_string(profil) + " non enregistré : " + erreur);
}

// ---- user-base requests

bool TServeurSubstitut::RequeteUtilisateurs(TPoste& p, int32_t ident, uint32_t code, const uint8_t* d, uint32_t n) {
  TSession* s = SessionLoguee(p, ident);
  bool ok = false;
  uint32_t numero = 0;
  if (s) {
    try {
      // Permission is settled before anything changes, and Appliquer runs only if it is granted.
      // The broadcasts Appliquer makes and the saving of the configuration both come before the
      // answer to the requester.
      ok = RequetePermise(s->Utilisateur, code, d, n) && Appliquer(code, d, n, numero);
    } catch (const std::exception& e) {
      ok = false;  // a record too short for its fields
    }
    if (ok) Sauvegarder();
  }
  Journal(1, Nom(p, ident) + " : " + p.Tcp.NomMessage(code) + (ok ? " accepté" : " refusé"));
  p.Tcp.RepondreOrdreUtil(ident, ok, ok ? numero : 0);
  return true;
}

bool TServeurSubstitut::RequetePermise(uint32_t demandeur, uint32_t code, const uint8_t* d, uint32_t n) {
  TBaseUtilisateurs& b = config_.Base;
  if (!b.ChercherUtilisateur(demandeur)) return false;
  if (b.EstUtilisateurCourantSuperviseur()) return true;
  // Only the supervisor and the users given the administrator flag change
  // the user base at all.
  if (!b.EstUtilisateurAdministrateur()) return false;
  const std::vector<TypeAffectationUtilisateur> affectations = config_.Affectations();
  // The caller is searched again at each use because every search moves the base's current record,
  // and the right is read from the current user. Without it the right could be judged for another
  // user found in between.
  auto administre = [&](uint32_t profil) {
    return b.ChercherUtilisateur(demandeur) && b.EstUtilisateurCourantAdministrateurDuProfilServeur(profil);
  };
  auto affecte = [&](auto&& critere) {
    return std::any_of(affectations.begin(), affectations.end(), critere);
  };
  // A body that is not exactly four bytes gives 0, whereas the numbers handed out by NumeroSuivant
  // start at 1.
  auto numeroDemande = [&]() -> uint32_t { return n == 4 ? LireCardinalLE(d) : 0; };
  switch (code) {
    case CM_MODIFIER_UTILISATEUR: {
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      TSerializationTypeUtilisateur::VersEnregistrement(d, n, u);
      if (!b.ChercherUtilisateur(u.Numero)) return true;  // refused when applied
      // The supervisor's account is his alone, and he alone makes
      // administrators.
      return !b.EstUtilisateurCourantSuperviseur() && (!u.Administrateur || b.Utilisateur()->Administrateur);
    }
    case CM_SUPPRIMER_UTILISATEUR: {
      // A user who works on a planning is deleted by the supervisor only.
      const uint32_t numero = numeroDemande();
      return !affecte([&](const TypeAffectationUtilisateur& a) { return a.Utilisateur == numero; });
    }
    case CM_MODIFIER_PROFIL_UTIL:
    case CM_SUPPRIMER_PROFIL_UTIL: {
      // A user profile in use is changed by the supervisor only.
      uint32_t numero = numeroDemande();
      if (code == CM_MODIFIER_PROFIL_UTIL) {
        TypeGroupeUtilisateurs g;
        InitialiserEnregistrementGroupe(g);
        TSerializationTypeGroupeUtilisateurs::VersEnregistrement(d, n, g);
        numero = g.Numero;
      }
      return !affecte([&](const TypeAffectationUtilisateur& a) { return a.GroupeUtilisateurs == numero; });
    }
    case CM_MODIFIER_PROFIL_SRV:
      // The record begins with its number, so the first four bytes name the profile whose
      // administrator may change it.
      return n == sizeof(TypeProfilServeur) && administre(LireCardinalLE(d));
    case CM_SUPPRIMER_PROFIL_SRV:
      return administre(numeroDemande());
    case CM_CREER_AFFECTATION_UTIL:
    case CM_MODIFIER_AFFECTATION_UTIL: {
      if (n != sizeof(TypeAffectationUtilisateur)) return true;  // refused when applied
      TypeAffectationUtilisateur a;
      std::memcpy(&a, d, sizeof a);
      // Moving an assignment takes rights on both sides: the profile it is on now, checked here,
      // and the one the request names, checked below. Going from profile 1 to profile 2 requires
      // administering both.
      if (code == CM_MODIFIER_AFFECTATION_UTIL) {
        if (!b.ChercherAffectation(a.Numero)) return true;  // refused when applied
        if (!administre(b.Affectation()->ProfilServeur)) return false;
      }
      // The administrators of a planning assign on it; the creator of a
      // planning nobody works on yet takes it on.
      return administre(a.ProfilServeur) ||
             (code == CM_CREER_AFFECTATION_UTIL && a.Utilisateur == demandeur &&
              !affecte([&](const TypeAffectationUtilisateur& x) { return x.ProfilServeur == a.ProfilServeur; }));
    }
    case CM_SUPPRIMER_AFFECTATION_UTIL:
      // A number that matches no assignment passes here and is refused by Appliquer, which finds
      // nothing to delete.
      return !b.ChercherAffectation(numeroDemande()) || administre(b.Affectation()->ProfilServeur);
    default:
      // Creations of users, user profiles and server profiles.
      return true;
  }
}

// Each case checks the request, changes the base, then broadcasts. After a creation or a
// modification the record is searched again, so the clients receive what the base holds and not
// the bytes of the request. numero returns the record's number for the answer; false means
// refused.
bool TServeurSubstitut::Appliquer(uint32_t code, const uint8_t* d, uint32_t n, uint32_t& numero) {
  TBaseUtilisateurs& b = config_.Base;
  auto numeroDemande = [&]() -> uint32_t { return n == 4 ? LireCardinalLE(d) : 0; };
  switch (code) {
    case CM_CREER_UTILISATEUR: {
      if (n != kTailleIdentifiantCrypte) return false;
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      std::memcpy(u.Identifiant.data(), d, kTailleIdentifiantCrypte);
      // Stored as its upper-case form, whatever case it was scrambled in.
      u.Identifiant = CrypterIdentifiant(DecrypterIdentifiant(u.Identifiant));
      u.MotDePasse = CrypterMotDePasse("");
      u.Numero = NumeroSuivant(config_.Utilisateurs());
      if (DecrypterIdentifiant(u.Identifiant).empty() || !b.AjouterUtilisateur(u)) return false;
      numero = u.Numero;
      b.ChercherUtilisateur(numero);
      Diffuser(GM_Creation, kTableUtilisateurs, numero, b.Utilisateur(), 0);
      return true;
    }
    case CM_MODIFIER_UTILISATEUR: {
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      TSerializationTypeUtilisateur::VersEnregistrement(d, n, u);
      // The first search refuses an unknown number; the second makes the changed record current
      // again for the broadcast.
      if (!b.ChercherUtilisateur(u.Numero) || !b.ModifierUtilisateur(u) || !b.ChercherUtilisateur(u.Numero))
        return false;
      numero = u.Numero;
      Diffuser(GM_Modification, kTableUtilisateurs, numero, b.Utilisateur(), 0);
      return true;
    }
    case CM_SUPPRIMER_UTILISATEUR:
      numero = numeroDemande();
      // The assignments go first, so that none is left naming a user who is gone. The user is then
      // searched again because the deletion acts on the current record. User profiles and server
      // profiles are deleted in the same way below.
      if (!b.ChercherUtilisateur(numero) || !SupprimerAffectationsDe(0, 0, numero) ||
          !b.ChercherUtilisateur(numero) || !b.SupprimerUtilisateurCourant())
        return false;
      Diffuser(GM_Suppression, kTableUtilisateurs, numero, nullptr, 0);
      return true;
    case CM_CREER_PROFIL_UTIL: {
      if (n != sizeof(Type_ChaineCourte32)) return false;
      TypeGroupeUtilisateurs g;
      InitialiserEnregistrementGroupe(g);
      Type_ChaineCourte32 nom;
      std::memcpy(nom.Octets, d, sizeof nom.Octets);
      // Rebuilt from the text of the name, so that whatever bytes the client left after its end do
      // not enter the base.
      g.Nom = Type_ChaineCourte32::DepuisTexte(nom.Vue());
      g.Numero = NumeroSuivant(config_.Groupes());
      if (g.Nom.Vue().empty() || !b.AjouterGroupe(g)) return false;
      numero = g.Numero;
      b.ChercherGroupe(numero);
      Diffuser(GM_Creation, kTableGroupes, numero, b.Groupe(), sizeof(TypeGroupeUtilisateurs));
      return true;
    }
    case CM_MODIFIER_PROFIL_UTIL: {
      TypeGroupeUtilisateurs g;
      InitialiserEnregistrementGroupe(g);
      TSerializationTypeGroupeUtilisateurs::VersEnregistrement(d, n, g);
      if (g.Genre > GG_Consultation || !b.ChercherGroupe(g.Numero) || !b.ModifierGroupe(g) ||
          !b.ChercherGroupe(g.Numero))
        return false;
      numero = g.Numero;
      Diffuser(GM_Modification, kTableGroupes, numero, b.Groupe(), sizeof(TypeGroupeUtilisateurs));
      return true;
    }
    case CM_SUPPRIMER_PROFIL_UTIL:
      numero = numeroDemande();
      if (!b.ChercherGroupe(numero) || !SupprimerAffectationsDe(0, numero, 0) || !b.ChercherGroupe(numero) ||
          !b.SupprimerGroupeCourant())
        return false;
      Diffuser(GM_Suppression, kTableGroupes, numero, nullptr, 0);
      return true;
    case CM_CREER_PROFIL_SRV:
    case CM_MODIFIER_PROFIL_SRV: {
      if (n != sizeof(TypeProfilServeur)) return false;
      TypeProfilServeur p;
      std::memcpy(&p, d, sizeof p);
      const bool creation = code == CM_CREER_PROFIL_SRV;
      // A creation ignores the number written in the request: with profiles 1 and 3 present, the
      // new one becomes 4. A modification keeps its number, which must exist already.
      if (creation) p.Numero = NumeroSuivant(config_.ProfilsServeurs());
      // Names and ports stay distinct.
      for (const TypeProfilServeur& autre : config_.ProfilsServeurs())
        if (autre.Numero != p.Numero && autre.PortTcp.Egale(p.PortTcp)) return false;
      if (creation ? !b.AjouterProfilServeur(p) : !b.ChercherProfilServeur(p.Numero) || !b.ModifierProfilServeur(p))
        return false;
      numero = p.Numero;
      b.ChercherProfilServeur(numero);
      Diffuser(creation ? GM_Creation : GM_Modification, kTableProfilsServeurs, numero, b.ProfilServeur(),
               sizeof(TypeProfilServeur));
      return true;
    }
    case CM_SUPPRIMER_PROFIL_SRV:
      numero = numeroDemande();
      if (!b.ChercherProfilServeur(numero) || !SupprimerAffectationsDe(numero, 0, 0) ||
          !b.ChercherProfilServeur(numero) || !b.SupprimerProfilServeurCourant())
        return false;
      Diffuser(GM_Suppression, kTableProfilsServeurs, numero, nullptr, 0);
      return true;
    case CM_CREER_AFFECTATION_UTIL:
    case CM_MODIFIER_AFFECTATION_UTIL: {
      if (n != sizeof(TypeAffectationUtilisateur)) return false;
      TypeAffectationUtilisateur a;
      std::memcpy(&a, d, sizeof a);
      a.Recu = true;
      const bool creation = code == CM_CREER_AFFECTATION_UTIL;
      if (creation) a.Numero = NumeroSuivant(config_.Affectations());
      // The server profile must exist, for a creation as for a modification. The final search
      // makes the stored assignment current for the broadcast.
      if (!b.ChercherProfilServeur(a.ProfilServeur) ||
          (creation ? !b.AjouterAffectation(a) : !b.ChercherAffectation(a.Numero) || !b.ModifierAffectation(a)) ||
          !b.ChercherAffectation(a.Numero))
        return false;
      numero = a.Numero;
      Diffuser(creation ? GM_Creation : GM_Modification, kTableAffectations, numero, b.Affectation(),
               sizeof(TypeAffectationUtilisateur));
      return true;
    }
    case CM_SUPPRIMER_AFFECTATION_UTIL:
      numero = numeroDemande();
      if (!b.ChercherAffectation(numero) || !b.SupprimerAffectationCourante()) return false;
      Diffuser(GM_Suppression, kTableAffectations, numero, nullptr, 0);
      return true;
    default:
      return false;
  }
}

// A deleted user, user profile or server profile takes its assignments with
// it, each deletion told to the clients.
bool TServeurSubstitut::SupprimerAffectationsDe(uint32_t profil, uint32_t groupe, uint32_t utilisateur) {
  for (const TypeAffectationUtilisateur& a : config_.Affectations()) {
    // Callers give one number and pass 0 for the other two; an assignment that matches any one of
    // the three is deleted.
    if (a.ProfilServeur != profil && a.GroupeUtilisateurs != groupe && a.Utilisateur != utilisateur) continue;
    if (!config_.Base.ChercherAffectation(a.Numero) || !config_.Base.SupprimerAffectationCourante()) return false;
    Diffuser(GM_Suppression, kTableAffectations, a.Numero, nullptr, 0);
  }
  return true;
}

void TServeurSubstitut::Diffuser(TypeGenreModif action, int32_t table, uint32_t numero, const void* enregistrement,
                                 size_t taille) {
  // The message starts with nine bytes: the action in 0, the table in 1 to 4 and the number in 5
  // to 8, both little-endian. For user 7 that is the action, then 2 0 0 0, then 7 0 0 0. A
  // deletion stops there; otherwise the record follows.
  std::vector<uint8_t> d(9, 0);
  d[0] = action;
  EcrireCardinalLE(d.data() + 1, static_cast<uint32_t>(table));
  EcrireCardinalLE(d.data() + 5, numero);
  if (action != GM_Suppression && enregistrement) {
    // Users go through their serialiser, so taille is not used for them and the callers pass 0.
    if (table == kTableUtilisateurs) {
      const std::string o = TSerializationTypeUtilisateur::VersOctets(*static_cast<const TypeUtilisateur*>(enregistrement));
      d.insert(d.end(), o.begin(), o.end());
    } else {
      const auto* p = static_cast<const uint8_t*>(enregistrement);
      d.insert(d.end(), p, p + taille);
    }
  }
  // A client that stopped reading is closed by a send, and leaves the sessions.
  for (TPoste* p : {&donnees_, &controleur_}) {
    // Both roles are told, the requester included. The idents are copied first because a send may
    // remove a session from the map being walked.
    std::vector<int32_t> idents;
    for (const auto& [ident, s] : p->Sessions)
      if (s.Etape == TEtape::Logue) idents.push_back(ident);
    for (int32_t ident : idents)
      if (SessionLoguee(*p, ident))
        p->Tcp.EnvoyerOrdre(Adresse(ident), CM_ENVOYER_ORDRE_MODIF_UTIL, 1, static_cast<uint32_t>(d.size()), d.data());
  }
}

void TServeurSubstitut::Sauvegarder() {
  std::string erreur;
  if (!config_.Enregistrer(&erreur)) Journal(0, "configuration non enregistrée : " + erreur);
}

// ---- scenario

void TServeurSubstitut::Pousser(int32_t ident, TMomentScenario moment, uint32_t bloc) {
  TPoste& p = donnees_;
  for (const TEnvoiScenario& e : config_.Scenario) {
    // The block number counts only for the Bloc moment; at the other moments e.Bloc is ignored.
    // Matching entries are sent in the order of the configuration.
    if (e.Moment != moment || (moment == TMomentScenario::Bloc && e.Bloc != bloc)) continue;
    if (!Session(p, ident)) return;  // a disconnection of the scenario closed it
    // For this code e.Donnees is not used: a notification packet without any order is composed and
    // sent as a network order, in the same format as DiffuserCommandes uses.
    if (e.Code == CM_ENVOYER_OrdreReseau) {
      std::unique_ptr<TNotificationsReseau> o(Nouveau<TNotificationsReseau>(nullptr));
      TMemoryStream* flux = new TMemoryStream;
      std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
      f->EcrireObjet(static_cast<IOrdreReseauRequete*>(o.get()), TFSModeRequete::Format());
      const std::string_view octets = flux->Contenu();
      p.Tcp.EnvoyerOrdreReseau(Adresse(ident), o->ClassName(), static_cast<uint32_t>(octets.size()), octets.data(), 0);
      continue;
    }
    p.Tcp.EnvoyerOrdre(Adresse(ident), e.Code, 1, static_cast<uint32_t>(e.Donnees.size()), e.Donnees.data());
    // The message leaves before the connection is closed. Entries that follow in the scenario then
    // stop at the session test above.
    if (e.Code == CM_DECONNEXION) p.Tcp.Fermer(ident);
  }
}

}  // namespace tq

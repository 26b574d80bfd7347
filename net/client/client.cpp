// The client component: construction and wiring, the server's host record,
// the login, the session messages, the network orders from the server and
// the hold of the data server's client.
#include "net/client/client.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/application/application_quorv.h"
#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "base/temps/date_heure.h"
#include "net/client/etat_connexion.h"
#include "net/client/ordres_serveur_permis.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/adresse_ip.h"

namespace tq {

// The %s of both texts is the name of the order. TraiterRequeteRecue writes the text to the trace
// and, when the server waits, sends it back inside an exception order; VerifierOrdrePermis throws
// with the first one.
TQ_RESSOURCE(Client, RS_OrdreNonPermis, "Ordre %s refusé : le serveur n'envoie pas d'ordre de cette classe.");
TQ_RESSOURCE(Client, RS_AvantLogin, "Ordre %s refusé : la connexion n'est pas encore identifiée.");

namespace {

// An identification answer of this size or less is refused before its status byte is read. The
// packet starts at byte 41, so at least four bytes of it are present once the test has passed.
constexpr size_t kTailleIdentificationIgnoree = 44;
constexpr size_t kTailleDefi = 16;
// One length byte and 60 characters, the layout of Type_ChaineCourte60, into which the deciphered
// key is copied whole.
constexpr size_t kTailleCleSession = 61;

// The challenge or key packet of a login answer, deciphered under the
// four-value key text; empty when it is not a packet of exactly attendu
// bytes, or when its digest fails and empreinte is asked. The challenge is
// taken without its digest: deciphered under a wrong password it is wrong,
// and the server then answers that the password is.
std::vector<uint8_t> DecrypterPaquet(const uint8_t* paquet, size_t taille, const TypeIdentifiantCrypte& i1,
                                     const TypeMotDePasseCrypte& m1, const TypeIdentifiantCrypte& i2,
                                     const TypeMotDePasseCrypte& m2, size_t attendu, bool empreinte) {
  // The key text is built from the two identifiers and the two passwords in clear. Both password
  // copies are overwritten as soon as the text exists, and the text itself once the packet is
  // processed.
  TClassCryptageClientServeur c;
  c.AesActif = true;
  c.Sens = TClassCryptageClientServeur::kSensDecrypter;
  std::string p1 = DecrypterMotDePasse(m1), p2 = DecrypterMotDePasse(m2);
  c.TexteCle = TexteCleAuthentification(DecrypterIdentifiant(i1), p1, DecrypterIdentifiant(i2), p2);
  std::fill(p1.begin(), p1.end(), '\0');
  std::fill(p2.begin(), p2.end(), '\0');
  c.DefinirEntree(paquet, taille);
  std::vector<uint8_t> clair;
  // The output size is compared before anything is deciphered, so the buffer has exactly the size
  // that Traiter fills. Any other size leaves the result empty, which the callers treat as a
  // refusal.
  if (c.TailleSortie() == attendu) {
    clair.resize(attendu);
    // Traiter must stay the first operand: it does the deciphering, and its answer only matters
    // when empreinte is set. With the operands swapped, the challenge would never be deciphered.
    if (!c.Traiter(clair.data()) && empreinte) {
      std::fill(clair.begin(), clair.end(), 0);
      clair.clear();
    }
  }
  std::fill(c.TexteCle.begin(), c.TexteCle.end(), '\0');
  return clair;
}

std::string NomMachine() {
  // The buffer starts zeroed and its last byte is not offered to gethostname, so a truncated name
  // still ends with a null. A failure gives an empty name.
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0) return {};
  return nom;
}

}  // namespace

TCrochetOrdreModifUtilisateur AvantOrdreModifUtilisateur;
TCrochetOrdreModifUtilisateur ApresOrdreModifUtilisateur;

// ---------------------------------------------------------------- life

TWzClient::TWzClient() {
  // The timer stays off until ArmerDelaiLogin starts it. When it fires it stops itself first, so
  // one expiry gives at most one refusal, and it refuses only if a login is still in progress.
  delaiLogin_.SetEnabled(false);
  delaiLogin_.SetOnTimer([this](TObject*) {
    ArreterDelaiLogin();
    if (loginEnCours_) {
      TraceReseau().TracerSelonNiveau("TWzClient : pas de réponse du serveur au login", 1);
      RefuserLogin(ConnexionRefusee);
    }
  });
  SetCommunicationUdp(std::make_unique<TCommunicationUdpClient>());
  SetCommunicationTcp(std::make_unique<TCommunicationTcpClient>());
  ReinitialiserPorts();
}

TWzClient::~TWzClient() {
  ArreterDelaiLogin();
  // The credentials are kept for the whole life of the client, because TraiterReconnexion logs in
  // again with them; they are overwritten with zeros here.
  std::fill(identifiant_.begin(), identifiant_.end(), 0);
  std::fill(motDePasse_.begin(), motDePasse_.end(), 0);
  std::fill(identifiant2_.begin(), identifiant2_.end(), 0);
  std::fill(motDePasse2_.begin(), motDePasse2_.end(), 0);
  OublierClientReseau(this);
}

void TWzClient::CreerCommunications() {
  TWzClientServeur::CreerCommunications();
  if (TCommunicationUdpClient* udp = CommunicationUdp()) {
    // The outer hook is tested at each call and not when the handler is installed, so it may be
    // set or changed after the communications are created.
    udp->SurChangementServeursPresents = [this](TCommunicationUdpClient&) {
      if (SurChangementServeursPresents) SurChangementServeursPresents(*this);
    };
    udp->RemplirHost = [this](TCommunicationIp&, int32_t ident, TypeEnvoiHostClient& h) { RemplirHostClient(ident, h); };
    udp->SurReceptionHostServeur = [this](TCommunicationIp& s, int32_t ident, const TypeEnvoiHostServeur& h) {
      return TraiterHostServeur(s, ident, h);
    };
  }
}

void TWzClient::EnregistrerMessages() {
  TWzClientServeur::EnregistrerMessages();
  TCommunicationTcpClient* tcp = CommunicationTcp();
  // TCP gets the same two host handlers as UDP. TraiterHostServeur tells the channels apart by
  // comparing the address of the sender object.
  tcp->RemplirHost = [this](TCommunicationIp&, int32_t ident, TypeEnvoiHostClient& h) { RemplirHostClient(ident, h); };
  tcp->SurReceptionHostServeur = [this](TCommunicationIp& s, int32_t ident, const TypeEnvoiHostServeur& h) {
    return TraiterHostServeur(s, ident, h);
  };
  tcp->SurDebutRequete = [this](TCommunicationTcpClient&, const TypeInfosEchange&) {
    if (TraiterDebutRequete) TraiterDebutRequete(*this);
  };
  tcp->SurFinRequete = [this](TCommunicationTcpClient&, const TypeInfosEchange&) {
    if (TraiterFinRequete) TraiterFinRequete(*this);
  };
  // The base stream lasts from the request of the base to the end of the
  // user information that follows it; a base still busy keeps the orders.
  tcp->SurDebutStreamBase = [this](TCommunicationTcpClient&) { DebutRetenueOrdres(); };
  // When DebuterRetenue has marked the base unavailable, the end of the stream replays nothing.
  // TerminerRetenue clears the mark and calls FinStreamBase later.
  tcp->SurFinStreamBase = [this](TCommunicationTcpClient&) {
    if (!baseIndisponible_) FinRetenueOrdres();
  };
  using D = const uint8_t*;
  // The helper adapts the handlers: it drops the socket address and the last argument, and passes
  // the data before the size. It also takes the minimum before the maximum, whereas
  // EnregistrerMessage wants the maximum first.
  auto enregistrer = [tcp](uint32_t code, const char* nom, int32_t minimum, int32_t maximum, auto&& f) {
    tcp->EnregistrerMessage(
        code, nom,
        [f = std::forward<decltype(f)>(f)](const TypeAdresseSocket&, const TypeInfosEchange& a, uint32_t n, D d,
                                           uint32_t) { return f(a, d, n); },
        maximum, minimum);
  };
  enregistrer(CM_RECONNEXION, "CM_RECONNEXION", 0, 0, [this](auto&, D, uint32_t) { return TraiterReconnexion(); });
  enregistrer(CM_ENVOYER_PROFIL_SRV, "CM_ENVOYER_PROFIL_SRV", 664, 664,
              [this](auto&, D d, uint32_t n) { return RecevoirProfilServeur(d, n); });
  // Registered without the helper because this handler takes all five arguments, including the two
  // that the helper drops.
  tcp->EnregistrerMessage(
      CM_FIN_ENVOI_PROFILS_SRV, "CM_FIN_ENVOI_PROFILS_SRV",
      [this](const TypeAdresseSocket& e, const TypeInfosEchange& a, uint32_t n, D d, uint32_t c) {
        return TraiterFinEnvoiProfilsServeurs(e, a, n, d, c);
      },
      0, 0);
  enregistrer(CM_ENVOYER_PROFIL_UTIL, "CM_ENVOYER_PROFIL_UTIL", 0, -1,
              [this](auto&, D d, uint32_t n) { return RecevoirGroupe(d, n); });
  enregistrer(CM_ENVOYER_UTILISATEUR, "CM_ENVOYER_UTILISATEUR", 0, -1,
              [this](auto&, D d, uint32_t n) { return RecevoirUtilisateur(d, n); });
  enregistrer(CM_ENVOYER_AFFECTATION_UTIL, "CM_ENVOYER_AFFECTATION_UTIL", 20, 20,
              [this](auto&, D d, uint32_t n) { return RecevoirAffectation(d, n); });
  tcp->EnregistrerMessage(
      CM_FIN_ENVOI_INFOS_UTILISATEURS, "CM_FIN_ENVOI_INFOS_UTILISATEURS",
      [this](const TypeAdresseSocket& e, const TypeInfosEchange& a, uint32_t n, D d, uint32_t c) {
        return TraiterFinEnvoiInfosUtilisateurs(e, a, n, d, c);
      },
      0, 0);
  enregistrer(CM_REPONDRE_IDENTIFICATION, "CM_REPONDRE_IDENTIFICATION", 43, 543,
              [this](auto& a, D d, uint32_t n) { return TraiterReponseIdentification(a, d, n); });
  // The minimum of 103 matters to the handler: it reads a length at bytes 96 to 99 and computes n
  // - 100, which would wrap around for a shorter message.
  enregistrer(CM_REPONDRE_AUTHENTIFICATION, "CM_REPONDRE_AUTHENTIFICATION", 103, 603,
              [this](auto& a, D d, uint32_t n) { return TraiterReponseAuthentification(a, d, n); });
  enregistrer(CM_REPONDRE_LOGIN, "CM_REPONDRE_LOGIN", 2, 2,
              [this](auto& a, D d, uint32_t n) { return TraiterReponseLogin(a, d, n); });
  // A change order that arrives before the login is granted is dropped without a trace, and the
  // message still counts as handled.
  enregistrer(CM_ENVOYER_ORDRE_MODIF, "CM_ENVOYER_ORDRE_MODIF", 0, -1, [this](auto&, D d, uint32_t n) {
    if (logue_) RecevoirOrdreModif(d, n);
    return true;
  });
  enregistrer(CM_ENVOYER_ORDRES_MODIFS, "CM_ENVOYER_ORDRES_MODIFS", 0, -1,
              [this](auto&, D d, uint32_t n) { return RecevoirOrdresModifs(d, n); });
  enregistrer(CM_ENVOYER_ORDRE_MODIF_UTIL, "CM_ENVOYER_ORDRE_MODIF_UTIL", 0, -1,
              [this](auto&, D d, uint32_t n) { return RecevoirOrdreModifUtilisateur(d, n); });
  enregistrer(CM_REPONDRE_DEM_MODE_EXCLUSIF, "CM_REPONDRE_DEM_MODE_EXCLUSIF", 1, 1,
              [this](auto&, D d, uint32_t) { return TraiterReponseDemandeModeExclusif(d); });
  enregistrer(CM_REPONDRE_LIB_MODE_EXCLUSIF, "CM_REPONDRE_LIB_MODE_EXCLUSIF", 1, 1,
              [this](auto&, D d, uint32_t) { return TraiterReponseLiberationModeExclusif(d); });
  // The handlers of the exclusive mode messages index their data without looking at the size, so
  // they depend on the exact sizes registered here. This one reads bytes 0 to 7.
  enregistrer(CM_MODE_EXCLUSIF_MODIFIE, "CM_MODE_EXCLUSIF_MODIFIE", 8, 8,
              [this](auto&, D d, uint32_t) { return TraiterModeExclusifModifie(d); });
  enregistrer(CM_VERROU_MODE_EXCLUSIF_MODIFIE, "CM_VERROU_MODE_EXCLUSIF_MODIFIE", 2, 2,
              [this](auto&, D d, uint32_t) { return TraiterVerrouModeExclusifModifie(d); });
}

// ---------------------------------------------------------------- ports

std::string TWzClient::AdresseIpServeur() const {
  return CommunicationTcp() ? CommunicationTcp()->AdresseServeur : "";
}
void TWzClient::SetAdresseIpServeur(const std::string& a) {
  if (CommunicationTcp()) CommunicationTcp()->AdresseServeur = a;
}

void TWzClient::Loaded() {
  // Keeps the ports in force at this moment; ReinitialiserPorts puts them back after the base
  // class has reset its own.
  portUdpGarde_ = PortUdpServeur();
  portTcpGarde_ = PortTcpServeur();
}

void TWzClient::ReinitialiserPorts() {
  TWzClientServeur::ReinitialiserPorts();
  // An empty text means that Loaded has kept no port, and the value set by the base class stays.
  // This is the case when the constructor calls this method.
  if (!portUdpGarde_.empty()) SetPortServeurUdp(portUdpGarde_);
  if (!portTcpGarde_.empty()) SetPortServeurTcp(portTcpGarde_);
}

int32_t TWzClient::GetIdentConnexion() const { return CommunicationTcp() ? CommunicationTcp()->IdentConnexion : 0; }

// ---------------------------------------------------------------- host records

bool TWzClient::TraiterHostServeur(TCommunicationIp& emetteur, int32_t ident, const TypeEnvoiHostServeur& host) {
  // The two channels use the record differently. Over TCP it gives the version to check and the
  // profile number for the login; over UDP, with the automatic connection on, it gives the server
  // to connect to. A record not consumed by these steps goes to the SurReceptionHostServeur hook.
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (&emetteur == tcp) {
    uint8_t octets[kTailleVersion];
    std::memcpy(octets, host.data() + 85, kTailleVersion);
    const TypeVersion version = VersionDepuisOctets(octets);
    // When the hook is set, its answer replaces the comparison with the application's own version
    // entirely.
    const bool compatible = OnVerifierVersionServeur
                                ? OnVerifierVersionServeur(version)
                                : VersionsEgales(version, GetApplicationQuorv()->GetVersion(), 3);
    if (!compatible) {
      TraceReseau().TracerFormat("TWzClient : version du serveur %d.%d.%d.%d incompatible",
                                 {version.Majeur, version.Mineur, version.Release, version.Build}, 1);
      Desactiver(MDA_VersionsIncompatibles, {}, true);
      return false;
    }
    // DemanderLogin sends this number later, so the TCP host record has to be handled before the
    // login reaches that step.
    numeroProfilServeur_ = LireCardinalLE(host.data() + 357);
  }
  TCommunicationUdpClient* udp = CommunicationUdp();
  if (ConnexionTcpAutomatique && &emetteur == udp && tcp) {
    // The server that sent it: the record carries no number of the table.
    const uint16_t port = LireMotLE(host.data() + 83);
    const auto* nom = reinterpret_cast<const Type_ChaineCourte50*>(host.data());
    // ident is tried first as a table number, and the entry found is kept only if its TCP port
    // matches the record. Otherwise the table is searched for a server whose host record was
    // received and whose port and name both match.
    const TServeurUdp* s = udp->ServeurParNumero(static_cast<uint32_t>(ident));
    if (!s || s->PortTcp != port)
      for (const TServeurUdp* x : udp->ServeursParNom())
        if (x->HostRecu && x->PortTcp == port && x->Nom.Egale(*nom)) {
          s = x;
          break;
        }
    if (s) {
      // Port and address are set before Activer, which needs them to connect. UDP is then switched
      // off, so the first server identified is the one kept, and false keeps the record from the
      // hook.
      SetPortServeurTcp(std::to_string(LireMotLE(host.data() + 83)));
      tcp->AdresseServeur = TIPAddress::TexteAdresse(s->Adresse.Adresse);
      tcp->Activer();
      udp->Desactiver(0, true);
      return false;
    }
  }
  // Without a hook the record is accepted.
  return !SurReceptionHostServeur || SurReceptionHostServeur(*this, ident, host);
}

void TWzClient::RemplirHostClient(int32_t, TypeEnvoiHostClient& host) {
  // Byte 0 is the kind of application; bytes 1 to 32 hold the machine name as a short string, one
  // length byte and 31 characters. The zeroing clears those 32 bytes of earlier content.
  host[0] = static_cast<uint8_t>(GenreApplication());
  const std::string nom = NomMachine();
  const auto court = TChaineCourte<31>::DepuisTexte(nom);
  std::memset(host.data() + 1, 0, 32);
  std::memcpy(host.data() + 1, court.Octets, sizeof court.Octets);
}

void TWzClientDonnees::RemplirHostClient(int32_t ident, TypeEnvoiHostClient& host) {
  // The hook runs before the base method, which then writes bytes 0 to 32. Whatever the hook puts
  // in that range is overwritten; only what it writes beyond lasts.
  if (RemplirHost) RemplirHost(*this, ident, host);
  TWzClient::RemplirHostClient(ident, host);
}

// ---------------------------------------------------------------- login

bool TWzClient::EstPourCetteConnexion(const TypeInfosEchange& adresse) const {
  // Login answers meant for another connection are ignored by the handlers, unless this client
  // answers for all connections.
  return RepondPourToutesConnexions() || static_cast<int32_t>(adresse.Ident) == GetIdentConnexion();
}

void TWzClient::ArmerDelaiLogin() {
  // A delay of 0 means no time limit. Otherwise switching the timer off and on restarts the count,
  // so identification, authentication and login each get the full delay.
  if (!DelaiLoginMs) return;
  delaiLogin_.SetEnabled(false);
  delaiLogin_.SetInterval(DelaiLoginMs);
  delaiLogin_.SetEnabled(true);
}

void TWzClient::ArreterDelaiLogin() { delaiLogin_.SetEnabled(false); }

void TWzClient::RefuserLogin(TypeResultatReponseLogin resultat) {
  // The login state is cleared before the hook is called, so the hook may start a new login at
  // once without it being undone here. A refusal is reported with an extended number of 0 and the
  // status NonAutorise.
  ArreterDelaiLogin();
  loginEnCours_ = false;
  if (SurReponseLogin) SurReponseLogin(GetIdentConnexion(), 0, NonAutorise, resultat);
}

void TWzClient::MemoriserIdentification(int32_t ident, const TypeIdentifiantCrypte& identifiant,
                                        const TypeMotDePasseCrypte& motDePasse,
                                        const TypeIdentifiantCrypte& identifiant2,
                                        const TypeMotDePasseCrypte& motDePasse2) {
  // Credentials given for another connection are not kept, and those already stored stay as they
  // are.
  if (ident != GetIdentConnexion()) return;
  identifiant_ = identifiant;
  motDePasse_ = motDePasse;
  identifiant2_ = identifiant2;
  motDePasse2_ = motDePasse2;
}

void TWzClientDonnees::MemoriserIdentification(int32_t, const TypeIdentifiantCrypte& identifiant,
                                               const TypeMotDePasseCrypte& motDePasse,
                                               const TypeIdentifiantCrypte& identifiant2,
                                               const TypeMotDePasseCrypte& motDePasse2) {
  // The number received is replaced by the client's own, so the test in the base method always
  // passes and the credentials are always kept.
  TWzClient::MemoriserIdentification(GetIdentConnexion(), identifiant, motDePasse, identifiant2, motDePasse2);
}

void TWzClient::Identifier(int32_t ident, const TypeIdentifiantCrypte& identifiant,
                           const TypeMotDePasseCrypte& motDePasse, const TypeIdentifiantCrypte& identifiant2,
                           const TypeMotDePasseCrypte& motDePasse2) {
  // The credentials are stored before the connection is tested: they are kept even when TCP is
  // inactive, and the answers of the server can only be deciphered with them.
  MemoriserIdentification(ident, identifiant, motDePasse, identifiant2, motDePasse2);
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp || !tcp->Actif) return;
  // From here until the login is granted again, orders from the server are refused. The login flag
  // and the timer are set before the request goes out, because an answer is ignored while
  // loginEnCours_ is false.
  logue_ = false;
  loginEnCours_ = true;
  ArmerDelaiLogin();
  try {
    tcp->DemanderIdentification(ident, identifiant, identifiant2);
  } catch (const Exception& e) {
    TraceReseau().TracerFormat("TWzClient.Identifier : %s", {std::string(e.what())}, 1);
    RefuserLogin(ConnexionRefusee);
  }
}

bool TWzClient::TraiterReponseIdentification(const TypeInfosEchange& adresse, const uint8_t* d, uint32_t n) {
  // An answer that comes after a refusal, a time-out or a disconnection finds loginEnCours_ false
  // and is dropped.
  if (!EstPourCetteConnexion(adresse) || !loginEnCours_) return true;
  if (n <= kTailleIdentificationIgnoree) {
    RefuserLogin(ConnexionRefusee);
    return true;
  }
  // The extended number is at bytes 36 to 39, the status at byte 40 and the enciphered challenge
  // from byte 41 to the end. Status 4 is reported as an unknown login, any other value but 0 as a
  // refused connection.
  const uint8_t statut = d[40];
  if (statut == 4) {
    RefuserLogin(LoginInconnu);
    return true;
  }
  if (statut != 0) {
    RefuserLogin(ConnexionRefusee);
    return true;
  }
  identEtendu_ = LireCardinalLE(d + 36);
  std::vector<uint8_t> defi =
      DecrypterPaquet(d + 41, n - 41, identifiant_, motDePasse_, identifiant2_, motDePasse2_, kTailleDefi, false);
  if (defi.size() != kTailleDefi) {
    RefuserLogin(ConnexionRefusee);
    return true;
  }
  std::array<uint8_t, 16> challenge;
  std::memcpy(challenge.data(), defi.data(), 16);
  std::fill(defi.begin(), defi.end(), 0);
  std::array<uint8_t, 32> bloc;
  TCommunicationTcpClient* tcp = CommunicationTcp();
  try {
    // The deciphered challenge is not sent as it is: MasquerDefi turns its 16 bytes into a block
    // of 32, and that block goes into the request.
    tcp->MasquerDefi(challenge, bloc);
    // The credentials go in reverse order here, password before identifier and second pair before
    // first. They must follow the parameters of DemanderAuthentification, not the order used
    // elsewhere in this class.
    tcp->DemanderAuthentification(static_cast<int32_t>(adresse.Ident), bloc, motDePasse2_, identifiant2_,
                                  motDePasse_, identifiant_);
    ArmerDelaiLogin();
  } catch (const Exception& e) {
    TraceReseau().TracerFormat("TWzClient.TraiterReponseIdentification : %s", {std::string(e.what())}, 1);
    RefuserLogin(ConnexionRefusee);
  }
  // Reached after a failure too, since the catch block does not throw again, so neither the
  // challenge nor its masked form stays in memory.
  challenge.fill(0);
  bloc.fill(0);
  return true;
}

bool TWzClient::TraiterReponseAuthentification(const TypeInfosEchange& adresse, const uint8_t* d, uint32_t n) {
  if (!EstPourCetteConnexion(adresse) || !loginEnCours_) return true;
  const uint8_t statut = d[0];
  if (statut == 3) {
    RefuserLogin(MotDePasseIncorrect);
    return true;
  }
  const uint32_t longueur = LireCardinalLE(d + 96);
  // The length is compared with what follows the 100 header bytes instead of being added to them,
  // which could overflow. With n = 180, a length of 80 passes and 81 is refused.
  if (statut != 0 || longueur > n - 100) {
    RefuserLogin(ConnexionRefusee);
    return true;
  }
  // Unlike the challenge, the session key is asked for with its digest, so a packet that fails it
  // comes back empty and is refused just below.
  std::vector<uint8_t> cle =
      DecrypterPaquet(d + 100, longueur, identifiant_, motDePasse_, identifiant2_, motDePasse2_, kTailleCleSession, true);
  // Byte 0 is the length of the key text; more than 60 would run past the characters that
  // Type_ChaineCourte60 holds.
  if (cle.size() != kTailleCleSession || cle[0] > 60) {
    std::fill(cle.begin(), cle.end(), 0);
    RefuserLogin(ConnexionRefusee);
    return true;
  }
  TCommunicationTcpClient* tcp = CommunicationTcp();
  // The current parameters are read first so that only the mode and the key text change, the same
  // in both directions. They are written back before DemanderLogin, so the login request already
  // goes out under the session key.
  auto [envoi, reception] = tcp->LireParametresCryptage();
  Type_ChaineCourte60 texte;
  std::memcpy(texte.Octets, cle.data(), sizeof texte.Octets);
  std::fill(cle.begin(), cle.end(), 0);
  envoi.Mode = reception.Mode = MC_Crypte;
  envoi.TexteCle = reception.TexteCle = texte;
  tcp->EcrireParametresCryptage(envoi, reception);
  std::memset(texte.Octets, 0, sizeof texte.Octets);
  ArmerDelaiLogin();
  tcp->DemanderLogin(numeroProfilServeur_, static_cast<int32_t>(adresse.Ident), StatutDemande);
  return true;
}

void TWzClient::DemanderLogin(int32_t ident, TypeStatutConnection statut) {
  if (TCommunicationTcpClient* tcp = CommunicationTcp()) tcp->DemanderLogin(numeroProfilServeur_, ident, statut);
}

bool TWzClient::TraiterReponseLogin(const TypeInfosEchange& adresse, const uint8_t* d, uint32_t) {
  if (!EstPourCetteConnexion(adresse) || !loginEnCours_) return true;
  ArreterDelaiLogin();
  loginEnCours_ = false;
  // The answer is two bytes, the granted status and the result. A status above 9, a result above
  // ConnexionFilaroRefusee or the result 6 is no known value and is reported as a refused
  // connection, so neither cast below gives an undefined value.
  const uint8_t statut = d[0], resultat = d[1];
  const bool resultatConnu = resultat <= ConnexionFilaroRefusee && resultat != 6;
  if (statut > DemandeAutomatique || !resultatConnu) {
    if (SurReponseLogin) SurReponseLogin(GetIdentConnexion(), 0, NonAutorise, ConnexionRefusee);
    return true;
  }
  const auto accorde = static_cast<TypeStatutConnection>(statut);
  const auto r = static_cast<TypeResultatReponseLogin>(resultat);
  if (r != LoginOk) {
    if (SurReponseLogin) SurReponseLogin(GetIdentConnexion(), identEtendu_, accorde, r);
    return true;
  }
  // Before the nested fetch: the changes it lets in are the server's.
  logue_ = true;
  // The user information is asked for before the hook learns of the success, so the request for it
  // has already been made when SurReponseLogin runs.
  DemanderInfosUtilisateurs();
  if (SurReponseLogin) SurReponseLogin(GetIdentConnexion(), identEtendu_, accorde, r);
  return true;
}

bool TWzClient::TraiterReconnexion() {
  // Cleared here as well as in Identifier, which returns before its own reset when TCP is
  // inactive.
  logue_ = false;
  // The arguments are the stored credentials themselves, so MemoriserIdentification assigns each
  // one to itself, which changes nothing.
  Identifier(GetIdentConnexion(), identifiant_, motDePasse_, identifiant2_, motDePasse2_);
  return true;
}

void TWzClient::Deconnecter(int32_t ident) {
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp) return;
  // The server is told only over an active connection, but the exclusive mode flags and the login
  // flag are reset in both cases.
  if (tcp->Actif) tcp->FermerLogin(ident);
  tcp->ModeExclusif = false;
  tcp->ModeExclusifServeur = false;
  logue_ = false;
}

void TWzClientDonnees::Deconnecter(int32_t ident) {
  // The base method comes first, so the logout still travels under the session key. After it both
  // directions return to compression with fresh parameters, ready for a new login.
  TWzClient::Deconnecter(ident);
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp) return;
  TypeParametresCryptage p;
  p.Mode = MC_Compresse;
  tcp->EcrireParametresCryptage(p, p);
}

void TWzClient::TraiterDesactivationTcp() {
  // The timer is stopped so that no time-out is reported for a login that the disconnection has
  // already ended. The flags are down before the base class does its own part.
  ArreterDelaiLogin();
  loginEnCours_ = false;
  logue_ = false;
  TWzClientServeur::TraiterDesactivationTcp();
}

// ---------------------------------------------------------------- session

void TWzClient::DemanderFlux(TypeGenreStream genre) {
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp) return;
  tcp->DemanderStream(tcp->AdresseConnexion(0), genre);
}

void TWzClient::SignalerEtatBase(uint8_t etat) {
  if (TCommunicationTcpClient* tcp = CommunicationTcp()) tcp->EnvoyerEtatBase(tcp->AdresseConnexion(0), etat);
}

bool TWzClient::PeutSignalerEtatBase() const { return CommunicationTcp() && !CommunicationTcp()->ModeExclusif; }

bool TWzClient::PeutEnvoyer() const {
  // The outer test can only forbid sending. Without a TCP communication the answer is true; with
  // one, a long treatment on the server forbids it.
  if (TestEnvoiInterdit && TestEnvoiInterdit()) return false;
  return !(CommunicationTcp() && CommunicationTcp()->TraitementLongServeur);
}

void TWzClient::DebuterRetenue() {
  if (baseIndisponible_) return;
  // Orders already held (base stream, or their replay) stay held: starting
  // afresh would lose them.
  const bool dejaRetenus = EstRetenueEnCours();
  // The flag is raised only after the state was read: EstRetenueEnCours counts it, so reading
  // afterwards would always find a hold and DebutRetenueOrdres would never run.
  baseIndisponible_ = true;
  if (!dejaRetenus && CommunicationTcp()) DebutRetenueOrdres();
}

void TWzClient::TerminerRetenue() {
  if (!baseIndisponible_) return;
  // Lowered before FinStreamBase, because the handler of the stream's end replays the held orders
  // only while this flag is down.
  baseIndisponible_ = false;
  // A base stream under way replays at its own end.
  if (TCommunicationTcpClient* tcp = CommunicationTcp(); tcp && !tcp->EstStreamBaseEnCours()) tcp->FinStreamBase();
}

bool TWzClient::EstRetenueEnCours() const {
  const TCommunicationTcpClient* tcp = CommunicationTcp();
  // A hold has three causes: a base stream under way, the end of a stream still being processed,
  // which includes the replay, and a base marked unavailable. Without TCP there is no hold.
  return tcp && (tcp->EstStreamBaseEnCours() || tcp->FinStreamBaseEnCours || baseIndisponible_);
}

bool TWzClient::AccepterDemandeStream(const TypeInfosEchange&, uint8_t genre) {
  // User information may be requested at any time, any other stream only while the server is in
  // exclusive mode.
  return genre == StreamInfosUtilisateur || (CommunicationTcp() && CommunicationTcp()->ModeExclusifServeur);
}

Ref<IProgression> TWzClient::GetProgressionAttente() {
  return OnRequeteProgressionAttenteReponse ? OnRequeteProgressionAttenteReponse(*this) : Ref<IProgression>();
}

void TWzClient::EnvoyerMessage(int32_t numero, uint8_t genre, int32_t destination, const std::string& texte) {
  // The record starts zeroed and is filled at fixed offsets: kind at 0, number at 8, date at 88,
  // text at 96, destination at 352. The text takes one length byte and 255 characters, 96 to 351,
  // and so ends just before the destination.
  TypeMessageStr m{};
  m[0] = genre;
  EcrireCardinalLE(m.data() + 8, static_cast<uint32_t>(numero));
  const TDateTime maintenant = Maintenant();
  std::memcpy(m.data() + 88, &maintenant, sizeof maintenant);
  const auto t = Type_ChaineCourte255::DepuisTexte(texte);
  std::memcpy(m.data() + 96, t.Octets, sizeof t.Octets);
  EcrireCardinalLE(m.data() + 352, static_cast<uint32_t>(destination));
  if (CommunicationTcp()) TWzClientServeur::EnvoyerMessage(CommunicationTcp()->AdresseConnexion(0), m);
}

void TWzClient::EnvoyerMessageSimple(int32_t numero, const std::string& texte) { EnvoyerMessage(numero, 0, 0, texte); }

void TWzClient::EnvoyerMessageUtilisateur(const TypeIdentifiantCrypte& identifiant, const std::string& texte) {
  TypeMessageStr m{};
  const TDateTime maintenant = Maintenant();
  // The addressee is named by the identifier at offset 48. Kind, number and destination keep the
  // zeros of the initialisation.
  std::memcpy(m.data() + 48, identifiant.data(), identifiant.size());
  std::memcpy(m.data() + 88, &maintenant, sizeof maintenant);
  const auto t = Type_ChaineCourte255::DepuisTexte(texte);
  std::memcpy(m.data() + 96, t.Octets, sizeof t.Octets);
  if (CommunicationTcp()) TWzClientServeur::EnvoyerMessage(CommunicationTcp()->AdresseConnexion(0), m);
}

// ---------------------------------------------------------------- orders from the server

void TWzClient::TraiterRequeteRecue(const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom, int32_t autorisations,
                                    const uint8_t* donnees, uint32_t taille) {
  const int32_t moi = GetIdentConnexion();
  const int32_t ident = static_cast<int32_t>(infos.Ident);
  // Kinds 0 and 1 concern everybody, 2 only the connection named, 3 and 4 everybody except it;
  // other kinds are dropped. For connection 7, kind 2 with number 7 passes, kind 3 with number 7
  // does not, and kind 3 with number 5 does.
  const bool pourMoi = infos.Genre <= 1 || (infos.Genre == 2 && ident == moi) ||
                       ((infos.Genre == 3 || infos.Genre == 4) && ident != moi);
  if (!pourMoi) return;
  const std::string texte = nom.Texte();
  // The lookup goes by the announced name and gives no class when the order is not permitted. A
  // permitted class is still refused before login, with the other text.
  TClasse classe = ClasseOrdreServeurPermise(texte);
  if (!classe || !logue_) {
    // Refused before anything is built from it; answered when the server
    // waits, so that its answers stay in step.
    TraceReseau().TracerFormat(ChargerRessource(classe ? Client_RS_AvantLogin : Client_RS_OrdreNonPermis), {texte}, 1);
    if (OrdreAttendReponse(donnees, taille) && CommunicationTcp()) {
      const Exception refus(Formater(ChargerRessource(classe ? Client_RS_AvantLogin : Client_RS_OrdreNonPermis), {texte}));
      std::unique_ptr<TOrdreDeclencherException> reponse(TOrdreDeclencherException::Create(refus, nullptr));
      tq::RepondreOrdreReseau(*CommunicationTcp(), reponse.get(), ident);
    }
    return;
  }
  classeAnnoncee_ = classe;
  // The destructor clears the announced class on every way out, exceptions included, so it is
  // valid only while the base method builds and runs this order.
  struct TOubli {
    TClasse& c;
    ~TOubli() { c = nullptr; }
  } oubli{classeAnnoncee_};
  TWzClientServeur::TraiterRequeteRecue(infos, nom, autorisations, donnees, taille);
}

void TWzClient::VerifierOrdrePermis(const TOrdreReseau* ordre) const {
  // The class in the data must be the one the name field announced, and a
  // batch may hold only allowed orders.
  if (ordre->ClassType() != classeAnnoncee_ || !OrdreServeurPermis(ordre))
    throw Exception(Formater(ChargerRessource(Client_RS_OrdreNonPermis), {ordre->ClassName()}));
}

void TWzClient::ExecuterOrdre(TOrdreReseau* ordre, int32_t autorisations, bool& liberable) {
  // The check throws, so an order that is not permitted never reaches ExecuterOrdreBase.
  VerifierOrdrePermis(ordre);
  ExecuterOrdreBase(ordre, autorisations, liberable);
}

// ---------------------------------------------------------------- data server's client

TWzClientDonnees::TWzClientDonnees() { SetKeepSocketTcpAlive(true); }

// Notifications still held belong to this object and are deleted with it.
TWzClientDonnees::~TWzClientDonnees() { ViderRetenue(); }

bool TWzClientDonnees::TraiterReponseDemandeModeExclusif(const uint8_t* d) {
  if (SurReponseDemandeModeExclusif) SurReponseDemandeModeExclusif(*this, d[0] != 0);
  return true;
}

bool TWzClientDonnees::TraiterReponseLiberationModeExclusif(const uint8_t* d) {
  if (SurReponseLiberationModeExclusif) SurReponseLiberationModeExclusif(*this, d[0] != 0);
  // The hook hears the answer before the wait on this message code is ended with the same result.
  if (CommunicationTcp()) CommunicationTcp()->FinAttente(CM_REPONDRE_LIB_MODE_EXCLUSIF, d[0] != 0);
  return true;
}

bool TWzClientDonnees::TraiterModeExclusifModifie(const uint8_t* d) {
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp) return true;
  const auto genre = static_cast<TypeGenreProcess>(d[0]);
  tcp->ValiderExclusif = d[2] != 0;
  // A byte beyond the last known action becomes AE_ChangementManuelMode, so the field never holds
  // a value outside the enumeration.
  tcp->ActionExclusive = static_cast<TypeActionExclusive>(d[3] <= AE_FusionFichier ? d[3] : uint8_t{AE_ChangementManuelMode});
  tcp->IdentDemandeurExclusif = static_cast<int32_t>(LireCardinalLE(d + 4));
  // Called last, so that whatever the change sets off reads the validation, action and requester
  // of this message and not those of the previous one.
  tcp->ChangerModeExclusif(d[1] != 0, genre, tcp->IdentDemandeurExclusif);
  return true;
}

bool TWzClientDonnees::TraiterVerrouModeExclusifModifie(const uint8_t* d) {
  if (TCommunicationTcpClient* tcp = CommunicationTcp())
    tcp->ChangerVerrouModeExclusif(d[1] != 0, static_cast<TypeGenreProcess>(d[0]), 0);
  return true;
}

bool TWzClientDonnees::TraiterFinEnvoiProfilsServeurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
  if (CommunicationTcp()) CommunicationTcp()->FinAttente(CM_FIN_ENVOI_PROFILS_SRV, true);
  return true;
}

bool TWzClientDonnees::TraiterFinEnvoiInfosUtilisateurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
  if (CommunicationTcp()) CommunicationTcp()->FinAttente(CM_FIN_ENVOI_INFOS_UTILISATEURS, true);
  return true;
}

TWzClientLicences::TWzClientLicences() = default;

bool TWzClientLicences::TraiterFinEnvoiProfilsServeurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
  if (CommunicationTcp()) CommunicationTcp()->FinAttente(CM_FIN_ENVOI_PROFILS_SRV, true);
  return true;
}

bool TWzClientLicences::TraiterFinEnvoiInfosUtilisateurs(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
  if (CommunicationTcp()) CommunicationTcp()->FinAttente(CM_FIN_ENVOI_INFOS_UTILISATEURS, true);
  return true;
}

// ---------------------------------------------------------------- the hold

void TWzClientDonnees::ViderRetenue() {
  // Swapping with an empty vector gives the memory back, which clear would not do; a hold can grow
  // up to TailleMaxRetenue.
  std::vector<uint8_t>().swap(octetsRetenus_);
  taillesRetenues_.Liberer();
  std::vector<TOrdreReseau*> ordres;
  // The list is emptied before the deletions, so code reached from a destructor finds no pointer
  // to an order already deleted.
  ordres.swap(notificationsRetenues_);
  for (TOrdreReseau* o : ordres) delete o;
}

void TWzClientDonnees::DebutRetenueOrdres() {
  // Starting a hold discards what was held before. DebuterRetenue therefore calls this only when
  // no hold is under way.
  ViderRetenue();
  taillesRetenues_.Initialiser();
}

void TWzClientDonnees::RecevoirOrdreModif(const uint8_t* d, uint32_t n) {
  if (!EstRetenueEnCours()) {
    TWzClient::RecevoirOrdreModif(d, n);
    return;
  }
  // The limit applies to the sum of the held change orders: a total equal to it still fits, one
  // byte more closes the connection. Notifications are not counted.
  if (octetsRetenus_.size() + n > TailleMaxRetenue) {
    // Dropping one would leave the base wrong for good: the connection goes,
    // and the next one loads the base again.
    TraceReseau().TracerFormat("TWzClientDonnees : plus de %d octets d'ordres retenus, la connexion est fermée",
                               {static_cast<int64_t>(TailleMaxRetenue)}, 1);
    // Emptied before FinStreamBase, whose end handler would otherwise replay the orders that are
    // being given up.
    ViderRetenue();
    if (CommunicationTcp()) CommunicationTcp()->FinStreamBase();
    Desactiver(MDA_Aucun, {TModeCommunication::Tcp}, true);
    return;
  }
  // The orders are stored end to end and the list of sizes marks their borders. Orders of 10 and
  // 25 bytes give 35 bytes and the sizes 10 and 25, from which the replay cuts 0 to 9 and 10 to
  // 34.
  octetsRetenus_.insert(octetsRetenus_.end(), d, d + n);
  taillesRetenues_.AjouterALaFin(n);
}

void TWzClientDonnees::ExecuterOrdre(TOrdreReseau* ordre, int32_t autorisations, bool& liberable) {
  // Only notifications are held back; any other order runs at once, even during a hold.
  if (!EstRetenueEnCours() || !Interroger<INotificationReseau>(static_cast<IOrdreReseauRequete*>(ordre))) {
    TWzClient::ExecuterOrdre(ordre, autorisations, liberable);
    return;
  }
  // The permission is checked now because the announced class is known only during reception. The
  // replay calls ExecuterOrdreBase directly, since this check would fail by then.
  VerifierOrdrePermis(ordre);
  ordre->SetTemporaire(false);
  // From here the hold owns the order and deletes it after the replay or in ViderRetenue.
  // liberable turns false only after the insertion has succeeded, so a failed insertion leaves the
  // order to the caller.
  notificationsRetenues_.push_back(ordre);
  liberable = false;
}

void TWzClientDonnees::FinRetenueOrdres() {
  // The hold stays on while this runs: what arrives meanwhile (a handler
  // may wait for the server) is held too, and replayed in a further round.
  while (!taillesRetenues_.Valeurs().empty() || !notificationsRetenues_.empty()) {
    // Each round takes the held content out first. Orders that arrive during the replay go into
    // the emptied containers and are not mixed with those being read.
    std::vector<uint8_t> octets;
    octets.swap(octetsRetenus_);
    TypeListeNumeros tailles(std::move(taillesRetenues_));
    taillesRetenues_ = TypeListeNumeros();
    std::vector<TOrdreReseau*> ordres;
    ordres.swap(notificationsRetenues_);
    size_t position = 0;
    std::vector<uint8_t> bloc;
    for (uint32_t n : tailles.Valeurs()) {
      bloc.assign(octets.begin() + static_cast<std::ptrdiff_t>(position),
                  octets.begin() + static_cast<std::ptrdiff_t>(position + n));
      position += n;
      try {
        // The base class method is named explicitly: this class's own version would see the hold
        // still on and store the order again.
        TWzClient::RecevoirOrdreModif(bloc.data(), n);
      } catch (const std::exception& e) {
        // An order that fails is traced and the next ones still run, since position was moved past
        // it beforehand.
        TraceReseau().TracerFormat("TWzClientDonnees : ordre retenu en échec : %s", {std::string(e.what())}, 1);
      }
    }
    std::vector<uint8_t>().swap(octets);
    // Within a round the change orders all run before the notifications, whatever their order of
    // arrival; each of the two groups keeps its own order.
    for (TOrdreReseau* o : ordres) {
      try {
        bool liberable = true;
        ExecuterOrdreBase(o, 0, liberable);
      } catch (const std::exception& e) {
        TraceReseau().TracerFormat("TWzClientDonnees : notification retenue %s en échec : %s",
                                   {o->ClassName(), std::string(e.what())}, 1);
      }
      // The hold owns the notification, so it is deleted whether it succeeded or failed.
      delete o;
    }
  }
  ViderRetenue();
}

}  // namespace tq

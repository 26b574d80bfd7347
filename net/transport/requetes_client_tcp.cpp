// The session part of the TCP client: waits for the server's answers, the
// user-base requests, the base-state signal, the login handshake messages and
// the session state the server pushes.
#include <algorithm>
#include <cstring>

#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/communication_tcp.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"
#include "platform/boucle/boucle.h"
#include "platform/crypto/crypto.h"

namespace tq {

// Raised both when random bytes cannot be had and when ciphering a login message fails.
TQ_RESSOURCE(CommTcpClient, RS_SansAleatoire, "Le système ne fournit pas de nombres aléatoires.");

namespace {

// Throws rather than returning a status, so no caller goes on with a buffer that was not filled.
void Aleatoire(void* tampon, size_t n) {
  if (!OctetsAleatoires(tampon, n)) throw Exception(ChargerRessource(CommTcpClient_RS_SansAleatoire));
}

// A random number below n (1..256), without bias.
uint32_t AleatoireSous(uint32_t n) {
  // The largest multiple of n up to 256. For n = 30 it is 240, so bytes 240 to 255 are drawn
  // again; kept, they would make the remainders 0 to 15 more frequent. When n divides 256 the
  // limit is 256 and no byte is refused. n must not be 0.
  const uint32_t limite = 256 - 256 % n;
  for (;;) {
    uint8_t o;
    Aleatoire(&o, 1);
    if (o < limite) return o % n;
  }
}

}  // namespace

// ---------------------------------------------------------------- waits

TFinAttente TCommunicationTcpClient::Attendre(const std::function<bool()>& fini, uint32_t limiteMs) {
  // Frames already queued (a handler waits from inside the reading of its
  // own record) would otherwise wait for the next bytes from the socket.
  if (!connexion_.Reception->EstVide())
    TBoucle::Principale().Poster([this, vivant = std::weak_ptr<int>(vivant_)] {
      // The task may run after this object is gone, so vivant is tested before any member is read.
      // The queue is tested again because it may have been emptied since the task was posted.
      if (!vivant.expired() && Actif && !connexion_.Reception->EstVide()) LireFile(connexion_);
    });
  // The timer's handler holds references to depasse and debut. Both are declared before silence,
  // so the timer is destroyed first.
  bool depasse = false;
  auto debut = std::chrono::steady_clock::now();
  TKrwTimer silence;
  silence.SetEnabled(false);
  // With a limit of 0 the timer is never enabled, and only fini() or the end of the loop's own
  // wait stops this one.
  if (limiteMs) {
    silence.SetInterval(limiteMs);
    silence.SetOnTimer([&](TObject*) {
      const auto maintenant = std::chrono::steady_clock::now();
      if (TravailServeurEnCours()) {
        // The server said it works: the silence starts again once it is done.
        debut = maintenant;
        // An earlier tick may have left a shortened interval, so the full one is put back.
        silence.SetInterval(limiteMs);
        return;
      }
      // The limit runs from the last reception, not from the start of the wait. With a limit of
      // 1000 and dernierRecu_ 700 ms after debut, the tick at 1000 finds 300 ms elapsed and sets
      // the next one 700 ms later, at 1700. A reception older than the wait does not shorten it,
      // because debut is then the later of the two.
      const auto dernier = std::max(debut, dernierRecu_);
      const auto ecoule = std::chrono::duration_cast<std::chrono::milliseconds>(maintenant - dernier).count();
      if (ecoule >= static_cast<int64_t>(limiteMs)) {
        depasse = true;
        silence.SetEnabled(false);
      } else {
        silence.SetInterval(static_cast<uint32_t>(limiteMs - ecoule));
      }
    });
    silence.SetEnabled(true);
  }
  if (TBoucle::Principale().Attendre([&] { return fini() || depasse; }) && !depasse) return TFinAttente::Terminee;
  // Asked once more so that an answer arriving together with the deadline still counts as
  // finished. Interrompue is left for a wait that ended with neither.
  if (fini()) return TFinAttente::Terminee;
  return depasse ? TFinAttente::DelaiDepasse : TFinAttente::Interrompue;
}

// An answered entry stays in attentes_ until its caller's stack frame unwinds, so testing the list
// for emptiness would report waits that are already over.
bool TCommunicationTcpClient::AttenteEnCours() const {
  return std::any_of(attentes_.begin(), attentes_.end(), [](const TAttenteRequete* a) { return !a->Terminee; });
}

// The caller sets a.CodeReponse beforehand and keeps a alive during the call. The result is false
// when the client is not active, when the send fails, when no answer comes in time, or when the
// wait was ended with a failure.
bool TCommunicationTcpClient::EnvoyerRequeteEtAttendre(TAttenteRequete& a, const TypeInfosEchange& adresse,
                                                       uint32_t code, uint8_t format, uint32_t limiteMs,
                                                       uint32_t longueur, const void* donnees) {
  // The server answers in order: a request made while another waits further
  // up the stack goes out once that one is answered.
  if (AttenteEnCours()) Attendre([this] { return !AttenteEnCours(); }, 0);
  // The wait above runs the event loop, during which the connection may have closed.
  if (!Actif) return false;
  a.Terminee = false;
  a.Resultat = false;
  // Registered before the send, so that AttenteDe can find the entry however early the answer is
  // handled.
  attentes_.push_back(&a);
  // The list holds plain pointers into callers' frames. The destructor takes this one out on each
  // way of leaving, exceptions included; a pointer left behind would dangle.
  struct TRetrait {
    TCommunicationTcpClient& c;
    TAttenteRequete& a;
    ~TRetrait() { c.attentes_.erase(std::remove(c.attentes_.begin(), c.attentes_.end(), &a), c.attentes_.end()); }
  } retrait{*this, a};
  // A failed send is traced and turned into false. Unlike a missing answer, it does not close the
  // connection here.
  try {
    EnvoyerOrdre(adresse, code, format, longueur, donnees);
  } catch (const Exception& e) {
    TraceReseau().TracerFormat("TCommunicationTcpClient.EnvoyerRequeteEtAttendre (%x) : %s",
                               {code, std::string(e.what())}, 1);
    return false;
  }
  // Here 0 selects DelaiAttenteMs, whereas for Attendre itself 0 means no limit.
  const TFinAttente fin = Attendre([&a] { return a.Terminee; }, limiteMs ? limiteMs : DelaiAttenteMs);
  if (fin != TFinAttente::Terminee) {
    // Answers carry no reference: once one is missing, none can be matched.
    a.Terminee = true;
    a.Resultat = false;
    // The entry is already marked finished, so nothing that runs during the closing can find it
    // through AttenteDe and turn it into a success.
    if (Actif) Desactiver(MDA_Aucun, true);
  }
  return a.Resultat;
}

bool TCommunicationTcpClient::EnvoyerOrdreEtAttendre(TAttenteRequete& a, const TypeInfosEchange& adresse,
                                                     uint32_t code, uint8_t format, uint32_t limiteMs) {
  return EnvoyerRequeteEtAttendre(a, adresse, code, format, limiteMs, 0, nullptr);
}

// Searches in order of registration, so of two open waits for the same code the earlier one is
// returned.
TAttenteRequete* TCommunicationTcpClient::AttenteDe(uint32_t code) {
  for (TAttenteRequete* a : attentes_)
    if (!a->Terminee && a->CodeReponse == code) return a;
  return nullptr;
}

// Nothing is resumed from here: the flag is what the predicate in EnvoyerRequeteEtAttendre tests.
// An answer that no open wait expects is ignored.
void TCommunicationTcpClient::FinAttente(uint32_t code, bool succes) {
  if (TAttenteRequete* a = AttenteDe(code)) {
    a->Resultat = succes;
    a->Terminee = true;
  }
}

// Entries are marked but not removed, since each waiting call takes out its own on return. Waits
// already answered keep their result.
void TCommunicationTcpClient::FinToutesAttentes() {
  for (TAttenteRequete* a : attentes_)
    if (!a->Terminee) {
      a->Resultat = false;
      a->Terminee = true;
    }
}

// ---------------------------------------------------------------- user base

bool TCommunicationTcpClient::RequeteUtilisateurs(uint32_t code, uint32_t codeReponse, bool synchrone,
                                                  int32_t ident, uint32_t longueur, const void* donnees,
                                                  uint32_t* numero) {
  const TypeInfosEchange adresse = AdresseReponse(ident);
  // Without waiting, true only means that the order was handed over, and numero is set to 0
  // because the server's number is not known. An exception from the send reaches the caller here,
  // while the waiting path turns it into false.
  if (!synchrone) {
    EnvoyerOrdre(adresse, code, 1, longueur, donnees);
    if (numero) *numero = 0;
    return true;
  }
  TAttenteRequete a;
  a.CodeReponse = codeReponse;
  if (!EnvoyerRequeteEtAttendre(a, adresse, code, 1, 0, longueur, donnees)) return false;
  // Ok and Valeur are read only for CM_REPONDRE_ORDRE_UTIL; for another code the arrival of the
  // answer is the success. An order can thus be answered and still refused, in which case numero
  // is left untouched.
  if (codeReponse != CM_REPONDRE_ORDRE_UTIL) return true;
  if (!a.Ok) return false;
  if (numero) *numero = a.Valeur;
  return true;
}

// Completes on the code that closes the sending rather than on CM_REPONDRE_ORDRE_UTIL, so Ok plays
// no part in the result.
bool TCommunicationTcpClient::DemanderProfilsServeur(int32_t ident) {
  return RequeteUtilisateurs(CM_DEMANDER_PROFILS_SRV, CM_FIN_ENVOI_PROFILS_SRV, true, ident, 0, nullptr, nullptr);
}

bool TCommunicationTcpClient::DemanderInfosUtilisateurs(int32_t ident) {
  return RequeteUtilisateurs(CM_DEMANDER_INFOS_UTILISATEURS, CM_FIN_ENVOI_INFOS_UTILISATEURS, true, ident, 0,
                             nullptr, nullptr);
}

// numero is written only when the result is true, and it is then 0 if synchrone was false.
bool TCommunicationTcpClient::CreerUtilisateur(const TypeIdentifiantCrypte& identifiant, bool synchrone,
                                               int32_t ident, uint32_t& numero) {
  return RequeteUtilisateurs(CM_CREER_UTILISATEUR, CM_REPONDRE_ORDRE_UTIL, synchrone, ident,
                             static_cast<uint32_t>(identifiant.size()), identifiant.data(), &numero);
}

bool TCommunicationTcpClient::EnvoyerUtilisateur(const TypeUtilisateur& u, bool synchrone, int32_t ident) {
  const std::string octets = TSerializationTypeUtilisateur::VersOctets(u);
  return RequeteUtilisateurs(CM_MODIFIER_UTILISATEUR, CM_REPONDRE_ORDRE_UTIL, synchrone, ident,
                             static_cast<uint32_t>(octets.size()), octets.data(), nullptr);
}

bool TCommunicationTcpClient::SupprimerUtilisateur(uint32_t numero, bool synchrone, int32_t ident) {
  uint8_t d[4];
  // The number travels as four little-endian bytes: 258 goes out as 02 01 00 00. The other
  // deletions use the same form.
  EcrireCardinalLE(d, numero);
  return RequeteUtilisateurs(CM_SUPPRIMER_UTILISATEUR, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, 4, d, nullptr);
}

bool TCommunicationTcpClient::CreerProfilUtilisateur(const std::string& nom, bool synchrone, int32_t ident,
                                                     uint32_t& numero) {
  // The whole fixed field is sent, so the payload has the same length whatever the length of the
  // name.
  const auto champ = Type_ChaineCourte32::DepuisTexte(nom);
  return RequeteUtilisateurs(CM_CREER_PROFIL_UTIL, CM_REPONDRE_ORDRE_UTIL, synchrone, ident,
                             static_cast<uint32_t>(sizeof champ.Octets), champ.Octets, &numero);
}

bool TCommunicationTcpClient::EnvoyerProfilUtilisateur(const TypeGroupeUtilisateurs& g, bool synchrone,
                                                       int32_t ident) {
  const std::string octets = TSerializationTypeGroupeUtilisateurs::VersOctets(g);
  return RequeteUtilisateurs(CM_MODIFIER_PROFIL_UTIL, CM_REPONDRE_ORDRE_UTIL, synchrone, ident,
                             static_cast<uint32_t>(octets.size()), octets.data(), nullptr);
}

bool TCommunicationTcpClient::SupprimerProfilUtilisateur(uint32_t numero, bool synchrone, int32_t ident) {
  uint8_t d[4];
  EcrireCardinalLE(d, numero);
  return RequeteUtilisateurs(CM_SUPPRIMER_PROFIL_UTIL, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, 4, d, nullptr);
}

bool TCommunicationTcpClient::CreerProfilServeur(const TypeProfilServeur& p, bool synchrone, int32_t ident,
                                                 uint32_t& numero) {
  // The record is sent as it lies in memory. Its layout is therefore the message format, and a
  // field added to the type or a change of padding changes what the server receives. The
  // assignments below are sent the same way.
  return RequeteUtilisateurs(CM_CREER_PROFIL_SRV, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, sizeof p, &p, &numero);
}

bool TCommunicationTcpClient::EnvoyerProfilServeur(const TypeProfilServeur& p, bool synchrone, int32_t ident) {
  return RequeteUtilisateurs(CM_MODIFIER_PROFIL_SRV, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, sizeof p, &p, nullptr);
}

bool TCommunicationTcpClient::SupprimerProfilServeur(uint32_t numero, bool synchrone, int32_t ident) {
  uint8_t d[4];
  EcrireCardinalLE(d, numero);
  return RequeteUtilisateurs(CM_SUPPRIMER_PROFIL_SRV, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, 4, d, nullptr);
}

bool TCommunicationTcpClient::CreerAffectation(const TypeAffectationUtilisateur& a, bool synchrone, int32_t ident,
                                               uint32_t& numero) {
  return RequeteUtilisateurs(CM_CREER_AFFECTATION_UTIL, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, sizeof a, &a,
                             &numero);
}

bool TCommunicationTcpClient::EnvoyerAffectation(const TypeAffectationUtilisateur& a, bool synchrone,
                                                 int32_t ident) {
  return RequeteUtilisateurs(CM_MODIFIER_AFFECTATION_UTIL, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, sizeof a, &a,
                             nullptr);
}

bool TCommunicationTcpClient::SupprimerAffectation(uint32_t numero, bool synchrone, int32_t ident) {
  uint8_t d[4];
  EcrireCardinalLE(d, numero);
  return RequeteUtilisateurs(CM_SUPPRIMER_AFFECTATION_UTIL, CM_REPONDRE_ORDRE_UTIL, synchrone, ident, 4, d,
                             nullptr);
}

// Has no form without waiting. The caller supplies the address, so this goes straight to
// EnvoyerRequeteEtAttendre instead of through RequeteUtilisateurs.
bool TCommunicationTcpClient::EnvoyerEtatBase(const TypeInfosEchange& adresse, uint8_t etat) {
  TAttenteRequete a;
  a.CodeReponse = CM_REPONDRE_ORDRE_UTIL;
  return EnvoyerRequeteEtAttendre(a, adresse, CM_SIGNALER_ETAT_BASE, 1, 0, 1, &etat);
}

// ---------------------------------------------------------------- base stream

void TCommunicationTcpClient::DebutStreamBase() {
  // Set before the handler runs, so that the handler already sees the stream as open.
  StreamBaseEnCours = true;
  if (SurDebutStreamBase) SurDebutStreamBase(*this);
}

void TCommunicationTcpClient::FinStreamBase() {
  // The handler may itself lead back here; the nested call then returns at once and the handler
  // does not run twice.
  if (FinStreamBaseEnCours) return;
  // Clears both flags once the handler is done, even if it throws. Until then StreamBaseEnCours
  // stays true, so the handler still runs inside the stream.
  struct TFin {
    TCommunicationTcpClient& c;
    ~TFin() { c.FinStreamBaseEnCours = c.StreamBaseEnCours = false; }
  } fin{*this};
  FinStreamBaseEnCours = true;
  if (SurFinStreamBase) SurFinStreamBase(*this);
}

// ---------------------------------------------------------------- login handshake

void TCommunicationTcpClient::TirerPositionsDefi() {
  bool prise[32] = {};
  for (uint32_t i = 0; i < 16; ++i) {
    // r counts free slots, of which 32 - i remain, so the search below always ends inside the
    // table. With slots 0 and 2 taken and r = 1, slot 1 uses up the count and slot 3 is chosen.
    uint32_t r = AleatoireSous(32 - i);
    uint32_t p = 0;
    for (;; ++p)
      if (!prise[p] && r-- == 0) break;
    prise[p] = true;
    // The slot sits in the low five bits and the upper three are random filling. Slot 5 with a
    // draw of 6 gives 197, and 197 & 0x1F gives 5 back.
    PositionsDefi[i] = static_cast<uint8_t>(p + 32 * AleatoireSous(8));
  }
}

// Starts the handshake: the positions drawn here remain in PositionsDefi, and MasquerDefi needs
// the same ones later. A second call replaces them, so a block masked afterwards follows the new
// positions.
void TCommunicationTcpClient::DemanderIdentification(int32_t ident, const TypeIdentifiantCrypte& identifiant1,
                                                     const TypeIdentifiantCrypte& identifiant2) {
  TirerPositionsDefi();
  TClassCryptageClientServeur c;
  c.AesActif = true;
  c.Sens = TClassCryptageClientServeur::kSensCrypter;
  c.TexteCle = TexteCleIdentification(DecrypterIdentifiant(identifiant1), DecrypterIdentifiant(identifiant2));
  // The input is set before TailleSortie is asked for the size of the buffer that Traiter fills.
  c.DefinirEntree(PositionsDefi.data(), PositionsDefi.size());
  std::vector<uint8_t> paquet(c.TailleSortie());
  const bool ok = c.Traiter(paquet.data());
  // The key text is overwritten before ok is tested, so that the path that throws clears it too.
  std::fill(c.TexteCle.begin(), c.TexteCle.end(), '\0');
  if (!ok) throw Exception(ChargerRessource(CommTcpClient_RS_SansAleatoire));
  EnvoyerOrdre(AdresseConnexion(ident), CM_DEMANDER_IDENTIFICATION, 1, static_cast<uint32_t>(paquet.size()),
               paquet.data());
}

void TCommunicationTcpClient::MasquerDefi(const std::array<uint8_t, 16>& defi, std::array<uint8_t, 32>& bloc) const {
  // The random filling comes first, because it covers the whole block and would otherwise erase
  // the challenge. The 16 slots differ, so no byte overwrites another: with PositionsDefi[0] =
  // 197, defi[0] lands in bloc[5].
  Aleatoire(bloc.data(), bloc.size());
  for (size_t i = 0; i < 16; ++i) bloc[PositionsDefi[i] & 0x1F] = defi[i];
}

// The second password and identifier come before the first in the parameters, while the key text
// takes them in the order 1 then 2. Swapping arguments of the same type compiles but yields
// another key.
void TCommunicationTcpClient::DemanderAuthentification(int32_t ident, const std::array<uint8_t, 32>& bloc,
                                                       const TypeMotDePasseCrypte& motDePasse2,
                                                       const TypeIdentifiantCrypte& identifiant2,
                                                       const TypeMotDePasseCrypte& motDePasse1,
                                                       const TypeIdentifiantCrypte& identifiant1) {
  // Drawn anew for each request and kept in the member, where it remains available after the
  // packet is sent.
  Aleatoire(AleaAuthentification.data(), AleaAuthentification.size());
  // Bytes 0 to 31 hold the masked block and bytes 32 to 47 the fresh random value.
  uint8_t donnees[48];
  std::memcpy(donnees, bloc.data(), 32);
  std::memcpy(donnees + 32, AleaAuthentification.data(), 16);
  TClassCryptageClientServeur c;
  c.AesActif = true;
  c.Sens = TClassCryptageClientServeur::kSensCrypter;
  std::string m1 = DecrypterMotDePasse(motDePasse1), m2 = DecrypterMotDePasse(motDePasse2);
  c.TexteCle = TexteCleAuthentification(DecrypterIdentifiant(identifiant1), m1, DecrypterIdentifiant(identifiant2), m2);
  // The clear passwords are needed only to build the key text, so they are overwritten before the
  // ciphering, which may fail.
  std::fill(m1.begin(), m1.end(), '\0');
  std::fill(m2.begin(), m2.end(), '\0');
  c.DefinirEntree(donnees, sizeof donnees);
  std::vector<uint8_t> paquet(c.TailleSortie());
  const bool ok = c.Traiter(paquet.data());
  std::fill(c.TexteCle.begin(), c.TexteCle.end(), '\0');
  if (!ok) throw Exception(ChargerRessource(CommTcpClient_RS_SansAleatoire));
  EnvoyerOrdre(AdresseConnexion(ident), CM_DEMANDER_AUTHENTIFICATION, 1, static_cast<uint32_t>(paquet.size()),
               paquet.data());
}

// ident stands between the two values in the parameters but is not in the payload: valeur fills
// bytes 0 to 3 and valeur2 bytes 4 to 7.
void TCommunicationTcpClient::DemanderLogin(uint32_t valeur, int32_t ident, uint32_t valeur2) {
  uint8_t d[8];
  EcrireCardinalLE(d, valeur);
  EcrireCardinalLE(d + 4, valeur2);
  EnvoyerOrdre(AdresseConnexion(ident), CM_DEMANDER_LOGIN, 1, sizeof d, d);
}

// The flags are cleared directly, not through ChangerModeExclusif, so SurChangementModeExclusif
// does not fire. If the send throws, they keep their values.
void TCommunicationTcpClient::FermerLogin(int32_t ident) {
  EnvoyerOrdre(AdresseReponse(ident), CM_FERMER_LOGIN);
  ModeExclusif = false;
  ModeExclusifServeur = false;
}

// Returns copies, sending first and receiving second, the order in which EcrireParametresCryptage
// takes them back.
std::pair<TypeParametresCryptage, TypeParametresCryptage> TCommunicationTcpClient::LireParametresCryptage() const {
  return {connexion_.ParametresEnvoi, connexion_.ParametresReception};
}

void TCommunicationTcpClient::EcrireParametresCryptage(const TypeParametresCryptage& envoi,
                                                       const TypeParametresCryptage& reception) {
  connexion_.ParametresEnvoi = envoi;
  connexion_.ParametresReception = reception;
}

// ---------------------------------------------------------------- session state

bool TCommunicationTcp::ChangerModeExclusif(bool valeur, TypeGenreProcess genre, int32_t ident) {
  bool change = false;
  TypeInfosEchange adresse;
  if (genre == GP_Serveur) {
    change = AffecterModeExclusifServeur(valeur);
    adresse = AdresseReponse(ident);
  } else if (genre == GP_Client) {
    // Compared before the assignment, which would otherwise hide the change.
    change = ModeExclusif != valeur;
    ModeExclusif = valeur;
    adresse = AdresseConnexion(ident);
  } else {
    return false;
  }
  if (change && SurChangementModeExclusif)
    SurChangementModeExclusif(*this, valeur, genre, static_cast<int32_t>(adresse.Ident), ValiderExclusif,
                              ActionExclusive, IdentDemandeurExclusif);
  return change;
}

bool TCommunicationTcp::ChangerVerrouModeExclusif(bool valeur, TypeGenreProcess genre, int32_t ident) {
  bool change = false;
  TypeInfosEchange adresse;
  if (genre == GP_Serveur) {
    change = AffecterVerrouModeExclusifServeur(valeur);
    adresse = AdresseReponse(ident);
  } else if (genre == GP_Client) {
    change = VerrouModeExclusif != valeur;
    VerrouModeExclusif = valeur;
    // An ident of 0 names no particular connection, so the default address is reported.
    adresse = ident ? AdresseConnexion(ident) : AdresseParDefaut();
  } else {
    return false;
  }
  if (change && SurChangementVerrouModeExclusif)
    SurChangementVerrouModeExclusif(*this, valeur, genre, static_cast<int32_t>(adresse.Ident));
  return change;
}

// Unlike the two methods above, true means that the kind was known, not that the state changed.
bool TCommunicationTcp::ChangerTraitementLong(bool valeur, TypeGenreProcess genre, int32_t ident) {
  TypeInfosEchange adresse;
  if (genre == GP_Serveur) {
    AffecterTraitementLongServeur(valeur);
    adresse = AdresseReponse(ident);
  } else if (genre == GP_Client) {
    TraitementLongEnCours = valeur;
    adresse = ident ? AdresseConnexion(ident) : AdresseParDefaut();
  } else {
    return false;
  }
  // Always reported: a second report of the same state is a new stage.
  if (SurChangementTraitementLongEnCours)
    SurChangementTraitementLongEnCours(*this, valeur, genre, static_cast<int32_t>(adresse.Ident));
  return true;
}

}  // namespace tq

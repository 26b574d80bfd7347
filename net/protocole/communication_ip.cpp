/*
 * Turns orders into framed records and incoming bytes back into handler calls. Sending builds a
 * record in enregistrement_, deflates it into trame_ and passes the result to EnvoyerTrame;
 * CrypterTrame can wrap a frame in an enciphered one. Receiving loops in TraiterDonneesRecues:
 * LireTrame takes one frame from the queue, deciphers it if needed and inflates it, then
 * TraiterOrdreReseau finds the handler by code in table_. The work buffers and the cipher object
 * are members shared by successive calls, so their contents last only until the next one.
 * Activation and deactivation wrap this with callbacks that may refuse.
 */
#include "net/protocole/communication_ip.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/core/ressources.h"
#include "base/resultats/exceptions_net.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/protocole/arret_serveur.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_protocole.h"
#include "net/protocole/trace_simple.h"
#include "platform/boucle/boucle.h"
#include "platform/compression/compression.h"

namespace tq {

TQ_RESSOURCE(CommunicationIp, RS_EnregistrementTropGrand, "Message trop volumineux pour être envoyé : %s");

namespace {

[[noreturn]] void TropGrand(const std::string& nom) {
  throw EExceptionNet(Formater(ChargerRessource(CommunicationIp_RS_EnregistrementTropGrand), {nom}));
}

TChaineCourte<30> LireNomMachine() {
  char nom[256] = {};
  // One byte less than the buffer is offered, so the zero fill leaves a terminator even if the
  // name is cut. A failure gives an empty name.
  if (::gethostname(nom, sizeof nom - 1) != 0) return {};
  return TChaineCourte<30>::DepuisTexte(nom);
}

}  // namespace

// The inflater is capped at one header plus the largest data size, the most a valid record can
// hold. The handlers capture this, so the object must stay at its address while the table is in
// use.
TCommunicationIp::TCommunicationIp()
    : cryptage_(std::make_unique<TClassCryptageClientServeur>()),
      deflateur_(std::make_unique<TDeflateur>()),
      inflateur_(std::make_unique<TInflateur>(kTailleEnteteEnregistrement + kTailleMaxDonnees)) {
  NomMachine = LireNomMachine();
  cryptage_->AesActif = true;
  // Replaces the table, so it must run before the registrations below. Their last two arguments
  // are the maximum and then the minimum data size: 361 and 33 for CM_ENVOYER_HOST, 16 and 16 for
  // CM_DECONNEXION.
  CreerTableMessages();
  EnregistrerMessage(
      CM_DEMANDER_HOST, "CM_DEMANDER_HOST",
      [this](auto& e, auto& a, uint32_t l, const uint8_t* d, uint32_t c) { return TraiterDemanderHost(e, a, l, d, c); },
      0, 0);
  EnregistrerMessage(
      CM_ENVOYER_HOST, "CM_ENVOYER_HOST",
      [this](auto& e, auto& a, uint32_t l, const uint8_t* d, uint32_t c) { return TraiterEnvoyerHost(e, a, l, d, c); },
      361, 33);
  EnregistrerMessage(
      CM_DECONNEXION, "CM_DECONNEXION",
      [this](auto& e, auto& a, uint32_t l, const uint8_t* d, uint32_t c) { return TraiterDeconnexion(e, a, l, d, c); },
      16, 16);
}

TCommunicationIp::~TCommunicationIp() = default;

std::string TCommunicationIp::NomProtocole() const {
  switch (Protocole) {
    case 0:
      return "UDP";
    case 1:
      return "TCP";
    default:
      return "???";
  }
}

void TCommunicationIp::CreerTableMessages() { table_ = TTableMessages(); }

bool TCommunicationIp::EnregistrerMessage(uint32_t code, std::string_view nom, TGestionnaireMessage gestionnaire,
                                          int32_t maximum, int32_t minimum) {
  return table_.Enregistrer(code, nom, std::move(gestionnaire), maximum, minimum);
}

std::string TCommunicationIp::NomMessage(uint32_t code) const {
  if (const TMessageEnregistre* m = table_.Chercher(code)) return m->Nom.Texte();
  return Formater("%x", {code});
}

// ---------------------------------------------------------------- lifecycle

bool TCommunicationIp::Activer() {
  if (Actif) return false;
  TTraceSimple& trace = TraceReseau();
  const std::string protocole = NomProtocole();
  trace.TracerFormat("TCommunicationIp(%x-%s).Activer () --->", {Id(), protocole}, 1);
  trace.AugmenterIndentation();
  try {
    // The request callback can refuse, in which case Actif stays false and SurActivation is not
    // called. The catch block only restores the trace indentation before passing the exception on.
    if (!SurRequeteActivation || SurRequeteActivation(*this)) Actif = ActiverCommunication();
    if (Actif && SurActivation) SurActivation(*this);
  } catch (...) {
    trace.DiminuerIndentation();
    throw;
  }
  trace.DiminuerIndentation();
  trace.TracerFormat("TCommunicationIp(%x-%s).Activer () <---", {Id(), protocole}, 1);
  return Actif;
}

bool TCommunicationIp::Desactiver(uint8_t cause, bool forcer) {
  if (!Actif) return false;
  TTraceSimple& trace = TraceReseau();
  const std::string protocole = NomProtocole();
  trace.TracerFormat("TCommunicationIp(%x-%s).Desactiver () --->", {Id(), protocole}, 1);
  trace.AugmenterIndentation();
  try {
    // forcer skips the request callback. A refusal leaves Actif true, and the method then answers
    // false, as it does when the object was already inactive.
    if (forcer || !SurRequeteDesactivation || SurRequeteDesactivation(*this)) Actif = !DesactiverCommunication(cause);
    if (!Actif && SurDesactivation) SurDesactivation(*this);
  } catch (...) {
    trace.DiminuerIndentation();
    throw;
  }
  trace.DiminuerIndentation();
  trace.TracerFormat("TCommunicationIp(%x-%s).Desactiver () <---", {Id(), protocole}, 1);
  return !Actif;
}

bool TCommunicationIp::ActiverCommunication() {
  Actif = true;
  TraceReseau().TracerFormat("TCommunicationIp(%x-%s).ActiverCommunication () !", {Id(), NomProtocole()}, 1);
  return true;
}

bool TCommunicationIp::DesactiverCommunication(uint8_t cause) {
  // The notice goes out while Actif is still true; MDA_Aucun means closing without telling the
  // peer.
  if (cause != MDA_Aucun) EnvoyerDeconnexion(AdresseParDefaut(), cause, Maintenant());
  Actif = false;
  TraceReseau().TracerFormat("TCommunicationIp(%x-%s).DesactiverCommunication () !", {Id(), NomProtocole()}, 1);
  return true;
}

// ---------------------------------------------------------------- sending

void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& adresse, uint32_t code, uint8_t format, uint32_t longueur,
                                    const void* donnees) {
  TTraceSimple& trace = TraceReseau();
  if (trace.Trace(2))
    trace.TracerFormat("TCommunicationIp(%x, #%d).EnvoyerOrdre (Ordre : %s)",
                       {Id(), static_cast<int32_t>(adresse.Ident), NomMessage(code)}, 2);
  if (longueur > kTailleMaxDonnees) TropGrand(NomMessage(code));
  // The buffer is reused between sends, and resizing may move it, so donnees must not point into
  // enregistrement_.
  enregistrement_.resize(kTailleEnteteEnregistrement + longueur);
  uint8_t* r = enregistrement_.data();
  // Record layout: format in byte 0 (0 becomes 1), zero in byte 1, code at 2, address at 6, data
  // length at 11, then the data. InflaterEnregistrement reads the same offsets.
  r[0] = format ? format : 1;
  r[1] = 0;
  EcrireCardinalLE(r + 2, code);
  adresse.Ecrire(r + 6);
  EcrireCardinalLE(r + 11, longueur);
  if (longueur) std::memcpy(r + kTailleEnteteEnregistrement, donnees, longueur);
  EnvoyerEnregistrement(adresse, code);
}

void TCommunicationIp::EnvoyerEnregistrement(const TypeInfosEchange& adresse, uint32_t code) {
  // Room for the header is kept at the front and the deflater appends after it; the header is
  // filled in once the compressed size is known.
  trame_.resize(kTailleEnteteTrame);
  deflateur_->Reinitialiser();
  if (!deflateur_->Ajouter(enregistrement_.data(), enregistrement_.size(), trame_) || !deflateur_->Terminer(trame_))
    return;  // nothing is sent
  const size_t compresse = trame_.size() - kTailleEnteteTrame;
  // Data that does not compress can grow, so a record within the limit may still give a frame over
  // it.
  if (compresse > kTailleMaxDonnees) TropGrand(NomMessage(code));
  trame_[0] = 1;
  trame_[1] = kTrameCompressee;
  EcrireCardinalLE(trame_.data() + 2, static_cast<uint32_t>(compresse));
  EnvoyerTrame(adresse, trame_);
}

void TCommunicationIp::EnvoyerRequete(const TypeInfosEchange& adresse, uint32_t requete, uint32_t longueur,
                                      const void* donnees, uint32_t valeur) {
  TraceReseau().TracerFormat("TCommunicationIp(%x, id cnx #).EnvoyerRequete (Requete : %x)", {Id(), requete}, 2);
  // Subtracting from the constant avoids the wrap that longueur + 19 could have. With the 19-byte
  // prefix, at most 10485741 bytes fit.
  if (longueur > kTailleMaxDonnees - 19) TropGrand(NomMessage(CM_ENVOYER_REQUETE));
  // Bytes 0 and 1 stay zero; request at 2, address at 6, value at 11, length at 15, data from 19.
  // Five data bytes make an order of 24.
  std::vector<uint8_t> d(19 + static_cast<size_t>(longueur));
  EcrireCardinalLE(d.data() + 2, requete);
  adresse.Ecrire(d.data() + 6);
  EcrireCardinalLE(d.data() + 11, valeur);
  EcrireCardinalLE(d.data() + 15, longueur);
  if (longueur) std::memcpy(d.data() + 19, donnees, longueur);
  EnvoyerOrdre(adresse, CM_ENVOYER_REQUETE, 1, static_cast<uint32_t>(d.size()), d.data());
}

void TCommunicationIp::EnvoyerOrdreReseau(const TypeInfosEchange& adresse, std::string_view nomOrdre,
                                          uint32_t longueur, const void* donnees, uint32_t valeur) {
  const auto nom = TypeNomOrdreReseau::DepuisTexte(nomOrdre);
  TraceReseau().TracerFormat("TCommunicationIp(%x, #%d).EnvoyerOrdreReseau (OrdreReseau : %s)",
                             {Id(), static_cast<int32_t>(adresse.Ident), nom.Vue()}, 2);
  if (longueur > kTailleMaxDonnees - 144) TropGrand(NomMessage(CM_ENVOYER_OrdreReseau));
  // The name starts at 7 and the value at 136, so the name field may take at most 129 bytes before
  // it would overlap. Bytes left unwritten stay zero.
  std::vector<uint8_t> d(144 + static_cast<size_t>(longueur));
  adresse.Ecrire(d.data() + 2);
  std::memcpy(d.data() + 7, nom.Octets, sizeof nom.Octets);
  EcrireCardinalLE(d.data() + 136, valeur);
  EcrireCardinalLE(d.data() + 140, longueur);
  if (longueur) std::memcpy(d.data() + 144, donnees, longueur);
  EnvoyerOrdre(adresse, CM_ENVOYER_OrdreReseau, 1, static_cast<uint32_t>(d.size()), d.data());
}

void TCommunicationIp::EnvoyerDeconnexion(const TypeInfosEchange& adresse, uint8_t cause, TDateTime date) {
  uint8_t d[16] = {};
  d[0] = cause;
  uint64_t bits;
  static_assert(sizeof bits == sizeof date);
  std::memcpy(&bits, &date, sizeof bits);
  // The date's bit pattern is sent low byte first by shifts, so the result does not depend on the
  // machine's byte order. Bytes 1 to 7 stay zero.
  for (int i = 0; i < 8; ++i) d[8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  EnvoyerOrdre(adresse, CM_DECONNEXION, 1, sizeof d, d);
}

void TCommunicationIp::DemanderHost(const TypeInfosEchange& adresse) { EnvoyerOrdre(adresse, CM_DEMANDER_HOST); }

void TCommunicationIp::EnvoyerHost(const TypeInfosEchange& adresse) {
  TypeEnvoiHostClient host{};
  if (RemplirHost) RemplirHost(*this, static_cast<int32_t>(adresse.Ident), host);
  EnvoyerOrdre(adresse, CM_ENVOYER_HOST, 1, static_cast<uint32_t>(host.size()), host.data());
}

bool TCommunicationIp::TransmettreHostServeur(int32_t ident, const TypeEnvoiHostServeur& host) {
  if (!SurReceptionHostServeur) return true;
  // The callback gets a copy, so it is unaffected if the caller's buffer changes during the call.
  // Without a callback the answer is true.
  const TypeEnvoiHostServeur copie = host;
  return SurReceptionHostServeur(*this, ident, copie);
}

bool TCommunicationIp::AccepterConnexion(const TypeAdresseSocket& pair) {
  return !SurRequeteConnexion || SurRequeteConnexion(*this, pair);
}

void TCommunicationIp::SignalerDeconnexion(int32_t ident, int32_t identServeur) {
  if (SurDeconnexion) SurDeconnexion(*this, ident, identServeur);
}

// ---------------------------------------------------------------- frames

const std::vector<uint8_t>& TCommunicationIp::CrypterTrame(const std::vector<uint8_t>& trame,
                                                           const TypeParametresCryptage& envoi) {
  // Without enciphering the caller's own frame comes back; otherwise a reference to trameCryptee_,
  // valid until the next call overwrites it.
  if (envoi.Mode != MC_Crypte) return trame;
  TClassCryptageClientServeur& c = *cryptage_;
  c.TexteCle = envoi.TexteCle.Texte();
  c.Sens = TClassCryptageClientServeur::kSensCrypter;
  // The whole frame goes in, header included, because DecrypterTrame checks that inner header
  // after deciphering.
  c.DefinirEntree(trame.data(), trame.size());
  const size_t t = c.TailleSortie();
  if (t == 0 || t > kTailleMaxDonnees) TropGrand("trame");
  trameCryptee_.resize(kTailleEnteteTrame + t);
  if (!c.Traiter(trameCryptee_.data() + kTailleEnteteTrame)) TropGrand("trame");
  trameCryptee_[0] = 1;
  trameCryptee_[1] = kTrameCryptee;
  EcrireCardinalLE(trameCryptee_.data() + 2, static_cast<uint32_t>(t));
  return trameCryptee_;
}

// Emptying the queue discards the bytes after the faulty frame too, since a wrong length leaves no
// known start for the next one.
TLectureTrame TCommunicationIp::Faute(TBufferDynamique& file, std::string_view raison) {
  file.Vider();
  TraceReseau().TracerFormat("TCommunicationIp(%x).LireTrame () : %s", {Id(), raison}, 1);
  return TLectureTrame::Faute;
}

bool TCommunicationIp::InflaterEnregistrement(const uint8_t* donnees, size_t taille, TEnregistrementRecu& e) {
  e.Enregistrement.clear();
  inflateur_->Reinitialiser(kTailleEnteteEnregistrement + kTailleMaxDonnees);
  if (!inflateur_->Ajouter(donnees, taille, e.Enregistrement) || !inflateur_->Termine()) return false;
  // Needed before the header fields are read and before the subtraction below, which would wrap on
  // a shorter record.
  if (e.Enregistrement.size() < kTailleEnteteEnregistrement) return false;
  const uint8_t* r = e.Enregistrement.data();
  e.Code = LireCardinalLE(r + 2);
  e.Adresse = TypeInfosEchange::Lire(r + 6);
  e.Longueur = LireCardinalLE(r + 11);
  // A declared length past the inflated bytes is a damaged record, never
  // read past its end.
  return e.Longueur <= e.Enregistrement.size() - kTailleEnteteEnregistrement;
}

TLectureTrame TCommunicationIp::LireTrame(TBufferDynamique& file, const TypeParametresCryptage& reception,
                                          TEnregistrementRecu& e, uint32_t tailleMax) {
  // The mark lets an incomplete frame be put back whole, so the next call starts again at its
  // header.
  file.Marquer();
  uint8_t entete[kTailleEnteteTrame];
  if (!file.Lire(entete, sizeof entete)) {
    file.RevenirAuMarquage();
    return TLectureTrame::Incomplete;
  }
  if (entete[0] != 1 || entete[1] > kTrameCryptee) return Faute(file, "trame erronée");
  const uint32_t taille = LireCardinalLE(entete + 2);
  // The size is checked before waiting for the payload, so an impossible one fails now instead of
  // letting the queue grow toward it. tailleMax can lower the limit, not raise it.
  if (taille > std::min(tailleMax, kTailleMaxDonnees)) return Faute(file, "Taille erronée !");
  if (file.TailleDisponible() < taille) {
    file.RevenirAuMarquage();
    return TLectureTrame::Incomplete;
  }
  lu_.resize(taille);
  file.Lire(lu_.data(), taille);
  // Consumed before inflating or dispatch, so a nested read of this queue begins at the next
  // frame.
  file.ValiderLecture();

  if (entete[1] != kTrameCryptee) {
    // Once frames are enciphered, a plain one means the peer is out of step.
    if (reception.Mode == MC_Crypte) return Faute(file, "trame non cryptée");
    if (!InflaterEnregistrement(lu_.data(), lu_.size(), e)) return Faute(file, "enregistrement erroné");
    return TLectureTrame::Enregistrement;
  }

  // A zeroed record stands in for a refused packet: code 0 makes TraiterOrdreReseau answer true
  // without a handler, and the connection goes on.
  e.Code = 0;
  e.Longueur = 0;
  e.Enregistrement.assign(kTailleEnteteEnregistrement, 0);
  switch (DecrypterTrame(lu_.data(), lu_.size(), reception, clair_)) {
    case TDecryptage::Refusee:
      return TLectureTrame::Enregistrement;  // this frame only
    case TDecryptage::Endommagee:
      return Faute(file, "trame cryptée erronée");
    case TDecryptage::Trame:
      break;
  }
  if (!InflaterEnregistrement(clair_.data() + kTailleEnteteTrame, clair_.size() - kTailleEnteteTrame, e))
    return Faute(file, "enregistrement erroné");
  return TLectureTrame::Enregistrement;
}

TDecryptage TCommunicationIp::DecrypterTrame(const uint8_t* paquet, size_t taille,
                                             const TypeParametresCryptage& reception, std::vector<uint8_t>& trame) {
  if (reception.Mode != MC_Crypte) return TDecryptage::Refusee;  // not expected yet
  TClassCryptageClientServeur& c = *cryptage_;
  c.TexteCle = reception.TexteCle.Texte();
  c.Sens = TClassCryptageClientServeur::kSensDecrypter;
  c.DefinirEntree(paquet, taille);
  const size_t p = c.TailleSortie();
  // A packet refused by its own sizes, or whose plaintext cannot be a frame.
  if (p < kTailleEnteteTrame) return TDecryptage::Endommagee;
  trame.resize(p);
  if (!c.Traiter(trame.data())) return TDecryptage::Refusee;  // the digest does not match
  // The plaintext must be exactly one frame: a kind no higher than kTrameCompressee, and a size
  // equal to what follows the header.
  if (trame[0] != 1 || trame[1] > kTrameCompressee || LireCardinalLE(trame.data() + 2) != p - kTailleEnteteTrame)
    return TDecryptage::Endommagee;
  return TDecryptage::Trame;
}

TFinLecture TCommunicationIp::TraiterDonneesRecues(TBufferDynamique& file, const TypeAdresseSocket& emetteur,
                                                   const TypeParametresCryptage& reception, uint32_t identImpose) {
  // Local: a handler may run a nested wait that reads this same queue.
  TEnregistrementRecu e;
  // Actif is tested again for each frame because a handler may deactivate the object; frames still
  // queued then are not read here.
  while (Actif) {
    switch (LireTrame(file, reception, e, TailleMaxTrame(identImpose))) {
      case TLectureTrame::Incomplete:
        return TFinLecture::Attente;
      case TLectureTrame::Faute:
        return TFinLecture::Faute;
      case TLectureTrame::Enregistrement:
        break;
    }
    // A non-zero identImpose replaces the identifier written in the record, so the sender's own
    // value does not reach the handler.
    if (identImpose) e.Adresse.Ident = identImpose;
    if (!TraiterOrdreReseau(emetteur, e.Adresse, e.Longueur, e.Donnees(), e.Code)) return TFinLecture::Suspendue;
  }
  return TFinLecture::Attente;
}

bool TCommunicationIp::TraiterOrdreReseau(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                          uint32_t longueur, const uint8_t* donnees, uint32_t code) {
  PreTraiterOrdre(emetteur, adresse, code);
  const TMessageEnregistre* m = code == CM_AUCUN ? nullptr : table_.Chercher(code);
  TTraceSimple& trace = TraceReseau();
  if (!m) {
    if (code != CM_AUCUN && trace.Trace(3))
      trace.TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %x) ignoré",
                         {Id(), static_cast<int32_t>(adresse.Ident), code}, 3);
    // True means keep reading: an unknown code or a refused size drops that record and not the
    // connection.
    return true;
  }
  if (trace.Trace(3))
    trace.TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %s(%x)) !",
                       {Id(), static_cast<int32_t>(adresse.Ident), m->Nom.Vue(), code}, 3);
  if (!m->TailleAcceptee(longueur)) {
    if (trace.Trace(3))
      trace.TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %s) : taille %u refusée",
                         {Id(), static_cast<int32_t>(adresse.Ident), m->Nom.Vue(), longueur}, 3);
    return true;
  }
  AjouterTraceProtocole(*this, emetteur, static_cast<int32_t>(adresse.Ident), 0, code);
  try {
    return m->Gestionnaire(emetteur, adresse, longueur, donnees, code);
  } catch (...) {
    // Captured by value in the posted function, the exception outlives this block and is rethrown
    // from the loop; answering false stops reading meanwhile.
    std::exception_ptr e = std::current_exception();
    if (EstArretServeurNecessaire(e)) {
      // Not ours to swallow: the run loop's exception step decides.
      TBoucle::Principale().Poster([e] { std::rethrow_exception(e); });
      return false;
    }
    std::string message = "?";
    try {
      // Rethrown to reach its text; something that is not a std::exception keeps the message "?".
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      message = x.what();
    } catch (...) {
    }
    trace.TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %s) : exception : %s",
                       {Id(), static_cast<int32_t>(adresse.Ident), m->Nom.Vue(), message}, 1);
    return true;
  }
}

}  // namespace tq

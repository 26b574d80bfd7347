/*
 * Serves an order received as bytes: reads it, runs it through the executer and sends back its
 * answer part. ServirOrdreReseau leads; it first peeks at the raw bytes with OrdreAttendReponse,
 * so that it knows whether to answer even if the order cannot be read. Normal answers and
 * exceptions both leave through RepondreOrdreReseau.
 */
#include "net/client_serveur/routine_ordres.h"

#include <memory>
#include <string>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "net/client_serveur/formatter_memoire.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/ordres/ordre_reseau.h"
#include "net/protocole/arret_serveur.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/communication_tcp.h"

namespace tq {

namespace {

void RepondreException(TCommunicationTcp& tcp, const std::exception& e, int32_t ident) {
  std::unique_ptr<TOrdreDeclencherException> reponse(TOrdreDeclencherException::Create(e, nullptr));
  RepondreOrdreReseau(tcp, reponse.get(), ident);
}

}  // namespace

// The request starts with a little-endian length n, then n bytes of class name, then the flag. For
// n = 5 the name fills bytes 4 to 8 and the flag is donnees[9].
bool OrdreAttendReponse(const uint8_t* donnees, uint32_t taille) {
  if (taille < 4) return true;
  const uint32_t n = static_cast<uint32_t>(donnees[0]) | static_cast<uint32_t>(donnees[1]) << 8 |
                     static_cast<uint32_t>(donnees[2]) << 16 | static_cast<uint32_t>(donnees[3]) << 24;
  // The comparison subtracts from taille because 4 + n could wrap for a huge n; the first test
  // also keeps the second subtraction from wrapping.
  if (n > taille - 4 || taille - 4 - n < 1) return true;
  return donnees[4 + n] != 0;
}

void ExecuterOrdreLocalement(TOrdreReseau* ordre, int32_t, bool& liberable) {
  ordre->ExecuterLocalement();
  liberable = true;
}

void RepondreOrdreReseau(TCommunicationTcp& tcp, TOrdreReseau* ordre, int32_t ident) {
  TFormatterMemoire m;
  std::string nom;
  std::unique_ptr<TOrdreDeclencherException> remplacant;
  try {
    m.f->EcrireObjet(Objet(ordre), TFSModeReponse::Format());
    nom = ordre->ClassName();
  } catch (const std::exception& e) {
    remplacant.reset(TOrdreDeclencherException::Create(e, nullptr));
    // Drops whatever the failed write left, so the answer holds the exception alone. nom changes
    // with it, because name and bytes must describe the same object.
    m.flux->Clear();
    m.f->EcrireObjet(Objet(remplacant.get()), TFSModeReponse::Format());
    nom = remplacant->ClassName();
  }
  const std::string_view octets = m.flux->Contenu();
  tcp.RepondreOrdreReseau(tcp.AdresseReponse(ident), nom, static_cast<uint32_t>(octets.size()), octets.data());
}

void ServirOrdreReseau(TCommunicationTcp& tcp, int32_t ident, const uint8_t* donnees, uint32_t taille,
                       int32_t autorisations, const TExecuterOrdreRecu& executer) {
  bool attendue = OrdreAttendReponse(donnees, taille);
  bool repondu = false;
  std::unique_ptr<TOrdreReseau> ordre;
  try {
    TFormatterMemoire m;
    m.Charger(donnees, taille);
    ordre.reset(LireOrdreReseau(m.f.get(), TFSModeRequete::Format()));
    ordre->SetIdentConnexionOrigine(static_cast<uint32_t>(ident));
    // Once the order is read, its own value replaces the one peeked from the bytes.
    attendue = ordre->Synchrone();
    bool liberable = true;
    executer(ordre.get(), autorisations, liberable);
    // A held order belongs to its holder from now on; it stays alive for
    // this call (main thread).
    TOrdreReseau* execute = liberable ? ordre.get() : ordre.release();
    if (attendue) {
      RepondreOrdreReseau(tcp, execute, ident);
      repondu = true;
    }
  } catch (const std::exception& e) {
    // Ownership passes only when the executer returns normally. If it raises after setting
    // liberable to false, the order is still destroyed here.
    ordre.reset();
    TraceReseau().TracerFormat("ServirOrdreReseau (#%d) : %s", {ident, std::string(e.what())}, 1);
    if (attendue && !repondu) RepondreException(tcp, e, ident);
    if (EstArretServeurNecessaire(e)) throw;
  }
}

}  // namespace tq

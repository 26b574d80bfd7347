// The one routine by which either end of the protocol serves the network
// orders its peer sends: read the order, check its class, execute it and,
// when the peer waits for it, answer exactly once. The client/server
// component and the stand-in server both run it.
//
// The peer matches answers to its orders by their order of arrival, so every
// order whose Synchrone byte (right after the class name) is 1 gets one
// answer, whatever happens: an unknown class, a damaged request or a failed
// execution is answered with a TOrdreDeclencherException.
#pragma once

#include <cstdint>
#include <functional>

namespace tq {

class TCommunicationTcp;
class TOrdreReseau;

// Whether the request part in donnees waits for an answer: its byte after
// the class name; true when that cannot be read (the peer may be waiting).
bool OrdreAttendReponse(const uint8_t* donnees, uint32_t taille);

// Runs ordre (read from the peer); liberable false keeps it alive after the
// call (the executer then owns it). Exceptions are answered by the routine.
using TExecuterOrdreRecu = std::function<void(TOrdreReseau* ordre, int32_t autorisations, bool& liberable)>;

// AvantExecution, Executer and ApresExecution of ordre; liberable true.
void ExecuterOrdreLocalement(TOrdreReseau* ordre, int32_t autorisations, bool& liberable);

// Serves the request part in donnees, received from connection ident. A
// failure that requires the server to stop is raised again once answered;
// any other is answered and swallowed.
void ServirOrdreReseau(TCommunicationTcp& tcp, int32_t ident, const uint8_t* donnees, uint32_t taille,
                       int32_t autorisations, const TExecuterOrdreRecu& executer = ExecuterOrdreLocalement);

// Writes the answer part of ordre to connection ident (CM_REPONDRE_OrdreReseau).
// An answer that cannot be written is replaced by the TOrdreDeclencherException
// of that failure.
void RepondreOrdreReseau(TCommunicationTcp& tcp, TOrdreReseau* ordre, int32_t ident);

}  // namespace tq

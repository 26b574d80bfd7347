// The serving side of the stream transfer, shared by the client/server
// component and the stand-in server: a stream is compressed once into the
// connection's outgoing slot, announced (CM_STREAM_PRET), then served one
// block of at most 4096 bytes per request of the receiver, and freed on its
// acknowledgement.
#pragma once

#include <cstdint>
#include <functional>

#include "net/protocole/types_echange.h"

namespace tq {

class TCommunicationTcp;
class TStream;

// Writes the plain data into the stream given (compressed on the way);
// false: nothing is announced.
using TPreparerStream = std::function<bool(TStream& flux)>;

// Compresses into the slot of the connection of adresse and announces it;
// whether it was announced.
bool PreparerEnvoiStream(TCommunicationTcp& tcp, const TypeInfosEchange& adresse, uint8_t genre,
                         const TPreparerStream& preparer);
// CM_DEMANDER_STREAM_SUIVANT (12 bytes): the block asked, at most 4096 bytes,
// from a transfer of that kind; nothing otherwise.
void ServirBlocStream(TCommunicationTcp& tcp, const TypeInfosEchange& adresse, const uint8_t* donnees);
// CM_STREAM_BIEN_RECU: frees the slot; whether a transfer of that kind ended.
bool TerminerEnvoiStream(TCommunicationTcp& tcp, const TypeInfosEchange& adresse, uint8_t genre);

}  // namespace tq

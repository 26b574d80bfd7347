/*
 * Compresses a whole stream into memory, then hands it out in blocks at the receiver's request.
 * PreparerEnvoiStream fills the connection's slot, ServirBlocStream reads from it and
 * TerminerEnvoiStream empties it; the last two ignore a request whose kind is not the slot's.
 * Sizes and positions exchanged count compressed bytes.
 */
#include "net/client_serveur/transfert_stream.h"

#include <algorithm>
#include <vector>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "net/commun/octets.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/communication_tcp.h"
#include "platform/compression/compression.h"

namespace tq {

TQ_RESSOURCE(TransfertStream, RS_CompressionEchouee, "La compression du flux à envoyer a échoué.");

namespace {

// A write-only stream that deflates what it is given into a memory stream.
class TFluxCompression : public TStream {
 public:
  explicit TFluxCompression(TMemoryStream& cible) : cible_(cible) {}
  // Data can only be appended: reading gives nothing, and Seek moves nothing but answers the count
  // of plain bytes written so far.
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    if (count <= 0) return 0;
    sortie_.clear();
    if (!deflateur_.Ajouter(buffer, static_cast<size_t>(count), sortie_))
      throw Exception(ChargerRessource(TransfertStream_RS_CompressionEchouee));
    Vider();
    ecrit_ += count;
    return count;
  }
  int64_t Seek(int64_t, TSeekOrigin) override { return ecrit_; }
  void SetSize(int64_t) override {}
  int64_t GetSize() override { return ecrit_; }
  // Must follow the last Write: the deflater may still hold data, and the compressed stream is
  // incomplete without its end.
  void Terminer() {
    sortie_.clear();
    if (!deflateur_.Terminer(sortie_)) throw Exception(ChargerRessource(TransfertStream_RS_CompressionEchouee));
    Vider();
  }

 private:
  void Vider() {
    if (!sortie_.empty()) cible_.Write(sortie_.data(), static_cast<int32_t>(sortie_.size()));
  }
  TMemoryStream& cible_;
  TDeflateur deflateur_;
  std::vector<uint8_t> sortie_;
  int64_t ecrit_ = 0;
};

}  // namespace

bool PreparerEnvoiStream(TCommunicationTcp& tcp, const TypeInfosEchange& adresse, uint8_t genre,
                         const TPreparerStream& preparer) {
  TTransfertStream* slot = tcp.TransfertEnvoi(static_cast<int32_t>(adresse.Ident));
  if (!slot) return false;
  slot->Liberer();
  auto flux = std::make_unique<TMemoryStream>();
  bool r = true;
  {
    TFluxCompression compression(*flux);
    if (preparer) r = preparer(compression);
    compression.Terminer();
  }
  // The announcement carries the size in 32 bits.
  if (flux->GetSize() > static_cast<int64_t>(UINT32_MAX)) return false;
  slot->Flux = std::move(flux);
  slot->Genre = genre;
  slot->Total = static_cast<uint32_t>(slot->Flux->GetSize());
  slot->Position = 0;
  if (!r) {
    slot->Liberer();
    return false;
  }
  tcp.StreamPret(adresse, genre, slot->Total);
  return true;
}

// The receiver names the position, so a block can be asked for again. slot->Position only records
// how far serving has gone: with Total 10000, a request for 4096 bytes at 8192 sets it to 8192 +
// 1808 = 10000.
void ServirBlocStream(TCommunicationTcp& tcp, const TypeInfosEchange& adresse, const uint8_t* d) {
  TTransfertStream* slot = tcp.TransfertEnvoi(static_cast<int32_t>(adresse.Ident));
  const uint8_t genre = d[0];
  if (!slot || !slot->Flux || slot->Genre != genre) return;
  const uint32_t position = LireCardinalLE(d + 4);
  // Never more than a block holds, whatever is asked.
  const uint32_t taille = std::min(LireCardinalLE(d + 8), kTailleBlocStream);
  if (position > slot->Total) return;
  tcp.EnvoyerBlocStream(adresse, genre, taille, position, *slot->Flux);
  slot->Position = position + std::min(taille, slot->Total - position);
}

bool TerminerEnvoiStream(TCommunicationTcp& tcp, const TypeInfosEchange& adresse, uint8_t genre) {
  TTransfertStream* slot = tcp.TransfertEnvoi(static_cast<int32_t>(adresse.Ident));
  if (!slot || !slot->Flux || slot->Genre != genre) return false;
  slot->Liberer();
  return true;
}

}  // namespace tq

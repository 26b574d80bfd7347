// The stream transfer of the client/server component: both roles (the
// serving side is the shared one of transfert_stream.h), and the count of
// transfers that keeps the verifications off meanwhile.
#include <algorithm>
#include <cstring>

#include "base/application/application_quorv.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/verification/service_verifiables.h"
#include "net/client_serveur/client_serveur.h"
#include "net/client_serveur/flux_debordement.h"
#include "net/client_serveur/transfert_stream.h"
#include "net/commun/octets.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "platform/compression/compression.h"

namespace tq {

TQ_RESSOURCE(FluxClientServeur, RS_AnnonceTropGrande,
             "Le flux annoncé par le serveur (%u octets) dépasse la taille admise (%u octets).");
TQ_RESSOURCE(FluxClientServeur, RS_BlocInvalide, "Un bloc du flux reçu est invalide (%u octets à la position %u sur %u).");
TQ_RESSOURCE(FluxClientServeur, RS_BlocsVides, "Le serveur n'envoie plus le flux demandé.");
TQ_RESSOURCE(FluxClientServeur, RS_Illisible, "Le flux reçu ne se décompresse pas.");

// The lambda drops the size of the message, and the handlers read fixed offsets without checking a
// length. The size registered here must therefore cover the last byte its handler reads:
// TraiterStreamPret reads a cardinal at d + 4, hence 8, and ServirBlocStream one at d + 8, hence
// 12.
void TWzClientServeur::EnregistrerMessagesStream() {
  auto enregistrer = [this](uint32_t code, const char* nom, int32_t taille,
                            bool (TWzClientServeur::*traiter)(const TypeInfosEchange&, const uint8_t*)) {
    tcp_->EnregistrerMessage(
        code, nom, [this, traiter](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) { return (this->*traiter)(a, d); },
        taille, taille);
  };
  enregistrer(CM_DEMANDER_STREAM, "CM_DEMANDER_STREAM", 1, &TWzClientServeur::TraiterDemandeStream);
  enregistrer(CM_STREAM_PRET, "CM_STREAM_PRET", 8, &TWzClientServeur::TraiterStreamPret);
  enregistrer(CM_STREAM_REFUSE, "CM_STREAM_REFUSE", 8, &TWzClientServeur::TraiterStreamRefuse);
  enregistrer(CM_DEMANDER_STREAM_SUIVANT, "CM_DEMANDER_STREAM_SUIVANT", 12,
              &TWzClientServeur::TraiterDemandeStreamSuivant);
  enregistrer(CM_ENVOYER_STREAM, "CM_ENVOYER_STREAM", static_cast<int32_t>(sizeof(TypeBlocStream)),
              &TWzClientServeur::TraiterEnvoiStream);
  enregistrer(CM_STREAM_BIEN_RECU, "CM_STREAM_BIEN_RECU", 1, &TWzClientServeur::TraiterStreamBienRecu);
}

// ---------------------------------------------------------------- serving

bool TWzClientServeur::TraiterDemandeStream(const TypeInfosEchange& a, const uint8_t* d) {
  if (!AccepterDemandeStream(a, d[0])) {
    tcp_->StreamRefuse(a, d[0]);
    return true;
  }
  if (ModeTraitement == 0) PreparerEnvoiStream(a, d[0]);
  return true;
}

// The count goes up only when the stream was really announced, because the matching -1 comes from
// the acknowledgement of an announced transfer. Without a SurPreparerStream handler the lambda
// answers true, so a stream with no data is still announced and the receiver is not left waiting.
void TWzClientServeur::PreparerEnvoiStream(const TypeInfosEchange& adresse, uint8_t genre) {
  const TypeIdentifiantCrypte login = CrypterIdentifiant("");
  const bool annonce = tq::PreparerEnvoiStream(*tcp_, adresse, genre, [&](TStream& flux) {
    return !SurPreparerStream || SurPreparerStream(*this, &flux, genre, login);
  });
  if (annonce) CompterTransfert(+1);
}

bool TWzClientServeur::TraiterDemandeStreamSuivant(const TypeInfosEchange& a, const uint8_t* d) {
  if (ModeTraitement == 0) ServirBlocStream(*tcp_, a, d);
  return true;
}

bool TWzClientServeur::TraiterStreamBienRecu(const TypeInfosEchange& a, const uint8_t* d) {
  // TerminerEnvoiStream answers false when the connection has no outgoing transfer of this kind.
  // Testing it first keeps a stray acknowledgement from lowering the count and switching the
  // verifications back on during another transfer.
  if (ModeTraitement == 0 && TerminerEnvoiStream(*tcp_, a, d[0])) {
    CompterTransfert(-1);
    tcp_->FinFluxEnvoi();
  }
  return true;
}

// ---------------------------------------------------------------- receiving

bool TWzClientServeur::TraiterStreamPret(const TypeInfosEchange& a, const uint8_t* d) {
  if (ModeTraitement != 0) return true;
  const uint8_t genre = d[0];
  const uint32_t total = LireCardinalLE(d + 4);
  // The announced size comes from the peer, so it is checked before SetSize reserves anything. A
  // size equal to TailleMaxStream is still accepted.
  if (total > TailleMaxStream) {
    EchecStream(genre, Formater(ChargerRessource(FluxClientServeur_RS_AnnonceTropGrande), {total, TailleMaxStream}));
    return true;
  }
  TTransfertStream& slot = *tcp_->TransfertReception(0);
  slot.Liberer();
  try {
    slot.Flux = NouveauFluxRecu();
    // Past SeuilFichierStream this moves the stream to its file at once, so an unusable folder is
    // reported before any block is asked for.
    slot.Flux->SetSize(total);  // written in place, never grown
  } catch (const Exception& e) {
    EchecStream(genre, e.what());
    return true;
  }
  slot.Flux->SetPosition(0);
  slot.Genre = genre;
  slot.Total = total;
  if (SurProgressionStream) SurProgressionStream(*this, genre, 0, static_cast<int32_t>(total));
  // The receiver drives the transfer: this asks for the first block, and each block handled by
  // TraiterEnvoiStream asks for the next. An announced total of 0 also goes through here; the
  // empty block that answers it completes the transfer.
  tcp_->DemanderStreamSuivant(a, genre, 0);
  return true;
}

bool TWzClientServeur::TraiterEnvoiStream(const TypeInfosEchange& a, const uint8_t* d) {
  if (ModeTraitement != 0) return true;
  TTransfertStream& slot = *tcp_->TransfertReception(0);
  const uint8_t genre = d[0];
  // Only a transfer announced, of its kind.
  if (!slot.Flux || slot.Genre != genre) {
    TraceReseau().TracerFormat("TWzClientServeur.TraiterEnvoiStream (%d) : aucun flux annoncé", {genre}, 2);
    return true;
  }
  const uint32_t nombre = LireCardinalLE(d + 4);
  // Position never passes Total, because this test precedes every advance, so the unsigned
  // subtraction cannot wrap. With Total 10000 and Position 8192, a block of 1808 bytes is accepted
  // and one of 1809 ends the transfer.
  if (nombre > kTailleBlocStream || nombre > slot.Total - slot.Position) {
    EchecStream(genre,
                Formater(ChargerRessource(FluxClientServeur_RS_BlocInvalide), {nombre, slot.Position, slot.Total}));
    return true;
  }
  if (nombre > 0) {
    // Only empty blocks in a row count against the limit, so a block with data starts the count
    // again. Until the limit is passed, an empty block just makes the code below ask for the same
    // position again.
    slot.BlocsVides = 0;
    try {
      // The block carries no position that is read here: it goes where the previous one ended,
      // which is why slot.Position and the stream must advance together.
      slot.Flux->WriteBuffer(d + 8, static_cast<int32_t>(nombre));
    } catch (const Exception& e) {
      EchecStream(genre, e.what());
      return true;
    }
    slot.Position += nombre;
    if (SurProgressionStream)
      SurProgressionStream(*this, genre, static_cast<int32_t>(slot.Position), static_cast<int32_t>(slot.Total));
  } else if (slot.Position < slot.Total && ++slot.BlocsVides > MaxBlocsVidesStream) {
    EchecStream(genre, ChargerRessource(FluxClientServeur_RS_BlocsVides));
    return true;
  }
  // With Total 10000 and full blocks of 4096, Position goes 4096, 8192, 10000: the first two
  // blocks lead to a new request, the third falls through to the acknowledgement.
  if (slot.Position < slot.Total) {
    tcp_->DemanderStreamSuivant(a, genre, slot.Position);
    return true;
  }
  // This confirms the bytes received, not their content. It goes out before decompression, so a
  // failure below is reported on this side only.
  tcp_->StreamBienRecu(a, genre);
  // The slot is free before the owner reads: what it asks meanwhile is a new
  // transfer.
  std::unique_ptr<TStream> compresse = std::move(slot.Flux);
  slot.Liberer();
  std::unique_ptr<TStream> clair;
  try {
    clair = NouveauFluxRecu();
    compresse->SetPosition(0);
    const bool ok = DecompresserStream(*compresse, *clair);
    // The compressed copy goes before the owner reads the plain data, so the two do not take up
    // memory or disk together during LireStream.
    compresse.reset();
    if (!ok) {
      EchecStream(genre, ChargerRessource(FluxClientServeur_RS_Illisible));
      return true;
    }
  } catch (const Exception& e) {
    EchecStream(genre, e.what());
    return true;
  }
  clair->SetPosition(0);
  try {
    // An exception raised by the reader is not turned into EchecStream like the earlier failures:
    // the reception is closed as failed, then the exception goes on to the caller.
    LireStream(*clair, CrypterIdentifiant(""), genre);
    // The user information closes the loading that the base stream opened.
    if (genre == StreamInfosUtilisateur) tcp_->FinStreamBase();
  } catch (...) {
    tcp_->FinFluxReception(false);
    throw;
  }
  tcp_->FinFluxReception(true);
  return true;
}

// Input is read 65536 bytes at a time and each piece's output is written before the next read.
// Reaching the end of the input is not enough: Termine() decides, so a truncated stream is
// refused. Exceptions from writing to clair are left to the caller.
bool TWzClientServeur::DecompresserStream(TStream& compresse, TStream& clair) {
  if (compresse.GetSize() == 0) return true;  // an empty stream stands for empty data
  // A piece at a time: neither side is ever whole in memory here.
  TInflateur inflateur(static_cast<size_t>(TailleMaxStreamDecompresse));
  std::vector<uint8_t> entree(1 << 16), sortie;
  for (int32_t n; (n = compresse.Read(entree.data(), static_cast<int32_t>(entree.size()))) > 0;) {
    sortie.clear();
    if (!inflateur.Ajouter(entree.data(), static_cast<size_t>(n), sortie)) return false;
    if (!sortie.empty()) clair.WriteBuffer(sortie.data(), static_cast<int32_t>(sortie.size()));
  }
  return inflateur.Termine();
}

// The folder is passed as a function, so DossierDebordement is read when the stream spills, not
// when it is created. The lambda holds this: the component must still exist at that moment.
std::unique_ptr<TStream> TWzClientServeur::NouveauFluxRecu() {
  return std::make_unique<TFluxDebordement>(
      [this] { return DossierDebordement.empty() ? GetApplicationQuorv()->GetRepertoireTemporaire() : DossierDebordement; },
      SeuilFichierStream);
}

bool TWzClientServeur::TraiterStreamRefuse(const TypeInfosEchange&, const uint8_t* d) {
  if (ModeTraitement != 0) return true;
  if (SurStreamRefuse) SurStreamRefuse(*this, nullptr, d[0], CrypterIdentifiant(""));
  tcp_->FinFluxReception(false);
  return true;
}

bool TWzClientServeur::LireStream(TStream& flux, const TypeIdentifiantCrypte& login, uint8_t genre) {
  if (SurLireStream) SurLireStream(*this, &flux, genre, login);
  return true;
}

// The slot is freed before SurEchecStream runs, so the handler finds no half-received transfer.
// Some callers have already emptied the slot, so Liberer must also accept that state.
void TWzClientServeur::EchecStream(uint8_t genre, const std::string& raison) {
  TraceReseau().TracerFormat("TWzClientServeur : flux %d : %s", {genre, raison}, 1);
  tcp_->TransfertReception(0)->Liberer();
  if (SurEchecStream) SurEchecStream(*this, genre, raison);
  tcp_->FinFluxReception(false);
}

// ---------------------------------------------------------------- count

void TWzClientServeur::CompterTransfert(int delta) {
  TServiceVerifiables* service = TSingletonVerifiables::Service(false);
  const bool actif = service && service->GetVerificationActive();
  // The state is recorded only when no transfer is counted; later calls would see the
  // verifications already switched off by the first one.
  if (transfertsEnCours_ == 0) verificationMemorisee_ = actif;
  // The sum is made in 64 bits and held at 0: in uint32_t, 0 - 1 would become 4294967295 and keep
  // the verifications off.
  const int64_t n = std::max<int64_t>(0, static_cast<int64_t>(transfertsEnCours_) + delta);
  transfertsEnCours_ = static_cast<uint32_t>(n);
  if (n > 0) {
    // Catches verifications switched on by someone else during a transfer: they are put off again
    // below but remembered. With verifications on and two transfers, the count goes 1, 2, 1, 0 and
    // only the last step switches them on again.
    if (!verificationMemorisee_) verificationMemorisee_ = actif;
    if (service) service->SetVerificationActive(false);
  } else {
    if (verificationMemorisee_ && service) service->SetVerificationActive(true);
    verificationMemorisee_ = false;
  }
}

}  // namespace tq

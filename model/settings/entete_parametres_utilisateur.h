// The parts of the user parameters stream that the reader and the writer of
// the whole stream share: the conversions of the lock states, the one
// procedure through which every block is read (with progress), and the
// 256-byte header (64 cells, little-endian, written zero-filled).
#pragma once

#include <cstdint>

#include "model/entities/etats_cours.h"

namespace tq {

struct IProgression;
class TStream;
class TSupNetBase;

inline constexpr int32_t kTailleEnteteParametresUtilisateur = 256;

// 0 for the empty set, 2 for any other.
int32_t EtatsVerrouillageVersCode(TypeEnsembleEtatCours etats);
// {Impose} for 1, 2 and 4; the empty set for any other code.
TypeEnsembleEtatCours CodeVersEtatsVerrouillage(int32_t code);

// Reads a block of taille bytes (TWZStream::LireBloc), then sets the
// progress (when given) to position x 10 div size, of 10.
using TLectureBufferParametres = bool (*)(TStream& flux, void* tampon, int32_t taille, IProgression* progression);
bool LireBufferParametres(TStream& flux, void* tampon, int32_t taille, IProgression* progression);
// Replaces the procedure as a whole; none restores the standard one.
void InstallerLireBufferParametres(TLectureBufferParametres lecture);

// The display flags that streams older than 6.0.99 keep in their header.
struct TDrapeauxAffichageAnciens {
  bool F1 = false;
  bool F3F4 = false;  // F3 and F4 share one cell
};

// Reads the header in two halves of 128 bytes: the first gives the stored
// version (VersionParametresUtilisateur of the base's state); the second, the
// settings of its cells, applied to the base's user settings and the
// settings beside them. False, nothing applied, on a short read or a stored
// version below 3.1.99: the caller then takes the defaults.
bool LireEnteteParametresUtilisateur(TSupNetBase* base, TStream& flux, TDrapeauxAffichageAnciens& anciens);
// The header of the current layout (7.0.7 build 5).
bool EcrireEnteteParametresUtilisateur(TSupNetBase* base, TStream& flux);

}  // namespace tq

// TWZStream: the one reader and writer of size-prefixed blocks (a 4-byte
// little-endian size, then exactly that many bytes) of the user-settings
// streams. A block whose stored size is not the one expected is skipped, so
// that a reader that knows another layout still lands on the next block.
#pragma once

#include <cstdint>

#include "base/meta/classes_finalisables.h"

namespace tq {

class TStream;

class TWZStream : public TClasseNonInstanciable {
 public:
  // True only when the stored size is taille and the whole block was read
  // into tampon. Another stored size: the position moves past the stored
  // bytes (to the end of the stream when fewer remain) and the answer is
  // false; false at the end of the stream or with a negative taille.
  static bool LireBloc(TStream* flux, void* tampon, int32_t taille);
  // Writes the size, then the block; true when both were written.
  static bool EcrireBloc(TStream* flux, const void* tampon, int32_t taille);
};

}  // namespace tq

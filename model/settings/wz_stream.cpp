#include "model/settings/wz_stream.h"

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {

bool TWZStream::LireBloc(TStream* flux, void* tampon, int32_t taille) {
  if (!flux || taille < 0) return false;
  TBinaryFormatterWithSize lecteur(flux, false, nullptr);
  try {
    return lecteur.LireValeur(tampon, taille) == 4 + taille;
  } catch (const EReadError&) {
    // A stored size beyond what remains: nothing after it can be read in step.
    flux->Seek(0, soEnd);
    return false;
  }
}

bool TWZStream::EcrireBloc(TStream* flux, const void* tampon, int32_t taille) {
  if (!flux || taille < 0) return false;
  TBinaryFormatterWithSize ecrivain(flux, false, nullptr);
  try {
    return ecrivain.EcrireValeur(tampon, taille) == 4 + taille;
  } catch (const EWriteError&) {
    return false;
  }
}

}  // namespace tq

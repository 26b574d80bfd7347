// Size-prefixed blocks read from any bytes: the first byte gives the sizes
// the reader expects (bits 0-3 the first, bits 4-7 a step added after each
// block). Every read moves forward, never past the end, and a block read
// whole moves by its size and 4.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/flux/flux.h"
#include "model/settings/wz_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  int32_t attendue = donnees[0] & 0x0F;
  const int32_t pas = donnees[0] >> 4;
  TStringStream flux(std::string_view(reinterpret_cast<const char*>(donnees + 1), taille - 1));
  std::vector<uint8_t> tampon;
  for (int64_t avant = flux.Position(); avant < flux.GetSize();) {
    tampon.assign(static_cast<size_t>(attendue), 0);
    const bool lu = TWZStream::LireBloc(&flux, tampon.data(), attendue);
    const int64_t apres = flux.Position();
    if (apres <= avant || apres > flux.GetSize()) std::abort();
    if (lu && apres != avant + 4 + attendue) std::abort();
    avant = apres;
    attendue = (attendue + pas) % 64;
  }
  return 0;
}

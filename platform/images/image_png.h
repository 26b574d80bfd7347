// PNG pictures in and out of TImage32, on libpng. Reading takes every colour
// type and bit depth (converted to 8-bit RGBA; alpha goes into the fourth
// byte, 255 where the file has none) and refuses, without a crash or an
// over-read, what is malformed, truncated or larger than the limits. Only
// the picture's own chunks are read (IHDR, PLTE, tRNS, IDAT, IEND): text,
// profiles and the rest are passed over unread, whatever size they claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/images/image32.h"

namespace tq {

struct TLimitesPng {
  int LargeurMax = 16384;
  int HauteurMax = 16384;
  uint64_t PixelsMax = uint64_t{1} << 26;  // 256 MiB of 32-bit pixels
};

// false, with the reason, and the picture unchanged when the bytes are not a
// PNG picture within the limits.
bool LirePng(const uint8_t* octets, size_t taille, TImage32& image, std::string* erreur = nullptr,
             const TLimitesPng& limites = {});
bool LirePng(const std::vector<uint8_t>& octets, TImage32& image, std::string* erreur = nullptr,
             const TLimitesPng& limites = {});

// 8-bit RGB, or RGBA with the fourth byte as alpha; nothing for the empty picture.
std::vector<uint8_t> EcrirePng(const TImage32& image, bool avecAlpha = false);

}  // namespace tq

/*
 * Decodes PNG bytes into a TImage32 and encodes one back, through libpng. The public functions own
 * the libpng structures and the buffers, while DecoderPng and CoderPng hold the jump point to
 * which libpng errors return. Bytes pass through callbacks that reach their state by the pointer
 * given to libpng. In both directions the rows are pointers into one block of pixel words, so
 * libpng works on the picture's layout directly. The structures are destroyed on success and
 * failure alike, before the result is handed over.
 */
#include "platform/images/image_png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace tq {

namespace {

// One object serves both as the input cursor and as the place where the error handler leaves its
// reason.
struct TLecturePng {
  const uint8_t* octets;
  size_t taille;
  size_t position;
  std::string erreur;
};

void LireOctetsPng(png_structp png, png_bytep dest, png_size_t n) {
  auto* l = static_cast<TLecturePng*>(png_get_io_ptr(png));
  // position never passes taille, so the subtraction cannot wrap; comparing with what remains also
  // avoids an overflowing sum.
  if (n > l->taille - l->position) {
    l->erreur = "truncated PNG";
    png_error(png, "truncated");
  }
  std::memcpy(dest, l->octets + l->position, n);
  l->position += n;
}

void ErreurPng(png_structp png, png_const_charp message) {
  auto* l = static_cast<TLecturePng*>(png_get_error_ptr(png));
  // The first reason wins: "truncated PNG", set by the read callback, is not replaced by the
  // message that png_error then brings here.
  if (l && l->erreur.empty()) l->erreur = message;
  // libpng requires that an error handler does not return; the jump lands in DecoderPng, which
  // then returns false.
  png_longjmp(png, 1);
}

void AvertissementPng(png_structp, png_const_charp) {}

// The frames that set a jump buffer hold no object with a destructor: the
// caller owns the buffers.
bool DecoderPng(png_structp png, png_infop info, TLecturePng& lecture, const TLimitesPng& limites,
                std::vector<uint32_t>& pixels, std::vector<png_bytep>& lignes, uint32_t& largeur,
                uint32_t& hauteur) {
  // Set before the libpng calls below, since any of them may fail and jump back here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &lecture, LireOctetsPng);
  png_set_user_limits(png, static_cast<uint32_t>(limites.LargeurMax), static_cast<uint32_t>(limites.HauteurMax));
  // libpng would allocate a text or profile chunk's claimed size before
  // reading it: every chunk but the picture's own is skipped instead.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  largeur = png_get_image_width(png, info);
  hauteur = png_get_image_height(png, info);
  // The product is taken in 64 bits and checked before the pixel buffer is allocated, so a small
  // file cannot claim a huge block.
  if (static_cast<uint64_t>(largeur) * hauteur > limites.PixelsMax) {
    lecture.erreur = "PNG picture too large";
    return false;
  }
  const int type = png_get_color_type(png, info);
  const int profondeur = png_get_bit_depth(png, info);
  // These conversions bring each colour type to four 8-bit channels: 16-bit samples are cut to 8,
  // palettes and greys become RGB, and tRNS becomes alpha. They must be requested before
  // png_read_update_info, which recomputes the row size.
  if (profondeur == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && profondeur < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque fourth byte only where the picture has no alpha channel after the conversions
  // above.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);  // B, G, R, A in memory: the word's order on a little-endian machine
  // Makes png_read_image run all the passes of an interlaced picture over the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng writes this many bytes through each row pointer, so any other size would not fit the
  // rows laid out below.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(largeur) * 4) {
    lecture.erreur = "unexpected PNG row size";
    return false;
  }
  // Sized before the row pointers are taken, because a later resize could move the block under
  // them.
  pixels.resize(static_cast<size_t>(largeur) * hauteur);
  lignes.resize(hauteur);
  for (uint32_t y = 0; y < hauteur; ++y)
    lignes[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * largeur);
  png_read_image(png, lignes.data());
  png_read_end(png, nullptr);
  return true;
}

struct TEcriturePng {
  std::vector<uint8_t> octets;
};

void EcrireOctetsPng(png_structp png, png_bytep source, png_size_t n) {
  auto* e = static_cast<TEcriturePng*>(png_get_io_ptr(png));
  e->octets.insert(e->octets.end(), source, source + n);
}
void ViderPng(png_structp) {}

bool CoderPng(png_structp png, png_infop info, TEcriturePng& ecriture, const TImage32& image, bool avecAlpha,
              std::vector<png_bytep>& lignes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &ecriture, EcrireOctetsPng, ViderPng);
  png_set_IHDR(png, info, static_cast<uint32_t>(image.Largeur()), static_cast<uint32_t>(image.Hauteur()), 8,
               avecAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  // In writing, a filler means that libpng removes that byte from the input: the four bytes of a
  // word become three in the file.
  if (!avecAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the fourth byte is dropped
  png_write_image(png, lignes.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool LirePng(const uint8_t* octets, size_t taille, TImage32& image, std::string* erreur,
             const TLimitesPng& limites) {
  TLecturePng lecture{octets, taille, 0, {}};
  // The length is tested first because the comparison reads 8 bytes. The cursor stays at 0, so
  // libpng reads the signature again itself.
  if (taille < 8 || png_sig_cmp(octets, 0, 8) != 0) {
    if (erreur) *erreur = "no PNG signature";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &lecture, ErreurPng, AvertissementPng);
  if (!png) {
    if (erreur) *erreur = "PNG reader not available";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<uint32_t> pixels;
  std::vector<png_bytep> lignes;
  uint32_t largeur = 0, hauteur = 0;
  // Without an info structure the decoder is not entered, and the clean-up below still frees the
  // reader.
  const bool ok = info && DecoderPng(png, info, lecture, limites, pixels, lignes, largeur, hauteur);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    if (erreur) *erreur = lecture.erreur.empty() ? "damaged PNG" : lecture.erreur;
    return false;
  }
  TImage32 r(static_cast<int>(largeur), static_cast<int>(hauteur));
  if (!r.Vide()) std::memcpy(r.Pixels(), pixels.data(), pixels.size() * 4);
  image = std::move(r);
  return true;
}

bool LirePng(const std::vector<uint8_t>& octets, TImage32& image, std::string* erreur, const TLimitesPng& limites) {
  return LirePng(octets.data(), octets.size(), image, erreur, limites);
}

std::vector<uint8_t> EcrirePng(const TImage32& image, bool avecAlpha) {
  if (image.Vide()) return {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  TEcriturePng ecriture;
  std::vector<png_bytep> lignes(static_cast<size_t>(image.Hauteur()));
  // The const is cast away only to suit libpng's row type; writing does not modify the rows.
  for (int y = 0; y < image.Hauteur(); ++y)
    lignes[static_cast<size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<uint32_t*>(image.Pixels()) + static_cast<size_t>(y) * image.Largeur());
  const bool ok = info && CoderPng(png, info, ecriture, image, avecAlpha, lignes);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // Bytes already gathered before a failure are dropped, so a partial file is never returned.
  return ok ? std::move(ecriture.octets) : std::vector<uint8_t>{};
}

}  // namespace tq

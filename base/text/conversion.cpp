/*
 * Converts text between single-byte code pages, UTF-16 and UTF-8, one Unicode character at a time.
 * A reader (DecoderOctet, LireUtf16, LireUtf8) yields a char32_t and a writer (EncoderCaractere,
 * AjouterUtf16, AjouterUtf8) emits it in the target form. The whole-string functions settle empty
 * text and page 65001 first, then let PageSimple check the page once, so the per-character helpers
 * see only the single-byte pages.
 */
#include "base/text/conversion.h"

#include <cstdio>
#include <cstring>

#include "base/core/exception.h"

namespace tq {
namespace {

// Bytes 0x80 to 0x9F of code page 1252; the other bytes equal their Unicode values. Unassigned
// bytes such as 0x81 map to themselves.
constexpr char16_t kHaut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 850 (DOS Latin 1), bytes 0x80 to 0xFF.
constexpr char16_t kHaut850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// A single-byte page, checked: 0 stands for 1252.
uint32_t PageSimple(uint32_t page) {
  // Page 65001 raises here, so callers must deal with it before the call.
  if (page == kPageAnsi) return kPage1252;
  if (page == kPage1252 || page == kPage850 || page == kPageLatin1 || page == kPageAscii) return page;
  char m[64];
  std::snprintf(m, sizeof m, "La page de code %u n'est pas installée", page);
  throw EConvertError(m);
}

char32_t DecoderOctet(uint32_t page, uint8_t c) {
  if (c < 0x80) return c;
  switch (page) {
    case kPage1252: return Cp1252VersUnicode(c);
    case kPage850: return kHaut850[c - 0x80];
    case kPageLatin1: return c;
    default: return U'?';
  }
}

// The byte of c in the page, or "?".
char EncoderCaractere(uint32_t page, char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  switch (page) {
    case kPage1252: {
      int b = UnicodeVersCp1252(c);
      return b < 0 ? '?' : static_cast<char>(b);
    }
    case kPage850:
      for (int i = 0; i < 128; ++i)
        if (kHaut850[i] == c) return static_cast<char>(0x80 + i);
      return '?';
    case kPageLatin1: return c <= 0xFF ? static_cast<char>(c) : '?';
    default: return '?';
  }
}

// Above U+FFFF the offset from 0x10000 is split into two ten-bit halves: U+1F600 leaves 0xF600,
// giving 0xD83D and 0xDE00.
void AjouterUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// One character at s[i], advancing i; a lone surrogate gives U+FFFD.
char32_t LireUtf16(std::u16string_view s, size_t& i) {
  char32_t c = s[i++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  // A high half counts only when a low half follows; both units are then consumed. Otherwise i has
  // moved by one and the next unit is read on its own.
  if (c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (s[i++] - 0xDC00);
  return 0xFFFD;
}

}  // namespace

char32_t Cp1252VersUnicode(uint8_t c) {
  return c >= 0x80 && c < 0xA0 ? char32_t(kHaut1252[c - 0x80]) : char32_t(c);
}

// The int result keeps -1 apart from byte 0xFF. U+20AC gives 0x80, while U+0080 is in no table
// entry and gives -1.
int UnicodeVersCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHaut1252[i] == c) return 0x80 + i;
  return -1;
}

void AjouterUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// i must be below s.size(). The lead byte gives n, the number of continuation bytes, and the top
// bits of v; each continuation byte adds six bits. For E2 82 AC, v goes 0x2, 0x82, 0x20AC and i
// advances by 3.
char32_t LireUtf8(std::string_view s, size_t& i) {
  uint8_t c = static_cast<uint8_t>(s[i]);
  int n;
  char32_t v;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    n = 1, v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2, v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3, v = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The last continuation byte sits at i + n and must exist before the loop reads it.
  if (i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    uint8_t d = static_cast<uint8_t>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    v = v << 6 | (d & 0x3F);
  }
  // Indexed by n: the smallest value that needs that many continuation bytes. Overlong forms are
  // thus refused, as C0 80 (v = 0). Encoded surrogates are refused too: ED A0 80 yields three
  // U+FFFD, one per byte.
  static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += n + 1;
  return v;
}

std::string Cp1252VersUtf8(std::string_view s) { return PageVersUtf8(s, kPage1252); }
std::string Utf8VersCp1252(std::string_view s) { return Utf8VersPage(s, kPage1252); }

bool PageDeCodeInstallee(uint32_t page) {
  // Must agree with the pages PageSimple accepts, plus UTF-8.
  return page == kPageAnsi || page == kPage1252 || page == kPage850 || page == kPageLatin1 ||
         page == kPageAscii || page == kPageUtf8;
}

std::u16string Utf8VersUtf16(std::string_view utf8) {
  std::u16string r;
  r.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) AjouterUtf16(r, LireUtf8(utf8, i));
  return r;
}

std::string Utf16VersUtf8(std::u16string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) AjouterUtf8(r, LireUtf16(texte, i));
  return r;
}

std::u16string PageVersUtf16(std::string_view texte, uint32_t page) {
  // Tested before PageSimple, so empty text raises nothing even for an unknown page.
  if (texte.empty()) return {};
  if (page == kPageUtf8) return Utf8VersUtf16(texte);
  page = PageSimple(page);
  std::u16string r(texte.size(), u'\0');
  for (size_t i = 0; i < texte.size(); ++i) r[i] = static_cast<char16_t>(DecoderOctet(page, static_cast<uint8_t>(texte[i])));
  return r;
}

std::string Utf16VersPage(std::u16string_view texte, uint32_t page) {
  if (texte.empty()) return {};
  if (page == kPageUtf8) return Utf16VersUtf8(texte);
  page = PageSimple(page);
  std::string r;
  r.reserve(texte.size());
  // A surrogate pair is read as one character and so gives a single "?" when the page lacks it.
  for (size_t i = 0; i < texte.size();) r += EncoderCaractere(page, LireUtf16(texte, i));
  return r;
}

std::string PageVersUtf8(std::string_view texte, uint32_t page) {
  if (texte.empty() || page == kPageUtf8) return std::string(texte);
  page = PageSimple(page);
  std::string r;
  r.reserve(texte.size());
  for (char c : texte) AjouterUtf8(r, DecoderOctet(page, static_cast<uint8_t>(c)));
  return r;
}

// The end of the run of ASCII bytes from i, eight at a time.
size_t FinAscii(std::string_view s, size_t i) {
  uint64_t mot;
  while (i + 8 <= s.size()) {
    // memcpy reads the word at any alignment; the mask tests the top bit of all eight bytes at
    // once, whatever the byte order. After a break the byte loop finds the exact end.
    std::memcpy(&mot, s.data() + i, 8);
    if (mot & 0x8080808080808080ULL) break;
    i += 8;
  }
  while (i < s.size() && static_cast<uint8_t>(s[i]) < 0x80) ++i;
  return i;
}

std::string Utf8VersPage(std::string_view utf8, uint32_t page) {
  if (utf8.empty() || page == kPageUtf8) return std::string(utf8);
  page = PageSimple(page);
  // Each character takes at least one byte of UTF-8: the result is never
  // longer. Runs of ASCII are copied whole, the rest decoded one by one.
  std::string r(utf8.size(), '\0');
  char* o = r.data();
  for (size_t i = 0; i < utf8.size();) {
    const size_t j = FinAscii(utf8, i);
    std::memcpy(o, utf8.data() + i, j - i);
    o += j - i;
    i = j;
    // FinAscii stopped at a non-ASCII byte, so this decodes one character, or one malformed byte
    // as "?". In page 1252, C3 A9 becomes E9.
    if (i < utf8.size()) *o++ = EncoderCaractere(page, LireUtf8(utf8, i));
  }
  r.resize(static_cast<size_t>(o - r.data()));
  return r;
}

}  // namespace tq

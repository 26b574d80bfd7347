#include "base/text/conversion.h"

namespace tq {
namespace {

constexpr char16_t kHaut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Cp1252VersUnicode(uint8_t c) {
  return c >= 0x80 && c < 0xA0 ? char32_t(kHaut1252[c - 0x80]) : char32_t(c);
}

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
  static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += n + 1;
  return v;
}

std::string Cp1252VersUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) AjouterUtf8(r, Cp1252VersUnicode(static_cast<uint8_t>(c)));
  return r;
}

std::string Utf8VersCp1252(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    int b = UnicodeVersCp1252(LireUtf8(s, i));
    r += b < 0 ? '?' : static_cast<char>(b);
  }
  return r;
}

}  // namespace tq

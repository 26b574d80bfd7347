// Upper and lower case in code page 1252, accented letters included. Every
// case conversion of the system goes through these tables, never toupper.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
namespace detail {

constexpr std::array<uint8_t, 256> TableCasse(bool versMajuscules) {
  std::array<uint8_t, 256> maj{}, min{};
  for (int i = 0; i < 256; ++i) maj[i] = min[i] = static_cast<uint8_t>(i);
  auto paire = [&](int minuscule, int majuscule) {
    maj[minuscule] = static_cast<uint8_t>(majuscule);
    min[majuscule] = static_cast<uint8_t>(minuscule);
  };
  for (int c = 'a'; c <= 'z'; ++c) paire(c, c - 32);
  // Latin-1 letters; 0xF7 (division sign) has no pair, 0xDF (sharp s) none either.
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) paire(c, c - 32);
  paire(0x9A, 0x8A);  // š Š
  paire(0x9C, 0x8C);  // œ Œ
  paire(0x9E, 0x8E);  // ž Ž
  paire(0xFF, 0x9F);  // ÿ Ÿ
  return versMajuscules ? maj : min;
}

}  // namespace detail

inline constexpr std::array<uint8_t, 256> kMajuscules1252 = detail::TableCasse(true);
inline constexpr std::array<uint8_t, 256> kMinuscules1252 = detail::TableCasse(false);

inline char MajusculeAnsi(char c) { return static_cast<char>(kMajuscules1252[static_cast<uint8_t>(c)]); }
inline char MinusculeAnsi(char c) { return static_cast<char>(kMinuscules1252[static_cast<uint8_t>(c)]); }
std::string MajusculesAnsi(std::string_view s);
std::string MinusculesAnsi(std::string_view s);

}  // namespace tq

// Conversion between code page 1252 (the text inside the system) and UTF-8
// (the edges: XML, file names, the terminal). Characters that code page 1252
// cannot hold become "?"; malformed UTF-8 sequences too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// The Unicode character of a code page 1252 byte (the five unassigned bytes
// map to the C1 control of the same value).
char32_t Cp1252VersUnicode(uint8_t c);
// The byte of a character, or -1 when code page 1252 has none.
int UnicodeVersCp1252(char32_t c);

std::string Cp1252VersUtf8(std::string_view s);
std::string Utf8VersCp1252(std::string_view s);

// Appends the UTF-8 form of c (a valid scalar value) to out.
void AjouterUtf8(std::string& out, char32_t c);
// Decodes one character at s[i], advancing i; answers U+FFFD on a malformed
// sequence (advancing by one byte).
char32_t LireUtf8(std::string_view s, size_t& i);

}  // namespace tq

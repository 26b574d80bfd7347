// Conversion between code page 1252 (the text inside the system) and UTF-8
// (the edges: XML, file names, the terminal), and between the other code
// pages the system exchanges text in, UTF-16 and UTF-8. Characters that the
// target cannot hold become "?"; malformed UTF-8 sequences too.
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

// Windows code-page identifiers. kPageAnsi, the system's ANSI page, is 1252.
inline constexpr uint32_t kPageAnsi = 0;
inline constexpr uint32_t kPage1252 = 1252;
inline constexpr uint32_t kPage850 = 850;
inline constexpr uint32_t kPageLatin1 = 28591;
inline constexpr uint32_t kPageAscii = 20127;
inline constexpr uint32_t kPageUtf8 = 65001;

// True for the pages above.
bool PageDeCodeInstallee(uint32_t page);

// Text in a code page to and from UTF-16 and UTF-8. An empty text converts to
// an empty text; otherwise a page that is not installed raises EConvertError
// ("La page de code %d n'est pas installée"). Page 65001 is UTF-8 itself.
// In code page 20127 a byte above 127 reads as "?".
std::u16string PageVersUtf16(std::string_view texte, uint32_t page);
std::string Utf16VersPage(std::u16string_view texte, uint32_t page);
std::string PageVersUtf8(std::string_view texte, uint32_t page);
std::string Utf8VersPage(std::string_view utf8, uint32_t page);

// A lone surrogate becomes U+FFFD; a malformed UTF-8 sequence too.
std::u16string Utf8VersUtf16(std::string_view utf8);
std::string Utf16VersUtf8(std::u16string_view texte);

}  // namespace tq

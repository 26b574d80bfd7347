// Hexadecimal text of bytes: upper-case digits "0123456789ABCDEF", two per
// byte, high nibble first. Readers raise EConvertError on a character that is
// not a hexadecimal digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

std::string OctetEnHexa(uint8_t octet);
std::string ChaineEnHexa(std::string_view texte);
// The value of up to 8 digits (either case); more digits, or a character that
// is not a digit, raise EConvertError.
uint32_t HexaEnEntier(std::string_view texte);
// One byte per pair of digits (either case); a trailing single digit is
// ignored.
std::string HexaEnChaine(std::string_view texte);
// Even length and upper-case digits only (the empty text qualifies).
bool EstChaineHexa(std::string_view texte);

}  // namespace tq

// MD5 digests as hexadecimal text, AES-128 (ECB, 16-byte blocks, key = the
// MD5 of a key text) as hexadecimal text, and sealed texts: digest, length
// and enciphered blocks, which open only with the same key text and unaltered.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "platform/crypto/crypto.h"

namespace tq {

// 32 upper-case hexadecimal digits.
std::string Md5Hexa(std::string_view texte);
// The digest of the whole stream read from its start; its position is put
// back. Raises tq::Exception when the stream cannot be positioned or read.
std::string Md5HexaFlux(std::istream& flux);

// The encipherment of one 16-byte block (EConvertError on another length).
std::string ChiffrerBlocECB(TChiffreurAes128& chiffreur, std::string_view bloc);
// texte: 16 characters; the result: 32 hexadecimal digits.
std::string ChiffrerHexa(std::string_view cle, std::string_view texte);
// hexa: 32 hexadecimal digits; the result: the 16 deciphered bytes in hexadecimal.
std::string DechiffrerHexa(std::string_view cle, std::string_view hexa);
// Blocks of 16 characters, the last completed with "0"; empty gives empty.
std::string ChiffrerBlocsHexa(std::string_view texte, std::string_view cle);
// Empty unless the length is a multiple of 32.
std::string DechiffrerBlocsHexa(std::string_view hexa, std::string_view cle);

// Md5Hexa(texte + cle), the length in 10 decimal digits, ChiffrerBlocsHexa.
std::string ScellerTexte(std::string_view texte, std::string_view cle);
// The text back, or empty when the sealed text is malformed (blocks that are
// not hexadecimal included), altered or sealed with another key.
std::string OuvrirTexteScelle(std::string_view scelle, std::string_view cle);

}  // namespace tq

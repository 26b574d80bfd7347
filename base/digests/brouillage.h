// Reversible scrambling of a text under the installation's key (the login
// that the host passes to its service on the command line): a sealed text
// put through many passes of AES under keys derived from K.
//
// K is a setting of 17 upper-case hexadecimal digits. Unless set, it is read
// from its file; the first use on an installation creates that file (mode
// 0600) with a random key. Two programs read each other's scrambled texts only
// when they share K (the same file, or the same setting).
#pragma once

#include <string>
#include <string_view>

namespace tq {

// brouiller: the scrambled form (upper-case hexadecimal); otherwise the text
// back, empty when the input is altered or was scrambled under another K (a
// pair of non-hexadecimal characters raises EConvertError).
std::string BrouillerChaine(std::string_view texte, bool brouiller);

// The file that holds K; by default "cle_brouillage" in the user's
// configuration folder. Setting it forgets the key in use.
void DefinirFichierCleBrouillage(std::string chemin);
std::string FichierCleBrouillage();
// Sets K for this process (EConvertError unless 17 upper-case hexadecimal digits).
void DefinirCleBrouillage(std::string_view cle);
// K: the one set, else the file's (created when missing). Raises tq::Exception
// when the file can be neither read nor created, or holds no valid key.
std::string CleBrouillage();

}  // namespace tq

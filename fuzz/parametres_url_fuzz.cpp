// The URL-encoded parameters of a query or a form on any bytes: the first
// byte gives the length of the name looked for (low four bits), the name
// follows, then the pairs joined by '&'. The value found is decoded with '+'
// as a blank and never longer than the pairs; the pairs, decoded whole
// either way, never grow, and bytes without '%' or '+' decode to themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/http/outils_http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  const std::string_view texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  const size_t n = std::min<size_t>(donnees[0] & 0x0F, texte.size());
  const std::string_view nom = texte.substr(0, n), paires = texte.substr(n);
  std::string valeur;
  if (ChercherParametre(paires, nom, valeur) && valeur.size() > paires.size()) __builtin_trap();
  for (bool plus : {false, true}) {
    const std::string decode = DecoderUrl(paires, plus);
    if (decode.size() > paires.size()) __builtin_trap();
    if (paires.find_first_of("%+") == std::string_view::npos && decode != paires) __builtin_trap();
  }
  return 0;
}

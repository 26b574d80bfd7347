/*
 * Rewrites the line ends of a text and wraps long text, both by building a new string. Conversion
 * is a single pass that puts in one replacement per line end. Wrapping treats the pieces between
 * separators independently, so existing separators survive and only oversized pieces gain new
 * ones. A mode must be checked before it indexes the table of texts.
 */
#include "base/text/fins_de_ligne.h"

#include <string_view>

namespace tq {
namespace {

// Indexed by mode, so the order must follow the mode constants. Conversion and wrapping bypass
// entry 3 and insert "<BR/>" instead.
constexpr std::string_view kTextesFinDeLigne[5] = {"\r\n", "\n", "\r", "BR", "\\n"};

bool ModeConnu(TypeModeFinDeLigne mode) { return mode >= 0 && mode < 5; }

// Every line end (CR LF, lone CR, lone LF) replaced by fin, in one pass.
std::string RemplacerFins(std::string_view texte, std::string_view fin) {
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '\r') {
      // Skipping the LF of a pair makes CR LF count once: "\r\n\r" gives two line ends, not three.
      if (i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
      r += fin;
    } else if (c == '\n') {
      r += fin;
    } else {
      r += c;
    }
  }
  return r;
}

// One piece without separator, cut at blanks or at largeur.
void CouperMorceau(std::string_view morceau, std::string_view separateur, size_t largeur, std::string& r) {
  while (morceau.size() > largeur) {
    // The blank stays at the end of its line, hence the search stops at largeur - 1: "ab cd ef" at
    // 5 gives "ab ", then "cd ef". largeur must be at least 1, or a cut could take nothing and the
    // loop would not end.
    size_t blanc = morceau.find_last_of(' ', largeur - 1);
    size_t coupe = blanc == std::string_view::npos ? largeur : blanc + 1;
    r += morceau.substr(0, coupe);
    r += separateur;
    morceau.remove_prefix(coupe);
  }
  r += morceau;
}

}  // namespace

std::string GetTexteFinDeLigne(TypeModeFinDeLigne mode) {
  return ModeConnu(mode) ? std::string(kTextesFinDeLigne[mode]) : std::string();
}

std::string ConvertirFinsDeLigne(std::string_view texte, TypeModeFinDeLigne mode) {
  switch (mode) {
    case kFinDeLigneHtml: return RemplacerFins(texte, "<BR/>");
    case kFinDeLigneCrLf:
    case kFinDeLigneLf:
    case kFinDeLigneCr:
    case kFinDeLigneBackslashN: return RemplacerFins(texte, kTextesFinDeLigne[mode]);
    default: return std::string(texte);
  }
}

// The recursion (cut at the first separator, wrap both sides) amounts to
// wrapping each piece between separators on its own.
std::string CouperLignes(std::string_view texte, std::string_view separateur, int32_t largeur) {
  if (largeur < 1 || texte.size() <= static_cast<size_t>(largeur)) return std::string(texte);
  std::string r;
  r.reserve(texte.size() + texte.size() / static_cast<size_t>(largeur) * (separateur.size() + 1));
  for (;;) {
    size_t p = separateur.empty() ? std::string_view::npos : texte.find(separateur);
    if (p == std::string_view::npos) break;
    CouperMorceau(texte.substr(0, p), separateur, static_cast<size_t>(largeur), r);
    r += separateur;
    texte.remove_prefix(p + separateur.size());
  }
  CouperMorceau(texte, separateur, static_cast<size_t>(largeur), r);
  return r;
}

std::string CouperLignesSelonMode(std::string_view texte, int32_t largeur, TypeModeFinDeLigne mode) {
  if (!ModeConnu(mode)) return std::string(texte);
  return CouperLignes(texte, mode == kFinDeLigneHtml ? std::string_view("<BR/>") : kTextesFinDeLigne[mode], largeur);
}

}  // namespace tq

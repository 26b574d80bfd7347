// Line ends: normalising every line end of a text (CR LF, a lone CR or a lone
// LF) to one convention, and wrapping long text at a width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// 0 CR LF, 1 LF, 2 CR, 3 the HTML break "<BR/>", 4 backslash and n.
using TypeModeFinDeLigne = int32_t;
inline constexpr TypeModeFinDeLigne kFinDeLigneCrLf = 0;
inline constexpr TypeModeFinDeLigne kFinDeLigneLf = 1;
inline constexpr TypeModeFinDeLigne kFinDeLigneCr = 2;
inline constexpr TypeModeFinDeLigne kFinDeLigneHtml = 3;
inline constexpr TypeModeFinDeLigne kFinDeLigneBackslashN = 4;

// The mode's line-end text ("BR" for mode 3); empty for an unknown mode.
std::string GetTexteFinDeLigne(TypeModeFinDeLigne mode);

// Every line end of texte in the mode's convention; an unknown mode gives
// texte unchanged.
std::string ConvertirFinsDeLigne(std::string_view texte, TypeModeFinDeLigne mode);

// Wraps texte so that no line is longer than largeur: an existing separateur
// ends a line; otherwise a line is cut after its last blank at or before
// largeur, or at largeur when it has none. A largeur below 1 leaves texte
// unchanged.
std::string CouperLignes(std::string_view texte, std::string_view separateur, int32_t largeur);
// CouperLignes with the mode's line end as separator ("<BR/>" in mode 3);
// an unknown mode leaves texte unchanged.
std::string CouperLignesSelonMode(std::string_view texte, int32_t largeur, TypeModeFinDeLigne mode);

}  // namespace tq

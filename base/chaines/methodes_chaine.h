// String helpers: removing characters, blanks and tabs, and cutting a text
// at a separator.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "base/meta/classes_finalisables.h"

namespace tq {

// A set of the 256 byte values.
using TypeJeuCaracteres = std::bitset<256>;

class TMethodesChaine : public TClasseNonInstanciable {
 public:
  // Removes every character of jeu from texte.
  static void SupprimerCaracteres(std::string& texte, const TypeJeuCaracteres& jeu);
  // Remove blanks (32) and tabs (9) at the start, the end or both; answer how
  // many characters went.
  static int SupprimerEspacesDebut(std::string& texte);
  static int SupprimerEspacesFin(std::string& texte);
  static int SupprimerEspaces(std::string& texte);
  // texte without its blanks and tabs at the end.
  static std::string_view SansEspacesFin(std::string_view texte);
  // tete := the part of texte before the first separateur, texte := the part
  // after it; without separateur the whole text moves to tete. An empty
  // separator is never found.
  static void ExtraireJusqua(std::string& texte, std::string_view separateur, std::string& tete);
};

}  // namespace tq

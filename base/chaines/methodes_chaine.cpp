/*
 * Edits the caller's strings in place: removes a set of characters, trims blanks and tabs, and
 * cuts at a separator. SansEspacesFin instead returns a view into the text it was given, valid
 * only while that text lives unchanged.
 */
#include "base/chaines/methodes_chaine.h"

#include <algorithm>

namespace tq {

namespace {
bool EstEspace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void TMethodesChaine::SupprimerCaracteres(std::string& texte, const TypeJeuCaracteres& jeu) {
  // Where char is signed, a byte such as 0xE9 is negative; without the cast it would become a huge
  // index and test would throw.
  std::erase_if(texte, [&](char c) { return jeu.test(static_cast<unsigned char>(c)); });
}

int TMethodesChaine::SupprimerEspacesDebut(std::string& texte) {
  const size_t n = std::find_if_not(texte.begin(), texte.end(), EstEspace) - texte.begin();
  texte.erase(0, n);
  return static_cast<int>(n);
}

int TMethodesChaine::SupprimerEspacesFin(std::string& texte) {
  const size_t n = texte.size() - SansEspacesFin(texte).size();
  texte.resize(texte.size() - n);
  return static_cast<int>(n);
}

std::string_view TMethodesChaine::SansEspacesFin(std::string_view texte) {
  const size_t n = std::find_if_not(texte.rbegin(), texte.rend(), EstEspace) - texte.rbegin();
  return texte.substr(0, texte.size() - n);
}

int TMethodesChaine::SupprimerEspaces(std::string& texte) {
  const int debut = SupprimerEspacesDebut(texte);
  // For a text of three blanks the first pass removes 3 and this one 0, so nothing is counted
  // twice.
  return debut + SupprimerEspacesFin(texte);
}

void TMethodesChaine::ExtraireJusqua(std::string& texte, std::string_view separateur, std::string& tete) {
  tete.clear();
  if (texte.empty()) return;
  const size_t p = separateur.empty() ? std::string::npos : texte.find(separateur);
  if (p == std::string::npos) {
    tete.swap(texte);
    texte.clear();
    return;
  }
  tete = texte.substr(0, p);
  // The separator itself goes too: "a;b;c" cut at ";" leaves "a" in tete and "b;c" in texte.
  texte.erase(0, p + separateur.size());
}

}  // namespace tq

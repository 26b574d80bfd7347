/*
 * Matches names against masks: CorrespondMasque settles the special endings, then leaves the
 * comparison to Glob.
 */
#include "base/fichiers/masque.h"

#include "base/text/casse.h"

namespace tq {

namespace {

// Glob with one back-tracking point: linear in practice, never recursive.
bool Glob(std::string_view nom, std::string_view masque) {
  size_t n = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
  while (n < nom.size()) {
    if (m < masque.size() && masque[m] == '*') {
      etoile = m++;
      reprise = n;
    } else if (m < masque.size() &&
               (masque[m] == '?' || MajusculeAnsi(masque[m]) == MajusculeAnsi(nom[n]))) {
      ++m;
      ++n;
    } else if (etoile != std::string_view::npos) {
      // The last star takes one more character and matching resumes after it. With "abcbd" and
      // "a*bd", "b" fits at 1 but "d" fails on "c"; the star grows to "bc" and "bd" then fits.
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < masque.size() && masque[m] == '*') ++m;
  // The name is used up; only trailing stars can still match, with an empty run.
  return m == masque.size();
}

}  // namespace

bool CorrespondMasque(std::string_view nom, std::string_view masque) {
  if (masque == "*" || masque == "*.*") return true;
  if (masque.ends_with(".*") && Glob(nom, masque.substr(0, masque.size() - 2))) return true;
  // "*." accepts "readme" and refuses "a.txt"; a lone "." goes to Glob as an ordinary character.
  if (masque.size() > 1 && masque.ends_with('.'))
    return nom.find('.') == std::string_view::npos && Glob(nom, masque.substr(0, masque.size() - 1));
  return Glob(nom, masque);
}

bool EstMasque(std::string_view texte) { return texte.find_first_of("*?") != std::string_view::npos; }

}  // namespace tq

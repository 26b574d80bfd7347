#include "base/digests/nom_copie.h"

#include <string_view>

#include "base/core/ressources.h"

namespace tq {
namespace {

// Blanks and control characters at both ends removed.
std::string SansBlancs(std::string_view s) {
  size_t d = 0, f = s.size();
  while (d < f && static_cast<uint8_t>(s[d]) <= ' ') ++d;
  while (f > d && static_cast<uint8_t>(s[f - 1]) <= ' ') --f;
  return std::string(s.substr(d, f - d));
}

}  // namespace

void TNomCopie::Initialiser(std::string nom, std::string complement1, std::string complement2,
                            bool sansMention, int32_t nombreMaximal, int32_t longueurMaximale) {
  Nom = std::move(nom);
  Complement1 = std::move(complement1);
  Complement2 = std::move(complement2);
  Compteur = 0;
  Mention = sansMention ? std::string() : " - " + TraduireDefaut("SupConstCopieDe") + " ";
  NombreMaximal = nombreMaximal;
  LongueurMaximale = longueurMaximale;
}

// With the mention the number follows it after one blank: the mention's own
// trailing blank (which the first name loses when trimmed) is that blank.
std::string TNomCopie::NomSuivant() {
  ++Compteur;
  const int64_t max = LongueurMaximale;
  if (Nom.empty() || max < static_cast<int64_t>(Mention.size()) + 4) return {};
  std::string numero = "(" + std::to_string(Compteur) + ")";
  std::string suite;
  if (Mention.empty()) suite = " " + numero;
  else suite = Compteur == 1 ? Mention : Mention + numero;
  if (static_cast<int64_t>(suite.size()) > max) return {};  // the mention and number alone do not fit
  std::string nom = Nom;
  if (static_cast<int64_t>(nom.size() + suite.size()) > max) nom.resize(static_cast<size_t>(max) - suite.size());
  return SansBlancs(nom + suite);
}

}  // namespace tq

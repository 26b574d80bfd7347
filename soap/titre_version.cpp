/*
 * Builds the version title from left to right: label and name first, then the numbers, each level
 * adding one more to those of the level below.
 */
#include "soap/titre_version.h"

#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "replica/files/version_produit.h"

namespace tq {

std::string TitreVersionServiceWeb(const TypeVersion& version, int niveau, bool avecLibelle, bool avecNom) {
  std::string texte = avecNom ? ChaineCourteVersChaine(version.Nom) : std::string();
  // The closing space is added even when the name is empty, hence the leading space in " 2009 -
  // 0.7".
  texte = avecLibelle ? TraduireDefaut("SupVersionServiceWeb") + " " + texte + " " : texte + " ";
  if (niveau >= 1) {
    static constexpr const char* kAnnees[] = {"2006", "2007", "2008", "2009"};
    if (version.Majeur >= 4 && version.Majeur <= 7) {
      texte += kAnnees[version.Majeur - 4];
    } else {
      texte += std::to_string(version.Majeur);
      // A bare major number gets its minor too: major 3 at level 1 gives "3.0", where major 7
      // gives "2009".
      if (niveau == 1) niveau = 2;
    }
  }
  // The separator depends on the major alone, not on a year having been found: 8 gives "8 - 0".
  if (niveau >= 2) texte += (version.Majeur >= 4 ? " - " : ".") + std::to_string(version.Mineur);
  if (niveau >= 3) texte += "." + std::to_string(version.Release);
  if (niveau >= 4) texte += "." + std::to_string(version.Build);
  return texte;
}

void GetTitreVersionApplication(int niveau, bool avecLibelle, bool avecNom, std::string& texte, int genre) {
  // Developer text, not translated: a caller's edition kind.
  if (genre != 0 && genre != 6) throw Exception("Genre d'édition non pris en charge : " + std::to_string(genre));
  TypeVersion version;
  RemplirVersionProduit(version);
  texte = TitreVersionServiceWeb(version, niveau, avecLibelle, avecNom);
}

}  // namespace tq

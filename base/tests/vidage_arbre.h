// A property tree's leaves as the Python readers of base/tests/tools/ print
// them: "path kind value", names and texts with every byte outside 21..7E
// (and "%") as %XX, reals as Python's repr of a double. Test support only.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/proprietes/proprietes.h"
#include "base/text/conversion.h"

namespace tq {

inline std::string EchappeOctets(std::string_view o) {
  std::string r;
  char t[4];
  for (unsigned char b : o) {
    if (b >= 0x21 && b <= 0x7E && b != '%') {
      r += static_cast<char>(b);
    } else {
      std::snprintf(t, sizeof t, "%%%02X", b);
      r += t;
    }
  }
  return r;
}

inline std::string HexaOctets(std::string_view o) {
  std::string r;
  char t[3];
  for (unsigned char b : o) {
    std::snprintf(t, sizeof t, "%02X", b);
    r += t;
  }
  return r;
}

// As Python's repr for the moderate values the tests use.
inline std::string ReprReel(double d) {
  char t[64];
  std::string r(t, std::to_chars(t, t + sizeof t, d).ptr);
  if (r.find_first_of(".e") == std::string::npos) r += ".0";
  return r;
}

// utf8: names and texts as the XML file holds them (converted from code
// page 1252); otherwise their bytes as they stand.
inline std::vector<std::string> VidageArbre(const TProprietes& p, bool utf8) {
  static const char* const tags[] = {"Integer", "Cardinal", "Int64", "Extended", "String",
                                     "Boolean", "Proprietes", "Set", "Blob", "TDateTime"};
  auto texte = [&](const std::string& s) { return EchappeOctets(utf8 ? Cp1252VersUtf8(s) : s); };
  std::vector<std::string> r;
  auto en = p.CreerEnumerateur();
  while (en->Suivant()) {
    TProprietes::TypeCoupleEnumere c;
    en->Courant(c);
    const TypeValeurProp& v = c.Valeur;
    std::string valeur;
    switch (v.Genre) {
      case tvInteger: valeur = std::to_string(ValeurPropVersInteger(v)); break;
      case tvCardinal: valeur = std::to_string(ValeurPropVersCardinal(v)); break;
      case tvInt64: valeur = std::to_string(ValeurPropVersInt64(v)); break;
      case tvExtended: valeur = ReprReel(static_cast<double>(ValeurPropVersExtended(v))); break;
      case tvDateTime: valeur = ReprReel(ValeurPropVersDateTime(v)); break;
      case tvBoolean: valeur = ValeurPropVersBooleen(v) ? "1" : "0"; break;
      case tvString: valeur = texte(v.Chaine); break;
      case tvSet: valeur = HexaOctets({reinterpret_cast<const char*>(v.Contenu.data()), 32}); break;
      case tvBlob: valeur = HexaOctets(v.Blob); break;
      case tvProprietes: break;
    }
    r.push_back(texte(c.Nom) + " " + tags[v.Genre] + " " + valeur);
  }
  return r;
}

}  // namespace tq

/*
 * Translates between characters and SGML, HTML or XML references. A TEntitesSgml table maps names
 * to codes both ways; the fragment functions use it to turn text in a code page into UTF-8 and
 * back, with numeric references as the middle form, and TFragmentSgml uses them as its
 * conversions. The table conversions raise EConvertError on a malformed reference. The rest does
 * not use the tables: XML escaping, UTF-16 character replacement, and the text form of 256-bit
 * sets.
 */
#include "base/text/entites.h"

#include <algorithm>

#include "base/text/conversion.h"
#include "base/core/format.h"

namespace tq {
namespace {

constexpr uint32_t kCodeMaximal = 0x10FFFF;

[[noreturn]] void NonTerminee(std::string_view texte, size_t position) {
  throw EConvertError(Formater(ChargerRessource(EntiteSgml_RS_EntiteNonTerminee_SD), {texte, position + 1}));
}

[[noreturn]] void HorsBorne(std::string_view chiffres, std::string_view texte, size_t position) {
  throw EConvertError(Formater(ChargerRessource(EntiteSgml_RS_EntiteHorsBorne_SSD), {chiffres, texte, position + 1}));
}

// The code of the digits of a numeric reference; false when they are not a
// decimal number within the Unicode range.
bool CodeNumerique(std::string_view chiffres, uint32_t& code) {
  // At most eight digits keep v within 99999999, so 32 bits cannot overflow. Leading zeros pass
  // (00000233); an empty string or a hexadecimal form such as x41 is refused, and code is then
  // left unchanged.
  if (chiffres.empty() || chiffres.size() > 8) return false;
  uint32_t v = 0;
  for (char c : chiffres) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint32_t(c - '0');
  }
  if (v > kCodeMaximal) return false;
  code = v;
  return true;
}

const std::vector<std::pair<uint32_t, const char*>>& TableHtml() {
  // Names come without "&" and ";", which TEntitesHtml adds, and case matters: "dagger" and
  // "Dagger" are two characters.
  static const std::vector<std::pair<uint32_t, const char*>> table = {
      {34, "quot"}, {38, "amp"}, {60, "lt"}, {62, "gt"}, {160, "nbsp"}, {161, "iexcl"}, {162, "cent"},
      {163, "pound"}, {164, "curren"}, {165, "yen"}, {166, "brvbar"}, {167, "sect"}, {168, "uml"}, {169, "copy"},
      {170, "ordf"}, {171, "laquo"}, {172, "not"}, {173, "shy"}, {174, "reg"}, {175, "macr"}, {176, "deg"},
      {177, "plusmn"}, {178, "sup2"}, {179, "sup3"}, {180, "acute"}, {181, "micro"}, {182, "para"},
      {183, "middot"}, {184, "cedil"}, {185, "sup1"}, {186, "ordm"}, {187, "raquo"}, {188, "frac14"},
      {189, "frac12"}, {190, "frac34"}, {191, "iquest"}, {192, "Agrave"}, {193, "Aacute"}, {194, "Acirc"},
      {195, "Atilde"}, {196, "Auml"}, {197, "Aring"}, {198, "AElig"}, {199, "Ccedil"}, {200, "Egrave"},
      {201, "Eacute"}, {202, "Ecirc"}, {203, "Euml"}, {204, "Igrave"}, {205, "Iacute"}, {206, "Icirc"},
      {207, "Iuml"}, {208, "ETH"}, {209, "Ntilde"}, {210, "Ograve"}, {211, "Oacute"}, {212, "Ocirc"},
      {213, "Otilde"}, {214, "Ouml"}, {215, "times"}, {216, "Oslash"}, {217, "Ugrave"}, {218, "Uacute"},
      {219, "Ucirc"}, {220, "Uuml"}, {221, "Yacute"}, {222, "THORN"}, {223, "szlig"}, {224, "agrave"},
      {225, "aacute"}, {226, "acirc"}, {227, "atilde"}, {228, "auml"}, {229, "aring"}, {230, "aelig"},
      {231, "ccedil"}, {232, "egrave"}, {233, "eacute"}, {234, "ecirc"}, {235, "euml"}, {236, "igrave"},
      {237, "iacute"}, {238, "icirc"}, {239, "iuml"}, {240, "eth"}, {241, "ntilde"}, {242, "ograve"},
      {243, "oacute"}, {244, "ocirc"}, {245, "otilde"}, {246, "ouml"}, {247, "divide"}, {248, "oslash"},
      {249, "ugrave"}, {250, "uacute"}, {251, "ucirc"}, {252, "uuml"}, {253, "yacute"}, {254, "thorn"},
      {255, "yuml"}, {338, "OElig"}, {339, "oelig"}, {352, "Scaron"}, {353, "scaron"}, {376, "Yuml"},
      {402, "fnof"}, {710, "circ"}, {732, "tilde"}, {913, "Alpha"}, {914, "Beta"}, {915, "Gamma"}, {916, "Delta"},
      {917, "Epsilon"}, {918, "Zeta"}, {919, "Eta"}, {920, "Theta"}, {921, "Iota"}, {922, "Kappa"},
      {923, "Lambda"}, {924, "Mu"}, {925, "Nu"}, {926, "Xi"}, {927, "Omicron"}, {928, "Pi"}, {929, "Rho"},
      {931, "Sigma"}, {932, "Tau"}, {933, "Upsilon"}, {934, "Phi"}, {935, "Chi"}, {936, "Psi"}, {937, "Omega"},
      {945, "alpha"}, {946, "beta"}, {947, "gamma"}, {948, "delta"}, {949, "epsilon"}, {950, "zeta"}, {951, "eta"},
      {952, "theta"}, {953, "iota"}, {954, "kappa"}, {955, "lambda"}, {956, "mu"}, {957, "nu"}, {958, "xi"},
      {959, "omicron"}, {960, "pi"}, {961, "rho"}, {962, "sigmaf"}, {963, "sigma"}, {964, "tau"}, {965, "upsilon"},
      {966, "phi"}, {967, "chi"}, {968, "psi"}, {969, "omega"}, {977, "thetasym"}, {978, "upsih"}, {982, "piv"},
      {8194, "ensp"}, {8195, "emsp"}, {8201, "thinsp"}, {8204, "zwnj"}, {8205, "zwj"}, {8206, "lrm"},
      {8207, "rlm"}, {8211, "ndash"}, {8212, "mdash"}, {8216, "lsquo"}, {8217, "rsquo"}, {8218, "sbquo"},
      {8220, "ldquo"}, {8221, "rdquo"}, {8222, "bdquo"}, {8224, "dagger"}, {8225, "Dagger"}, {8226, "bull"},
      {8230, "hellip"}, {8240, "permil"}, {8242, "prime"}, {8243, "Prime"}, {8249, "lsaquo"}, {8250, "rsaquo"},
      {8254, "oline"}, {8260, "frasl"}, {8364, "euro"}, {8465, "image"}, {8472, "weierp"}, {8476, "real"},
      {8482, "trade"}, {8501, "alefsym"}, {8592, "larr"}, {8593, "uarr"}, {8594, "rarr"}, {8595, "darr"},
      {8596, "harr"}, {8629, "crarr"}, {8656, "lArr"}, {8657, "uArr"}, {8658, "rArr"}, {8659, "dArr"},
      {8660, "hArr"}, {8704, "forall"}, {8706, "part"}, {8707, "exist"}, {8709, "empty"}, {8711, "nabla"},
      {8712, "isin"}, {8713, "notin"}, {8715, "ni"}, {8719, "prod"}, {8721, "sum"}, {8722, "minus"},
      {8727, "lowast"}, {8730, "radic"}, {8733, "prop"}, {8734, "infin"}, {8736, "ang"}, {8743, "and"},
      {8744, "or"}, {8745, "cap"}, {8746, "cup"}, {8747, "int"}, {8756, "there4"}, {8764, "sim"}, {8773, "cong"},
      {8776, "asymp"}, {8800, "ne"}, {8801, "equiv"}, {8804, "le"}, {8805, "ge"}, {8834, "sub"}, {8835, "sup"},
      {8836, "nsub"}, {8838, "sube"}, {8839, "supe"}, {8853, "oplus"}, {8855, "otimes"}, {8869, "perp"},
      {8901, "sdot"}, {8968, "lceil"}, {8969, "rceil"}, {8970, "lfloor"}, {8971, "rfloor"}, {9001, "lang"},
      {9002, "rang"}, {9674, "loz"}, {9824, "spades"}, {9827, "clubs"}, {9829, "hearts"}, {9830, "diams"},
  };
  return table;
}

bool EstSurrogateHaut(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool EstSurrogateBas(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// --- tables

TEntitesSgml::TEntitesSgml() {
  Ajouter(34, "&quot;");
  Ajouter(38, "&amp;");
  Ajouter(60, "&lt;");
  Ajouter(62, "&gt;");
}

// Names are stored with their "&" and ";". parNom_ is filled first because the move gives entite
// away. A second name for a code replaces the one Nom answers, while the earlier name still
// resolves through Code.
void TEntitesSgml::Ajouter(uint32_t code, std::string entite) {
  parNom_[entite] = code;
  parCode_[code] = std::move(entite);
}

// Null when the code has no name; otherwise the pointer leads into parCode_ and lasts only as long
// as that entry.
const std::string* TEntitesSgml::Nom(uint32_t code) const {
  auto it = parCode_.find(code);
  return it == parCode_.end() ? nullptr : &it->second;
}

bool TEntitesSgml::Code(std::string_view entite, uint32_t& code) const {
  auto it = parNom_.find(entite);
  if (it == parNom_.end()) return false;
  code = it->second;
  return true;
}

TEntitesHtml::TEntitesHtml() {
  for (const auto& [code, nom] : TableHtml()) Ajouter(code, std::string("&") + nom + ";");
}

const TEntitesHtml& TEntitesHtmlParDefaut::Instance() {
  static const TEntitesHtml instance;
  return instance;
}

// Rewrites each named reference by its code: with the HTML table, a&eacute;b becomes a&#233;b.
// Numeric ones are checked but copied as written. Every "&" must open a reference, so a bare one
// raises, either because no ";" follows or because the name is unknown.
std::string TEntitesSgml::NommeesVersNumeriques(std::string_view texte) const {
  std::string r;
  size_t i = 0;
  for (;;) {
    size_t amp = texte.find('&', i);
    if (amp == std::string_view::npos) {
      r += texte.substr(i);
      return r;
    }
    r += texte.substr(i, amp - i);
    size_t fin = texte.find(';', amp + 1);
    if (fin == std::string_view::npos) NonTerminee(texte, amp);
    std::string_view reference = texte.substr(amp, fin + 1 - amp);
    if (amp + 1 < texte.size() && texte[amp + 1] == '#') {
      std::string_view chiffres = texte.substr(amp + 2, fin - amp - 2);
      uint32_t code;
      if (!CodeNumerique(chiffres, code)) HorsBorne(chiffres, texte, amp);
      r += reference;
    } else {
      uint32_t code;
      if (!Code(reference, code))
        throw EConvertError(Formater(ChargerRessource(EntiteSgml_RS_EntiteInconnue_S), {reference}));
      r += "&#" + std::to_string(code) + ";";
    }
    i = fin + 1;
  }
}

// Looks only for "&#", so named references and bare "&" pass unchanged. A code without a name
// keeps its reference: &#233; becomes &eacute; with the HTML table and stays as it is with the XML
// one.
std::string TEntitesSgml::NumeriquesVersNommees(std::string_view texte) const {
  std::string r;
  size_t i = 0;
  for (;;) {
    size_t debut = texte.find("&#", i);
    if (debut == std::string_view::npos) {
      r += texte.substr(i);
      return r;
    }
    r += texte.substr(i, debut - i);
    size_t fin = texte.find(';', debut + 2);
    if (fin == std::string_view::npos) NonTerminee(texte, debut);
    std::string_view chiffres = texte.substr(debut + 2, fin - debut - 2);
    uint32_t code;
    if (!CodeNumerique(chiffres, code)) HorsBorne(chiffres, texte, debut);
    const std::string* nom = Nom(code);
    r += nom ? std::string_view(*nom) : texte.substr(debut, fin + 1 - debut);
    i = fin + 1;
  }
}

std::u16string TEntitesSgml::NumeriquesVersNommeesUnicode(std::u16string_view texte) const {
  return Utf8VersUtf16(NumeriquesVersNommees(Utf16VersUtf8(texte)));
}

// --- fragments

namespace {

// A null table means the XML one, built once and holding only the four names of the constructor.
const TEntitesSgml& TableOuXml(const TEntitesSgml* table) {
  static const TEntitesSgml xml;
  return table ? *table : xml;
}

// The code of the decimal digits at texte[i] up to ";", and the position
// just past the ";" (or the end); codes above 10FFFF answer 10FFFF + 1.
uint32_t LireReference(std::string_view texte, size_t i, size_t& fin) {
  uint32_t v = 0;
  while (i < texte.size() && texte[i] != ';') {
    // The test on v stops the multiplication past the limit, so v peaks at 11141119 and cannot
    // overflow, while i still runs on to the ";".
    if (texte[i] >= '0' && texte[i] <= '9' && v <= kCodeMaximal) v = v * 10 + uint32_t(texte[i] - '0');
    ++i;
  }
  fin = i < texte.size() ? i + 1 : i;
  return v;
}

}  // namespace

// Names become numbers, the page becomes UTF-8, codes above 127 become characters, and the ASCII
// references left over get their names back. With the HTML table, &lt;&eacute; goes through
// &#60;&#233; and &#60;é to &lt;é. If ASCII references were decoded too, an escaped "<" would turn
// into markup.
std::string DecoderFragmentVersUtf8(const TEntitesSgml* table, std::string_view texte, uint32_t page) {
  const TEntitesSgml& t = TableOuXml(table);
  // Every reference is numeric after the first step (else it raised).
  std::string u = PageVersUtf8(t.NommeesVersNumeriques(texte), page);
  std::string r;
  r.reserve(u.size());
  bool resteReference = false;
  size_t i = 0;
  while (i < u.size()) {
    if (u[i] != '&' || i + 1 >= u.size()) {
      r += u[i++];
      continue;
    }
    size_t fin;
    uint32_t v = LireReference(u, i + 2, fin);
    if (v <= 127) {
      r.append(u, i, fin - i);
      resteReference = true;
    } else if (EstSurrogateHaut(v) || EstSurrogateBas(v)) {
      // A pair of surrogate references makes one character; a lone half is
      // no character.
      size_t finBas = fin;
      uint32_t bas = 0;
      // Only a high half looks ahead for a second reference: &#55357;&#56832; is 0xD83D and
      // 0xDE00, giving U+1F600. If no low half follows, fin stays put and the next reference is
      // decoded in its own turn.
      if (EstSurrogateHaut(v) && fin + 1 < u.size() && u[fin] == '&' && u[fin + 1] == '#')
        bas = LireReference(u, fin + 2, finBas);
      if (EstSurrogateBas(bas)) {
        AjouterUtf8(r, char32_t(0x10000 + ((v - 0xD800) << 10) + (bas - 0xDC00)));
        fin = finBas;
      } else {
        AjouterUtf8(r, U'\uFFFD');
      }
    } else {
      AjouterUtf8(r, char32_t(v));
    }
    i = fin;
  }
  return resteReference ? t.NumeriquesVersNommees(r) : r;
}

std::u16string DecoderFragmentVersUnicode(const TEntitesSgml* table, std::string_view texte, uint32_t page) {
  return Utf8VersUtf16(DecoderFragmentVersUtf8(table, texte, page));
}

// Keeps the characters the page holds and writes the others as references, named when the table
// allows: in page 28591 with the HTML table, é stays a byte and € becomes &euro;. Characters such
// as "<" and "&" are not escaped here, and an unterminated "&#" already in the text raises in the
// last step.
std::string EncoderFragmentDepuisUtf8(const TEntitesSgml* table, std::string_view texte, uint32_t page) {
  // One pass: each character the page lacks becomes its reference.
  std::string u;
  u.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    size_t debut = i;
    char32_t c = LireUtf8(texte, i);
    if (c < 0x80) {
      u += static_cast<char>(c);
      continue;
    }
    std::string un;
    AjouterUtf8(un, c);
    // A real "?" was handled by the ASCII branch, so "?" here means that the page lacks the
    // character. Page 65001 returns the bytes as they are and so never takes this branch.
    if (Utf8VersPage(un, page) == "?")
      u += "&#" + std::to_string(uint32_t(c)) + ";";
    else
      u.append(texte, debut, i - debut);
  }
  return TableOuXml(table).NumeriquesVersNommees(Utf8VersPage(u, page));
}

std::string EncoderFragmentDepuisUnicode(const TEntitesSgml* table, std::u16string_view texte, uint32_t page) {
  return EncoderFragmentDepuisUtf8(table, Utf16VersUtf8(texte), page);
}

// These four conversions let the code-page form hold references for characters that the wide and
// UTF-8 forms hold directly.
std::u16string TFragmentSgml::AnsiVersWide(std::string_view texte, uint32_t page) {
  return DecoderFragmentVersUnicode(table_, texte, page);
}
std::string TFragmentSgml::WideVersAnsi(std::u16string_view large, uint32_t page) {
  return EncoderFragmentDepuisUnicode(table_, large, page);
}
std::string TFragmentSgml::AnsiVersUtf8(std::string_view texte, uint32_t page) {
  return DecoderFragmentVersUtf8(table_, texte, page);
}
std::string TFragmentSgml::Utf8VersAnsi(std::string_view utf8, uint32_t page) {
  return EncoderFragmentDepuisUtf8(table_, utf8, page);
}

// Converts without references, so a character the page lacks becomes "?" here.
std::string TFragmentSgml::LireTexte(uint32_t page) { return Utf8VersPage(LireTexteSgml(), page); }

void TNoeudTexteSgml::DefinirTexte(uint32_t page, std::string_view texte) {
  // Escaping first makes the text literal: a given &lt; is stored as &amp;lt;. It changes only
  // ASCII bytes, so it needs no page.
  SetChaine(page, EchapperXml(texte, echapperGuillemet_));
}

// --- XML escaping

std::string EchapperXml(std::string_view texte, bool echapperGuillemet) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"':
        if (echapperGuillemet) {
          r += "&quot;";
          break;
        }
        [[fallthrough]];
      default: r += c;
    }
  }
  return r;
}

std::string DesechapperXml(std::string_view texte) {
  // One pass: each reference is decoded once ("&amp;lt;" gives "&lt;").
  static const std::pair<std::string_view, char> refs[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    bool fait = false;
    if (texte[i] == '&') {
      // Only these four references are decoded; others, such as &eacute; or &#233;, are copied
      // byte by byte.
      for (const auto& [ref, c] : refs) {
        if (texte.substr(i, ref.size()) == ref) {
          r += c;
          i += ref.size();
          fait = true;
          break;
        }
      }
    }
    if (!fait) r += texte[i++];
  }
  return r;
}

void RemplacerCaractere(char16_t c, std::u16string_view remplacement, size_t debut, std::u16string& texte) {
  // Also keeps the copy below within bounds, as std::u16string throws when debut is past the end.
  if (debut >= texte.size()) return;
  // Building a new string means replacements are not scanned again: "&" can become &#38; without
  // looping.
  std::u16string r(texte, 0, debut);
  for (size_t i = debut; i < texte.size(); ++i) {
    if (texte[i] == c)
      r += remplacement;
    else
      r += texte[i];
  }
  texte = std::move(r);
}

// Works on one UTF-16 unit, so a character above U+FFFF would need a call for each surrogate. The
// reference is pure ASCII, which makes widening it char by char exact.
void RemplacerParEntiteNumerique(char16_t c, std::u16string& texte, size_t debut) {
  std::string ref = "&#" + std::to_string(uint32_t(c)) + ";";
  RemplacerCaractere(c, std::u16string(ref.begin(), ref.end()), debut, texte);
}

// --- set texts

namespace {

// Without the cast, bytes above 127 would be negative where char is signed, and accented letters
// would count as blank. Control characters do count as blank.
bool EstBlanc(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Rogner(std::string_view s) {
  while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts one optional sign and up to ten digits, so the int64_t sum cannot overflow before the
// 32-bit range is tested: -2147483648 passes, 2147483648 does not. v may be changed even when the
// answer is false.
bool EntierDecimal(std::string_view s, int64_t& v) {
  size_t i = 0;
  bool negatif = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negatif = s[i++] == '-';
  if (i >= s.size() || s.size() - i > 10) return false;
  v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (negatif) v = -v;
  return v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

// Value i is bit i & 7 of byte i >> 3, so 10 is bit 2 of byte 1. Each run of consecutive values is
// written as one range: 1, 2, 3 and 7 give [1..3,7], and the empty set gives [].
std::string TEncodageSetOf::VersTexte(const Ensemble& ensemble) {
  auto contient = [&](int i) { return (ensemble[size_t(i) >> 3] >> (i & 7)) & 1; };
  std::string r = "[";
  bool premier = true;
  for (int i = 0; i < 256;) {
    if (!contient(i)) {
      ++i;
      continue;
    }
    int fin = i;
    while (fin + 1 < 256 && contient(fin + 1)) ++fin;
    if (!premier) r += ',';
    premier = false;
    r += std::to_string(i);
    if (fin > i) r += ".." + std::to_string(fin);
    i = fin + 1;
  }
  return r + "]";
}

// The set is cleared first, so after a false answer it holds only the parts read before the bad
// one. [] is the empty set; in [1,,2] the empty part gives no pieces and is refused.
bool TEncodageSetOf::DepuisTexte(std::string_view texte, Ensemble& ensemble) {
  ensemble.fill(0);
  texte = Rogner(texte);
  if (texte.size() < 2 || texte.front() != '[' || texte.back() != ']') return false;
  std::vector<std::string> parties, morceaux;
  Decouper(texte.substr(1, texte.size() - 2), ",", parties);
  for (const std::string& partie : parties) {
    Decouper(partie, "..", morceaux);
    int64_t a, b;
    if (morceaux.size() == 1) {
      if (!EntierDecimal(morceaux[0], a)) return false;
      b = a;
    } else if (morceaux.size() == 2) {
      if (!EntierDecimal(morceaux[0], a) || !EntierDecimal(morceaux[1], b)) return false;
    } else {
      return false;
    }
    // Only the low eight bits count: 256 becomes 0 and -1 becomes 255. A range whose start then
    // exceeds its end adds nothing.
    a &= 0xFF;
    b &= 0xFF;
    for (int64_t m = a; m <= b; ++m) ensemble[size_t(m) >> 3] |= uint8_t(1u << (m & 7));
  }
  return true;
}

// The remaining text is trimmed before each cut, and the list ends when it runs out, so "1," gives
// one part while ",1" gives an empty one first. An empty separator gives the whole text as one
// part.
void TEncodageSetOf::Decouper(std::string_view texte, std::string_view separateur, std::vector<std::string>& parties) {
  parties.clear();
  for (;;) {
    texte = Rogner(texte);
    if (texte.empty()) return;
    size_t p = separateur.empty() ? std::string_view::npos : texte.find(separateur);
    if (p == std::string_view::npos) {
      parties.emplace_back(texte);
      return;
    }
    parties.emplace_back(texte.substr(0, p));
    texte = texte.substr(p + separateur.size());
  }
}

}  // namespace tq

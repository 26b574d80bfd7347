// Writes base/text/collation_poids.inc: the collation weights of the 256 code
// page 1252 characters under ICU's French collator (secondary strength,
// punctuation not ignorable). Run by hand when the ICU version changes:
//
//   g++ -std=c++20 base/tests/tools/generer_poids_collation.cpp -o /tmp/gen $(pkg-config --cflags --libs icu-i18n icu-uc)
//   /tmp/gen > base/text/collation_poids.inc
//
// The weights are replaced by their ranks (1, 2, ...) among the weights that
// occur, which keeps every comparison and fits in a byte.
#include <unicode/coleitr.h>
#include <unicode/tblcoll.h>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr char16_t kHaut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Unicode(int b) { return b >= 0x80 && b < 0xA0 ? kHaut1252[b - 0x80] : char16_t(b); }
int Octet(char16_t u) {
  for (int b = 0; b < 256; ++b)
    if (Unicode(b) == u) return b;
  return -1;
}

[[noreturn]] void Echec(const char* m) {
  std::fprintf(stderr, "generer_poids_collation: %s\n", m);
  std::exit(1);
}

struct Elements {
  std::vector<uint32_t> primaires, secondaires;
};

// The 32-bit elements of the iterator carry a 64-bit element in two halves
// when its low primary or secondary bytes are used (continuation marked 0xC0).
Elements Lire(icu::RuleBasedCollator& c, const icu::UnicodeString& s) {
  UErrorCode st = U_ZERO_ERROR;
  icu::CollationElementIterator* it = c.createCollationElementIterator(s);
  std::vector<uint32_t> brut;
  for (int32_t o; (o = it->next(st)) != icu::CollationElementIterator::NULLORDER;) brut.push_back(uint32_t(o));
  delete it;
  if (U_FAILURE(st)) Echec("iterator");
  Elements e;
  for (size_t i = 0; i < brut.size(); ++i) {
    uint32_t premier = brut[i], suite = 0;
    if ((premier & 0xC0) == 0xC0) Echec("continuation without a first half");
    if (i + 1 < brut.size() && (brut[i + 1] & 0xC0) == 0xC0) suite = brut[++i];
    uint32_t p = (premier & 0xFFFF0000) | (suite >> 16);
    uint32_t s2 = ((premier >> 8) & 0xFF) << 8 | ((suite >> 8) & 0xFF);
    if (p) e.primaires.push_back(p);
    if (s2) e.secondaires.push_back(s2);
    if (!p && !s2 && (premier & 0xFF)) Echec("tertiary-only element");
  }
  if (e.primaires.size() > 3 || e.secondaires.size() > 3) Echec("expansion longer than 3");
  return e;
}

void Ecrire(const char* nom, const std::vector<uint32_t>& poids, const std::map<uint32_t, int>& rang) {
  std::printf("%s{", nom);
  for (size_t i = 0; i < 4; ++i) std::printf("%s%d", i ? ", " : "", i < poids.size() ? rang.at(poids[i]) : 0);
  std::printf("}");
}

}  // namespace

int main() {
  UErrorCode st = U_ZERO_ERROR;
  auto* c = static_cast<icu::RuleBasedCollator*>(icu::Collator::createInstance(icu::Locale("fr"), st));
  if (U_FAILURE(st)) Echec("no French collator");
  c->setStrength(icu::Collator::SECONDARY);
  c->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, st);
  if (c->getAttribute(UCOL_FRENCH_COLLATION, st) != UCOL_OFF) Echec("backwards secondary: not handled");

  // The only contractions made of code page 1252 characters must be l and L
  // followed by the middle dot.
  USet* contractions = uset_openEmpty();
  ucol_getContractionsAndExpansions(c->toUCollator(), contractions, nullptr, true, &st);
  UChar texte[64];
  int trouvees = 0;
  for (int32_t i = 0; i < uset_getItemCount(contractions); ++i) {
    UChar32 d, f;
    int32_t n = uset_getItem(contractions, i, &d, &f, texte, 64, &st);
    if (n <= 0) continue;
    bool tout1252 = true;
    for (int k = 0; k < n; ++k) tout1252 = tout1252 && Octet(texte[k]) >= 0;
    if (!tout1252) continue;
    if (n != 2 || (texte[0] != u'l' && texte[0] != u'L') || texte[1] != 0xB7) Echec("unexpected contraction");
    ++trouvees;
  }
  if (trouvees != 2) Echec("expected the two contractions of l and L with the middle dot");
  uset_close(contractions);

  std::vector<Elements> car(256);
  for (int b = 0; b < 256; ++b) car[b] = Lire(*c, icu::UnicodeString(UChar(Unicode(b))));
  Elements lPoint = Lire(*c, icu::UnicodeString(u"l\u00B7"));
  Elements grandLPoint = Lire(*c, icu::UnicodeString(u"L\u00B7"));
  if (lPoint.primaires != grandLPoint.primaires || lPoint.secondaires != grandLPoint.secondaires)
    Echec("l and L with the middle dot differ beyond case");

  std::set<uint32_t> p, s;
  for (auto* e : {&lPoint}) p.insert(e->primaires.begin(), e->primaires.end()), s.insert(e->secondaires.begin(), e->secondaires.end());
  for (auto& e : car) p.insert(e.primaires.begin(), e.primaires.end()), s.insert(e.secondaires.begin(), e.secondaires.end());
  if (p.size() > 255 || s.size() > 255) Echec("too many weights for a byte");
  std::map<uint32_t, int> rangP, rangS;
  for (uint32_t w : p) rangP.emplace(w, int(rangP.size()) + 1);
  for (uint32_t w : s) rangS.emplace(w, int(rangS.size()) + 1);

  std::printf("// Generated by base/tests/tools/generer_poids_collation.cpp from ICU %s\n", U_ICU_VERSION);
  std::printf("// (French, secondary strength, punctuation not ignorable). Do not edit.\n");
  std::printf("// Per byte: up to 3 primary then up to 3 secondary weight ranks, 0-terminated.\n");
  std::printf("// All zero: the character is ignored.\n");
  std::printf("inline constexpr PoidsCaractere kPoids1252[256] = {\n");
  for (int b = 0; b < 256; ++b) {
    std::printf("    {");
    Ecrire("", car[b].primaires, rangP);
    Ecrire(", ", car[b].secondaires, rangS);
    std::printf("},  // %02X U+%04X\n", b, unsigned(Unicode(b)));
  }
  std::printf("};\n");
  std::printf("// l or L followed by the middle dot (one contraction).\n");
  std::printf("inline constexpr PoidsCaractere kPoidsLPoint = {");
  Ecrire("", lPoint.primaires, rangP);
  Ecrire(", ", lPoint.secondaires, rangS);
  std::printf("};\n");
  delete c;
  return 0;
}

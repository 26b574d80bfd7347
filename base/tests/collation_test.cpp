// The comparison of names against ICU's French collator (secondary strength,
// punctuation not ignorable), the reference it must equal.
#include "base/text/collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/text/conversion.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <memory>

namespace tq {
namespace {

struct CasOrdre {
  const char* a;
  const char* b;
  int attendu;
};

// Written out so that the order stays visible; the ICU tests below check the
// same pairs.
const CasOrdre kFamilles[] = {
    {"cote", "coté", -1},  {"coté", "côte", -1},  {"côte", "côté", -1},  {"cote", "côté", -1},
    {"éa", "eb", -1},      {"coeur", "cœur", -1}, {"cœur", "coop", -1},  {"coeur", "coop", -1},
    {"a-b", "a'b", -1},    {"a b", "a-b", -1},    {"a'b", "ab", -1},     {"abc", "ABC", 0},
    {"Élève", "eleve", 1}, {"ÉLÈVE", "élève", 0}, {"a\x01" "b", "ab", 0}, {"a\xADz", "az", 0},
    {"ss", "ß", -1},       {"ß", "st", -1},       {"ae", "æ", -1},       {"Æ", "af", -1},
    {"9", "a", -1},        {"-", "0", -1},        {"", "\x01", 0},       {"", "a", -1},
    {"l·a", "la", 1},      {"l·a", "lb", -1},     {"L·A", "l·a", 0},     {"l·", "l.", -1},
    {"Dupont", "Dupond", 1}, {"Martin", "martin", 0}, {"Saint-Étienne", "Saint Étienne", 1},
};

TEST(Collation, FrenchNameFamilies) {
  for (const auto& c : kFamilles) {
    EXPECT_EQ(ComparerTextes(c.a, c.b), c.attendu) << c.a << " / " << c.b;
    EXPECT_EQ(ComparerTextes(c.b, c.a), -c.attendu) << c.b << " / " << c.a;
  }
  EXPECT_TRUE(TextesEgaux("Œuvre", "œuvre"));
  EXPECT_FALSE(TextesEgaux("Œuvre", "oeuvre"));
}

int SigneCles(const std::string& a, const std::string& b) {
  std::string x, y;
  AjouterCleTexte(a, x);
  AjouterCleTexte(b, y);
  const int c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The sort keys order as the comparison: the families, every pair of two
// characters that take part in expansions, contractions and ignorables, and
// random strings beside close variants; keys of two fields in a row order as
// the fields one after the other.
TEST(Collation, SortKeysOrderAsTheComparison) {
  for (const auto& c : kFamilles) EXPECT_EQ(SigneCles(c.a, c.b), c.attendu) << c.a << " / " << c.b;
  const std::string alphabet = "aAàeéèêEÉlL·.-' 0ssßæÆœŒo\x01\xAD\x7F\t…¼™ªº";
  std::vector<std::string> textes{""};
  for (char x : alphabet) {
    textes.push_back(std::string{x});
    for (char y : alphabet) textes.push_back(std::string{x, y});
  }
  int ecarts = 0;
  for (const auto& a : textes)
    for (const auto& b : textes)
      if (SigneCles(a, b) != ComparerTextes(a, b) && ++ecarts <= 20) ADD_FAILURE() << a << " / " << b;
  std::mt19937 rng(20261217);
  auto texte = [&] {
    std::string s(rng() % 9, ' ');
    for (char& c : s) c = rng() % 3 ? alphabet[rng() % alphabet.size()] : char(rng() % 256);
    return s;
  };
  for (int k = 0; k < 20000 && ecarts <= 20; ++k) {
    const std::string a1 = texte(), a2 = texte();
    std::string b1 = rng() % 2 ? a1 : texte(), b2 = texte();
    if (!b1.empty() && rng() % 2) b1[rng() % b1.size()] = alphabet[rng() % alphabet.size()];
    std::string x, y;
    AjouterCleTexte(a1, x);
    AjouterCleTexte(a2, x);
    AjouterCleTexte(b1, y);
    AjouterCleTexte(b2, y);
    int attendu = ComparerTextes(a1, b1);
    if (attendu == 0) attendu = ComparerTextes(a2, b2);
    const int c = x.compare(y);
    if ((c < 0 ? -1 : (c > 0 ? 1 : 0)) != attendu && ++ecarts <= 20)
      ADD_FAILURE() << a1 << "|" << a2 << " / " << b1 << "|" << b2;
  }
}

class CollationIcu : public ::testing::Test {
 protected:
  void SetUp() override {
    UErrorCode st = U_ZERO_ERROR;
    icu_.reset(icu::Collator::createInstance(icu::Locale("fr"), st));
    ASSERT_TRUE(U_SUCCESS(st));
    icu_->setStrength(icu::Collator::SECONDARY);
    icu_->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, st);
    ASSERT_TRUE(U_SUCCESS(st));
  }

  static icu::UnicodeString Unicode(const std::string& s) {
    icu::UnicodeString u;
    for (char c : s) u.append(static_cast<UChar>(Cp1252VersUnicode(static_cast<uint8_t>(c))));
    return u;
  }

  int Icu(const std::string& a, const std::string& b) {
    UErrorCode st = U_ZERO_ERROR;
    int r = icu_->compare(Unicode(a), Unicode(b), st);
    EXPECT_TRUE(U_SUCCESS(st));
    return r;
  }

  static std::string Hex(const std::string& s) {
    std::string r;
    char t[4];
    for (char c : s) std::snprintf(t, sizeof t, "%02X ", static_cast<uint8_t>(c)), r += t;
    return r;
  }

  // Stops at the first few differences so that a broken table stays readable.
  void Verifier(const std::string& a, const std::string& b) {
    if (ecarts_ >= 20) return;
    int attendu = Icu(a, b);
    int obtenu = ComparerTextes(a, b);
    if (obtenu != attendu) {
      ++ecarts_;
      ADD_FAILURE() << "[" << Hex(a) << "] vs [" << Hex(b) << "]: " << obtenu << ", ICU " << attendu;
    }
  }

  std::unique_ptr<icu::Collator> icu_;
  int ecarts_ = 0;
};

TEST_F(CollationIcu, FamiliesAgreeWithIcu) {
  for (const auto& c : kFamilles) EXPECT_EQ(Icu(c.a, c.b), c.attendu) << c.a << " / " << c.b;
}

TEST_F(CollationIcu, EveryPairOfSingleCharacters) {
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y) Verifier(std::string(1, char(x)), std::string(1, char(y)));
  for (int x = 0; x < 256; ++x) Verifier(std::string(1, char(x)), "");
}

// Two-character strings over the characters that take part in expansions,
// the contraction, ignorables, accents and case.
TEST_F(CollationIcu, EveryPairOfTwoCharacterStrings) {
  const std::string alphabet = "aAàeéèêEÉlL·.-' 0ssßæÆœŒo\x01\xAD\x7F\t…¼™ªº";
  std::vector<std::string> textes;
  for (char x : alphabet)
    for (char y : alphabet) textes.push_back(std::string{x, y});
  for (const auto& a : textes)
    for (const auto& b : textes) Verifier(a, b);
}

// Random strings, each compared with a close variant (same letters with other
// accents or case, an inserted ignorable, a changed character) so that ties
// at the primary level are frequent.
TEST_F(CollationIcu, RandomStrings) {
  std::mt19937 rng(20240611);
  const std::string courants = "abcdeéèêëfghiîïjklmnoôpqrstuùûüvwxyzçAÉÈLOŒœæßl·l·-' .,0123456789\x01\xAD";
  auto caractere = [&]() -> char {
    if (rng() % 4 == 0) return char(rng() % 256);
    return courants[rng() % courants.size()];
  };
  auto texte = [&]() {
    std::string s(rng() % 13, ' ');
    for (char& c : s) c = caractere();
    return s;
  };
  const std::string sosies[][2] = {{"e", "é"}, {"e", "E"}, {"o", "ô"}, {"oe", "œ"}, {"ss", "ß"},
                                   {"ae", "æ"}, {"l", "l·"}, {"-", "'"}, {"a", "\x01" "a"}, {" ", "-"}};
  for (int k = 0; k < 100000; ++k) {
    std::string a = texte(), b = a;
    switch (rng() % 5) {
      case 0:
        b = texte();
        break;
      case 1:
        if (!b.empty()) b[rng() % b.size()] = caractere();
        break;
      case 2:
        b.insert(b.begin() + (b.empty() ? 0 : rng() % (b.size() + 1)), caractere());
        break;
      default: {
        const auto& s = sosies[rng() % std::size(sosies)];
        size_t p = b.find(s[0]);
        if (p != std::string::npos) b.replace(p, s[0].size(), s[1]);
        else b += s[1];
      }
    }
    Verifier(a, b);
    Verifier(b, a);
  }
}

}  // namespace
}  // namespace tq

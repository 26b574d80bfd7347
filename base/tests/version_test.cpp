/*
 * Checks version numbers: comparisons limited to a count of leading components, comparisons
 * against an array, the text form, the 272-byte record and the length-prefixed strings that hold
 * the name. Many cases sit at the edges of the component argument (zero, negative, above the
 * last), where the functions do not agree with one another.
 */
#include "base/version/version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tq {
namespace {

// The default empty name makes a version whose text is numbers only, even when the name is asked
// for.
TypeVersion V(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const char* nom = "") {
  TypeVersion v;
  v.Nom = ChaineVersChaineCourte(nom);
  v.Majeur = a, v.Mineur = b, v.Release = c, v.Build = d;
  return v;
}

TEST(Version, ComparisonsOnTheFirstNComponents) {
  const TypeVersion v6 = V(6, 0, 99, 0), v7 = V(7, 0, 0, 0);
  const TypeVersion a = V(7, 0, 2, 0), b = V(7, 0, 2, 9);
  const struct {
    TypeVersion x, y;
    int n;
    // The middle answer is not always the union of the two others: for a and b at n = 5 it is true
    // while both others are false.
    bool inferieure, inferieureOuEgale, egales;
  } cas[] = {
      {v6, v7, 1, true, true, false},      {v6, v7, 2, true, true, false},
      {v6, v7, 3, true, true, false},      {v6, v7, 4, true, true, false},
      {v7, v6, 4, false, false, false},    {a, b, 3, false, true, true},
      {a, b, 4, true, true, false},        {b, a, 4, false, false, false},
      {a, b, 0, false, false, false},      {a, a, 0, false, false, false},
      {a, b, -1, false, false, false},
      // Above 4, VersionInferieure looks at three components only.
      {a, b, 5, false, true, false},       {v6, v7, 5, true, true, false},
      // Numbers compare unsigned.
      {V(1, 0, 0, 0), V(0xFFFFFFFF, 0, 0, 0), 1, true, true, false},
  };
  for (const auto& c : cas) {
    std::string t = VersionVersChaine(c.x, false, 4, "") + " / " + VersionVersChaine(c.y, false, 4, "") +
                    " n=" + std::to_string(c.n);
    EXPECT_EQ(VersionInferieure(c.x, c.y, c.n), c.inferieure) << t;
    EXPECT_EQ(VersionInferieureOuEgale(c.x, c.y, c.n), c.inferieureOuEgale) << t;
    EXPECT_EQ(VersionsEgales(c.x, c.y, c.n), c.egales) << t;
  }
  // Only the first two numbers count: 6.0 is below 7.0, but 7.0 is not below itself.
  EXPECT_TRUE(VersionInferieureAuxNumeros(v6, 7, 0, 0, 0, 2));
  EXPECT_FALSE(VersionInferieureAuxNumeros(v7, 7, 0, 0, 0, 2));
}

TEST(Version, ComparisonsAgainstAnArray) {
  const TypeVersion v = V(7, 0, 2, 0);
  const uint32_t n[4] = {7, 0, 2, 9};
  // Here the last argument acts as the index of the last number compared, not as a count. With 2,
  // the numbers 7, 0, 2 are equal; with 3, the fourth is included and 0 is below 9.
  EXPECT_FALSE(VersionInferieureA(v, n, 2));
  EXPECT_TRUE(VersionInferieureA(v, n, 3));
  EXPECT_TRUE(VersionEgaleA(v, n, 2));
  EXPECT_FALSE(VersionEgaleA(v, n, 3));
  EXPECT_TRUE(VersionInferieureOuEgaleA(v, n, 2));
  EXPECT_TRUE(VersionInferieureOuEgaleA(v, n, 3));
  EXPECT_TRUE(VersionInferieureA(v, n, 9));  // beyond the array: the four numbers
  // A negative index leaves nothing to compare and gives false, even for "lower or equal".
  for (int i : {-1, -5}) {
    EXPECT_FALSE(VersionInferieureA(v, n, i));
    EXPECT_FALSE(VersionEgaleA(v, n, i));
    EXPECT_FALSE(VersionInferieureOuEgaleA(v, n, i));
  }
}

TEST(Version, Text) {
  EXPECT_EQ(VersionVersChaine(V(7, 0, 2, 15), false, 3, "x"), "7.0.2");
  EXPECT_EQ(VersionVersChaine(V(7, 0, 2, 15), true, 3, "x"), "7.0.2");  // empty name: numbers only
  EXPECT_EQ(VersionVersChaine(V(7, 0, 2, 15, "Serveur"), true, 4, "version"), "Serveur version 7.0.2.15");
  EXPECT_EQ(VersionVersChaine(V(7, 0, 2, 15, "Serveur"), false, 2, "version"), "7.0");
  // With no component asked for, the name and the word remain, with their trailing space.
  EXPECT_EQ(VersionVersChaine(V(7, 0, 2, 15, "Serveur"), true, 0, "version"), "Serveur version ");
  EXPECT_EQ(VersionVersChaine(V(4294967295u, 0, 2, 15), false, 1, ""), "4294967295");
}

TEST(Version, The272Bytes) {
  TypeVersion v = V(0x01020304, 5, 6, 0xA0B0C0D0, "Éd");
  uint8_t o[kTailleVersion];
  VersionVersOctets(v, o);
  // The length counts converted bytes: "É" takes two in UTF-8 but one, 0xC9, in the record.
  EXPECT_EQ(o[0], 2);
  EXPECT_EQ(o[1], 0xC9);
  EXPECT_EQ(o[2], 'd');
  // The name field is 256 bytes, and what follows the characters is filled with zeros.
  for (int i = 3; i < 256; ++i) ASSERT_EQ(o[i], 0) << i;
  // The four numbers follow the name, low byte first: 0x01020304 gives 4, 3, 2, 1. With the 256
  // bytes before them, that makes 272.
  const uint8_t numeros[16] = {4, 3, 2, 1, 5, 0, 0, 0, 6, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0};
  EXPECT_EQ(std::memcmp(o + 256, numeros, 16), 0);
  TypeVersion w = VersionDepuisOctets(o);
  EXPECT_TRUE(VersionsEgales(v, w, 4));
  EXPECT_EQ(ChaineCourteVersChaine(w.Nom), "Éd");
}

TEST(Version, ShortStringRoutines) {
  // The length is held in one byte, so a text of 300 characters is cut to 255.
  Type_ChaineCourte255 c = ChaineVersChaineCourte(std::string(300, 'a'));
  EXPECT_EQ(c.Octets[0], 255);
  EXPECT_EQ(ChaineCourteVersChaine(c), std::string(255, 'a'));
  Type_ChaineCourte255 ab = ChaineVersChaineCourte("ab");
  EXPECT_EQ(ConcatenerChaineCourte(ab, "cd"), "abcd");
  EXPECT_EQ(ConcatenerChaineCourte("cd", ab), "cdab");
  EXPECT_FALSE(ChainesCourtesDifferentes(ab, ChaineVersChaineCourte("ab")));
  EXPECT_TRUE(ChainesCourtesDifferentes(ab, ChaineVersChaineCourte("AB")));
  EXPECT_TRUE(ChainesCourtesDifferentes(ab, ChaineVersChaineCourte("abc")));
  Type_ChaineCourte255 sale = ab;
  sale.Octets[10] = 'z';  // after the characters: plays no part
  EXPECT_FALSE(ChainesCourtesDifferentes(ab, sale));
}

}  // namespace
}  // namespace tq

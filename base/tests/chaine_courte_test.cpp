/*
 * Checks the fixed-width short strings: a length byte, then the characters, then zeros up to the
 * width. The tests convert text in and out, copy between widths, compare, concatenate and reach
 * single bytes. Several of them write straight into Octets to place garbage or a wrong length that
 * the conversions would not produce.
 */
#include "base/chaines/chaine_courte.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/core/exception.h"

namespace tq {
namespace {

// Returns the length byte and the whole width, N + 1 bytes, so the tests can see the padding that
// conversion back to text hides.
template <int N>
std::vector<uint8_t> OctetsChaineCourte(const TChaineCourte<N>& c) {
  return std::vector<uint8_t>(c.Octets, c.Octets + N + 1);
}

// The size must be exactly the width plus the length byte, with no alignment padding.
static_assert(sizeof(Type_ChaineCourte3) == 4);
static_assert(sizeof(Type_ChaineCourte65) == 66);
static_assert(sizeof(Type_ChaineCourte255) == 256);

TEST(ChaineCourte, TextBecomesLengthByteCharactersAndZeros) {
  EXPECT_EQ(OctetsChaineCourte(ChaineVersChaineCourte5("AB")), (std::vector<uint8_t>{0x02, 0x41, 0x42, 0, 0, 0}));
  EXPECT_EQ(OctetsChaineCourte(ChaineVersChaineCourte16("")), std::vector<uint8_t>(17, 0));
  // Twenty letters are cut to the sixteen that fit, and the length byte records 16, not 20.
  const Type_ChaineCourte16 c = ChaineVersChaineCourte16("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(c.Octets[0], 16);
  EXPECT_EQ(ChaineCourte16VersChaine(c), "ABCDEFGHIJKLMNOP");
  // 255 is the largest count one length byte can hold, so 300 characters lose 45.
  EXPECT_EQ(ChaineCourte255VersChaine(ChaineVersChaineCourte255(std::string(300, 'x'))), std::string(255, 'x'));
  // Code page 1252 bytes pass unchanged.
  EXPECT_EQ(ChaineVersChaineCourte6("déjà").Octets[2], 0xE9);
}

TEST(ChaineCourte, CopyCutsAndZeroFills) {
  Type_ChaineCourte80 longue = ChaineVersChaineCourte80("0123456789ABCDEF");
  const Type_ChaineCourte12 c = CopierChaineCourte12(longue);
  EXPECT_EQ(ChaineCourte12VersChaine(c), "0123456789AB");
  // Garbage after the length of the source does not reach the copy.
  Type_ChaineCourte8 sale = ChaineVersChaineCourte8("ab");
  // The length is 2, so the text ends at index 2 and index 5 lies in the unused tail.
  sale.Octets[5] = 'z';
  EXPECT_EQ(OctetsChaineCourte(CopierChaineCourte16(sale)), OctetsChaineCourte(ChaineVersChaineCourte16("ab")));
  EXPECT_TRUE(SontEgalesChaines30(AffecterChaine30(longue), ConvertirTexteEnChaine30("0123456789ABCDEF")));
}

TEST(ChaineCourte, EqualityIsExactOverTheLength) {
  const Type_ChaineCourte16 ab = ChaineVersChaineCourte16("ab");
  EXPECT_FALSE(ChaineCourte16Egale(ab, ChaineVersChaineCourte16("AB")));
  EXPECT_TRUE(ChaineCourte16Differente(ab, ChaineVersChaineCourte16("abc")));
  Type_ChaineCourte16 sale = ab;
  sale.Octets[10] = 'q';
  EXPECT_TRUE(ChaineCourte16Egale(ab, sale));
  // Comparer returns true when the two strings differ, the reverse of what an equality test would
  // give.
  EXPECT_TRUE(ChaineCourte65Comparer(ChaineVersChaineCourte65("x"), ChaineVersChaineCourte65("y")));
  EXPECT_FALSE(ChaineCourte65Comparer(ChaineVersChaineCourte65("x"), ChaineVersChaineCourte65("x")));
  EXPECT_TRUE(SontDifferentesChaines32(ConvertirTexteEnChaine32("a"), ConvertirTexteEnChaine32("A")));
}

TEST(ChaineCourte, ConcatenatesOnEitherSide) {
  const Type_ChaineCourte20 c = ChaineVersChaineCourte20("milieu");
  EXPECT_EQ(ChaineCourte20PlusChaine(c, "-fin"), "milieu-fin");
  EXPECT_EQ(ChainePlusChaineCourte20("debut-", c), "debut-milieu");
  EXPECT_EQ(ConcatenerTexteEtChaine30("x", ConvertirTexteEnChaine30("y")), "xy");
  EXPECT_EQ(ConvertirChaine50EnTexte(ConvertirTexteEnChaine50("z")), "z");
}

TEST(ChaineCourte, DamagedLengthByteReadsAsTheWidth) {
  Type_ChaineCourte3 c = ChaineVersChaineCourte3("abc");
  // 200 exceeds the width of 3, so reading stops at 3 characters instead of running past the
  // field.
  c.Octets[0] = 200;
  EXPECT_EQ(ChaineCourte3VersChaine(c), "abc");
  EXPECT_EQ(ChaineCourte3VersChaine(CopierChaineCourte3(c)), "abc");
}

TEST(ChaineCourte, SixCharacterFieldReadsAndSetsOneByte) {
  TypeChaineCourte6 h = ChaineVersChaineCourte6("08h30");
  // Index 0 is the length byte, here 5, and characters start at 1. Index 6 is the last valid one
  // and holds a padding zero; 7 and -1 raise.
  EXPECT_EQ(ChaineCourte6Caractere(h, 0), 5);
  EXPECT_EQ(ChaineCourte6Caractere(h, 3), 'h');
  ChaineCourte6SetCaractere(h, 3, ':');
  EXPECT_EQ(ChaineCourte6VersChaine(h), "08:30");
  EXPECT_EQ(ChaineCourte6Caractere(h, 6), 0);
  EXPECT_THROW(ChaineCourte6Caractere(h, 7), ERangeError);
  EXPECT_THROW(ChaineCourte6SetCaractere(h, -1, 'x'), ERangeError);
}

}  // namespace
}  // namespace tq

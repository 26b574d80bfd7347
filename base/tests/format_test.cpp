/*
 * Checks Formater, which replaces the placeholders of a text with typed arguments: plain, indexed
 * and padded ones first, then numbers written the French way. The last test gives it texts that do
 * not fit their arguments, each of which must raise EConvertError with a message that fits the
 * cause.
 */
#include "base/core/format.h"

#include <gtest/gtest.h>

#include "base/core/exception.h"

namespace tq {
namespace {

TEST(Format, PlaceholdersOfTheSystemTexts) {
  std::string adresse = "10.0.0.1";
  EXPECT_EQ(Formater("Le service %s a été supprimé", {"Quorv"}), "Le service Quorv a été supprimé");
  EXPECT_EQ(Formater("%0:s et %1:s", {"a", "b"}), "a et b");
  EXPECT_EQ(Formater("%1:s puis %0:s", {"a", adresse}), "10.0.0.1 puis a");
  // %1:d takes the second argument, the bare %d then goes on with the third, and %0:d returns to
  // the first.
  EXPECT_EQ(Formater("%1:d %d %0:d", {1, 2, 3}), "2 3 1");  // numbering goes on after an index
  EXPECT_EQ(Formater("TCommunicationIp(%x, #%d)", {255, -7}), "TCommunicationIp(ff, #-7)");
  EXPECT_EQ(Formater("@%.8X %2.2d|%3d|%-3d|%u", {0xBEEFu, 5, 7, 7, 42u}), "@0000BEEF 05|  7|7  |42");
  EXPECT_EQ(Formater("%u %x", {-1, -1}), "4294967295 ffffffff");  // an Integer keeps 32 bits
  EXPECT_EQ(Formater("%d", {int64_t{-9223372036854775807 - 1}}), "-9223372036854775808");
  EXPECT_EQ(Formater("%d", {uint64_t{18446744073709551615u}}), "18446744073709551615");
  // Each star takes its width from the arguments before the text itself: 4 for "ab", then 3 for
  // "c". The last precision cuts "xyz" to two characters.
  EXPECT_EQ(Formater("[%-*s][%*s][%1s][%.2s]", {4, "ab", 3, "c", "", "xyz"}), "[ab  ][  c][ ][xy]");
  EXPECT_EQ(Formater("100 %% %s", {'c'}), "100 % c");
  EXPECT_EQ(Formater("%s", {"a", "surplus"}), "a");
  EXPECT_EQ(Formater("sans", {}), "sans");
}

TEST(Format, FrenchNumbers) {
  EXPECT_EQ(Formater("%f|%.1f|%.0f", {1.5, -2.75, 2.75}), "1,50|-2,8|3");
  // The literal is cut after \xA0 because a hexadecimal escape would swallow the digits that
  // follow.
  EXPECT_EQ(Formater("%n", {1234567.891}), "1\xA0" "234\xA0" "567,89");
  EXPECT_EQ(Formater("%m", {-1234.5}), "-1\xA0" "234,50 €");
  // With e the precision counts significant digits: 3 gives 1,23 and not 1,235.
  EXPECT_EQ(Formater("%.3e", {1234.5}), "1,23E+003");
  EXPECT_EQ(Formater("%g|%g", {0.5, 1e20}), "0,5|1E20");
  int x;
  std::string p = Formater("%p", {static_cast<const void*>(&x)});
  // Two digits for each of the eight bytes of a pointer.
  EXPECT_EQ(p.size(), 16u);
}

// A translated text is outside input: a mismatch is an error, never a crash.
TEST(Format, RefusesTextsThatDoNotMatchTheArguments) {
  struct Cas {
    const char* modele;
    bool manquant;  // no argument, rather than a wrong kind or a malformed text
  };
  const Cas cas[] = {
      {"%s et %s", true}, {"%2:s", true}, {"%d", false}, {"%s", false}, {"%f", false},
      {"%x", false},      {"%p", false},  {"%", false},  {"%5", false}, {"%k", false},
      {"%-:s", false},    {"%99999s", false}, {"%.99999d", false}, {"%*s", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.modele);
    try {
      // "%s" would accept the "texte" passed by default, so it gets a number in order to be
      // refused.
      if (std::string_view(c.modele) == "%s")
        Formater(c.modele, {12});
      else if (std::string_view(c.modele) == "%*s")
        Formater(c.modele, {1e9, "a"});
      else if (c.manquant)
        Formater(c.modele, {"un"});
      else
        Formater(c.modele, {"texte"});
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.manquant ? "Aucun argument" : "incorrect"), std::string::npos) << m;
      EXPECT_NE(m.find('%'), std::string::npos) << m;  // names the placeholder
    }
  }
}

}  // namespace
}  // namespace tq

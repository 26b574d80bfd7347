/*
 * Checks the binary formatter on exact bytes, round trips, blocks, and short or damaged streams,
 * and compares its 80-bit extended encoding with one made in Python. Two variants are used: the
 * plain one, and one that puts a four-byte size before each fixed-width value. Typically a test
 * writes through the formatter, rewinds the memory stream they share and reads back in the same
 * order, since the bytes do not say which type they hold. Calls answer the bytes consumed or
 * produced, and -1 on failure, or raise once SetLeverExceptions is on.
 */
#include "base/serialisation/binary_formatter.h"

#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tq {
namespace {

// Takes int values so that literals such as 0xFF can be listed without a narrowing error where
// char is signed.
std::string Octets(std::initializer_list<int> l) {
  std::string s;
  for (int c : l) s += static_cast<char>(c);
  return s;
}

TEST(BinaryFormatter, StringsAndIntegersAsDocumented) {
  Banc b;
  // An empty string still costs its four-byte size.
  EXPECT_EQ(b.f->EcrireChaine(""), 4);
  EXPECT_EQ(b.f->EcrireChaine("abc"), 7);
  EXPECT_EQ(b.f->EcrireInteger(1), 4);
  EXPECT_EQ(b.f->EcrireWord(0xBEEF), 2);
  EXPECT_EQ(b.f->EcrireInt64(-2), 8);
  // Integers are little-endian, so 0xBEEF appears as EF BE, and -2 is FE followed by seven FF.
  // Nothing separates one value from the next.
  EXPECT_EQ(Hex(b.Octets()),
            "00 00 00 00 03 00 00 00 61 62 63 01 00 00 00 EF BE FE FF FF FF FF FF FF FF");
  b.flux->SetPosition(0);
  std::string s;
  int32_t i = 0;
  uint16_t w = 0;
  int64_t l = 0;
  EXPECT_EQ(b.f->LireChaine(s), 4);
  EXPECT_EQ(s, "");
  EXPECT_EQ(b.f->LireChaine(s), 7);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(b.f->LireInteger(i), 4);
  EXPECT_EQ(b.f->LireWord(w), 2);
  EXPECT_EQ(b.f->LireInt64(l), 8);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(w, 0xBEEF);
  EXPECT_EQ(l, -2);
}

TEST(BinaryFormatter, EveryFixedTypeRoundTrips) {
  // The variant with sizes is used here, so each fixed value costs four bytes more than its width:
  // 1 + 4 for a boolean, 10 + 4 for an extended, 16 + 4 for a GUID.
  TBancFormatter<TBinaryFormatterWithSize> b;
  TGUID g = TGUID::Lire("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  b.f->EcrireBooleen(true);
  // A byte above 0x7F must come back unchanged whatever the sign of char.
  b.f->EcrireCaractere('\xE9');
  b.f->EcrireShortInt(-5);
  b.f->EcrireSmallInt(-300);
  b.f->EcrireOctet(200);
  b.f->EcrireCardinal(0xFFFFFFFEu);
  b.f->EcrireDouble(-1.5);
  b.f->EcrireExtended(3.25L);
  b.f->EcrireGuid(g);
  const std::u16string large = u"été ∑";  // ∑ has no code page 1252 byte
  // The text takes 9 bytes: 7 for its three non-ASCII characters plus one each for the t and the
  // space. Its own length is the only prefix, as for other strings.
  b.f->EcrireWideString(large);
  b.flux->SetPosition(0);
  bool v = false;
  char c = 0;
  int8_t si = 0;
  int16_t sm = 0;
  uint8_t o = 0;
  uint32_t card = 0;
  double d = 0;
  long double e = 0;
  TGUID lu;
  std::u16string w;
  EXPECT_EQ(b.f->LireBooleen(v), 5);
  EXPECT_EQ(b.f->LireCaractere(c), 5);
  EXPECT_EQ(b.f->LireShortInt(si), 5);
  EXPECT_EQ(b.f->LireSmallInt(sm), 6);
  EXPECT_EQ(b.f->LireOctet(o), 5);
  EXPECT_EQ(b.f->LireCardinal(card), 8);
  EXPECT_EQ(b.f->LireDouble(d), 12);
  EXPECT_EQ(b.f->LireExtended(e), 14);
  EXPECT_EQ(b.f->LireGuid(lu), 20);
  // Wide strings are stored as UTF-8 and counted in UTF-8 bytes: é é ∑ = 2+2+3.
  EXPECT_EQ(b.f->LireWideString(w), 4 + 9);
  EXPECT_TRUE(v);
  EXPECT_EQ(c, '\xE9');
  EXPECT_EQ(si, -5);
  EXPECT_EQ(sm, -300);
  EXPECT_EQ(o, 200);
  EXPECT_EQ(card, 0xFFFFFFFEu);
  EXPECT_EQ(d, -1.5);
  EXPECT_EQ(e, 3.25L);
  EXPECT_TRUE(GuidEgal(lu, g));
  EXPECT_EQ(w, large);
}

TEST(BinaryFormatter, WithSizePrefixesFixedValuesButNotStrings) {
  TBancFormatter<TBinaryFormatterWithSize> b;
  EXPECT_EQ(b.f->GetTailleEnTeteValeur(), 4);
  EXPECT_EQ(b.f->EcrireInteger(1), 8);
  EXPECT_EQ(b.f->EcrireChaine("abc"), 7);
  // The integer carries a size of 4 before its bytes. The string already begins with its length
  // and gets no second prefix.
  EXPECT_EQ(Hex(b.Octets()), "04 00 00 00 01 00 00 00 03 00 00 00 61 62 63");
}

TEST(BinaryFormatter, WithSizeSkipsAValueOfAnotherWidth) {
  TBancFormatter<TBinaryFormatterWithSize> b;
  // An eight-byte value followed by a four-byte one holding 9.
  b.Remplacer(Octets({8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 0, 0, 0, 9, 0, 0, 0}));
  int32_t v = 77;
  EXPECT_EQ(b.f->LireInteger(v), -1);
  EXPECT_EQ(v, 77);
  // The whole foreign value is skipped, 4 bytes of size plus 8 of content, so the next read starts
  // on a boundary. The caller's variable keeps its value.
  EXPECT_EQ(b.flux->Position(), 12);
  EXPECT_EQ(b.f->LireInteger(v), 8);
  EXPECT_EQ(v, 9);

  b.flux->SetPosition(0);
  b.f->SetLeverExceptions(true);
  // The same mismatch raises once exceptions are asked for.
  EXPECT_THROW(b.f->LireInteger(v), EReadError);
}

TEST(BinaryFormatter, BlocksNestAndCountTheirSize) {
  TBancFormatter<TBinaryFormatterWithSize> b;
  // Ending a block when none is open is refused.
  EXPECT_EQ(b.f->EcrireFinBloc(), -1);
  // Opening answers 0 because the size belongs to the closing call, which counts it with the
  // content: 4 + 8 = 12.
  EXPECT_EQ(b.f->EcrireDebutBloc("A"), 0);
  EXPECT_EQ(b.f->EcrireInteger(1), 8);
  EXPECT_EQ(b.f->EcrireFinBloc(), 12);
  // The stored size is 8: it covers the content but not its own four bytes.
  EXPECT_EQ(Hex(b.Octets()), "08 00 00 00 04 00 00 00 01 00 00 00");

  // A writer with one more field than the reader knows: the reader still
  // lands on the value after the block.
  b.flux->Clear();
  b.f->EcrireDebutBloc("Ext");
  b.f->EcrireInteger(5);
  b.f->EcrireDebutBloc("Int");
  b.f->EcrireChaine("xy");
  b.f->EcrireFinBloc();
  b.f->EcrireInteger(6);  // unknown to the reader
  b.f->EcrireFinBloc();
  b.f->EcrireInteger(7);
  b.flux->SetPosition(0);
  std::string nom = "x", s;
  int32_t v = 0;
  EXPECT_GT(b.f->LireDebutBloc(nom), 0);
  // Block names are not in the stream, so the reader clears the name it is given.
  EXPECT_EQ(nom, "");
  b.f->LireInteger(v);
  EXPECT_EQ(v, 5);
  EXPECT_GT(b.f->LireDebutBloc(nom), 0);
  b.f->LireChaine(s);
  EXPECT_EQ(s, "xy");
  EXPECT_EQ(b.f->LireFinBloc(), 0);
  // The first call closes the inner block. This one closes the outer block and steps over the
  // integer 6, which was never read.
  EXPECT_EQ(b.f->LireFinBloc(), 0);
  // No block is left open, so this fails, and it must not move the stream: the next read still
  // finds 7.
  EXPECT_EQ(b.f->LireFinBloc(), -1);
  b.f->LireInteger(v);
  EXPECT_EQ(v, 7);
}

TEST(BinaryFormatter, PlainFormatterWritesNothingForBlocks) {
  Banc b;
  std::string nom = "x";
  EXPECT_EQ(b.f->EcrireDebutBloc("A"), 0);
  EXPECT_EQ(b.f->EcrireFinBloc(), 0);
  EXPECT_EQ(b.f->LireDebutBloc(nom), 0);
  EXPECT_EQ(nom, "");
  EXPECT_EQ(b.f->LireFinBloc(), 0);
  // Without stored sizes there is nothing for a reader to skip, so here the fields read must match
  // the fields written exactly.
  EXPECT_EQ(b.Octets(), "");
}

TEST(BinaryFormatter, StreamsCopyWholeSourceAndAppendAtDestination) {
  Banc b;
  TStringStream source("hello");
  // Leaves the source at its end to show that the writer copies it from the start, whatever its
  // position: 4 + 5 = 9 bytes.
  source.Seek(0, soEnd);
  EXPECT_EQ(b.f->EcrireFlux(source), 9);
  b.flux->SetPosition(0);
  TStringStream destination("ab");
  // The reader writes at the destination's current position, so moving to the end makes it append.
  destination.Seek(0, soEnd);
  EXPECT_EQ(b.f->LireFlux(destination), 9);
  EXPECT_EQ(destination.DataString(), "abhello");
}

// Short and damaged input: -1 or the read error, never an over-read.
TEST(BinaryFormatter, ShortAndDamagedInput) {
  struct Cas {
    const char* nom;
    std::string octets;
    bool avecTaille;
  };
  // Read as little-endian sizes, these cases announce 10 bytes with two present, 2147483647 with
  // none, -4, and 64 with one present.
  const std::vector<Cas> cas = {
      {"truncated integer", Octets({1, 2}), false},
      {"string longer than the stream", Octets({10, 0, 0, 0, 'a', 'b'}), false},
      {"huge string size", Octets({0xFF, 0xFF, 0xFF, 0x7F}), false},
      {"negative stored size", Octets({0xFC, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}), true},
      {"stored size past the end", Octets({0x40, 0, 0, 0, 1}), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TMemoryStream* flux = new TMemoryStream;
    flux->Write(c.octets.data(), static_cast<int32_t>(c.octets.size()));
    flux->SetPosition(0);
    TBinaryFormatter* f = c.avecTaille ? Nouveau<TBinaryFormatterWithSize>(flux, true)
                                       : Nouveau<TBinaryFormatter>(flux, true);
    int32_t v = 0;
    std::string s;
    bool erreur = false;
    int32_t n = 0;
    try {
      // The two-byte case and the sized cases are read as integers, the others as strings.
      n = c.octets.size() < 4 ? f->LireInteger(v) : c.avecTaille ? f->LireInteger(v) : f->LireChaine(s);
    } catch (const EReadError& e) {
      erreur = true;
      EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
    }
    // Both ways of reporting failure are accepted, but silently returning a value is not.
    EXPECT_TRUE(erreur || n == -1);
    delete f;
  }
}

TEST(BinaryFormatter, ShortReadRaisesReadErrorWhenAsked) {
  Banc b;
  int32_t v = 0;
  // The stream is empty and raising is off by default, so the failure is only a -1.
  EXPECT_EQ(b.f->LireInteger(v), -1);
  b.f->SetLeverExceptions(true);
  try {
    b.f->LireInteger(v);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
  }
}

// A destination that takes at most its room, then refuses.
class TFluxPlein : public TMemoryStream {
 public:
  explicit TFluxPlein(int32_t place) : place_(place) {}
  int32_t Write(const void* buffer, int32_t count) override {
    // Takes what still fits, so one write can succeed in part: with 2 bytes of room left, six
    // bytes offered store two and answer 2.
    const int32_t n = std::min(count, place_);
    place_ -= n;
    return n > 0 ? TMemoryStream::Write(buffer, n) : 0;
  }

 private:
  int32_t place_;
};

TEST(BinaryFormatter, ShortWriteAnswersMinusOneOrRaisesWhenAsked) {
  // Room for the size and part of the bytes: each writer of a sized
  // payload meets the short write after its size went out.
  struct Cas {
    const char* nom;
    int32_t (*ecrire)(TBinaryFormatter&);
  };
  // With room for 6 bytes, the first integer fits and the second gets 2 bytes of its 4. The string
  // and the stream write their four-byte size, then 2 bytes of 6.
  const std::vector<Cas> cas = {
      {"integer", [](TBinaryFormatter& f) { return f.EcrireInteger(7) < 0 ? -1 : f.EcrireInteger(8); }},
      {"string", [](TBinaryFormatter& f) { return f.EcrireChaine("abcdef"); }},
      {"stream", [](TBinaryFormatter& f) {
         TStringStream s("abcdef");
         return f.EcrireFlux(s);
       }},
  };
  for (const Cas& c : cas) {
    for (bool lever : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (lever ? " raising" : " quiet"));
      // A new stream for each attempt, because the room used up by one would change where the next
      // fails.
      TBinaryFormatter* f = Nouveau<TBinaryFormatter>(new TFluxPlein(6), true);
      f->SetLeverExceptions(lever);
      if (!lever) {
        EXPECT_EQ(c.ecrire(*f), -1);
      } else {
        EXPECT_THROW(c.ecrire(*f), EWriteError);
      }
      delete f;
    }
  }
}

TEST(BinaryFormatter, StringWithZeroOrNegativeSizeIsEmpty) {
  // The second input announces a size of -1, which must be treated like 0.
  for (auto octets : {Octets({0, 0, 0, 0, 'z'}), Octets({0xFF, 0xFF, 0xFF, 0xFF, 'z'})}) {
    Banc b;
    b.Remplacer(octets);
    std::string s = "avant";
    EXPECT_EQ(b.f->LireChaine(s), 4);
    EXPECT_EQ(s, "");
    char c = 0;
    // Only the four size bytes were consumed, so the next byte is the z.
    EXPECT_EQ(b.f->LireCaractere(c), 1);  // still in step
    EXPECT_EQ(c, 'z');
  }
}

TEST(BinaryFormatter, ExtendedMatchesIndependentEncoding) {
  const std::vector<std::string> valeurs = {"0.0", "-0.0", "1.0", "-2.5", "0.1", "1e300", "-1e-300",
                                            "5e-324", "2.2250738585072014e-308", "inf", "-inf",
                                            "1.7976931348623157e308", "123456789.125"};
  std::string entree;
  for (auto& v : valeurs) entree += v + "\n";
  std::vector<std::string> attendus = LignesPython("extended80.py", "", entree);
  ASSERT_EQ(attendus.size(), valeurs.size());
  size_t k = 0;
  for (const std::string& v : valeurs) {
    const std::string& attendu = attendus[k++];
    // Parsing straight to long double would keep more digits of 0.1 than a double has, and the
    // bytes would then differ from Python's.
    long double x = std::strtod(v.c_str(), nullptr);  // the double, as Python reads it
    uint8_t o[10];
    ExtendedVersOctets(x, o);
    std::string obtenu = Hex(std::string(reinterpret_cast<char*>(o), 10));
    obtenu.erase(std::remove(obtenu.begin(), obtenu.end(), ' '), obtenu.end());
    EXPECT_EQ(obtenu, attendu) << v;
    long double relu = OctetsVersExtended(o);
    // -0.0 compares equal to 0.0, so the sign has to be checked on its own.
    EXPECT_EQ(std::signbit(relu), std::signbit(x)) << v;
    if (!std::isnan(x)) {
      EXPECT_EQ(relu, x) << v;
    }
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
    // Ten bytes only: the rest of a long double in memory here is padding with no defined content.
    EXPECT_EQ(std::memcmp(o, &x, 10), 0) << v;  // the machine's own image
#endif
  }
  uint8_t o[10];
  ExtendedVersOctets(std::numeric_limits<long double>::quiet_NaN(), o);
  // A NaN is not equal even to itself, so only its nature is checked.
  EXPECT_TRUE(std::isnan(OctetsVersExtended(o)));
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
  // An 80-bit denormal, below anything a double holds, survives exactly.
  long double minuscule = std::numeric_limits<long double>::denorm_min() * 3;
  ExtendedVersOctets(minuscule, o);
  EXPECT_EQ(std::memcmp(o, &minuscule, 10), 0);
  EXPECT_EQ(OctetsVersExtended(o), minuscule);
#endif
}

TEST(BinaryFormatter, CumulerTaille) {
  int32_t t = 4;
  TBinaryFormatter::CumulerTaille(t, 8);
  EXPECT_EQ(t, 12);
  TBinaryFormatter::CumulerTaille(t, -1);
  EXPECT_EQ(t, -1);
  TBinaryFormatter::CumulerTaille(t, 8);
  // -1 sticks: once a part has failed, a later success must not turn the total into 7.
  EXPECT_EQ(t, -1);
}

}  // namespace
}  // namespace tq

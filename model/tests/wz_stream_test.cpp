// Size-prefixed blocks: their bytes, a reader that expects another size
// landing on the next block, and the ends of a short or damaged stream.
#include "model/settings/wz_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/flux/flux.h"
#include "base/tests/octets_hex.h"

namespace tq {
namespace {

// The length is passed explicitly because the blocks hold zero bytes, at which a plain C string
// would stop.
std::string OctetsFlux(TMemoryStream& flux) { return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize())); }

// Leaves the position at 0, so that the next read starts on the first octet written.
void EcrireOctetsFlux(TMemoryStream& flux, std::string_view octets) {
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.Seek(0, soBeginning);
}

TEST(WZStream, BlocksAreTheirLittleEndianSizeThenTheirBytes) {
  TMemoryStream flux;
  const uint8_t un = 7;
  const uint32_t quatre = 0x11223344;
  EXPECT_TRUE(TWZStream::EcrireBloc(&flux, &un, 1));
  EXPECT_TRUE(TWZStream::EcrireBloc(&flux, &quatre, 4));
  EXPECT_TRUE(TWZStream::EcrireBloc(&flux, nullptr, 0));
  // The negative size and the null stream must add nothing: the octets expected below hold the
  // three accepted blocks alone.
  EXPECT_FALSE(TWZStream::EcrireBloc(&flux, &un, -1));
  EXPECT_FALSE(TWZStream::EcrireBloc(nullptr, &un, 1));
  // 0x11223344 appears as 44 33 22 11, its order in memory on a little-endian machine, and the
  // empty block still takes the four bytes of its size.
  EXPECT_EQ(Hex(OctetsFlux(flux)), "01 00 00 00 07 04 00 00 00 44 33 22 11 00 00 00 00");

  flux.Seek(0, soBeginning);
  uint8_t lu = 0;
  uint32_t lu4 = 0;
  EXPECT_TRUE(TWZStream::LireBloc(&flux, &lu, 1));
  EXPECT_EQ(lu, 7);
  EXPECT_TRUE(TWZStream::LireBloc(&flux, &lu4, 4));
  EXPECT_EQ(lu4, quatre);
  EXPECT_TRUE(TWZStream::LireBloc(&flux, nullptr, 0));
  EXPECT_FALSE(TWZStream::LireBloc(&flux, &lu, 1));  // the end
}

TEST(WZStream, UnexpectedOrShortBlocksAnswerFalseAndNeverReadOutOfStep) {
  // A skipped block ends at 4 plus its stored size: 5 for a stored 1, 7 for a stored 3. A stored
  // size that is negative or beyond the data leaves the position at the end. The explicit lengths
  // keep the embedded zeros in the strings.
  struct Cas {
    const char* quoi;
    std::string octets;
    int32_t attendue;
    bool lu;
    // The position afterwards.
    int64_t position;
  } cas[] = {
      {"the expected size", std::string("\x02\0\0\0AB", 6), 2, true, 6},
      {"a smaller stored size: skipped", std::string("\x01\0\0\0AB", 6), 2, false, 5},
      {"a larger stored size: skipped", std::string("\x03\0\0\0ABCD", 8), 2, false, 7},
      {"a stored size beyond the stream", std::string("\x09\0\0\0AB", 6), 2, false, 6},
      {"a negative stored size", std::string("\xFF\xFF\xFF\xFF" "AB", 6), 2, false, 6},
      {"the expected size, the bytes cut short", std::string("\x04\0\0\0AB", 6), 4, false, 6},
      {"a size cut short", std::string("\x02\0", 2), 2, false, 2},
      {"an empty stream", std::string(), 2, false, 0},
      {"a negative expected size", std::string("\x02\0\0\0AB", 6), -1, false, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    TMemoryStream flux;
    EcrireOctetsFlux(flux, c.octets);
    char tampon[8] = {};
    EXPECT_EQ(TWZStream::LireBloc(&flux, tampon, c.attendue), c.lu);
    EXPECT_EQ(flux.Position(), c.position);
    if (c.lu) {
      // The buffer is compared for accepted blocks alone; the table says nothing of its content
      // after a refusal.
      EXPECT_EQ(std::string(tampon, 2), "AB");
    }
  }
}

TEST(WZStream, AReaderOfAnotherLayoutLandsOnTheNextBlock) {
  TMemoryStream flux;
  const uint64_t huit = 0x0102030405060708;
  const uint16_t deux = 0xBEEF;
  ASSERT_TRUE(TWZStream::EcrireBloc(&flux, &huit, 8));
  ASSERT_TRUE(TWZStream::EcrireBloc(&flux, &deux, 2));
  flux.Seek(0, soBeginning);
  uint32_t quatre = 0;
  uint16_t lu = 0;
  // The refused read leaves quatre at 0 but moves past 4 + 8 = 12 bytes, which is why the next
  // read finds 0xBEEF.
  EXPECT_FALSE(TWZStream::LireBloc(&flux, &quatre, 4));
  EXPECT_EQ(quatre, 0u);
  EXPECT_TRUE(TWZStream::LireBloc(&flux, &lu, 2));
  EXPECT_EQ(lu, deux);
}

}  // namespace
}  // namespace tq

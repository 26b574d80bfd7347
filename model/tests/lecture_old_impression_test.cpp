// The old print settings read past on streams written by the Python encoder
// of their layouts: every version band lands on the marker that follows;
// wrong sizes and lists cut short.
#include "model/settings/lecture_old_impression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/tests/reference_python.h"
#include "model/settings/wz_stream.h"

namespace tq {
namespace {

TypeVersion VersionAncienne(const std::string& texte) {
  TypeVersion v;
  std::sscanf(texte.c_str(), "%u.%u.%u", &v.Majeur, &v.Mineur, &v.Release);
  return v;
}

void ChargerHexAncien(TMemoryStream& flux, const std::string& hexa) {
  std::string octets;
  for (size_t i = 0; i + 1 < hexa.size(); i += 2)
    octets += static_cast<char>(std::stoi(hexa.substr(i, 2), nullptr, 16));
  flux.Clear();
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
}

TEST(LectureOldImpression, EveryVersionBandLandsOnTheNextItem) {
  const std::vector<std::string> versions = {"3.1.99", "3.9.12", "4.0.0",  "4.0.3",  "4.0.4",  "4.0.7",
                                             "4.0.8",  "4.0.10", "4.0.11", "4.0.12", "4.0.13", "4.0.98",
                                             "4.0.99", "4.1.0",  "4.9.9"};
  std::string entree;
  for (size_t i = 0; i < versions.size(); ++i)
    entree += "{\"version\": \"" + versions[i] + "\", \"records\": " + std::to_string(i % 3) + "}\n";
  const std::vector<std::string> hexa = LignesPython("impression.py", "ancienne", entree, "model/tests/tools");
  ASSERT_EQ(hexa.size(), versions.size());
  for (size_t i = 0; i < versions.size(); ++i) {
    const TypeVersion v = VersionAncienne(versions[i]);
    TMemoryStream flux;
    ChargerHexAncien(flux, hexa[i]);
    EXPECT_TRUE(TLectureOldImpression::LirePartie1(flux, v)) << versions[i];
    EXPECT_TRUE(TLectureOldImpression::LirePartie2(flux, v)) << versions[i];
    TLectureOldImpression::LirePartie3(flux, v);
    char fin[4] = {};
    EXPECT_TRUE(TWZStream::LireBloc(&flux, fin, 4)) << versions[i];
    EXPECT_EQ(std::string(fin, 4), "\x03" "FIN") << versions[i];
    EXPECT_EQ(flux.Position(), flux.GetSize()) << versions[i];
  }
}

TEST(LectureOldImpression, BlockSizesOfTheFirstPlace) {
  // Size cells of the blocks of the first place, in order, from the stream.
  auto tailles = [](const std::string& version, int64_t partie3) {
    const std::vector<std::string> hexa = LignesPython(
        "impression.py", "ancienne", "{\"version\": \"" + version + "\"}\n", "model/tests/tools");
    TMemoryStream flux;
    ChargerHexAncien(flux, hexa.at(0));
    std::vector<int32_t> lues;
    // Before the list header, the third place and the marker.
    const int64_t fin = flux.GetSize() - 8 - (4 + partie3) - 8;
    while (flux.Position() < fin) {
      int32_t t = 0;
      flux.Read(&t, 4);
      lues.push_back(t);
      flux.Seek(t, soCurrent);
    }
    return lues;
  };
  // 4.0.7: block A of 4500 before block B and again after the two 256-byte
  // blocks; 4.0.99: no block A; below 4.0.0 only four blocks and A as 4480.
  EXPECT_EQ(tailles("4.0.7", 8), (std::vector<int32_t>{4500, 2808, 7808, 4428, 604, 6, 256, 256, 4500}));
  EXPECT_EQ(tailles("4.0.99", 10), (std::vector<int32_t>{2840, 7808, 4428, 604, 6, 256, 256}));
  EXPECT_EQ(tailles("3.1.99", 8), (std::vector<int32_t>{4428, 6, 256, 256, 4480}));
}

TEST(LectureOldImpression, WrongSizesAndListsCutShort) {
  // A 4.0.3 list of two 1004-byte records is 8 + 2008 bytes.
  {
    const std::vector<std::string> hexa = LignesPython(
        "impression.py", "ancienne", "{\"version\": \"4.0.3\", \"records\": 2}\n", "model/tests/tools");
    TMemoryStream flux;
    ChargerHexAncien(flux, hexa.at(0));
    const TypeVersion v = VersionAncienne("4.0.3");
    ASSERT_TRUE(TLectureOldImpression::LirePartie1(flux, v));
    const int64_t debut = flux.Position();
    EXPECT_TRUE(TLectureOldImpression::LirePartie2(flux, v));
    EXPECT_EQ(flux.Position() - debut, 8 + 2008);
    // Read as 4.0.4 the header does not match: only its two cells are read.
    flux.SetPosition(debut);
    EXPECT_FALSE(TLectureOldImpression::LirePartie2(flux, VersionAncienne("4.0.4")));
    EXPECT_EQ(flux.Position() - debut, 8);
  }
  // Cut in its records: the stream ends up at its end, never beyond.
  for (int coupe : {1, 1004, 3000}) {
    const std::vector<std::string> hexa = LignesPython(
        "impression.py", "ancienne",
        "{\"version\": \"4.0.7\", \"records\": 3, \"cut\": " + std::to_string(coupe) + "}\n", "model/tests/tools");
    TMemoryStream flux;
    ChargerHexAncien(flux, hexa.at(0));
    const TypeVersion v = VersionAncienne("4.0.7");
    ASSERT_TRUE(TLectureOldImpression::LirePartie1(flux, v));
    EXPECT_FALSE(TLectureOldImpression::LirePartie2(flux, v)) << coupe;
    EXPECT_EQ(flux.Position(), flux.GetSize()) << coupe;
  }
  // A block of another size is skipped whole and reported; the next ones
  // still read in step.
  {
    TMemoryStream flux;
    auto bloc = [&](int32_t taille) {
      flux.Write(&taille, 4);
      std::vector<uint8_t> octets(static_cast<size_t>(taille), 0x5A);
      flux.Write(octets.data(), taille);
    };
    bloc(4428);
    bloc(7);  // 6 expected
    bloc(256);
    bloc(256);
    bloc(4480);
    const int64_t taille = flux.GetSize();
    flux.SetPosition(0);
    EXPECT_FALSE(TLectureOldImpression::LirePartie1(flux, VersionAncienne("3.5.0")));
    EXPECT_EQ(flux.Position(), taille);
  }
  // A list count beyond what remains and an empty stream.
  {
    TMemoryStream flux;
    const int32_t entete[2] = {0x7FFFFFFF, 2004};
    flux.Write(entete, 8);
    flux.Write("abc", 3);
    flux.SetPosition(0);
    EXPECT_FALSE(TLectureOldImpression::LirePartie2(flux, VersionAncienne("4.0.50")));
    EXPECT_EQ(flux.Position(), flux.GetSize());
    TMemoryStream vide;
    EXPECT_FALSE(TLectureOldImpression::LirePartie2(vide, VersionAncienne("4.0.50")));
    EXPECT_FALSE(TLectureOldImpression::LirePartie1(vide, VersionAncienne("4.0.50")));
    TLectureOldImpression::LirePartie3(vide, VersionAncienne("4.0.50"));
    EXPECT_EQ(vide.Position(), 0);
  }
}

}  // namespace
}  // namespace tq

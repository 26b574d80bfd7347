/*
 * Checks a memory stream that can itself be written through a formatter, as a four-byte size
 * followed by its bytes, and read back whole. Each round trip uses a bench whose formatter writes
 * into the bench's own stream; the position is put back to 0 before the same formatter reads. A
 * second, mute formatter only serves to show that another kind is refused.
 */
#include "base/serialisation/flux_serialisable.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/serialisation/binary_formatter.h"
#include "base/tests/banc_formatter.h"

namespace tq {
namespace {

// A formatter that is not the binary one: it writes nothing.
class TFormatterMuet : public TCustomFormatter {
 public:
  using TCustomFormatter::TCustomFormatter;
// Each use becomes an override that answers 0 and leaves its reference parameter untouched.
#define TQ_MUET(...) int32_t __VA_ARGS__ override { return 0; }
  TQ_MUET(EcrireBooleen(bool)) TQ_MUET(LireBooleen(bool&)) TQ_MUET(EcrireCaractere(char))
  TQ_MUET(LireCaractere(char&)) TQ_MUET(EcrireShortInt(int8_t)) TQ_MUET(LireShortInt(int8_t&))
  TQ_MUET(EcrireSmallInt(int16_t)) TQ_MUET(LireSmallInt(int16_t&)) TQ_MUET(EcrireInteger(int32_t))
  TQ_MUET(LireInteger(int32_t&)) TQ_MUET(EcrireInt64(int64_t)) TQ_MUET(LireInt64(int64_t&))
  TQ_MUET(EcrireOctet(uint8_t)) TQ_MUET(LireOctet(uint8_t&)) TQ_MUET(EcrireWord(uint16_t))
  TQ_MUET(LireWord(uint16_t&)) TQ_MUET(EcrireCardinal(uint32_t)) TQ_MUET(LireCardinal(uint32_t&))
  TQ_MUET(EcrireDouble(double)) TQ_MUET(LireDouble(double&)) TQ_MUET(EcrireExtended(long double))
  TQ_MUET(LireExtended(long double&)) TQ_MUET(EcrireChaine(const std::string&))
  TQ_MUET(LireChaine(std::string&)) TQ_MUET(EcrireWideString(const std::u16string&))
  TQ_MUET(LireWideString(std::u16string&)) TQ_MUET(EcrireGuid(const TGUID&)) TQ_MUET(LireGuid(TGUID&))
  TQ_MUET(EcrireDebutBloc(const std::string&)) TQ_MUET(LireDebutBloc(std::string&))
  TQ_MUET(EcrireFinBloc()) TQ_MUET(LireFinBloc())
#undef TQ_MUET
};

TEST(FluxSerialisable, WrittenAsSizeThenBytesAndReadBackWhole) {
  // The explicit length keeps the zero in the middle of the text; the empty content must give the
  // four size bytes alone.
  for (const std::string& contenu : {std::string("abc\0def", 7), std::string()}) {
    Banc b;
    TFluxSerialisable source;
    source.Write(contenu.data(), static_cast<int32_t>(contenu.size()));
    source.Serialiser(b.f, TFSComplet::Format());
    std::string attendu(4, '\0');
    // The contents are short, so the low byte, which comes first, holds the whole size: 7 gives 07
    // 00 00 00.
    attendu[0] = static_cast<char>(contenu.size());
    EXPECT_EQ(b.flux->Contenu(), attendu + contenu);
    b.flux->SetPosition(0);
    TFluxSerialisable relu;
    relu.Deserialiser(b.f, TFSComplet::Format());
    EXPECT_EQ(relu.Contenu(), contenu);
    EXPECT_EQ(relu.Size(), static_cast<int64_t>(contenu.size()));
  }
}

TEST(FluxSerialisable, RecreatedFromItsMetaInformation) {
  Banc b;
  TFluxSerialisable source;
  source.Write("xyz", 3);
  b.f->EcrireObjet(&source, TFSComplet::Format());
  b.flux->SetPosition(0);
  // The reader hands the new object over to its caller, here to a unique_ptr.
  std::unique_ptr<TObject> relu(b.f->LireObjetNatif(TFSComplet::Format()));
  auto* flux = dynamic_cast<TFluxSerialisable*>(relu.get());
  ASSERT_NE(flux, nullptr);
  EXPECT_EQ(flux->Contenu(), "xyz");
}

TEST(FluxSerialisable, CountsNoReferenceAndNeedsTheBinaryFormatter) {
  TFluxSerialisable flux;
  // Both calls answer 1, so references never free this stream, which lives on the stack.
  EXPECT_EQ(flux._AddRef(), 1);
  EXPECT_EQ(flux._Release(), 1);
  EXPECT_TRUE(Interroger<IObjetSerialisable>(static_cast<IAvecMetaInfo*>(&flux)));
  flux.Write("a", 1);
  std::unique_ptr<TFormatterMuet> autre(Nouveau<TFormatterMuet>(new TMemoryStream, true));
  EXPECT_THROW(flux.Serialiser(autre.get(), TFSComplet::Format()), EIntfCastError);
  EXPECT_THROW(flux.Deserialiser(autre.get(), TFSComplet::Format()), EIntfCastError);
}

}  // namespace
}  // namespace tq

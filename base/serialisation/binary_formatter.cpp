/*
 * Turns typed values into bytes and back in three layers: the typed methods build a little-endian
 * image, EcrireValeur and LireValeur frame it, and EcrireOctets and LireOctets move it through
 * GetFlux. The sized variant overrides the middle layer to add a size, and GetFlux to send
 * transfers to the buffer of the open block. Strings and streams bypass the middle layer and carry
 * one raw Int32 size in both variants. No type is stored, so reads must follow the order and types
 * of the writes.
 */
#include "base/serialisation/binary_formatter.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/text/conversion.h"

namespace tq {

TQ_DECLARER_CLASSE(TBinaryFormatter);
TQ_DECLARER_CLASSE(TBinaryFormatterWithSize);

namespace {

// Streams at or above 2 GiB cannot be described by the Int32 sizes.
constexpr int64_t kTailleMaxFlux = int64_t(1) << 31;

[[noreturn]] void ErreurLecture() { throw EReadError(ChargerRessource(Flux_RS_ErreurLecture)); }
[[noreturn]] void ErreurEcriture() { throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture)); }

}  // namespace

// ---- raw bytes --------------------------------------------------------------

int32_t TBinaryFormatter::EcrireOctets(const void* buffer, int32_t n) {
  // A partial transfer counts as a failure and the position is not put back, so after -1 the
  // stream may stand inside the value.
  if (GetFlux()->Write(buffer, n) == n) return n;
  if (LeverExceptions()) ErreurEcriture();
  return -1;
}

int32_t TBinaryFormatter::LireOctets(void* buffer, int32_t n) {
  if (GetFlux()->Read(buffer, n) == n) return n;
  if (LeverExceptions()) ErreurLecture();
  return -1;
}

int32_t TBinaryFormatter::EcrireValeur(const void* buffer, int32_t taille) { return EcrireOctets(buffer, taille); }
int32_t TBinaryFormatter::LireValeur(void* buffer, int32_t taille) { return LireOctets(buffer, taille); }

// Makes a failure stick, so that a caller can add up several transfers and test once: 4 then 2
// gives 6, while 4 then -1 gives -1 and a further 2 leaves it at -1.
void TBinaryFormatter::CumulerTaille(int32_t& total, int32_t n) {
  if (total == -1) return;
  total = n == -1 ? -1 : total + n;
}

int64_t TBinaryFormatter::Reste() {
  TStream* f = GetFlux();
  int64_t reste = f->Size() - f->Position();
  // A position past the end counts as nothing left, so VerifierTaille refuses a positive size
  // there.
  return reste < 0 ? 0 : reste;
}

int32_t TBinaryFormatter::EcrireInt32Brut(int32_t v) {
  uint8_t o[4];
  for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  // Must not go through EcrireValeur: the sized variant's EcrireValeur calls this method and would
  // recurse without end.
  return EcrireOctets(o, 4);
}

int32_t TBinaryFormatter::LireInt32Brut(int32_t& v) {
  uint8_t o[4];
  int32_t n = LireOctets(o, 4);
  if (n >= 0) v = static_cast<int32_t>(uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24);
  return n;
}

void TBinaryFormatter::VerifierTaille(int64_t n) {
  // Raises whatever LeverExceptions says, since a wrong size leaves no known place to resume.
  // Callers check before they copy or skip: a size of 1000 with 100 bytes left stops here.
  if (n > Reste() || GetFlux()->Size() >= kTailleMaxFlux) ErreurLecture();
}

template <class T>
int32_t TBinaryFormatter::EcrireEntier(T v) {
  uint8_t o[sizeof(T)];
  using U = std::make_unsigned_t<T>;
  // The unsigned copy gives negative values a fixed image: an int16_t of -2 becomes 0xFFFE and
  // goes out as FE FF. The plain formatter answers 2; the sized one puts 02 00 00 00 in front and
  // answers 6.
  U u = static_cast<U>(v);
  for (size_t i = 0; i < sizeof(T); ++i) o[i] = static_cast<uint8_t>(u >> (8 * i));
  return EcrireValeur(o, sizeof(T));
}

template <class T>
int32_t TBinaryFormatter::LireEntier(T& v) {
  uint8_t o[sizeof(T)];
  int32_t n = LireValeur(o, sizeof(T));
  if (n < 0) return n;
  using U = std::make_unsigned_t<T>;
  U u = 0;
  // Rebuilds from the highest byte down: FE FF gives 0xFF, then 0xFFFE, which the cast turns back
  // into -2. Testing before the decrement lets the unsigned index stop after 0.
  for (size_t i = sizeof(T); i-- > 0;) u = static_cast<U>(u << 8 | o[i]);
  v = static_cast<T>(u);
  return n;
}

// ---- typed values -----------------------------------------------------------

int32_t TBinaryFormatter::EcrireCaractere(char v) { return EcrireValeur(&v, 1); }
int32_t TBinaryFormatter::LireCaractere(char& v) { return LireValeur(&v, 1); }
int32_t TBinaryFormatter::EcrireShortInt(int8_t v) { return EcrireValeur(&v, 1); }
int32_t TBinaryFormatter::LireShortInt(int8_t& v) { return LireValeur(&v, 1); }
int32_t TBinaryFormatter::EcrireSmallInt(int16_t v) { return EcrireEntier(v); }
int32_t TBinaryFormatter::LireSmallInt(int16_t& v) { return LireEntier(v); }
int32_t TBinaryFormatter::EcrireInteger(int32_t v) { return EcrireEntier(v); }
int32_t TBinaryFormatter::LireInteger(int32_t& v) { return LireEntier(v); }
int32_t TBinaryFormatter::EcrireInt64(int64_t v) { return EcrireEntier(v); }
int32_t TBinaryFormatter::LireInt64(int64_t& v) { return LireEntier(v); }
int32_t TBinaryFormatter::EcrireOctet(uint8_t v) { return EcrireValeur(&v, 1); }
int32_t TBinaryFormatter::LireOctet(uint8_t& v) { return LireValeur(&v, 1); }
int32_t TBinaryFormatter::EcrireWord(uint16_t v) { return EcrireEntier(v); }
int32_t TBinaryFormatter::LireWord(uint16_t& v) { return LireEntier(v); }
int32_t TBinaryFormatter::EcrireCardinal(uint32_t v) { return EcrireEntier(v); }
int32_t TBinaryFormatter::LireCardinal(uint32_t& v) { return LireEntier(v); }

int32_t TBinaryFormatter::EcrireBooleen(bool v) {
  uint8_t o = v ? 1 : 0;
  return EcrireValeur(&o, 1);
}

int32_t TBinaryFormatter::LireBooleen(bool& v) {
  uint8_t o = 0;
  int32_t n = LireValeur(&o, 1);
  // Any non-zero byte reads as true; a failed read leaves v as it was.
  if (n >= 0) v = o != 0;
  return n;
}

int32_t TBinaryFormatter::EcrireDouble(double v) {
  uint64_t bits;
  // Copies the bit pattern, so the double gets the byte order of the integer path without being
  // rounded.
  std::memcpy(&bits, &v, 8);
  return EcrireEntier(bits);
}

int32_t TBinaryFormatter::LireDouble(double& v) {
  uint64_t bits = 0;
  int32_t n = LireEntier(bits);
  if (n >= 0) std::memcpy(&v, &bits, 8);
  return n;
}

int32_t TBinaryFormatter::EcrireExtended(long double v) {
  uint8_t o[10];
  ExtendedVersOctets(v, o);
  return EcrireValeur(o, 10);
}

int32_t TBinaryFormatter::LireExtended(long double& v) {
  uint8_t o[10];
  int32_t n = LireValeur(o, 10);
  if (n >= 0) v = OctetsVersExtended(o);
  return n;
}

int32_t TBinaryFormatter::EcrireGuid(const TGUID& v) {
  uint8_t o[16];
  v.VersOctets(o);
  return EcrireValeur(o, 16);
}

int32_t TBinaryFormatter::LireGuid(TGUID& v) {
  uint8_t o[16];
  int32_t n = LireValeur(o, 16);
  if (n >= 0) v = TGUID::DepuisOctets(o);
  return n;
}

int32_t TBinaryFormatter::EcrireChaine(const std::string& v) {
  // Takes the stream path, so "AB" becomes 02 00 00 00 41 42 and answers 6 in both formatters.
  TStringStream s(v);
  return EcrireFlux(s);
}

int32_t TBinaryFormatter::LireChaine(std::string& v) {
  // Cleared first, so a failed read gives an empty string rather than the previous value.
  v.clear();
  TStringStream s;
  int32_t n = LireFlux(s);
  if (n >= 0) v = s.DataString();
  return n;
}

int32_t TBinaryFormatter::EcrireWideString(const std::u16string& v) { return EcrireChaine(Utf16VersUtf8(v)); }

int32_t TBinaryFormatter::LireWideString(std::u16string& v) {
  std::string utf8;
  int32_t n = LireChaine(utf8);
  v = Utf8VersUtf16(utf8);
  return n;
}

int32_t TBinaryFormatter::LireDebutBloc(std::string& nom) {
  nom.clear();
  return 0;
}

// ---- streams ----------------------------------------------------------------

int32_t TBinaryFormatter::EcrireFlux(TStream& source) {
  int64_t taille = source.Size();
  // Tested before the size goes out, so a refused source leaves nothing in the target. It raises
  // even without LeverExceptions.
  if (taille >= kTailleMaxFlux) ErreurEcriture();
  int32_t n = static_cast<int32_t>(taille);
  // The size of a stream is never size-prefixed itself.
  int32_t r = EcrireInt32Brut(n);
  if (r < 0 || n <= 0) return r;
  // The size covers the whole source, so the copy has to start at 0 wherever the caller left the
  // position.
  source.SetPosition(0);
  if (LeverExceptions()) {
    GetFlux()->CopyFrom(source, n);
    return 4 + n;
  }
  // A short write answers -1 as every other write does; network files
  // test the answer rather than catch.
  try {
    GetFlux()->CopyFrom(source, n);
  } catch (const EWriteError&) {
    return -1;
  }
  return 4 + n;
}

int32_t TBinaryFormatter::LireFlux(TStream& destination) {
  int32_t n = 0;
  int32_t r = LireInt32Brut(n);
  if (r < 0) return r;
  if (n <= 0) return 4;
  VerifierTaille(n);
  destination.CopyFrom(*GetFlux(), n);
  return 4 + n;
}

// ---- with size --------------------------------------------------------------

TBinaryFormatterWithSize::~TBinaryFormatterWithSize() = default;

TStream* TBinaryFormatterWithSize::GetFlux() {
  // Level 0 is the formatter's own stream and level k uses blocs_[k - 1]; at level 2, transfers go
  // to blocs_[1].
  return niveau_ > 0 ? blocs_[static_cast<size_t>(niveau_ - 1)].get() : FluxPropre();
}

int32_t TBinaryFormatterWithSize::EcrireValeur(const void* buffer, int32_t taille) {
  int32_t total = EcrireInt32Brut(taille);
  if (total != -1) CumulerTaille(total, EcrireOctets(buffer, taille));
  return total;
}

int32_t TBinaryFormatterWithSize::LireValeur(void* buffer, int32_t taille) {
  int32_t stockee = 0;
  int32_t total = LireInt32Brut(stockee);
  if (total == -1) return -1;
  // A negative size would move the reader backwards: the stream is damaged.
  if (stockee < 0) ErreurLecture();
  if (stockee == taille) {
    // The size is right but the value may still be cut short; CumulerTaille then turns the 4
    // already counted into -1.
    CumulerTaille(total, LireOctets(buffer, taille));
    return total;
  }
  if (LeverExceptions()) ErreurLecture();
  // Passes over the stored value so that the next read starts on the following one: an Int64 read
  // as an Integer has 8 stored, so eight bytes are skipped and the caller's variable stays
  // unchanged. The check comes first because the seek must not leave the stream.
  VerifierTaille(stockee);
  GetFlux()->Seek(stockee, soCurrent);
  return -1;
}

TMemoryStream& TBinaryFormatterWithSize::FluxDeBloc() {
  // Call before raising niveau_. blocs_ holds at least niveau_ buffers, so the one for the next
  // level is either already there or goes at the end. A reused buffer is cleared, or the tail of a
  // longer earlier block would remain.
  if (blocs_.size() == static_cast<size_t>(niveau_)) {
    blocs_.push_back(std::make_unique<TMemoryStream>());
  } else {
    blocs_[static_cast<size_t>(niveau_)]->Clear();
  }
  return *blocs_[static_cast<size_t>(niveau_)];
}

int32_t TBinaryFormatterWithSize::EcrireDebutBloc(const std::string&) {
  FluxDeBloc();
  ++niveau_;
  // Nothing has reached the parent yet; EcrireFinBloc answers the count for the whole block.
  return 0;
}

int32_t TBinaryFormatterWithSize::EcrireFinBloc() {
  if (niveau_ == 0) return -1;
  TStream* bloc = GetFlux();
  // Lowered before the write so that GetFlux answers the parent; otherwise the block would be
  // copied into itself. The buffer stays alive in blocs_. A block holding 6 bytes adds 10 to the
  // parent.
  --niveau_;
  return EcrireFlux(*bloc);
}

int32_t TBinaryFormatterWithSize::LireDebutBloc(std::string& nom) {
  nom.clear();
  TMemoryStream& bloc = FluxDeBloc();
  // niveau_ is not raised yet, so this reads from the parent and leaves it just after the block.
  // On -1 the block is not opened, and LireFinBloc must not be called for it.
  int32_t n = LireFlux(bloc);
  if (n != -1) {
    // The copy leaves the position at the end of the buffer.
    bloc.SetPosition(0);
    ++niveau_;
  }
  return n;
}

int32_t TBinaryFormatterWithSize::LireFinBloc() {
  if (niveau_ == 0) return -1;
  // Fields left unread go with the buffer; the parent already stands on the next value.
  --niveau_;
  return 0;
}

// ---- 80-bit extended --------------------------------------------------------

void ExtendedVersOctets(long double v, uint8_t out[10]) {
  uint64_t significande = 0;
  uint16_t exposant = 0;
  // signbit also catches -0.0, which a comparison with 0 would miss.
  bool negatif = std::signbit(v);
  long double a = std::fabs(v);
  if (std::isnan(v)) {
    exposant = 0x7FFF;
    significande = 0xC000000000000000ull;
  } else if (std::isinf(v)) {
    exposant = 0x7FFF;
    significande = 0x8000000000000000ull;
  } else if (a != 0) {
    int e = 0;
    long double m = std::frexp(a, &e);  // a = m * 2^e, 0.5 <= m < 1
    // frexp gives a fraction from 0.5 up to 1 where the format counts from 1 up to 2, hence the
    // -1. For 1.0, m is 0.5 and e is 1, so the exponent is 16383 and the significand 2^63.
    int biaise = e - 1 + 16383;
    if (biaise <= 0) {
      // Too small for a normal exponent: it stays 0 and the significand counts units of 2^-16445,
      // the scale OctetsVersExtended applies to exponent 0.
      significande = static_cast<uint64_t>(std::ldexp(a, 16382 + 63));
    } else {
      exposant = static_cast<uint16_t>(biaise);
      significande = static_cast<uint64_t>(std::ldexp(m, 64));
    }
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(significande >> (8 * i));
  uint16_t se = static_cast<uint16_t>(exposant | (negatif ? 0x8000 : 0));
  out[8] = static_cast<uint8_t>(se);
  out[9] = static_cast<uint8_t>(se >> 8);
}

long double OctetsVersExtended(const uint8_t in[10]) {
  uint64_t significande = 0;
  for (int i = 7; i >= 0; --i) significande = significande << 8 | in[i];
  uint16_t se = static_cast<uint16_t>(in[8] | in[9] << 8);
  bool negatif = se & 0x8000;
  int exposant = se & 0x7FFF;
  long double v;
  if (exposant == 0x7FFF) {
    // The shift drops the explicit integer bit; a zero fraction means infinity, any other a NaN.
    v = (significande << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                 : std::numeric_limits<long double>::quiet_NaN();
  } else if (exposant == 0) {
    v = std::ldexp(static_cast<long double>(significande), -16382 - 63);
  } else {
    // For 1.0 the significand 2^63 is scaled by 16383 - 16383 - 63 = -63, which gives 1 again.
    v = std::ldexp(static_cast<long double>(significande), exposant - 16383 - 63);
  }
  return negatif ? -v : v;
}

}  // namespace tq

// TBinaryFormatter: the one byte encoding of the system. Every value is its
// little-endian image; strings, classes and streams are an Int32 size and
// their bytes. TBinaryFormatterWithSize puts the 4-byte size before every
// fixed-size value (checked on reading) and writes blocks as sized streams,
// so that a reader that knows fewer fields still lands on the next value.
//
// Every operation answers the bytes moved, or -1 on a short transfer unless
// LeverExceptions is set (then EReadError / EWriteError). Sizes that the
// stream cannot hold, and streams of 2 GiB or more, raise EReadError: a
// damaged stream is never read on out of step.
#pragma once

#include <memory>
#include <vector>

#include "base/serialisation/custom_formatter.h"

namespace tq {

class TBinaryFormatter;

struct IBinaryFormatter : virtual IFormatter {
  static constexpr TGUID IID = TGUID::Lire("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");
  virtual int32_t EcrireValeur(const void* buffer, int32_t taille) = 0;
  virtual int32_t LireValeur(void* buffer, int32_t taille) = 0;
  virtual int32_t EcrireFlux(TStream& source) = 0;
  virtual int32_t LireFlux(TStream& destination) = 0;
};

class TBinaryFormatter : public TCustomFormatter, public virtual IBinaryFormatter {
 public:
  TQ_CLASSE_FORMATTER(TBinaryFormatter, TCustomFormatter)
  TQ_INTERFACES(TCustomFormatter, IBinaryFormatter)
  using TCustomFormatter::TCustomFormatter;

  virtual int32_t EcrireOctets(const void* buffer, int32_t n);
  virtual int32_t LireOctets(void* buffer, int32_t n);
  int32_t EcrireValeur(const void* buffer, int32_t taille) override;
  int32_t LireValeur(void* buffer, int32_t taille) override;
  // The whole source from its first byte, after its Int32 size.
  int32_t EcrireFlux(TStream& source) override;
  // Appends the stored bytes at the destination's position.
  int32_t LireFlux(TStream& destination) override;

  // total += n; a count of -1 makes the total -1.
  static void CumulerTaille(int32_t& total, int32_t n);

  int32_t EcrireBooleen(bool v) override;
  int32_t LireBooleen(bool& v) override;
  int32_t EcrireCaractere(char v) override;
  int32_t LireCaractere(char& v) override;
  int32_t EcrireShortInt(int8_t v) override;
  int32_t LireShortInt(int8_t& v) override;
  int32_t EcrireSmallInt(int16_t v) override;
  int32_t LireSmallInt(int16_t& v) override;
  int32_t EcrireInteger(int32_t v) override;
  int32_t LireInteger(int32_t& v) override;
  int32_t EcrireInt64(int64_t v) override;
  int32_t LireInt64(int64_t& v) override;
  int32_t EcrireOctet(uint8_t v) override;
  int32_t LireOctet(uint8_t& v) override;
  int32_t EcrireWord(uint16_t v) override;
  int32_t LireWord(uint16_t& v) override;
  int32_t EcrireCardinal(uint32_t v) override;
  int32_t LireCardinal(uint32_t& v) override;
  int32_t EcrireDouble(double v) override;
  int32_t LireDouble(double& v) override;
  int32_t EcrireExtended(long double v) override;
  int32_t LireExtended(long double& v) override;
  int32_t EcrireChaine(const std::string& v) override;
  int32_t LireChaine(std::string& v) override;
  // As UTF-8, counted in UTF-8 bytes.
  int32_t EcrireWideString(const std::u16string& v) override;
  int32_t LireWideString(std::u16string& v) override;
  int32_t EcrireGuid(const TGUID& v) override;
  int32_t LireGuid(TGUID& v) override;
  // Blocks are written inline: nothing is written for them.
  int32_t EcrireDebutBloc(const std::string& nom) override { return 0; }
  int32_t LireDebutBloc(std::string& nom) override;
  int32_t EcrireFinBloc() override { return 0; }
  int32_t LireFinBloc() override { return 0; }

 protected:
  // Bytes left between the position and the end of the stream read from.
  int64_t Reste();
  // A 4-byte size written or read as raw bytes (never size-prefixed).
  int32_t EcrireInt32Brut(int32_t v);
  int32_t LireInt32Brut(int32_t& v);
  // Raises EReadError when a stored size n cannot be in what remains.
  void VerifierTaille(int64_t n);

 private:
  template <class T>
  int32_t EcrireEntier(T v);
  template <class T>
  int32_t LireEntier(T& v);
};

class TBinaryFormatterWithSize : public TBinaryFormatter {
 public:
  TQ_CLASSE_FORMATTER(TBinaryFormatterWithSize, TBinaryFormatter)
  using TBinaryFormatter::TBinaryFormatter;
  ~TBinaryFormatterWithSize() override;

  // The buffer of the innermost open block, else the formatter's stream.
  TStream* GetFlux() override;
  int32_t GetTailleEnTeteValeur() override { return 4; }
  int32_t EcrireValeur(const void* buffer, int32_t taille) override;
  // A stored size other than taille skips the stored value and answers -1
  // (EReadError with LeverExceptions); a negative one is a damaged stream.
  int32_t LireValeur(void* buffer, int32_t taille) override;
  int32_t EcrireDebutBloc(const std::string& nom) override;
  int32_t LireDebutBloc(std::string& nom) override;
  int32_t EcrireFinBloc() override;
  int32_t LireFinBloc() override;

  int32_t NiveauBloc() const { return niveau_; }

 private:
  TMemoryStream& FluxDeBloc();

  // One buffer per nesting level, reused from block to block.
  std::vector<std::unique_ptr<TMemoryStream>> blocs_;
  int32_t niveau_ = 0;
};

// The 10 bytes of an 80-bit extended value (64-bit significand, then sign and
// exponent), from and to the widest floating type of the machine.
void ExtendedVersOctets(long double v, uint8_t out[10]);
long double OctetsVersExtended(const uint8_t in[10]);

}  // namespace tq

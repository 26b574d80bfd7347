// IFormatter: the one interface through which every value and object leaves
// memory or comes back (network orders, base files, settings streams), with
// one write and one read per value type and four operations for whole
// objects. The byte encoding belongs to the concrete formatters (the binary
// formatter and its descendants, over TCustomFormatter).
//
// An object on a stream is its meta-information name as a string, or "NIL",
// then what the serialisation format writes of it. A format is a class whose
// one constant instance is passed as TClasseFormat (TFSComplet::Format()...).
//
// Typed operations answer the bytes moved, or -1 on a short transfer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/core/interface.h"
#include "base/core/objet.h"

namespace tq {

class TStream;
struct IFormatter;
struct TypeDureeStockee;

// A serialisation format: decides what part of an object is written. Never
// created by its users: each format class has one constant instance.
class TCustomFormatSerialisation : public TObject {
 public:
  TQ_CLASSE(TCustomFormatSerialisation, TObject)
  virtual void EcrireObjet(IInterface* objet, IFormatter* formatter) const = 0;
  virtual void LireObjet(IInterface* objet, IFormatter* formatter) const = 0;
  // LireObjet with the object's basic interface (nothing when it has none).
  void LireDansObjet(TObject* objet, IFormatter* formatter) const;
};
using TClasseFormat = const TCustomFormatSerialisation*;

// The whole state of an object, by IObjetSerialisable.
class TFSComplet : public TCustomFormatSerialisation {
 public:
  TQ_CLASSE(TFSComplet, TCustomFormatSerialisation)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// For a typed parameter (IParametre) only its value; the whole state otherwise.
class TFSElements : public TFSComplet {
 public:
  TQ_CLASSE(TFSElements, TFSComplet)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// A typed parameter as TFSElements sees it.
struct IParametre : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{AAFF827C-3801-422D-9B48-C8EE525F3E50}");
  virtual void SerialiserValeur(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void DeserialiserValeur(IFormatter* formatter, TClasseFormat format) = 0;
};

// A stream that cannot be read as written: an unknown or ambiguous name, a
// name whose class cannot be created or is not allowed there, objects nested
// too deep. Nothing half-read is left behind.
class EFluxEndommage : public Exception {
 public:
  using Exception::Exception;
};

// Objects read from a stream nest at most this deep.
inline constexpr int kProfondeurMaxObjets = 64;

struct IFormatter : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

  // None writes "NIL". An object must answer IAvecMetaInfo (else Exception,
  // nothing written); a free-at-zero object must be referenced by the caller,
  // since the queries made on it count.
  virtual void EcrireObjet(IInterface* objet, TClasseFormat format) = 0;
  // The object's basic interface, none for "NIL". The object is not counted
  // as owned by the reference (free-at-zero clear): the caller frees it.
  virtual Ref<IInterface> LireObjet(TClasseFormat format) = 0;
  virtual void EcrireObjetNatif(TObject* objet, TClasseFormat format) = 0;
  // A new object (the caller owns it), or none for "NIL".
  virtual TObject* LireObjetNatif(TClasseFormat format) = 0;

  virtual int32_t EcrireBooleen(bool v) = 0;
  virtual int32_t LireBooleen(bool& v) = 0;
  virtual int32_t EcrireCaractere(char v) = 0;
  virtual int32_t LireCaractere(char& v) = 0;
  virtual int32_t EcrireShortInt(int8_t v) = 0;
  virtual int32_t LireShortInt(int8_t& v) = 0;
  virtual int32_t EcrireSmallInt(int16_t v) = 0;
  virtual int32_t LireSmallInt(int16_t& v) = 0;
  virtual int32_t EcrireInteger(int32_t v) = 0;
  virtual int32_t LireInteger(int32_t& v) = 0;
  virtual int32_t EcrireInt64(int64_t v) = 0;
  virtual int32_t LireInt64(int64_t& v) = 0;
  virtual int32_t EcrireOctet(uint8_t v) = 0;
  virtual int32_t LireOctet(uint8_t& v) = 0;
  virtual int32_t EcrireWord(uint16_t v) = 0;
  virtual int32_t LireWord(uint16_t& v) = 0;
  virtual int32_t EcrireCardinal(uint32_t v) = 0;
  virtual int32_t LireCardinal(uint32_t& v) = 0;
  virtual int32_t EcrireDouble(double v) = 0;
  virtual int32_t LireDouble(double& v) = 0;
  // 80-bit extended precision (x87 long double).
  virtual int32_t EcrireExtended(long double v) = 0;
  virtual int32_t LireExtended(long double& v) = 0;
  // 8-bit strings (code page 1252).
  virtual int32_t EcrireChaine(const std::string& v) = 0;
  virtual int32_t LireChaine(std::string& v) = 0;
  virtual int32_t EcrireWideString(const std::u16string& v) = 0;
  virtual int32_t LireWideString(std::u16string& v) = 0;
  virtual int32_t EcrireClasse(TClasse v) = 0;
  virtual int32_t LireClasse(TClasse& v) = 0;
  virtual int32_t EcrireGuid(const TGUID& v) = 0;
  virtual int32_t LireGuid(TGUID& v) = 0;
  // Nested blocks; the name is not written by every formatter.
  virtual int32_t EcrireDebutBloc(const std::string& nom) = 0;
  virtual int32_t LireDebutBloc(std::string& nom) = 0;
  virtual int32_t EcrireFinBloc() = 0;
  virtual int32_t LireFinBloc() = 0;

  virtual TStream* GetFlux() = 0;

  // Which classes the object reads create: none until someone says. The
  // outermost reader sets the allowed roots (a class is allowed when it
  // derives from one); a container narrows them for the objects read inside
  // it to what it holds, and widens back when done (TRestrictionClasses). A
  // class must be allowed by every list given; with no list at all, nothing
  // is created.
  virtual void SetClassesPermises(std::vector<TClasse> racines) = 0;
  virtual void RestreindreClasses(std::vector<TClasse> racines) = 0;
  virtual void RetablirClasses() = 0;
};

// Narrows the classes of the objects read through formatter for its lifetime.
class TRestrictionClasses {
 public:
  TRestrictionClasses(IFormatter* formatter, std::vector<TClasse> racines) : formatter_(formatter) {
    formatter_->RestreindreClasses(std::move(racines));
  }
  ~TRestrictionClasses() { formatter_->RetablirClasses(); }
  TRestrictionClasses(const TRestrictionClasses&) = delete;
  TRestrictionClasses& operator=(const TRestrictionClasses&) = delete;

 private:
  IFormatter* formatter_;
};

// For the readers of counts: the bytes left in the stream that formatter
// reads from (0 when it has none).
int64_t OctetsRestants(IFormatter* formatter);
// A typed read that answered -1 (a short stream) raises EReadError.
void VerifierLecture(int32_t lus);

// On a stream a duration is its value alone, as a Double. Both answer the
// formatter's count (-1 on a short transfer, d then unchanged).
int32_t EcrireDuree(IFormatter* formatter, const TypeDureeStockee& d);
int32_t LireDuree(IFormatter* formatter, TypeDureeStockee& d);

// The hook to which the units of the library report their initialisation and
// finalisation ("Initialisation du module X."); it does nothing with the text.
void TracerMessageModule(const std::string& texte);

}  // namespace tq

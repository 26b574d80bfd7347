// TResultatParCode: a result named by a module code (0: no error), an error
// code within the module and the number of the processing that failed,
// with the table of messages of the known codes. A coded result with module
// 0, the number 4294967295 and children is a plain container of coded
// results. TExceptionResultatParCode is the exception that carries one.
#pragma once

#include <cstdint>
#include <string>

#include "base/resultats/resultat.h"

namespace tq {

class TResultatParCode;

struct IResultatParCode : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{E293B162-A9CA-4573-9636-2594E6819720}");
  virtual uint32_t GetModule() = 0;
  virtual uint32_t GetNumero() = 0;
  virtual uint32_t GetCode() = 0;
  virtual uint32_t GetCodeSansErreur() = 0;
  virtual bool EstCodeConnu() = 0;
  virtual bool EstCodeEtendu() = 0;
  virtual bool EstRegroupement() = 0;
  // One line per result, each child's two "-" further in.
  virtual std::string TexteTrace(int32_t retrait, bool sortieDebogueur) = 0;
  virtual std::string GetMessage() = 0;
  virtual TResultatParCode* GetObjet() = 0;
};

class TResultatParCode : public TResultat, public virtual IResultatParCode {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatParCode, TResultat)
  TQ_INTERFACES(TResultat, IResultatParCode)
  TQ_PROPRIETES_PUBLIEES(TResultat, Publier<uint32_t>("Code", 0), Publier<uint32_t>("CodeSecondaire", 1),
                         Publier<uint32_t>("Numero", 2))
  using TResultat::TResultat;

  // A temporary coded result.
  static TResultatParCode* Create(uint32_t module, uint32_t code, uint32_t numero);

  uint32_t Code() const { return GetCardinal(0); }
  void SetCode(uint32_t v) { SetCardinal(0, v); }
  uint32_t CodeSecondaire() const { return GetCardinal(1); }
  void SetCodeSecondaire(uint32_t v) { SetCardinal(1, v); }
  uint32_t Numero() const { return GetCardinal(2); }
  void SetNumero(uint32_t v) { SetCardinal(2, v); }
  // The result of module 1, whose message it gives; not written to streams.
  void SetResultatEnveloppe(IResultat* r) { enveloppe_ = Ref<IResultat>(r); }

  uint32_t GetModule() override;
  uint32_t GetNumero() override { return Numero(); }
  uint32_t GetCode() override { return CodeSecondaire(); }
  uint32_t GetCodeSansErreur() override;
  bool EstCodeConnu() override { return CodeSecondaire() >= 1 && CodeSecondaire() <= 139; }
  bool EstCodeEtendu() override { return CodeSecondaire() > 139; }
  bool EstRegroupement() override;
  std::string TexteTrace(int32_t retrait, bool sortieDebogueur) override;
  std::string GetMessage() override;
  TResultatParCode* GetObjet() override { return this; }

  // Module other than 0, or at least one child.
  bool EstErreur() override;
  // Raises TExceptionResultatParCode only when it is an error.
  void Declencher() override;

 private:
  Ref<IResultat> enveloppe_;
};

// The message of a known code (1 to 139); empty for a code without text.
std::string MessageCodeConnu(uint32_t code);

struct IExceptionResultatParCode : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{5A50F28E-6841-4858-A813-D02405ED1A5F}");
  virtual TResultatParCode* GetObjetResultat() = 0;
};

class TExceptionResultatParCode : public EResultat, public virtual IExceptionResultatParCode {
 public:
  TQ_EXCEPTION_SERIALISABLE(TExceptionResultatParCode, EResultat)
  using EResultat::EResultat;
  int32_t QueryInterface(const TGUID& iid, void** out) override;
  // None when the carried result is not a coded result.
  TResultatParCode* GetObjetResultat() override;
};

}  // namespace tq

// Compression of answer bodies: the compressors in registration order, and
// the choice by the request's Accept-Encoding and User-Agent. Off until the
// manager is made active.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/objet_interfacable.h"

namespace tq {

class TWzConnexionHttp;
class TReponseHttp;
class TDeflateur;

struct ICompresseurHttp : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{0E7B2C4D-91A5-4F63-8D2E-6A3F1B7C5D90}");
  // encodage as the client wrote it.
  virtual bool AccepteAgent(std::string_view encodage, std::string_view agent) = 0;
  // Raises, leaving corps as it was, when it cannot compress.
  virtual void Compresser(std::string& corps) = 0;
};

// "deflate" (exactly) as raw deflate data, level 1, memory level 9; never
// for MSIE 6.0, nor for Safari with Version/4.
class TZCompresseurHttp : public TObjetInterfacable, public virtual ICompresseurHttp {
 public:
  TQ_CLASSE(TZCompresseurHttp, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ICompresseurHttp)
  TZCompresseurHttp();
  ~TZCompresseurHttp() override;
  bool AccepteAgent(std::string_view encodage, std::string_view agent) override;
  void Compresser(std::string& corps) override;

 private:
  std::unique_ptr<TDeflateur> deflateur_;  // kept: spares zlib's set-up per answer
};

struct TFormatCompressionHttp {
  std::string Nom;
  double Qualite = 1;
};

// Items of quality 0 or less (or an unreadable one) dropped, the others by
// descending quality, in order of appearance among equals.
std::vector<TFormatCompressionHttp> LireFormatsCompression(std::string_view acceptEncoding);

class TGestionnaireCompresseursHttp {
 public:
  void Ajouter(Ref<ICompresseurHttp> c);
  bool Actif() const { return actif_; }
  void SetActif(bool v) { actif_ = v; }
  // Compresses the answer's body in place with the first compressor that
  // takes the first acceptable encoding; encodage is then that encoding as
  // the client wrote it.
  bool ChoisirCompresseur(TReponseHttp& r, TWzConnexionHttp& c, std::string& encodage);

 private:
  std::vector<Ref<ICompresseurHttp>> compresseurs_;
  bool actif_ = false;
};

}  // namespace tq

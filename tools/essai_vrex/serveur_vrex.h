// TServeurEssaiVrex: the service's twelve ports over HTTP, the scaffolding on
// which the web-service host's handlers are built. A SOAP call goes through
// the version check of its action and the conversions of its version: the
// action without its version and the converted body go to the invoker, and
// its answer back through the answer's conversion (the reduction to base
// types with typesSimples).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "soap/compatibilite/compatibilite_vrex.h"
#include "tools/essai_soap/serveur_essai.h"

namespace tq {

class TServeurEssaiVrex : public TServeurEssaiSoap {
 public:
  // description: the encoded text as stored (VrexDocumentWSDL).
  TServeurEssaiVrex(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                    std::string identification, bool typesSimples);

 protected:
  void AppelerSoap(std::string_view soapAction, std::string_view corps, std::string& reponse) override;

 private:
  std::unique_ptr<TCompatibiliteVrexTq> compatibilite_;
  std::string requete_, brute_;  // reused from call to call
};

}  // namespace tq

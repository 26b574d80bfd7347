// TServeurEssaiVrex: the service's twelve ports over HTTP, served by the
// host's own server and handlers: any POST is a SOAP call through the
// version check and the conversions of its action (the reduction to base
// types with typesSimples), after the Basic check when credentials are
// given; GET /wsdl answers the description at the request's host.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/http/serveur_wz_http.h"
#include "platform/soap/invocateur_soap.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "tools/essai_soap/serveur_essai.h"  // the programme's start, stop and credentials

namespace tq {

class TServeurEssaiVrex : public TWzServeurHttp {
 public:
  // description: the encoded text as stored (VrexDocumentWSDL), which the
  // program must also hold as that resource. identification: the expected
  // Authorization value ("Basic ..."); empty, every call is let in.
  TServeurEssaiVrex(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                    std::string identification, bool typesSimples);

 private:
  TRegistreInvocables invocables_;
  TRegistreTypes types_;
  std::unique_ptr<TInvocateurSoap> invocateur_;
  std::unique_ptr<TCompatibiliteVrexTq> compatibilite_;
  std::string identification_;
};

}  // namespace tq

// TServeurEssaiSoap: SOAP ports over HTTP, as the web-service host serves
// its own: the sample ports by default, or those another registration gives.
// Any POST is a SOAP call (after the Basic check when credentials are set),
// answered "text/xml; charset=ISO-8859-1" with status 200 and Connection:
// close, a failure as the SOAP fault document; GET /wsdl answers the
// description with "{RequestHost}" replaced by the request's Host (or the
// local address and port).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/serveur_http.h"
#include "platform/soap/invocateur_soap.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

// Fills the registries with the ports served, in the encoding and with the
// invoke options given (32 encoded, 34 literal).
using TEnregistrementPortsSoap =
    std::function<void(TRegistreInvocables&, TRegistreTypes&, const std::string& encodage, TOptionsInvocation)>;

class TServeurEssaiSoap : public TServeurHttp {
 public:
  // description: the encoded text as stored, "{DateCopyright}" still in it;
  // the literal form is derived from it. identification: the Authorization
  // value expected ("Basic ..."), empty for none; royaume: the realm of the
  // 401 challenge; espaceDescription: the description's target namespace,
  // where some clients write the operation element.
  TServeurEssaiSoap(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                    std::string identification);
  TServeurEssaiSoap(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                    std::string identification, const TEnregistrementPortsSoap& enregistrer, std::string royaume,
                    std::string espaceDescription);

  void TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterDonneesPost(TConnexionHttp& c) override;

 protected:
  // One call: soapAction is the header's value as received. Here the action,
  // trimmed and unquoted, goes to the invoker with the body. An exception
  // becomes the fault document.
  virtual void AppelerSoap(std::string_view soapAction, std::string_view corps, std::string& reponse);
  TInvocateurSoap& Invocateur() { return invocateur_; }

 private:
  TRegistreInvocables invocables_;
  TRegistreTypes types_;
  TInvocateurSoap invocateur_;
  std::vector<std::string> morceaux_;  // the description between its "{RequestHost}"
  std::string schema_;                 // the SOAP encoding's, which it imports
  std::string identification_;
  std::string defi_;  // the WWW-Authenticate line of a 401
};

// The description served: the first "{DateCopyright}" removed and, for the
// literal form, every encodingStyle of the SOAP encoding with the CR LF and
// 19 blanks after it removed, then use="encoded" made use="literal".
std::string DescriptionServie(std::string_view stockee, bool litteral);

// Starts the server, prints "listening on 127.0.0.1:PORT", serves until
// SIGTERM or SIGINT, then stops it: the program's exit status (1 when it
// cannot start, with the reason after programme on the error output).
int ServirJusquAuSignal(TServeurHttp& serveur, const char* programme);

// "Basic " and the Base64 form of the first line of the file ("user:password").
// Exception when the file cannot be read, is readable by others than its
// owner, or holds no line.
std::string LireIdentificationBasic(const std::string& chemin);

}  // namespace tq

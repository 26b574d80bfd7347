// The SOAP handler: every POST, whatever its path, is a SOAP call. Its
// action's version chooses the conversions of the message; the converted
// request goes to the invoker and its answer back through the conversion.
// A failure at any step is answered as the SOAP fault document. Every
// answer is 200 "text/xml" in ISO-8859-1 and closes the connection.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/http/traitement_requete_http.h"

namespace tq {

class TInvocateurSoap;
class TCompatibiliteVrex;

// The processing of one SOAP call that both servers share: the filter of
// the action's version, the request converted, the invoker called with the
// action, the answer converted back. apresAppel runs once the invoker has
// returned or failed, and also when a step before it failed. Any failure
// gives the SOAP fault document. The buffers are reused from call to call;
// the answer is in reponse.
struct TTamponsSoap {
  std::string requete, brute, reponse;
};
void TraiterAppelSoap(TInvocateurSoap& invocateur, TCompatibiliteVrex& convertisseur, std::string_view corps,
                      const std::string& action, const std::string& version, TTamponsSoap& tampons,
                      const std::function<void()>& apresAppel = {});

class TTraitementRequeteSoap : public TTraitementRequeteHttp {
 public:
  // Neither is owned; both must outlive the handler.
  TTraitementRequeteSoap(TInvocateurSoap& invocateur, TCompatibiliteVrex& convertisseur)
      : invocateur_(invocateur), convertisseur_(convertisseur) {}

  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;

 private:
  TInvocateurSoap& invocateur_;
  TCompatibiliteVrex& convertisseur_;
  TTamponsSoap tampons_;
};

// The class the SOAP front installs: the caller's Basic credentials first.
class TTraitementRequeteSoapServiceWeb : public TTraitementRequeteSoap {
 public:
  // The expected Authorization value ("Basic " and the Base64 of the
  // server's own login), asked at each request: empty before that login,
  // and then every request is refused.
  using TSourceAutorisation = std::function<std::string()>;

  TTraitementRequeteSoapServiceWeb(TInvocateurSoap& invocateur, TCompatibiliteVrex& convertisseur,
                                   TSourceAutorisation autorisation)
      : TTraitementRequeteSoap(invocateur, convertisseur), autorisation_(std::move(autorisation)) {}

  static constexpr std::string_view kDefi = "Basic Realm=TqVrex";

  // None or empty: 401 with the challenge; any other than the expected
  // value, byte for byte: 403.
  bool VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;

  // Equal bytes, in a time that depends on the lengths only.
  static bool EgauxTempsConstant(std::string_view a, std::string_view b);

 private:
  TSourceAutorisation autorisation_;
};

}  // namespace tq

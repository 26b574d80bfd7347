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

class TTraitementRequeteSoap : public TTraitementRequeteHttp {
 public:
  // Neither is owned; both must outlive the handler.
  TTraitementRequeteSoap(TInvocateurSoap& invocateur, TCompatibiliteVrex& convertisseur)
      : invocateur_(invocateur), convertisseur_(convertisseur) {}

  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;

 private:
  TInvocateurSoap& invocateur_;
  TCompatibiliteVrex& convertisseur_;
  std::string requete_, brute_, reponse_;  // reused from call to call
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

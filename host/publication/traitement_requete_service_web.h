// The handlers that answer GET and HEAD with texts compiled into the
// program: the home page, the manual, the page of calls, the service
// description and the schema it imports. Each text is loaded once, its
// first "{DateCopyright}" removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/http/traitement_requete_http.h"

namespace tq {

class TTraitementRequeteServiceWebRessource : public TTraitementRequeteServiceWeb {
 public:
  // EResNotFound when the program holds no resource of that name.
  explicit TTraitementRequeteServiceWebRessource(std::string_view nomRessource);
  // The text, 200 "text/html" in "ISO-8859-1".
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;

  const std::string& Texte() const { return texte_; }
  // The resource's bytes without their first "{DateCopyright}".
  static std::string ChargerRessource(std::string_view nom);

 protected:
  std::string texte_;
};

class TTraitementRequeteAccueilServiceWeb : public TTraitementRequeteServiceWebRessource {
 public:
  TTraitementRequeteAccueilServiceWeb() : TTraitementRequeteServiceWebRessource("VrexPageDAccueil") {}
};

class TTraitementRequeteAideServiceWeb : public TTraitementRequeteServiceWebRessource {
 public:
  TTraitementRequeteAideServiceWeb() : TTraitementRequeteServiceWebRessource("VrexAideEnLigne") {}
};

class TTraitementRequetePrimitiveServiceWeb : public TTraitementRequeteServiceWebRessource {
 public:
  TTraitementRequetePrimitiveServiceWeb() : TTraitementRequeteServiceWebRessource("VrexPrimitive") {}
};

// The schema of the SOAP encoding, which the description imports from
// beside itself (kCheminSchemaEncodageSoap): "text/xml" in "iso-8859-1".
class TTraitementRequeteSchemaServiceWeb : public TTraitementRequeteServiceWebRessource {
 public:
  TTraitementRequeteSchemaServiceWeb();
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;
};

// The service description, encoded or literal, each "{RequestHost}" of its
// addresses replaced by the host the client named.
class TTraitementRequeteWsdlServiceWeb : public TTraitementRequeteServiceWebRessource {
 public:
  TTraitementRequeteWsdlServiceWeb();

  // Which description is served; the encoded one at creation.
  void UtiliserEncode();
  void UtiliserLitteral();
  bool Litteral() const { return litteral_; }
  const std::string& DescriptionEncodee() const { return texte_; }
  const std::string& DescriptionLitteraleServie() const { return litterale_; }

  // "text/xml" in "iso-8859-1", the connection closed after it.
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;

  // The request's Host when it is host[:port] (a name, an IPv4 address or a
  // bracketed IPv6 address, at most 255 bytes); otherwise the connection's
  // local address and port, so that no caller writes into the description.
  static std::string TexteHote(std::string_view host, const std::string& adresseLocale, uint16_t portLocal);
  // The description served, each "{RequestHost}" replaced by hote: views of
  // the description between copies of hote.
  void AjouterDescriptionServie(TCorpsHttp& corps, const std::string& hote) const;

 private:
  // The text cut at each "{RequestHost}".
  static std::vector<std::string_view> Morceaux(const std::string& texte);

  std::string litterale_;
  std::vector<std::string_view> morceauxEncode_, morceauxLitteral_;
  bool litteral_ = false;
};

}  // namespace tq

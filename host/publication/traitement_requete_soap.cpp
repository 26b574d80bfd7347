#include "host/publication/traitement_requete_soap.h"

#include <exception>

#include "host/http/outils_http.h"
#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"
#include "platform/soap/invocateur_soap.h"
#include "platform/soap/remotable_exception.h"
#include "soap/compatibilite/compatibilite_vrex.h"

namespace tq {

void TTraitementRequeteSoap::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  try {
    std::string_view corps = c.Corps();
    corps = corps.substr(0, corps.find('\0'));
    std::string action, version;
    convertisseur_.AnalyserSOAPAction(c.Requete().Valeur("SOAPAction"), action, version);
    const TypeFiltreMessagesVrex filtre = convertisseur_.GetFiltre(version);
    convertisseur_.ConvertirRequete(corps, requete_, filtre);
    invocateur_.Invoquer(action, requete_, brute_);
    convertisseur_.ConvertirReponse(brute_, reponse_, filtre);
    r.Corps = reponse_;
  } catch (const std::exception& e) {
    r.Corps = DocumentFauteSoap(e.what());
  }
  flags = hgWillSendMySelf;
  r.TypeContenu = "text/xml";
  r.Connexion = "close";
  r.ProxyConnexion = "close";
}

bool TTraitementRequeteSoapServiceWeb::EgauxTempsConstant(std::string_view a, std::string_view b) {
  unsigned char difference = a.size() == b.size() ? 0 : 1;
  const size_t n = a.size() < b.size() ? b.size() : a.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= x ^ y;
  }
  return difference == 0;
}

bool TTraitementRequeteSoapServiceWeb::VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  if (!TTraitementRequeteSoap::VerifierAcces(c, flags, r)) return false;
  std::string_view recue = ElaguerHttp(c.Requete().Valeur("Authorization"));
  if (recue.empty()) {
    r.DefinirNonAutorise(kDefi);
    flags = hgWillSendMySelf;
    return false;
  }
  const std::string attendue = autorisation_ ? autorisation_() : std::string();
  if (attendue.empty() || !EgauxTempsConstant(recue, attendue)) {
    r.DefinirInterdit();
    flags = hgWillSendMySelf;
    return false;
  }
  return true;
}

}  // namespace tq

/*
 * Turns the body of a POST into a SOAP answer and decides beforehand who may call. The action and
 * version come from the SOAPAction header; the body then passes through three buffers in turn, the
 * converted request, the invoker's raw answer and the converted answer. A std::exception on the
 * way becomes a fault document in the same response. The buffers belong to the handler and are
 * overwritten by the next call.
 */
#include "host/publication/traitement_requete_soap.h"

#include <exception>

#include "host/http/outils_http.h"
#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"
#include "platform/soap/invocateur_soap.h"
#include "platform/soap/remotable_exception.h"
#include "soap/compatibilite/compatibilite_vrex.h"

namespace tq {

void TraiterAppelSoap(TInvocateurSoap& invocateur, TCompatibiliteVrex& convertisseur, std::string_view corps,
                      const std::string& action, const std::string& version, TTamponsSoap& t,
                      const std::function<void()>& apresAppel) {
  bool appele = false;
  // The flag is set before the callback runs: if apresAppel throws, the catch below calls finAppel
  // again and must not run it twice.
  auto finAppel = [&] {
    if (appele) return;
    appele = true;
    if (apresAppel) apresAppel();
  };
  try {
    const TypeFiltreMessagesVrex filtre = convertisseur.GetFiltre(version);
    convertisseur.ConvertirRequete(corps, t.requete, filtre);
    try {
      invocateur.Invoquer(action, t.requete, t.brute);
    } catch (...) {
      // The outer catch sees std::exception only. An exception of another type leaves the
      // function, and this call is what runs apresAppel for it.
      finAppel();
      throw;
    }
    finAppel();
    convertisseur.ConvertirReponse(t.brute, t.reponse, filtre);
  } catch (const std::exception& e) {
    // Has an effect only when the failure came before the invoker, for instance in GetFiltre or
    // ConvertirRequete.
    finAppel();
    t.reponse = DocumentFauteSoap(e.what());
  }
}

void TTraitementRequeteSoap::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  std::string action, version;
  try {
    convertisseur_.AnalyserSOAPAction(c.Requete().Valeur("SOAPAction"), action, version);
    TraiterAppelSoap(invocateur_, convertisseur_, c.Corps(), action, version, tampons_);
    r.Corps = tampons_.reponse;
  } catch (const std::exception& e) {
    // Reached when AnalyserSOAPAction throws; TraiterAppelSoap turns its own std::exception
    // failures into a fault.
    r.Corps = DocumentFauteSoap(e.what());
  }
  flags = hgWillSendMySelf;
  r.TypeContenu = "text/xml";
  r.Connexion = "close";
  r.ProxyConnexion = "close";
}

bool TTraitementRequeteSoapServiceWeb::EgauxTempsConstant(std::string_view a, std::string_view b) {
  unsigned char difference = a.size() == b.size() ? 0 : 1;
  // Runs over the longer length and reads missing bytes as 0. The initial difference keeps "ab"
  // unequal to "ab" followed by a zero byte.
  const size_t n = a.size() < b.size() ? b.size() : a.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    // Differences accumulate instead of ending the loop, so the time does not tell where the first
    // one stands.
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

/*
 * Puts recording relays over the declared services of a proxy list and reads back what they noted,
 * as a count per interface or as the call texts after such a count. The queries go through Relais,
 * so a relay that a test has replaced drops out of their answers. Before Installer has run they
 * find no relay and answer empty.
 */
#include "tools/essai_vrex/tests/services_vrex_essai.h"

#include "services/tests/interfaces_declarees_essai.h"

namespace tq::essai {

// "Methode(1, 'a', [2 3])" gives 1, a and [2 3]. A quoted value runs to the next quote, so it may
// hold commas.
std::vector<std::string> ValeursAppelVrex(const std::string& appel) {
  std::vector<std::string> r;
  size_t i = appel.find('(');
  if (i == std::string::npos) return r;
  ++i;
  while (i < appel.size() && appel[i] != ')') {
    std::string v;
    if (appel[i] == '\'') {
      const size_t fin = appel.find('\'', i + 1);
      v = appel.substr(i + 1, fin - i - 1);
      i = fin + 1;
    } else {
      const size_t fin = appel.find_first_of(",)", i);
      v = appel.substr(i, fin - i);
      i = fin;
    }
    r.push_back(v);
    // Skips the comma and the space after it.
    if (i < appel.size() && appel[i] == ',') i += 2;
  }
  return r;
}

void TEnregistreurServicesVrex::Installer(TListeProxiesServicesInvocables* liste) {
  liste_ = liste;
  relais_.clear();
  for (const TInfoInterfaceService* info : InterfacesDeclarees()) {
    TFauxService* f = RelayerParFauxService(liste, *info);
    if (!f) continue;
    relais_[info->Nom] = {f, info->Guid};
  }
}

std::map<std::string, TFauxService*> TEnregistreurServicesVrex::Relais() const {
  std::map<std::string, TFauxService*> r;
  for (const auto& [nom, relais] : relais_) {
    TProxyServiceInvocable* tenu = nullptr;
    try {
      tenu = liste_->ChercherProxy(relais.Guid);
    } catch (...) {
      // Taken out of the list by the test.
    }
    // Compares addresses, so another fake under the same GUID does not count as the relay.
    if (tenu == relais.Faux) r[nom] = relais.Faux;
  }
  return r;
}

bool TEnregistreurServicesVrex::Enregistre(const std::string& service) const { return Relais().count(service) != 0; }

std::map<std::string, size_t> TEnregistreurServicesVrex::Marque() const {
  std::map<std::string, size_t> r;
  for (const auto& [nom, f] : Relais()) r[nom] = f->Appels().size();
  return r;
}

std::map<std::string, std::vector<std::string>> TEnregistreurServicesVrex::Depuis(
    const std::map<std::string, size_t>& marque) const {
  std::map<std::string, std::vector<std::string>> r;
  for (const auto& [nom, f] : Relais()) {
    // An interface missing from the mark is read from its first call.
    const size_t debut = marque.count(nom) ? marque.at(nom) : 0;
    for (size_t i = debut; i < f->Appels().size(); ++i) r[nom].push_back(nom + "." + f->Appels()[i]);
  }
  return r;
}

}  // namespace tq::essai

// Every business service of the hosted base's local list behind a
// recording relay: each call runs on the service itself and is written down
// ("IServiceX.Methode(...)"), those of the ports and those the services make
// of one another, not those a service makes of itself while it runs. Test
// support only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "net/proxies/proxy_service.h"
#include "services/tests/essai/faux_service.h"

namespace tq::essai {

class TEnregistreurServicesVrex {
 public:
  void Installer(TListeProxiesServicesInvocables* liste);
  // Whether the calls to that interface ("IServiceMatiere") are recorded.
  bool Enregistre(const std::string& service) const;
  // The calls of every relay so far, per interface.
  std::map<std::string, size_t> Marque() const;
  // The calls since the mark, "IServiceX.Methode(...)", per interface.
  std::map<std::string, std::vector<std::string>> Depuis(const std::map<std::string, size_t>& marque) const;

 private:
  struct TRelais {
    TFauxService* Faux;
    TGUID Guid;
  };
  // The relays the list still holds: a test may put a fake of its own in a
  // relay's place.
  std::map<std::string, TFauxService*> Relais() const;

  TListeProxiesServicesInvocables* liste_ = nullptr;
  std::map<std::string, TRelais> relais_;
};

// The values of a recorded call "Methode(1, 'a', [2 3])", texts unquoted.
std::vector<std::string> ValeursAppelVrex(const std::string& appel);

}  // namespace tq::essai

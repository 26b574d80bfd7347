// The business services that the ports call and that have not landed, as
// recording fakes in the hosted base's local list: each answers success
// unless a case scripts a refusal, and its creations, removals of relations
// and deletions change the local tables as the server's orders would. A
// service that has landed keeps its place (the first proxy wins) and no fake
// is made for it. Test support only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/proxies/proxy_service.h"
#include "services/tests/essai/faux_service.h"

namespace tq::essai {

struct TFauxServicesVrex {
  // Fakes by interface name ("IServiceMatiere").
  std::map<std::string, TFauxService*> Faux;
  // The fakes that pass what they do not answer to the service built so far.
  std::set<std::string> Relayes;

  void Installer(TListeProxiesServicesInvocables* liste);
  // "IServiceX.Methode" fails with a refusal until Retablir; false for a
  // method a relayed service has itself (it refuses for want of rights).
  bool Refuser(const std::string& methode);
  // Whether a recorded call "IServiceX.Methode(...)" was answered here
  // rather than by a service built in part.
  bool Simule(const std::string& appel) const;
  void Retablir(const std::string& methode);
  // The calls of every fake so far, per interface.
  std::map<std::string, size_t> Marque() const;
  // The calls since the mark, "IServiceX.Methode(...)", per interface.
  std::map<std::string, std::vector<std::string>> Depuis(const std::map<std::string, size_t>& marque) const;
};

// The values of a recorded call "Methode(1, 'a', [2 3])", texts unquoted.
std::vector<std::string> ValeursAppelVrex(const std::string& appel);

}  // namespace tq::essai

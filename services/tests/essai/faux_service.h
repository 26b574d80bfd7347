// A recording fake of a business service that has not landed: a proxy of
// the service's declaration, without implementation, that writes down each
// call ("Methode(1, [2 3], 'texte')", in values only) and answers what the
// test scripted for the method: nil by default, or the scripted routine's
// result or exception; a creation's routine gives the article it added to
// the local table, handed back in the first out Cardinal (or, without one,
// as the one element of the first out Cardinal array). Sets read "{3 5}".
// Test support only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "services/framework/proxy_auto.h"

namespace tq::essai {

class TFauxService : public TProxyAutoServiceInvocable {
 public:
  using TProxyAutoServiceInvocable::TProxyAutoServiceInvocable;
  // The routine of a method; cree, 0 at first, is the article it created.
  using TReponse = std::function<Ref<IResultat>(uint32_t& cree)>;

  void Repondre(const std::string& methode, TReponse reponse) { reponses_[methode] = std::move(reponse); }
  void Oublier(const std::string& methode) { reponses_.erase(methode); }
  // Unscripted calls go on to relais (kept alive here) instead of answering nil.
  void Relayer(TProxyAutoServiceInvocable* relais);
  const std::vector<std::string>& Appels() const { return appels_; }
  void Invoquer(int32_t index, TTrameAppel& trame) override;

 private:
  std::map<std::string, TReponse> reponses_;
  std::vector<std::string> appels_;
  Ref<IInterface> relais_;
  int relaisEnCours_ = 0;
};

// The fake of that declaration added to liste, which owns it; none when the
// list already holds a proxy of its GUID (the first proxy wins).
TFauxService* EnregistrerFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info);
// The same in place of the list's own proxy of that GUID, which is freed:
// for a test that watches what a landed service is asked.
TFauxService* RemplacerParFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info);
// The same for a service partly built: the fake records every call made to
// it (not those the service makes of itself while it runs), answers the
// methods a test scripts and passes the others to the service it replaced;
// none when the list holds no proxy of that GUID.
TFauxService* RelayerParFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info);

}  // namespace tq::essai

// The stand-in's session service: a data connection logged in on a hosted
// planning asks it for the identification of that planning's services. The
// server says, for the call running, which identification that is (and
// records it on the connection); none refuses the call.
#pragma once

#include <functional>

#include "base/core/guid.h"
#include "services/framework/services_base.h"
#include "tools/serveur_substitut/service_session.h"

namespace tq {

class TServiceSessionSubstitut : public TServiceInvocable, public virtual IServiceSession {
 public:
  TQ_CLASSE(TServiceSessionSubstitut, TServiceInvocable)
  TQ_INTERFACES(TServiceInvocable, IServiceSession)
  using TIdentificationAppelant = std::function<bool(TGUID& identification)>;
  TServiceSessionSubstitut(TListeProxiesServicesInvocables* proxies, TIdentificationAppelant identification)
      : TServiceInvocable(proxies), identification_(std::move(identification)) {}

  // The two halves of the caller's identification.
  Ref<IResultat> OuvrirSession(int64_t& AIdentificationDebut, int64_t& AIdentificationFin) override;

 protected:
  void DeclarerProxies() override;

 private:
  TIdentificationAppelant identification_;
};

}  // namespace tq

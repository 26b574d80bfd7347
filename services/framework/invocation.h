// The invocation of a service on the other side of the client/server
// connection: the invoker of a server's proxies wraps each marshalled call
// into a request, TOrdreInvocationService, sends it and waits; the same
// request runs the call on the side that holds the implementations, in a
// proxy list exported for it.
//
// Only lists exported with ExporterListeProxies run received calls, never
// another network object named by a request. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "base/flux/flux.h"
#include "net/ordres/ordre_reseau.h"
#include "net/proxies/proxy_service.h"

namespace tq {

class TInterlocuteur;

// The identification of the proxies a server offers to a client that has
// none of its own yet.
inline constexpr TGUID kIdentificationServicesParDefaut = TGUID::Lire("{B4FEE8AA-5808-40FE-8EDE-5ABFC6984C61}");

class TOrdreInvocationService : public TRequeteReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreInvocationService, TRequeteReseau)
  // An empty parameter stream.
  explicit TOrdreInvocationService(TInterlocuteur* interlocuteur);
  TOrdreInvocationService(bool temporaire, IInterface* conteneur, bool libererAZero);
  ~TOrdreInvocationService() override;

  const TGUID& Identification() const { return identification_; }
  void SetIdentification(const TGUID& g) { identification_ = g; }
  const TGUID& GuidService() const { return guidService_; }
  void SetGuidService(const TGUID& g) { guidService_ = g; }
  int32_t Methode() const { return methode_; }
  void SetMethode(int32_t m) { methode_ = m; }
  TMemoryStream& Parametres() { return *parametres_; }

  // The inherited request part, then the identification, the GUID, the
  // method index and the parameter stream (size and bytes). Needs a binary
  // formatter.
  void EcrireParametres(IFormatter* formatter, TClasseFormat format) override;
  void LireParametres(IFormatter* formatter, TClasseFormat format) override;
  // The inherited answer part, then the parameter stream.
  void EcrireResultat(IFormatter* formatter, TClasseFormat format) override;
  void LireResultat(IFormatter* formatter, TClasseFormat format) override;
  // Runs the call in the exported list of the identification; the answer
  // replaces the parameters. An exception that is not one of ours becomes
  // an internal error (its text goes to the debug log only).
  Ref<IResultat> Executer() override;

 private:
  TGUID identification_{};
  TGUID guidService_{};
  int32_t methode_ = 0;
  std::unique_ptr<TMemoryStream> parametres_;
};

// Lets list run received calls (registering it among the network objects
// when it is not there yet); its identification.
TGUID ExporterListeProxies(TListeProxiesServicesInvocables* liste);
void RetirerListeProxies(TListeProxiesServicesInvocables* liste);

class TNetInvocateurService : public TObjetInterfacable, public virtual IInvocateurService {
 public:
  TQ_CLASSE(TNetInvocateurService, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IInvocateurService)
  TNetInvocateurService(TInterlocuteur* interlocuteur, const TGUID& identification, uint32_t typeDeClient);

  // The call sent and awaited with the send flags OR the call flags; a
  // failure the answer carries is raised and the stream keeps the request;
  // otherwise the stream holds the answer, positioned at 0.
  void Invoquer(const TGUID& guid, int32_t methode, uint32_t options, TStream& parametres) override;
  uint32_t GetTypeDeClient() override { return typeDeClient_; }
  uint32_t GetIndicateursEnvoi() override { return indicateursEnvoi_; }
  void SetIndicateursEnvoi(uint32_t indicateurs) override { indicateursEnvoi_ = indicateurs; }
  const TGUID& Identification() const { return identification_; }

 private:
  TInterlocuteur* interlocuteur_;
  TGUID identification_;
  uint32_t typeDeClient_;
  uint32_t indicateursEnvoi_ = 0;
};

Ref<IInvocateurService> CreerInvocateurService(TInterlocuteur* interlocuteur, const TGUID& identification,
                                               uint32_t typeDeClient);
Ref<IInvocateurService> CreerInvocateurServiceParDefaut(TInterlocuteur* interlocuteur, uint32_t typeDeClient);

}  // namespace tq

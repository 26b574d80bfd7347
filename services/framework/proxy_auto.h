// The automatic proxy of a service interface: the service's name and one
// method description per interface slot (0 to 2 are QueryInterface, _AddRef
// and _Release; the index sent on the wire is the slot), built from the
// interface's generated type information or read from the server. Its
// generated forwarder implements the interface (calling side), and it runs
// a received call on its local implementation (executing side).
//
// A description read from the server drives the bytes, never memory: each
// method is checked against the local declaration of the GUID, and a method
// that differs is refused when it is called (the others work).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/containers/arrays.h"
#include "net/proxies/proxy_service.h"
#include "services/framework/info_methode.h"
#include "services/framework/info_type.h"

namespace tq {

class TConcentrateurServiceInvocable;

class TProxyAutoServiceInvocable : public TProxyServiceInvocable {
 public:
  TQ_CLASSE_SERIALISABLE(TProxyAutoServiceInvocable, TProxyServiceInvocable)
  TProxyAutoServiceInvocable(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true);
  ~TProxyAutoServiceInvocable() override;

  const std::string& NomService() const { return nomService_; }
  void SetNomService(std::string nom) { nomService_ = std::move(nom); }
  // Capacity 0, step 100, descriptions owned.
  TArrayOfObject* Methodes() const { return methodes_; }
  int32_t NombreMethodes() const { return methodes_->GetNombreElements(); }
  // Exception outside 0..NombreMethodes() - 1.
  TInfoMethode* GetMethode(int32_t i) const;

  // Replaces the methods by those of info: its ancestors' first, then its
  // own, in slot order. An interface without method information or a
  // parameter without type information raises and changes nothing. The
  // serialisable classes of the parameters are registered.
  void DeclarerInterface(const TInfoInterfaceService& info);
  TInfoMethode* AjouterMethode(const std::string& nom);
  // The first method of that name (collation of names); none when none.
  TInfoMethode* ChercherMethode(std::string_view nom) const;

  // The generated forwarder of the GUID's declaration, attached to the
  // proxy as its container; none for a GUID without declaration.
  void CreerConcentrateur();
  // The calling side of one call: the in values marshalled, the invoker
  // (EnvoyerInvocation), then the out values written into the call's.
  // A failure the answer carries leaves the out values untouched.
  virtual void Invoquer(int32_t index, TTrameAppel& trame);
  // The calling side without a C++ declaration (a server's service this
  // program does not declare): one holder per parameter, made by its
  // received serialiser (CreerParametre), the in values set by the caller,
  // the out values read back into them.
  void InvoquerDynamique(int32_t index, const std::vector<TCustomParametre*>& detenteurs);
  // The executing side: the call read from parametres runs on the local
  // implementation; the answer replaces the request.
  void ExecuterInvocation(int32_t methode, TStream& parametres) override;

  // The inherited state (Temporaire, GUID), NomService, then the state of
  // the method list; reading ends with CreerConcentrateur and the check of
  // each method against the local declaration.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  // "Classe", "Service", "NomService", then "Methodes" with one "Methode"
  // per method from index 3.
  void Decrire(IFormatter* formatter, TClasseFormat format) override;
  // Why method index is refused; empty when it is served.
  std::string RefusMethode(int32_t index) const;

 protected:
  // The proxy's own interfaces, then the generated one for its GUID.
  bool ChercherInterface(const TGUID& iid, void** out) override;

 private:
  // Method index when it is served; raises otherwise.
  TInfoMethode* MethodeServie(int32_t index) const;
  void VerifierContreDeclaration();
  void LibererConcentrateur();

  std::string nomService_;
  TArrayOfObject* methodes_;
  const TInfoInterfaceService* info_ = nullptr;
  TConcentrateurServiceInvocable* concentrateur_ = nullptr;
  std::vector<std::string> refus_;
};

// The types of the values of a call of method index (interface slot) of
// info, in marshalling order; empty for an index info does not have.
std::vector<const TInfoType*> TypesTrame(const TInfoInterfaceService& info, int32_t index);

}  // namespace tq

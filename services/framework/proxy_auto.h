// The automatic proxy of a service interface, its description half: the
// service's name and one method description per interface slot (0 to 2 are
// QueryInterface, _AddRef and _Release; the index sent on the wire is the
// slot), built from the interface's generated type information.
#pragma once

#include <string>
#include <string_view>

#include "base/containers/arrays.h"
#include "net/proxies/proxy_service.h"
#include "services/framework/info_methode.h"
#include "services/framework/info_type.h"

namespace tq {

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

  // Needs the interface concentrator, which this proxy does not build yet.
  void ExecuterInvocation(int32_t methode, TStream& parametres) override;

 private:
  std::string nomService_;
  TArrayOfObject* methodes_;
};

}  // namespace tq

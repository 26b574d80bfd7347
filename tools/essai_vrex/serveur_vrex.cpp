/*
 * Assembles the test server entirely in its constructor. The registries are filled first, the
 * invoker is built over them, and the handlers are then given the invoker and the compatibility
 * object. Requests are routed by method: two GET paths have their own handlers, and POST has only
 * a default one, whatever its path.
 */
#include "tools/essai_vrex/serveur_vrex.h"

#include "host/publication/traitement_requete_service_web.h"
#include "host/publication/traitement_requete_soap.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "soap/enregistrement_ports.h"

namespace tq {

TServeurEssaiVrex::TServeurEssaiVrex(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                                     std::string identification, bool typesSimples)
    : TWzServeurHttp(std::move(parametres)), identification_(std::move(identification)) {
  EnregistrerPortsService(invocables_, types_, std::string(TInvocateurSoap::kEncodage),
                          litteral ? ioHasNamespace | ioDocument : ioHasNamespace);
  invocateur_ = std::make_unique<TInvocateurSoap>(invocables_, types_,
                                                  TOptionsInvocateur{.EspaceDescription = kEspaceServiceVrex});
  // The compatibility object gets the description in the style being served, converted from the
  // stored encoded text when litteral is set.
  compatibilite_ = std::make_unique<TCompatibiliteVrexTq>(DescriptionServie(description, litteral), typesSimples);
  SetClasseConnexion<TConnexionServiceWeb>();
  auto wsdl = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
  // Must come before the std::move below, which leaves wsdl null.
  if (litteral) wsdl->UtiliserLitteral();
  Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, "wsdl", std::move(wsdl));
  Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, kCheminSchemaEncodageSoap,
                              std::make_unique<TTraitementRequeteSchemaServiceWeb>());
  // The choice is made once, at construction. The lambda captures this and reads the member when
  // it is called.
  if (identification_.empty())
    Aiguilleur().SetTraitementParDefaut(TAiguilleurHttp::kMethodePost,
                                        std::make_unique<TTraitementRequeteSoap>(*invocateur_, *compatibilite_));
  else
    Aiguilleur().SetTraitementParDefaut(
        TAiguilleurHttp::kMethodePost,
        std::make_unique<TTraitementRequeteSoapServiceWeb>(*invocateur_, *compatibilite_,
                                                           [this] { return identification_; }));
}

}  // namespace tq

#include "tools/essai_vrex/serveur_vrex.h"

#include "soap/enregistrement_ports.h"

namespace tq {

TServeurEssaiVrex::TServeurEssaiVrex(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                                     std::string identification, bool typesSimples)
    : TServeurEssaiSoap(std::move(parametres), description, litteral, std::move(identification),
                        EnregistrerPortsService, "TqVrex", kEspaceServiceVrex),
      compatibilite_(std::make_unique<TCompatibiliteVrexTq>(DescriptionServie(description, litteral), typesSimples)) {}

void TServeurEssaiVrex::AppelerSoap(std::string_view soapAction, std::string_view corps, std::string& reponse) {
  std::string action, version;
  compatibilite_->AnalyserSOAPAction(soapAction, action, version);
  const TypeFiltreMessagesVrex filtre = compatibilite_->GetFiltre(version);
  compatibilite_->ConvertirRequete(corps, requete_, filtre);
  Invocateur().Invoquer(action, requete_, brute_);
  compatibilite_->ConvertirReponse(brute_, reponse, filtre);
}

}  // namespace tq

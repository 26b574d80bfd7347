/*
 * Drains the interface registry from its front and then the type registry, so that the XML Schema
 * types other than the double stay registered.
 */
#include "platform/soap/vidage_registres.h"

#include <string>

namespace tq {

void ViderRegistresSoap(TRegistreInvocables& invocables, TRegistreTypes& types) {
  while (invocables.NombreInterfaces()) {
    // A copy: the name is still needed while its entry is removed.
    const std::string nom = invocables.Interface(0).Nom;
    if (invocables.AClasse(nom)) invocables.DesenregistrerClasse(nom);
    invocables.DesenregistrerInterface(nom);
  }
  for (size_t i = 0; i < types.Nombre();) {
    if (types.Entree(i).EspaceDeNoms != kEspaceXsd) {
      types.Desenregistrer(types.Entree(i).Type->Id);
      i = 0;
    } else {
      ++i;
    }
  }
  types.Desenregistrer<double>();
}

}  // namespace tq

/*
 * Fills the SOAP runtime's two registries with the service's types and ports, and builds the
 * parameters of its description. Both halves use the same namespace constant, and the port names
 * listed in the parameters correspond to the ports registered here.
 */
#include "soap/enregistrement_ports.h"

#include "platform/soap/vidage_registres.h"
#include "soap/catalogue/ports_vrex.h"

namespace tq {

void EnregistrerPortsService(TRegistreInvocables& invocables, TRegistreTypes& types, const std::string& encodage,
                             TOptionsInvocation options) {
  // Clearing comes first, so a repeated call does not add to earlier registrations.
  ViderRegistresSoap(invocables, types);
  const std::string espace = kEspaceServiceVrex;
  EnregistrerTypesPartagesVrex(types, espace);
  EnregistrerPortMatieres(invocables, types, espace, encodage, options);
  EnregistrerPortModulesCursus(invocables, types, espace, encodage, options);
  EnregistrerPortEnseignants(invocables, types, espace, encodage, options);
  EnregistrerPortDiplomes(invocables, types, espace, encodage, options);
  EnregistrerPortPromotions(invocables, types, espace, encodage, options);
  EnregistrerPortTDOptions(invocables, types, espace, encodage, options);
  EnregistrerPortEtudiants(invocables, types, espace, encodage, options);
  EnregistrerPortRegroupements(invocables, types, espace, encodage, options);
  EnregistrerPortSalles(invocables, types, espace, encodage, options);
  EnregistrerPortCours(invocables, types, espace, encodage, options);
  EnregistrerPortFamilles(invocables, types, espace, encodage, options);
  EnregistrerPortAdmin(invocables, types, espace, encodage, options);
}

TParametresWsdl ParametresDescriptionVrex(bool litteral) {
  TParametresWsdl p;
  p.Nom = "TqVrexFR";
  p.EspaceDeNoms = kEspaceServiceVrex;
  p.Commentaire = "Description du service web TqVrex";
  // TCompatibiliteVrexTq compares the version in an action with its own kVersionCourante; the two
  // constants must change together.
  p.Version = kVersionServiceVrex;
  p.Litteral = litteral;
  TParametresWsdl::TService donnees{"TqVrexDonnees", "Service d'accès aux données", {}};
  // Each interface name is derived from its port: "Cours" gives "ITqVrexCours". Promotions
  // precedes Diplomes here, unlike in the registration above.
  for (const char* port : {"Matieres", "ModulesCursus", "Enseignants", "Promotions", "Diplomes", "TDOptions",
                           "Etudiants", "Regroupements", "Salles", "Cours", "Familles"})
    donnees.Ports.push_back({port, std::string("ITqVrex") + port});
  p.Services.push_back(std::move(donnees));
  p.Services.push_back({"TqVrexAdmin", "Service d'administration", {{"Admin", "ITqVrexAdmin"}}});
  CompleterParametresDescriptionVrex(p);
  return p;
}

}  // namespace tq

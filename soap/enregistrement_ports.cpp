#include "soap/enregistrement_ports.h"

#include "soap/catalogue/ports_vrex.h"

namespace tq {

void EnregistrerPortsService(TRegistreInvocables& invocables, TRegistreTypes& types, const std::string& encodage,
                             TOptionsInvocation options) {
  while (invocables.NombreInterfaces()) {
    const std::string nom = invocables.Interface(0).Nom;
    if (invocables.AClasse(nom)) invocables.DesenregistrerClasse(nom);
    invocables.DesenregistrerInterface(nom);
  }
  // Each removal starts the walk again from the first entry.
  for (size_t i = 0; i < types.Nombre();) {
    if (types.Entree(i).EspaceDeNoms != kEspaceXsd) {
      types.Desenregistrer(types.Entree(i).Type->Id);
      i = 0;
    } else {
      ++i;
    }
  }
  types.Desenregistrer<double>();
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
  p.Version = kVersionServiceVrex;
  p.Litteral = litteral;
  TParametresWsdl::TService donnees{"TqVrexDonnees", "Service d'accès aux données", {}};
  for (const char* port : {"Matieres", "ModulesCursus", "Enseignants", "Promotions", "Diplomes", "TDOptions",
                           "Etudiants", "Regroupements", "Salles", "Cours", "Familles"})
    donnees.Ports.push_back({port, std::string("ITqVrex") + port});
  p.Services.push_back(std::move(donnees));
  p.Services.push_back({"TqVrexAdmin", "Service d'administration", {{"Admin", "ITqVrexAdmin"}}});
  CompleterParametresDescriptionVrex(p);
  return p;
}

}  // namespace tq

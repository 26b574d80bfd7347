// What the timetable base asks of the model's units above it (the settings
// and the entities): declared here, defined by those units, so that the base
// stays below them.
#pragma once

#include <string>

namespace tq {

class TNetBase;
class TNetXi;
class TParametresBase;
class TSupNetBase;
class TSites;
class TParametresUtilisateur;
class TParametresTraitement;

// The set of that name that a unit of the settings builds, made on base;
// none for another name.
TParametresBase* CreerEnsembleParametresModele(const std::string& nom, TNetBase* base);

// The sites of base (created on first use) register the site table and the
// journeys table, and take the site parameters (none when they are freed).
TNetXi* CreerTableSitesDe(TSupNetBase* base);
TNetXi* CreerTableTrajetsSiteDe(TSupNetBase* base);
void DonnerParametresSite(TSupNetBase* base, TParametresBase* parametres);

// Frees the sites of a base (their context owns them).
struct TLiberationSites {
  void operator()(TSites* sites) const;
};
// Frees the user and treatment parameters of a base (model/settings).
struct TLiberationParametresUtilisateur {
  void operator()(TParametresUtilisateur* parametres) const;
  void operator()(TParametresTraitement* parametres) const;
};

}  // namespace tq

/*
 * Fills the model's hook tables with functions that call the business services, so that the model
 * can start operations without depending on the service interfaces. Installation runs during
 * static initialisation and just stores functions. The service is looked up when a hook is called,
 * on the base that is current then. The site and resource hooks turn exceptions into false, while
 * the family hooks return the service's result and let exceptions through.
 */
#include "services/client/installation_routines.h"

#include <memory>

#include "base/containers/arrays.h"
#include "model/base/crochets_modele.h"
#include "services/client/acces_services.h"
#include "services/client/routine_client.h"
#include "services/client/routines_autres.h"
#include "services/client/routines_cours.h"
#include "services/client/routines_matieres.h"
#include "services/client/routines_ressources.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_site.h"

namespace tq {

namespace {

// The site settings have no result: done when the call returns.
template <class F>
bool ParametreSiteClient(F&& appel) noexcept {
  // The site calls return nothing, so true is supplied after the call; false means that the
  // service was missing or that something raised.
  return ExecuterRoutineClient<IServiceSite>(false, [&](IServiceSite& s) {
    std::forward<F>(appel)(s);
    return true;
  });
}

// The family service of the base the client works on; a failure result
// raised without one (the model takes a raise as a failure).
Ref<IServiceFamille> ServiceFamilleClient() {
  // This bypasses the ExecuterRoutineClient frame, which would swallow the exception and lose the
  // reason of the failure.
  Ref<IServiceFamille> service = ServiceDeListe<IServiceFamille>(ListeProxiesDeBase(IndexBaseServices()));
  if (!service) RefuserOperation("Service des familles absent");
  return service;
}

// The lambdas capture nothing and ask for the service at each call, so they can be stored before a
// base exists and they follow a change of current base.
void InstallerServiceFamilleModele(TServiceFamilleModele& s) {
  s.Creer = [](uint8_t genres, const std::string& nom, uint32_t& creee) {
    return ServiceFamilleClient()->Creer(genres, nom, creee);
  };
  s.ModifierNom = [](uint32_t famille, const std::string& nom) {
    return ServiceFamilleClient()->ModifierNom(famille, nom);
  };
  s.SupprimerTableau = [](const std::vector<uint32_t>& familles, uint8_t option) {
    // The service takes a raw pointer, so the unique_ptr keeps the array alive during the call and
    // frees it afterwards, also when the call raises.
    std::unique_ptr<TArrayOfNumero> tableau(
        TArrayOfNumero::CreateAvecTaille(static_cast<int32_t>(familles.size()), 16));
    for (const uint32_t f : familles) tableau->Ajouter(f);
    return ServiceFamilleClient()->SupprimerTableau(tableau.get(), static_cast<TypeOptionOperationTableau>(option));
  };
  s.AjouterGenre = [](uint32_t famille, uint8_t genre) {
    return ServiceFamilleClient()->AjouterGenre(famille, static_cast<TypeGenreFamilles>(genre));
  };
}

}  // namespace

// Kept by the link of every program of the library (services/CMakeLists.txt),
// so that the model's hooks are installed before main.
extern "C" bool tq_routines_client_installees;
// The initialiser is a lambda called on the spot, so the installation is a side effect of
// initialising this flag. The extern "C" declaration gives it external linkage and a plain name
// that a linker option can cite.
bool tq_routines_client_installees = [] {
  InstallerRoutinesParService(CrochetsModele());
  return true;
}();

void InstallerRoutinesParService(TCrochetsModele& crochets) {
  // A reference, not a copy: the assignments below must reach the caller's table.
  TRoutinesParService& r = crochets.Client;
  InstallerRoutinesCours(r);
  InstallerRoutinesRessources(r);
  InstallerRoutinesMatieres(r);
  InstallerRoutinesAutres(r);
  InstallerServiceFamilleModele(crochets.ServiceFamille);
  r.ModifierActivationSite = [](uint8_t activation) {
    return ParametreSiteClient(
        [&](IServiceSite& s) { s.ModifierActivation(static_cast<TypeGenreActivation>(activation)); });
  };
  // The model passes signed numbers and the service takes unsigned ones, so a negative pause would
  // arrive as a very large value.
  r.ModifierActivationPauseSite = [](int32_t pause, bool active) {
    return ParametreSiteClient(
        [&](IServiceSite& s) { s.ModifierActivationPause(static_cast<uint32_t>(pause), active); });
  };
  r.ModifierPositionPauseSite = [](int32_t pause, int32_t place) {
    return ParametreSiteClient(
        [&](IServiceSite& s) { s.ModifierPositionPause(static_cast<uint32_t>(pause), static_cast<uint32_t>(place)); });
  };
  r.ModifierMaxChangementsProfSite = [](uint32_t maximum) {
    return ParametreSiteClient([&](IServiceSite& s) { s.ModifierMaxChangementsProf(maximum); });
  };
  r.ModifierMaxChangementsElevesSite = [](uint32_t maximum) {
    return ParametreSiteClient([&](IServiceSite& s) { s.ModifierMaxChangementsEleves(maximum); });
  };
  // The base tests' repairs, on the current base's resource service.
  TServiceRessourceModele& ressources = crochets.ServiceRessource;
  // Capturing the arguments by reference is sound because the frame runs the inner lambda before
  // it returns.
  ressources.SupprimerLien = [](uint32_t ressource1, uint32_t ressource2, bool memeObligatoire) {
    return RoutineClient<IServiceRessource>(
        [&](IServiceRessource& s) { return s.SupprimerLien(ressource1, ressource2, memeObligatoire); });
  };
  ressources.EnleverProtectionsAuTableau = [](const std::vector<uint32_t>& salles,
                                              const std::vector<std::string>& groupes,
                                              const std::vector<std::string>& utilisateurs) {
    // The option is fixed to continue after an error, so false can be returned although some of
    // the protections were removed.
    return RoutineClient<IServiceRessource>([&](IServiceRessource& s) {
      return s.EnleverProtectionsAuTableau(salles, groupes, utilisateurs, OOT_ContinuerSiErreur);
    });
  };
}

}  // namespace tq

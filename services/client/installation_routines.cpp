#include "services/client/installation_routines.h"

#include "model/base/crochets_modele.h"
#include "services/client/routine_client.h"
#include "services/client/routines_autres.h"
#include "services/client/routines_cours.h"
#include "services/client/routines_matieres.h"
#include "services/client/routines_ressources.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_site.h"

namespace tq {

namespace {

// The site settings have no result: done when the call returns.
template <class F>
bool ParametreSiteClient(F&& appel) noexcept {
  return ExecuterRoutineClient<IServiceSite>(false, [&](IServiceSite& s) {
    std::forward<F>(appel)(s);
    return true;
  });
}

}  // namespace

// Kept by the link of every program of the library (services/CMakeLists.txt),
// so that the model's hooks are installed before main.
extern "C" bool tq_routines_client_installees;
bool tq_routines_client_installees = [] {
  InstallerRoutinesParService(CrochetsModele());
  return true;
}();

void InstallerRoutinesParService(TCrochetsModele& crochets) {
  TRoutinesParService& r = crochets.Client;
  InstallerRoutinesCours(r);
  InstallerRoutinesRessources(r);
  InstallerRoutinesMatieres(r);
  InstallerRoutinesAutres(r);
  r.ModifierActivationSite = [](uint8_t activation) {
    return ParametreSiteClient(
        [&](IServiceSite& s) { s.ModifierActivation(static_cast<TypeGenreActivation>(activation)); });
  };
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
  ressources.SupprimerLien = [](uint32_t ressource1, uint32_t ressource2, bool memeObligatoire) {
    return RoutineClient<IServiceRessource>(
        [&](IServiceRessource& s) { return s.SupprimerLien(ressource1, ressource2, memeObligatoire); });
  };
  ressources.EnleverProtectionsAuTableau = [](const std::vector<uint32_t>& salles,
                                              const std::vector<std::string>& groupes,
                                              const std::vector<std::string>& utilisateurs) {
    return RoutineClient<IServiceRessource>([&](IServiceRessource& s) {
      return s.EnleverProtectionsAuTableau(salles, groupes, utilisateurs, OOT_ContinuerSiErreur);
    });
  };
}

}  // namespace tq

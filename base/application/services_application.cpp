/*
 * Holds counted references to the services in a table of groups and levels, and walks it to run or
 * switch them off. A service sits in one list at most, since registering first removes it
 * everywhere. Jobs and subscribers may change the lists during a walk, so walks go over a copy and
 * check each entry against the live list.
 */
#include "base/application/services_application.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/exception.h"

namespace tq {
namespace {

using ListeServices = std::vector<Ref<IServiceQuorv>>;

struct TRegistreServices {
  ListeServices listes[TServicesApplication::NombreGroupes][TServicesApplication::NombreNiveaux];
};

// Never destroyed: services leave it from their destructors, whenever those run.
auto& Listes() {
  // The lambda runs once, on first use, and also registers the class for finalisation.
  static TRegistreServices* registre = [] {
    TServicesApplication::AjouterAFinaliser();
    return new TRegistreServices;
  }();
  return registre->listes;
}

ListeServices& Liste(int groupe, int niveau) {
  // Valid pairs run from (0, 0) to (1, 2); (1, 3) raises.
  if (groupe < 0 || groupe >= TServicesApplication::NombreGroupes || niveau < 0 ||
      niveau >= TServicesApplication::NombreNiveaux)
    // Developer text, not translated: a service declared wrongly.
    throw ERangeError("Groupe ou niveau de service incorrect : " + std::to_string(groupe) + ", " +
                      std::to_string(niveau));
  return Listes()[groupe][niveau];
}

// Uncounted: a service freed by an earlier one of a walk has left the list,
// and is recognised as gone before it is reached.
std::vector<IServiceQuorv*> Instantane(const ListeServices& l) {
  std::vector<IServiceQuorv*> v;
  for (const auto& s : l) v.push_back(s.get());
  return v;
}

bool EstInscrit(const ListeServices& l, IServiceQuorv* s) {
  // Compares addresses without touching s, so it can be asked about a service already freed.
  return std::any_of(l.begin(), l.end(), [&](const auto& r) { return r.get() == s; });
}

bool Enlever(IServiceQuorv* service) {
  bool trouve = false;
  for (auto& groupe : Listes())
    for (ListeServices& l : groupe) {
      auto it = std::find_if(l.begin(), l.end(), [&](const auto& s) { return s.get() == service; });
      if (it == l.end()) continue;
      Ref<IServiceQuorv> garde = std::move(*it);  // released once out of the list
      l.erase(it);
      trouve = true;
    }
  return trouve;
}

}  // namespace

bool TServicesApplication::AjouterService(IServiceQuorv* service, int groupe, int niveau,
                                          bool activer) {
  // Checked before anything moves: a wrong group or level raises and leaves an earlier
  // registration as it was.
  ListeServices& cible = Liste(groupe, niveau);
  if (!service) return false;
  // The registry's reference is dropped here and taken again below, so the service must be kept
  // alive by other means. Registering again in the same list moves it to the end.
  const bool nouveau = !Enlever(service);
  cible.emplace_back(service);
  // With activer false the current state is kept, not switched off.
  if (activer) service->SetActif(true);
  return nouveau;
}

bool TServicesApplication::SupprimerService(IServiceQuorv* service) { return service && Enlever(service); }

void TServicesApplication::TraiterServices(int groupe) {
  for (int niveau = 0; niveau < NombreNiveaux; ++niveau) TraiterServicesNiveau(groupe, niveau);
}

void TServicesApplication::TraiterServicesNiveau(int groupe, int niveau) {
  const ListeServices& liste = Liste(groupe, niveau);
  // With a, b, c listed, if a removes b and adds d, then b is skipped, c runs and d waits for the
  // next walk.
  for (IServiceQuorv* s : Instantane(liste))
    if (EstInscrit(liste, s) && s->GetActif()) s->Traiter();
}

void TServicesApplication::DesactiverServices() {
  for (auto& groupe : Listes())
    for (const ListeServices& l : groupe)
      for (IServiceQuorv* s : Instantane(l))
        if (EstInscrit(l, s)) s->SetActif(false);
}

int TServicesApplication::NombreServices(int groupe, int niveau) {
  return static_cast<int>(Liste(groupe, niveau).size());
}

void TServicesApplication::Finaliser() {
  // The swap empties the list before the references are released, so a destructor that calls
  // SupprimerService does not disturb a list being cleared.
  for (auto& groupe : Listes())
    for (ListeServices& l : groupe) ListeServices().swap(l);
}

}  // namespace tq

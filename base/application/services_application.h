// TServicesApplication: the registry that runs the application services by
// group (0: from the message loop when its queue is empty; 1: from the idle
// handler) and, within a group, by level 0, 1, 2, each level in registration
// order. Used from the main thread only.
#pragma once

#include "base/application/service_quorv.h"
#include "base/meta/classes_finalisables.h"

namespace tq {

class TServicesApplication : public TClasseFinalisable<TServicesApplication> {
 public:

  static constexpr int NombreGroupes = 2;
  static constexpr int NombreNiveaux = 3;

  // Moves any earlier registration of service to (groupe, niveau), then
  // switches it on when activer is set. True when it was not registered.
  // A group or level out of range raises ERangeError.
  static bool AjouterService(IServiceQuorv* service, int groupe, int niveau, bool activer);
  // True when service was registered.
  static bool SupprimerService(IServiceQuorv* service);
  // Runs the switched-on services of levels 0, 1, 2 of groupe.
  static void TraiterServices(int groupe);
  // Runs the switched-on services of one level, in registration order; a
  // service registered or removed meanwhile counts from the next run.
  static void TraiterServicesNiveau(int groupe, int niveau);
  static void DesactiverServices();
  static int NombreServices(int groupe, int niveau);
  // Releases every registration (the class finalisation).
  static void Finaliser();
};

}  // namespace tq

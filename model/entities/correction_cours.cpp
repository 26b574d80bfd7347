/*
 * Finds courses of zero duration in one pass over the table, gives them a full day and reports
 * them together. The record buffer is edited in place and written back during the walk, between a
 * push and a pop of the cursor position.
 */
#include "model/entities/correction_cours.h"

#include <string>

#include "base/core/format.h"
#include "base/journal/journal_evenements.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "replica/parameters/grille.h"

namespace tq {

int32_t CorrigerCoursDeDureeNulle(TSupNetBase* base) {
  if (!base) return 0;
  auto* table = dynamic_cast<TNetCours*>(base->ChercherTable(TNetCours::Description().Nom));
  if (!table || !table->GetXi()) return 0;
  const TGrille* grille = GrilleDe(base);
  // The grid of this base gives the length of a day; the current grid replaces it when the base
  // has none.
  const uint32_t placesParJour =
      static_cast<uint32_t>(grille ? grille->NbPlacesParJour() : GrilleCourante().NbPlacesParJour());
  void* xi = table->GetXi();
  TypeCoursMemoire* cours = table->Courant();
  XiEmpilerPosition(xi);
  int32_t corriges = 0;
  std::string idents;
  for (bool encore = XiPremier(xi, 0); encore; encore = XiSuivant(xi, 0)) {
    if (cours->Duree != 0) continue;
    cours->Duree = placesParJour;
    cours->Etat = EnEchec;
    cours->Extrait = 1;
    XiModifierCourant(xi);
    ++corriges;
    if (!idents.empty()) idents += ", ";
    idents += std::to_string(cours->Ident);
  }
  // Popped before the early return, so the position is restored even when nothing was corrected.
  XiDepilerPosition(xi);
  if (corriges == 0) return 0;
  base->GetSessionDeTravail()->MarquerModifiee();
  TSingletonJournalEvenements::AjouterEvenement(
      "Base", ChargerRessource(I_JournalEvenements_RS_PrioriteInfo), "Cours de durée nulle (COURS)",
      Formater(ChargerRessource(CorrectionCours_RS_CoursDeDureeNulle), {corriges, idents}), 1);
  return corriges;
}

int32_t CorrigerCoursDeDureeNulle() { return CorrigerCoursDeDureeNulle(GetBaseCourante()); }

}  // namespace tq

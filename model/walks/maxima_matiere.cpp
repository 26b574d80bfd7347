/*
 * Formats the daily or weekly maximum of the current subject as a duration text, both functions
 * sharing one lookup of the current record.
 */
#include "model/walks/maxima_matiere.h"

#include "base/xi/curseur_xi.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"

namespace tq {

namespace {

// Null unless the table, its Xi and a current record all exist; the callers then format 0.
const TypeMatiereMemoire* MatiereCourante() {
  TNetMatiere* t = TableMatiereCourante();
  return t && t->GetXi() && XiArticleCourant(t->GetXi()) ? t->Courant() : nullptr;
}

}  // namespace

std::string TexteMHJMatiereCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  const TypeMatiereMemoire* m = MatiereCourante();
  return TexteDureeCreneaux(m ? m->MaxHeuresJour : 0, decimal, chiffreEnTete, unite);
}

std::string TexteMHHMatiereCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  const TypeMatiereMemoire* m = MatiereCourante();
  return TexteDureeCreneaux(m ? m->MaxHeuresHebdo : 0, decimal, chiffreEnTete, unite);
}

}  // namespace tq

/*
 * Builds the nested trace of an object by writing its head line at the current level of the
 * traceur, then raising that shared level around its data and elements.
 */
#include "base/trace/tracable.h"

namespace tq {

std::string TracerSection(ITracable& objet, const std::string& nomClasse, uint8_t option, TCustomTraceur* traceur) {
  std::string texte;
  if (!objet.GetTracable()) return texte;
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  texte += traceur->Debut("classe", nomClasse);
  traceur->SetNiveau(traceur->Niveau() + 1);
  texte += objet.TracerDonnees(traceur);
  texte += objet.TracerElements(option, traceur);
  // Lowered relative to the current level, so nested sections each undo their own step.
  traceur->SetNiveau(traceur->Niveau() - 1);
  texte += traceur->Fin("classe");
  return texte;
}

std::string TCustomTracable::Tracer(uint8_t option, TCustomTraceur* traceur) {
  return TracerSection(*this, ClassName(), option, traceur);
}

}  // namespace tq

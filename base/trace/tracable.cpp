#include "base/trace/tracable.h"

namespace tq {

std::string TCustomTracable::Tracer(uint8_t option, TCustomTraceur* traceur) {
  std::string texte;
  // Asked through the interface, so that an override applies.
  if (!static_cast<ITracable*>(this)->GetTracable()) return texte;
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  texte += traceur->Debut("classe", ClassName());
  traceur->SetNiveau(traceur->Niveau() + 1);
  texte += TracerDonnees(traceur);
  texte += TracerElements(option, traceur);
  traceur->SetNiveau(traceur->Niveau() - 1);
  texte += traceur->Fin("classe");
  return texte;
}

}  // namespace tq

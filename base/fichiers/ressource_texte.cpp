/*
 * Keeps one process-wide list of embedded resources, filled by registration and searched by name
 * and type. A TRessourceTexte only views the registered bytes; LireTexte makes the copy.
 */
#include "base/fichiers/ressource_texte.h"

#include <vector>

#include "base/text/casse.h"

namespace tq {

namespace {

// Built on first use, so tables can register during static initialisation whatever the order of
// the source files.
std::vector<TRessourceEmbarquee>& Ressources() {
  static std::vector<TRessourceEmbarquee> r;
  return r;
}

bool EgauxSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (MajusculeAnsi(a[i]) != MajusculeAnsi(b[i])) return false;
  }
  return true;
}

// With duplicates the first registered wins. The pointer aims into the vector, so a later
// registration may invalidate it.
const TRessourceEmbarquee* Trouver(std::string_view nom, std::string_view type) {
  for (const TRessourceEmbarquee& r : Ressources())
    if (EgauxSansCasse(r.Nom, nom) && EgauxSansCasse(r.Type, type)) return &r;
  return nullptr;
}

}  // namespace

void EnregistrerRessourcesEmbarquees(const TRessourceEmbarquee* table, size_t nombre) {
  // The entries are copied, but their names and bytes are still reached through the table's
  // pointers.
  Ressources().insert(Ressources().end(), table, table + nombre);
}

TRessourceTexte::TRessourceTexte(std::string_view nom, std::string_view type) {
  const TRessourceEmbarquee* r = Trouver(nom, type);
  // Developer text, not translated: a resource missing from the build.
  if (!r) throw EResNotFound("Resource " + std::string(nom) + " not found");
  octets_ = std::string_view(reinterpret_cast<const char*>(r->Octets), r->Taille);
}

bool TRessourceTexte::Existe(std::string_view nom, std::string_view type) { return Trouver(nom, type) != nullptr; }

}  // namespace tq

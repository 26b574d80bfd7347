/*
 * Traces one start-up text for each row of kModulesModele and, at the end of the process, one
 * shutdown text for each row marked AvecArret. A namespace-level constant calls
 * DemarrerModulesModele during static initialisation, so the trace needs no explicit call. Both
 * text lists are built from the table on first use and kept in function statics. gDemarres limits
 * the start-up to one run, and the order in which the statics are built lets the shutdown list
 * outlive the object that reads it.
 */
#include "model/base/modules_modele.h"

#include <iterator>

#include "base/serialisation/formatter.h"

namespace tq {

namespace {

struct TModuleModele {
  const char* Nom;
  // Read only when the shutdown list is built; the start-up list takes every row whatever its
  // value.
  bool AvecArret;
};

// The modules whose start-up empties the variable of their table, those
// whose start-up only traces, then those with more to do.
constexpr TModuleModele kModulesModele[] = {
    {"SupPartition", false},
    {"SupProtectionRessource", false},
    {"SupSousFamille", false},
    {"SupRelationCursusModule", false},
    {"SupPays", false},
    {"SupLieu", false},
    {"SupModaliteAdmission", false},
    {"SupRelationRessourceEleve", false},
    {"SupCivilite", false},
    {"SupRelationFamille", false},
    {"SupJourFerie", false},
    {"SupPonderation", false},
    {"SupRelationParenteCours", false},
    {"SupRelationRessourceMatiere", false},
    {"SupProtectionCours", false},
    {"SupChoixAffichagePlanning", false},
    {"SupRelationProgrammeRessource", false},
    {"SupLibelleClasse", false},
    {"SupLibelleSalle", false},
    {"SupMemoCours", false},
    {"SupQuotite", false},
    {"SupTypologieCours", false},
    {"SupDisponibiliteRessource", false},
    {"SupRelationCours", false},
    {"SupDisponibiliteCours", false},
    {"SupRegroupementCours", false},
    {"SupTrajetSite", false},
    {"SupParco", false},
    {"SupAffRelationRessourceEleve", false},
    {"SupPrefe", false},
    {"SupVisibiliteCours", false},
    {"SupFractionnementCours", false},
    {"SupTauxOccupation", false},
    {"SupGroup", false},
    {"SupParametresUtilisateur", true},
    {"SupColon", true},
    {"SupControleCFA", true},
    {"SupServices", true},
    {"SupPreferenceVisibilite", false},
    {"SupVisibiliteEleve", false},
    {"SupVisibiliteMatiere", false},
    {"SupVisibiliteRessource", false},
    {"SupStatut", false},
    {"SupCumulFamille", false},
    {"SupTraiterRessource", false},
    {"SupCompactageCours", false},
    {"SupResso", false},
    {"SupOuver", false},
    {"SupExtra", false},
    {"SupDomaine", false},
    {"SupAffPonderation", false},
    {"SupParametreUtilisateur", false},
    {"SupMAJRessource", false},
};

// SupPays gives "Initialisation du module SupPays.", while the one exception gives "Initialisation
// du Ressource SupRelationProgrammeRessource.".
std::string TexteDemarrage(const TModuleModele& m) {
  // This module's own text says "du Ressource".
  const std::string nom = m.Nom;
  return (nom == "SupRelationProgrammeRessource" ? "Initialisation du Ressource " : "Initialisation du module ") + nom +
         ".";
}

// Its destruction at the end of the process traces the shutdowns.
struct TArretModulesModele {
  ~TArretModulesModele() {
    for (const std::string& texte : TextesArretModulesModele()) TracerMessageModule(texte);
  }
};

// Constant-initialised, so it is already false when gDemarrageModules makes its call, and no later
// initialisation sets it back.
bool gDemarres = false;

}  // namespace

namespace {
// At the start of the process, before any base.
[[maybe_unused]] const bool gDemarrageModules = (DemarrerModulesModele(), true);
}  // namespace

const std::vector<std::string>& TextesDemarrageModulesModele() {
  static const std::vector<std::string> textes = [] {
    std::vector<std::string> t;
    for (const TModuleModele& m : kModulesModele) t.push_back(TexteDemarrage(m));
    return t;
  }();
  return textes;
}

const std::vector<std::string>& TextesArretModulesModele() {
  static const std::vector<std::string> textes = [] {
    std::vector<std::string> t;
    // Walks the table backwards: the rows SupParametresUtilisateur, SupColon, SupControleCFA and
    // SupServices come out as SupServices, SupControleCFA, SupColon, SupParametresUtilisateur.
    for (auto m = std::rbegin(kModulesModele); m != std::rend(kModulesModele); ++m)
      if (m->AvecArret) t.push_back(std::string("Finalisation du module ") + m->Nom + ".");
    return t;
  }();
  return textes;
}

void DemarrerModulesModele() {
  if (gDemarres) return;
  // Set before the first trace, so that a call arriving while the texts are being traced returns
  // at once.
  gDemarres = true;
  // Both lists exist before the object whose destruction reads one of them.
  TextesArretModulesModele();
  for (const std::string& texte : TextesDemarrageModulesModele()) TracerMessageModule(texte);
  // Statics are destroyed in the reverse order of their construction, so this object, built after
  // the shutdown list, is destroyed while that list still exists.
  static TArretModulesModele arret;
}

bool ModulesModeleDemarres() { return gDemarres; }

}  // namespace tq

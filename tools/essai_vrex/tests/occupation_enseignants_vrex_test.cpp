// The Enseignants port's occupation texts against the model's Python
// reference of loads and rates (model/tests/tools/totaux_occupation.py), on
// a small grid without holidays: random teachers with placed courses,
// availability blocks and maxima, recounted when the port reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "base/tests/reference_python.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/totaux_occupation.h"
#include "soap/catalogue/ports_vrex.h"

namespace tq {
namespace {

// Checks the yearly occupation rate and hours that the Enseignants port returns for twelve random
// teachers against a Python script. The fixture prepares the grid and the lunch break; the test
// then writes each teacher both into the planning and as text lines for the script. The script
// runs twice, since its capacity mode needs the loads that its minutes mode computes. The two
// descriptions must stay in step, or the comparison means nothing.
class OccupationEnseignantsVrex : public essai::EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal assertion leaves only the function it is in, so a failed base setup has to be tested
    // for here.
    if (HasFatalFailure()) return;
    // A lunch break of one place between places 8 and 10 for the teachers.
    GrilleDeCentPlaces();
    if (HasFatalFailure()) return;
    // The last argument is a mask of resource kinds. The 8, 10 and 1 appear again in the capacity
    // line given to the script and must change together.
    DemiPension(8, 10, 1, 1u << GenreProfesseur);
    InitialiserPlacesExclues();
  }
};

TEST_F(OccupationEnseignantsVrex, RatesAndVolumesAsTheReference) {
  // The fixed seed repeats the same draws on each run, so a failing teacher can be found again by
  // its index.
  std::mt19937 aleas(95);
  const uint64_t valides = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
  const auto semaines = [&] { return TypeDomaine{(aleas() | uint64_t{aleas()} << 32) & valides}; };
  std::vector<uint32_t> professeurs;
  std::vector<std::vector<std::string>> cours;  // the reference's lines, per teacher
  std::vector<std::string> capacites;           // without the load
  for (int i = 0; i < 12; ++i) {
    const uint32_t prof = Ressource(GenreProfesseur, "P" + std::to_string(i));
    RendreCourante(ressources, prof);
    // A limit is drawn about one time in three; otherwise it is 0, a value the draw itself can
    // also give.
    const uint32_t maxh = aleas() % 3 == 0 ? aleas() % 100 : 0, maxj = aleas() % 3 == 0 ? aleas() % 20 : 0;
    ressources->Courant()->MaxHeuresHebdo = maxh;
    ressources->Courant()->MaxHeuresJour = maxj;
    XiModifierCourant(ressources->GetXi());
    cours.emplace_back();
    for (int k = static_cast<int>(aleas() % 4); k > 0; --k) {
      const uint32_t place = aleas() % 100, duree = 1 + aleas() % 4;
      const TypeDomaine s = semaines();
      Relation(prof, Cours({.place = place, .duree = duree, .semaines = s}), s);
      std::ostringstream l;
      l << "2 2 " << place << " 100 " << duree << " 0 " << s.Bits << " " << s.Bits << " " << valides << " 0";
      cours.back().push_back(l.str());
    }
    std::ostringstream blocs;
    const int nombreBlocs = static_cast<int>(aleas() % 3);
    for (int k = 0; k < nombreBlocs; ++k) {
      // A block may end past place 99, up to 99 + 19 = 118, and both sides receive it unchanged.
      const uint32_t premiere = aleas() % 100, derniere = premiere + aleas() % 20;
      const TypeDomaine s = semaines();
      DisponibiliteRessource(prof, GRDisponibilite, premiere, derniere, s);
      blocs << " " << premiere << " " << derniere << " " << s.Bits;
    }
    std::ostringstream c;
    c << "20 5 2 8 10 1 1 0 " << maxh << " " << maxj << " " << valides << " ";
    // %V% holds the place of the load, known only after the first script run.
    capacites.push_back(c.str() + "%V% 0 " + std::to_string(nombreBlocs) + blocs.str());
    AjouterRessourceARecompter(prof);
    professeurs.push_back(prof);
  }
  // The loads, then the rates and volumes of those loads.
  std::string entree;
  for (const auto& lignes : cours)
    for (const std::string& l : lignes) entree += l + "\n";
  // Without any course the script is not run, and each load stays 0.
  const std::vector<std::string> minutes =
      entree.empty() ? std::vector<std::string>{} : LignesPython("totaux_occupation.py", "minutes", entree, "model/tests/tools");
  size_t n = 0;
  entree.clear();
  for (size_t i = 0; i < professeurs.size(); ++i) {
    int64_t charge = 0;
    // n runs over all teachers in the order the lines were written: with 2, 0 and 3 courses, the
    // third teacher takes results 2 to 4.
    for (size_t k = 0; k < cours[i].size(); ++k) charge += std::stoll(minutes.at(n++));
    std::string l = capacites[i];
    l.replace(l.find("%V%"), 3, std::to_string(charge));
    entree += l + "\n";
  }
  const std::vector<std::string> reference =
      LignesPython("totaux_occupation.py", "capacite", entree, "model/tests/tools");
  ASSERT_EQ(reference.size(), professeurs.size());
  TVrexEnseignants port;
  for (size_t i = 0; i < professeurs.size(); ++i) {
    const auto cle = static_cast<TTqVrexCleEnseignant>(professeurs[i]);
    std::string taux = port.TauxOccupationAnnuelleEnseignant(cle);
    // The reference is split on spaces below, so the rate must hold none.
    std::replace(taux.begin(), taux.end(), ' ', '_');
    const std::string volume = port.VolumeHoraireAnnuelEnseignant(cle, "");
    std::istringstream r(reference[i]);
    std::string indisponibles, capacite, tauxReference, volumeReference;
    r >> indisponibles >> capacite >> tauxReference >> volumeReference;
    EXPECT_EQ(taux, tauxReference) << "teacher " << i;
    EXPECT_EQ(volume, volumeReference) << "teacher " << i;
    EXPECT_EQ(port.OccupationAnnuelleEnseignant(cle, ""), volume.substr(0, volume.find('/'))) << "teacher " << i;
  }
}

}  // namespace
}  // namespace tq

// Incompatibilities through the Matieres port on the incompatibility
// service itself: the pair is added both ways and listed on both sides, an
// absent pair is refused, and the relation table's current article is the
// same before and after each list and removal, a refusal included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/entities/relation_matieres.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

class IncompatibilitesVrex : public essai::EssaiPlanningVrex {
 protected:
  void* Relations() { return TableRelationMatieresCourante()->GetXi(); }
  std::vector<uint32_t> Liste(uint32_t matiere) {
    std::vector<uint32_t> r;
    for (TTqVrexCleMatiere c : port.IncompatibiliteMatiere(static_cast<TTqVrexCleMatiere>(matiere)))
      r.push_back(static_cast<uint32_t>(c));
    return r;
  }
  TVrexMatieres port;
};

TEST_F(IncompatibilitesVrex, AddedListedRemovedAndThePositionKept) {
  ASSERT_TRUE(services.Enregistre("IServiceIncompatibiliteMatieres"));
  const uint32_t maths = articles.at("maths"), physique = articles.at("physique"), autre = articles.at("matiere3");
  const auto cle = [](uint32_t m) { return static_cast<TTqVrexCleMatiere>(m); };
  // A pair of other subjects, made current before each list or removal.
  port.AjouterIncompatibiliteMatiere(cle(autre), cle(physique));
  uint32_t courante = 0;
  ASSERT_TRUE(ChercherRelationMatieres(autre, physique, courante));
  const auto rendreCourante = [&] { ASSERT_TRUE(XiLire(Relations(), courante)); };

  port.AjouterIncompatibiliteMatiere(cle(maths), cle(physique));
  rendreCourante();
  uint32_t relation = 0;
  EXPECT_TRUE(ChercherRelationMatieres(maths, physique, relation));
  EXPECT_TRUE(ChercherRelationMatieres(physique, maths, relation));
  EXPECT_EQ(Liste(maths), std::vector<uint32_t>{physique});
  EXPECT_EQ(Liste(physique), (std::vector<uint32_t>{std::min(maths, autre), std::max(maths, autre)}));
  EXPECT_EQ(XiArticleCourant(Relations()), courante);

  // Added again: the service refuses the pair the port did not look for.
  const std::string serveur = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";
  EXPECT_EQ(FauteVrex([&] { port.AjouterIncompatibiliteMatiere(cle(physique), cle(maths)); }),
            "Échec de l'ajout de l'incompatibilité entre les matières " + std::to_string(physique) + " et " +
                std::to_string(maths) + "." + serveur);

  rendreCourante();
  port.EnleverIncompatibiliteMatiere(cle(physique), cle(maths));
  EXPECT_FALSE(ChercherRelationMatieres(maths, physique, relation));
  EXPECT_FALSE(ChercherRelationMatieres(physique, maths, relation));
  EXPECT_EQ(Liste(maths), std::vector<uint32_t>{});
  EXPECT_EQ(XiArticleCourant(Relations()), courante);

  rendreCourante();
  EXPECT_EQ(FauteVrex([&] { port.EnleverIncompatibiliteMatiere(cle(maths), cle(physique)); }),
            "Échec du retrait de l'incompatibilité entre les matières " + std::to_string(maths) + " et " +
                std::to_string(physique) + "." + serveur);
  EXPECT_EQ(XiArticleCourant(Relations()), courante);
  EXPECT_EQ(Liste(physique), std::vector<uint32_t>{autre});
}

}  // namespace
}  // namespace tq

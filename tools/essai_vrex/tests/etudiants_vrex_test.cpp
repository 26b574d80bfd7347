// The Etudiants port beside its case table, on the fixture's student claire
// (in promo): a change of promotion whose addition the server refuses after
// the removal puts the old promotion back, on a fake and on the student
// service itself; the port refuses to be made while
// the base does not manage students.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/resultat_base.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/settings/parametres_configuration.h"
#include "services/interfaces/service_eleve.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

class EtudiantsVrex : public essai::EssaiPlanningVrex {};

TEST_F(EtudiantsVrex, RefusedAdditionPutsTheOldPromotionBack) {
  essai::TFauxService* eleves = essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceEleve>());
  ASSERT_NE(eleves, nullptr);
  const uint32_t claire = articles["claire"], promo = articles["promo"], promo2 = articles["promo2"];
  eleves->Repondre("RetirerDeLaRessource", [&](uint32_t&) {
    if (!ChercherRelationParEleve(claire, GenreClasse, promo))
      return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>());
    TNetRelationRessourceEleve* t = TableRelationsRessourceEleveCourante();
    return Ref<IResultat>(t->SupprimerArticle(XiArticleCourant(t->GetXi())));
  });
  int ajouts = 0;
  eleves->Repondre("InsererTableauDansLaRessource", [&](uint32_t&) {
    if (++ajouts == 1) return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>());
    TypeRelationRessourceEleveMemoire m;
    InitialiserRelationRessourceEleve(m);
    m.Ressource = promo;
    m.Eleve = claire;
    uint32_t numero = 0;
    return Ref<IResultat>(TableRelationsRessourceEleveCourante()->CreerArticle(&m, numero));
  });
  TVrexEtudiants port;
  EXPECT_EQ(FauteVrex([&] {
              port.ModifierPromotionEtudiant(static_cast<TTqVrexCleEtudiant>(claire),
                                             static_cast<TTqVrexClePromotion>(promo2));
            }),
            "Échec de la modification du diplôme de l'étudiant " + std::to_string(claire) +
                ".\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.");
  EXPECT_EQ(ajouts, 2);
  EXPECT_EQ(port.PromotionsEtudiant(static_cast<TTqVrexCleEtudiant>(claire)),
            (ArrayOfTTqVrexClePromotion{static_cast<TTqVrexClePromotion>(promo)}));
}

// On the student service itself: paul in promo2 and in td_a, a TD group of
// another class in the course simple; with links that follow other classes,
// the service refuses paul in promo, which simple occupies at that place, so
// the change of promotion puts promo2 back and paul keeps td_a.
TEST_F(EtudiantsVrex, AdditionRefusedByTheServicePutsTheOldPromotionBack) {
  auto* configuration =
      dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(configuration, nullptr);
  configuration->SetLienSelonAutresClasses(true);
  const auto paul = static_cast<TTqVrexCleEtudiant>(articles["paul"]);
  const auto promo2 = static_cast<TTqVrexClePromotion>(articles["promo2"]);
  const auto tdA = static_cast<TTqVrexCleTDOption>(articles["td_a"]);
  TVrexEtudiants port;
  port.AjouterEtudiantALaPromotion(paul, promo2);
  port.AjouterEtudiantATDOption(paul, tdA);
  EXPECT_EQ(FauteVrex([&] { port.ModifierPromotionEtudiant(paul, static_cast<TTqVrexClePromotion>(articles["promo"])); }),
            "Échec de la modification du diplôme de l'étudiant " + std::to_string(articles["paul"]) +
                ".\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.");
  EXPECT_EQ(port.PromotionsEtudiant(paul), (ArrayOfTTqVrexClePromotion{promo2}));
  EXPECT_EQ(port.TDOptionsEtudiant(paul), (ArrayOfTTqVrexCleTDOption{tdA}));
}

// The groupings of every resource the student is in: l1's, beside its
// TD group's none.
TEST_F(EtudiantsVrex, GroupingsOfTheStudentsResources) {
  const auto claire = static_cast<TTqVrexCleEtudiant>(articles["claire"]);
  TVrexEtudiants port;
  EXPECT_EQ(port.RegroupementsEtudiant(claire), ArrayOfTTqVrexCleRegroupement{});
  port.AjouterEtudiantALaPromotion(claire, static_cast<TTqVrexClePromotion>(articles["l1"]));
  EXPECT_EQ(port.RegroupementsEtudiant(claire),
            (ArrayOfTTqVrexCleRegroupement{static_cast<TTqVrexCleRegroupement>(articles["groupe_essai"])}));
}

TEST_F(EtudiantsVrex, PortIsNotMadeWhileTheBaseDoesNotManageStudents) {
  auto* configuration =
      dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(configuration, nullptr);
  configuration->SetGestionParEleves(false);
  EXPECT_EQ(FauteVrex([] { TVrexEtudiants port; }), "La base ne gère pas les étudiants.");
  configuration->SetGestionParEleves(true);
  TVrexEtudiants port;
  EXPECT_TRUE(port.CleEtudiantEstValide(static_cast<TTqVrexCleEtudiant>(articles["claire"])));
}

}  // namespace
}  // namespace tq

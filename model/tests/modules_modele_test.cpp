// The start-up of the model's modules: every module reports its start-up
// once, in order, before any base; a fresh context and a fresh base hold
// the empty catalogue of list columns, zero CFA counters, the default user
// parameters and the start-up state of the modules kept with a base.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/base/contexte_modele.h"
#include "model/base/modules_modele.h"
#include "model/entities/ressource.h"
#include "model/settings/catalogue_colonnes.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/compteurs_cfa.h"
#include "model/walks/totaux_occupation.h"

namespace tq {
namespace {

using namespace essai;

TEST(ModulesModele, EachModuleReportsItsStartUpOnceInOrder) {
  EXPECT_TRUE(ModulesModeleDemarres());
  const std::vector<std::string>& textes = TextesDemarrageModulesModele();
  ASSERT_EQ(textes.size(), 53u);
  EXPECT_EQ(textes.front(), "Initialisation du module SupPartition.");
  EXPECT_EQ(textes.back(), "Initialisation du module SupMAJRessource.");
  const auto rang = [&](const std::string& texte) { return std::find(textes.begin(), textes.end(), texte) - textes.begin(); };
  EXPECT_LT(rang("Initialisation du Ressource SupRelationProgrammeRessource."), 53);
  EXPECT_LT(rang("Initialisation du module SupGroup."), rang("Initialisation du module SupParametresUtilisateur."));
  EXPECT_LT(rang("Initialisation du module SupColon."), rang("Initialisation du module SupControleCFA."));
  std::vector<std::string> tries = textes;
  std::sort(tries.begin(), tries.end());
  EXPECT_EQ(std::adjacent_find(tries.begin(), tries.end()), tries.end());
  EXPECT_EQ(TextesArretModulesModele(),
            (std::vector<std::string>{"Finalisation du module SupServices.", "Finalisation du module SupControleCFA.",
                                      "Finalisation du module SupColon.",
                                      "Finalisation du module SupParametresUtilisateur."}));
  // Again: nothing more.
  DemarrerModulesModele();
  EXPECT_EQ(TextesDemarrageModulesModele().size(), 53u);
}

TEST(ModulesModele, AFreshContextHoldsTheStartUpState) {
  TContexteModele contexte;
  ASSERT_TRUE(contexte.CatalogueColonnes());
  EXPECT_EQ(contexte.CatalogueColonnes()->Nombre(), 0u);
  const TCompteursCFA* cfa = contexte.CompteursCFA().get();
  ASSERT_NE(cfa, nullptr);
  EXPECT_EQ((std::vector<int32_t>{cfa->TotalT1, cfa->TotalT2Conv, cfa->TotalT2Real, cfa->TotalT3}),
            std::vector<int32_t>(4, 0));
  for (int u = 1; u <= 52; ++u) ASSERT_EQ(cfa->T2Realise.GetValeur(u) + cfa->CumulCFA.GetValeur(u), 0) << u;
  // The user parameters read their base: made with it on first use.
  EXPECT_FALSE(contexte.ParametresUtilisateur());
}

class ModulesModeleBase : public EssaiBaseCouranteModele {};

TEST_F(ModulesModeleBase, AFreshBaseHoldsTheDefaults) {
  EXPECT_EQ(CatalogueColonnes().Nombre(), 0u);
  EXPECT_EQ(&CatalogueColonnes(), base->Contexte().CatalogueColonnes().get());
  EXPECT_EQ(GetTotalT1CFA() + GetTotalT2ConvCFA() + GetTotalT2RealCFA() + GetTotalT3CFA(), 0);
  std::string texte = "x";
  TexteTotalT2RealCFA(texte);
  EXPECT_EQ(texte, "");
  const TParametresUtilisateur& p = GetParametresUtilisateur();
  EXPECT_EQ(p.GetEffectifClasseParDefaut(), 0);
  EXPECT_EQ(p.GetTableauEntiers(), (TypeTableauEntiers{10, 30, -10, -10, 50, 0, 15, 50, -10}));
  // The state of the modules that live in a base's context: the per-genre
  // flags (rooms only), no evaluation objects, no editable domain asked,
  // weighting durations in format 6, the list of resources to recount under
  // its operation name with its recount routine, the standard block reader.
  TypeMarquesGenres salles{};
  salles[GenreSalle] = true;
  EXPECT_EQ(p.GetMarquesParDefautGenres(), salles);
  EXPECT_FALSE(base->Contexte().ObjetsEvaluationCrees());
  EXPECT_TRUE(base->Contexte().DomaineModifiable().SemainesDemandees.EstVide());
  EXPECT_EQ(base->Contexte().FormatDureeParDefaut(), 6);
  const TTotauxOccupation* totaux = TotauxOccupationDe(base);
  ASSERT_NE(totaux, nullptr);
  EXPECT_EQ(totaux->Nom, "mettre à jour");
  EXPECT_EQ(totaux->Recompter, &RecompterRessourceCourante);
  EXPECT_EQ(totaux->Liste.Nombre(), 0);
  // Another base has a catalogue of its own.
  ReconstruireColonnesListes(false, {});
  EXPECT_GT(CatalogueColonnes().Nombre(), 0u);
  TContexteModele autre;
  EXPECT_EQ(autre.CatalogueColonnes()->Nombre(), 0u);
}

}  // namespace
}  // namespace tq

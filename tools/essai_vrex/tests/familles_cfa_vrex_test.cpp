// The Familles port beside its case table, on a family "cfa" of subjects
// with the rubriques T1 and "t2" made beside the fixture's: with the CFA
// setting on, the family (its label compared ignoring case) and T1 (compared
// exactly) are default records, which no renaming or deletion reaches; a
// deletion tests each requested key, not the record left current by
// earlier work; a renaming to the stored label sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/entities/famille.h"
#include "model/entities/sous_famille.h"
#include "model/settings/parametres_configuration.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_sous_famille.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

const std::string kServeurFamillesCfa = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

class FamillesCfaVrex : public essai::EssaiPlanningVrex {
 protected:
  void SetUp() override {
    essai::EssaiPlanningVrex::SetUp();
    TypeFamilleMemoire f;
    InitialiserFamille(f);
    SetNomFamille(f, "cfa");
    f.Genres = GenresFamilles(GF_Matieres);
    ASSERT_EQ(Ref<IResultat>(TableFamilleCourante()->CreerArticle(&f, articles["fam_cfa"])).get(), nullptr);
    for (const auto& [nom, libelle] : {std::pair{"rub_t1", "T1"}, std::pair{"rub_t2", "t2"}}) {
      TypeSousFamilleMemoire s;
      InitialiserSousFamille(s);
      s.Famille = articles["fam_cfa"];
      s.Nom = Type_ChaineCourte30::DepuisTexte(libelle);
      ASSERT_EQ(Ref<IResultat>(TableSousFamillesCourante()->CreerArticle(&s, articles[nom])).get(), nullptr);
    }
  }
  void ActiverCFA(bool actif) {
    auto* configuration =
        dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
    ASSERT_NE(configuration, nullptr);
    configuration->SetActivationCFA(actif);
  }
  TTqVrexCleFamille F(const char* nom) { return static_cast<TTqVrexCleFamille>(articles.at(nom)); }
  TTqVrexCleRubrique R(const char* nom) { return static_cast<TTqVrexCleRubrique>(articles.at(nom)); }
  bool Famille(const char* nom) { return XiExiste(TableFamilleCourante()->GetXi(), articles.at(nom)); }
  bool Rubrique(const char* nom) { return XiExiste(TableSousFamillesCourante()->GetXi(), articles.at(nom)); }

  TVrexFamilles port;
};

TEST_F(FamillesCfaVrex, DefaultRecordsAreNeitherRenamedNorDeleted) {
  ActiverCFA(true);
  const std::string nonEditable = "Le libellé d'une famille par défaut ne peut pas être modifié." + kServeurFamillesCfa;
  // Refused before the new label is looked at.
  EXPECT_EQ(FauteVrex([&] { port.ModifierLibelleFamille(F("fam_cfa"), ""); }), nonEditable);
  EXPECT_EQ(FauteVrex([&] { port.ModifierLibelleFamille(F("fam_cfa"), "Apprentis"); }), nonEditable);
  EXPECT_EQ(FauteVrex([&] { port.ModifierLibelleRubrique(R("rub_t1"), "T9"); }),
            "Le libellé d'une rubrique par défaut ne peut pas être modifié." + kServeurFamillesCfa);
  EXPECT_EQ(port.LibelleFamille(F("fam_cfa")), "cfa");
  EXPECT_EQ(port.LibelleRubrique(R("rub_t1")), "T1");
  // One default key refuses the whole request, nothing sent.
  EXPECT_EQ(FauteVrex([&] { port.SupprimerTableauDeFamilles({F("fam_modules2"), F("fam_cfa")}); }),
            "Une famille par défaut ne peut pas être supprimée." + kServeurFamillesCfa);
  EXPECT_EQ(FauteVrex([&] { port.SupprimerRubrique(R("rub_t1")); }),
            "Une rubrique par défaut ne peut pas être supprimée." + kServeurFamillesCfa);
  EXPECT_EQ(FauteVrex([&] { port.SupprimerTableauDeRubriques({R("rub_m"), R("rub_t1")}); }),
            "Une rubrique par défaut ne peut pas être supprimée." + kServeurFamillesCfa);
  EXPECT_TRUE(Famille("fam_modules2") && Famille("fam_cfa") && Rubrique("rub_m") && Rubrique("rub_t1"));
  // The default family current from a read does not refuse a lawful deletion.
  EXPECT_EQ(port.LibelleFamille(F("fam_cfa")), "cfa");
  port.SupprimerFamille(F("fam_modules2"));
  EXPECT_FALSE(Famille("fam_modules2"));
  // Other records are renamed and deleted as usual: "t2" is no period.
  port.ModifierLibelleRubrique(R("rub_t2"), "t3");
  EXPECT_EQ(port.LibelleRubrique(R("rub_t2")), "t3");
  port.SupprimerRubrique(R("rub_t2"));
  EXPECT_FALSE(Rubrique("rub_t2"));
}

TEST_F(FamillesCfaVrex, WithoutTheSettingTheCFAFamilyIsAnyOther) {
  ActiverCFA(false);
  EXPECT_EQ(FauteVrex([&] { port.ModifierLibelleFamille(F("fam_cfa"), ""); }), "Le libellé ne doit pas être vide.");
  port.ModifierLibelleRubrique(R("rub_t1"), "T9");
  EXPECT_EQ(port.LibelleRubrique(R("rub_t1")), "T9");
  port.SupprimerFamille(F("fam_cfa"));
  EXPECT_FALSE(Famille("fam_cfa"));
}

// Nothing is sent for the stored label; a label differing only in case is
// a change.
TEST_F(FamillesCfaVrex, SameLabelSendsNothing) {
  essai::TFauxService* familles =
      essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceFamille>());
  essai::TFauxService* rubriques =
      essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceSousFamille>());
  ASSERT_TRUE(familles && rubriques);
  port.ModifierLibelleFamille(F("fam_cfa"), "cfa");
  port.ModifierLibelleRubrique(R("rub_t2"), "t2");
  EXPECT_TRUE(familles->Appels().empty() && rubriques->Appels().empty());
  port.ModifierLibelleFamille(F("fam_cfa"), "CFA");
  port.ModifierLibelleRubrique(R("rub_t2"), "T2");
  EXPECT_EQ(familles->Appels().size(), 1u);
  EXPECT_EQ(rubriques->Appels().size(), 1u);
}

}  // namespace
}  // namespace tq

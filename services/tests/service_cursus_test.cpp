// The curriculum and module services on the current base, with fakes
// standing for the family, resource and curriculum-personalisation
// services: the (subject, typology) check of a module added, the
// personalisations of a module removed, the cascades of the deletions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Handed to InstallerBaseCouranteLocale in SetUp. While it is installed the services accept
// writes; LabelsCodesAndRights takes it away, and such calls then raise
// TResultatBaseDroitsInsuffisants.
bool CursusEnLocal() { return true; }

// The curriculum and module services come from the base itself; the three services beside them are
// replaced by recording fakes. Each test starts with one curriculum l1, two modules in ue with
// neither contribution nor link, and two subjects and two typologies to build pairs from.
class ServiceCursus : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&CursusEnLocal);
    // The order of this list matters: Familles(), Ressources() and Personnalisations() read faux
    // by position 0, 1 and 2, so a service added here goes at the end.
    for (const TInfoInterfaceService* info : {&InfoInterface<IServiceFamille>(), &InfoInterface<IServiceRessource>(),
                                              &InfoInterface<IServicePersonnalisationCursus>()})
      faux.push_back(RemplacerParFauxService(base->ProxiesLocaux(), *info));
    for (TFauxService* f : faux) ASSERT_NE(f, nullptr);
    cursus = ServiceDeListe<IServiceCursus>(base->ProxiesLocaux());
    modules = ServiceDeListe<IServiceModule>(base->ProxiesLocaux());
    ASSERT_TRUE(cursus && modules);
    // matieres[0] is MATHS and matieres[1] is FRANC; with types[0] as CM and types[1] as TDS they
    // give four distinct pairs.
    for (const char* code : {"MATHS", "FRANC"}) {
      TypeMatiereMemoire m;
      InitialiserMatiere(m);
      SetCodeMatiere(m, code);
      SetLibelleMatiere(m, code);
      matieres.push_back(Creer(TableEntiteDe<TNetMatiere>(base), &m));
    }
    for (const char* nom : {"CM", "TDS"}) {
      TypeTypologieCoursMemoire t;
      InitialiserTypologie(t);
      t.Nom = Type_ChaineCourte13::DepuisTexte(nom);
      t.Structure = ST_Classe;
      types.push_back(Creer(TableEntiteDe<TNetTypologieCours>(base), &t));
    }
    ASSERT_EQ(cursus->Creer("Licence 1", "L1", l1), nullptr);
    for (const char* nom : {"UE1", "UE2"}) {
      uint32_t m = 0;
      ASSERT_EQ(modules->CreerAvecCode(nom, nom, m), nullptr);
      ue.push_back(m);
    }
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  TFauxService* Familles() { return faux[0]; }
  TFauxService* Ressources() { return faux[1]; }
  TFauxService* Personnalisations() { return faux[2]; }
  // Writes the row straight into the table, past the services and their checks. The record comes
  // as void*, so the compiler cannot tell whether its type fits the table: the caller must pair
  // them.
  static uint32_t Creer(TNetXi* table, void* enregistrement) {
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(enregistrement, article));
    EXPECT_FALSE(echec);
    return article;
  }
  uint32_t Apport(uint32_t element, uint8_t genre, uint32_t matiere, uint32_t type) {
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    a.Element = element;
    a.Genre = genre;
    a.Matiere = matiere;
    a.Typologie = type;
    a.Apport = 100;
    return Creer(TableEntiteDe<TNetApportMatiere>(base), &a);
  }
  int32_t Liens() {
    std::vector<uint32_t> l;
    return ListerRelationsDeCursus(l1, l);
  }
  // The calendar is made at the first call and its number kept, 0 meaning not made yet, so the
  // resources of one test share it.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& code, uint32_t c) {
    if (!calendrier) {
      TypeCalendrierMemoire cal;
      InitialiserCalendrier(cal);
      calendrier = Creer(TableEntiteDe<TNetCalendrier>(base), &cal);
    }
    return RessourceEssai(base, static_cast<uint8_t>(genre), code, [&](TypeRessourceMemoire& r) {
      r.Eleves.Calendrier = calendrier;
      r.Eleves.Cursus = c;
    });
  }

  Ref<IServiceCursus> cursus;
  Ref<IServiceModule> modules;
  std::vector<TFauxService*> faux;
  std::vector<uint32_t> matieres, types, ue;
  uint32_t l1 = 0, calendrier = 0;
};

TEST_F(ServiceCursus, AModuleJoinsOnlyWithoutAPairAlreadyInTheCurriculum) {
  // ue[0] brings the pair (MATHS, CM) into l1 and stays linked during the whole test; the first
  // case below collides with it.
  Apport(ue[0], ApportModule, matieres[0], types[0]);
  uint32_t lien = 0;
  ASSERT_EQ(cursus->AjouterModule(l1, ue[0], lien), nullptr);
  ASSERT_NE(lien, 0u);
  // An empty refus means the module must be accepted. That case has to stay last: it links ue[1]
  // to l1, after which the count of 1 expected by a refusal could no longer hold.
  struct Cas {
    const char* quoi;
    uint32_t element;
    uint8_t genre;
    uint32_t matiere, type;
    std::string refus;
  } cas[] = {
      {"the same pair in another module", ue[1], ApportModule, matieres[0], types[0],
       "TResultatBaseCoupleMatiereTypeExistant"},
      {"the same pair in the curriculum", l1, ApportCursus, matieres[1], types[1],
       "TResultatBaseCoupleMatiereTypeExistant"},
      {"another typology", l1, ApportCursus, matieres[0], types[1], ""},
  };
  // Each turn first empties the contributions of ue[1] and of l1 itself. Those of ue[0] are left,
  // which keeps (MATHS, CM) present through its link.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::vector<uint32_t> tous;
    ListerApportsMatiere(ue[1], ApportModule, tous);
    TNetApportMatiere* apports = TableEntiteDe<TNetApportMatiere>(base);
    for (uint32_t a : tous) ASSERT_FALSE(Ref<IResultat>(apports->SupprimerArticle(a)));
    ListerApportsMatiere(l1, ApportCursus, tous);
    for (uint32_t a : tous) ASSERT_FALSE(Ref<IResultat>(apports->SupprimerArticle(a)));
    Apport(c.element, c.genre, c.matiere, c.type);
    // When the case's row went to the curriculum, the module still needs a pair of its own:
    // (FRANC, TDS). In the second case l1 holds that very pair, hence the refusal; in the third l1
    // holds (MATHS, TDS), which shares only the typology, so the module joins.
    if (c.element == l1) Apport(ue[1], ApportModule, matieres[1], types[1]);
    uint32_t cree = 0;
    // An empty text means that nothing was raised. The value returned by AjouterModule is dropped
    // here, so the link count below is what confirms the outcome.
    EXPECT_EQ(ClasseResultatLeve([&] { cursus->AjouterModule(l1, ue[1], cree); }), c.refus);
    EXPECT_EQ(Liens(), c.refus.empty() ? 2 : 1);
  }
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  // A missing curriculum or module leaves no link.
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->AjouterModule(0xFFFF, ue[0], cree); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->AjouterModule(l1, 0xFFFF, cree); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(Liens(), 2);
}

TEST_F(ServiceCursus, RemovingAModuleRemovesThePersonalisationsOfItsContributions) {
  const uint32_t a = Apport(ue[0], ApportModule, matieres[0], types[0]);
  const uint32_t b = Apport(ue[0], ApportModule, matieres[1], types[0]);
  uint32_t lien = 0;
  ASSERT_EQ(cursus->AjouterModule(l1, ue[0], lien), nullptr);
  // ue[1] was never linked to l1. The refusal comes before the personalisation service is reached:
  // the list of calls at the end holds nothing for it.
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->EnleverModule(l1, ue[1]); }), "TResultatBaseArticleInexistant");
  // The lambda has no return because RefuserOperation raises. The failed cascade must cancel the
  // whole removal, so the link is still counted below and the second attempt can succeed.
  Personnalisations()->Repondre("EnleverTousDApport", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("r"); });
  EXPECT_THROW(cursus->EnleverModule(l1, ue[0]), EResultat);
  EXPECT_EQ(Liens(), 1);
  Personnalisations()->Repondre("EnleverTousDApport", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_EQ(cursus->EnleverModule(l1, ue[0]), nullptr);
  EXPECT_EQ(Liens(), 0);
  // Three calls for two contributions: with numbers 1 and 2, the refused attempt stops at
  // EnleverTousDApport(1, 0), then the retry makes (1, 0) and (2, 0). min and max give the
  // ascending order whichever row got the lower number.
  const std::vector<std::string> attendus = {"EnleverTousDApport(" + std::to_string(std::min(a, b)) + ", 0)",
                                             "EnleverTousDApport(" + std::to_string(std::min(a, b)) + ", 0)",
                                             "EnleverTousDApport(" + std::to_string(std::max(a, b)) + ", 0)"};
  EXPECT_EQ(Personnalisations()->Appels(), attendus);
}

TEST_F(ServiceCursus, DeletingACurriculumClearsItsTDsAndOptionsButNotAClass) {
  const uint32_t td = Ressource(TypeGenreRessource::TD, "TD1", l1);
  const uint32_t option = Ressource(TypeGenreRessource::Option, "OPT", l1);
  Apport(l1, ApportCursus, matieres[0], types[0]);
  uint32_t lien = 0;
  ASSERT_EQ(cursus->AjouterModule(l1, ue[0], lien), nullptr);
  // A module in a curriculum is kept.
  EXPECT_EQ(ClasseResultatLeve([&] { modules->Supprimer(ue[0]); }), "TResultatBaseSuppressionImpossible");
  EXPECT_EQ(cursus->Supprimer(l1), nullptr);
  EXPECT_FALSE(TableEntiteDe<TNetCursus>(base)->ExisteArticle(l1));
  EXPECT_EQ(Liens(), 0);
  std::vector<uint32_t> restants;
  EXPECT_EQ(ListerApportsMatiere(l1, ApportCursus, restants), 0);
  // The second argument 0 is the new curriculum, meaning none. The whole list is compared, so an
  // extra call or the option before the TD would fail.
  EXPECT_EQ(Ressources()->Appels(), (std::vector<std::string>{"ModifierCursus(" + std::to_string(td) + ", 0)",
                                                              "ModifierCursus(" + std::to_string(option) + ", 0)"}));
  // The fake records the structure argument by its type name, so this proves that one call was
  // made, not which element it was for.
  EXPECT_EQ(Familles()->Appels(),
            (std::vector<std::string>{"EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille, 0)"}));
  // A class's curriculum: refused as a missing right, nothing changed.
  uint32_t l2 = 0;
  ASSERT_EQ(cursus->Creer("Licence 2", "L2", l2), nullptr);
  Ressource(TypeGenreRessource::Classe, "L2A", l2);
  // The base is written out before and after the refusal, which catches a cascade begun and not
  // undone. EXPECT_TRUE on the equality avoids printing both dumps on failure.
  const std::string avant = EcrireBaseModele(*base);
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->Supprimer(l2); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_TRUE(EcrireBaseModele(*base) == avant);
  // The module, out of every curriculum, goes with its contributions.
  EXPECT_EQ(modules->Supprimer(ue[0]), nullptr);
  EXPECT_FALSE(TableEntiteDe<TNetModule>(base)->ExisteArticle(ue[0]));
}

TEST_F(ServiceCursus, LabelsCodesAndRights) {
  uint32_t m = 0;
  ASSERT_EQ(modules->Creer("Sans code", m), nullptr);
  TypeModuleMemoire lu;
  ASSERT_TRUE(TableEntiteDe<TNetModule>(base)->GetArticle(m, &lu));
  EXPECT_EQ(CodeCursus(lu), "");
  // An overlong code is cut, not refused: the call returns null and the first 20 characters are
  // read back below.
  EXPECT_EQ(modules->ModifierCode(m, "UE-TRES-LONGUE-DE-PLUS-DE-20"), nullptr);
  EXPECT_EQ(cursus->ModifierLibelle(l1, "Premiere annee"), nullptr);
  ASSERT_TRUE(TableEntiteDe<TNetModule>(base)->GetArticle(m, &lu));
  EXPECT_EQ(CodeCursus(lu), "UE-TRES-LONGUE-DE-PL");
  TypeCursusMemoire c;
  ASSERT_TRUE(TableEntiteDe<TNetCursus>(base)->GetArticle(l1, &c));
  EXPECT_EQ(LibelleCursus(c) + CodeCursus(c), "Premiere anneeL1");
  // Every array form goes on past a missing article when asked.
  Ref<IResultat> r = modules->SupprimerTableau({0xFFFF, m}, OOT_ContinuerSiErreur);
  // The missing number comes first in the array, so the deletion of m shows that the loop went on.
  // The failure is returned, not raised.
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(TableEntiteDe<TNetModule>(base)->ExisteArticle(m));
  InstallerBaseCouranteLocale(nullptr);
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->Creer("X", "X", cree); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { modules->CreerAvecCode("X", "X", cree); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->ModifierCode(l1, "X"); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->Supprimer(l1); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { modules->Supprimer(ue[1]); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { cursus->AjouterModule(l1, ue[1], cree); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceCursus, OverTheLoopbackTheCheckAndTheLinkAreTheSame) {
  TClientBoucle<IServiceCursus> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service);
  // Both ue[0] and l1 get (MATHS, CM), so the refusal has to cross the loopback and still be
  // raised on the client side with its class.
  Apport(ue[0], ApportModule, matieres[0], types[0]);
  Apport(l1, ApportCursus, matieres[0], types[0]);
  uint32_t lien = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { distant.service->AjouterModule(l1, ue[0], lien); }),
            "TResultatBaseCoupleMatiereTypeExistant");
  ASSERT_EQ(distant.service->AjouterModule(l1, ue[1], lien), nullptr);
  uint32_t attendu = 0;
  // The link number that came back through the output argument is compared with a direct lookup,
  // which takes the module first and the curriculum second, the reverse of AjouterModule.
  ASSERT_TRUE(ChercherRelationCursusModule(ue[1], l1, attendu));
  EXPECT_EQ(lien, attendu);
  EXPECT_EQ(distant.service->EnleverTableauModule(l1, {ue[1]}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Liens(), 0);
}

}  // namespace
}  // namespace tq

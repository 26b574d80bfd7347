// The course typology service on the current base, with a fake standing
// for the curriculum-personalisation service: the duration of "Aucun", the
// structure changes and the typologies that courses or contributions keep.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cours.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_typologie_cours.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Covers the life of a course typology: creation with an inherited duration, changes of name,
// colour and structure, and deletion when nothing uses it. SetUp puts a fake in place of the
// personalisation service, so that a change of structure can be checked by the calls it sends
// there. The typology service does the work and the records are read back from the table. Courses
// and contributions are written directly to their tables, only to make a typology count as used.
// Several tests also check that no transaction stays open.
class ServiceTypologieCours : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    personnalisations =
        RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServicePersonnalisationCursus>());
    ASSERT_NE(personnalisations, nullptr);
    service = ServiceDeListe<IServiceTypologieCours>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    typologies = TableEntiteDe<TNetTypologieCours>(base);
  }
  uint32_t Creer(const std::string& nom, TypeStructureTypologie structure) {
    uint32_t cree = 0;
    EXPECT_EQ(service->Creer(nom, structure, cree), nullptr) << nom;
    return cree;
  }
  TypeTypologieCoursMemoire Lue(uint32_t t) {
    TypeTypologieCoursMemoire l;
    EXPECT_TRUE(typologies->GetArticle(t, &l));
    return l;
  }
  // The element number goes up with each call, so two contributions to the same typology are still
  // distinct records.
  uint32_t Apport(uint32_t type) {
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    a.Typologie = type;
    a.Element = ++element;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetApportMatiere>(base)->CreerArticle(&a, article)));
    return article;
  }

  Ref<IServiceTypologieCours> service;
  TFauxService* personnalisations = nullptr;
  TNetTypologieCours* typologies = nullptr;
  uint32_t element = 0;
};

TEST_F(ServiceTypologieCours, ANewTypologyTakesTheDurationOfAucun) {
  uint32_t cree = 0;
  // An empty name is refused before the first typology exists, so the cases that follow start from
  // an empty set of their own.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("", ST_Classe, cree); }), "TResultatBaseContexteIncorrect");
  // Without "Aucun": 0.
  const uint32_t cm = Creer("Amphi", ST_Classe);
  EXPECT_EQ(Lue(cm).Duree, 0);
  EXPECT_EQ(Lue(cm).Structure, ST_Classe);
  EXPECT_EQ(Lue(cm).Couleur, kCouleurTypologieParDefaut);
  // "Aucun" itself is a default typology: it keeps one hour of the grid.
  const uint32_t aucun = Creer("Aucun", ST_Aucune);
  EXPECT_EQ(Lue(aucun).Duree, typologies->DureeUneHeure());
  // The duration of "Aucun" is moved away from its initial value, so that the 5 found in the next
  // typology can only come from there.
  ASSERT_EQ(service->ModifierDuree(aucun, 5), nullptr);
  const uint32_t tp = Creer("Travaux de groupe", ST_Td);
  EXPECT_EQ(Lue(tp).Duree, 5);
  // The name field holds 13 characters, so "Travaux de groupe" stops after "gr".
  EXPECT_EQ(Lue(tp).Nom.Texte(), "Travaux de gr");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierNom(aucun, "Rien"); }), "TResultatBaseArticleParDefaut");
  EXPECT_EQ(service->ModifierNom(tp, "TP long"), nullptr);
  EXPECT_EQ(service->ModifierCouleur(tp, 0x123456), nullptr);
  // The colour is stored as given: 0x123456 is 1193046 in decimal.
  EXPECT_EQ(Lue(tp).Nom.Texte() + " " + std::to_string(Lue(tp).Couleur), "TP long 1193046");
  // Checked after refused calls as well as accepted ones: a refusal raised midway must not leave
  // its transaction open.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceTypologieCours, AStructureChangeRemovesThePersonalisationsOfItsContributions) {
  const uint32_t cm = Creer("Amphi", ST_Classe);
  const uint32_t a = Apport(cm), b = Apport(cm);
  // While contributions use the typology, ST_Aucune is refused and nothing is sent. Asking for the
  // structure it already has is accepted without any call, and a real change sends one removal for
  // each contribution, in the order they were created.
  struct Cas {
    TypeStructureTypologie structure;
    std::string refus;
    std::vector<std::string> appels;
    uint8_t structureApres;
  } cas[] = {
      {ST_Aucune, "TResultatBaseModificationImpossible", {}, ST_Classe},
      {ST_Classe, "", {}, ST_Classe},
      {ST_Td,
       "",
       {"EnleverTousDApport(" + std::to_string(a) + ", 0)", "EnleverTousDApport(" + std::to_string(b) + ", 0)"},
       ST_Td},
  };
  // The fake never clears its list between rows, so this counts the calls already checked and each
  // row compares only those added since.
  size_t vus = 0;
  for (const Cas& c : cas) {
    // An empty name stands for a call that raised nothing, which lets accepted and refused rows
    // share one comparison. The unary plus prints the structure as a number.
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierStructure(cm, c.structure); }), c.refus) << +c.structure;
    const std::vector<std::string>& appels = personnalisations->Appels();
    EXPECT_EQ(std::vector<std::string>(appels.begin() + static_cast<long>(vus), appels.end()), c.appels)
        << +c.structure;
    vus = appels.size();
    EXPECT_EQ(Lue(cm).Structure, c.structureApres);
  }
  // A refused removal leaves the structure.
  personnalisations->Repondre("EnleverTousDApport", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("r"); });
  // The refusal of the other service comes out as an exception, and the structure must still be
  // the ST_Td of the last row: the change may not be kept without the removals.
  EXPECT_THROW(service->ModifierStructure(cm, ST_Option), EResultat);
  EXPECT_EQ(Lue(cm).Structure, ST_Td);
  // Without contributions, even ST_Aucune is taken.
  const uint32_t libre = Creer("Libre", ST_Classe);
  // The same value was refused above, so the refusal depends on the contributions and not on the
  // structure asked for.
  EXPECT_EQ(service->ModifierStructure(libre, ST_Aucune), nullptr);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceTypologieCours, ACarriedOrDefaultTypologyIsKept) {
  const uint32_t aucun = Creer("Aucun", ST_Aucune);
  const uint32_t cm = Creer("Amphi", ST_Classe), td = Creer("Dirige", ST_Td), libre = Creer("Libre", ST_Classe);
  // The course carries one typology and the contribution below another, because either kind of use
  // alone must be enough to block a deletion.
  TypeCoursMemoire c{};
  c.Typologie = cm;
  uint32_t cours = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCours>(base)->CreerArticle(&c, cours)));
  Apport(td);
  // A default typology is refused as such even though nothing uses it, while the two used ones
  // share one class. 0xFFFF is a number no article bears here.
  struct Cas {
    uint32_t typologie;
    std::string refus;
  } cas[] = {{aucun, "TResultatBaseArticleParDefaut"},
             {cm, "TResultatBaseAnnulationElementAffecteAAutreElement"},
             {td, "TResultatBaseAnnulationElementAffecteAAutreElement"},
             {0xFFFF, "TResultatBaseArticleInexistant"}};
  for (const Cas& k : cas) EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(k.typologie); }), k.refus);
  Possede<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecTaille(0, 4));
  // One used and one free typology go in the same array, so a single call must give one failure
  // and one success.
  for (uint32_t t : {cm, libre}) tableau->Ajouter(t);
  // With the option to continue, the failure is returned as a partial result. The Ref keeps that
  // object alive, and the pointer cast from it below is valid only as long as the Ref.
  Ref<IResultat> r = service->SupprimerTableau(tableau.get(), OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 1);
  // A carried typology is a cancellation as well as a failure.
  ASSERT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 1);
  ASSERT_EQ(t->GetArticlesAnnules()->GetNombreElements(), 1);
  // The used typology appears in both lists, so adding the two counts would count it twice: one
  // success and one article kept make the two that were asked for.
  EXPECT_EQ(t->GetArticlesAnnules()->GetElements(0), cm);
  EXPECT_EQ(r->GetMessage(), "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_FALSE(typologies->ExisteArticle(libre));
  EXPECT_TRUE(typologies->ExisteArticle(cm));
  // A null array is accepted and gives no error, even with the option to cancel.
  EXPECT_EQ(service->SupprimerTableau(nullptr, OOT_AnnulerSiErreur), nullptr);
}

TEST_F(ServiceTypologieCours, OverTheLoopbackTheArrayOfNumbersTravelsAsIdents) {
  TClientBoucle<IServiceTypologieCours> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service);
  uint32_t a = 0, b = 0;
  ASSERT_EQ(distant.service->Creer("Amphi", ST_Classe, a), nullptr);
  ASSERT_EQ(distant.service->Creer("Dirige", ST_Td, b), nullptr);
  EXPECT_EQ(Lue(b).Structure, ST_Td);
  // The refusal keeps its class across the loopback. The call is given a as its output and a is
  // used again below, so the test relies on the refusal leaving that number unchanged.
  EXPECT_EQ(ClasseResultatLeve([&] { distant.service->Creer("", ST_Td, a); }), "TResultatBaseContexteIncorrect");
  Possede<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecTaille(0, 4));
  for (uint32_t t : {a, b}) tableau->Ajouter(t);
  // The array is sent as identifiers and must lead back to the same two articles, which the local
  // table then shows as gone.
  EXPECT_EQ(distant.service->SupprimerTableau(tableau.get(), OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(typologies->ExisteArticle(a) || typologies->ExisteArticle(b));
}

}  // namespace
}  // namespace tq

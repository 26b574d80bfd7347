// The resource-relations, weighting, course-grouping and sub-family
// services on the current base, through the base's own proxies: keys kept
// unique by the tables, default articles kept, deletions refused while
// courses use the article, and the recount after a relation's deletion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/famille.h"
#include "model/entities/ponderation.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_ponderation.h"
#include "services/interfaces/service_regroupement_cours.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_sous_famille.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Installed by SetUp as the hook that decides whether the current base counts as local. It answers
// true without looking at anything, so each test here sees one fixed answer.
bool AnnexesEnLocal() { return true; }

// Each test calls the services through the interfaces below and then reads the tables directly, so
// a service's answer is checked against what was really stored.
class ServicesAnnexesRessources : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    // The parent fixture must run first: the lines below dereference the base it prepares.
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&AnnexesEnLocal);
    relations = ServiceDeListe<IServiceRelationRessources>(base->ProxiesLocaux());
    ponderations = ServiceDeListe<IServicePonderation>(base->ProxiesLocaux());
    regroupements = ServiceDeListe<IServiceRegroupementCours>(base->ProxiesLocaux());
    sousFamilles = ServiceDeListe<IServiceSousFamille>(base->ProxiesLocaux());
  }
  void TearDown() override {
    // The hook is taken out before the parent tears the base down, so that it does not stay in
    // force for the next test.
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  // Writes the course straight into its table without going through a course service. The callers
  // pass 0 for a reference the course should not have. A failed creation is only a non-fatal
  // expectation, so the caller still gets a number back, and it is then not usable.
  uint32_t Cours(uint32_t ponderation, uint32_t ponderationT2, uint32_t regroupement) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = APoser;
    c.Duree = 1;
    c.Ponderation = ponderation;
    c.PonderationT2 = ponderationT2;
    c.Regroupement = regroupement;
    uint32_t article = 0;
    // A null result means success here; the Ref holds any failure object long enough to be
    // compared and then lets it go.
    Ref<IResultat> echec(TableEntiteDe<TNetCours>(base)->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The caller owns the array. Calls such as Tableau({t1}).get() are valid because the temporary
  // lives to the end of the full expression, which includes the service call; keeping the bare
  // pointer any longer would leave it dangling.
  static std::unique_ptr<TArrayOfNumero> Tableau(std::initializer_list<uint32_t> articles) {
    std::unique_ptr<TArrayOfNumero> t(TArrayOfNumero::CreateAvecOptions(true, false));
    for (uint32_t a : articles) t->Ajouter(a);
    return t;
  }

  Ref<IServiceRelationRessources> relations;
  Ref<IServicePonderation> ponderations;
  Ref<IServiceRegroupementCours> regroupements;
  Ref<IServiceSousFamille> sousFamilles;
};

// For each kind the first creation must return null and the second, on the same resource, must
// raise. The Extrait flag is expected for the class and the room but not for the TD and the
// option, so it depends on the kind.
TEST_F(ServicesAnnexesRessources, ASelfRelationCopiesTheResourceAndIsMadeOnce) {
  struct Cas {
    uint8_t genre;
    bool extrait;
  } cas[] = {{GenreClasse, true}, {GenreTD, false}, {GenreOption, false}, {GenreSalle, true}};
  TNetRelationRessources* table = TableEntiteDe<TNetRelationRessources>(base);
  for (const Cas& c : cas) {
    // The kind's number goes into the name, so the four resources have different names and the
    // Nom1 check below cannot match another row's resource.
    const uint32_t r = RessourceEssai(base, c.genre, "R" + std::to_string(c.genre));
    uint32_t cree = 0;
    ASSERT_EQ(relations->Creer(r, cree, true), nullptr);
    const TypeRelationRessourcesMemoire* rel = table->Adresse(cree);
    ASSERT_NE(rel, nullptr);
    // The braces make a temporary copy: gtest takes its operands by reference, and a reference
    // cannot bind to a packed field.
    EXPECT_EQ(uint32_t{rel->Ressource1}, r);  // packed fields
    EXPECT_EQ(uint32_t{rel->Ressource2}, r);
    EXPECT_EQ(rel->Genre2, c.genre);
    EXPECT_EQ(rel->Nom1.Texte(), "R" + std::to_string(c.genre));
    EXPECT_EQ(rel->Obligatoire, 1);
    EXPECT_EQ(bool(rel->Extrait), c.extrait) << int(c.genre);
    // The pair (r, r) already exists, so the call raises instead of returning a result, and the
    // third argument differs from the first call's.
    EXPECT_EQ(ClasseResultatLeve([&] { relations->Creer(r, cree, false); }), "TResultatBaseCreationImpossible");
  }
  uint32_t cree = 0;
  // No article 9999 was created, so the resource check must stop the call before any relation is
  // made.
  EXPECT_EQ(ClasseResultatLeve([&] { relations->Creer(9999, cree, false); }), "TResultatBaseArticleInexistant");
}

TEST_F(ServicesAnnexesRessources, DeletingARelationRecountsItsStudentSidesOnly) {
  // A fake in the resource service's place records the recounts.
  TFauxService* faux = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceRessource>());
  // The rest of the test reads the fake's journal through this pointer, so a failed replacement
  // has to stop the test here.
  ASSERT_NE(faux, nullptr);
  const uint32_t classe = RessourceEssai(base, GenreClasse, "6A");
  const uint32_t td = RessourceEssai(base, GenreTD, "TD1");
  const uint32_t groupe = RessourceEssai(base, GenreSalle, "G", [](TypeRessourceMemoire& r) { r.Salle.NombreSalles = 2; });
  const uint32_t salle = RessourceEssai(base, GenreSalle, "S");
  TNetRelationRessources* table = TableEntiteDe<TNetRelationRessources>(base);
  // Adds the relation directly to the table. No service takes part, so the fake's journal holds
  // only the calls made by the deletions under test.
  auto relation = [&](uint32_t a, uint32_t b) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = a;
    r.Ressource2 = b;
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  };
  const uint32_t classeTD = relation(classe, td), salles = relation(groupe, salle);
  // Both relations go in one call, one between a class and a TD and one between two rooms. Null is
  // the answer when every deletion succeeded.
  ASSERT_EQ(relations->SupprimerTableau({classeTD, salles}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(table->Adresse(classeTD), nullptr);
  EXPECT_EQ(table->Adresse(salles), nullptr);
  // Comparing whole vectors fixes the number and the order of the calls: first side, then second
  // side of the class relation, and nothing for the two rooms.
  EXPECT_EQ(faux->Appels(), (std::vector<std::string>{"MettreAJourEffectifCalcule(" + std::to_string(classe) + ")",
                                                      "MettreAJourEffectifCalcule(" + std::to_string(td) + ")"}));
  // A failing recount rolls the deletion back.
  const uint32_t encore = relation(classe, td);
  // From here on the fake raises when asked for a recount. Declencher throws, so the return after
  // it only satisfies the lambda's declared type.
  faux->Repondre("MettreAJourEffectifCalcule", [](uint32_t&) -> Ref<IResultat> {
    Ref<IResultat>(Nouveau<TResultatBaseModificationImpossible>())->Declencher();
    return nullptr;
  });
  EXPECT_EQ(ClasseResultatLeve([&] { relations->Supprimer(encore); }), "TResultatBaseModificationImpossible");
  // The exception reached the caller and the relation is still in the table, so a deletion never
  // stays without its recount.
  EXPECT_NE(table->Adresse(encore), nullptr);
}

// Three values are stored, then each refusal is provoked in turn. A duplicate is reported with a
// different class on creation than on modification, so callers can tell the two apart.
TEST_F(ServicesAnnexesRessources, WeightingsKeepTheirValuesUniqueAndTheDefaultOne) {
  TNetPonderation* table = TableEntiteDe<TNetPonderation>(base);
  uint32_t unite = 0, moitie = 0, tiers = 0;
  ASSERT_EQ(ponderations->Creer(kPonderationUnite, unite), nullptr);
  ASSERT_EQ(ponderations->Creer(18000, moitie), nullptr);
  ASSERT_EQ(ponderations->Creer(12000, tiers), nullptr);
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { ponderations->Creer(18000, cree); }), "TResultatBaseCreationImpossible");
  // No other weighting holds 5, so the refusal can only come from the article being the default
  // one, not from a duplicate.
  EXPECT_EQ(ClasseResultatLeve([&] { ponderations->ModifierValeur(unite, 5); }), "TResultatBaseArticleParDefaut");
  // 18000 belongs to moitie, so tiers must keep its 12000.
  EXPECT_EQ(ClasseResultatLeve([&] { ponderations->ModifierValeur(tiers, 18000); }),
            "TResultatBaseModificationImpossible");
  // 24000 is free, so the change is accepted, and the lookup by value must then find the same
  // article under its new value.
  ASSERT_EQ(ponderations->ModifierValeur(tiers, 24000), nullptr);
  EXPECT_EQ(table->ArticleDeValeur(24000), tiers);
  EXPECT_EQ(ClasseResultatLeve([&] { ponderations->Supprimer(unite); }), "TResultatBaseArticleParDefaut");
  EXPECT_EQ(ClasseResultatLeve([&] { ponderations->Supprimer(9999); }), "TResultatBaseArticleInexistant");
}

// One course uses t1 in Ponderation and another uses t2 in PonderationT2, with 0 in the other
// field, which proves that either field alone is enough to block a deletion.
TEST_F(ServicesAnnexesRessources, AWeightingUsedByACourseIsRefusedAsACancellation) {
  TNetPonderation* table = TableEntiteDe<TNetPonderation>(base);
  uint32_t libre = 0, t1 = 0, t2 = 0;
  ponderations->Creer(9000, libre);
  ponderations->Creer(18000, t1);
  ponderations->Creer(27000, t2);
  Cours(t1, 0, 0);
  Cours(0, t2, 0);
  for (uint32_t p : {t1, t2})
    EXPECT_EQ(ClasseResultatLeve([&] { ponderations->Supprimer(p); }),
              "TResultatBaseAnnulationElementAffecteAAutreElement");
  // With OOT_ContinuerSiErreur the refusals do not undo the rest: libre is deleted, t2 and t1 are
  // refused, which gives one success and two cancelled articles.
  Ref<IResultat> r = ponderations->SupprimerTableau(Tableau({libre, t2, t1}).get(), OOT_ContinuerSiErreur);
  // This pointer is borrowed from r and is valid only while r holds the result.
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(collecteur, nullptr);
  EXPECT_EQ(collecteur->GetNombreSucces(), 1);
  // Listed once, among the refused: not as articles in error too.
  EXPECT_EQ(ArticlesDe(collecteur->GetArticlesAnnules()), (std::vector<uint32_t>{t2, t1}));
  EXPECT_EQ(ArticlesDe(collecteur->GetArticlesEnErreur()), std::vector<uint32_t>{});
  // Refusals alone do not make the collector an error, even though two of the three deletions did
  // not happen.
  EXPECT_FALSE(collecteur->EstErreur());
  // ArticleDeValeur gives 0 when no article has the value: 9000 left with libre, while 18000 is
  // still held by t1.
  EXPECT_EQ(table->ArticleDeValeur(9000), 0u);
  EXPECT_EQ(table->ArticleDeValeur(18000), t1);
  // An empty array produces no collector at all; the answer is null, as for a complete success.
  EXPECT_EQ(ponderations->SupprimerTableau(Tableau({}).get(), OOT_AnnulerSiErreur), nullptr);
}

// Over the loopback a collector names its articles as it does locally.
TEST_F(ServicesAnnexesRessources, OverTheLoopbackTheCollectorNamesItsArticles) {
  uint32_t libre = 0, t1 = 0;
  ponderations->Creer(9000, libre);
  ponderations->Creer(18000, t1);
  Cours(t1, 0, 0);
  TClientBoucle<IServicePonderation> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service);
  // The refused article comes first this time, so the one success also shows that the work went on
  // after a refusal.
  Ref<IResultat> r = distant.service->SupprimerTableau(Tableau({t1, libre}).get(), OOT_ContinuerSiErreur);
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(collecteur, nullptr);
  EXPECT_EQ(collecteur->GetNombreSucces(), 1);
  EXPECT_EQ(ArticlesDe(collecteur->GetArticlesAnnules()), (std::vector<uint32_t>{t1}));
}

TEST_F(ServicesAnnexesRessources, GroupingsAreNamedByEightCharactersAndLeaveWithTheirLastCourse) {
  TNetRegroupementCours* table = TableEntiteDe<TNetRegroupementCours>(base);
  uint32_t g = 0, autre = 0;
  // The name has ten characters and only the first eight are stored, so "Langues1ab" is read back
  // as "Langues1".
  ASSERT_EQ(regroupements->Creer("Langues1ab", g), nullptr);
  TypeRegroupementCoursMemoire r;
  ASSERT_TRUE(table->GetArticle(g, &r));
  EXPECT_EQ(TexteDeChaineCourte(r.Nom), "Langues1");
  // Cut to eight characters this becomes "LANGUES1", which equals the stored name when case is
  // ignored. Uniqueness is therefore judged on the shortened name.
  EXPECT_EQ(ClasseResultatLeve([&] { regroupements->Creer("LANGUES1zz", autre); }), "TResultatBaseCreationImpossible");
  const uint32_t c = Cours(0, 0, g);
  EXPECT_EQ(ClasseResultatLeve([&] { regroupements->Supprimer(g); }), "TResultatBaseElementAffecteAAutreElement");
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCours>(base)->SupprimerArticle(c)));
  // Deleting the course frees the grouping but does not delete it: this explicit deletion still
  // finds it and succeeds, and only the next attempt reports a missing article.
  ASSERT_EQ(regroupements->Supprimer(g), nullptr);
  EXPECT_FALSE(table->GetArticle(g, &r));
  EXPECT_EQ(ClasseResultatLeve([&] { regroupements->Supprimer(g); }), "TResultatBaseArticleInexistant");
}

// The sub-families are created in a family bearing the CFA name, because the default-article rule
// tested further down concerns that family's periods.
TEST_F(ServicesAnnexesRessources, SubFamiliesAndTheirAssignments) {
  TypeFamilleMemoire f;
  InitialiserFamille(f);
  SetNomFamille(f, kNomFamilleCFA);
  f.Genres = GenresFamilles(GF_Salles);
  uint32_t cfa = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetFamille>(base)->CreerArticle(&f, cfa)));
  uint32_t t1 = 0, autre = 0, cree = 0;
  ASSERT_EQ(sousFamilles->Creer("T1", cfa, t1), nullptr);
  ASSERT_EQ(sousFamilles->Creer(std::string(40, 'x'), cfa, autre), nullptr);
  // Names are cut to 30 characters: 40 are given and 30 are read back.
  EXPECT_EQ(TableEntiteDe<TNetSousFamille>(base)->Adresse(autre)->Nom.Texte(), std::string(30, 'x'));
  // "t1" differs from the existing "T1" only in case and is refused as a duplicate within the same
  // family.
  EXPECT_EQ(ClasseResultatLeve([&] { sousFamilles->Creer("t1", cfa, cree); }), "TResultatBaseCreationImpossible");
  EXPECT_EQ(ClasseResultatLeve([&] { sousFamilles->Creer("T9", 9999, cree); }), "TResultatBaseArticleInexistant");
  // With the CFA counters on, the period is a default article.
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres("CFG"));
  ASSERT_NE(cfg, nullptr);
  cfg->SetActivationCFA(true);
  // The same rename is refused here and accepted once the setting is off, so the protection
  // follows the setting at the time of the call and is not stored with the article.
  EXPECT_EQ(ClasseResultatLeve([&] { sousFamilles->ModifierNom(t1, "T4"); }), "TResultatBaseArticleParDefaut");
  EXPECT_EQ(ClasseResultatLeve([&] { sousFamilles->Supprimer(t1); }), "TResultatBaseArticleParDefaut");
  cfg->SetActivationCFA(false);
  ASSERT_EQ(sousFamilles->ModifierNom(t1, "T4"), nullptr);
  // A deletion takes the sub-family's assignments and keeps the others'.
  const uint32_t salle1 = RessourceEssai(base, GenreSalle, "S1"), salle2 = RessourceEssai(base, GenreSalle, "S2");
  TNetRelationFamille* appartenances = TableEntiteDe<TNetRelationFamille>(base);
  // Writes an assignment directly into the table; the record is zeroed first, so fields not set
  // here are zero.
  auto appartenance = [&](uint32_t salle, uint32_t sf) {
    TypeRelationFamilleMemoire r{};
    r.Element = salle;
    r.Genre = GF_Salles;
    r.Famille = cfa;
    r.SousFamille = sf;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(appartenances->CreerArticle(&r, article)));
    return article;
  };
  // a3 shares its room with a1 and its family with both others; only its sub-family differs. Its
  // survival shows that the deletion selects by sub-family and not by room or family.
  const uint32_t a1 = appartenance(salle1, t1), a2 = appartenance(salle2, t1), a3 = appartenance(salle1, autre);
  ASSERT_EQ(sousFamilles->SupprimerTableau(Tableau({t1}).get(), OOT_AnnulerSiErreur), nullptr);
  TypeRelationFamilleMemoire lu;
  EXPECT_FALSE(appartenances->GetArticle(a1, &lu));
  EXPECT_FALSE(appartenances->GetArticle(a2, &lu));
  EXPECT_TRUE(appartenances->GetArticle(a3, &lu));
  EXPECT_EQ(TableEntiteDe<TNetSousFamille>(base)->Adresse(t1), nullptr);
}

}  // namespace
}  // namespace tq

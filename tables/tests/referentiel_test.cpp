/*
 * Checks the tree of article classes kept by the referential: a registered class has one node,
 * under that of its parent class, with descriptors for the properties it adds. EnregistrerClasse
 * also registers the classes that published properties refer to, and places them before the class
 * that refers to them. The tree is not emptied between the cases, so a case that reuses a class
 * finds the node an earlier one made.
 */
#include <gtest/gtest.h>

#include "tables/referentiel/referentiel.h"
#include "tables/tests/articles_essai.h"

namespace tq {
namespace {

class TArticleCibleB;

// Registered first, it references B.
class TArticleSourceA : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleSourceA, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<int32_t>("Valeur"), Publier<TArticleCibleB*>("Cible"))
  using TArticle::TArticle;
};

class TArticleCibleB : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleCibleB, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<std::string>("Nom"))
  using TArticle::TArticle;
};

// B's subclass adds one property.
class TArticleCibleFille : public TArticleCibleB {
 public:
  TQ_CLASSE_ARTICLE(TArticleCibleFille, TArticleCibleB)
  TQ_PROPRIETES_PUBLIEES(TArticleCibleB, Publier<double>("Poids"))
  using TArticleCibleB::TArticleCibleB;
};

class TArticleMutuelY;
// X and Y refer to each other, so neither can have its references completely registered first.
class TArticleMutuelX : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleMutuelX, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<TArticleMutuelY*>("Y"))
  using TArticle::TArticle;
};
class TArticleMutuelY : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleMutuelY, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<TArticleMutuelX*>("X"))
  using TArticle::TArticle;
};

// Referenced by its own subclass.
class TArticleMereM;
class TArticleFilleN;
class TArticleMereM : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleMereM, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<TArticleFilleN*>("Fille"))
  using TArticle::TArticle;
};
class TArticleFilleN : public TArticleMereM {
 public:
  TQ_CLASSE_ARTICLE(TArticleFilleN, TArticleMereM)
  TQ_PROPRIETES_PUBLIEES(TArticleMereM, Publier<int32_t>("Rang"))
  using TArticleMereM::TArticleMereM;
};

// Null when there is no root yet or the class has no node.
TNoeudReferentiel* Noeud(TClasse c) {
  TNoeudReferentiel* racine = TReferentielManager::Racine();
  return racine ? racine->ChercherNoeud(c) : nullptr;
}

// Frees the list after reading it: pass a list made for the caller, as ListerChampsPropres gives,
// and not that of ChampsPropres, which is read below without being freed.
std::vector<std::string> Libelles(TListeChampsPublies* l) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < l->GetNombreElements(); ++i) v.push_back(l->Champ(i)->Libelle());
  l->Liberer();
  return v;
}

// The referential lives for the whole run: each case uses classes of its own.
TEST(Referentiel, LesClassesReferenceesDAbord) {
  ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleSourceA::ClasseStatique()));
  TNoeudReferentiel* a = Noeud(TArticleSourceA::ClasseStatique());
  // This case does not register B itself: its property "Cible" makes A bring B in.
  TNoeudReferentiel* b = Noeud(TArticleCibleB::ClasseStatique());
  ASSERT_TRUE(a && b);
  TNoeudReferentiel* racine = TReferentielManager::Racine();
  EXPECT_EQ(racine->Classe(), TArticle::ClasseStatique());
  EXPECT_EQ(a->Parent(), racine);
  EXPECT_EQ(b->Parent(), racine);
  // Ranks count places among the sons of one parent: B stands just before A.
  EXPECT_EQ(b->Rang() + 1, a->Rang());
  EXPECT_EQ(a->Niveau(), 1);
  // 1 means that the receiver comes before the argument, -1 that it comes after. A node has no
  // order with itself or with its ancestor, which gives 0.
  EXPECT_EQ(b->ComparerOrdre(a), 1);
  EXPECT_EQ(a->ComparerOrdre(b), -1);
  EXPECT_EQ(a->ComparerOrdre(a), 0);
  EXPECT_EQ(a->ComparerOrdre(racine), 0);

  // Own descriptors hold only what a class adds.
  ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleCibleFille::ClasseStatique()));
  TNoeudReferentiel* fille = Noeud(TArticleCibleFille::ClasseStatique());
  ASSERT_TRUE(fille);
  EXPECT_EQ(fille->Parent(), b);
  EXPECT_EQ(fille->Niveau(), 2);
  EXPECT_EQ(fille->Rang(), 0);
  EXPECT_EQ(Libelles(fille->ListerChampsPropres()), (std::vector<std::string>{"Poids"}));
  // The inherited property comes first, then the class's own.
  EXPECT_EQ(Libelles(TReferentiel::ListeChampsPublies(TArticleCibleFille::ClasseStatique())),
            (std::vector<std::string>{"Nom", "Poids"}));
  EXPECT_EQ(Libelles(TReferentiel::ListeChampsPublies(TArticleSourceA::ClasseStatique())),
            (std::vector<std::string>{"Valeur", "Cible"}));
  // fille is at level 2 and a at level 1: the order is that of fille's parent b, which precedes a.
  EXPECT_EQ(fille->ComparerOrdre(a), 1);
  // Descriptors made from the published information: an indexed reference
  // that accepts null references and resets them on deletion.
  TChampPublie* cible = a->ChampsPropres()->Champ(1);
  EXPECT_EQ(cible->NomDuType(), "TARTICLECIBLEB");
  EXPECT_EQ(cible->Classe(), TArticleCibleB::ClasseStatique());
  EXPECT_TRUE(cible->AvecIndex);
  EXPECT_TRUE(cible->NulAutorise);
  EXPECT_EQ(cible->RegleSuppression, 2);
  EXPECT_FALSE(cible->LibererObjets);
  // A class with no node has an empty list.
  EXPECT_TRUE(Libelles(TReferentiel::ListeChampsPublies(TObject::ClasseStatique())).empty());

  // Registering again gives the same node.
  EXPECT_TRUE(TReferentiel::EnregistrerClasse(TArticleSourceA::ClasseStatique()));
  EXPECT_EQ(Noeud(TArticleSourceA::ClasseStatique()), a);
}

TEST(Referentiel, ReferencesCroisees) {
  ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleMutuelX::ClasseStatique()));
  TNoeudReferentiel* x = Noeud(TArticleMutuelX::ClasseStatique());
  TNoeudReferentiel* y = Noeud(TArticleMutuelY::ClasseStatique());
  ASSERT_TRUE(x && y);
  // Registering X leads to Y, whose reference back to X must not start X again; Y ends up placed
  // before X.
  EXPECT_EQ(y->ComparerOrdre(x), 1);
  EXPECT_TRUE(TReferentielManager::ClassesEnCours().empty());

  // A class referenced by its own subclass gets one node.
  ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleMereM::ClasseStatique()));
  TNoeudReferentiel* m = Noeud(TArticleMereM::ClasseStatique());
  ASSERT_TRUE(m);
  // M's property "Fille" leads to N, whose node belongs under that of M, so N is reached while M
  // is itself being registered.
  ASSERT_EQ(m->Fils().size(), 1u);
  EXPECT_EQ(m->Fils()[0]->Classe(), TArticleFilleN::ClasseStatique());
  int noeudsM = 0;
  // The comparison adds 1 or 0, so the loop counts the nodes of M under the root; a duplicate
  // would show here.
  for (TNoeudReferentiel* f : TReferentielManager::Racine()->Fils()) noeudsM += f->Classe() == TArticleMereM::ClasseStatique();
  EXPECT_EQ(noeudsM, 1);
  EXPECT_EQ(Libelles(m->Fils()[0]->ListerChampsPropres()), (std::vector<std::string>{"Rang"}));
}

TEST(Referentiel, Referencants) {
  ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleCibleB::ClasseStatique()));
  TNoeudReferentiel* b = Noeud(TArticleCibleB::ClasseStatique());
  auto* colonne = reinterpret_cast<TCustomChamp*>(b);  // only its identity is kept
  TReferentiel::AjouterReferencant(colonne, TArticleCibleB::ClasseStatique());
  TReferentiel::AjouterReferencant(colonne, TArticleCibleB::ClasseStatique());
  // Adding the same column twice keeps one entry, so a single removal empties the list.
  EXPECT_EQ(b->Referencants().size(), 1u);
  TReferentiel::RetirerReferencant(colonne, TArticleCibleB::ClasseStatique());
  EXPECT_TRUE(b->Referencants().empty());
}

}  // namespace
}  // namespace tq

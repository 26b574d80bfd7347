/*
 * Exercises the behaviour that parameter sets inherit from their common base, using the small test
 * set `temps` of an open test base. The tests feed handwritten streams to the reader, ask the set
 * whether a change is local, and change values inside a transaction that is then cancelled. The
 * base, its session and its transaction share state, so most cases build a new base.
 */
#include <gtest/gtest.h>

#include "base/flux/flux.h"
#include "base/resultats/exceptions_net.h"
#include "platform/dossiers/programme.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq {
namespace {

using namespace essai;

// Prefers the message of the attached result and falls back on the exception's own text when there
// is none. The cast lets GetResultat be called through the const reference that a catch clause
// holds.
std::string MessageDe(const EResultat& e) {
  Ref<IResultat> r = const_cast<EResultat&>(e).GetResultat();
  return r ? r->GetMessage() : e.Message();
}

TEST(ParametresBase, ReadingChecksTheNameAndTheCanary) {
  auto b = BaseTransOuverte();
  struct Cas {
    const char* nom;
    uint32_t canari;
    const char* erreur;
  } cas[] = {{"TEMPS", kCanari, ""},
             {"temps", kCanari, ""},
             {"Temps2", kCanari, "Nom de paramètres de base incorrect (décalage ?)"},
             {"Temps", 0xFFEFCDAA, "Canary non vérifié (décalage ?)"}};
  for (const Cas& c : cas) {
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    f.EcrireChaine(c.nom);
    f.EcrireInteger(12);
    f.EcrireCardinal(c.canari);
    f.EcrireChaine("lu");
    // The same formatter wrote the stream, so the position must go back to 0 before Lire looks for
    // the name.
    flux.SetPosition(0);
    std::string erreur;
    try {
      b->temps->Lire(&f);
    } catch (const EExceptionLectureFichier& e) {
      erreur = MessageDe(e);
    }
    // An accepted read leaves the text empty, which is how "temps" shows that the name is compared
    // without regard to case.
    EXPECT_EQ(erreur, c.erreur) << c.nom;
  }
  EXPECT_EQ(b->temps->Libelle(), "lu");
}

TEST(ParametresBase, LocalChangesAndTheWorkSession) {
  // A base out of connection that records its changes (a hosted planning)
  // sends them, but not while it is read.
  struct Cas {
    uint8_t connecte;
    bool lecture;
    bool enregistre;
    bool locale;
    bool sessionModifiee;
  } cas[] = {{1, false, false, false, false}, {0, false, false, true, true}, {0, true, false, true, false},
             {0, false, true, false, true},   {0, true, true, true, false}};
  for (const Cas& c : cas) {
    auto b = BaseTransOuverte();
    b->SetConnecte(c.connecte);
    b->SetEnregistrementCommandes(c.enregistre);
    if (c.lecture) b->EntrerDansEtat(0);
    // Clears the modified mark just before the question is asked: EstModificationLocale itself
    // marks the session, so sessionModifiee records a side effect of that call.
    b->GetSessionDeTravail()->MarquerEnregistree();
    EXPECT_EQ(b->temps->EstModificationLocale(), c.locale);
    EXPECT_EQ(b->GetSessionDeTravail()->EstModifiee(), c.sessionModifiee);
  }
  TParametresEssai seul("Seul", nullptr);
  EXPECT_TRUE(seul.EstModificationLocale());
  seul.SetDuree(4);
  EXPECT_EQ(seul.Duree(), 4);
}

// A set whose state cannot be saved.
class TParametresIllisibles : public TParametresEssai {
 public:
  using TParametresEssai::TParametresEssai;
  void Ecrire(IFormatter*) override { throw Exception("écriture impossible"); }
};

TEST(ParametresBase, AChangeWithoutItsSavedStateDoesNotHappen) {
  auto b = BaseTransOuverte();
  auto* illisible = Nouveau<TParametresIllisibles>("Illisible", b.get());
  b->Parametres()->Ajouter("Illisible", std::unique_ptr<TObject>(illisible));
  TNetTransaction* t = b->DebuterTransaction();
  // The state is written before the new value is stored, so a failing Ecrire leaves the duration
  // at 0. The rollback record already exists by then, but without an entry for this set.
  EXPECT_THROW(illisible->SetDuree(3), Exception);
  EXPECT_EQ(illisible->Duree(), 0);
  auto* infos = dynamic_cast<TInfosRollbackParametresBase*>(t->ChercherInfos(TInfosRollbackParametresBase::kNom));
  ASSERT_NE(infos, nullptr);
  EXPECT_FALSE(infos->EstMemorise("Illisible"));
  // The same value again saves nothing and changes nothing.
  b->temps->SetDuree(0);
  EXPECT_FALSE(infos->EstMemorise("Temps"));
  b->temps->SetDuree(8);
  EXPECT_TRUE(infos->EstMemorise("Temps"));
  t->Annuler();
  EXPECT_EQ(b->temps->Duree(), 0);
}

TEST(ParametresBase, ParameterObjectOfTheBase) {
  auto b = BaseTransOuverte();
  EXPECT_EQ(b->ChercherDonnee("PARAMBASE"), b->parambase);
  EXPECT_EQ(b->parambase->Fichier(), b->Controle());
  // Given by the base with its parameters, taken back when they are freed.
  EXPECT_EQ(b->parambase->DictionnaireParametres(), b->Parametres());
  b->LibererParametresBase();
  EXPECT_EQ(b->parambase->DictionnaireParametres(), nullptr);
  EXPECT_EQ(GetRepertoireApplication(), DossierProgramme());
  ASSERT_FALSE(GetRepertoireApplication().empty());
  EXPECT_EQ(GetRepertoireApplication().back(), '/');
  std::vector<TCustomParametre*> tableau;
  int32_t nombre = 0;
  TParametresBase::AjouterParametre(tableau, nombre, TParametresBase::CreerParametreCardinal(3, "A"));
  TParametresBase::AjouterParametre(tableau, nombre, TParametresBase::CreerParametreDomaine(TypeDomaine{}, "B"));
  EXPECT_EQ(nombre, 2);
  EXPECT_EQ(tableau[1]->Nom(), "B");
  // The vector holds plain pointers and AjouterParametre leaves them to the caller, so they are
  // deleted by hand.
  for (TCustomParametre* p : tableau) delete p;
}

}  // namespace
}  // namespace tq

/*
 * Tests trees of results and errors: attaching and listing children, freeing them, raising them as
 * exceptions, chaining them under a heading, sending them through a stream and showing them as
 * text. Errors begin as temporaries in the collector's list, which the fixture drains around each
 * test; attaching one to a parent takes it off that list, and references then decide how long it
 * lives. The stream tests write through a Banc, some of them alter the bytes, then they rewind and
 * read back. One also compares the stream with what a separate Python decoder prints.
 */
#include "base/resultats/resultat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/application/services_application.h"
#include "base/collecteur/ramasse_miettes.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/erreur_chaine_en_duree.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/reference_python.h"

namespace tq {
namespace {

// Counts destroyed TErreurComptee objects only; other errors do not change it.
int gErreursDetruites = 0;

class TErreurComptee : public TErreur {
 public:
  TQ_CLASSE_SERIALISABLE(TErreurComptee, TErreur)
  using TErreur::TErreur;
  // Hides the Create of the base class, so that these tests get the class that counts.
  static TErreurComptee* Create(const std::string& m) { return Creer<TErreurComptee>(m); }
  ~TErreurComptee() override { ++gErreursDetruites; }
};

// A serialisable object that is not a result.
class TPasUnResultat : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TPasUnResultat, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
};

TQ_DECLARER_CLASSE(TErreurComptee);
TQ_DECLARER_CLASSE(TPasUnResultat);

// A result without a message gives an empty string, so it still takes a place in the list.
std::vector<std::string> Messages(const IResultats& r) {
  std::vector<std::string> m;
  for (const auto& e : r) m.push_back(e->GetMessage());
  return m;
}

class Resultats : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerRamasseMiettes();
    TSingletonRamasseMiettes::Collecter();
    // Reset after the collection, because errors left by earlier code would be counted while they
    // are freed.
    gErreursDetruites = 0;
  }
  void TearDown() override { TSingletonRamasseMiettes::Collecter(); }
};

TEST_F(Resultats, AllDescendantsInPreOrder) {
  Ref<IResultat> parent(Nouveau<TResultat>());
  TErreur* e2 = TErreur::Create("2");
  parent->AjouterResultat(TErreur::Create("1"));
  parent->AjouterResultat(e2);
  e2->AjouterResultat(TErreur::Create("2.1"));
  // The same attachment asked from the child's side; it lands after "2.1", in order of the calls.
  TErreur::Create("2.2")->AjouterAuResultat(e2);
  parent->AjouterResultat(TErreur::Create("3"));
  // A null child is ignored, which is why the count below stays at 3.
  parent->AjouterResultat(nullptr);
  EXPECT_EQ(Messages(parent->GetTousLesResultats()), (std::vector<std::string>{"1", "2", "2.1", "2.2", "3"}));
  EXPECT_EQ(Messages(parent->GetResultats()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(parent->NombreResultats(), 3);
}

TEST_F(Resultats, OneMessageFreesUnreferencedErrorsAndKeepsReferencedOnes) {
  // One message handled: it makes errors, then the queue drains and group 0 runs.
  Ref<IResultat> garde;
  TErreurComptee::Create("oubliée");
  garde = Ref<IResultat>(TErreurComptee::Create("gardée"));
  TErreurComptee* attachee = TErreurComptee::Create("attachée");
  Ref<IResultat> parent(Nouveau<TResultat>());
  parent->AjouterResultat(attachee);
  EXPECT_FALSE(attachee->GetTemporaire());

  // Runs the services of group 0, the collector among them.
  TServicesApplication::TraiterServices(0);
  // Only the forgotten error dies. The kept one has a reference and the attached one belongs to
  // its parent.
  EXPECT_EQ(gErreursDetruites, 1);
  EXPECT_EQ(garde->GetMessage(), "gardée");
  // Surviving a collection ends its temporary state, so the release that follows destroys it.
  EXPECT_FALSE(Interroger<ITemporaire>(garde)->GetTemporaire());
  garde.Vider();
  EXPECT_EQ(gErreursDetruites, 2);
  parent.Vider();
  // The parent held the only remaining reference to its child.
  EXPECT_EQ(gErreursDetruites, 3);
}

TEST_F(Resultats, TemporaryParentFreedByTheCollectionReleasesItsChild) {
  TResultat* parent = Nouveau<TResultat>(true, nullptr, false);
  parent->AjouterResultat(TErreurComptee::Create("enfant"));
  TSingletonRamasseMiettes::Collecter();
  // The child left the list when it was attached, so it dies through its parent, and only once.
  EXPECT_EQ(gErreursDetruites, 1);
}

TEST_F(Resultats, DeclencherRaisesByCancellation) {
  Ref<IResultat> annulation(TErreurAnnulation::Create("A"));
  Ref<IResultat> erreur(TErreur::Create("E"));
  EXPECT_THROW(annulation->Declencher(), EResultatAnnulation);
  try {
    erreur->Declencher();
    FAIL();
  } catch (const EResultatAnnulation&) {
    FAIL() << "not a cancellation";
  } catch (EResultat& e) {
    EXPECT_EQ(e.Message(), "E");
    // The exception carries the very result that raised it, not a copy.
    EXPECT_EQ(e.GetResultat(), erreur);
  }
  // A plain result raises as well, even though it is not an error.
  EXPECT_THROW(Ref<IResultat>(Nouveau<TResultat>())->Declencher(), EResultat);
}

TEST_F(Resultats, SetResultatChainsTheCarriedResults) {
  EResultat e(Ref<IResultat>(TErreur::Create("1")));
  e.SetResultat(TErreur::Create("2"));
  e.SetResultat(TErreur::Create("3"));
  EXPECT_EQ(e.Message(), "3");
  // Each new result goes to the head with the earlier ones below it: after 1, 2 and 3 the message
  // is 3 and the descendants read 2, 1.
  EXPECT_EQ(Messages(e.GetResultat()->GetTousLesResultats()), (std::vector<std::string>{"2", "1"}));
  // An exception built from a text alone carries no result.
  EXPECT_EQ(EResultat("seul").GetResultat(), nullptr);
}

TEST_F(Resultats, TreeThroughAStreamAndBack) {
  Ref<IResultat> racine(TErreur::Create("Racine é"));
  TErreur* enfant = TErreurAnnulation::Create("Enfant");
  enfant->AjouterResultat(TErreur::Create("Petit-enfant"));
  racine->AjouterResultat(enfant);
  racine->AjouterResultat(Nouveau<TResultat>());
  Banc b;
  b.f->EcrireObjet(racine.get(), TFSComplet::Format());
  // Checked by the independent decoder.
  const std::vector<std::string> attendu = {
      "TERREUR(temporaire=1, parametres=[TPARAMETRESTRING(temporaire=0, nom='LeMessage', liberer=0, reserve=0, "
      "valeur='Racine \\xe9')], resultats=["
      "TERREURANNULATION(temporaire=0, parametres=[TPARAMETRESTRING(temporaire=0, nom='LeMessage', liberer=0, "
      "reserve=0, valeur='Enfant')], resultats=["
      "TERREUR(temporaire=0, parametres=[TPARAMETRESTRING(temporaire=0, nom='LeMessage', liberer=0, reserve=0, "
      "valeur='Petit-enfant')], resultats=[])]), "
      "TRESULTAT(temporaire=0, parametres=[], resultats=[])])"};
  // The root is written with temporaire=1 since no collection has run yet, while attaching has
  // already set its descendants to 0.
  EXPECT_EQ(LignesPython("flux_objets.py", "", b.Octets()), attendu);

  // Writing left the stream at its end, so it must be rewound before the read.
  b.Rembobiner();
  Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
  auto r = Interroger<IResultat>(lu);
  ASSERT_TRUE(r);
  // The exact class comes back, not merely something that answers as a result.
  EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassType(), TErreur::ClasseStatique());
  EXPECT_EQ(r->GetMessage(), "Racine é");
  ASSERT_EQ(r->NombreResultats(), 2);
  EXPECT_TRUE(r->GetResultats()[0]->EstAnnulation());
  EXPECT_EQ(Messages(r->GetTousLesResultats()), (std::vector<std::string>{"Enfant", "Petit-enfant", ""}));
  LibererObjetLu(lu);
}

TEST_F(Resultats, ReadingDropsChildrenThatAreNotResults) {
  Banc b;
  TResultat* parent = Nouveau<TResultat>();
  Ref<IResultat> garde(parent);
  // Called directly, so only the object's own content is written; the read below calls
  // Deserialiser directly to match.
  parent->TResultat::Serialiser(b.f, TFSComplet::Format());
  // Rewrite the count as 2 and add one stranger and one error.
  std::string octets = b.Octets();
  // The parent has no children, so its content ends with a four-byte count of 0, which is cut off
  // here.
  octets.resize(octets.size() - 4);
  b.flux->Clear();
  b.flux->Write(octets.data(), static_cast<int32_t>(octets.size()));
  // The count covers the three objects written next: the stranger, the exception and the error.
  b.f->EcrireInteger(3);
  Ref<IObjetSerialisable> etranger(Nouveau<TPasUnResultat>());
  b.f->EcrireObjet(etranger.get(), TFSComplet::Format());
  // One that counts no reference: it is deleted, the reader's reference first given up.
  EExceptionSerialisable exception("x");
  b.f->EcrireObjetNatif(&exception, TFSComplet::Format());
  Ref<IResultat> e(TErreur::Create("E"));
  b.f->EcrireObjet(e.get(), TFSComplet::Format());
  b.Rembobiner();
  TResultat* lu = Nouveau<TResultat>();
  Ref<IResultat> gardeLu(lu);
  lu->Deserialiser(b.f, TFSComplet::Format());
  // All three are read, but only the error is kept as a child.
  EXPECT_EQ(Messages(lu->GetResultats()), (std::vector<std::string>{"E"}));
}

// A caller that expects results gets no other class among the children.
TEST_F(Resultats, StrangerChildIsRefusedWhenTheCallerExpectsResults) {
  Banc b;
  Ref<IResultat> parent(Nouveau<TResultat>());
  b.f->EcrireObjet(parent.get(), TFSComplet::Format());
  std::string octets = b.Octets();
  // Removes the closing child count so that a count of 1 and a stranger can follow.
  octets.resize(octets.size() - 4);
  b.flux->Clear();
  b.flux->Write(octets.data(), static_cast<int32_t>(octets.size()));
  b.f->EcrireInteger(1);
  Ref<IObjetSerialisable> etranger(Nouveau<TPasUnResultat>());
  b.f->EcrireObjet(etranger.get(), TFSComplet::Format());
  b.Rembobiner();
  // With the allowed classes set, the stranger stops the whole read, where the previous test saw
  // it dropped quietly.
  b.f->SetClassesPermises({TResultat::ClasseStatique()});
  EXPECT_THROW(b.f->LireObjet(TFSComplet::Format()), EFluxEndommage);
}

TEST_F(Resultats, ChildCountBeyondTheStreamIsRefused) {
  Banc b;
  Ref<IResultat> r(Nouveau<TResultat>());
  b.f->EcrireObjet(r.get(), TFSComplet::Format());
  std::string octets = b.Octets();
  // In little-endian order these bytes are 2147483647, the largest 32-bit signed integer, with no
  // child behind it.
  octets.replace(octets.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
  b.flux->Clear();
  b.flux->Write(octets.data(), static_cast<int32_t>(octets.size()));
  b.Rembobiner();
  EXPECT_THROW(b.f->LireObjet(TFSComplet::Format()), EFluxEndommage);
}

TEST_F(Resultats, ExceptionWithItsResultThroughAStream) {
  Banc b;
  {
    // The inner block destroys this exception before the read, so the one read back must stand on
    // its own.
    EResultat e(Ref<IResultat>(TErreur::Create("X")));
    b.f->EcrireObjetNatif(&e, TFSComplet::Format());
  }
  b.Rembobiner();
  TObject* o = b.f->LireObjetNatif(TFSComplet::Format());
  auto* e = dynamic_cast<EResultat*>(o);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "X");
  ASSERT_TRUE(e->GetResultat());
  EXPECT_EQ(dynamic_cast<TObject*>(e->GetResultat().get())->ClassType(), TErreur::ClasseStatique());
  EXPECT_EQ(e->GetResultat()->GetMessage(), "X");
  // The object read here is held by a plain pointer, so the test deletes it itself.
  delete o;
}

TEST_F(Resultats, ChainingCreatesTheHeadingOnFirstFailure) {
  TErreur* entete = nullptr;
  // No error means no heading, so a null heading after a series of steps tells the caller that
  // nothing failed.
  ChainerErreur(nullptr, entete, "Titre");
  EXPECT_EQ(entete, nullptr);
  ChainerErreur(TErreur::Create("a"), entete, "Titre");
  // The heading already exists, so "Autre 1" is not used and only the error is added.
  ChainerErreurFmt(TErreur::Create("b"), entete, "Autre %d", {1});
  ASSERT_NE(entete, nullptr);
  EXPECT_EQ(entete->GetMessage(), "Titre");
  EXPECT_EQ(entete->NombreResultats(), 2);

  Ref<IResultat> intf;
  // The same rule with a counted reference as the heading.
  ChainerErreurFmtIntf(nullptr, intf, "%s", {"x"});
  EXPECT_FALSE(intf);
  ChainerErreurFmtIntf(TErreur::Create("c"), intf, "Fichier %s", {"f.txt"});
  EXPECT_EQ(intf->GetMessage(), "Fichier f.txt");
  TResultat* r = nullptr;
  // r starts null and receives a new heading, which counts as an error.
  ChainerResultatFmt(intf.get(), r, "%d erreur(s)", {3});
  EXPECT_EQ(r->GetMessage(), "3 erreur(s)");
  EXPECT_TRUE(r->EstErreur());
}

TEST_F(Resultats, DetailedText) {
  Ref<IResultat> seul(TErreur::Create("Seul"));
  // Without children the text is the bare message, with no detail section.
  EXPECT_EQ(TexteResultatDetaille(seul.get()), "Seul");
  Ref<IResultat> r(TErreur::Create("Titre"));
  r->AjouterResultat(TErreur::Create("a"));
  r->AjouterResultat(Nouveau<TResultat>());
  // The child without a message adds no line, so the detail holds "a" alone.
  EXPECT_EQ(TexteResultatDetaille(r.get()), "Titre\r\n\r\nDétail :\r\n\r\na\r\n");
  EXPECT_EQ(AfficherResultatDetaille(r.get()), TexteResultatDetaille(r.get()));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST_F(Resultats, ShownThroughTheMessageBoxService) {
  struct Vu {
    std::string texte, titre;
    TGenreMessage genre;
    uint8_t boutons;
    bool modal;
  };
  std::vector<Vu> vus;
  // Stands in for the message box: it records what would be shown and answers 1.
  InstallerPresentationMessage([&](bool afficher, std::string_view texte, std::string_view titre, TGenreMessage genre,
                                   TBoutonsMessage boutons, IControle*, int, int, int, bool modal) {
    EXPECT_TRUE(afficher);
    vus.push_back({std::string(texte), std::string(titre), genre, boutons.Bits(), modal});
    return 1;
  });
  Ref<IResultat> erreur(TErreur::Create("E"));
  erreur->AjouterResultat(TErreur::Create("e1"));
  Ref<IResultat> info(Nouveau<TResultat>());
  Ref<IResultat> annulation(TErreurAnnulation::Create("A"));
  EXPECT_EQ(AfficherResultat(erreur.get(), "Titre", false), 1);
  EXPECT_EQ(AfficherResultatObjet(dynamic_cast<TObject*>(info.get()), "Info", true), 1);
  // A cancellation also returns 1 but never reaches the presenter, which is why two calls are
  // recorded and not three.
  EXPECT_EQ(AfficherResultat(annulation.get(), "Rien", true), 1);
  // The presenter refers to vus, so it must be removed before that vector goes out of scope.
  InstallerPresentationMessage({});
  ASSERT_EQ(vus.size(), 2u);
  EXPECT_EQ(vus[0].texte, TexteResultatDetaille(erreur.get()));
  EXPECT_EQ(vus[0].titre, "Titre");
  EXPECT_EQ(vus[0].genre, TGenreMessage::Automatique);
  EXPECT_EQ(vus[0].boutons, 8);
  EXPECT_TRUE(vus[0].modal);
  // A plain result is shown as information, whereas an error leaves the kind automatic.
  EXPECT_EQ(vus[1].genre, TGenreMessage::Information);
}

TEST_F(Resultats, DurationTextThatIsNotANumberGivesItsError) {
  double v = 0;
  // The leading number is enough: 2.25 days are 2 days and 0.25 x 24 = 6 hours, as the rest of the
  // text says.
  EXPECT_EQ(DureeDepuisChaine(FormateurDureePourDebogage(), "2.25 soit 2 jours 6 heures", v), nullptr);
  EXPECT_EQ(v, 2.25);
  TErreurChaineEnDuree* e = DureeDepuisChaine(FormateurDureePourDebogage(), "abc", v);
  ASSERT_NE(e, nullptr);
  // Failure overwrites v, so the earlier 2.25 cannot be taken for the new result.
  EXPECT_TRUE(std::isnan(v));
  // The error comes back as a temporary, so a caller that ignores it leaves it to the collector.
  EXPECT_TRUE(e->GetTemporaire());
  EXPECT_EQ(e->GetMessage(), "Impossible de convertir en durée la chaîne \"abc\".");
  // The optional second text is added after the sentence, separated by a space.
  EXPECT_EQ(TErreurChaineEnDuree::Create("x", "(ligne 3)")->GetMessage(),
            "Impossible de convertir en durée la chaîne \"x\". (ligne 3)");
}

}  // namespace
}  // namespace tq

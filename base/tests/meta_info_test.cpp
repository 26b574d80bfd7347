/*
 * Exercises run-time interface extension, the class and type registry, ordered class finalisation,
 * and a section that threads create on first use. A host built from TExtensible accepts extensions
 * under an IID, and a shared destructor counter shows when host and extension go. The registry
 * tests look up one entry by class, name or GUID and compare references, so identity counts as
 * well as content. The registry is a singleton that outlives each test, which is why the tests use
 * their own names and GUIDs. The finalisation tests reach a local list through a global pointer,
 * because the callbacks take no argument.
 */
#include "base/meta/meta_info.h"

#include <gtest/gtest.h>

#include <thread>

namespace tq {
namespace {

// Raised by the destructors of both TExtension and TExtensible, so a host freed together with one
// extension adds 2.
int gDetruitsMetaInfo = 0;

struct IExtension : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6C1A3E10-0000-4000-8000-000000000001}");
  // Gives the tests something to read through the interface: the number tells which TExtension
  // instance answered.
  virtual int Valeur() = 0;
};

class TExtension : public TObjetInterfacable, public virtual IExtension {
 public:
  TQ_CLASSE(TExtension, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IExtension)
  explicit TExtension(int v = 7) : valeur_(v) {}
  ~TExtension() override { ++gDetruitsMetaInfo; }
  int Valeur() override { return valeur_; }

 private:
  int valeur_;
};

class TExtensible : public TObjetInterfacableExtensible {
 public:
  TQ_CLASSE(TExtensible, TObjetInterfacableExtensible)
  ~TExtensible() override { ++gDetruitsMetaInfo; }
};

class ObjetExtensible : public ::testing::Test {
 protected:
  // The counter is global and objects of one test may die at its end, so each test has to start
  // again from zero.
  void SetUp() override { gDetruitsMetaInfo = 0; }
};

TEST_F(ObjetExtensible, AddedInterfaceIsAnsweredBothWays) {
  Ref<IInterfaceExtensible> hote(Nouveau<TExtensible>());
  Ref<TExtension> ext(Nouveau<TExtension>(3));
  // The call takes a plain pointer while ext keeps its own reference. Both sides are therefore
  // referenced when the links are queried below.
  ASSERT_TRUE(hote->AjouterInterface(IExtension::IID, ext.get()));

  Ref<IExtension> parHote = Interroger<IExtension>(hote.get());
  ASSERT_TRUE(parHote);
  EXPECT_EQ(parHote->Valeur(), 3);
  // The extension is attached: a query made on it answers the host's interfaces.
  EXPECT_EQ(Interroger<IInterfaceExtensible>(ext.get()).get(), hote.get());
}

TEST_F(ObjetExtensible, RefusedAdditionsChangeNothing) {
  Ref<IInterfaceExtensible> hote(Nouveau<TExtensible>());
  Ref<TExtension> premiere(Nouveau<TExtension>(1));
  Ref<TExtension> seconde(Nouveau<TExtension>(2));
  ASSERT_TRUE(hote->AjouterInterface(IExtension::IID, premiere.get()));
  // Same IID again: the first stays.
  EXPECT_FALSE(hote->AjouterInterface(IExtension::IID, seconde.get()));
  // Reading 1 and not 2 proves that the refused call did not replace the first extension.
  EXPECT_EQ(Interroger<IExtension>(hote.get())->Valeur(), 1);
  // An interface the object does not support.
  EXPECT_FALSE(hote->AjouterInterface(IMetaInfo::IID, seconde.get()));
  // An object that already has a container.
  Ref<IInterfaceExtensible> autre(Nouveau<TExtensible>());
  EXPECT_FALSE(autre->AjouterInterface(IExtension::IID, premiere.get()));
  // The refusal must leave autre as it was, so it does not answer the IID afterwards.
  EXPECT_FALSE(Supporte(autre.get(), IExtension::IID));
  // The refused extension still lives by its own references.
  EXPECT_EQ(seconde->Valeur(), 2);
  seconde.Vider();
  // Only seconde has gone: it had no reference but its own. premiere and the two hosts are still
  // held here, so the count is 1.
  EXPECT_EQ(gDetruitsMetaInfo, 1);
}

TEST_F(ObjetExtensible, FreeingTheHostFreesItsExtensions) {
  {
    Ref<IInterfaceExtensible> hote(Nouveau<TExtensible>());
    // No Ref is kept on the new extension. From here its life depends on the host, which the
    // closing count relies on.
    hote->AjouterInterface(IExtension::IID, Nouveau<TExtension>());
    EXPECT_EQ(gDetruitsMetaInfo, 0);
    // A reference taken through the host and dropped does not free anything.
    Interroger<IExtension>(hote.get());
    EXPECT_EQ(gDetruitsMetaInfo, 0);
  }
  // One for the TExtensible and one for its TExtension.
  EXPECT_EQ(gDetruitsMetaInfo, 2);
}

TEST_F(ObjetExtensible, ExtensionReferenceKeepsTheGroupAlive) {
  Ref<IExtension> ext;
  {
    Ref<IInterfaceExtensible> hote(Nouveau<TExtensible>());
    hote->AjouterInterface(IExtension::IID, Nouveau<TExtension>(9));
    // This reference was obtained through the host and outlives the block, while the host's own
    // Ref does not.
    ext = Interroger<IExtension>(hote.get());
  }
  // Zero means that the host is alive as well: a reference on the extension counts for the whole
  // group.
  EXPECT_EQ(gDetruitsMetaInfo, 0);
  EXPECT_EQ(ext->Valeur(), 9);
  ext.Vider();
  // Dropping the last reference, although it is on the extension, frees both objects.
  EXPECT_EQ(gDetruitsMetaInfo, 2);
}

// ------------------------------------------------------------------ registry

class TRacineTest : public TObject {
 public:
  TQ_CLASSE(TRacineTest, TObject)
};
class TMilieuTest : public TRacineTest {
 public:
  TQ_CLASSE(TMilieuTest, TRacineTest)
};
class TFeuilleTest : public TMilieuTest {
 public:
  // Bottom of a chain of four: TFeuilleTest, TMilieuTest, TRacineTest, TObject. The ancestor test
  // walks up it link by link.
  TQ_CLASSE(TFeuilleTest, TMilieuTest)
};

namespace un {
class THomonyme : public TObject {
 public:
  TQ_CLASSE(THomonyme, TObject)
};
}  // namespace un
namespace deux {
// Shares its bare name with un::THomonyme but has a class reference of its own, so a lookup by
// class can separate the two where a lookup by name cannot.
class THomonyme : public TObject {
 public:
  TQ_CLASSE(THomonyme, TObject)
};
}  // namespace deux

TEST(MetaInfo, ClassRegistersItsAncestorsOnce) {
  // Declared before the Refs, so it is destroyed after them and their releases still happen under
  // it.
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> feuille = TSingletonMetaInfo::MetaInfoDeClasse(TFeuilleTest::ClasseStatique());
  ASSERT_TRUE(feuille);
  // The name comes back in upper case, unlike the spelling given to TQ_CLASSE.
  EXPECT_EQ(feuille->GetNom(), "TFEUILLETEST");
  EXPECT_EQ(feuille->GetClasse(), TFeuilleTest::ClasseStatique());

  Ref<IMetaInfoClasse> milieu = feuille->GetParent();
  ASSERT_TRUE(milieu);
  EXPECT_EQ(milieu->GetClasse(), TMilieuTest::ClasseStatique());
  EXPECT_EQ(milieu->GetParent()->GetParent()->GetClasse(), TObject::ClasseStatique());
  // TObject is the root, so its parent is an empty reference. Code that walks up the ancestors
  // ends on that.
  EXPECT_FALSE(milieu->GetParent()->GetParent()->GetParent());

  // These compare references, not contents. milieu was reached as a parent first, and asking for
  // its class directly must give that same object.
  EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeClasse(TFeuilleTest::ClasseStatique()), feuille);
  EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeClasse(TMilieuTest::ClasseStatique()), milieu);
  EXPECT_EQ(Ref<IMetaInfo>(TSingletonMetaInfo::MetaInfoDeNom("tMilieuTest")).get(),
            static_cast<IMetaInfo*>(milieu.get()));
  // A null class gives an empty reference, not an error.
  EXPECT_FALSE(TSingletonMetaInfo::MetaInfoDeClasse(nullptr));

  Ref<IMetaInfoGuid> g = Interroger<IMetaInfoGuid>(feuille.get());
  // A class entry carries the null GUID, so it is its genre, not its GUID, that describes it.
  EXPECT_EQ(g->GetGuid(), GUID_NULL);
  EXPECT_EQ(g->GetGenre(), GenreMetaInfoClasse);
}

TEST(MetaInfo, DeclaredTypeFoundByNameAndAliasInAnyCase) {
  TVerrouMetaInfo verrou;
  constexpr TGUID kGuid = TGUID::Lire("{6C1A3E10-0000-4000-8000-0000000000C1}");
  Ref<IMetaInfo> m = TSingletonMetaInfo::Declarer(kGuid, "CARDINALTEST", {"LONGWORDTEST", "élève"});
  // Covers the main name and both aliases. Case folding has to include accented letters, since É
  // must match the é that was declared.
  for (const char* nom : {"cardinaltest", "LongWordTest", "ÉLÈVE", "Élève"})
    EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeNom(nom), m) << nom;
  EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeGuid(kGuid), m);
  EXPECT_EQ(m->GetNom(), "CARDINALTEST");
  EXPECT_EQ(Interroger<IMetaInfoGuid>(m.get())->GetGenre(), GenreMetaInfoType);
  EXPECT_EQ(Interroger<IMetaInfoGuid>(m.get())->GetGuid(), kGuid);
  // The meta-information object names its own class.
  EXPECT_EQ(Interroger<IAvecMetaInfo>(m.get())->GetMetaInfo()->GetNom(), "TMETAINFO");

  // A second declaration of the GUID answers the first; its names are not registered.
  EXPECT_EQ(TSingletonMetaInfo::Declarer(kGuid, "AUTRENOMTEST", {"ALIASTEST"}), m);
  // Had the second call registered its names before noticing the known GUID, these lookups would
  // succeed.
  EXPECT_FALSE(TSingletonMetaInfo::MetaInfoDeNom("AUTRENOMTEST"));
  EXPECT_FALSE(TSingletonMetaInfo::MetaInfoDeNom("ALIASTEST"));
  EXPECT_FALSE(TSingletonMetaInfo::MetaInfoDeNom("inconnu du registre"));
}

TEST(MetaInfo, SameNameTwiceIsAmbiguous) {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> a = TSingletonMetaInfo::MetaInfoDeClasse(un::THomonyme::ClasseStatique());
  Ref<IMetaInfoClasse> b = TSingletonMetaInfo::MetaInfoDeClasse(deux::THomonyme::ClasseStatique());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetClasse(), un::THomonyme::ClasseStatique());
  EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeClasse(deux::THomonyme::ClasseStatique()), b);
  // With two candidates the lookup answers nothing rather than choosing one. Both entries remain
  // reachable by class, as checked above.
  EXPECT_FALSE(TSingletonMetaInfo::MetaInfoDeNom("THOMONYME"));

  // A value type and a class under one name are ambiguous too.
  TSingletonMetaInfo::Declarer(TGUID::Lire("{6C1A3E10-0000-4000-8000-0000000000C2}"), "TRacineTest");
  // The result is dropped on purpose: the call makes sure the class is registered, whether or not
  // an earlier test has done it.
  TSingletonMetaInfo::MetaInfoDeClasse(TRacineTest::ClasseStatique());
  EXPECT_FALSE(TSingletonMetaInfo::MetaInfoDeNom("TRACINETEST"));
}

// A factory as an extension, and creation from a name.
class TProduit : public TObjetInterfacable {
 public:
  TQ_CLASSE(TProduit, TObjetInterfacable)
  TProduit() : TObjetInterfacable(nullptr, false) {}
};

class TInstanciateurProduit : public TCustomInstanciateur {
 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  // When set, Instancier returns null, which stands for a factory that creates nothing.
  bool rien = false;
  TObject* Instancier() override { return rien ? nullptr : Nouveau<TProduit>(); }
};

TEST(MetaInfo, ObjectCreatedFromNameThroughAttachedFactory) {
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> meta = TSingletonMetaInfo::MetaInfoDeClasse(TProduit::ClasseStatique());
    // A registered class without a factory gives null.
    EXPECT_EQ(CreerObjetDeNom("TProduit"), nullptr);  // no factory yet
    ASSERT_TRUE(meta->AjouterInterface(IInstanciateur::IID,
                                       Nouveau<TInstanciateurProduit>(TProduit::ClasseStatique())));
  }
  // The local reference on the meta-information is gone by now, so success shows that the registry
  // keeps the entry and its attached factory. The lower-case name must work too.
  TObject* o = CreerObjetDeNom("tproduit");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ClassType(), TProduit::ClasseStatique());
  // No Ref was made on the object, so the test frees it itself.
  delete o;
}

TEST(MetaInfo, FactoryInterfaceIsNoneWhenNothingCreated) {
  Ref<TInstanciateurProduit> f(Nouveau<TInstanciateurProduit>(TProduit::ClasseStatique()));
  f->rien = true;
  // A null from Instancier has to become an empty reference.
  EXPECT_FALSE(f->InstancierInterface());
  EXPECT_EQ(f->GetClasse(), TProduit::ClasseStatique());
}

// --------------------------------------------------------- static classes

std::vector<int> gOrdre;
// Must point to the list under test before Finaliser runs, since FinC and SeReinscrire add to it
// from inside that call.
TListeClassesAFinaliser* gListeTest = nullptr;
void FinA() { gOrdre.push_back(1); }
void FinB() { gOrdre.push_back(2); }
void FinC() {
  gOrdre.push_back(3);
  gListeTest->Ajouter(&FinA);  // still pending: not added twice
  gListeTest->Ajouter(&FinB);  // already finalised: runs again after the others
}

TEST(ClassesFinalisables, RegistrationOrderOncePerClass) {
  TListeClassesAFinaliser liste;
  gListeTest = &liste;
  gOrdre.clear();
  liste.Ajouter(&FinB);
  liste.Ajouter(&FinC);
  liste.Ajouter(&FinB);
  liste.Ajouter(&FinA);
  liste.Finaliser();
  // The second FinB is ignored while the first is pending, leaving B, C, A. B records 2, C records
  // 3 and adds B again, A records 1, then B records 2 once more.
  EXPECT_EQ(gOrdre, (std::vector<int>{2, 3, 1, 2}));
  EXPECT_TRUE(liste.Vide());
}

void SeReinscrire() { gListeTest->Ajouter(&SeReinscrire); }

TEST(ClassesFinalisables, EndlessReregistrationStops) {
  TListeClassesAFinaliser liste;
  gListeTest = &liste;
  liste.Ajouter(&SeReinscrire);
  liste.Finaliser();
  // Each run puts the callback back, so the list cannot empty. Finaliser has to give up by itself,
  // and what remains stays in the list.
  EXPECT_FALSE(liste.Vide());
}

// FinaliserClasses acts on the whole process, so the body runs in the child of a death test.
// Checks made there cannot report to the parent directly, so each failure sets its own bit of the
// exit code: 1 section not marked, 2 old name still found, 4 new name not found, 8 class lookup
// failed. A code of 6 would mean 2 and 4 together. The inner block matters because std::exit does
// not unwind the stack: the guard and the reference must be released before it.
TEST(ClassesFinalisables, RegistryWorksAfterProgramFinalisation) {
  EXPECT_EXIT(
      {
        constexpr TGUID kGuid = TGUID::Lire("{6C1A3E10-0000-4000-8000-0000000000C3}");
        TSingletonMetaInfo::Declarer(kGuid, "AVANTFIN");
        FinaliserClasses();
        int code = TSingletonMetaInfo::Verrou().Marquee() ? 0 : 1;
        {
          TVerrouMetaInfo verrou;
          if (TSingletonMetaInfo::MetaInfoDeNom("AVANTFIN")) code |= 2;
          Ref<IMetaInfo> apres = TSingletonMetaInfo::Declarer(kGuid, "APRESFIN");
          if (TSingletonMetaInfo::MetaInfoDeNom("apresfin") != apres) code |= 4;
          if (!TSingletonMetaInfo::MetaInfoDeClasse(TFeuilleTest::ClasseStatique())) code |= 8;
        }
        std::exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SectionCritiqueGlobale, ThreadsShareOneLazySection) {
  static TypeSectionCritiqueGlobale section;
  // The section starts uninitialised. The first entry, from whichever thread comes first, has to
  // initialise it once for all three.
  EXPECT_FALSE(section.Initialisee());
  long total = 0;
  auto travail = [&] {
    for (int i = 0; i < 20000; ++i) {
      EntrerSectionCritiqueGlobale(section);
      EntrerSectionCritiqueGlobale(section);  // re-entry by the same thread
      // A plain long with no atomic access: the section alone prevents lost updates. Three threads
      // of 20000 passes give exactly 60000.
      total = total + 1;
      QuitterSectionCritiqueGlobale(section);
      // Each entry needs its own exit. With a single one the thread would still hold the section
      // and block the others.
      QuitterSectionCritiqueGlobale(section);
    }
  };
  std::thread a(travail), b(travail), c(travail);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(total, 60000);
  EXPECT_TRUE(section.Initialisee());
  MarquerSectionCritiqueASupprimer(section);
  EXPECT_TRUE(section.Marquee());
  // A marked section must remain usable, as late callers may still enter it.
  EntrerSectionCritiqueGlobale(section);
  QuitterSectionCritiqueGlobale(section);
}

}  // namespace
}  // namespace tq

/*
 * Checks when a counted object is destroyed and which interfaces it answers for. A small test
 * class bumps a global counter in its destructor, so a test creates objects, moves their reference
 * count through Ref or through raw _AddRef and _Release, and reads the counter to find the moment
 * of destruction. The later tests attach an object to a container, whose count then replaces the
 * object's own and which also answers its interface queries. The fixture resets the counter before
 * each test.
 */
#include "base/core/objet_interfacable.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "base/core/liste_objets.h"

namespace tq {
namespace {

struct ITest : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{11111111-2222-3333-4444-555555555555}");
  virtual int Valeur() = 0;
};

struct IAutre : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{AAAAAAAA-2222-3333-4444-555555555555}");
};

int gDetruitsObjetInterfacable = 0;

class TTest : public TObjetInterfacable, public ITest {
 public:
  TQ_CLASSE(TTest, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ITest)
  explicit TTest(IInterface* conteneur = nullptr, bool liberer = true, bool releaseDansConstructeur = false)
      : TObjetInterfacable(conteneur, liberer) {
    if (releaseDansConstructeur) {
      // Takes the count to 1 and back to 0 while the constructor is still running, which looks
      // like a last release on an object that is only half built.
      _AddRef();
      _Release();
    }
  }
  ~TTest() override { ++gDetruitsObjetInterfacable; }
  int Valeur() override { return 42; }
};

class ObjetInterfacable : public ::testing::Test {
 protected:
  void SetUp() override { gDetruitsObjetInterfacable = 0; }
};

// A counted reference converts only upwards; a downcast goes through a query.
static_assert(std::is_convertible_v<Ref<TObjetInterfacable>, Ref<ILiberable>>);
static_assert(std::is_convertible_v<Ref<ILiberable>, Ref<IInterface>>);
// is_constructible also covers explicit construction, so this rules out more than a failed
// is_convertible would.
static_assert(!std::is_constructible_v<Ref<TObjetInterfacable>, Ref<ILiberable>>);
static_assert(!std::is_constructible_v<Ref<IAvecConteneur>, Ref<ILiberable>&&>);

TEST_F(ObjetInterfacable, FreedAtLastReleaseWhenFreeAtZero) {
  {
    Ref<ITest> r(Nouveau<TTest>());
    EXPECT_EQ(r->Valeur(), 42);
    Ref<ITest> copie = r;
    // Both handles go at the closing brace below, and the counter then reads 1: only the last of
    // them destroys the object.
    EXPECT_EQ(gDetruitsObjetInterfacable, 0);
  }
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);
}

TEST_F(ObjetInterfacable, NeverReferencedIsFreedOnlyByLiberer) {
  TTest* o = Nouveau<TTest>();
  EXPECT_EQ(gDetruitsObjetInterfacable, 0);
  o->Liberer();
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);
}

TEST_F(ObjetInterfacable, ReleaseToZeroDuringConstructionDoesNotFree) {
  TTest* o = Nouveau<TTest>(nullptr, true, true);
  // The object has survived the dip to 0 inside its constructor. The first real reference, taken
  // below, frees it when it is released.
  EXPECT_EQ(gDetruitsObjetInterfacable, 0);
  EXPECT_TRUE(o->EstConstruit());
  { Ref<ITest> r(o); }
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);
}

TEST_F(ObjetInterfacable, WithoutFreeAtZeroOwnerFrees) {
  TTest* o = Nouveau<TTest>(nullptr, false);
  { Ref<ITest> r(o); }
  EXPECT_EQ(gDetruitsObjetInterfacable, 0);
  o->Liberer();  // count 0, no container: frees at once
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);
}

TEST_F(ObjetInterfacable, LibererWhileReferencedFreesAtLastRelease) {
  TTest* o = Nouveau<TTest>(nullptr, false);
  Ref<ITest> r(o);
  o->Liberer();
  EXPECT_EQ(gDetruitsObjetInterfacable, 0);
  // Liberer came while r still held the object, so the destruction was put off. Clearing r carries
  // it out, even though the object was created without free-at-zero.
  r.Vider();
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);
}

TEST_F(ObjetInterfacable, AttachTransfersCountAndExposesContainerInterfaces) {
  TTest* conteneur = Nouveau<TTest>(nullptr, false);
  TTest* o = Nouveau<TTest>(nullptr, false);
  o->_AddRef();
  o->_AddRef();
  o->_AddRef();
  // The three references held on o move to the container in one step: o reads 0 and the container
  // 3. A second attach is refused with false.
  EXPECT_TRUE(o->AttacherConteneur(conteneur));
  EXPECT_EQ(o->CompteurReferences(), 0);
  EXPECT_EQ(conteneur->CompteurReferences(), 3);
  EXPECT_FALSE(o->AttacherConteneur(conteneur));

  // The container answers this query made on o: the pointer is the container's own ITest, and its
  // count goes from 3 to 4.
  Ref<ITest> viaObjet = Interroger<ITest>(static_cast<IInterface*>(o));
  ASSERT_TRUE(viaObjet);
  EXPECT_EQ(static_cast<ITest*>(conteneur), viaObjet.get());
  EXPECT_EQ(conteneur->CompteurReferences(), 4);
  viaObjet.Vider();
  // Releases made on o come off the container's count, from 3 down to 0. Both objects were created
  // without free-at-zero, so both are deleted by hand.
  for (int i = 0; i < 3; ++i) o->_Release();
  EXPECT_EQ(conteneur->CompteurReferences(), 0);
  delete o;
  delete conteneur;
  EXPECT_EQ(gDetruitsObjetInterfacable, 2);
}

TEST_F(ObjetInterfacable, AttachedObjectFreesItselfWhenContainerCountReachesZero) {
  TTest* conteneur = Nouveau<TTest>(nullptr, false);
  TTest* o = Nouveau<TTest>(conteneur, true);
  o->_AddRef();
  EXPECT_EQ(conteneur->CompteurReferences(), 1);
  // The container's count returns to 0. That destroys o, created with free-at-zero, but not the
  // container, created without it.
  o->_Release();
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);
  delete conteneur;
}

TEST_F(ObjetInterfacable, QueryInterfaceAnswersDeclaredInterfacesOnly) {
  Ref<ITest> r(Nouveau<TTest>());
  EXPECT_TRUE(Interroger<ILiberable>(r));
  EXPECT_TRUE(Interroger<IAvecConteneur>(r));
  EXPECT_TRUE(Interroger<IInterface>(r));
  EXPECT_FALSE(Interroger<IAutre>(r));
  // Starts as a non-null value, so the last check proves that a refused query writes null.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(r->QueryInterface(IAutre::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
}

TEST_F(ObjetInterfacable, ClassNames) {
  TTest* o = Nouveau<TTest>(nullptr, false);
  EXPECT_EQ(o->ClassName(), "TTest");
  EXPECT_TRUE(o->InheritsFrom(TObjetInterfacable::ClasseStatique()));
  EXPECT_FALSE(o->InheritsFrom(TListeObjets::ClasseStatique()));
  delete o;
}

TEST_F(ObjetInterfacable, InterfacedListCountsNothingAndDelegatesToController) {
  TTest* controleur = Nouveau<TTest>(nullptr, false);
  {
    TListeObjetsInterfacable liste(true, controleur);
    EXPECT_EQ(controleur->CompteurReferences(), 1);
    // A counting object would return n+1 and then n. The same 1 from both calls shows that they
    // change nothing.
    EXPECT_EQ(liste._AddRef(), 1);
    EXPECT_EQ(liste._Release(), 1);
    Ref<ITest> t = Interroger<ITest>(static_cast<IInterface*>(&liste));
    EXPECT_EQ(t.get(), static_cast<ITest*>(controleur));
    liste.Ajouter(Nouveau<TTest>(nullptr, false));
  }
  EXPECT_EQ(gDetruitsObjetInterfacable, 1);  // the owned item
  EXPECT_EQ(controleur->CompteurReferences(), 0);
  delete controleur;
}

}  // namespace
}  // namespace tq

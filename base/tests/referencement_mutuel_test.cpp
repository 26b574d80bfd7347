#include "base/core/referencement_mutuel.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

struct IPartie : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{5B0E7C2A-3F61-4C1D-9A8E-2D4F6B8C0E13}");
  virtual int Numero() = 0;
};

class TPartie : public TObjetInterfacable, public IPartie {
 public:
  TQ_CLASSE(TPartie, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IPartie)
  explicit TPartie(int n) : n_(n) {}
  int Numero() override { return n_; }

 private:
  int n_;
};

constexpr TGUID kA = TGUID::Lire("{00000001-0000-0000-0000-000000000000}");
constexpr TGUID kB = TGUID::Lire("{00000002-0000-0000-0000-000000000000}");

TEST(ReferencementMutuel, SameLinkWhileItLivesThenANewOne) {
  auto* registre = TReferencementMutuelDInterfaces::Creer();
  Ref<ILienInterfaces> garde = registre->Lien(kB);  // keeps the registry alive
  {
    Ref<ILienInterfaces> a1 = registre->Lien(kA);
    Ref<ILienInterfaces> a2 = registre->Lien(kA);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(registre->NombreLiens(), 2);
    a1->SetInterface(garde.get());
  }
  EXPECT_EQ(registre->NombreLiens(), 1);  // releasing one link leaves the other
  Ref<ILienInterfaces> a3 = registre->Lien(kA);
  EXPECT_EQ(a3->GetInterface(), nullptr);  // a new, empty link
  EXPECT_EQ(registre->NombreLiens(), 2);
}  // the last link frees the registry (checked by the leak sanitizer)

TEST(ReferencementMutuel, WeakSetCountedGetAndCrossAccess) {
  Ref<IPartie> p1(Nouveau<TPartie>(1));
  Ref<IPartie> p2(Nouveau<TPartie>(2));
  auto* o1 = dynamic_cast<TPartie*>(p1.get());
  auto* registre = TReferencementMutuelDInterfaces::Creer();
  Ref<ILienInterfaces> l1 = registre->Lien(kA);
  Ref<ILienInterfaces> l2 = registre->Lien(kB);
  l1->SetInterface(p1.get());
  l2->SetInterface(p2.get());
  EXPECT_EQ(o1->CompteurReferences(), 1);  // SetInterface counts nothing
  {
    Ref<IInterface> vu = l1->GetInterface();
    EXPECT_EQ(o1->CompteurReferences(), 2);  // GetInterface hands out a counted one
    EXPECT_EQ(Interroger<IPartie>(vu)->Numero(), 1);
  }
  EXPECT_EQ(o1->CompteurReferences(), 1);
  // A delegate holding l2 reaches the first party through the registry.
  EXPECT_EQ(Interroger<IPartie>(l2->GetInterfaceLien(kA))->Numero(), 1);
  l2->SetInterfaceLien(kA, p2.get());
  EXPECT_EQ(Interroger<IPartie>(l1->GetInterface())->Numero(), 2);
}

TEST(ReferencementMutuel, SetOnAMissingGuidMakesAShortLivedLink) {
  Ref<IPartie> p(Nouveau<TPartie>(7));
  auto* registre = TReferencementMutuelDInterfaces::Creer();
  Ref<ILienInterfaces> l = registre->Lien(kA);
  l->SetInterfaceLien(kB, p.get());
  EXPECT_EQ(registre->NombreLiens(), 1);  // nobody kept it: freed and unregistered
  EXPECT_EQ(l->GetInterfaceLien(kB), nullptr);
  EXPECT_EQ(registre->NombreLiens(), 1);
}

}  // namespace
}  // namespace tq

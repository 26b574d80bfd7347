// The named sources of connection parameters.
#include <gtest/gtest.h>

#include <memory>

#include "net/parametres/parametres_reseau.h"

namespace tq {
namespace {

// Its destructor adds one to a counter owned by the test, so the count can still be read once the
// sources themselves are gone.
class TParametresEssai : public TParametresReseau {
 public:
  TParametresEssai(uint8_t genre, bool valide, int* detruits) : TParametresReseau(genre), valide_(valide), detruits_(detruits) {}
  ~TParametresEssai() override { ++*detruits_; }
  void Lire() override {}
  void Ecrire() override {}
  void Appliquer() override {}
  bool EstValide() override { return valide_; }

 private:
  bool valide_;
  int* detruits_;
};

TEST(MultiParametresReseau, NomsCourantEtValidite) {
  int detruits = 0;
  // Declared outside the inner block and held by its own pointer: a refused source stays its
  // caller's, and a container that kept it would delete it a second time.
  std::unique_ptr<TParametresEssai> refuse(new TParametresEssai(2, true, &detruits));
  {
    TMultiParametresReseau m;
    EXPECT_FALSE(m.EstValide());
    EXPECT_EQ(m.GetCourant(), nullptr);
    auto* registre = new TParametresEssai(1, true, &detruits);
    auto* ligne = new TParametresEssai(2, false, &detruits);
    ASSERT_TRUE(m.Ajouter("Registre", registre));
    ASSERT_TRUE(m.Ajouter("LigneDeCommande", ligne));
    // A second entry under a taken name, or an empty name, is not taken.
    EXPECT_FALSE(m.Ajouter("Registre", refuse.get()));
    EXPECT_FALSE(m.Ajouter("", refuse.get()));
    EXPECT_EQ(m.Chercher("Registre"), registre);
    EXPECT_EQ(m.Chercher("registre"), nullptr);
    EXPECT_EQ(m.Chercher(""), nullptr);

    m.SetCourant("Registre");
    EXPECT_EQ(m.GetCourant(), registre);
    EXPECT_TRUE(m.EstValide());
    // An unknown name, here a different case, leaves the current source as it was.
    m.SetCourant("registre");
    EXPECT_EQ(m.GetCourant(), registre);
    // Validity is the current source's own answer: this one was built with false.
    m.SetCourant("LigneDeCommande");
    EXPECT_FALSE(m.EstValide());
    EXPECT_EQ(m.GetCourant()->Genre(), 2);
  }
  // The two it took, not the refused one.
  EXPECT_EQ(detruits, 2);
}

}  // namespace
}  // namespace tq

/*
 * Checks how a chain of keys becomes one sentence from three forms: for one key, for two, and for
 * three or more. Initialisation cuts the forms at their placeholders, keys are then added one at a
 * time, and composing picks the form by the number of keys. The cutting runs in order and stops at
 * the first form that fails, yet the chain can still be composed: a form left without pieces just
 * runs the keys together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soap/messages/chaine_composee.h"

namespace tq {
namespace {

std::string Composer(const char* une, const char* deux, const char* trois, int nombre) {
  TypeChaineComposee c;
  InitialiserChaineComposee(une, deux, trois, c);
  for (int i = 1; i <= nombre; ++i) AjouterCleChaineComposee(std::to_string(i), c);
  EXPECT_EQ(c.NombreCles, nombre);
  return ComposerChaineComposee(c);
}

TEST(ChaineComposee, ComposeOneTwoAndManyKeys) {
  struct Cas {
    int nombre;
    const char* attendu;
  };
  // The three-key form is cut into P, Q, R and S. Q is repeated between the keys up to the last
  // but one, R stands before the last and S closes, so four keys give P1Q2Q3R4S.
  for (const Cas& k : std::vector<Cas>{
           {1, "P1Q"}, {2, "A1B2C"}, {3, "P1Q2R3S"}, {4, "P1Q2Q3R4S"}, {5, "P1Q2Q3Q4R5S"}}) {
    EXPECT_EQ(Composer("P$1Q", "A$1B$2C", "P$1Q$2R$3S", k.nombre), k.attendu) << k.nombre;
  }
  EXPECT_EQ(Composer("P$1Q", "", "P$1Q$2R$3S", 5), "12345") << "a failed two-key form leaves the others empty";
  EXPECT_EQ(Composer("clé $1 invalide", "", "", 1), "clé 1 invalide");
  EXPECT_EQ(Composer("$1", "$1$2", "$1, $2 et $3", 12), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 et 12");
}

TEST(ChaineComposee, SplitsNeedPlaceholdersInOrder) {
  struct Cas {
    const char* une;
    const char* deux;
    const char* trois;
    bool resultat;
    const char* deuxCles;    // two keys composed
    const char* troisCles;   // three keys composed
  };
  for (const Cas& k : std::vector<Cas>{
           {"<$1>", "<$1|$2>", "<$1|$2|$3>", true, "<1|2>", "<1|2|3>"},
           {"<$1>", "<$2|$1>", "<$1|$2|$3>", false, "12", "123"},  // "$2" before "$1"
           {"<$1>", "<$1>", "<$1|$2|$3>", false, "12", "123"},     // no "$2"
           {"<>", "<$1|$2>", "<$1|$2|$3>", false, "12", "123"},    // no "$1": nothing split
           {"<$1>", "<$1|$2>", "<$1|$3|$2>", false, "<1|2>", "123"},
           {"<$1>", "<$1|$2>", "<$1$2$3>", true, "<1|2>", "<123>"},
           {"$1$1", "$1 $2 $1", "$1$2$3$3", true, "1 2 $1", "123$3"},  // first occurrences only
       }) {
    TypeChaineComposee c;
    EXPECT_EQ(InitialiserChaineComposee(k.une, k.deux, k.trois, c), k.resultat) << k.deux << " " << k.trois;
    // The same chain is composed at two keys and again at three, so composing must leave the keys
    // in place for a later addition.
    AjouterCleChaineComposee("1", c);
    AjouterCleChaineComposee("2", c);
    EXPECT_EQ(ComposerChaineComposee(c), k.deuxCles) << k.deux;
    AjouterCleChaineComposee("3", c);
    EXPECT_EQ(ComposerChaineComposee(c), k.troisCles) << k.trois;
  }
  // A failed step changes nothing it owns; initialisation empties the keys.
  TypeChaineComposee c;
  c.AvantUne = "x";
  EXPECT_FALSE(DecouperFormeUneCle("sans", c));
  EXPECT_EQ(c.AvantUne, "x");
  AjouterCleChaineComposee("9", c);
  InitialiserChaineComposee("$1", "$1$2", "$1$2$3", c);
  EXPECT_EQ(c.NombreCles, 0);
  EXPECT_EQ(c.PremieresCles, "");
  EXPECT_EQ(c.AvantUne, "");
}

}  // namespace
}  // namespace tq

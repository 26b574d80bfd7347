/*
 * Checks that resource texts keep their built-in default until a translator is installed, and
 * return to it once removed.
 */
#include "base/core/ressources.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Defines the constant EssaiUnite_RS_Bonjour, joining both names with an underscore.
TQ_RESSOURCE(EssaiUnite, RS_Bonjour, "Bonjour à tous");

struct TTraducteurEssai : ITraducteur {
  bool TraduireRessource(const TChaineRessource& r, std::string& t) override {
    // False means no translation.
    if (std::string(r.Nom) != "EssaiUnite_RS_Bonjour") return false;
    t = "Hello";
    return true;
  }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle != "Cle") return false;
    t = "Texte";
    return true;
  }
};

TEST(Ressources, DefaultsUntilATranslatorIsInstalled) {
  EXPECT_STREQ(EssaiUnite_RS_Bonjour.Nom, "EssaiUnite_RS_Bonjour");
  EXPECT_EQ(ChargerRessource(EssaiUnite_RS_Bonjour), "Bonjour à tous");
  EXPECT_EQ(TraduireDefaut("Cle"), "");
  TTraducteurEssai t;
  // The translator is a local object, so it must be uninstalled before the test ends; the previous
  // one is put back last.
  ITraducteur* precedent = InstallerTraducteur(&t);
  EXPECT_EQ(ChargerRessource(EssaiUnite_RS_Bonjour), "Hello");
  EXPECT_EQ(TraduireDefaut("Cle"), "Texte");
  EXPECT_EQ(TraduireDefaut("Autre"), "");
  InstallerTraducteur(nullptr);
  EXPECT_EQ(TraduireDefaut("Cle"), "");
  EXPECT_EQ(ChargerRessource(EssaiUnite_RS_Bonjour), "Bonjour à tous");
  InstallerTraducteur(precedent);
}

}  // namespace
}  // namespace tq

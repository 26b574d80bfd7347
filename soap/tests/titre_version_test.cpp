/*
 * Checks the version title for chosen records, then for this program's own. Each test first
 * creates a TTraducteurTitre, which supplies the label "Service web" while it lives, so the
 * expected texts do not depend on a language file.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/core/ressources.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/titre_version.h"

namespace tq {
namespace {

// The web-service label as a language module gives it.
class TTraducteurTitre : public ITraducteur {
 public:
  // Installs itself and keeps the translator it replaces, which the destructor puts back;
  // instances must therefore end in the reverse order of their creation.
  TTraducteurTitre() : avant_(InstallerTraducteur(this)) {}
  ~TTraducteurTitre() override { InstallerTraducteur(avant_); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& texte) override {
    if (cle != "SupVersionServiceWeb") return false;
    texte = "Service web";
    return true;
  }

 private:
  ITraducteur* avant_;
};

// Minor, release and build all differ, so two numbers swapped in the title would show.
TypeVersion Version(uint32_t majeur) {
  TypeVersion v;
  v.Nom = ChaineVersChaineCourte("TAVERNOQUILIX");
  v.Majeur = majeur;
  v.Mineur = 0;
  v.Release = 7;
  v.Build = 5;
  return v;
}

TEST(TitreVersion, TheYearOfTheMajorVersionThenItsNumbersToTheLevelAsked) {
  TTraducteurTitre traducteur;
  const struct {
    uint32_t Majeur;
    int Niveau;
    bool Libelle, Nom;
    const char* Attendu;
  } cas[] = {
      {3, 4, true, true, "Service web TAVERNOQUILIX 3.0.7.5"},
      {4, 4, true, true, "Service web TAVERNOQUILIX 2006 - 0.7.5"},
      {5, 4, true, true, "Service web TAVERNOQUILIX 2007 - 0.7.5"},
      {6, 4, true, true, "Service web TAVERNOQUILIX 2008 - 0.7.5"},
      {7, 4, true, true, "Service web TAVERNOQUILIX 2009 - 0.7.5"},
      {8, 4, true, true, "Service web TAVERNOQUILIX 8 - 0.7.5"},
      {7, 1, false, true, "TAVERNOQUILIX 2009"},
      {3, 1, false, true, "TAVERNOQUILIX 3.0"},  // level 1 counts as 2 without a year
      {7, 3, false, false, " 2009 - 0.7"},
      {7, 0, true, false, "Service web  "},
  };
  // The last case, level 0 without a name, ends in two spaces: one follows the label, the other
  // the empty name.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Attendu);
    EXPECT_EQ(TitreVersionServiceWeb(Version(c.Majeur), c.Niveau, c.Libelle, c.Nom), c.Attendu);
  }
}

TEST(TitreVersion, AdminVersionAnswersThisProgramsTitle) {
  TTraducteurTitre traducteur;
  EXPECT_EQ(TVrexAdmin().Version(), "Service web TAVERNOQUILIX 2009 - 0.7.5");
  std::string texte;
  GetTitreVersionApplication(1, false, true, texte);
  EXPECT_EQ(texte, "TAVERNOQUILIX 2009");
  // Kind 2 is neither 0 nor 6, so it is refused.
  EXPECT_THROW(GetTitreVersionApplication(4, true, true, texte, 2), Exception);
}

}  // namespace
}  // namespace tq

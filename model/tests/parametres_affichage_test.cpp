// The display parameters by resource category: the defaults, the repairs of
// a stored set, the setter, and the TLV form read by the Python reference.
#include "model/settings/parametres_affichage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/proprietes/proprietes.h"
#include "base/proprietes/sauvegardeur_tlv.h"
#include "base/tests/reference_python.h"

namespace tq {
namespace {

using E = TypeEnsembleParametresAffichage;

// The length is passed explicitly because the bytes are binary and may contain zeros.
std::string OctetsTLV(const TProprietes& arbre) {
  TMemoryStream flux;
  TSauvegardeurTLV::EcrireTLV(&arbre, flux);
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// Reads the record from the bytes; true when the read ended at their end.
bool LireAffichage(TParametresAffichage& p, const std::string& octets) {
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  // Writing moved the position to the end, so without this step there would be nothing left to
  // read.
  flux.SetPosition(0);
  LireParametresAffichage(p, flux);
  return flux.Position() == flux.GetSize();
}

// Uses the same writer as the program, so two records can be compared byte for byte.
std::string OctetsAffichage(const TParametresAffichage& p) {
  TMemoryStream flux;
  EcrireParametresAffichage(p, flux);
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// A record with one set that differs from every default, to see it go.
TParametresAffichage NonParDefaut() {
  TParametresAffichage p;
  InitialiserParametresAffichage(p);
  // The room grid shows Code and Nom by default. Site with LibelleLong is another allowed set, so
  // the setter stores it as given and a later return to the defaults is visible.
  EXPECT_TRUE(SetParametresAffichage(p, CR_Salles, GA_Grille, EnsembleAffichage(PAI_Site, PAI_LibelleLong)));
  // The setter raised the flag; it is lowered so that callers see only what their own step does to
  // it.
  p.Modifie = false;
  return p;
}

// Checks the 24 cells of eight categories by three kinds. The table is indexed by the category's
// value, so its rows must stay in the order of the enumeration.
void AttendreDefauts(const TParametresAffichage& p) {
  // The defaults as the table gives them, by category.
  const E defauts[kNombreCategoriesRessource] = {
      EnsembleAffichage(PAI_Nom),
      EnsembleAffichage(PAI_Civilite, PAI_Nom, PAI_Prenom, PAI_PrenomComplet),
      EnsembleAffichage(PAI_NomTDOpt, PAI_NomDiplome),
      EnsembleAffichage(PAI_Nom, PAI_Prenom, PAI_PrenomComplet),
      EnsembleAffichage(PAI_Nom),
      EnsembleAffichage(PAI_Code, PAI_Nom),
      EnsembleAffichage(PAI_Nom),
      EnsembleAffichage(PAI_Nom),
  };
  for (int c = 0; c < kNombreCategoriesRessource; ++c)
    for (int g = 0; g < kNombreGenresAffichage; ++g) {
      // Students, courses of study and modules have a default for the list alone. For CR_Etudiants
      // the list holds Nom, Prenom and PrenomComplet, while the form and the grid hold 0.
      const bool listeSeule = c == CR_Etudiants || c == CR_Cursus || c == CR_Modules;
      EXPECT_EQ(p.Ensembles[c][g], listeSeule && g != GA_Liste ? 0u : defauts[c]) << c << " " << g;
    }
}

// An empty property tree is a well-formed stream and is read to its end. Starting from a changed
// record shows that the cells are really overwritten and not merely left alone.
TEST(ParametresAffichage, AStreamWithoutPropertiesGivesTheDefaults) {
  TParametresAffichage p = NonParDefaut();
  TProprietes vide;
  EXPECT_TRUE(LireAffichage(p, OctetsTLV(vide)));
  AttendreDefauts(p);

  TParametresAffichage initialises = NonParDefaut();
  InitialiserParametresAffichage(initialises);
  AttendreDefauts(initialises);
  EXPECT_FALSE(initialises.Modifie);
}

// A set the category accepts is kept, most others give way to the category's default, and the flag
// rises only when the repair altered something.
TEST(ParametresAffichage, StoredSetsAreRepaired) {
  struct Cas {
    TypeCategorieRessource categorie;
    TypeGenreAffichage genre;
    E stocke, attendu;
  };
  const E enseignants = EnsembleAffichage(PAI_Civilite, PAI_Nom, PAI_Prenom, PAI_PrenomComplet);
  // For teachers, Code alone stands, but Civilite alone, or Nom with Site, goes back to the
  // default. For diplomas, Partition alone is completed with the two default names, while
  // Partition with Nom loses both. For rooms, Site alone stands and GroupeSalle alone does not. An
  // empty set also becomes the default where the kind is allowed.
  const Cas cas[] = {
      {CR_Enseignants, GA_Liste, EnsembleAffichage(PAI_Civilite), enseignants},
      {CR_Enseignants, GA_Grille, EnsembleAffichage(PAI_Code), EnsembleAffichage(PAI_Code)},
      {CR_Enseignants, GA_FicheCours, EnsembleAffichage(PAI_Nom, PAI_Site), enseignants},
      {CR_Diplomes, GA_Liste, EnsembleAffichage(PAI_Partition),
       EnsembleAffichage(PAI_Partition, PAI_NomTDOpt, PAI_NomDiplome)},
      {CR_Diplomes, GA_Grille, EnsembleAffichage(PAI_CodeTDOpt, PAI_LibelleLongDiplome),
       EnsembleAffichage(PAI_CodeTDOpt, PAI_LibelleLongDiplome)},
      {CR_Diplomes, GA_FicheCours, 0, EnsembleAffichage(PAI_NomTDOpt, PAI_NomDiplome)},
      {CR_Diplomes, GA_Liste, EnsembleAffichage(PAI_Partition, PAI_Nom), EnsembleAffichage(PAI_NomTDOpt, PAI_NomDiplome)},
      {CR_Etudiants, GA_Liste, EnsembleAffichage(PAI_Civilite, PAI_EnMajuscule),
       EnsembleAffichage(PAI_Nom, PAI_Prenom, PAI_PrenomComplet)},
      {CR_Etudiants, GA_Liste, EnsembleAffichage(PAI_Prenom), EnsembleAffichage(PAI_Prenom)},
      // A kind the category does not allow is left as it is.
      {CR_Etudiants, GA_Grille, EnsembleAffichage(PAI_Nom), EnsembleAffichage(PAI_Nom)},
      {CR_Salles, GA_Liste, EnsembleAffichage(PAI_Prenom), EnsembleAffichage(PAI_Code, PAI_Nom)},
      {CR_Salles, GA_Liste, EnsembleAffichage(PAI_GroupeSalle), EnsembleAffichage(PAI_Code, PAI_Nom)},
      {CR_Salles, GA_Liste, EnsembleAffichage(PAI_Site), EnsembleAffichage(PAI_Site)},
      {CR_Matieres, GA_Grille, 0, EnsembleAffichage(PAI_Nom)},
      {CR_Regroupements, GA_Liste, EnsembleAffichage(PAI_Code), EnsembleAffichage(PAI_Code)},
      {CR_Modules, GA_Liste, EnsembleAffichage(PAI_Couleur), EnsembleAffichage(PAI_Nom)},
  };
  for (const Cas& c : cas) {
    // Value initialisation leaves the cells empty, so adding the stored set gives exactly that
    // set.
    TParametresAffichage p{};
    // Adding neither checks the set nor raises the flag, which is what lets an invalid set reach
    // the repair.
    AjouterParametresAffichage(p, c.categorie, c.genre, c.stocke);
    EXPECT_FALSE(p.Modifie);
    ValiderParametresAffichage(p, c.categorie, c.genre);
    EXPECT_EQ(GetParametresAffichage(p, c.categorie, c.genre), c.attendu) << c.categorie << " " << c.genre;
    EXPECT_EQ(p.Modifie, c.stocke != c.attendu) << c.categorie << " " << c.genre;
  }
}

// A refused set returns false and leaves the cell with its earlier content.
TEST(ParametresAffichage, TheSetterStoresOnlyAllowedSetsAndFlagsEveryChange) {
  TParametresAffichage p;
  InitialiserParametresAffichage(p);
  const E salles = EnsembleAffichage(PAI_Code, PAI_Nom);
  EXPECT_FALSE(SetParametresAffichage(p, CR_Salles, GA_Liste, EnsembleAffichage(PAI_Nom, PAI_Prenom)));
  EXPECT_EQ(GetParametresAffichage(p, CR_Salles, GA_Liste), salles);
  // The refused call raised the flag, although the set read back equals the default.
  EXPECT_TRUE(p.Modifie);

  p.Modifie = false;
  // The same set again is accepted, but as nothing changes the flag stays down.
  EXPECT_TRUE(SetParametresAffichage(p, CR_Salles, GA_Liste, salles));
  EXPECT_FALSE(p.Modifie);
  // Only the list is allowed for this category, so even Nom, its own default item, is refused for
  // the form and the cell stays empty.
  EXPECT_FALSE(SetParametresAffichage(p, CR_Cursus, GA_FicheCours, EnsembleAffichage(PAI_Nom)));
  EXPECT_EQ(GetParametresAffichage(p, CR_Cursus, GA_FicheCours), 0u);
  // Bit 25 lies beyond the 19 items a cell can hold, so the set is invalid whatever the category.
  // The empty set passes this check, even though the repair replaces it with the default.
  EXPECT_FALSE(EstCombinaisonValide(CR_Matieres, GA_Liste, E{1} << 25));
  EXPECT_TRUE(EstCombinaisonValide(CR_Matieres, GA_Liste, 0));
  // Categories run from 0 to 7 and kinds from 0 to 2; 8 and 3 are the first values outside, and
  // both the getter and the setter check them.
  EXPECT_THROW(GetParametresAffichage(p, static_cast<TypeCategorieRessource>(8), GA_Liste), ERangeError);
  EXPECT_THROW(SetParametresAffichage(p, CR_Matieres, static_cast<TypeGenreAffichage>(3), 0), ERangeError);
}

// Compares the written properties with what a separate Python reader finds, then reads the same
// bytes back with the program's own reader.
TEST(ParametresAffichage, TheWrittenTreeIsReadByTheReference) {
  TParametresAffichage p = NonParDefaut();
  const std::string octets = OctetsAffichage(p);
  const std::string chemin = ::testing::TempDir() + "affichage." + std::to_string(getpid()) + ".tlv";
  // The temporary stream closes here, so the file is complete before Python opens it.
  std::ofstream(chemin, std::ios::binary) << octets;
  const std::vector<std::string> lignes = LignesPython("tlv.py", "'" + chemin + "'");
  // Removed before the checks, so a failed assertion leaves no file behind.
  std::remove(chemin.c_str());

  // The names of the true properties, from the table of defaults and the
  // one set changed.
  std::set<std::string> vraies;
  // Builds full property names, for example CR_Salles.GA_Grille.PAI_Site, for each pair of kind
  // and item.
  auto ajouter = [&](const std::string& categorie, const std::vector<std::string>& genres,
                     const std::vector<std::string>& items) {
    for (const auto& g : genres)
      for (const auto& i : items) vraies.insert(categorie + "." + g + ".PAI_" + i);
  };
  const std::vector<std::string> tous = {"GA_Liste", "GA_FicheCours", "GA_Grille"};
  ajouter("CR_Matieres", tous, {"Nom"});
  ajouter("CR_Enseignants", tous, {"Civilite", "Nom", "Prenom", "PrenomComplet"});
  ajouter("CR_Diplomes", tous, {"NomTDOpt", "NomDiplome"});
  ajouter("CR_Etudiants", {"GA_Liste"}, {"Nom", "Prenom", "PrenomComplet"});
  ajouter("CR_Regroupements", tous, {"Nom"});
  ajouter("CR_Salles", {"GA_Liste", "GA_FicheCours"}, {"Code", "Nom"});
  // The one cell changed by NonParDefaut; the other rows are the defaults.
  ajouter("CR_Salles", {"GA_Grille"}, {"Site", "LibelleLong"});
  ajouter("CR_Cursus", {"GA_Liste"}, {"Nom"});
  ajouter("CR_Modules", {"GA_Liste"}, {"Nom"});

  // Every cell writes all its items, false ones included: 8 categories x 3 kinds x 19 items = 456.
  ASSERT_EQ(lignes.size(), 456u);
  std::set<std::string> noms, lues;
  for (const std::string& l : lignes) {
    // A line reads "name Boolean 0" or "name Boolean 1". The first space ends the name and the
    // last precedes the value, so the piece between them, both spaces included, must be " Boolean
    // ".
    const size_t a = l.find(' '), b = l.rfind(' ');
    ASSERT_EQ(l.substr(a, b - a + 1), " Boolean ") << l;
    noms.insert(l.substr(0, a));
    if (l.substr(b + 1) == "1") lues.insert(l.substr(0, a));
  }
  // A set drops duplicates, so the same size as the list proves that the names are all different.
  EXPECT_EQ(noms.size(), 456u);
  // Properties are written even for a kind the category does not allow, here the grid of the
  // modules.
  EXPECT_TRUE(noms.count("CR_Modules.GA_Grille.PAI_GroupeSalle"));
  EXPECT_EQ(lues, vraies);

  TParametresAffichage relus;
  InitialiserParametresAffichage(relus);
  EXPECT_TRUE(LireAffichage(relus, octets));
  // Reading and writing again gives identical bytes, the changed room grid included.
  EXPECT_EQ(OctetsAffichage(relus), octets);
  EXPECT_FALSE(relus.Modifie);
}

// A record that cannot be used in full is dropped as a whole: even the intact part of a truncated
// stream does not survive.
TEST(ParametresAffichage, ADamagedStreamGivesTheDefaults) {
  const std::string valide = OctetsAffichage(NonParDefaut());
  TProprietes entier;
  // A well-formed tree whose leaf holds an integer where a Boolean is expected.
  entier.Ajouter("CR_Salles.GA_Grille.PAI_Nom", IntegerVersValeurProp(1));
  TProprietes feuille;
  // A value at the level where a category should have children; the next tree does the same one
  // level lower, at the kind.
  feuille.Ajouter("CR_Salles", BooleenVersValeurProp(true));
  TProprietes genreFeuille;
  genreFeuille.Ajouter("CR_Salles.GA_Grille", BooleenVersValeurProp(true));
  // From the bytes to the meaning: an empty stream, one cut in half, one whose first six bytes are
  // altered, then three trees that are valid TLV but have the wrong shape or type.
  const std::string cas[] = {
      "",
      valide.substr(0, valide.size() / 2),
      "TLVTLV" + valide.substr(6),
      OctetsTLV(entier),
      OctetsTLV(feuille),
      OctetsTLV(genreFeuille),
  };
  for (const std::string& octets : cas) {
    TParametresAffichage p = NonParDefaut();
    // Raised beforehand, so the check below proves that falling back to the defaults lowers it.
    p.Modifie = true;
    // The result is ignored because where the read stops in a damaged stream is not part of the
    // rule.
    LireAffichage(p, octets);
    AttendreDefauts(p);
    EXPECT_FALSE(p.Modifie);
  }
}

}  // namespace
}  // namespace tq

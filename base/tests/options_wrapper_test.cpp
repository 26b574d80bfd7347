/*
 * Checks options that a single Declarer method ties to C++ variables, a tree of values and an XML
 * file. Reinitialiser fills the tree from the variables and Appliquer writes the tree back to
 * them, while Enregistrer and Charger go to and from the file; an edit made in the tree stays out
 * of the variables until it is applied. The fixture points XDG_CONFIG_HOME at a temporary
 * directory named after the process id, so the user's own option files are left alone.
 */
#include "base/options/options_wrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/core/objet_interfacable.h"
#include "base/options/options_librairies.h"
#include "base/temps/date_heure.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
// Names are found by ordinal: Vert, which is 1, shows as "b".
const TInfoType kCouleur{"TCouleur", TGenreInfoType::Enumeration, {"a", "b", "c"}, nullptr};
// The set type has no names of its own and takes them from its element type.
const TInfoType kCouleurs{"TCouleurs", TGenreInfoType::Ensemble, {}, &kCouleur};

// These values equal the defaults given in Declarer, except date and brut, whose declared defaults
// are zero.
struct Variables {
  bool actif = true;
  int32_t nombre = 7;
  uint32_t cardinal = 8;
  int64_t grand = -9;
  Extended reel = 1.5L;
  TDateTime date = EncoderDate(2024, 3, 5);
  std::string texte = "é";
  TCouleur couleur = TCouleur::Vert;
  // Bit n stands for the element of ordinal n: 0b101 holds 0 and 2, shown as [a, c].
  uint8_t couleurs = 0b101;
  // Elements are numbered from the low bit of the first byte: 0x03 gives 0 and 1, and 0x01 in the
  // second byte gives 8, hence the text [0..1,8].
  uint8_t brut[2] = {0x03, 0x01};
};

class TOptionsTest : public TOptionsWrapper {
 public:
  explicit TOptionsTest(Variables& v) : TOptionsWrapper("Options test"), v_(v) {}
  // The same calls serve both directions, since l is simply passed on to each of them. Adding an
  // option here also changes the count of 10 expected below.
  void Declarer(bool l) override {
    DeclarerBooleen("actif", v_.actif, l, "actif ?", true);
    DeclarerGroupe("g");
    DeclarerInteger("g.nombre", v_.nombre, l, "un nombre", 7);
    DeclarerCardinal("g.cardinal", v_.cardinal, l, "", 8);
    DeclarerInt64("g.grand", v_.grand, l, "", -9);
    DeclarerExtended("g.reel", v_.reel, l, "", 1.5L);
    DeclarerDateTime("g.date", v_.date, l, "", 0);
    DeclarerChaine("g.texte", v_.texte, l, "", "é");
    DeclarerEnumere("couleur", v_.couleur, l, "la couleur", TCouleur::Vert, kCouleur);
    uint8_t defaut = 0b101;
    DeclarerEnsemble("couleurs", &v_.couleurs, l, "", &defaut, kCouleurs, 1);
    uint8_t defautBrut[2] = {};
    // No type information is passed here, so the option shows the type name "Set" and its elements
    // as numbers.
    DeclarerEnsembleTaille("brut", v_.brut, l, "", defautBrut, 2);
    DeclarerGroupe("vide");
  }

 private:
  Variables& v_;
};

class OptionsWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier_ = fs::temp_directory_path() / ("tq_options_" + std::to_string(getpid()));
    fs::remove_all(dossier_);
    // The value is copied into a string because setenv may invalidate the pointer getenv returned.
    // An unset variable and an empty one are both kept as "", and TearDown unsets the variable in
    // either case.
    ancien_ = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dossier_.c_str(), 1);
  }
  void TearDown() override {
    if (ancien_.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", ancien_.c_str(), 1);
    fs::remove_all(dossier_);
  }
  // Finds an option by its full dotted path. ADD_FAILURE does not stop the test, so an unknown
  // path is reported by name and the caller goes on with -1.
  int Indice(TOptionsWrapper& o, const std::string& chemin) {
    for (int i = 0; i < o.NombreOptions(); ++i)
      if (o.NomOption(i) == chemin) return i;
    ADD_FAILURE() << chemin;
    return -1;
  }
  fs::path dossier_;
  std::string ancien_;
};

TEST_F(OptionsWrapper, DeclaredOnceReadBothWays) {
  Variables v;
  TOptionsTest o(v);
  o.Reinitialiser();
  EXPECT_EQ(o.NombreOptions(), 10);  // the leaves; empty groups count nothing
  EXPECT_EQ(o.NomOption(0), "actif");
  EXPECT_EQ(o.DescriptionOption(Indice(o, "g.nombre")), "un nombre");

  struct Cas {
    const char* chemin;
    const char* type;
    const char* texte;
  };
  const Cas cas[] = {
      {"actif", "Boolean", "TRUE"},       {"g.nombre", "Integer", "7"},   {"g.cardinal", "Cardinal", "8"},
      {"g.grand", "Int64", "-9"},         {"g.reel", "Extended", "1,5"},  {"g.date", "TDateTime", "05/03/2024"},
      {"g.texte", "STRING", "é"},         {"couleur", "TCouleur", "b"},   {"couleurs", "TCouleurs", "[a, c]"},
      {"brut", "Set", "[0..1,8]"},
  };
  for (const Cas& c : cas) {
    int i = Indice(o, c.chemin);
    EXPECT_EQ(o.NomTypeOption(i), c.type) << c.chemin;
    EXPECT_EQ(o.ValeurOptionEnTexte(i), c.texte) << c.chemin;
  }
  // The declared default is 0 while the variable holds 5 March 2024, which shows that the tree was
  // filled from the variables and not from the defaults.
  EXPECT_FALSE(o.EstValeurDefaut(Indice(o, "g.date")));
  EXPECT_TRUE(o.EstValeurDefaut(Indice(o, "g.nombre")));

  // Tree to variables.
  o.Valeurs().Remplacer("g.nombre", IntegerVersValeurProp(42));
  o.Valeurs().Remplacer("couleur", IntegerVersValeurProp(2));
  // A one-byte block with bit 1 alone set, so the variable goes from 0b101 to 0b010.
  o.Valeurs().Remplacer("couleurs", TProprietes::TValeurProp::CreateBloc("\x02", 1)->Valeur());
  o.Appliquer();
  EXPECT_EQ(v.nombre, 42);
  EXPECT_EQ(v.couleur, TCouleur::Bleu);
  EXPECT_EQ(v.couleurs, 0b010);
  o.Valeurs().Remplacer("couleur", IntegerVersValeurProp(200));  // no such value: kept
  o.Appliquer();
  EXPECT_EQ(v.couleur, TCouleur::Bleu);
  // 0x09 sets bits 0 and 3. The element type names only ordinals 0 to 2, so 3 is shown as a
  // number.
  o.Valeurs().Remplacer("couleurs", TProprietes::TValeurProp::CreateBloc("\x09", 1)->Valeur());
  EXPECT_EQ(o.ValeurOptionEnTexte(Indice(o, "couleurs")), "[a, 3]");
  // The tree accepts a string in place of an Integer; the mismatch is raised only when the values
  // are applied.
  o.Valeurs().Remplacer("g.nombre", ChaineVersValeurProp("x"));
  EXPECT_THROW(o.Appliquer(), EExceptionProprieteTypeMismatch);
  EXPECT_THROW(o.NomOption(o.NombreOptions()), EExceptionProprieteInexistante);
}

TEST_F(OptionsWrapper, ToggleRestoreAndEdit) {
  Variables v;
  TOptionsTest o(v);
  o.Reinitialiser();
  int actif = Indice(o, "actif");
  EXPECT_TRUE(o.EstValeurDefaut(actif));
  // A Boolean is toggled in the tree without any editor, so two calls bring it back to its
  // default.
  EXPECT_TRUE(o.ModifierOption(actif));
  EXPECT_EQ(o.ValeurOptionEnTexte(actif), "FALSE");
  EXPECT_FALSE(o.EstValeurDefaut(actif));
  o.ModifierOption(actif);
  EXPECT_TRUE(o.EstValeurDefaut(actif));
  EXPECT_TRUE(v.actif);  // variables untouched until Appliquer

  int nombre = Indice(o, "g.nombre");
  EXPECT_TRUE(o.ModifierOption(nombre));  // no editor: nothing happens
  // An editor that adds 1 to the value and records the legend and the names it was given, so the
  // test can see what the wrapper passes to it.
  class TEditeur : public TObjetInterfacable, public IOptionSaisiesDiverses {
   public:
    TQ_CLASSE(TEditeur, TObjetInterfacable)
    TQ_INTERFACES(TObjetInterfacable, IOptionSaisiesDiverses)
    bool Saisir(TypeValeurProp& valeur, const std::string& legende, const std::vector<std::string>& noms,
                void*) override {
      Legende = legende;
      Noms = noms;
      // The value is changed even when the answer is then false. The refused call therefore proves
      // that the wrapper drops the edit: the option stays at 8 instead of going to 9.
      valeur = IntegerVersValeurProp(ValeurPropVersInteger(valeur) + 1);
      return Accepter;
    }
    std::string Legende;
    std::vector<std::string> Noms;
    bool Accepter = true;
  };
  TEditeur* e = Nouveau<TEditeur>();
  Ref<IOptionSaisiesDiverses> garde(e);
  o.SetEditeur(e);
  o.ModifierOption(nombre);
  EXPECT_EQ(e->Legende, "Modification de g.nombre (Integer)");
  EXPECT_EQ(o.ValeurOptionEnTexte(nombre), "8");
  e->Accepter = false;
  o.ModifierOption(nombre);
  EXPECT_EQ(o.ValeurOptionEnTexte(nombre), "8");
  o.ModifierOption(Indice(o, "couleur"));
  EXPECT_EQ(e->Legende, "Modification de couleur (TCouleur)");
  EXPECT_EQ(e->Noms, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(o.RestaurerDefaut(nombre));
  EXPECT_TRUE(o.EstValeurDefaut(nombre));
  // garde is declared after o and so is destroyed before it. Detaching the editor first means that
  // o no longer refers to it by then.
  o.SetEditeur(nullptr);
}

TEST_F(OptionsWrapper, SavedIndentedAndLoadedAgain) {
  Variables v;
  v.nombre = 99;
  // Accented letters and the XML special characters test both the encoding and the escaping on the
  // way out and back.
  v.texte = "Élève <&>";
  TOptionsTest o(v);
  o.Reinitialiser();
  EXPECT_EQ(o.NomFichier(), (dossier_ / "tavernoquilix" / "Options test.xml").string());
  o.Enregistrer();
  std::string chemin = o.NomFichier();
  ASSERT_TRUE(fs::exists(chemin));
  std::ifstream f(chemin);
  std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A true Boolean is stored as -1, and children are indented by two blanks.
  EXPECT_NE(contenu.find("<Options>\n  <Boolean nom=\"actif\" val=\"-1\"/>"), std::string::npos) << contenu;
  // An outside check that the file is well-formed. It needs xmllint on the machine, since a
  // command that cannot run also gives a non-zero code.
  int code = system(("xmllint --noout '" + chemin + "'").c_str());
  EXPECT_EQ(code, 0);

  Variables w;
  // Starts from values other than the saved ones, so a match after Charger can come only from the
  // file. Charger updates the variables itself, without a call to Appliquer.
  w.nombre = 1;
  w.texte = "autre";
  TOptionsTest relu(w);
  relu.Charger();
  EXPECT_EQ(w.nombre, 99);
  EXPECT_EQ(w.texte, "Élève <&>");
  EXPECT_EQ(w.date, v.date);
  EXPECT_TRUE(fs::exists(chemin));

  // A file lacking options changes only those present.
  ASSERT_TRUE(EcrireFichierAtomique(chemin, "<Options>\n  <Proprietes nom='g'>\n    <Integer nom='nombre' val='5'/>\n"
                                            "  </Proprietes>\n</Options>\n"));
  Variables x;
  TOptionsTest partiel(x);
  partiel.Charger();
  EXPECT_EQ(x.nombre, 5);
  EXPECT_EQ(x.texte, "é");
  o.SupprimerFichier();
  EXPECT_FALSE(fs::exists(chemin));
  partiel.Charger();  // no file: nothing happens
}

TEST_F(OptionsWrapper, UnreadableFileIsKeptAside) {
  Variables v;
  TOptionsTest o(v);
  std::string chemin = o.NomFichier();
  // The fixture leaves the directory absent, so it must exist before a file is written there
  // directly.
  fs::create_directories(fs::path(chemin).parent_path());
  // "actif" stored as an Integer: the options declared before it took the
  // file's values (none here), the later ones keep theirs.
  ASSERT_TRUE(EcrireFichierAtomique(chemin, "<Options><Integer nom='actif' val='0'/>"
                                            "<Proprietes nom='g'><Integer nom='nombre' val='5'/></Proprietes></Options>"));
  o.Charger();
  EXPECT_TRUE(v.actif);
  EXPECT_EQ(v.nombre, 7);
  EXPECT_FALSE(fs::exists(chemin));
  ASSERT_TRUE(fs::exists(chemin + ".illisible"));

  // Cut in the middle of a tag, so this time the XML itself cannot be parsed; the first file was
  // well-formed and only had a wrong type.
  ASSERT_TRUE(EcrireFichierAtomique(chemin, "<Options><Integer"));
  o.Charger();
  EXPECT_TRUE(fs::exists(chemin + ".illisible"));
  EXPECT_TRUE(fs::exists(chemin + ".illisible.1"));  // the earlier one is not overwritten
  EXPECT_FALSE(fs::exists(chemin));
}

TEST_F(OptionsWrapper, LibraryOptions) {
  TOptionsLibrairies valeurs;
  EXPECT_FALSE(valeurs.Debug);
  EXPECT_TRUE(valeurs.IgnoreCheckCurrent);
  EXPECT_EQ(valeurs.ResultatBaseProfondeurPileAppels, -1);
  TOptionsWrapperLibrairies o(valeurs);
  EXPECT_EQ(o.NomFichier(), (dossier_ / "tavernoquilix" / "Options librairies.xml").string());
  o.Reinitialiser();
  EXPECT_EQ(o.NombreOptions(), 11);
  // The initial values of TOptionsLibrairies and the defaults declared by its wrapper must agree
  // for every option; changing one side alone fails here and names the option.
  for (int i = 0; i < o.NombreOptions(); ++i) EXPECT_TRUE(o.EstValeurDefaut(i)) << o.NomOption(i);
  EXPECT_EQ(o.DescriptionOption(Indice(o, "xi.IgnoreCheckCurrent")), "ignore interdiction usage article \"courant\"");
  EXPECT_TRUE(o.Valeurs().Existe("netbase.affichageTrace"));
  valeurs.PrendrePreReglagesDebug();
  EXPECT_EQ(valeurs.ResultatBaseProfondeurPileAppels, 5);
  EXPECT_FALSE(valeurs.IgnoreCheckCurrent);
  EXPECT_FALSE(OptionsLibrairies().Debug);  // built-in default: the file is not read
}

}  // namespace
}  // namespace tq

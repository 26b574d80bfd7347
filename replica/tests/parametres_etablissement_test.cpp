/*
 * Checks the establishment header set: its defaults, stored form, change commands, rollback and
 * SQL row. Bytes written by the set are decoded by Python scripts, so the layout is compared with
 * an independent reader as well as with the set's own. Changes made on the set of a test base end
 * up in `envoyees`, from where the tests apply them to a second set as another replica would. The
 * logo needs the most care, since it travels as BMP bytes and its shape decides the default sizes.
 */
#include <gtest/gtest.h>

#include "base/digests/hexa.h"
#include "base/resultats/exceptions_net.h"
#include "base/serialisation/flux_serialisable.h"
#include "base/tests/reference_python.h"
#include "replica/tests/instructions_sql_essai.h"
#include "replica/tests/parametres_tq_essai.h"

namespace tq {
namespace {

using namespace essai;

// The loader of the default logo gives a picture of that size while it lives.
struct TLogoRessourceEssai {
  // The lambda copies the sizes, so it does not depend on this object's fields. Names other than
  // "LogoParDefaut" get no picture. The destructor installs an empty factory, so the object must
  // still be alive when InitialiserValeurs asks for the logo.
  TLogoRessourceEssai(int largeur, int hauteur) {
    TFabriqueControles f;
    f.ChargerImageRessource = [largeur, hauteur](TGenreGraphique, std::string_view nom) -> std::unique_ptr<IGraphique> {
      if (nom != "LogoParDefaut") return nullptr;
      TBitmap image;
      image.SetTaille(largeur, hauteur, {0x10, 0x20, 0x30});
      return std::make_unique<TGraphiqueBitmap>(image);
    };
    InstallerFabriqueControles(f);
  }
  ~TLogoRessourceEssai() { InstallerFabriqueControles({}); }
};

// The bytes go to the script as one line of hexadecimal, which keeps zero bytes and accented
// characters intact on standard input.
std::vector<std::string> DecoderEtab(const std::string& octets) {
  return LignesPython("etab.py", "", ChaineEnHexa(octets) + "\n", "replica/tests/tools");
}

TEST(ParametresEtablissement, DefaultsTravelAndMatchTheReference) {
  TBaseParametresTQ b;
  TParametresEtablissementEntete& e = *b.base->etab;
  // Headless, the loader gives no picture: the blank 2 x 2 one.
  EXPECT_EQ(e.BitmapLogo().Largeur(), 2);
  EXPECT_EQ(e.BitmapLogo().Hauteur(), 2);
  // The picture is taken from the set and inserted in the expected lines, so this comparison
  // covers the layout around the logo; the picture's own bytes are checked separately below.
  const std::string octets = StockerEnsembleEssai(e);
  const std::vector<uint8_t> bmpLogo = e.BitmapLogo().EnregistrerEnOctets();
  const std::string logo = ChaineEnHexa(std::string(bmpLogo.begin(), bmpLogo.end()));
  const std::vector<std::string> attendu = {
      "nom 'ETAB'",
      "logo " + logo,
      "AfficherLeLogo 1",
      "TailleVerticale 84",
      "TailleHorizontale 84",
      "AfficherLeTexte 1",
      "Proportions 1",
      "AffichageADroite 1",
      "AffichageCadre 1",
      "AlignementTexte 0",
      "ligne1 ''|1|'Arial'|9|0|0",
      "ligne2 ''|1|'Arial'|9|0|0",
      "ligne3 ''|1|''|9|0|0",
      "ligne4 ''|1|''|9|0|0",
      "ligne5 ''|1|''|9|0|0",
  };
  EXPECT_EQ(DecoderEtab(octets), attendu);
  // The blank picture: 24-bit BI_RGB, two white rows padded to 8 bytes.
  const std::vector<std::string> bmp = {"70|54|2|2|1|24|0|16|0", "FFFFFF,FFFFFF", "FFFFFF,FFFFFF"};
  // Each row takes 2 x 3 = 6 bytes, padded to 8, so the pixels take 16 bytes and the whole picture
  // 54 + 16 = 70.
  EXPECT_EQ(LignesPython("bmp.py", "", logo + "\n", "replica/tests/tools"), bmp);

  // Read back into a set that was never initialised.
  TParametresEtablissementEntete relu(nullptr);
  RelireEnsembleEssai(relu, octets);
  EXPECT_EQ(relu.BitmapLogo().EnregistrerEnOctets(), e.BitmapLogo().EnregistrerEnOctets());
  // Storing the reread set again must give the same bytes, which covers every stored field without
  // naming each one.
  EXPECT_EQ(StockerEnsembleEssai(relu), octets);
  EXPECT_EQ(relu.Ligne(3).Police, "");
}

TEST(ParametresEtablissement, DefaultSizesFollowTheLogo) {
  struct Cas {
    int largeur, hauteur;
    uint32_t horizontale;
  } cas[] = {{200, 100, 168}, {150, 100, 126}, {100, 300, 28}};
  for (const Cas& c : cas) {
    TLogoRessourceEssai ressource(c.largeur, c.hauteur);
    TParametresEtablissementEntete e(nullptr);
    e.InitialiserValeurs();
    EXPECT_EQ(e.BitmapLogo().Largeur(), c.largeur);
    EXPECT_EQ(e.TailleVerticale(), 84u);
    // The height stays at 84 and the width keeps the logo's proportions: 84 x 200 / 100 = 168, 84
    // x 150 / 100 = 126 and 84 x 100 / 300 = 28.
    EXPECT_EQ(e.TailleHorizontale(), c.horizontale) << c.largeur << "x" << c.hauteur;
    TPixelRgb p;
    ASSERT_TRUE(e.BitmapLogo().LirePixel(0, 0, p));
    EXPECT_EQ(p, (TPixelRgb{0x10, 0x20, 0x30}));
  }
}

TEST(ParametresEtablissement, TheLogoIsSentAppliedAndRolledBack) {
  TBaseParametresTQ b;
  TParametresEtablissementEntete& e = *b.base->etab;
  const std::vector<uint8_t> parDefaut = e.BitmapLogo().EnregistrerEnOctets();
  TBitmap image;
  image.SetTaille(4, 1, {1, 2, 3});
  // Three setters run in one transaction, so a single Annuler must bring back the picture, the
  // height and the proportions flag, and no command may have left in the meantime.
  TNetTransaction* t = b.base->DebuterTransaction();
  e.SetProportions(false);
  e.SetTailleVerticale(10);
  e.SetLogo(image);
  EXPECT_EQ(e.BitmapLogo().Largeur(), 4);
  // The sizes stay what they were set to; an empty picture puts the defaults back.
  EXPECT_EQ(e.TailleVerticale(), 10u);
  t->Annuler();
  EXPECT_EQ(e.BitmapLogo().EnregistrerEnOctets(), parDefaut);
  EXPECT_TRUE(e.Proportions());
  EXPECT_TRUE(b.envoyees.empty());

  // Both values are moved away from their defaults first; otherwise the checks after the empty
  // picture would pass even if SetLogo left them alone.
  e.SetTailleVerticale(10);
  e.SetProportions(false);
  e.SetLogo(TBitmap());
  EXPECT_EQ(e.BitmapLogo().EnregistrerEnOctets(), parDefaut);
  EXPECT_EQ(e.TailleVerticale(), 84u);
  EXPECT_TRUE(e.Proportions());
  // Drops the commands sent by the three setters above, so that the next one is at position 0.
  b.envoyees.clear();

  e.SetLogo(image);
  ASSERT_EQ(b.envoyees.size(), 1u);
  const TCommandeModificationParametreBase& mp = *b.envoyees[0];
  EXPECT_EQ(mp.NomParametres(), "ETAB");
  EXPECT_EQ(mp.IndexParametre(), 0);
  // The value of a single-value change is stored under the empty name; for the logo, index 0, it
  // is an object that holds a stream.
  auto* objet = dynamic_cast<TParametreObject*>(mp.Parametres().Parametre(""));
  ASSERT_NE(objet, nullptr);
  auto* flux = dynamic_cast<TFluxSerialisable*>(objet->GetValeur());
  ASSERT_NE(flux, nullptr);
  const std::vector<uint8_t> bmp = image.EnregistrerEnOctets();
  EXPECT_EQ(flux->Contenu(), std::string(bmp.begin(), bmp.end()));

  // Another replica takes it, from wherever the stream was left.
  TParametresEtablissementEntete autre(nullptr);
  autre.InitialiserValeurs();
  // Puts the position at the end, as a previous reader would leave it. AppliquerModification has
  // to rewind by itself, or it would find no bytes.
  flux->SetPosition(flux->GetSize());
  autre.AppliquerModification(0, mp.Parametres());
  EXPECT_EQ(autre.BitmapLogo().EnregistrerEnOctets(), bmp);
  // Bytes that hold no picture change nothing.
  TDictionnaireParametres abime;
  auto* illisible = new TFluxSerialisable;
  // The bytes begin with the BM signature of a bitmap but stop long before a full header, so the
  // signature alone must not be enough to replace the logo.
  illisible->WriteBuffer("BMxx", 4);
  TParametreObject* p = TParametreObject::CreateAvecNom("", false);
  p->SetValeur(illisible);
  // Nothing in the test deletes the stream or the parameter: this flag leaves the stream to the
  // parameter, which is handed to the dictionary.
  p->SetLibererValeur(true);
  abime.Ajouter(p);
  EXPECT_THROW(autre.AppliquerModification(0, abime), EFluxEndommage);
  EXPECT_EQ(autre.BitmapLogo().EnregistrerEnOctets(), bmp);
}

TEST(ParametresEtablissement, ValuesChangeOneAtATimeUnderTheirIndex) {
  TBaseParametresTQ b;
  TParametresEtablissementEntete& e = *b.base->etab;
  e.SetTexte(3, "Lycée");
  e.SetTexte(3, "Lycée");  // the same text: nothing
  e.SetPolice(2, "Verdana");
  e.SetCouleur(5, 0x0000FF);
  e.SetAlignementTexte(at_Droit);
  // Outside the lines, and fonts of lines 3 to 5: nothing.
  e.SetTexte(0, "x");
  e.SetTexte(6, "x");
  e.SetPolice(3, "Verdana");
  e.SetHeight(-1, 3);
  // Nine setter calls give four commands: the repeated text and the four calls out of range send
  // nothing.
  ASSERT_EQ(b.envoyees.size(), 4u);
  struct Attendu {
    int32_t index;
    TClasse classe;
  } attendus[] = {{21, TParametreString::ClasseStatique()},
                  {17, TParametreString::ClasseStatique()},
                  {38, TParametreInteger::ClasseStatique()},
                  {8, TParametreCardinal::ClasseStatique()}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(b.envoyees[i]->IndexParametre(), attendus[i].index);
    ASSERT_NE(b.envoyees[i]->Parametres().Parametre(""), nullptr);
    EXPECT_EQ(b.envoyees[i]->Parametres().Parametre("")->ClassType(), attendus[i].classe) << i;
  }
  EXPECT_EQ(e.Ligne(3).Police, "");
  // Asking for a line past the fifth gives empty content instead of failing.
  EXPECT_EQ(e.Ligne(6).Texte, "");

  // Received changes, by index.
  TParametresEtablissementEntete r(nullptr);
  r.InitialiserValeurs();
  struct Recu {
    int32_t index;
    TCustomParametre* valeur;
  } recus[] = {
      {22, TParametresBase::CreerParametreBooleen(false, "")},
      {21, TParametresBase::CreerParametreString("Collège", "")},
      {38, TParametresBase::CreerParametreInteger(255, "")},
      {8, TParametresBase::CreerParametreCardinal(0x101, "")},
      {2, TParametresBase::CreerParametreCardinal(50, "")},
      {11, TParametresBase::CreerParametreString("Times", "")},
      {23, TParametresBase::CreerParametreString("Times", "")},
      {39, TParametresBase::CreerParametreInteger(1, "")},
      {-1, TParametresBase::CreerParametreInteger(1, "")},
  };
  for (const Recu& c : recus) {
    TDictionnaireParametres d;
    d.Ajouter(c.valeur);
    r.AppliquerModification(c.index, d);
  }
  EXPECT_FALSE(r.Ligne(3).AutorisationTexte);
  EXPECT_EQ(r.Ligne(3).Texte, "Collège");
  EXPECT_EQ(r.Ligne(5).Couleur, 255);
  // 0x101 arrives as a cardinal and comes out as at_Centre, so its low byte, 1, is what counts.
  EXPECT_EQ(r.AlignementTexte(), at_Centre);
  EXPECT_EQ(r.TailleVerticale(), 50u);
  EXPECT_EQ(r.Ligne(1).Police, "Times");
  EXPECT_EQ(r.Ligne(3).Police, "");
  // A value missing under the empty name is the dictionary's error.
  TDictionnaireParametres vide;
  EXPECT_THROW(r.AppliquerModification(1, vide), EExceptionLectureFichier);
  // No picture received: nothing.
  r.AppliquerModification(0, vide);
}

TEST(ParametresEtablissement, AFailedReadKeepsTheSet) {
  TBaseParametresTQ b;
  TParametresEtablissementEntete& e = *b.base->etab;
  e.SetTexte(1, "Avant");
  const std::string avant = StockerEnsembleEssai(e);
  TParametresEtablissementEntete source(nullptr);
  source.InitialiserValeurs();
  source.SetTexte(1, "Après");
  TBitmap grand;
  grand.SetTaille(3, 3);
  source.SetLogo(grand);
  const std::string bon = StockerEnsembleEssai(source);
  // A 3 x 3 picture has rows of 9 bytes padded to 12, so 54 + 36 = 90 bytes lie between the count
  // and the header values.
  const size_t tailleLogo = grand.EnregistrerEnOctets().size();
  // name (4 + 4), count (4), logo bytes; the first line's text comes after
  // the header's 1 + 4 + 4 + 4 + 4 bytes.
  std::string surcompte = bon;
  // Raises the third byte of the count, so that the logo claims more bytes than the stream holds.
  surcompte[10] = 1;
  std::string abime = bon;
  // Overwrites the first byte of the logo's signature; its length stays right, so the failure
  // comes from the picture and not from the stream.
  abime[12] = 'X';
  // With just the last byte gone, the failure comes after nearly everything has been read, which
  // would expose a reader that stores values as it goes.
  std::string coupe = bon.substr(0, bon.size() - 1);
  std::string sansLogo = bon.substr(0, 8) + std::string(4, '\0') + bon.substr(12 + tailleLogo);
  std::string autreNom = bon;
  autreNom[4] = 'X';
  EXPECT_THROW(RelireEnsembleEssai(e, surcompte), EReadError);
  EXPECT_THROW(RelireEnsembleEssai(e, abime), EFluxEndommage);
  EXPECT_THROW(RelireEnsembleEssai(e, coupe), EReadError);
  EXPECT_THROW(RelireEnsembleEssai(e, autreNom), EExceptionLectureFichier);
  EXPECT_EQ(StockerEnsembleEssai(e), avant);
  // A count of 0 keeps the logo the set held.
  RelireEnsembleEssai(e, sansLogo);
  EXPECT_EQ(e.Ligne(1).Texte, "Après");
  EXPECT_EQ(e.BitmapLogo().Largeur(), 2);
}

TEST(ParametresEtablissement, SqlRowRunsInSqlite) {
  TParametresEtablissementEntete e(nullptr);
  e.InitialiserValeurs();
  e.SetTexte(2, "L'école");
  e.SetCouleur(1, static_cast<int32_t>(0xFF000008));  // window text: black
  e.SetCouleur(2, 0x123456);
  // 7 matches no alignment; the row below shows it exported as an empty text.
  e.SetAlignementTexte(7);
  auto t = std::make_unique<TStructureTable>(FSSQL_Aucun);
  ASSERT_TRUE(e.DecrireStructureSQL({}, *t));
  EXPECT_EQ(e.GetNombreLignesSQL(), 1u);
  e.RemplirLigneSQL(*t, 1);
  const std::vector<std::string> l = ExecuterScriptSqlite(CreationTableSQL(*t) + InsertionLigneSQL(*t));
  ASSERT_EQ(l.size(), 1u + 35 + 1);
  EXPECT_EQ(l[0], "TABLE TVQ_PARAMETRESBASES_ETABL");
  EXPECT_EQ(l[1], "COL AFFICHERLELOGO|VARCHAR (3)|0|0");
  EXPECT_EQ(l[9], "COL POLICE_L1|VARCHAR (255)|0|0");
  EXPECT_EQ(l[11], "COL TEXTE_L1|VARCHAR (255)|0|0");
  EXPECT_EQ(l[35], "COL COULEUR_L5|INTEGER|0|0");
  EXPECT_EQ(l[36],
            "ROW 'oui'|84|84|'oui'|'oui'|'oui'|'oui'|''|'Arial'|'Arial'|"
            "''|'oui'|9|0|0|"
            "\"L'\\xe9cole\"|'oui'|9|0|1193046|"
            "''|'oui'|9|0|0|''|'oui'|9|0|0|''|'oui'|9|0|0");
}

}  // namespace
}  // namespace tq

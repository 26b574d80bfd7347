// The hour texts and the hour-label set "LIBH": against the Python reference
// over every grid, the stored entries and the reading rules, the changes
// under their indexes, the SQL rows.
#include <gtest/gtest.h>

#include <sstream>

#include "base/resultats/exceptions_net.h"
#include "model/settings/heures.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/tests/modele_essai.h"
#include "replica/base/transactions.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// The answers of model/tests/tools/heures.py, one per request.
std::vector<std::string> ReponsesHeures(const std::string& requetes) {
  // One answer line comes back per request line, in the order asked, so a test may compare answer
  // i with its own result i once the two counts agree.
  return LignesPython("heures.py", "", requetes, "model/tests/tools");
}

// Blanks would split a text into two fields of a request line, so " 8h00" travels as "_8h00". Our
// own result goes through the same replacement before it is compared.
std::string AvecSoulignes(std::string t) {
  for (char& c : t)
    if (c == ' ') c = '_';
  return t;
}

TEST(LibellesHeure, TextsOfHoursMatchTheReference) {
  TTraducteurModeleEssai traducteur;
  std::string requetes;
  std::vector<std::string> nous;
  // The steps of 7 and 13 reach hours from -50 to 48 and minutes from -200 to 190, so negative
  // values and carries over several days are compared, with both fill characters.
  for (int h = -50; h <= 50; h += 7)
    for (int m = -200; m <= 200; m += 13)
      for (char c : {'0', ' '}) {
        requetes += "F " + std::to_string(h) + " " + std::to_string(m) + " " + (c == ' ' ? "_" : "0") + "\n";
        nous.push_back(AvecSoulignes(FormaterHeure(h, m, c)));
      }
  // Besides plain hours these hold missing parts, signs, inner blanks, minutes above 59 and a
  // number too large for 32 bits. What each one reads as is left to the reference.
  const char* textes[] = {"9",     "",      "8h",    "8h30",  " 8h00", "12h 5",  "h15",     "ah30",  "-3h-20",
                          "08h00", "8h00",  "24h75", "  9  ", "9h30h", "+7h+5", "99999999999h1", "5h ", "1h2x"};
  for (const char* t : textes) {
    requetes += std::string("L ") + AvecSoulignes(t) + "\n";
    // Starting from -1 shows an output that LireHeure leaves untouched: it would come out as -1 in
    // the comparison instead of passing for a real 0.
    int32_t h = -1, m = -1;
    LireHeure(t, h, m);
    nous.push_back(std::to_string(h) + " " + std::to_string(m));
  }
  // The validity answers go to the end of the same two lists, so requests and results must be
  // appended together here as above, or the indexes compared below would shift.
  for (const char* t : {"8h00", " 8h00", "08h00", "08h0a", "08:00", "008h00", "x8h00", "08h000", ""}) {
    requetes += std::string("V ") + AvecSoulignes(t) + "\n";
    nous.push_back(EstHeureValide(t) ? "1" : "0");
  }
  const std::vector<std::string> reference = ReponsesHeures(requetes);
  // The loop below indexes the reference by our own count, so a different count has to stop the
  // test first.
  ASSERT_EQ(reference.size(), nous.size());
  for (size_t i = 0; i < nous.size(); ++i) EXPECT_EQ(nous[i], reference[i]) << i;

  // These values hold without the reference. 75 minutes are 1 hour 15, which makes 24h15 and wraps
  // to 00h15; below, -15 minutes borrow an hour from midnight and give 23h45.
  EXPECT_EQ(FormaterHeure(23, 75, '0'), "00h15");
  EXPECT_EQ(FormaterHeure(0, -15, ' '), "23h45");
  EXPECT_EQ(FormaterHeure(8, 130, '0'), "10h10");  // all the minutes carried
  // The fill character pads the hour alone; the minutes are still padded with a zero.
  EXPECT_EQ(EcrireLibelleHeure(7, 5, ' '), " 7h05");
  int32_t h = 0, m = 0;
  // A number without an "h" is read as hours with no minutes: 9 * 100 + 0 = 900.
  LireLibelleHeure("9", h, m);
  EXPECT_EQ(h * 100 + m, 900);
}

// Every grid of 1 to 144 places a day with 1 to 12 places an hour.
TEST(LibellesHeure, GenerationOverEveryGridMatchesTheReference) {
  // One base serves the whole sweep. The grid and the label set belong to it, so setting the
  // places on the grid changes what the next GenererLibelles produces.
  TBaseModeleConnectee b;
  TParametresLibelleHeure& l = b.Ensemble<TParametresLibelleHeure>();
  TGrille& grille = *GrilleDe(b.base.get());
  std::string requetes;
  std::vector<std::string> nous;
  for (int32_t places = 1; places <= kMaxPlacesParJour; ++places)
    for (int32_t parHeure = 1; parHeure <= 12 && parHeure <= places; ++parHeure) {
      grille.SetNbPlacesParJour(places);
      grille.SetNbPlacesParHeure(parHeure);
      // Each grid is generated from its first place and again from its middle. With a single
      // place, 1 / 2 is 0 and both runs start at the same place.
      for (const auto& [premiere, texte] : {std::pair<int32_t, std::string>{0, "8h"}, {places / 2, "13h15"}}) {
        l.GenererLibelles(premiere, texte);
        std::ostringstream s;
        // The bound is inclusive because the set keeps one entry after the last place. Places
        // before the first one generated are not compared, as they may still hold labels of an
        // earlier run.
        for (int32_t p = premiere; p <= places; ++p) {
          if (p > premiere) s << ' ';
          s << l.GetLibelle(0, p) << '/' << l.GetLibelle(1, p) << '/' << l.GetVisibleEcran(0, p) << '/'
            << l.GetVisibleEcran(1, p);
          ASSERT_EQ(l.GetVisibleEcran(0, p), l.GetVisibleImpression(0, p));
        }
        requetes += "G " + std::to_string(places) + " " + std::to_string(parHeure) + " " + std::to_string(premiere) +
                    " " + texte + "\n";
        nous.push_back(s.str());
      }
    }
  const std::vector<std::string> reference = ReponsesHeures(requetes);
  ASSERT_EQ(reference.size(), nous.size());
  // The assertion stops at the first difference; one wrong rule could otherwise report thousands
  // of lines.
  for (size_t i = 0; i < nous.size(); ++i) ASSERT_EQ(nous[i], reference[i]) << requetes.substr(0, 0) << i;
}

TEST(LibellesHeure, DefaultsAndSqlRowsOfTwentyPlaces) {
  TBaseModeleConnectee b;
  TParametresLibelleHeure& l = b.Ensemble<TParametresLibelleHeure>();
  l.InitialiserValeurs();
  // The defaults are 20 places of half an hour from 08h00. Kind 0 is the start of a place and kind
  // 1 its end, so place 19 starts at 8h + 19 * 30 min = 17h30 and ends at 18h00.
  EXPECT_EQ(l.GetLibelle(0, 0), "08h00");
  EXPECT_EQ(l.GetLibelle(1, 0), "08h30");
  EXPECT_EQ(l.GetLibelle(0, 19), "17h30");
  EXPECT_EQ(l.GetLibelle(1, 19), "18h00");
  EXPECT_EQ(l.GetLibelle(0, 20), "18h00");  // the entry after the last place
  // Whole hours are the visible ones: place 2 starts at 09h00 and place 3 at 09h30. For the ends
  // it is the reverse, since place 3 ends at 10h00 and place 2 at 09h30.
  EXPECT_TRUE(l.GetVisibleEcran(0, 2));
  EXPECT_FALSE(l.GetVisibleEcran(0, 3));
  EXPECT_TRUE(l.GetVisibleImpression(1, 3));
  EXPECT_FALSE(l.GetVisibleImpression(1, 2));
  EXPECT_THROW(l.GetLibelle(2, 0), ERangeError);
  EXPECT_THROW(l.GetLibelle(0, 145), ERangeError);

  ASSERT_EQ(l.GetNombreLignesSQL(), 20u);
  TStructureTable t;
  ASSERT_TRUE(l.DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_PARAMETRESBASES_LIBELHEURE");
  ASSERT_EQ(t.NombreChamps(), 7);
  EXPECT_EQ(t.ContraintePK(), nullptr);
  std::vector<std::string> lignes;
  // SQL rows are numbered from 1 while places count from 0, so row n describes place n - 1.
  for (uint32_t n = 1; n <= l.GetNombreLignesSQL(); ++n) {
    l.RemplirLigneSQL(t, n);
    std::string ligne, v;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) {
      t.Champ(i)->GetValeurSQL(v);
      ligne += (i ? "|" : "") + v;
    }
    lignes.push_back(ligne);
  }
  EXPECT_EQ(lignes[0], "0|'08h00'|'oui'|'oui'|'08h30'|'non'|'non'");
  EXPECT_EQ(lignes[19], "19|'17h30'|'non'|'non'|'18h00'|'oui'|'oui'");
}

TEST(LibellesHeure, StoredEntriesAndTheReadingRules) {
  TBaseModeleConnectee b;
  TParametresLibelleHeure& l = b.Ensemble<TParametresLibelleHeure>();
  // The text is stored as given, without a leading zero, and the entry keeps the hidden flags that
  // 09h30 had.
  l.SetLibelle(0, 3, "9h45");
  const std::string octets = StockerEnsembleModele(l);
  const std::string decode = LignePythonModele("parametres_modele.py", "decode LIBH 7.0.7.5 20", ChaineEnHexa(octets) + "\n");
  EXPECT_NE(decode.find("\"nom\": \"LIBH\""), std::string::npos) << decode;
  // Entries alternate between start and end of a place: start of 0, end of 0, start of 1, end of
  // 1.
  EXPECT_NE(decode.find("[\"08h00\", 1, 1], [\"08h30\", 0, 0], [\"08h30\", 0, 0], [\"09h00\", 1, 1]"),
            std::string::npos)
      << decode;
  EXPECT_NE(decode.find("[\"9h45\", 0, 0]"), std::string::npos) << decode;

  // Read from a 6.x base (no name): trailing blanks cut, a leading blank
  // made "0", a text of more than 6 characters cut, flags made to agree.
  std::string entrees = "{\"entrees\": [";
  for (int p = 0; p < 20; ++p) {
    const std::string debut = p == 0 ? " 8h00  " : p == 1 ? "1234567" : "07h00";
    // Of the starts, place 5 alone has a screen byte of 1, and the ends are all stored as visible.
    // The checks below can so tell a flag that was kept from one that was worked out from the
    // neighbouring place.
    entrees += std::string(p ? ", " : "") + "[\"" + debut + "\", " + (p == 5 ? "1" : "0") + ", 2], [\"x\", 1, 1]";
  }
  entrees += "]}";
  const std::string vieux = LignePythonModele("parametres_modele.py", "encode LIBH 6.5.3.0", entrees);
  TBaseModeleConnectee ancienne(VersionModeleEssai(6, 5, 3, 0));
  TParametresLibelleHeure& a = ancienne.Ensemble<TParametresLibelleHeure>();
  ASSERT_TRUE(RelireEnsembleModele(a, HexaEnChaine(vieux)));
  EXPECT_EQ(a.GetLibelle(0, 0), "08h00");
  EXPECT_EQ(a.GetLibelle(0, 1), "123456");
  // Place 0 was stored with a screen byte of 0, yet its start reads as visible.
  EXPECT_TRUE(a.GetVisibleEcran(0, 0));
  EXPECT_TRUE(a.GetVisibleImpression(0, 0));
  EXPECT_TRUE(a.GetVisibleImpression(0, 7));  // a byte 2 reads as true
  EXPECT_TRUE(a.GetVisibleEcran(1, 4));       // the start of place 5 is visible
  // The end of place 5 was stored as visible but follows the start of place 6, which is hidden.
  EXPECT_FALSE(a.GetVisibleEcran(1, 5));
  EXPECT_TRUE(a.GetVisibleEcran(1, 19));  // the end of the last place
  EXPECT_TRUE(a.GetVisibleImpression(1, 19));

  // A stream that ends early raises and changes nothing.
  const std::string avant = StockerEnsembleModele(l);
  EXPECT_THROW(RelireEnsembleModele(l, octets.substr(0, octets.size() - 5)), EReadError);
  EXPECT_EQ(StockerEnsembleModele(l), avant);
}

TEST(LibellesHeure, ChangesUnderTheirIndexes) {
  TBaseModeleConnectee b;
  TParametresLibelleHeure& l = b.Ensemble<TParametresLibelleHeure>();
  TNetTransaction* transaction = b.base->DebuterTransaction();
  // The end of place 4 is already 8h + 5 * 30 min = 10h30.
  l.SetLibelle(1, 4, "10h30");  // the same text: nothing
  l.SetLibelle(1, 4, "10h31");
  l.SetVisibleEcran(0, 1, true);
  l.SetVisibleImpression(1, 0, true);
  transaction->Annuler();
  EXPECT_EQ(l.GetLibelle(1, 4), "10h30");
  EXPECT_FALSE(l.GetVisibleEcran(0, 1));
  // Changes made inside the transaction are undone by Annuler and never reach the sent list. The
  // same changes made afterwards, outside a transaction, do.
  EXPECT_TRUE(b.envoyees.empty());
  l.SetLibelle(1, 4, "10h31 cut");
  l.SetVisibleEcran(0, 1, true);
  l.SetVisibleImpression(1, 0, true);
  ASSERT_EQ(b.envoyees.size(), 3u);
  const TDictionnaireParametres& p = b.envoyees[0]->Parametres();
  EXPECT_EQ(b.envoyees[0]->IndexParametre(), 0);
  EXPECT_EQ(p.LireCardinal("POS"), 1u);
  EXPECT_EQ(p.LireCardinal("PLA"), 4u);
  // The text is cut to 6 characters, "10h31 ". The setter keeps the trailing blank, unlike the
  // reading of an old base above.
  EXPECT_EQ(p.LireChaine("H"), "10h31 ");

  // Received on another replica.
  TBaseModeleConnectee autre;
  TParametresLibelleHeure& u = autre.Ensemble<TParametresLibelleHeure>();
  for (const auto& c : b.envoyees) u.AppliquerModification(c->IndexParametre(), c->Parametres());
  EXPECT_EQ(u.GetLibelle(1, 4), "10h31 ");
  EXPECT_TRUE(u.GetVisibleEcran(0, 1));
  EXPECT_TRUE(u.GetVisibleImpression(1, 0));
  // A kind or place out of range, or another index: nothing.
  TDictionnaireParametres hors;
  // Kind 2 does not exist, while place 0 and the text would be acceptable by themselves. The call
  // after it does the opposite: good parameters under an index that is not handled.
  hors.Ajouter(TParametresBase::CreerParametreCardinal(2, "POS"));
  hors.Ajouter(TParametresBase::CreerParametreCardinal(0, "PLA"));
  hors.Ajouter(TParametresBase::CreerParametreString("x", "H"));
  u.AppliquerModification(0, hors);
  u.AppliquerModification(3, b.envoyees[0]->Parametres());
  EXPECT_EQ(u.GetLibelle(0, 0), "08h00");
}

}  // namespace
}  // namespace tq

// The half-board set "DP" and the configuration set "CFG": defaults, the
// repair against the grid (exhaustively against the Python reference), the
// stored forms by version (against the Python codec), changes and SQL.
#include <gtest/gtest.h>

#include "base/resultats/exceptions_net.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/tests/modele_essai.h"
#include "platform/dossiers/programme.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/horloge_parametres.h"

namespace tq {
namespace {

using namespace essai;

// InitialiserValeurs reads the grid each time it is called, so the same object gets other defaults
// once the grid has changed. The test takes them on the grid the base starts with, then on a day
// of six places.
TEST(DemiPension, DefaultsOnTwoGrids) {
  TBaseModeleConnectee b;
  TParametresDemiPension& dp = b.Ensemble<TParametresDemiPension>();
  dp.InitialiserValeurs();
  EXPECT_FALSE(dp.Activation());
  EXPECT_EQ(dp.Debut(), 8u);
  EXPECT_EQ(dp.Fin(), 12u);
  EXPECT_EQ(dp.Duree(), 2u);
  EXPECT_EQ(dp.GenresRessources(), 29u);
  EXPECT_TRUE(dp.RegroupementAutourDP());
  // The sum of two unsigned spacings stands for both checks: it is 0 when each of them is 0.
  EXPECT_EQ(dp.EspacementMinimumClasse() + dp.EspacementMinimumProfesseur(), 0u);
  // Pause 1 is the first valid one and 5 lies just past the last; reading outside 1 to 4 answers
  // false instead of failing.
  EXPECT_FALSE(dp.EstPauseActive(1));
  EXPECT_FALSE(dp.EstPauseActive(5));
  // The default labels run from 8 o'clock, two places an hour.
  b.Ensemble<TParametresLibelleHeure>().InitialiserValeurs();
  // Place 8 at two places an hour is four hours after 8 o'clock, so its label is noon.
  EXPECT_EQ(dp.ChercherPlaceMidi(), 8u);
  // The search goes by the labels and not by the place number: with 11h59 at place 8, the first
  // label no longer before noon is that of place 9, 12h30.
  b.Ensemble<TParametresLibelleHeure>().SetLibelle(0, 8, "11h59");
  EXPECT_EQ(dp.ChercherPlaceMidi(), 9u);

  TGrille& g = *GrilleDe(b.base.get());
  g.SetNbPlacesParJour(6);
  g.SetNbPlacesParHeure(4);
  // The defaults are taken again on the new grid. The window now has to fit in places 0 to 5,
  // which gives 3 to 4 and a duration of one place.
  dp.InitialiserValeurs();
  EXPECT_EQ(dp.Debut(), 3u);
  EXPECT_EQ(dp.Fin(), 4u);
  EXPECT_EQ(dp.Duree(), 1u);
  EXPECT_EQ(TParametresDemiPension(nullptr).ChercherPlaceMidi(), 10u);  // no labels: the default grid's half
}

// Each case adds one input line to requetes and one result line to nous, in step. Python then runs
// once over the whole text, as the loops make 94914 cases and a process for each would be far too
// slow.
TEST(DemiPension, RepairMatchesTheReferenceOnSmallGrids) {
  TBaseModeleConnectee b;
  TParametresDemiPension& dp = b.Ensemble<TParametresDemiPension>();
  b.base->SetEnregistrementCommandes(false);
  TGrille& g = *GrilleDe(b.base.get());
  std::string requetes;
  std::vector<std::string> nous;
  // The places of an hour go up to those of the day and no further. The other loops run to places
  // + 1, so that each value is also tried past the last place of the day, which is places - 1.
  for (uint32_t places = 1; places <= 9; ++places)
    for (uint32_t parHeure = 1; parHeure <= places; ++parHeure) {
      // The grid is set before the values, because CorrigerValeurs repairs them against whatever
      // grid it finds.
      g.SetNbPlacesParJour(static_cast<int32_t>(places));
      g.SetNbPlacesParHeure(static_cast<int32_t>(parHeure));
      for (int mode = 0; mode <= 1; ++mode)
        for (uint32_t debut = 0; debut <= places + 1; ++debut)
          for (uint32_t fin = 0; fin <= places + 1; ++fin)
            for (uint32_t duree = 0; duree <= places + 1; ++duree)
              for (uint32_t demi : {0u, places, places + 1}) {
                // Mode 0 keeps the single case where both are 0. Without this, a day of nine
                // places would repeat each of its mode 0 cases 121 times.
                if (mode == 0 && (fin || duree)) continue;  // mode 0 reads neither
                // CorrigerValeurs overwrites the fields, so all six are set again here; otherwise
                // a case would start from the repaired values of the one before.
                dp.SetActivation(true);
                dp.SetDebut(debut);
                dp.SetFin(fin);
                dp.SetDuree(duree);
                dp.SetGenresRessources(6);
                dp.SetPlaceDemiJournee(demi);
                dp.CorrigerValeurs(mode);
                // The order of the numbers is what the Python script reads. The fixed 1 and 6
                // repeat SetActivation(true) and SetGenresRessources(6) above, and must change
                // together with them.
                const std::string entree = std::to_string(places) + " " + std::to_string(parHeure) + " " +
                                           std::to_string(mode) + " 1 " + std::to_string(debut) + " " +
                                           std::to_string(fin) + " " + std::to_string(duree) + " 6 " +
                                           std::to_string(demi);
                requetes += entree + "\n";
                // The activation goes through to_string as 0 or 1, and the script has to print its
                // six numbers in this same order for the lines to compare equal.
                nous.push_back(std::to_string(dp.Activation()) + " " + std::to_string(dp.Debut()) + " " +
                               std::to_string(dp.Fin()) + " " + std::to_string(dp.Duree()) + " " +
                               std::to_string(dp.GenresRessources()) + " " + std::to_string(dp.PlaceDemiJournee()));
              }
    }
  const std::vector<std::string> reference = LignesPython("demi_pension.py", "", requetes, "model/tests/tools");
  // The sizes are compared first, since the loop indexes both lists by the same i.
  ASSERT_EQ(reference.size(), nous.size());
  // The first difference stops the test. The printed i, counted from 0, is also the position of
  // the input line in requetes.
  for (size_t i = 0; i < nous.size(); ++i) ASSERT_EQ(nous[i], reference[i]) << i;
}

// The same object goes through the whole test: its changes are sent, its form is decoded, then it
// is overwritten by a form encoded in Python, described as SQL and last read from a cut form. The
// order of the steps therefore matters.
TEST(DemiPension, StoredFormByVersionChangesAndSql) {
  TBaseModeleConnectee b;
  TParametresDemiPension& dp = b.Ensemble<TParametresDemiPension>();
  dp.SetEspacementMinimumProfesseur(3);
  dp.SetEspacementMinimumClasse(5);
  dp.SetPauseActive(2, true);
  dp.SetPausePlace(4, 17);
  dp.SetPauseActive(0, true);  // no pause 0: nothing
  const std::string decode =
      LignePythonModele("parametres_modele.py", "decode DP 7.0.7.5", ChaineEnHexa(StockerEnsembleModele(dp)) + "\n");
  // The list of pauses starts with pause 1, so the active pause 2 is the second pair and place 17
  // of pause 4 is the fourth. Setting one half of a pair leaves the other at its default.
  EXPECT_EQ(decode,
            "{\"ACTIVATION\": false, \"DEBUT\": 8, \"DUREE\": 2, \"ESPACEMENTMINIMUMCLASSE\": 5, "
            "\"ESPACEMENTMINIMUMPROFESSEUR\": 3, \"FIN\": 12, \"GENRESRESSOURCES\": 29, \"PAUSES\": [[false, 0], "
            "[true, 0], [false, 0], [false, 17]], \"PLACEDEMIJOURNEE\": 8, \"REGROUPEMENTAUTOURDP\": true, "
            "\"nom\": \"DP\"}");
  // Five setters were called and four changes sent: the call for pause 0 sends nothing.
  ASSERT_EQ(b.envoyees.size(), 4u);
  // The four pauses share one index for their activation; the number of the pause travels as a
  // parameter beside the value.
  EXPECT_EQ(b.envoyees[2]->IndexParametre(), 9);
  EXPECT_EQ(b.envoyees[2]->Parametres().LireCardinal("APause"), 2u);
  EXPECT_TRUE(b.envoyees[2]->Parametres().LireBooleen("AActive"));
  EXPECT_EQ(b.envoyees[3]->Parametres().LireCardinal("APlace"), 17u);

  // A 6.x base stores no pauses: they keep their values.
  const std::string valeurs =
      "{\"ACTIVATION\": true, \"DEBUT\": 7, \"FIN\": 11, \"DUREE\": 3, \"GENRESRESSOURCES\": 33, "
      "\"REGROUPEMENTAUTOURDP\": false, \"ESPACEMENTMINIMUMPROFESSEUR\": 1, \"ESPACEMENTMINIMUMCLASSE\": 2, "
      "\"PLACEDEMIJOURNEE\": 9, \"PAUSES\": [[true, 1], [true, 2], [true, 3], [true, 4]]}";
  TBaseModeleConnectee vieille(VersionModeleEssai(6, 5, 3, 0));
  TParametresDemiPension& v = vieille.Ensemble<TParametresDemiPension>();
  // Place 6 is a marker. The values above give pause 1 the place 1, so a reader that took pauses
  // from a 6.x form would lose the 6.
  v.SetPausePlace(1, 6);
  ASSERT_TRUE(RelireEnsembleModele(v, HexaEnChaine(LignePythonModele("parametres_modele.py", "encode DP 6.5.3", valeurs))));
  EXPECT_TRUE(v.Activation());
  EXPECT_EQ(v.EspacementMinimumProfesseur(), 1u);
  EXPECT_EQ(v.EspacementMinimumClasse(), 2u);
  EXPECT_EQ(v.GetPausePlace(1), 6);
  EXPECT_FALSE(v.EstPauseActive(3));
  // The same values in a 7.0.0 form do carry the pauses, and they replace everything that was set
  // on dp at the start.
  ASSERT_TRUE(RelireEnsembleModele(dp, HexaEnChaine(LignePythonModele("parametres_modele.py", "encode DP 7.0.0", valeurs))));
  EXPECT_TRUE(dp.EstPauseActive(3));
  EXPECT_EQ(dp.GetPausePlace(4), 4);
  // Old values are repaired against the grid: the window kept, the duration too.
  v.CorrigerValeurs(1);
  EXPECT_EQ(v.Debut(), 7u);
  EXPECT_EQ(v.Fin(), 11u);
  EXPECT_EQ(v.Duree(), 3u);
  EXPECT_EQ(v.GenresRessources(), 33u);

  TStructureTable t;
  ASSERT_TRUE(dp.DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_PARAMETRESBASES_DEMIPENS");
  // The spacing of the classes, 2, comes before that of the teachers, 1. The value 33 has two bits
  // set and is written as two names, and the four pauses follow as pairs of activation and place.
  EXPECT_EQ(LigneSqlEnsemble(dp, t),
            "'oui'|7|11|3|'Professeur, Salle'|'non'|2|1|9|'oui'|1|'oui'|2|'oui'|3|'oui'|4");

  // Received changes; a pause outside 1 to 4 or another index changes nothing.
  TBaseModeleConnectee autre;
  TParametresDemiPension& u = autre.Ensemble<TParametresDemiPension>();
  // The changes are replayed on a new set. Since dp has been read over in the meantime, the 5 and
  // the 17 found below can come only from the messages.
  for (const auto& c : b.envoyees) u.AppliquerModification(c->IndexParametre(), c->Parametres());
  EXPECT_EQ(u.EspacementMinimumClasse(), 5u);
  EXPECT_TRUE(u.EstPauseActive(2));
  EXPECT_EQ(u.GetPausePlace(4), 17);
  TDictionnaireParametres pause;
  pause.Ajouter(TParametresBase::CreerParametreCardinal(5, "APause"));
  pause.Ajouter(TParametresBase::CreerParametreBooleen(true, "AActive"));
  // Index 9 is the right one but pause 5 does not exist; index 11 with the same parameters is the
  // unknown index.
  u.AppliquerModification(9, pause);
  u.AppliquerModification(11, pause);
  EXPECT_FALSE(u.EstPauseActive(1));

  const std::string octets = StockerEnsembleModele(dp);
  // A form one byte short has to throw and leave no half-read values behind, which is why the set
  // must still store to the same bytes.
  EXPECT_THROW(RelireEnsembleModele(dp, octets.substr(0, octets.size() - 1)), EReadError);
  EXPECT_EQ(StockerEnsembleModele(dp), octets);
}

TEST(Configuration, DefaultsAndTheHtmlFileName) {
  // The folder takes the name of the base without its path and extension, and the space left
  // before the dot is trimmed.
  EXPECT_EQ(GetNomFichierHTMLParDefaut("/bases/Lycee 2024 .tvq"), DossierProgramme() + "Dossier_HTML/Lycee 2024/index.htm");
  EXPECT_EQ(GetNomFichierHTMLParDefaut("sans extension"), DossierProgramme() + "Dossier_HTML/sans extension/index.htm");
  // The last extension alone is cut: a.b.tvq gives a.b.
  EXPECT_EQ(GetNomFichierHTMLParDefaut("a.b.tvq"), DossierProgramme() + "Dossier_HTML/a.b/index.htm");

  // The clock must be in place before InitialiserValeurs, which takes today from it. The dates are
  // whole days and the time is cut off, not rounded: 45500.75 gives 45500.
  THorlogeModeleEssai horloge(45500.75);
  TParametresConfiguration c(nullptr);
  c.InitialiserValeurs();
  EXPECT_EQ(c.DatesFormateursDebut(), 45500u);
  EXPECT_EQ(c.DatesFormateursDernierEnr(), 45500u);
  EXPECT_EQ(c.JoursConservationJournaux(), 5u);
  EXPECT_EQ(c.IndicatifSMSDefaut(), "+39");
  EXPECT_TRUE(c.GestionParEleves());
  EXPECT_TRUE(c.GestionEffectifSaisi());
  EXPECT_TRUE(c.OldEffectifDesCoursCalcule());
  EXPECT_FALSE(c.BaseConsultable());
  EXPECT_EQ(c.NomFichierCompletHTML(), DossierProgramme() + "Dossier_HTML//index.htm");  // no current base
}

TEST(Configuration, StoredFormsByVersion) {
  TBaseModeleConnectee b;
  TParametresConfiguration& c = b.Ensemble<TParametresConfiguration>();
  c.SetActivationCFA(true);
  c.SetNomFichierCompletHTML("/pub/é.htm");
  c.SetDatesFormateurs(45000, 45100);
  c.SetIndicatifSMSDefaut("+33");
  const std::string octets = StockerEnsembleModele(c);
  const std::string decode = LignePythonModele("parametres_modele.py", "decode CFG 7.0.7", ChaineEnHexa(octets) + "\n");
  // BASECONSULTABLE is true although nothing here sets it and its default is false: storing writes
  // the flag as true whatever the set holds.
  EXPECT_EQ(decode,
            "{\"ACTIVATIONCFA\": true, \"BASECONSULTABLE\": true, \"CONSERVERTRACE\": false, "
            "\"DATESFORMATEURSDEBUT\": 45000, \"DATESFORMATEURSDERNIERENR\": 45100, \"GESTIONEFFECTIFSAISI\": true, "
            "\"GESTIONPARELEVES\": true, \"INDICATIFSMSDEFAUT\": \"+33\", \"JOURSCONSERVATIONJOURNAUX\": 5, "
            "\"LIENSELONAUTRESCLASSES\": false, \"MODULESETCURSUSACTIVES\": false, "
            "\"NOMFICHIERCOMPLETHTML\": \"/pub/\\u00e9.htm\", \"SUIVIMODIFICATIONPAGEHTML\": false, "
            "\"nom\": \"CFG\"}");
  // Read back by this system: the base may be consulted.
  ASSERT_TRUE(RelireEnsembleModele(c, octets));
  EXPECT_TRUE(c.BaseConsultable());
  EXPECT_EQ(c.NomFichierCompletHTML(), "/pub/é.htm");

  const std::string valeurs =
      "{\"LIENSELONAUTRESCLASSES\": true, \"MODULESETCURSUSACTIVES\": true, \"SUIVIMODIFICATIONPAGEHTML\": true, "
      "\"ACTIVATIONCFA\": false, \"NOMFICHIERCOMPLETHTML\": \"x.htm\", \"GESTIONPARELEVES\": false, "
      "\"GESTIONEFFECTIFSAISI\": false, \"CONSERVERTRACE\": true, \"JOURSCONSERVATIONJOURNAUX\": 9, "
      "\"DATESFORMATEURSDEBUT\": 1, \"DATESFORMATEURSDERNIERENR\": 2, \"INDICATIFSMSDEFAUT\": \"+41\", "
      "\"BASECONSULTABLE\": false}";
  // Both forms are encoded from the same values with +41. The 7.0.1 form has no dialling prefix,
  // so the default +39 stays; the 7.0.5 form has one and it is read.
  struct Cas {
    TypeVersion version;
    const char* texte;
    const char* indicatif;
  } cas[] = {{VersionModeleEssai(7, 0, 1, 9), "7.0.1", "+39"}, {VersionModeleEssai(7, 0, 5, 0), "7.0.5", "+41"}};
  for (const Cas& k : cas) {
    // The version belongs to the base and decides which fields are read, so each case needs a base
    // of its own.
    TBaseModeleConnectee vieille(k.version);
    TParametresConfiguration& v = vieille.Ensemble<TParametresConfiguration>();
    ASSERT_TRUE(RelireEnsembleModele(
        v, HexaEnChaine(LignePythonModele("parametres_modele.py", std::string("encode CFG ") + k.texte, valeurs))))
        << k.texte;
    EXPECT_EQ(v.IndicatifSMSDefaut(), k.indicatif) << k.texte;
    EXPECT_FALSE(v.BaseConsultable()) << k.texte;
    EXPECT_TRUE(v.ConserverTrace());
    EXPECT_EQ(v.JoursConservationJournaux(), 9u);
    EXPECT_EQ(v.NomFichierCompletHTML(), "x.htm");
  }
  EXPECT_THROW(RelireEnsembleModele(c, octets.substr(0, 20)), EReadError);
  EXPECT_EQ(StockerEnsembleModele(c), octets);
}

TEST(Configuration, ChangesUnderTheirIndexesAndSql) {
  TBaseModeleConnectee b;
  TParametresConfiguration& c = b.Ensemble<TParametresConfiguration>();
  // The setters are called in the order of their change indexes, 0 to 10, so that the loop below
  // can compare position and index. Each value differs from the default, as an unchanged one would
  // send nothing.
  c.SetLienSelonAutresClasses(true);
  c.SetModulesEtCursusActives(true);
  c.SetSuiviModificationPageHTML(true);
  c.SetActivationCFA(true);
  c.SetNomEtablissementSPR("Lycée");
  c.SetNomFichierCompletHTML("h.htm");
  c.SetGestionParEleves(false);
  c.SetGestionEffectifSaisi(false);
  c.SetConserverTrace(true);
  c.SetJoursConservationJournaux(30);
  c.SetIndicatifSMSDefaut("+32");
  c.SetIndicatifSMSDefaut("+32");  // the same: nothing
  c.SetDatesFormateurs(7, 8);      // never sent
  ASSERT_EQ(b.envoyees.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(b.envoyees[static_cast<size_t>(i)]->IndexParametre(), i);

  TBaseModeleConnectee autre;
  TParametresConfiguration& u = autre.Ensemble<TParametresConfiguration>();
  for (const auto& e : b.envoyees) u.AppliquerModification(e->IndexParametre(), e->Parametres());
  // Index 11 is one past the last known change and must leave the set as it is.
  u.AppliquerModification(11, b.envoyees[0]->Parametres());
  // Whole forms need not be equal, because the dates 7 and 8 were never sent to u. The start is
  // compared as bytes and the later values through their getters.
  EXPECT_EQ(StockerEnsembleModele(u).substr(0, 27), StockerEnsembleModele(c).substr(0, 27));
  // The name is not among the fields of the decoded form above, so the getter has to show that its
  // change arrived.
  EXPECT_EQ(u.NomEtablissementSPR(), "Lycée");
  EXPECT_EQ(u.IndicatifSMSDefaut(), "+32");
  EXPECT_EQ(u.JoursConservationJournaux(), 30u);
  EXPECT_FALSE(u.GestionEffectifSaisi());

  // The dates send no change, yet Annuler brings them back too: the rollback reads the stored form
  // of the set again rather than undoing single changes.
  TNetTransaction* transaction = b.base->DebuterTransaction();
  c.SetDatesFormateurs(100, 200);
  c.SetNomFichierCompletHTML("autre.htm");
  transaction->Annuler();
  EXPECT_EQ(c.DatesFormateursDebut(), 7u);
  EXPECT_EQ(c.NomFichierCompletHTML(), "h.htm");

  TStructureTable t;
  ASSERT_TRUE(c.DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_PARAMETRESBASES_CONFIG");
  EXPECT_EQ(t.NombreChamps(), 15);
  EXPECT_EQ(LigneSqlEnsemble(c, t),
            "'oui'|'oui'|'oui'|'oui'|'Lycée'|'h.htm'|'oui'|30|'oui'|7|8|'non'|'non'|'+32'|'oui'");  // the rollback read the flag written true
}

}  // namespace
}  // namespace tq

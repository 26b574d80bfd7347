/*
 * Checks a plain record of debug options and the wrapper that names, describes, saves and loads
 * them. The wrapper works on the record it is given, so values set in the record reach the file,
 * and loading fills the record behind a temporary wrapper. The second test redirects the user
 * configuration folder through the environment and restores it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "replica/parameters/options_debug.h"

namespace tq {
namespace {

TEST(OptionsDebug, DeclaredWithTheirDefaultsAndPresets) {
  TOptionsDebug o;
  TOptionsWrapperDebug w(o);
  w.Reinitialiser();
  EXPECT_EQ(w.Nom(), "Options TQ Debug");
  const char* noms[] = {"NumeroCoursDansColonne",
                        "NumeroCoursDansBloc",
                        "NumeroCoursDansFicheCours",
                        "SauvegardeEnMinutes",
                        "NouveauCalculateurPermutationsEtCreationManuelle",
                        "LimiteNbMessagesNouveauCalculateur",
                        "NumeroMemoCours"};
  ASSERT_EQ(w.NombreOptions(), 7);
  std::map<std::string, int> indices;
  for (int i = 0; i < 7; ++i) {
    indices[w.NomOption(i)] = i;
    EXPECT_TRUE(w.EstValeurDefaut(i)) << w.NomOption(i);
  }
  // Looking up by name leaves the declaration order free. Presence is checked with count first,
  // because operator[] would insert a missing name with index 0.
  for (const char* nom : noms) EXPECT_EQ(indices.count(nom), 1u) << nom;
  EXPECT_EQ(w.DescriptionOption(indices["SauvegardeEnMinutes"]),
            "Remplace les heures par des minutes dans les fréquences des sauvegardes (monoposte et serveur)");
  EXPECT_EQ(w.ValeurOptionEnTexte(indices["LimiteNbMessagesNouveauCalculateur"]), "0");
  o.PrendrePreReglagesDebug();
  const TOptionsDebug attendu{true, true, true, false, true, 2, false};
  EXPECT_EQ(o.NumeroCoursDansColonne, attendu.NumeroCoursDansColonne);
  EXPECT_EQ(o.NumeroCoursDansFicheCours, attendu.NumeroCoursDansFicheCours);
  EXPECT_EQ(o.LimiteNbMessagesNouveauCalculateur, 2);
  EXPECT_FALSE(o.SauvegardeEnMinutes);
  EXPECT_FALSE(o.NumeroMemoCours);
  // Off the library's debug switch the process record keeps the defaults.
  EXPECT_FALSE(OptionsDebug().NumeroCoursDansColonne);
  EXPECT_TRUE(OptionsDebug().NouveauCalculateurPermutationsEtCreationManuelle);
}

TEST(OptionsDebug, KeptInTheUserConfigurationFolder) {
  namespace fs = std::filesystem;
  const fs::path dossier = fs::path(::testing::TempDir()) / ("options_debug_" + std::to_string(getpid()));
  const char* ancien = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string garde = ancien ? ancien : "";
  setenv("XDG_CONFIG_HOME", dossier.c_str(), 1);
  TOptionsDebug o;
  o.SauvegardeEnMinutes = true;
  o.LimiteNbMessagesNouveauCalculateur = 9;
  TOptionsWrapperDebug w(o);
  EXPECT_EQ(fs::path(w.NomFichier()).filename(), "Options TQ Debug.xml");
  EXPECT_EQ(w.NomFichier().rfind(dossier.string(), 0), 0u) << w.NomFichier();
  // This must keep the values in the record: the 9 set above is what comes back from the file.
  w.Reinitialiser();
  w.Enregistrer();
  TOptionsDebug relu;
  TOptionsWrapperDebug(relu).Charger();
  EXPECT_TRUE(relu.SauvegardeEnMinutes);
  EXPECT_EQ(relu.LimiteNbMessagesNouveauCalculateur, 9);
  // An unset variable differs from an empty one, so the null pointer decides between restoring and
  // unsetting.
  if (ancien) {
    setenv("XDG_CONFIG_HOME", garde.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  fs::remove_all(dossier);
}

}  // namespace
}  // namespace tq

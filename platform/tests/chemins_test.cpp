/*
 * Checks how a path splits around its last slash and how a lock file's name is derived, on literal
 * paths that the tests never create.
 */
#include "platform/fichiers/chemins.h"

#include <gtest/gtest.h>

#include "platform/fichiers/fichier_partage.h"

namespace tq {
namespace {

TEST(Chemins, PartsAroundTheLastSeparator) {
  struct Cas {
    const char* chemin;
    const char* dossier;
    const char* prefixe;
    const char* nom;
  };
  const Cas cas[] = {
      {"a/b/c.xml", "a/b", "a/b/", "c.xml"}, {"/c.xml", "/", "/", "c.xml"}, {"c.xml", ".", "", "c.xml"},
      {"a/b/", "a/b", "a/b/", ""},           {"", ".", "", ""},             {"/", "/", "/", ""},
  };
  // In each row prefixe followed by nom gives back chemin: "a/b/" and "c.xml" for the first,
  // "a/b/" and "" for a path ending in a slash.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.chemin);
    EXPECT_EQ(DossierDe(c.chemin), c.dossier);
    EXPECT_EQ(PrefixeDossier(c.chemin), c.prefixe);
    EXPECT_EQ(NomDe(c.chemin), c.nom);
  }
}

TEST(Chemins, LockFileBesideTheDataFileHidden) {
  EXPECT_EQ(TFichierPartage::CheminVerrou("/var/lib/b.xml"), "/var/lib/.b.xml.verrou");
  EXPECT_EQ(TFichierPartage::CheminVerrou("b.xml"), ".b.xml.verrou");
}

}  // namespace
}  // namespace tq

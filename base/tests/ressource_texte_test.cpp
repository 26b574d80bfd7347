/*
 * Checks that embedded text resources match their source files byte for byte, and that a stream is
 * read whole into a string.
 */
#include "base/fichiers/ressource_texte.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/tests/chemins_essai.h"

namespace tq {
namespace {

// Binary mode keeps every byte as stored; a file that cannot be opened gives an empty string.
std::string Source(const std::string& relatif) {
  std::ifstream f(std::string(DossierSource()) + "/base/tests/ressources/" + relatif, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

TEST(RessourceTexte, EmbeddedFilesReadWholeByNameAndType) {
  // Asked for in other letter case than the file's name, and still found.
  std::string accueil = TRessourceTexte("accueil", "Texte").LireTexte();
  EXPECT_EQ(accueil, Source("TEXTE/ACCUEIL.txt"));
  EXPECT_EQ(accueil.size(), 27u);  // the zero byte and what follows it are kept
  EXPECT_EQ(TRessourceTexte("VIDE", "TEXTE").LireTexte(), "");
  EXPECT_EQ(TRessourceTexte("BRUT", "RCDATA").LireTexte(), "brut");
  EXPECT_FALSE(TRessourceTexte::Existe("ACCUEIL", "RCDATA"));
  EXPECT_THROW(TRessourceTexte("ABSENTE", "TEXTE"), EResNotFound);
}

TEST(RessourceTexte, StreamReadWholeFromItsStart) {
  TMemoryStream flux;
  std::string texte = "x";
  EXPECT_EQ(LireFluxEnChaine(flux, texte), 0);
  EXPECT_EQ(texte, "");
  flux.Write("abc", 3);
  // Writing left the position at the end, so a count of 3 proves the rewind.
  EXPECT_EQ(LireFluxEnChaine(flux, texte), 3);
  EXPECT_EQ(texte, "abc");
}

}  // namespace
}  // namespace tq

// Recolours a PNG picture from one built-in colour scheme to another, as the
// skin recolours its pictures, or draws the sheet of the built-in schemes.
//
//   tq_recolorer --de 3 --vers 15 entree.png sortie.png
//   tq_recolorer --schemes sortie.png
//
// The picture's alpha is written back unchanged: only its colours change.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/images/image_png.h"
#include "ui/controls/couleurs/jeux_couleurs.h"
#include "ui/controls/habillage/skin_data.h"

namespace {

using namespace tq;

// Status 2 marks a wrong command line, as distinct from 1 for a picture that could not be read or
// written.
int Usage() {
  std::fprintf(stderr,
               "usage: tq_recolorer --de N --vers M entree.png sortie.png\n"
               "       tq_recolorer --schemes sortie.png\n"
               "N and M: built-in schemes 0 to %d\n",
               kNombreJeuxCouleurs - 1);
  return 2;
}

// Accepts a decimal number that fills the whole text and names a built-in scheme: "12x" is refused
// because strtol stops at the x. The empty text needs its own test, since strtol then stops at the
// terminating zero. On failure n is left alone.
bool LireNumero(const char* texte, int& n) {
  char* fin = nullptr;
  const long v = std::strtol(texte, &fin, 10);
  if (!*texte || *fin || v < 0 || v >= kNombreJeuxCouleurs) return false;
  n = static_cast<int>(v);
  return true;
}

bool Ecrire(const std::string& chemin, const std::vector<uint8_t>& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  return static_cast<bool>(f);
}

// Draws one row per scheme and one column per colour, in squares of 32 pixels. Colour 3 of scheme
// 2 covers x 96 to 127 and y 64 to 95.
int Planche(const std::string& sortie) {
  constexpr int kCase = 32;
  const auto& jeux = JeuxCouleursPredefinis();
  TImage32 image(7 * kCase, kNombreJeuxCouleurs * kCase);
  for (int j = 0; j < kNombreJeuxCouleurs; ++j)
    for (int c = 0; c < 7; ++c) {
      const uint32_t p = PixelDeCouleur(jeux[static_cast<size_t>(j)].Couleurs[static_cast<size_t>(c)], 255);
      for (int y = j * kCase; y < (j + 1) * kCase; ++y)
        for (int x = c * kCase; x < (c + 1) * kCase; ++x) image.SetPixel(x, y, p);
    }
  if (!Ecrire(sortie, EcrirePng(image))) {
    std::fprintf(stderr, "tq_recolorer: cannot write %s\n", sortie.c_str());
    return 1;
  }
  return 0;
}

int Recolorer(int de, int vers, const std::string& entree, const std::string& sortie) {
  std::ifstream f(entree, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "tq_recolorer: cannot read %s\n", entree.c_str());
    return 1;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  TImage32 image;
  std::string erreur;
  if (!LirePng(octets, image, &erreur)) {
    std::fprintf(stderr, "tq_recolorer: %s: %s\n", entree.c_str(), erreur.c_str());
    return 1;
  }
  // RecolorerImages changes the picture in place, so a copy is needed to get the alpha back.
  const TImage32 avant = image;
  TWZbsSkinData skin;
  const auto& jeux = JeuxCouleursPredefinis();
  skin.RecolorerImages(image, jeux[static_cast<size_t>(de)], false, &jeux[static_cast<size_t>(vers)]);
  // Joins the new colour (low 24 bits) to the old alpha (high 8 bits): 00112233 with an old pixel
  // 80AABBCC gives 80112233.
  for (size_t i = 0; i < image.NombrePixels(); ++i)
    image.Pixels()[i] = (image.Pixels()[i] & 0xFFFFFF) | (avant.Pixels()[i] & 0xFF000000u);
  if (!Ecrire(sortie, EcrirePng(image, true))) {
    std::fprintf(stderr, "tq_recolorer: cannot write %s\n", sortie.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program's name, so a[0] is the first argument.
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 2 && a[0] == "--schemes") return Planche(a[1]);
  int de, vers;
  // The numbers are read last, and both must succeed before Recolorer uses de and vers.
  if (a.size() == 6 && a[0] == "--de" && a[2] == "--vers" && LireNumero(a[1].c_str(), de) &&
      LireNumero(a[3].c_str(), vers))
    return Recolorer(de, vers, a[4], a[5]);
  return Usage();
}

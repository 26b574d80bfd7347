/*
 * Keeps the built-in colour schemes as a constant table and serves them as TJeuxCouleurs objects
 * with names loaded from string resources. JeuxCouleursPredefinis fills one static array and
 * refills it when the text generation changes. The default scheme and the search by name both go
 * through it, so they see the names of the current language. The pointers they return lead into
 * that array and stay valid, but the Nom behind them can change on a refill.
 */
#include "ui/controls/couleurs/jeux_couleurs.h"

#include "base/core/ressources.h"
#include "base/text/collation.h"

namespace tq {

// The resource objects are reached below under the joined name, here WZConstantes_RS_Souris. The
// order of these lines does not matter, but that of the rows in kJeux does: kJeuSouris, kJeuOlive,
// kJeuViolette and kJeuMandarine are indexes into it.
TQ_RESSOURCE(WZConstantes, RS_Souris, "Souris");
TQ_RESSOURCE(WZConstantes, RS_Ardoise, "Ardoise");
TQ_RESSOURCE(WZConstantes, RS_Tomette, "Tomette");
TQ_RESSOURCE(WZConstantes, RS_Olive, "Olive");
TQ_RESSOURCE(WZConstantes, RS_Caramel, "Caramel");
TQ_RESSOURCE(WZConstantes, RS_Iris, "Iris");
TQ_RESSOURCE(WZConstantes, RS_Menthe, "Menthe");
TQ_RESSOURCE(WZConstantes, RS_Givre, "Givré");
TQ_RESSOURCE(WZConstantes, RS_Violette, "Violette");
TQ_RESSOURCE(WZConstantes, RS_Chocolat, "Chocolat");
TQ_RESSOURCE(WZConstantes, RS_Noisette, "Noisette");
TQ_RESSOURCE(WZConstantes, RS_Amande, "Amande");
TQ_RESSOURCE(WZConstantes, RS_Bonbon, "Bonbon");
TQ_RESSOURCE(WZConstantes, RS_Mauve, "Mauve");
TQ_RESSOURCE(WZConstantes, RS_Bleuet, "Bleuet");
TQ_RESSOURCE(WZConstantes, RS_Mandarine, "Mandarine");
TQ_RESSOURCE(WZConstantes, RS_Prairie, "Prairie");
TQ_RESSOURCE(WZConstantes, RS_Fraise, "Fraise");
TQ_RESSOURCE(WZConstantes, RS_Chamois, "Chamois");
TQ_RESSOURCE(WZConstantes, RS_Banquise, "Banquise");
TQ_RESSOURCE(WZConstantes, RS_Azur, "Azur");

namespace {

// A row refers to its name through the resource and not through a text, so that the name can be
// loaded again after a change of language.
struct TJeuConstant {
  const TChaineRessource* nom;
  // Same order as TJeuxCouleurs::Couleurs, which lets the fill copy index by index. Red is the low
  // byte: 0xF2F4FF is red 0xFF, green 0xF4, blue 0xF2.
  TColor couleurs[7];
};

// 0x00BBGGRR values, colour 1 to colour 7.
const TJeuConstant kJeux[kNombreJeuxCouleurs] = {
    {&WZConstantes_RS_Souris, {0xF2F2F2, 0xD9D9D9, 0xCCCCCC, 0xB3B3B3, 0x999999, 0x737373, 0x4D4D4D}},
    {&WZConstantes_RS_Ardoise, {0xFFF0F1, 0xE5CFD1, 0xD6C3C5, 0xBBABAD, 0xA49395, 0x826B6D, 0x604F51}},
    {&WZConstantes_RS_Tomette, {0xF2F4FF, 0xCED3F2, 0xB8BDE5, 0x8D96D9, 0x606BBF, 0x364199, 0x1D2773}},
    {&WZConstantes_RS_Olive, {0xE5FFFE, 0xC2F2F1, 0x8DD9D6, 0x66CCC9, 0x3EB3AF, 0x1C8C89, 0x0A6663}},
    {&WZConstantes_RS_Caramel, {0xF2F9FF, 0xCCE7FF, 0x8CC6FF, 0x66B2FF, 0x3D97F2, 0x1369BF, 0x004C99}},
    {&WZConstantes_RS_Iris, {0xFFF4F2, 0xFADDD9, 0xF2BDB6, 0xF29D91, 0xCC7B70, 0xB35447, 0x8C362A}},
    {&WZConstantes_RS_Menthe, {0xF5FFF2, 0xD5F2CE, 0xC1E5B8, 0xA5D998, 0x7ABF69, 0x50993D, 0x327322}},
    {&WZConstantes_RS_Givre, {0xFFFCF2, 0xF2EACE, 0xE5DAAC, 0xD9C782, 0xBFAA56, 0x99842E, 0x736017}},
    {&WZConstantes_RS_Violette, {0xFFF2FA, 0xF9D8EC, 0xE5B8D4, 0xE5A1CB, 0xCC70A9, 0xA64280, 0x80265D}},
    {&WZConstantes_RS_Chocolat, {0xF2F8FF, 0xCEDFF2, 0xA1BDE5, 0x7FA4D7, 0x5682BF, 0x2E5B99, 0x173D73}},
    {&WZConstantes_RS_Noisette, {0xE5F7FF, 0xC3DBE5, 0x8FBACC, 0x71AEC8, 0x4B8AA6, 0x1C617E, 0x014664}},
    {&WZConstantes_RS_Amande, {0xF2FFFB, 0xCFE5DF, 0xAAD1C6, 0x8CCCB8, 0x63A692, 0x367D68, 0x11644B}},
    {&WZConstantes_RS_Bonbon, {0xF9F2FF, 0xE0CEF2, 0xD7B2FB, 0xC893FB, 0xAB63F1, 0x852CDE, 0x6600CC}},
    {&WZConstantes_RS_Mauve, {0xFFF2FF, 0xEFCDEF, 0xDFA1DE, 0xD683D5, 0xBF60BE, 0xA41FA1, 0x870285}},
    {&WZConstantes_RS_Bleuet, {0xFFF6F2, 0xFCD5C6, 0xFCB89E, 0xFEA380, 0xFB7743, 0xFC4B05, 0x993B00}},
    {&WZConstantes_RS_Mandarine, {0xEDF5FF, 0xC8DEFC, 0xA1C7FB, 0x80B6FE, 0x4392FD, 0x0266EE, 0x0044CC}},
    {&WZConstantes_RS_Prairie, {0xE5FFE5, 0xC8EFC8, 0x8CD88C, 0x6DD06D, 0x36A836, 0x177317, 0x015901}},
    {&WZConstantes_RS_Fraise, {0xF2F2FF, 0xDADAF2, 0xAAAAF2, 0x9999FA, 0x5555E7, 0x2525CC, 0x080899}},
    {&WZConstantes_RS_Chamois, {0xEEFBFA, 0xD7EEED, 0xB2D7D6, 0x99CAC8, 0x7CB5B3, 0x619896, 0x517E7C}},
    {&WZConstantes_RS_Banquise, {0xFFF7E5, 0xE2D4B6, 0xE3CFA3, 0xE2C17A, 0xE3B44F, 0xB18525, 0xB07902}},
    {&WZConstantes_RS_Azur, {0xFFF2E6, 0xF3D8C2, 0xE6C1A1, 0xE6A873, 0xD4853F, 0xD37320, 0xD46300}},
};

}  // namespace

// The name plays no part. Black is 0 as well, so a scheme of seven blacks counts as empty.
bool TJeuxCouleurs::EstVide() const {
  for (TColor c : Couleurs)
    if (c != 0) return false;
  return true;
}

const std::array<TJeuxCouleurs, kNombreJeuxCouleurs>& JeuxCouleursPredefinis() {
  static std::array<TJeuxCouleurs, kNombreJeuxCouleurs> jeux;
  // All bits set makes the first call see a difference and fill the array, as long as
  // GenerationTextes does not return that very number.
  static uint64_t generation = ~uint64_t{0};
  // The names follow the language: read again whenever the texts may have changed.
  if (generation != GenerationTextes()) {
    generation = GenerationTextes();
    for (size_t i = 0; i < jeux.size(); ++i) {
      for (size_t k = 0; k < 7; ++k) jeux[i].Couleurs[k] = kJeux[i].couleurs[k];
      // Only the name can differ from one refill to the next; the colours come from the constant
      // table.
      jeux[i].Nom = ChargerRessource(*kJeux[i].nom);
    }
  }
  return jeux;
}

const TJeuxCouleurs* JeuCouleursDefaut() { return &JeuxCouleursPredefinis()[kJeuSouris]; }

// Goes through the schemes in table order and stops at the first match. The names compared are
// those of the current language, so nom has to be in that language too.
const TJeuxCouleurs* ChercherJeuCouleurs(const std::string& nom) {
  for (const TJeuxCouleurs& j : JeuxCouleursPredefinis())
    if (ComparerTextes(j.Nom, nom) == 0) return &j;
  return nullptr;
}

}  // namespace tq

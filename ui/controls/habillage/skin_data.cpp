/*
 * Holds a skin's fonts and pictures and recolours the pictures when the colour scheme changes.
 * SetSkinJeuxCouleurs leads: depending on the options it first brings back original or cached
 * pictures, then has Recolorer map the old scheme to the new one, and stores the new scheme last.
 * jeu_ has to name the scheme the pictures are drawn in, because the next change takes it as its
 * source.
 */
#include "ui/controls/habillage/skin_data.h"

#include <cstdio>

#include "base/text/casse.h"
#include "base/text/collation.h"
#include "ui/controls/couleurs/changement_couleur.h"
#include "ui/controls/couleurs/utilitaires_couleur.h"

namespace tq {

TWZbsSkinData::TWZbsSkinData() {
  // (index: style, colour) as the skinned controls read them.
  const struct {
    int style;
    bool couleur;
    TColor valeur;
  } polices[] = {{0, true, clBlack},      {0, true, clBlack}, {0, true, clBlack},     {fsGras, true, clWhite},
                 {0, true, clBlack},      {fsGras, true, clBlack}, {fsGras, false, 0}};
  // The position in the table becomes the index for GetPolice, so the order of the entries
  // matters.
  for (const auto& p : polices) {
    auto f = std::make_unique<TPolice>();
    f->Nom = "Arial";
    f->Taille = 8;
    f->Style = p.style;
    // The last entry has no colour of its own and keeps the one a new TPolice starts with.
    if (p.couleur) f->Couleur = p.valeur;
    polices_.push_back(std::move(f));
  }
}

// Joins colours 7 to 1 in hexadecimal; the grey scheme gives a key starting with 4d4d4d737373. The
// name is left out, so schemes with the same colours share one entry.
std::string TWZbsSkinData::CleJeuCouleurs(const TJeuxCouleurs& jeu) {
  std::string cle;
  char t[12];
  for (int i = 7; i >= 1; --i) {
    std::snprintf(t, sizeof t, "%x", static_cast<uint32_t>(jeu.Couleur(i)));
    cle += t;
  }
  return cle;
}

// Never returns null: missing fonts are created up to the index asked for. Each font is a separate
// allocation, so pointers given out earlier survive the growth of the list.
TPolice* TWZbsSkinData::GetPolice(uint8_t indice) {
  while (polices_.size() <= indice) polices_.push_back(std::make_unique<TPolice>());
  if (!polices_[indice]) polices_[indice] = std::make_unique<TPolice>();
  return polices_[indice].get();
}

void TWZbsSkinData::SetPolice(const TPolice* police, int indice) {
  if (!police) return;
  // Brings any index into 0 to 127, also a negative one, whose remainder is negative in C++: -1
  // gives 127, 130 gives 2.
  const auto i = static_cast<uint8_t>(((indice % 128) + 128) % 128);
  *GetPolice(i) = *police;
}

// Marks magenta as the transparent colour. Names are not checked for duplicates; GetImage returns
// the first match.
void TWZbsSkinData::AjouterImage(TImage32 image, std::string nom) {
  image.Transparent = true;
  image.CouleurTransparente = 0xFF00FF;
  nommees_.push_back({std::move(nom), std::move(image)});
}

TImage32* TWZbsSkinData::GetImage(std::string_view nom) {
  for (TImageNommee& i : nommees_)
    if (TextesEgaux(i.Nom, nom)) return &i.Image;
  return nullptr;
}

// Upper-casing first makes the search ignore case, and the marks count anywhere in the name:
// BtnMask is excluded.
bool TWZbsSkinData::EstImageExclue(std::string_view nom) {
  const std::string m = MajusculesAnsi(nom);
  return m.find("MASK") != std::string::npos || m.find("CI_") != std::string::npos;
}

void TWZbsSkinData::CopierBitmaps(const TListeImagesNommees& source, TListeImagesNommees& destination,
                                  bool dupliquer) {
  if (dupliquer) {
    destination = source;
    return;
  }
  // Without dupliquer the destination keeps its length and only the indexes common to both are
  // overwritten: 3 sources into 5 entries leave the last 2 as they were.
  for (size_t i = 0; i < source.size() && i < destination.size(); ++i) destination[i] = source[i];
}

bool TWZbsSkinData::Recolorer(const std::vector<TImage32*>& cibles, const TJeuxCouleurs& source,
                              bool seulementPaires, const TJeuxCouleurs& cible) {
  TBitmapChangeColor changeur;
  // Greys are no longer ignored when the target's colour 7 is itself grey, as 0x4D4D4D in the grey
  // scheme.
  if (TUtilitairesCouleur::EstGris(cible.Couleur(7))) changeur.IgnorerGris = false;
  changeur.SeulementCorrespondances = seulementPaires;
  for (int i = 7; i >= 1; --i) changeur.AjouterCorrespondance(source.Couleur(i), cible.Couleur(i));
  // An empty picture fails without stopping the others: a skin is never
  // left half in the old scheme.
  bool resultat = true;
  for (TImage32* image : cibles)
    if (!image || !changeur.ConvertirBitmap(*image)) resultat = false;
  return resultat;
}

// Without nouveau the target is the current scheme jeu_.
bool TWZbsSkinData::RecolorerImages(TImage32& cible, const TJeuxCouleurs& source, bool seulementPaires,
                                    const TJeuxCouleurs* nouveau) {
  return Recolorer({&cible}, source, seulementPaires, nouveau ? *nouveau : jeu_);
}

bool TWZbsSkinData::RecolorerImages(const std::vector<TImage32*>& cibles, const TJeuxCouleurs& source,
                                    bool seulementPaires, const TJeuxCouleurs* nouveau) {
  return Recolorer(cibles, source, seulementPaires, nouveau ? *nouveau : jeu_);
}

bool TWZbsSkinData::RecolorerBitmap(TImage32& cible, TColor source, bool seulementPaires, TColor couleurCible) {
  return RecolorerBitmap(std::vector<TImage32*>{&cible}, source, seulementPaires, couleurCible);
}

bool TWZbsSkinData::RecolorerBitmap(const std::vector<TImage32*>& cibles, TColor source, bool seulementPaires,
                                    TColor couleurCible) {
  TBitmapChangeColor changeur;
  changeur.SeulementCorrespondances = seulementPaires;
  // One pair only, and IgnorerGris keeps its default, unlike in Recolorer.
  changeur.AjouterCorrespondance(source, couleurCible);
  bool resultat = true;
  for (TImage32* image : cibles)
    if (!image || !changeur.ConvertirBitmap(*image)) resultat = false;
  return resultat;
}

// The pointers lead into ImagesSkin, so they are to be used before that list changes.
std::vector<TImage32*> TWZbsSkinData::ImagesSkinARecolorer() {
  std::vector<TImage32*> r;
  for (TImageNommee& i : ImagesSkin)
    if (!EstImageExclue(i.Nom)) r.push_back(&i.Image);
  return r;
}

// Takes every named picture; the name filter applies to ImagesSkin alone.
std::vector<TImage32*> TWZbsSkinData::ImagesNommeesARecolorer() {
  std::vector<TImage32*> r;
  for (TImageNommee& i : nommees_) r.push_back(&i.Image);
  return r;
}

void TWZbsSkinData::SetSkinJeuxCouleurs(const TJeuxCouleurs& nouveau) {
  // Seven 0 colours mean no scheme: taken, they would make the next change a
  // first one, which keeps recoloured pictures as originals.
  if (nouveau.EstVide()) return;
  // The first scheme recolours nothing: the pictures are taken as already drawn in it, and it
  // becomes the source of the next change.
  if (jeu_.EstVide()) {
    jeu_ = nouveau;
    if (options_ & kGarderOriginaux) {
      origine_ = nouveau;
      CopierBitmaps(ImagesSkin, imagesSkinOrigine_, true);
      CopierBitmaps(nommees_, nommeesOrigine_, true);
      originauxFaits_ = true;
    }
    // Stores the skin pictures of the first scheme, so that a return to it can copy them back
    // instead of recolouring.
    if (options_ & kCacheParJeu) cache_[CleJeuCouleurs(nouveau)] = ImagesSkin;
    return;
  }
  // The option alone is not enough: if it was off when the first scheme came, there are no copies
  // to restore, and the change starts from the current pictures.
  const bool garder = (options_ & kGarderOriginaux) && originauxFaits_;
  // A picture registered after the first scheme counts as drawn in it too.
  if (garder)
    for (size_t i = nommeesOrigine_.size(); i < nommees_.size(); ++i) nommeesOrigine_.push_back(nommees_[i]);
  auto cache = (options_ & kCacheParJeu) ? cache_.find(CleJeuCouleurs(nouveau)) : cache_.end();
  if (cache != cache_.end()) {
    // The cached skin pictures are already in the new scheme, so only the named ones are
    // recoloured below.
    CopierBitmaps(cache->second, ImagesSkin, false);
    if (garder) {
      // The restored named pictures are in the original scheme, so jeu_ has to go back to it to be
      // the right source.
      jeu_ = origine_;
      CopierBitmaps(nommeesOrigine_, nommees_, false);
    }
    RecolorerImages(ImagesNommeesARecolorer(), jeu_, false, &nouveau);
    jeu_ = nouveau;
    return;
  }
  // Starting from the originals keeps rounding losses from adding up: after Olive and then Iris, a
  // change to Azur goes from Olive to Azur.
  if (garder) {
    jeu_ = origine_;
    CopierBitmaps(imagesSkinOrigine_, ImagesSkin, false);
    CopierBitmaps(nommeesOrigine_, nommees_, false);
  }
  std::vector<TImage32*> toutes = ImagesSkinARecolorer();
  for (TImage32* i : ImagesNommeesARecolorer()) toutes.push_back(i);
  RecolorerImages(toutes, jeu_, false, &nouveau);
  // Set only now, since the call above reads jeu_ as its source.
  jeu_ = nouveau;
}

}  // namespace tq

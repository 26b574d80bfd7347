// TWZbsSkinData: the skin data every skinned control draws with. In place of
// the skin pack's skin it holds the skin's pictures by name (whatever loads a
// skin fills them; without a skin pack the list may be empty), and adds a
// colour scheme (changing it recolours every picture), seven fonts by index
// and named extra pictures.
//
// The first scheme given fixes the originals: the pictures count as drawn in
// it, and every later change starts again from the untouched originals, so
// colours do not drift over repeated changes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/images/image32.h"
#include "ui/controls/couleurs/jeux_couleurs.h"
#include "ui/controls/noyau/canevas.h"

namespace tq {

struct TImageNommee {
  std::string Nom;
  TImage32 Image;
  bool operator==(const TImageNommee&) const = default;
};
using TListeImagesNommees = std::vector<TImageNommee>;

class TWZbsSkinData {
 public:
  // Option bits.
  static constexpr int kGarderOriginaux = 2;
  static constexpr int kCacheParJeu = 4;

  TWZbsSkinData();
  TWZbsSkinData(const TWZbsSkinData&) = delete;
  TWZbsSkinData& operator=(const TWZbsSkinData&) = delete;

  // The skin's pictures and their names.
  TListeImagesNommees ImagesSkin;

  const TJeuxCouleurs& SkinJeuxCouleurs() const { return jeu_; }
  // A scheme of seven 0 colours is ignored.
  void SetSkinJeuxCouleurs(const TJeuxCouleurs& nouveau);
  const TJeuxCouleurs& JeuCouleursOrigine() const { return origine_; }
  // Colours 7 to 1 in lower-case hexadecimal, without leading zeros or separators.
  static std::string CleJeuCouleurs(const TJeuxCouleurs& jeu);

  int OptionsSkin() const { return options_; }
  void SetOptionsSkin(int options) { options_ = options; }

  // The font of the index, created (with those before it) when missing; never null.
  TPolice* GetPolice(uint8_t indice);
  // A copy of the font replaces the one at indice mod 128; null is ignored.
  void SetPolice(const TPolice* police, int indice);
  int NombrePolices() const { return static_cast<int>(polices_.size()); }

  // The picture becomes transparent (magenta) and is appended under the
  // name; it counts as drawn in the first scheme the skin is given.
  void AjouterImage(TImage32 image, std::string nom);
  // Compared ignoring case; null when no name matches.
  TImage32* GetImage(std::string_view nom);
  const TListeImagesNommees& ImagesNommees() const { return nommees_; }
  // Masks and the like are never recoloured: "MASK" or "CI_" in the upper-cased name.
  static bool EstImageExclue(std::string_view nom);

  // From the source scheme to nouveau (the skin's scheme when null), pair by
  // pair, colour 7 first; greys too when colour 7 of the target is grey.
  // false when a picture could not be recoloured (an empty one); the others
  // are recoloured all the same.
  bool RecolorerImages(TImage32& cible, const TJeuxCouleurs& source, bool seulementPaires,
                       const TJeuxCouleurs* nouveau = nullptr);
  bool RecolorerImages(const std::vector<TImage32*>& cibles, const TJeuxCouleurs& source, bool seulementPaires,
                       const TJeuxCouleurs* nouveau = nullptr);
  // One pair; greys are kept.
  bool RecolorerBitmap(TImage32& cible, TColor source, bool seulementPaires, TColor couleurCible);
  bool RecolorerBitmap(const std::vector<TImage32*>& cibles, TColor source, bool seulementPaires,
                       TColor couleurCible);

  // duplicate: the destination becomes copies of the source; otherwise each
  // destination picture takes the content (and name) of the source picture
  // of its index, for the indexes both lists have.
  static void CopierBitmaps(const TListeImagesNommees& source, TListeImagesNommees& destination, bool dupliquer);

 private:
  bool Recolorer(const std::vector<TImage32*>& cibles, const TJeuxCouleurs& source, bool seulementPaires,
                 const TJeuxCouleurs& cible);
  std::vector<TImage32*> ImagesSkinARecolorer();
  std::vector<TImage32*> ImagesNommeesARecolorer();

  TJeuxCouleurs jeu_;
  TJeuxCouleurs origine_;
  bool originauxFaits_ = false;
  TListeImagesNommees imagesSkinOrigine_;
  std::map<std::string, TListeImagesNommees> cache_;
  std::vector<std::unique_ptr<TPolice>> polices_;
  int options_ = kGarderOriginaux;
  TListeImagesNommees nommees_;
  TListeImagesNommees nommeesOrigine_;
};

}  // namespace tq

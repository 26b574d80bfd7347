// The establishment-header set "ETAB": the header that the establishment's
// documents carry, a logo with its display size and five lines of text with
// their font settings. Each value changes on its own, under its index: 0 the
// logo, 1 to 8 the values of the header, 6 x L + 3 + offset those of line L.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/ui/controles.h"
#include "platform/images/bitmap.h"
#include "replica/parameters/parametres_base_tq.h"

namespace tq {

enum TypeAlignementTexte : uint8_t { at_Gauche = 0, at_Centre = 1, at_Droit = 2 };
// "at_Gauche", "at_Centre", "at_Droit"; empty for another value.
const char* NomAlignementTexte(uint8_t alignement);

// A graphic of the resource loader that holds a bitmap: the loader gives
// one so that the default logo takes its pixels.
class TGraphiqueBitmap : public IGraphique {
 public:
  explicit TGraphiqueBitmap(TBitmap image) : image_(std::move(image)) {}
  int Largeur() const override { return image_.Largeur(); }
  int Hauteur() const override { return image_.Hauteur(); }
  const TBitmap& Image() const { return image_; }

 private:
  TBitmap image_;
};

struct TLigneEntete {
  std::string Texte;
  bool AutorisationTexte = true;
  std::string Police;  // lines 1 and 2 only
  uint16_t Height = 9;
  uint16_t Style = 0;
  int32_t Couleur = 0;
};

class TParametresEtablissementEntete : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresEtablissementEntete, TParametresBaseTQ)
  static constexpr const char* kNom = "ETAB";
  static constexpr int kNombreLignes = 5;
  static constexpr uint32_t kTailleVerticaleParDefaut = 84;

  // The logo is empty until InitialiserValeurs.
  explicit TParametresEtablissementEntete(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  void InitialiserValeurs() override;
  // Read into a copy, taken when complete: a failed read changes nothing. A
  // logo byte count of 0 keeps the logo; a count beyond the stream
  // (EReadError) or bytes that hold no BMP picture (EFluxEndommage) fail.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  const TBitmap& BitmapLogo() const { return v_.Logo; }
  bool AfficherLeLogo() const { return v_.AfficherLeLogo; }
  uint32_t TailleVerticale() const { return v_.TailleVerticale; }
  uint32_t TailleHorizontale() const { return v_.TailleHorizontale; }
  bool AfficherLeTexte() const { return v_.AfficherLeTexte; }
  bool Proportions() const { return v_.Proportions; }
  bool AffichageADroite() const { return v_.AffichageADroite; }
  bool AffichageCadre() const { return v_.AffichageCadre; }
  uint8_t AlignementTexte() const { return v_.AlignementTexte; }
  // Lines 1 to 5; the defaults of a line for another number.
  const TLigneEntete& Ligne(int ligne) const;

  void SetAfficherLeLogo(bool valeur);
  void SetTailleVerticale(uint32_t valeur);
  void SetTailleHorizontale(uint32_t valeur);
  void SetAfficherLeTexte(bool valeur);
  void SetProportions(bool valeur);
  void SetAffichageADroite(bool valeur);
  void SetAffichageCadre(bool valeur);
  void SetAlignementTexte(uint8_t valeur);
  // Line numbers outside 1 to 5, and fonts of lines 3 to 5, change nothing.
  void SetTexte(int ligne, const std::string& valeur);
  void SetAutorisationTexte(int ligne, bool valeur);
  void SetPolice(int ligne, const std::string& valeur);
  void SetHeight(int ligne, uint16_t valeur);
  void SetStyle(int ligne, uint16_t valeur);
  void SetCouleur(int ligne, int32_t valeur);

  // An empty picture puts the default logo. Kept for rollback like every
  // change; sent in its BMP form unless the change is local.
  void SetLogo(const TBitmap& image);
  // The "LogoParDefaut" resource, or a blank 2 x 2 picture, then the sizes
  // that go with it; neither kept for rollback nor sent.
  void SetLogoParDefaut();

 private:
  struct TValeurs {
    TBitmap Logo;
    bool AfficherLeLogo = false;
    uint32_t TailleVerticale = 0;
    uint32_t TailleHorizontale = 0;
    bool AfficherLeTexte = false;
    bool Proportions = false;
    bool AffichageADroite = false;
    bool AffichageCadre = false;
    uint8_t AlignementTexte = at_Gauche;
    std::array<TLigneEntete, kNombreLignes> Lignes;
  };

  template <class T>
  void ModifierValeur(T& champ, const T& valeur, int32_t index);
  TLigneEntete* LigneModifiable(int ligne);

  TValeurs v_;
};

}  // namespace tq

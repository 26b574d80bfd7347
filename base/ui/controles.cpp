#include "base/ui/controles.h"

#include <mutex>
#include <vector>

namespace tq {

namespace {

constexpr int kBordure = 2;
constexpr int kHauteurLigne = 18;
constexpr int kLargeurBarre = 17;

template <class Base>
class TSansEcran : public Base {
 public:
  TRectangle Limites() const override { return limites_; }
  void SetLimites(const TRectangle& r) override { limites_ = r; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override { visible_ = v; }
  IControle* Parent() const override { return parent_; }
  void SetParent(IControle* p) override { parent_ = p; }

 private:
  TRectangle limites_;
  bool visible_ = true;
  IControle* parent_ = nullptr;
};

class TSpeedButtonSansEcran : public TSansEcran<TKrwSpeedButton> {
 public:
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view c) override { caption_ = c; }
  int ResultatModal() const override { return resultat_; }
  void SetResultatModal(int r) override { resultat_ = r; }
  // These style settings have no getter in the interface, so there is no state to keep for them.
  void SetTransparent(bool) override {}
  void SetFlat(bool) override {}
  void SetGroupIndex(int) override {}
  void SetDefault(bool) override {}
  void SetCancel(bool) override {}

 private:
  std::string caption_;
  int resultat_ = 0;
};

class TPanelSansEcran : public TSansEcran<TKrwPanel> {
 public:
  TCouleur Couleur() const override { return couleur_; }
  void SetCouleur(TCouleur c) override { couleur_ = c; }

 private:
  TCouleur couleur_{255, 255, 255};
};

class TCanevasSansEcran : public ICanevas {
 public:
  void Remplir(const TRectangle&) override {}
  void EcrireTexte(const TRectangle&, std::string_view, int) override {}
};

class TSortedStringListSansEcran : public TSansEcran<TKrwSortedStringList> {
 public:
  void SupprimerColonnes() override { largeurs_.clear(); }
  void AjouterColonne(std::string_view, int largeur, TDessinColonne, TDessinColonne) override {
    largeurs_.push_back(largeur);
  }
  // Adds the border on both sides, the columns, and the scroll bar once the rows exceed the inner
  // height. With columns of 100 and 50 and a height of 100, 5 rows (90 of 96) give 154 and 6 rows
  // (108) give 171.
  int GetLargeurTotale() const override {
    int l = 2 * kBordure;
    for (int c : largeurs_) l += c;
    if (lignes_ * kHauteurLigne > Limites().Hauteur() - 2 * kBordure) l += kLargeurBarre;
    return l;
  }
  void DefinirNbLignes(int n) override { lignes_ = n; }
  void SetSurAcceder(TAccesLigne) override {}
  ICanevas& Canevas() override { return canevas_; }

 private:
  std::vector<int> largeurs_;
  int lignes_ = 0;
  TCanevasSansEcran canevas_;
};

std::mutex gVerrouControles;
TFabriqueControles gFabrique;

// Returns a copy so that the hook runs with the mutex released; a hook may then create another
// control or install a factory without deadlock.
TFabriqueControles Fabrique() {
  std::lock_guard<std::mutex> l(gVerrouControles);
  return gFabrique;
}

}  // namespace

// Replaces the whole set: a hook left empty in f loses the function that an earlier factory
// supplied.
void InstallerFabriqueControles(TFabriqueControles f) {
  std::lock_guard<std::mutex> l(gVerrouControles);
  gFabrique = std::move(f);
}

std::unique_ptr<TKrwSpeedButton> CreerSpeedButton() {
  auto f = Fabrique().CreerSpeedButton;
  return f ? f() : std::make_unique<TSpeedButtonSansEcran>();
}

std::unique_ptr<TKrwPanel> CreerPanel() {
  auto f = Fabrique().CreerPanel;
  return f ? f() : std::make_unique<TPanelSansEcran>();
}

std::unique_ptr<TKrwSortedStringList> CreerSortedStringList() {
  auto f = Fabrique().CreerSortedStringList;
  return f ? f() : std::make_unique<TSortedStringListSansEcran>();
}

std::unique_ptr<IGraphique> ChargerImageRessource(TGenreGraphique genre, std::string_view nom) {
  auto f = Fabrique().ChargerImageRessource;
  return f ? f(genre, nom) : nullptr;
}

bool TerminerSaisieEnCours(bool annuler) {
  auto f = Fabrique().TerminerSaisieEnCours;
  return f ? f(annuler) : false;
}

void DessinerTexteCentreMultiligne(ICanevas& c, const TRectangle& r, std::string_view texte, int drapeaux) {
  c.Remplir(r);
  c.EcrireTexte(r, texte, drapeaux | kDessinCentre | kDessinCentreVertical | kDessinMultiligne);
}

void DessinerTexteCellule(ICanevas& c, const TRectangle& r, int margeHorizontale, int drapeaux, std::string_view texte,
                          int margeVerticale) {
  c.Remplir(r);
  TRectangle interieur{r.Gauche + margeHorizontale, r.Haut + margeVerticale, r.Droite - margeHorizontale,
                       r.Bas - margeVerticale};
  // Of the caller's flags only horizontal centring is kept: 5 (centred, several lines) becomes 3,
  // centred both ways without wrapping.
  c.EcrireTexte(interieur, texte, (drapeaux & kDessinCentre) | kDessinCentreVertical);
}

}  // namespace tq

// What the base library uses of the user-interface controls: abstract
// controls, and hooks that the control subsystem installs. No toolkit here;
// until a presentation installs its own, headless stand-ins answer (a control
// that only keeps its state, drawing that draws nothing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tq {

struct TRectangle {
  int Gauche = 0, Haut = 0, Droite = 0, Bas = 0;
  int Largeur() const { return Droite - Gauche; }
  int Hauteur() const { return Bas - Haut; }
};

struct TCouleur {
  uint8_t Rouge = 0, Vert = 0, Bleu = 0;
  bool operator==(const TCouleur&) const = default;
};

class IControle {
 public:
  virtual ~IControle() = default;
  virtual TRectangle Limites() const = 0;
  virtual void SetLimites(const TRectangle& r) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool v) = 0;
  virtual IControle* Parent() const = 0;
  virtual void SetParent(IControle* p) = 0;
};

// The system's speed button. Its modal result (6, 7, 2, 1, 10, 9 for yes, no,
// cancel, ok, yes to all, no to all) closes the modal form when clicked.
class TKrwSpeedButton : public virtual IControle {
 public:
  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view c) = 0;
  virtual int ResultatModal() const = 0;
  virtual void SetResultatModal(int r) = 0;
  // true removes the opaque style (the parent shows through).
  virtual void SetTransparent(bool v) = 0;
  virtual void SetFlat(bool v) = 0;
  // 0 = no group: the button never stays pressed.
  virtual void SetGroupIndex(int groupe) = 0;
  // The form's default button (the Enter key).
  virtual void SetDefault(bool v) = 0;
  // The button of the Escape key.
  virtual void SetCancel(bool v) = 0;
};

class TKrwPanel : public virtual IControle {
 public:
  virtual TCouleur Couleur() const = 0;
  virtual void SetCouleur(TCouleur c) = 0;
};

// A canvas that the drawing routines fill and write on.
class ICanevas {
 public:
  virtual ~ICanevas() = default;
  virtual void Remplir(const TRectangle& r) = 0;  // with the brush
  virtual void EcrireTexte(const TRectangle& r, std::string_view texte, int drapeaux) = 0;
};

// A graphic loaded from the program's resources; the caller owns it.
class IGraphique {
 public:
  virtual ~IGraphique() = default;
  virtual int Largeur() const = 0;
  virtual int Hauteur() const = 0;
};
enum class TGenreGraphique { Bitmap, Icone, Png, Jpeg };

// The sortable list with column headers of the protocol trace window.
class TKrwSortedStringList : public virtual IControle {
 public:
  // (column index from 0, rectangle); they draw on the list's canvas.
  using TDessinColonne = std::function<void(int colonne, const TRectangle& r)>;
  // (row number from 1): whether the row exists; it becomes current.
  using TAccesLigne = std::function<bool(int ligne)>;

  virtual void SupprimerColonnes() = 0;
  // cle: at most 30 characters.
  virtual void AjouterColonne(std::string_view cle, int largeur, TDessinColonne entete, TDessinColonne cellule) = 0;
  // The width that shows every column with the border and, when the rows
  // overflow, the vertical scroll bar.
  virtual int GetLargeurTotale() const = 0;
  virtual void DefinirNbLignes(int n) = 0;
  virtual void SetSurAcceder(TAccesLigne acces) = 0;
  virtual ICanevas& Canevas() = 0;
};

// The hooks that the control subsystem installs; each answers its headless
// stand-in until then (or again after an empty function is installed).
struct TFabriqueControles {
  std::function<std::unique_ptr<TKrwSpeedButton>()> CreerSpeedButton;
  std::function<std::unique_ptr<TKrwPanel>()> CreerPanel;
  std::function<std::unique_ptr<TKrwSortedStringList>()> CreerSortedStringList;
  // (kind, resource name) -> the graphic, or null when the resource is absent.
  std::function<std::unique_ptr<IGraphique>(TGenreGraphique, std::string_view)> ChargerImageRessource;
  // Ends the in-place entry that is active (validating it, or cancelling it
  // when asked); whether one was active.
  std::function<bool(bool annuler)> TerminerSaisieEnCours;
};
void InstallerFabriqueControles(TFabriqueControles f);

std::unique_ptr<TKrwSpeedButton> CreerSpeedButton();
std::unique_ptr<TKrwPanel> CreerPanel();
std::unique_ptr<TKrwSortedStringList> CreerSortedStringList();
// Headless: no graphic (the program carries no images yet).
std::unique_ptr<IGraphique> ChargerImageRessource(TGenreGraphique genre, std::string_view nom);
// Headless: no entry is ever active.
bool TerminerSaisieEnCours(bool annuler);

// Drawing flags of ICanevas::EcrireTexte: centred horizontally (otherwise
// left-aligned), centred vertically, word-wrapped over several lines.
constexpr int kDessinCentre = 1;
constexpr int kDessinCentreVertical = 2;
constexpr int kDessinMultiligne = 4;
// Fills r with the brush and writes texte centred both ways, word-wrapped.
void DessinerTexteCentreMultiligne(ICanevas& c, const TRectangle& r, std::string_view texte, int drapeaux);
// Fills r and writes texte inside r less the margins.
void DessinerTexteCellule(ICanevas& c, const TRectangle& r, int margeHorizontale, int drapeaux, std::string_view texte,
                          int margeVerticale);

}  // namespace tq

// The layout of the system's message box, kept as data for a graphical
// presentation: caption, colours, picture, buttons and the sizes of the box
// for measured texts. The headless presentation uses the caption and the
// buttons; nothing here draws.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogue/message.h"
#include "base/core/ressources.h"
#include "base/ui/controles.h"

namespace tq {

TQ_RESSOURCE(VCLDialogue, RS_MsgDlgInformation, "Information");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgConfirmation, "Confirmation");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgConseil, "Conseil");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgAideFenetre, "Aide");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgAlerte, "Alerte");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgYes, "&Oui");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgNo, "&Non");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgCancel, "Annuler");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgYesToAll, "Oui pour tous");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgNoToAll, "Non pour tous");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgValidate, "Valider");
TQ_RESSOURCE(VCLDialogue, RS_MsgDlgOK, "Fermer");

// Fixed geometry of the box, in pixels.
struct TGeometrieMessage {
  static constexpr int kLargeurClient = 500;
  static constexpr int kLargeurImages = 58;
  static constexpr int kHauteurBoutons = 33;
  static constexpr int kLargeurLabels = 408;
  static constexpr int kHautTitre = 4, kGaucheLabels = 15, kEcartTitreTexte = 15;
  static constexpr int kGaucheTexte = 58, kHautTexte = 4, kLargeurPanneauTexte = 438;
  static constexpr int kHauteurBouton = 25, kLargeurBouton = 75, kLargeurBoutonPourTous = 97;
  static constexpr int kHauteurTexteMax = 418;
};

// The window caption: the program's name, " - " and the kind's word; empty
// for a kind outside 0 to 5.
std::string CaptionMessage(std::string_view nomProgramme, TGenreMessage genre, TBoutonsMessage boutons);
TCouleur CouleurMessage(TGenreMessage genre);  // of the form, picture and button panels
enum class TImageMessage { Aucune, Information, Confirmation, Aide };
TImageMessage ImageMessage(TGenreMessage genre);
// Each "\crlf\" becomes CR LF.
std::string AvecSautsDeLigne(std::string_view texte);

enum class TBoutonMessage { Oui, Non, Annuler, Ok, OuiPourTous, NonPourTous };
struct TBoutonPlace {
  TBoutonMessage Bouton;
  std::string Caption;  // with one blank before and after
  int Gauche;
  int Largeur;
  int ResultatModal;
};
struct TBoutonsDisposes {
  std::vector<TBoutonPlace> GaucheADroite;  // empty for a set without a layout
  std::optional<TBoutonMessage> Defaut;     // the Enter key
  std::optional<TBoutonMessage> Annulation; // the Escape key
};
TBoutonsDisposes DisposerBoutons(TBoutonsMessage boutons);
// The answer of the Escape key: its button's result, 2 without buttons.
int ResultatEchap(TBoutonsMessage boutons);

// The box for a title and a text. hauteur(largeur) answers the height of the
// title plus that of the text when both labels are largeur wide.
struct TDispositionTexte {
  int LargeurLabels;
  int HauteurTitreEtTexte;  // H: both labels and the margins
  int HauteurClient;
  int HauteurPanneauTexte;
  bool AvecBarre;
  int MaximumBarre;  // the overflow, with the scroll bar
};
TDispositionTexte DisposerTexte(const std::function<int(int largeur)>& hauteur, int largeurBarre);

// The box around the caller's control.
struct TDispositionControle {
  int LargeurClient;
  int HauteurClient;
  TRectangle Controle;
};
TDispositionControle DisposerControle(int largeur, int hauteur);

}  // namespace tq

/*
 * Works out the message box from its kind, its set of buttons and measured sizes, as plain values
 * without changing any shared state. DisposerBoutons finds the set in the table of Ensembles, then
 * takes each button's caption, width and result from Modele; ResultatEchap reuses that layout to
 * answer the Escape key. DisposerTexte and DisposerControle size the box around texts or around a
 * control.
 */
#include "base/dialogue/disposition_message.h"

namespace tq {

namespace {

using G = TGeometrieMessage;

struct TModeleBouton {
  const TChaineRessource* Caption;
  int Largeur;
  int Resultat;
};

TModeleBouton Modele(TBoutonMessage b, TBoutonsMessage ensemble) {
  switch (b) {
    case TBoutonMessage::Oui:
      return {&VCLDialogue_RS_MsgDlgYes, G::kLargeurBouton, kResultatOui};
    case TBoutonMessage::Non:
      return {&VCLDialogue_RS_MsgDlgNo, G::kLargeurBouton, kResultatNon};
    case TBoutonMessage::Annuler:
      return {&VCLDialogue_RS_MsgDlgCancel, G::kLargeurBouton, kResultatAnnuler};
    case TBoutonMessage::Ok:
      // One button with one result serves two captions: Valider in the set Valider, Annuler, and
      // Fermer in the others.
      return {ensemble == kBoutonsValiderAnnuler ? &VCLDialogue_RS_MsgDlgValidate : &VCLDialogue_RS_MsgDlgOK,
              G::kLargeurBouton, kResultatOk};
    case TBoutonMessage::OuiPourTous:
      return {&VCLDialogue_RS_MsgDlgYesToAll, G::kLargeurBoutonPourTous, kResultatOuiPourTous};
    case TBoutonMessage::NonPourTous:
      return {&VCLDialogue_RS_MsgDlgNoToAll, G::kLargeurBoutonPourTous, kResultatNonPourTous};
  }
  return {&VCLDialogue_RS_MsgDlgOK, G::kLargeurBouton, kResultatOk};
}

struct TEnsembleConnu {
  TBoutonsMessage Ensemble;
  TBoutonMessage Defaut, Annulation;
  std::vector<TBoutonMessage> Places;  // first placed is the rightmost
};

const std::vector<TEnsembleConnu>& Ensembles() {
  using B = TBoutonMessage;
  // Sets match on all their bits, so a combination absent here gets no buttons. Valider is placed
  // first and so ends up rightmost, while in the sets with Oui that button is placed last and lies
  // leftmost.
  static const std::vector<TEnsembleConnu> e = {
      {kBoutonsOuiNon, B::Oui, B::Non, {B::Non, B::Oui}},
      {kBoutonsOuiAnnuler, B::Oui, B::Annuler, {B::Annuler, B::Oui}},
      {kBoutonsOuiNonAnnuler, B::Oui, B::Annuler, {B::Annuler, B::Non, B::Oui}},
      {kBoutonsFermer, B::Ok, B::Ok, {B::Ok}},
      {kBoutonsValiderAnnuler, B::Ok, B::Annuler, {B::Ok, B::Annuler}},
      {kBoutonsOuiNonTous, B::Oui, B::Non, {B::NonPourTous, B::Non, B::OuiPourTous, B::Oui}},
  };
  return e;
}

}  // namespace

std::string CaptionMessage(std::string_view nomProgramme, TGenreMessage genre, TBoutonsMessage boutons) {
  const TChaineRessource* mot = nullptr;
  switch (genre) {
    case TGenreMessage::Automatique:
      mot = boutons == kBoutonsFermer ? &VCLDialogue_RS_MsgDlgInformation : &VCLDialogue_RS_MsgDlgConfirmation;
      break;
    case TGenreMessage::Confirmation:
      mot = &VCLDialogue_RS_MsgDlgConfirmation;
      break;
    case TGenreMessage::Conseil:
      mot = &VCLDialogue_RS_MsgDlgConseil;
      break;
    case TGenreMessage::Information:
      mot = &VCLDialogue_RS_MsgDlgInformation;
      break;
    case TGenreMessage::Aide:
      mot = &VCLDialogue_RS_MsgDlgAideFenetre;
      break;
    case TGenreMessage::Alerte:
      mot = &VCLDialogue_RS_MsgDlgAlerte;
      break;
  }
  return mot ? std::string(nomProgramme) + " - " + ChargerRessource(*mot) : std::string();
}

TCouleur CouleurMessage(TGenreMessage genre) {
  switch (genre) {
    case TGenreMessage::Aide:
      return {153, 204, 204};
    case TGenreMessage::Confirmation:
      return {204, 153, 153};
    case TGenreMessage::Alerte:
      return {255, 0, 0};
    default:
      return {153, 204, 153};
  }
}

TImageMessage ImageMessage(TGenreMessage genre) {
  switch (genre) {
    case TGenreMessage::Automatique:
    case TGenreMessage::Conseil:
    case TGenreMessage::Information:
      return TImageMessage::Information;
    case TGenreMessage::Confirmation:
      return TImageMessage::Confirmation;
    case TGenreMessage::Aide:
      return TImageMessage::Aide;
    // Alerte comes here: it has its own colour but no picture.
    default:
      return TImageMessage::Aucune;
  }
}

std::string AvecSautsDeLigne(std::string_view texte) {
  static constexpr std::string_view kCrlf = "\\crlf\\";
  std::string r;
  size_t p = 0;
  // The search resumes after the whole mark, so its closing backslash cannot open another:
  // "\crlf\crlf\" gives one line break followed by "crlf\".
  for (size_t q; (q = texte.find(kCrlf, p)) != std::string_view::npos; p = q + kCrlf.size())
    r.append(texte.substr(p, q - p)).append("\r\n");
  return r.append(texte.substr(p));
}

TBoutonsDisposes DisposerBoutons(TBoutonsMessage boutons) {
  TBoutonsDisposes d;
  for (const TEnsembleConnu& e : Ensembles()) {
    if (e.Ensemble != boutons) continue;
    d.Defaut = e.Defaut;
    d.Annulation = e.Annulation;
    int compteur = 0;
    for (TBoutonMessage b : e.Places) {
      TModeleBouton m = Modele(b, boutons);
      // Places run from the right edge inwards, with 4 pixels after each button, hence the
      // insertion at the front below. For Oui, Non: Non is at 500 - 0 - 75 - 4 = 421, compteur
      // becomes 79, and Oui is at 500 - 79 - 75 - 4 = 342.
      int gauche = G::kLargeurClient - compteur - m.Largeur - 4;
      compteur += m.Largeur + 4;
      d.GaucheADroite.insert(d.GaucheADroite.begin(),
                             {b, " " + ChargerRessource(*m.Caption) + " ", gauche, m.Largeur, m.Resultat});
    }
  }
  return d;
}

int ResultatEchap(TBoutonsMessage boutons) {
  TBoutonsDisposes d = DisposerBoutons(boutons);
  return d.Annulation ? Modele(*d.Annulation, boutons).Resultat : kResultatAnnuler;
}

TDispositionTexte DisposerTexte(const std::function<int(int largeur)>& hauteur, int largeurBarre) {
  TDispositionTexte d{};
  d.LargeurLabels = G::kLargeurLabels;
  int h = hauteur(d.LargeurLabels) + 23;
  // Only an overflow gives room to the scroll bar; the narrower labels may wrap onto more lines,
  // so the height is measured again.
  if (h > G::kHauteurTexteMax) {
    d.AvecBarre = true;
    d.LargeurLabels = G::kLargeurLabels - largeurBarre;
    h = hauteur(d.LargeurLabels) + 23;
  }
  d.HauteurTitreEtTexte = h;
  // In each case the client height is the panel's plus 37. With 200 measured, h is 223 and the box
  // 260; an h of 663 stops at a panel of 418 and a box of 455, leaving 245 to scroll.
  if (h <= 117) {
    d.HauteurClient = 155;
    d.HauteurPanneauTexte = 118;
  } else if (h <= 417) {
    d.HauteurClient = h + 37;
    d.HauteurPanneauTexte = h;
  } else {
    d.HauteurClient = 455;
    d.HauteurPanneauTexte = G::kHauteurTexteMax;
  }
  // The scroll bar runs the whole height of the text panel.
  if (d.AvecBarre) d.MaximumBarre = h - d.HauteurPanneauTexte;
  return d;
}

TDispositionControle DisposerControle(int largeur, int hauteur) {
  // A control of 300 by 200 gives a client area of 362 by 237 and lies from (58, 4) to (358, 204),
  // which leaves 4 pixels on its right and the 33 of kHauteurBoutons below.
  return {largeur + 62, hauteur + 37, {G::kLargeurImages, 4, G::kLargeurImages + largeur, 4 + hauteur}};
}

}  // namespace tq

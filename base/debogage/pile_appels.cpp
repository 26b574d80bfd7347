/*
 * Captures the running thread's calls and turns them into the lines of a stack report. Capturer
 * stores bare addresses; Nommer looks up their names only when a text is asked for, so a capture
 * does no naming.
 */
#include "base/debogage/pile_appels.h"

#include <algorithm>

#include "base/core/format.h"
#include "base/text/nom_systeme.h"
#include "platform/pile/pile.h"

namespace tq {

namespace {

struct TNomAppel {
  bool DansModule = false;
  std::string Module;   // code page 1252
  std::string Routine;  // code page 1252; empty when unknown
};

TNomAppel Nommer(uintptr_t adresse) {
  TNomAppel n;
  TSymboleAdresse s;
  n.DansModule = NommerAdresse(adresse, s);
  n.Module = NomInterne(s.Module);
  n.Routine = NomInterne(s.Routine);
  return n;
}

std::string TexteAppel(uintptr_t adresse, const TNomAppel& n, int largeurUnite) {
  std::string t = Formater("@%.16X", {static_cast<uint64_t>(adresse)});
  // Both prefixes are 8 characters wide, so the routine column stays aligned for calls in no
  // module.
  if (largeurUnite > 0)
    t += Formater(n.DansModule ? " Module %-*s" : "        %-*s", {largeurUnite, n.Module});
  t += n.Routine.empty() ? std::string(" (pas d'info de debug)") : " Routine " + n.Routine;
  return t;
}

}  // namespace

std::string TAppel::Texte(int largeurUnite) const { return TexteAppel(Adresse, Nommer(Adresse), largeurUnite); }

// Not inlined: its own frame is the one it leaves out.
[[gnu::noipa]] std::vector<TAppel> TPileDAppel::Capturer(int ignorer) {
  // The clamp turns a negative count into 0; the 1 added is for Capturer's own frame, so ignorer 2
  // asks for 3 to be skipped.
  std::vector<uintptr_t> adresses = CapturerPile(std::clamp(ignorer, 0, kProfondeurMaxPile) + 1);
  std::vector<TAppel> appels;
  appels.reserve(adresses.size());
  for (uintptr_t a : adresses) appels.push_back(TAppel{a});
  return appels;
}

std::string TPileDAppel::Texte() const {
  // Names are looked up in a first pass because the column's width must be known before the first
  // line is written.
  std::vector<TNomAppel> noms;
  noms.reserve(appels_.size());
  int largeur = 0;
  for (const TAppel& a : appels_) {
    noms.push_back(Nommer(a.Adresse));
    largeur = std::max(largeur, static_cast<int>(noms.back().Module.size()));
  }
  std::string t = "\r\n";
  for (size_t i = 0; i < appels_.size(); ++i)
    t += Formater("%2d : ", {static_cast<int>(i + 1)}) + TexteAppel(appels_[i].Adresse, noms[i], largeur) + "\r\n";
  return t;
}

}  // namespace tq

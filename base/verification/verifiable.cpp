/*
 * Implements a tree of verifiables in which each node checks its children and gathers their
 * errors. Options narrow on the way down, while errors and the abort flag climb back up. A node
 * that finds errors switches itself off and takes no part in later runs until it is switched on
 * again. The rest turns kinds, options and node state into trace text.
 */
#include "base/verification/verifiable.h"

#include "base/resultats/chainage_erreurs.h"

namespace tq {

std::string TChaineVerification::NomGenre(TypeGenreVerification genre) {
  switch (genre) {
    case OV_Globale: return "OV_Globale";
    case OV_Partielle: return "OV_Partielle";
  }
  // Reached for a value outside the enumeration, such as an integer 7 cast to the type.
  return "Inconnu";
}

std::string TChaineVerification::NomOption(TypeOptionVerification option) {
  switch (option) {
    case OV_AvecCorrection: return "OV_AvecCorrection";
    case OV_ArretSurErreur: return "OV_ArretSurErreur";
    case OV_AvecTrace: return "OV_AvecTrace";
    case OV_AvecMessage: return "OV_AvecMessage";
  }
  return "Inconnu";
}

std::string TChaineVerification::OptionsEnTexte(TypeOptionsVerification options) {
  return TexteEnsemble(options, 5, NomOption);
}

std::string TOptionsParGenre::Tracer(TCustomTraceur* traceur) const {
  std::string texte;
  // The cast holds because the kinds are numbered from 0 without gaps; a new kind must keep that
  // and raise kNombreGenresVerification.
  for (int g = 0; g < kNombreGenresVerification; ++g) {
    const auto genre = static_cast<TypeGenreVerification>(g);
    texte += traceur->TracerValeur("Options [" + TChaineVerification::NomGenre(genre) + "]",
                                   TChaineVerification::OptionsEnTexte((*this)[genre]));
  }
  return texte;
}

int32_t TCustomVerifiable::QueryInterface(const TGUID& iid, void** out) {
  // With a controller the object does not answer for its own interfaces; the query goes straight
  // to the base class.
  if (!delegue_ && ChercherParmi<IVerifiable, ITracable>(this, iid, out)) return S_OK;
  return TListeObjetsInterfacable::QueryInterface(iid, out);
}

void TCustomVerifiable::TraiterErreurs(TOptionsVerification*, TErreur*) { SetVerificationActive(false); }

void TCustomVerifiable::SetVerificationActive(bool b) {
  // Setting the same value again does not call the handler. On a real change the field is stored
  // first, so the handler already reads the new state.
  if (b == active_) return;
  active_ = b;
  if (onChangement_) onChangement_(this);
}

void TCustomVerifiable::AjouterOptions(TypeGenreVerification genre, TypeOptionsVerification options) {
  // Union on this node first, then down through the children; items that are not verifiables are
  // skipped.
  options_[genre] = options_[genre] + options;
  for (int i = 0; i < Count(); ++i)
    if (IVerifiable* e = Enfant(i)) e->AjouterOptions(genre, options);
}

void TCustomVerifiable::RetirerOptions(TypeGenreVerification genre, TypeOptionsVerification options) {
  options_[genre] = options_[genre] - options;
  for (int i = 0; i < Count(); ++i)
    if (IVerifiable* e = Enfant(i)) e->RetirerOptions(genre, options);
}

TErreur* TCustomVerifiable::Verifier(TOptionsVerification* options) {
  if (!active_ || !options || options->Abandon()) return nullptr;
  const TypeGenreVerification genre = options->Genre();
  // Each level can only remove options. A new object lacks OV_ArretSurErreur, so a caller asking
  // for it has no effect here until the option is also added to this object.
  const TypeOptionsVerification communes = options_[genre] * options->Options();
  if (communes.EstVide()) return nullptr;
  // Children get a fresh run object, so the caller's options are not altered except for the abort
  // flag, copied back below.
  auto* run = Nouveau<TOptionsVerification>(true, genre, communes);
  TErreur* chaine = nullptr;
  try {
    for (int i = 0; i < Count(); ++i) {
      IVerifiable* e = Enfant(i);
      if (!e) continue;
      TErreur* erreur = e->Verifier(run);
      ChainerErreur(erreur, chaine, "TCustomVerifiable.Verifier");
      // With three children and an error in the second, OV_ArretSurErreur leaves the third
      // unchecked; without it all three are visited. An abort stops the loop even when no error
      // came back.
      if ((erreur && communes.Contient(OV_ArretSurErreur)) || run->Abandon()) break;
    }
  } catch (...) {
    // The flag is handed up before the exception continues, so a caller that catches it still sees
    // the abort.
    options->SetAbandon(run->Abandon());
    throw;
  }
  options->SetAbandon(run->Abandon());
  if (chaine) TraiterErreurs(options, chaine);
  return chaine;
}

std::string TCustomVerifiable::TracerDonnees(TCustomTraceur* traceur) {
  if (!tracable_) return {};
  // A null tracer is replaced here because TOptionsParGenre::Tracer dereferences its argument.
  TCustomTraceur* t = traceur ? traceur : TTraceurParDefaut::GetTraceur();
  return t->TracerValeur("VerificationActive", active_ ? "True" : "False") + options_.Tracer(t);
}

std::string TCustomVerifiable::TracerElements(uint8_t option, TCustomTraceur* traceur) {
  if (!tracable_) return {};
  std::string texte;
  for (int i = 0; i < Count(); ++i)
    if (auto* t = dynamic_cast<ITracable*>(Item(i))) texte += t->Tracer(option, traceur);
  return texte;
}

std::string TCustomVerifiable::Tracer(uint8_t option, TCustomTraceur* traceur) {
  return TracerSection(*this, ClassName(), option, traceur);
}

}  // namespace tq

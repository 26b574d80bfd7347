#include "base/meta/classes_finalisables.h"

#include <algorithm>

namespace tq {

void TListeClassesAFinaliser::Ajouter(TFinaliseurClasse f) {
  if (std::find(classes_.begin(), classes_.end(), f) == classes_.end()) classes_.push_back(f);
}

void TListeClassesAFinaliser::Finaliser() {
  size_t tours = classes_.size() + 100;
  while (!classes_.empty() && tours-- > 0) {
    TFinaliseurClasse f = classes_.front();
    classes_.erase(classes_.begin());
    f();
  }
}

namespace {

TListeClassesAFinaliser* gClasses = nullptr;

// Runs the finalisations once the program's static objects of later units go.
struct TFinalisationProgramme {
  ~TFinalisationProgramme() { FinaliserClasses(); }
} gFinalisationProgramme;

}  // namespace

void AjouterClasseAFinaliser(TFinaliseurClasse f) {
  if (!gClasses) gClasses = new TListeClassesAFinaliser;
  gClasses->Ajouter(f);
}

void FinaliserClasses() {
  if (!gClasses) return;
  gClasses->Finaliser();
  delete gClasses;
  gClasses = nullptr;
}

}  // namespace tq

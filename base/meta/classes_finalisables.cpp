#include "base/meta/classes_finalisables.h"

#include <algorithm>
#include <mutex>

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

// A worker thread may make a singleton (the collector of its temporaries).
std::mutex gVerrouClasses;

void AjouterClasseAFinaliser(TFinaliseurClasse f) {
  std::lock_guard<std::mutex> verrou(gVerrouClasses);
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

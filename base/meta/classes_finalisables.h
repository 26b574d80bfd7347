// Static classes: process-wide singletons whose state is released at the end
// of the program, in the order in which they registered.
//
//   class TMonSingleton : public TClasseFinalisable<TMonSingleton> {
//    public:
//     static void Finaliser();   // releases the process-wide state
//   };
//   ... TMonSingleton::AjouterAFinaliser();   // on first use of the state
//
// FinaliserClasses runs once when the program ends (after main returns); the
// application object may run it earlier. Registration may happen on any
// thread; the finalisation runs once the other threads are done.
#pragma once

#include <vector>

namespace tq {

using TFinaliseurClasse = void (*)();

// A class that is never instantiated: its operations are class operations.
class TClasseNonInstanciable {
 public:
  TClasseNonInstanciable() = delete;
};

// An ordered list of class finalisations, each registered at most once.
class TListeClassesAFinaliser {
 public:
  void Ajouter(TFinaliseurClasse f);
  // Finalises the earliest first, removing each before calling it; a
  // finalisation may register further classes, which run in turn, for at most
  // the initial length + 100 rounds.
  void Finaliser();
  bool Vide() const { return classes_.empty(); }

 private:
  std::vector<TFinaliseurClasse> classes_;
};

// Registers f in the process-wide list (created on first use).
void AjouterClasseAFinaliser(TFinaliseurClasse f);
// Finalises the registered classes and frees the list; nothing when none.
void FinaliserClasses();

template <class T>
class TClasseFinalisable : public TClasseNonInstanciable {
 public:
  static void AjouterAFinaliser() { AjouterClasseAFinaliser(&T::Finaliser); }
};

}  // namespace tq

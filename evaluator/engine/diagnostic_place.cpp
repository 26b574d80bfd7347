/*
 * Collects what blocks a place, in layers: the base stores the entries and the courses in the way,
 * the next class adds the union of the symptoms, and the course class files the weeks under three
 * groups. Each Ajouter calls the layer below first and updates its own summary only if the entry
 * was taken. The cousin helpers add an entry, then attach the cousin's course to it.
 */
#include "evaluator/engine/diagnostic_place.h"

#include "evaluator/engine/cousinage.h"

namespace tq {

TDiagnosticPlaceBasic::TDiagnosticPlaceBasic(bool garderGenants, std::pmr::memory_resource* arene)
    : entrees_(arene), genants_(arene), garderGenants_(garderGenants) {}

void TDiagnosticPlaceBasic::Vider() {
  entrees_.clear();
  genants_.clear();
}

int32_t TDiagnosticPlaceBasic::Ajouter(const TypeEntreeDiagnostic& entree) {
  if (!EstSymptomeValide(entree.Symptome)) return -1;
  TypeEntreeDiagnostic e = entree;
  e.Domaine = TypeDomaine{BitsValides(entree.Domaine)};
  // The count restarts at 0 whatever the caller passed, as AjouterGenant is what raises it.
  e.NombreGenants = 0;
  entrees_.push_back(e);
  return static_cast<int32_t>(entrees_.size()) - 1;
}

std::vector<TInfoGenant> TDiagnosticPlaceBasic::Genants(int32_t indice) const {
  std::vector<TInfoGenant> r;
  for (auto it = genants_.rbegin(); it != genants_.rend(); ++it)
    if (it->Entree == indice) r.push_back(it->Genant);
  return r;
}

void TDiagnosticPlace::Vider() {
  TDiagnosticPlaceBasic::Vider();
  Symptomes = 0;
  // DomaineInitial must therefore be set before Vider is called, as the course constructor does.
  DomaineDiagnostic = DomaineInitial;
}

int32_t TDiagnosticPlace::Ajouter(const TypeEntreeDiagnostic& entree) {
  const int32_t i = TDiagnosticPlaceBasic::Ajouter(entree);
  if (i >= 0) Symptomes |= EnsembleSymptome(entree.Symptome);
  return i;
}

void TDiagnosticPlace::AjouterGenant(int32_t indice, uint32_t numero, int32_t valeur, const TypeDomaine& semaines) {
  // Also absorbs the -1 of a refused entry, so callers can pass Ajouter's answer on unchecked.
  if (indice < 0 || indice >= Nombre()) return;
  ++entrees_[static_cast<size_t>(indice)].NombreGenants;
  if (garderGenants_) genants_.push_back({indice, {TypeDomaine{BitsValides(semaines)}, numero, valeur}});
}

void TDiagnosticPlace::AjouterHorsGrille() {
  TypeEntreeDiagnostic e;
  e.Symptome = TypeSymptome::DHorsGrille;
  e.Domaine = TypeDomaine{kSemainesValides};
  // The call is virtual, so a course diagnostic files these weeks under its groups too.
  Ajouter(e);
}

TDiagnosticPlaceCours::TDiagnosticPlaceCours(const TypeDomaine& semaines, bool garderGenants,
                                             std::pmr::memory_resource* arene)
    : TDiagnosticPlace(garderGenants, arene) {
  DomaineInitial = TypeDomaine{BitsValides(semaines)};
  Vider();
}

void TDiagnosticPlaceCours::Vider() {
  TDiagnosticPlace::Vider();
  semainesGroupes_[0] = semainesGroupes_[1] = semainesGroupes_[2] = 0;
}

int32_t TDiagnosticPlaceCours::Ajouter(const TypeEntreeDiagnostic& entree) {
  const int32_t i = TDiagnosticPlace::Ajouter(entree);
  if (i < 0) return i;
  const TypeSymptomes s = EnsembleSymptome(entree.Symptome);
  const uint64_t w = BitsValides(entree.Domaine);
  // The three tests are independent: a week can end up in several groups through different
  // entries.
  if (s & kSymptomesGroupeCours) semainesGroupes_[0] |= w;
  if (s & kSymptomesGroupeRessource) semainesGroupes_[1] |= w;
  if (s & kSymptomesGroupeFerie) semainesGroupes_[2] |= w;
  return i;
}

void TDiagnosticPlaceCours::GroupesSemaine(int semaine, bool (&groupes)[3]) const {
  const bool valide = semaine >= 1 && semaine <= 52;
  // Bit s stands for week s. Testing valide first also avoids a shift by a negative or too large
  // count.
  for (int g = 0; g < 3; ++g) groupes[g] = valide && (semainesGroupes_[g] >> semaine & 1);
}

void AjouterDiagnosticCousinSemaines(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin,
                                     const TypeDomaine& semaines) {
  TypeEntreeDiagnostic e;
  e.Cause = cousin.Relation;
  e.Symptome = symptome;
  e.Domaine = semaines;
  // Ajouter runs first, as an argument, and its index ties the course to the new entry.
  diagnostic.AjouterGenant(diagnostic.Ajouter(e), cousin.CoursCousin, 1, semaines);
}

void AjouterDiagnosticCousin(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin) {
  AjouterDiagnosticCousinSemaines(diagnostic, symptome, cousin, cousin.Domaine);
}

}  // namespace tq

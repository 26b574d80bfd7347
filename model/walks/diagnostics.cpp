/*
 * Keeps the symptoms found while a course is evaluated as week sets per place and kind, and
 * answers questions about them. TDiagnostics sends each symptom to the course's or the resources'
 * record and to the complete one; the holiday and conflict questions join the first two and then
 * filter, while the question about kinds reads the complete one. The object belongs to the base's
 * context: DiagnosticsDe creates, replaces or drops it according to the base's grid.
 */
#include "model/walks/diagnostics.h"

#include <algorithm>

#include "model/base/registre_tables.h"
#include "model/base/sup_net_base.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

// Masking on the way in lets the getters return the stored bits as they are.
void Unir(uint64_t& semaines, const TypeDomaine& ajout) { semaines = (semaines | ajout.Bits) & kSemainesValides; }

// The resource table's row in the base's registration, found once.
int LigneRessources() {
  // The pointer difference turns the entry found into a row index, the form in which TableModele
  // is asked.
  static const int ligne = static_cast<int>(ChercherLigneRegistre("RESSOURCE") - kRegistreTables);
  return ligne;
}

}  // namespace

// ---------------------------------------------------------------- TDiagnostic

TDiagnostic::TDiagnostic(uint32_t places) : places_(places) {}

void TDiagnostic::Vider() { std::fill(places_.begin(), places_.end(), TPlace{}); }

bool TDiagnostic::Dedans(int32_t place) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return place >= 0 && static_cast<size_t>(place) < places_.size();
}

void TDiagnostic::AjouterSymptome(int32_t place, const TypeDomaine& semaines, TypeSymptome symptome) {
  const auto genre = static_cast<unsigned>(symptome);
  // ParSymptome has one slot per kind, so a value equal to kNombreSymptomes would already write
  // past its end.
  if (symptome == TypeSymptome::DAucune || genre >= kNombreSymptomes) return;
  if (!Dedans(place)) return;
  TPlace& p = places_[static_cast<size_t>(place)];
  if (symptome == TypeSymptome::DJourFerie) Unir(p.Feries, semaines);
  // One symptom can enter several sets: a kind of kSymptomesConflits is filed under the conflict
  // weeks and also in its own slot.
  if (ContientSymptome(kSymptomesConflits, symptome)) Unir(p.Conflits, semaines);
  Unir(p.ParSymptome[genre], semaines);
}

TypeDomaine TDiagnostic::GetSemainesJoursFeries(int32_t place) const {
  return TypeDomaine{Dedans(place) ? places_[static_cast<size_t>(place)].Feries : 0};
}

TypeDomaine TDiagnostic::GetSemainesConflits(int32_t place) const {
  return TypeDomaine{Dedans(place) ? places_[static_cast<size_t>(place)].Conflits : 0};
}

TypeSymptomes TDiagnostic::GetMasqueSymptomes(int32_t place, const TypeDomaine& semaines) const {
  if (!Dedans(place)) return 0;
  const TPlace& p = places_[static_cast<size_t>(place)];
  const uint64_t cherchees = semaines.Bits & kSemainesValides;
  TypeSymptomes masque = 0;
  // A kind is reported when its weeks meet those asked on at least one: filed on weeks 2-4 and
  // asked for 4-6, it is reported for week 4.
  for (int k = 0; k < kNombreSymptomes; ++k)
    if (p.ParSymptome[k] & cherchees) masque |= EnsembleSymptome(static_cast<TypeSymptome>(k));
  return masque;
}

// ---------------------------------------------------------------- TDiagnostics

TDiagnostics::TDiagnostics(uint32_t places, TSupNetBase* base)
    : base_(base), cours_(places), ressources_(places), complet_(places) {}

void TDiagnostics::Reinitialiser(bool) {
  cours_.Vider();
  ressources_.Vider();
  complet_.Vider();
}

void TDiagnostics::InitialiserCours(bool pere, const TypeDomaine& premierMasque, const TypeDomaine& secondMasque) {
  Reinitialiser(pere);
  premierMasque_ = premierMasque;
  secondMasque_ = secondMasque;
}

bool TDiagnostics::ExisteRessource(uint32_t ressource) const {
  if (!ressource) return false;
  // The base given at construction takes precedence over the current one. With neither, or without
  // a resource table, the resource counts as absent.
  TSupNetBase* base = base_ ? base_ : GetBaseCourante();
  TNetXi* table = base ? base->TableModele(LigneRessources()) : nullptr;
  return table && table->ExisteArticle(ressource);
}

void TDiagnostics::AjouterSymptome(int32_t place, const TypeDomaine& semaines, uint32_t, uint32_t ressource,
                                   bool symptomeRessource, TypeSymptome symptome) {
  if (semaines.EstVide()) return;
  if (symptomeRessource) {
    // Leaving here also keeps the symptom out of the complete diagnostic, so GetMasqueSymptomes
    // does not report it either.
    if (!ExisteRessource(ressource)) return;
    ressources_.AjouterSymptome(place, semaines, symptome);
  } else {
    cours_.AjouterSymptome(place, semaines, symptome);
  }
  complet_.AjouterSymptome(place, semaines, symptome);
}

TypeDomaine TDiagnostics::FiltrerSemaines(const TypeDomaine& semaines, int32_t filtre) const {
  switch (filtre) {
    case 1:
      // For weeks 1 to 4 and a first mask of weeks 2 and 3, filter 1 leaves 1 and 4, filter 2
      // leaves 2 and 3.
      return TypeDomaine{semaines.Bits & ~premierMasque_.Bits & kSemainesValides};
    case 2:
      return TypeDomaine{semaines.Bits & premierMasque_.Bits & kSemainesValides};
    case 3:
      return TypeDomaine{semaines.Bits & secondMasque_.Bits & kSemainesValides};
    default: return semaines;
  }
}

TypeDomaine TDiagnostics::GetSemainesJoursFeries(int32_t place, int32_t filtre) const {
  const uint64_t feries =
      cours_.GetSemainesJoursFeries(place).Bits | ressources_.GetSemainesJoursFeries(place).Bits;
  return FiltrerSemaines(TypeDomaine{feries}, filtre);
}

TypeDomaine TDiagnostics::GetSemainesConflits(int32_t place, int32_t filtre) const {
  const uint64_t conflits = cours_.GetSemainesConflits(place).Bits | ressources_.GetSemainesConflits(place).Bits;
  return FiltrerSemaines(TypeDomaine{conflits}, filtre);
}

void AjouterSymptomeDiagnostics(TDiagnostics* diagnostics, int32_t place, const TypeDomaine& semaines,
                                uint32_t relation, uint32_t ressource, bool symptomeRessource, TypeSymptome symptome) {
  if (diagnostics) diagnostics->AjouterSymptome(place, semaines, relation, ressource, symptomeRessource, symptome);
}

// ---------------------------------------------------------------- per base

TDiagnostics* DiagnosticsDe(TSupNetBase* base) {
  if (!base) return nullptr;
  // Taken by reference, so that the resets below act on the pointer held by the context and not on
  // a copy.
  auto& diagnostics = base->Contexte().Diagnostics();
  const TGrille* grille = GrilleDe(base);
  if (!grille) {
    diagnostics.reset();
    return nullptr;
  }
  // A negative count becomes 0 before the cast, which would otherwise ask for an enormous number
  // of places.
  const auto places = static_cast<uint32_t>(std::max(grille->NbPlacesParSemaine(), 0));
  // An unchanged number of places keeps the object with its symptoms. Otherwise the old object is
  // destroyed, so a pointer obtained earlier must not be kept across a change of grid.
  if (!diagnostics || diagnostics->NombrePlaces() != places) diagnostics.reset(new TDiagnostics(places, base));
  return diagnostics.get();
}

TDiagnostics* GetDiagnostics() { return DiagnosticsDe(GetBaseCourante()); }

void LibererDiagnostics(TSupNetBase* base) {
  if (base) base->Contexte().Diagnostics().reset();
}

// Deleting here, where TDiagnostics is complete, lets a holder of the pointer manage with a
// forward declaration.
void TLiberationDiagnostics::operator()(TDiagnostics* diagnostics) const { delete diagnostics; }

}  // namespace tq

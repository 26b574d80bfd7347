// The course service's placement operations: a course put on a place of the
// grid through the course placement evaluator, courses taken off the grid,
// and the moves between the placement states.
#include <algorithm>

#include "base/resultats/catalogue.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/course/placement_cours.h"
#include "model/entities/cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"
#include "services/business/service_cours.h"
#include "services/client/journal_operations.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// Each operation here checks the right to place courses, works inside a transaction guard and
// refuses bad input by raising a result. Placing evaluates the grid first and hands over to
// PlacerCours only once the wanted weeks pass. Taking off uses the same PlacerCours with the
// number of places as index, the value that means no place. The four state changes share
// ChangerEtatTableau and differ only in the states they accept, the state they write and whether
// the caller wants the resulting course numbers back. Compaction of a family comes after its
// courses have changed, since it works on their new state.
constexpr int kDroitPlacerCours = 32;
constexpr uint8_t kOperationPlacement = 14;
constexpr uint8_t kOperationDepositionnement = 21;
constexpr uint8_t kOperationVerrouillage = 22;
constexpr uint8_t kOperationDeverrouillage = 23;
constexpr uint8_t kOperationRendrePlacable = 24;
constexpr uint8_t kOperationRendreNonPlacable = 25;
// The diagnostics' level of the resource group's symptoms.
constexpr int32_t kNiveauDiagnosticGroupe = 3;

// The bound on etat comes first because the set is read as eight bits. With etats 0b0100, state 2
// gives true, state 1 gives false, and state 9 gives false without any shift.
bool Contient(TypeEnsembleEtatCours etats, uint8_t etat) { return etat < 8 && (etats >> etat) & 1u; }

}  // namespace

Ref<IResultat> TServiceCours::ModifierPlaceSurDomaine(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest,
                                                      uint32_t APlace, TypeEtatCours AEtat,
                                                      const TypeDomaineHebdomadaire& ADomaine, bool AForcerSurBleu,
                                                      bool AForcerSurRouge, bool APlacementSurJourFerie,
                                                      TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActif,
                                                      const TypeDomaineHebdomadaire& ADomaineTraitement) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationPlacement);
  // The source number is the answer unless PlacerCours names another course further down.
  ANumeroCoursDest = ANumeroCours;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  TValPlaces table(places);
  TGardeCurseurCours position;
  TOperationService::VerifierDroit(kDroitPlacerCours);
  // Forcing over red includes forcing over blue, so a caller need only set the stronger flag.
  if (AForcerSurRouge) AForcerSurBleu = true;
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), ANumeroCours, 0, &c);
  // Forcing lets a bad week through, never a place the grid lacks. The
  // not-placed value takes a course off the grid in a state not placed.
  const bool horsGrille = APlace == static_cast<uint32_t>(places) && AEtat != Impose && AEtat != Pose;
  // The test on parJour must stay first, as it keeps the modulo from dividing by zero. The last
  // test keeps a course within one day: with 10 places a day, place 48 is slot 8, so a duration of
  // 3 gives 11 and is refused, while a duration of 2 ends exactly with the day.
  if (parJour <= 0 || (APlace >= static_cast<uint32_t>(places) && !horsGrille) ||
      APlace % static_cast<uint32_t>(parJour) + c.Duree > static_cast<uint32_t>(parJour))
    Lever(Nouveau<TResultatBaseContexteIncorrect>());
  TypeEtatCours etat = AEtat;
  // A locked course that is moved stays locked, even when the caller asks for Pose only.
  if (c.Etat == Impose && (AEtat == Impose || AEtat == Pose)) etat = Impose;
  const auto indice = static_cast<int32_t>(APlace);
  const TypeDomaine semaines = SemainesValides(DomaineDepuisHebdomadaire(ADomaine));
  TDiagnostics* diagnostics = GetDiagnostics();
  TypeResultatEvaluationCours evaluation;
  // The evaluation covers all valid weeks, not just the asked ones; the narrowing to semaines is
  // done by the test below.
  EvaluerPlacesCours(ANumeroCours, TypeDomaine{kSemainesValides}, &table, diagnostics, true, true,
                     APlacementSurJourFerie, AEtatsouLeVerrouillageEstActif, kParametresEvaluationDefaut, evaluation);
  // Only a real placement is tested against the bad weeks. A move to another state, or one forced
  // over red, goes straight to PlacerCours.
  if ((etat == Impose || etat == Pose) && !AForcerSurRouge) {
    TypeDomaine mauvaises{};
    if (!AForcerSurBleu) {
      // Without forcing, every week the table marks at this place counts. With blue forced, only
      // the blocked and holiday weeks of the diagnostics at the group level still do.
      mauvaises = table.GetDomainePlace(indice);
    } else if (diagnostics) {
      mauvaises.Bits = diagnostics->GetSemainesBloquees(indice, kNiveauDiagnosticGroupe).Bits |
                       diagnostics->GetSemainesFeriees(indice, kNiveauDiagnosticGroupe).Bits;
    }
    // One shared week is enough to refuse the whole placement: asked weeks 0b0110 against bad
    // weeks 0b0100 raise, and nothing has been written yet.
    if (DomainesSeRencontrent(semaines, mauvaises)) Lever(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>());
  }
  TypeResultatPlacement place;
  {
    // The inner block limits this marker to the PlacerCours call, so the resource refresh and the
    // journal entry run after it has ended.
    TPlacementParServiceEnCours parService;
    PlacerCours(ANumeroCours, etat, indice, semaines, true, AEtatsouLeVerrouillageEstActif,
                SemainesValides(DomaineDepuisHebdomadaire(ADomaineTraitement)), AForcerSurRouge, place);
  }
  // Zero in CoursFinal means no other course took over, and the number set at the start stands.
  if (place.CoursFinal) ANumeroCoursDest = place.CoursFinal;
  TCours::ActualiserRessourcesCours(ANumeroCoursDest, 1, TypeDomaine{}, 1);
  // The journal receives the source number, not the destination one.
  JournaliserOperation(kOperationPlacement, true, ANumeroCours);
  return resultat;
}

Ref<IResultat> TServiceCours::DepositionnerTableau(const std::vector<uint32_t>& ATableauCours,
                                                   TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActif,
                                                   const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                   std::vector<uint32_t>& ATableauCoursDest,
                                                   TypeOptionOperationTableau AOption) {
  const TypeDomaine semaines = SemainesValides(DomaineDepuisHebdomadaire(ADomaineTraitement));
  Ref<IResultat> r;
  {
    // The section covers the removals alone; it is closed before the families are compacted below.
    TSectionTraitementCours section;
    r = ExecuterTableauCours(
        kOperationDepositionnement, ATableauCours, AOption,
        [&](uint32_t c, uint32_t&) { return DepositionnerCours(c, AEtatsouLeVerrouillageEstActif, semaines); },
        nullptr);
  }
  // One entry per family, whatever the number of its courses in the array.
  std::vector<uint32_t> dest;
  for (uint32_t tete : ListerPeresOuSoi(ATableauCours, true)) {
    try {
      // Compaction can give back another number than the head's, and that number goes to the
      // caller. If it raises, the courses are already off the grid, so the head's own number is
      // returned instead of failing the array.
      dest.push_back(CompacterCours(tete));
    } catch (EResultat&) {
      dest.push_back(tete);
    }
  }
  // Two heads may end on the same number, and unique only drops neighbours, hence the sort first.
  std::sort(dest.begin(), dest.end());
  dest.erase(std::unique(dest.begin(), dest.end()), dest.end());
  ATableauCoursDest = std::move(dest);
  return r;
}

Ref<IResultat> TServiceCours::DepositionnerCours(uint32_t cours, TypeEnsembleEtatCours verrouilles,
                                                 const TypeDomaine& semaines) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitPlacerCours);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  // A simple course or a child is handled directly; the loop below is for fathers.
  if (c.Parente != CoursPere) return DepositionnerCoursNonPere(cours, verrouilles, semaines);
  // A father is off the weeks only when none of its children met them.
  Ref<IResultat> horsDomaine;
  bool traite = false;
  for (uint32_t fils : TCours::GetCoursFils(cours)) {
    TypeCoursMemoire f;
    LireArticle(GetNetCours(), fils, 0, &f);
    // A child that is not marked as one raises, which leaves the transaction and gives up the work
    // on its siblings too.
    if (f.Parente != CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
    // Children flagged as not compactable are left where they are and do not count in the father's
    // result.
    if (f.Compactabilite & (1u << NonCompactable)) continue;
    Ref<IResultat> r = DepositionnerCoursNonPere(fils, verrouilles, semaines);
    if (r) {
      horsDomaine = r;
    } else {
      traite = true;
    }
  }
  // One child that met the weeks is enough for success: with two children outside and one taken
  // off, resultat is returned. A child that was already off the grid also counts as handled.
  // Otherwise the last refusal is returned, or null if no child was tried.
  return traite ? resultat : horsDomaine;
}

Ref<IResultat> TServiceCours::DepositionnerCoursNonPere(uint32_t cours, TypeEnsembleEtatCours verrouilles,
                                                        const TypeDomaine& semaines) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (c.Etat == APoser || c.Etat == NonPlacable) return nullptr;
  // A locked course is passed over quietly, but only when the caller's set makes the lock count.
  if (c.Etat == Impose && Contient(verrouilles, Impose)) return nullptr;
  // The refusal is returned rather than raised, so the father's loop can go on to the next child.
  // Asked weeks 0b0011 against course weeks 0b1100 do not meet. A course in EnEchec skips this
  // test.
  if (!DomainesSeRencontrent(semaines, c.DomaineCours) && c.Etat != EnEchec)
    return Nouveau<TResultatBaseModificationHorsDomaine>();
  TCours::ActualiserRessourcesCours(cours, 1, TypeDomaine{}, 1);
  TypeResultatPlacement place;
  TPlacementParServiceEnCours parService;
  // Valid places run from 0 to the count less one, so the count itself stands for no place, as in
  // ModifierPlaceSurDomaine.
  PlacerCours(cours, APoser, NombrePlacesParSemaine(), semaines, false, verrouilles, semaines, false, place);
  return nullptr;
}

Ref<IResultat> TServiceCours::ChangerEtatTableau(uint8_t code, const std::vector<uint32_t>& cours,
                                                 TypeEnsembleEtatCours attendus, uint8_t nouvel,
                                                 std::vector<uint32_t>* destination,
                                                 TypeOptionOperationTableau option) {
  // This changes one course that is not a father. The father's state is refreshed after the child
  // is written, because it is derived from the children.
  const auto changer = [&](uint32_t k) {
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), k, 0, &c);
    if (c.Parente == CoursPere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
    if (!Contient(attendus, c.Etat)) Lever(Nouveau<TResultatBaseModificationElementImpossible>());
    c.Etat = nouvel;
    ModifierArticle(GetNetCours(), k, &c);
    if (c.Parente == CoursFils) MettreAJourEtatPere(k);
  };
  // The array with an out array compacts each family in its worker; the
  // other compacts after the loop, outside the course treatment section.
  const bool compacterDansTravail = destination != nullptr;
  const auto travail = [&](uint32_t k, uint32_t& dest) -> Ref<IResultat> {
    TOperationService operation;
    Ref<IResultat> resultat;
    TGardeTransaction transaction(*this, resultat);
    TOperationService::VerifierDroit(kDroitPlacerCours);
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), k, 0, &c);
    if (c.Parente != CoursPere) {
      changer(k);
    } else {
      // All children share the worker's transaction, so a single child in an unexpected state
      // refuses the change for the whole family.
      for (uint32_t fils : TCours::GetCoursFils(k)) changer(fils);
    }
    if (compacterDansTravail) dest = CompacterCours(k);
    return resultat;
  };
  if (compacterDansTravail) return ExecuterTableauCours(code, cours, option, travail, destination);
  Ref<IResultat> r;
  {
    TSectionTraitementCours section;
    r = ExecuterTableauCours(code, cours, option, travail, nullptr);
  }
  for (uint32_t k : cours) {
    // The state changes are finished by now; a family that cannot be compacted must not stop the
    // others or alter the result.
    try {
      CompacterCours(k);
    } catch (EResultat&) {
    }
  }
  return r;
}

Ref<IResultat> TServiceCours::RendreNonPlacableTableau(const std::vector<uint32_t>& ATableauCours,
                                                       std::vector<uint32_t>& ATableauCoursDest,
                                                       TypeOptionOperationTableau AOption) {
  // A placed or locked course is refused here and has to be taken off the grid first.
  return ChangerEtatTableau(kOperationRendreNonPlacable, ATableauCours,
                            EnsembleEtatCours(EnEchec) | EnsembleEtatCours(APoser), NonPlacable, &ATableauCoursDest,
                            AOption);
}

Ref<IResultat> TServiceCours::RendrePlacableTableau(const std::vector<uint32_t>& ATableauCours,
                                                    std::vector<uint32_t>& ATableauCoursDest,
                                                    TypeOptionOperationTableau AOption) {
  // The earlier state is not remembered: a course that went from EnEchec to NonPlacable comes back
  // as APoser.
  return ChangerEtatTableau(kOperationRendrePlacable, ATableauCours, EnsembleEtatCours(NonPlacable), APoser,
                            &ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::VerrouillerTableau(const std::vector<uint32_t>& ATableauCours,
                                                 TypeOptionOperationTableau AOption) {
  // Only Pose is accepted, so locking a course that is already locked raises for that course.
  return ChangerEtatTableau(kOperationVerrouillage, ATableauCours, EnsembleEtatCours(Pose), Impose, nullptr, AOption);
}

Ref<IResultat> TServiceCours::DeverrouillerTableau(const std::vector<uint32_t>& ATableauCours,
                                                   TypeOptionOperationTableau AOption) {
  return ChangerEtatTableau(kOperationDeverrouillage, ATableauCours, EnsembleEtatCours(Impose), Pose, nullptr,
                            AOption);
}

}  // namespace tq

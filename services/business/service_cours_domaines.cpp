// The course week sets: the wished weeks, the placed weeks and the number
// of sessions of courses changed, a placed course taken off the grid first
// and put back at its place on the weeks where that place is still good,
// or at a new place; the course's resource relations follow.
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/course/placement_cours.h"
#include "model/entities/cours.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/compteurs_salles.h"
#include "model/walks/diagnostics.h"
#include "model/walks/edition_cours.h"
#include "model/walks/semaines_cours.h"
#include "services/business/service_cours.h"
#include "services/framework/operation_service.h"
#include "services/framework/protection_salle.h"

namespace tq {

namespace {

// Tested with AvecDroitOperation, which gives an answer to act on, so that the refusal can be
// raised as an impossible change.
constexpr int kDroitDomainesCours = 32;
constexpr uint8_t kOperationDomainesCours = 35;
// The diagnostics' level of the resource group's symptoms.
constexpr int32_t kNiveauDiagnosticDomaines = 3;

// The weeks of semaines that the resource may take in the course, both made
// current for the model's walk; both cursors kept.
TypeDomaine SemainesAffectables(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines) {
  TNetCours* tableCours = TableCoursCourante();
  TNetRessource* tableRessources = TableRessourcesCourante();
  // Starts empty and is returned so when a table or a record is not there: the resource then
  // counts as able to take no week.
  TypeDomaine resultat;
  if (!tableCours || !tableRessources) return resultat;
  // The guards come before the reads because XiLire moves both cursors, and the walk is given
  // neither number: it depends on where the cursors stand. Without them the caller's position
  // would be lost.
  TPositionGardee gardeCours(tableCours);
  TPositionGardee gardeRessources(tableRessources);
  if (!XiLire(tableCours->GetXi(), cours) || !XiLire(tableRessources->GetXi(), ressource)) return resultat;
  CalculerDomaineAffectableRessource(false, semaines, resultat);
  return resultat;
}

// The weeks on which the course's relations with the room group (or its
// rooms) number its rooms; none for no group or a group of one room.
TypeDomaine SemainesGroupeComplet(uint32_t cours, uint32_t groupe) {
  TypeDomaine pleines;
  const uint32_t salles = groupe ? TSalle::GetNombreSalles(groupe) : 0;
  TNetCours* tableCours = TableCoursCourante();
  // With a group of one room or none, no week is reported full, so the caller's additions pass
  // unfiltered.
  if (salles <= 1 || !tableCours) return pleines;
  TPositionGardee garde(tableCours);
  if (!XiLire(tableCours->GetXi(), cours)) return pleines;
  std::array<uint32_t, 52> nombres{};
  CompterRelationsGroupeSallesParSemaine(groupe, nombres);
  // The counts start at index 0 for week 1, while the week set uses the bit of the week's own
  // number. For a group of 3 rooms, nombres[4] at 3 sets bit 5, week 5.
  for (int semaine = 1; semaine <= 52; ++semaine)
    if (nombres[static_cast<size_t>(semaine - 1)] >= salles) pleines.Bits |= uint64_t{1} << semaine;
  return pleines;
}

}  // namespace

// Reads the parameters once for all courses, then runs ModifierDomainesCours on each. The
// destinations can differ from the courses passed in, as lifting, placing and compacting may leave
// another course number to follow.
Ref<IResultat> TServiceCours::ModifierDomainesTableau(
    const std::vector<uint32_t>& ATableauCours, const TypeDomaineHebdomadaire& ADPAAjouter,
    const TypeDomaineHebdomadaire& ADPAEnlever, const TypeDomaineHebdomadaire& ADCAAjouter,
    const TypeDomaineHebdomadaire& ADCAEnlever, const bool& ADAffecteViaPeriode, const int32_t& ANouvNbSeances,
    const bool& AOnForce, const TypeEnsembleEtatCours& AEtatsOuLeVerrouillageEstActifEnMono,
    const bool& APlacementSurJourFerie, const uint32_t& APlaceFutur, const bool& AOnForcePlacementCours,
    const bool& ADeplacementDomaineAEnleverVersDomaineAJouter, const TypeDomaineHebdomadaire& APeriodeAffichage,
    std::vector<uint32_t>& ATableauCoursDest, TypeOptionOperationTableau AOption) {
  TParametresDomainesCours p;
  p.DPAAjouter = SemainesValides(DomaineDepuisHebdomadaire(ADPAAjouter));
  p.DPAEnlever = SemainesValides(DomaineDepuisHebdomadaire(ADPAEnlever));
  p.DCAAjouter = SemainesValides(DomaineDepuisHebdomadaire(ADCAAjouter));
  p.DCAEnlever = SemainesValides(DomaineDepuisHebdomadaire(ADCAEnlever));
  p.AffecteViaPeriode = ADAffecteViaPeriode;
  p.NouvNbSeances = ANouvNbSeances;
  p.OnForce = AOnForce;
  p.EtatsVerrouilles = AEtatsOuLeVerrouillageEstActifEnMono;
  p.PlacementSurJourFerie = APlacementSurJourFerie;
  p.PlaceFutur = APlaceFutur;
  p.OnForcePlacementCours = AOnForcePlacementCours;
  p.DeplacementDomaineAEnleverVersDomaineAJouter = ADeplacementDomaineAEnleverVersDomaineAJouter;
  p.PeriodeAffichage = SemainesValides(DomaineDepuisHebdomadaire(APeriodeAffichage));
  // Only the items that succeeded give a destination.
  std::vector<uint32_t> reussis;
  // The successes are gathered in a local list, so the caller's list keeps its content during the
  // run, even if it is the same vector as the input.
  Ref<IResultat> r = ExecuterTableauCours(
      kOperationDomainesCours, ATableauCours, AOption,
      [&](uint32_t c, uint32_t& destination) -> Ref<IResultat> {
        Ref<IResultat> resultat = ModifierDomainesCours(c, p, destination);
        // A null result counts as a success; an error or a cancellation gives no destination.
        if (!resultat || (!resultat->EstErreur() && !resultat->EstAnnulation())) reussis.push_back(destination);
        return resultat;
      },
      nullptr);
  ATableauCoursDest = std::move(reussis);
  return r;
}

// Guards one course's change: something to do, the right, the course's existence, then the work
// itself, in that order. A false from ModifierDomainesCoursCourant becomes an impossible change.
Ref<IResultat> TServiceCours::ModifierDomainesCours(uint32_t cours, const TParametresDomainesCours& p,
                                                    uint32_t& destination) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationDomainesCours);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // Four empty sets and a session number of zero or less ask for nothing. A negative number is
  // therefore no request, not an error.
  if (p.DPAAjouter.EstVide() && p.DPAEnlever.EstVide() && p.DCAAjouter.EstVide() && p.DCAEnlever.EstVide() &&
      p.NouvNbSeances <= 0)
    Lever(Nouveau<TResultatBaseModificationImpossible>());
  // This operation answers a refused right as an impossible change.
  if (!AvecDroitOperation(kDroitDomainesCours)) Lever(Nouveau<TResultatBaseModificationImpossible>());
  VerifierArticle(GetNetCours(), cours, 0);
  TGardeCurseurCours position;
  if (!ModifierDomainesCoursCourant(cours, p, destination)) Lever(Nouveau<TResultatBaseModificationImpossible>());
  return resultat;
}

// Lifts the course off the grid if the change needs it, applies the change to the course and its
// relations, carries it over to brothers and father, then places it again and compacts the
// fractions. The course number can change at several steps, so courant, k and destination must be
// followed and not cours.
bool TServiceCours::ModifierDomainesCoursCourant(uint32_t cours, const TParametresDomainesCours& p,
                                                 uint32_t& destination) {
  TNetCours* table = GetNetCours();
  {
    // The test takes no course number and works on the current one, so XiLire must succeed first.
    // The block ends the guard early, putting the cursor back before the rest.
    TPositionGardee garde(table);
    TypeModificationSemainesCours vide{};
    if (!XiLire(table->GetXi(), cours) || TCours::TesterModificationDomaines(vide, 0)) return false;
  }
  TGardeCurseurCours position;
  // The place number that stands for off the grid; real places lie below it.
  const uint32_t nonPlace = GetPlaceNonPlace(&BaseCouranteTQ());
  uint8_t etat = APoser;
  uint32_t place = nonPlace;
  TypeDomaine remises;
  TypeCoursMemoire c;
  LireArticle(table, cours, 0, &c);
  const bool placee = EstCoursPlace(c.Etat);
  // Only a placed course is lifted, and only for a new session number or added course weeks. With
  // 10 sessions placed, asking for 12 lifts it and asking for 10 does not; changing the wished
  // weeks alone leaves it in place.
  const bool deplacer =
      placee && ((p.NouvNbSeances > 0 && static_cast<uint32_t>(p.NouvNbSeances) != c.NombreSemaines) ||
                 !p.DCAAjouter.EstVide());
  uint32_t courant = cours;
  if (deplacer) {
    // State, place and weeks are saved before PlacerCours, as the placement below needs them and
    // the lifted course no longer shows them. When assigning through a period, no old weeks are
    // saved and only the added ones are placed.
    etat = c.Etat;
    place = c.Place;
    if (!p.AffecteViaPeriode) remises = SemainesValides(c.DomaineCours);
    TSectionTraitementCours section;
    TypeResultatPlacement r;
    PlacerCours(courant, APoser, static_cast<int32_t>(nonPlace), c.DomainePotentiel, true, p.EtatsVerrouilles,
                c.DomainePotentiel, false, r);
    // A nonzero CoursFinal is the course to carry on with; 0 keeps the number.
    if (r.CoursFinal) courant = r.CoursFinal;
  }
  // Read again, since the placement may have changed both the record and the course number.
  LireArticle(table, courant, 0, &c);
  // For a father the change is applied to its first child; the brothers and the father are brought
  // into line afterwards.
  if (c.Parente == CoursPere) {
    const std::vector<uint32_t> fils = TCours::GetCoursFils(courant);
    if (!fils.empty()) courant = fils.front();
  }
  AppliquerDomainesCoursCourant(courant, p);
  // AppliquerDomainesCoursCourant saved its own copy, so this one is out of date.
  LireArticle(table, courant, 0, &c);
  if (c.Parente == CoursFils) {
    const uint32_t pere = TCours::GetCoursPere(courant);
    if (c.Mobile) {
      TParametresDomainesCours freres;
      // The removal is forced for the brothers, so their relations lose the withdrawn weeks
      // whatever the caller's own setting.
      freres.OnForce = true;
      freres.EtatsVerrouilles = p.EtatsVerrouilles;
      freres.PeriodeAffichage = p.PeriodeAffichage;
      freres.PlaceFutur = nonPlace;
      freres.DPAAjouter = p.DPAAjouter;
      freres.DPAEnlever = p.DPAEnlever;
      // Fractions that may not overlap share out the weeks: one taken by this child leaves the
      // brothers' wished weeks, one it gives up opens to them. If the child gains week 12 and
      // loses week 20, the brothers lose 12 and gain 20.
      if (c.Fractionnement != Superposable) {
        freres.DPAEnlever = UnionDomaines(freres.DPAEnlever, p.DCAAjouter);
        freres.DPAAjouter = UnionDomaines(freres.DPAAjouter, p.DCAEnlever);
      }
      if (!freres.DPAAjouter.EstVide() || !freres.DPAEnlever.EstVide())
        for (uint32_t frere : TCours::GetCoursFreres(courant))
          if (frere != courant) AppliquerDomainesCoursCourant(frere, freres);
    }
    // After the children, because the father's sets are worked out again from the changes just
    // made.
    if (pere) RecalculerDomainesPere(pere);
  }
  destination = courant;
  if (deplacer) {
    const auto placer = [&](uint32_t k, uint32_t a, const TypeDomaine& semaines, bool forcer) {
      TypeResultatPlacement r;
      // Uses the state saved before lifting, so the course comes back with the state it had.
      PlacerCours(k, static_cast<TypeEtatCours>(etat), static_cast<int32_t>(a), semaines, true, p.EtatsVerrouilles,
                  semaines, forcer, r);
      return r.CoursFinal ? r.CoursFinal : k;
    };
    // The weeks to add that the place leaves good (a holiday only when allowed).
    const auto bonnes = [&](uint32_t k, uint32_t a) {
      // Evaluated while the course is still off the grid. Without diagnostics no week counts as
      // bad and the added weeks all pass.
      TDiagnostics* diagnostics = GetDiagnostics();
      TypeResultatEvaluationCours evaluation;
      EvaluerPlacesCours(k, TypeDomaine{kSemainesValides}, nullptr, diagnostics, false, true,
                         p.PlacementSurJourFerie, p.EtatsVerrouilles, kParametresEvaluationDefaut, evaluation);
      TypeDomaine mauvaises;
      if (diagnostics) {
        const auto indice = static_cast<int32_t>(a);
        mauvaises = diagnostics->GetSemainesBloquees(indice, kNiveauDiagnosticDomaines);
        if (!p.PlacementSurJourFerie)
          mauvaises = UnionDomaines(mauvaises, diagnostics->GetSemainesFeriees(indice, kNiveauDiagnosticDomaines));
      }
      return DomaineSauf(p.DCAAjouter, mauvaises);
    };
    // A future place equal to the off-grid number means none was asked for, and the old place is
    // the target. Forcing holds only for a new place and never when assigning through a period.
    const bool nouvelle = p.PlaceFutur != nonPlace;
    const uint32_t cible = nouvelle ? p.PlaceFutur : place;
    const bool force = nouvelle && !p.AffecteViaPeriode && p.OnForcePlacementCours;
    // A place off the grid takes nothing.
    TypeDomaine ajout = cible < nonPlace ? (force ? p.DCAAjouter : bonnes(courant, cible)) : TypeDomaine{};
    // Back at the old place in one placement, the good new weeks with the
    // old ones: placed apart, the added weeks would fall on a fraction that
    // does not hold them.
    if (!nouvelle) ajout = UnionDomaines(ajout, remises);
    uint32_t k = courant;
    // With a new place the old weeks go back first to the old place, then the added ones to the
    // new. For weeks 3 to 5 at place 20, adding week 6 at place 40 puts 3 to 5 at 20 and 6 at 40.
    // With no new place, weeks 3 to 6 go to 20 together, if 6 is good there.
    if (nouvelle && !remises.EstVide()) k = placer(k, place, remises, false);
    destination = k;
    // Starts from the father when there is one, because the placement just before may have left k
    // as a fraction. With no week to add, destination stays at k.
    if (!ajout.EstVide()) destination = placer(TCours::GetCoursPereOuSoi(k), cible, ajout, force);
  }
  TypeCoursMemoire d;
  LireArticle(table, destination, 0, &d);
  // Compacting returns the number to follow, so the destination is done first and its father is
  // looked up from the result.
  if (d.Parente != CoursSimple) {
    destination = CompacterCours(destination);
    CompacterCours(TCours::GetCoursPereOuSoi(destination));
  }
  return true;
}

// An empty set or a zero number means leave that field alone, so each caller passes just what it
// changes. Only the record in memory is altered; the caller saves it.
void TServiceCours::AffecterDomainesCoursCourant(TypeCoursMemoire& c, TypeDomaine potentiel, TypeDomaine semaines,
                                                 uint32_t nombre) {
  if (!semaines.EstVide()) {
    // A course that is not mobile has its wished weeks tied to its placed ones: weeks 3, 4 and 5
    // give both sets those weeks and 3 sessions.
    if (!c.Mobile) {
      nombre = NombreSemainesDomaine(semaines);
      potentiel = semaines;
    } else if (EstCoursPlace(c.Etat)) {
      nombre = NombreSemainesDomaine(semaines);
    } else {
      // Off the grid a mobile course keeps its weeks and gains the sessions.
      nombre = NombreSemainesDomaine(semaines) + c.NombreSemaines;
      // Emptied so that the assignment below skips the course weeks. Two weeks passed for a course
      // of 10 sessions leave it with 12 and its weeks as they were.
      semaines = TypeDomaine{};
    }
  }
  if (!potentiel.EstVide()) c.DomainePotentiel = potentiel;
  if (!semaines.EstVide()) c.DomaineCours = semaines;
  if (nombre != 0 && nombre != c.NombreSemaines) c.NombreSemaines = nombre;
}

// Applies the sets in a fixed order, adding before removing, so a week in both the added and the
// removed set ends up removed. Then it saves the course and passes the change to its relations.
void TServiceCours::AppliquerDomainesCoursCourant(uint32_t cours, const TParametresDomainesCours& p) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  // Kept because the steps below can change the number; the requested one is compared with this.
  // From 10 sessions, a request for 10 leaves a number derived from the weeks, while 11 replaces
  // it.
  const uint32_t avant = c.NombreSemaines;
  if (!p.DCAAjouter.EstVide()) AffecterDomainesCoursCourant(c, {}, UnionDomaines(c.DomaineCours, p.DCAAjouter), 0);
  if (!p.DCAEnlever.EstVide()) {
    const TypeDomaine reste = DomaineSauf(c.DomaineCours, p.DCAEnlever);
    if (!reste.EstVide()) {
      AffecterDomainesCoursCourant(c, {}, reste, 0);
    } else {
      // No course week left: fewer sessions, never none.
      const uint32_t retirees = NombreSemainesDomaine(p.DCAEnlever);
      // Raising on equality too keeps at least one session and the unsigned subtraction from
      // wrapping: 5 sessions less 3 weeks leave 2, less 5 are refused.
      if (c.NombreSemaines <= retirees) Lever(Nouveau<TResultatBaseModificationImpossible>());
      AffecterDomainesCoursCourant(c, {}, {}, c.NombreSemaines - retirees);
    }
  }
  if (!p.DPAAjouter.EstVide()) AffecterDomainesCoursCourant(c, UnionDomaines(c.DomainePotentiel, p.DPAAjouter), {}, 0);
  if (p.NouvNbSeances > 0 && static_cast<uint32_t>(p.NouvNbSeances) != avant)
    AffecterDomainesCoursCourant(c, {}, {}, static_cast<uint32_t>(p.NouvNbSeances));
  if (!p.DPAEnlever.EstVide()) {
    const TypeDomaine reste = DomaineSauf(c.DomainePotentiel, p.DPAEnlever);
    // An emptied set is left as it was.
    AffecterDomainesCoursCourant(c, reste, {}, 0);
  }
  // Saved before the relations are handled, since they read the course again from the table.
  ModifierArticle(GetNetCours(), cours, &c);
  // Collected first, as handling a relation can change or delete it; sorted, so the order does not
  // depend on the walk.
  std::vector<uint32_t> relations;
  ParcourirRelationsDuCours(GetNetRelationCours(), cours, 0, [&](uint32_t a, const TypeRelationCoursMemoire&) {
    relations.push_back(a);
    return false;
  });
  std::sort(relations.begin(), relations.end());
  for (uint32_t relation : relations)
    if (GetNetRelationCours()->ExisteArticle(relation)) ModifierDomainesRelationCours(cours, relation, p);
}

// Builds a set of weeks to add and one to withdraw, then writes the relation once. A mobile course
// follows the wished weeks, any other the course weeks.
void TServiceCours::ModifierDomainesRelationCours(uint32_t cours, uint32_t relation,
                                                  const TParametresDomainesCours& p) {
  TNetRelationCours* relations = GetNetRelationCours();
  TypeRelationCoursMemoire r;
  LireArticle(relations, relation, 0, &r);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  TypeDomaine ajout, retrait;
  const TypeDomaine semaines = SemainesValides(r.Semaines);
  // Only a relation with a week in the displayed period gains weeks; one without weeks gains none.
  const bool affichee = DomainesSeRencontrent(semaines, p.PeriodeAffichage);
  if (c.Mobile) {
    if (affichee && !p.DPAAjouter.EstVide() && !EstSalleProtegeePourService(r.Ressource))
      ajout = UnionDomaines(ajout, p.DPAAjouter);
    if (p.OnForce) retrait = UnionDomaines(retrait, p.DPAEnlever);
    // Weeks the resource cannot take go into the withdrawal, which wins over the addition. Adding
    // 10, 11 and 12 when only 10 and 12 can be taken withdraws 11.
    if (!p.DPAAjouter.EstVide())
      retrait = UnionDomaines(retrait, DomaineSauf(p.DPAAjouter, SemainesAffectables(cours, r.Ressource, p.DPAAjouter)));
  } else {
    // When weeks are being moved, a relation that holds none of the removed ones gets none of the
    // added ones.
    const bool seulementPerdantes =
        p.DeplacementDomaineAEnleverVersDomaineAJouter && !DomainesSeRencontrent(semaines, p.DCAEnlever);
    if (!p.DCAAjouter.EstVide() && affichee && !seulementPerdantes && !EstSalleProtegeePourService(r.Ressource))
      ajout = UnionDomaines(ajout, SemainesAffectables(cours, r.Ressource, p.DCAAjouter));
    if (p.OnForce) retrait = UnionDomaines(retrait, p.DCAEnlever);
  }
  // A room of a group of several rooms takes no week on which the course
  // already holds as many of the group's rooms.
  if (!ajout.EstVide() && TRessource::GetGenre(r.Ressource) == GenreSalle)
    ajout = DomaineSauf(ajout, SemainesGroupeComplet(cours, TSalle::GetGroupeDeSalle(r.Ressource)));
  const TypeDomaine nouvelles = DomaineSauf(UnionDomaines(semaines, ajout), retrait);
  // The weeks in exactly one of the two sets: adding 10 and 11 while withdrawing 11 leaves 10.
  const TypeDomaine changees{(ajout.Bits ^ retrait.Bits) & kSemainesValides};
  // For removals the resource is refreshed before the relation is touched, as it may be gone
  // afterwards; for additions it is done at the end, if the relation still exists.
  if (!p.DCAEnlever.EstVide() && !changees.EstVide()) TRelationCours::ActualiserRessource(relation);
  // A relation left without weeks is deleted for a mobile or simple course, but a fixed course in
  // a family keeps it empty. Unchanged weeks cause no write.
  if (nouvelles.EstVide() && (c.Mobile || c.Parente == CoursSimple)) {
    SupprimerRelationCours(relation, false);
  } else if (nouvelles.Bits != semaines.Bits) {
    ModifierRelationCours(relation, DomaineVersHebdomadaire(nouvelles));
  }
  // A class, TD or option that loses weeks takes them from a linked group too. The resource comes
  // from the copy read at the start, so this works even after the relation was deleted.
  if (!retrait.EstVide()) {
    const uint8_t genre = TRessource::GetGenre(r.Ressource);
    if (genre == GenreClasse || genre == GenreTD || genre == GenreOption)
      RetirerDomaineRelationCours(cours, r.Ressource, retrait);
  }
  if (!p.DCAAjouter.EstVide() && !changees.EstVide() && relations->ExisteArticle(relation))
    TRelationCours::ActualiserRessource(relation);
}

void TServiceCours::RetirerDomaineRelationCours(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines) {
  TNetRelationCours* relations = GetNetRelationCours();
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  // The relations are copied with their numbers, so the walk is over before one is changed or
  // deleted.
  std::vector<std::pair<uint32_t, TypeRelationCoursMemoire>> groupes;
  ParcourirRelationsDuCours(relations, cours, 0, [&](uint32_t a, const TypeRelationCoursMemoire& r) {
    if (TRessource::GetGenre(r.Ressource) == GenreGroupe) groupes.emplace_back(a, r);
    return false;
  });
  std::sort(groupes.begin(), groupes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [relation, r] : groupes) {
    if (!SontRessourcesLiees(ressource, r.Ressource)) continue;
    const TypeDomaine avant = SemainesValides(r.Semaines);
    const TypeDomaine reste = DomaineSauf(avant, semaines);
    // A linked group that held none of the weeks is passed over and the search goes on.
    if (reste.Bits == avant.Bits) continue;
    if (reste.EstVide() && (c.Mobile || c.Parente == CoursSimple)) {
      SupprimerRelationCours(relation, false);
    } else {
      ModifierRelationCours(relation, DomaineVersHebdomadaire(reste));
    }
    // Stops after the first group changed, in number order: if groups' relations 4 and 9 are both
    // linked and hold the weeks, only 4 loses them.
    return;
  }
}

}  // namespace tq

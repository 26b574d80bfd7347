/*
 * Moves courses on and off the grid. PlacerCours opens a TPlacementCours and sends a father to
 * PlacerPere and another course to Placer, which does the write: it trims the weeks, clears
 * conflicts, splits the course if needed, stores the record, then updates its family and compacts
 * it. Clearing a conflict calls Placer again on the course in the way, to take it off the grid.
 * Displaced courses gather in aCompacter_ and are compacted together when the object is destroyed.
 * These steps move the table's cursor and may change records, hence the repeated reads and cursor
 * returns.
 */
#include "evaluator/course/placement_cours.h"

#include <bit>
#include <unordered_set>
#include <vector>

#include "base/domaines/methodes_domaine.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "evaluator/course/crochets_evaluateur.h"
#include "evaluator/course/evaluation_cours.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/ressource.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

TEvaluationRapidePlacement& EvaluationRapideChoisie() {
  static TEvaluationRapidePlacement evaluation = &EvaluationRapideCours;
  return evaluation;
}

int32_t NombreSemainesPlacement(const TypeDomaine& d) { return std::popcount(d.Bits & kSemainesValides); }
TypeDomaine SemainesPlacementSauf(const TypeDomaine& a, const TypeDomaine& b) {
  return TypeDomaine{a.Bits & ~b.Bits & kSemainesValides};
}
TypeDomaine PremieresSemainesPlacement(const TypeDomaine& d, int32_t n) {
  TypeDomaine r;
  if (n > 0) TMethodesDomaine::PremieresSemaines(TypeDomaine{d.Bits & kSemainesValides}, n, r);
  return r;
}
bool EstNonPlaceFils(uint8_t etat) { return etat == EnEchec || etat == APoser || etat == NonPlacable; }

TypeDomaine SemainesVerrouilleesPlacement() {
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  return temps ? TypeDomaine{DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()).Bits & kSemainesValides}
               : TypeDomaine{};
}

bool RendreCoursCourantPlacement(uint32_t cours) {
  TNetCours* t = TableCoursCourante();
  return t && t->GetXi() && XiLire(t->GetXi(), cours);
}

// The compaction of the current course; the course itself when none came back.
uint32_t CompacterPlacement(uint32_t cours) {
  const uint32_t compacte = CompacterCoursParService(cours);
  return compacte ? compacte : cours;
}

// The courses other than children that share a resource with the course on
// the weeks (a room through the rooms of its group) join the base's set of
// evaluated courses.
void AjouterCousinsEvalues(uint32_t cours, const TypeDomaine& semaines) {
  const TNetRelationCours* relations = TableRelationsCoursCourante();
  if (!relations) return;
  std::vector<uint32_t> ressources;
  ParcourirRelationsDuCours(relations, cours, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
    if (!DomainesSeRencontrent(r.Semaines, semaines)) return false;
    ressources.push_back(r.Ressource);
    if (TRessource::GetGenre(r.Ressource) == GenreSalle) {
      std::vector<uint32_t> salles;
      TRessource::GetSallesDuGroupe(r.Ressource, salles);
      ressources.insert(ressources.end(), salles.begin(), salles.end());
    }
    return false;
  });
  std::unordered_set<uint32_t>& evalues = CoursEvalues();
  for (uint32_t ressource : ressources)
    ParcourirRelationsDeRessource(relations, ressource, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
      TypeCoursMemoire c;
      if (r.Cours != cours && DomainesSeRencontrent(r.Semaines, semaines) && TCours::Lire(r.Cours, c) &&
          c.Parente != CoursFils)
        AjouterCoursEvalue(evalues, r.Cours);
      return false;
    });
}

bool ChoisirEtatFils(void* donnees) {
  TNetCours* t = TableCoursCourante();
  auto& etat = *static_cast<TypeEtatCours*>(donnees);
  if (t && t->Courant()) etat = ChoisirEtatPrioritaire(etat, static_cast<TypeEtatCours>(t->Courant()->Etat));
  return false;
}

}  // namespace

void SetEvaluationRapidePlacement(TEvaluationRapidePlacement evaluation) {
  EvaluationRapideChoisie() = evaluation ? evaluation : &EvaluationRapideCours;
}

bool PlacementParService() { return PlacementParServiceDe(GetBaseCourante()); }

// The base and its old flag are both kept, so nested guards unwind to the value before them, and
// the destructor restores the flag on that same base even if another has become current.
TPlacementParServiceEnCours::TPlacementParServiceEnCours()
    : base_(GetBaseCourante()), avant_(PlacementParServiceDe(base_)) {
  if (base_) PlacementParServiceDe(base_) = true;
}

TPlacementParServiceEnCours::~TPlacementParServiceEnCours() {
  if (base_) PlacementParServiceDe(base_) = avant_;
}

TPlacementCours::TPlacementCours(const TypeDomaine& semainesTraitement, bool deplacerImposes)
    : deplacerImposes_(deplacerImposes), traitement_{semainesTraitement.Bits & kSemainesValides} {
  EntrerSectionTraitementCours();
}

// The treatment section is left before compaction starts. The set merges fractions of the same
// father, so each father is sent once.
TPlacementCours::~TPlacementCours() {
  SortirSectionTraitementCours();
  if (aCompacter_.empty()) return;
  const std::vector<uint32_t> cours(aCompacter_.begin(), aCompacter_.end());
  std::vector<uint32_t> compactes;
  // The routines catch the service's failures; a destructor lets nothing out.
  try {
    CompacterTableauCoursParService(cours, compactes);
  } catch (...) {
  }
}

// A refusal still names the course in CoursFinal, whereas a missing course or table leaves the
// result zeroed; PlacerCours relies on that to decide whether to compact.
void TPlacementCours::Placer(uint32_t cours, TypeEtatCours etat, int32_t indice, TypeDomaine semaines,
                             bool forcer, TypeResultatPlacement& resultat) {
  resultat = {};
  TNetCours* table = TableCoursCourante();
  TypeCoursMemoire c;
  if (!table || !TCours::Lire(cours, c)) return;
  resultat.CoursReference = cours;
  RendreCoursCourantPlacement(cours);
  const auto refuser = [&] { resultat.CoursFinal = cours; };
  const bool place = EstCoursPlace(etat);
  const uint8_t ancienEtat = c.Etat;
  // A placed course off the grid would be written where no place exists.
  if (place && (indice < 0 || static_cast<uint32_t>(indice) >= GetPlaceNonPlace(table->Base()))) return refuser();
  // Combines the new and old states: 0 stays off the grid, 1 goes on, 2 comes off, 3 moves while
  // placed. Weeks are handled in every case but 0.
  const int e = (place ? 1 : 0) + (EstCoursPlace(ancienEtat) ? 2 : 0);
  semaines.Bits &= kSemainesValides;
  // Weeks beyond the course's count are dropped from the end: 12 weeks for a course of 10 keep the
  // first 10.
  if (place && NombreSemainesPlacement(semaines) > static_cast<int32_t>(c.NombreSemaines))
    semaines = PremieresSemainesPlacement(semaines, static_cast<int32_t>(c.NombreSemaines));
  TypeDomaine ancienDomaine = c.DomaineCours;
  if (e != 0) {
    semaines = InterDomaines(semaines, e != 2 ? c.DomainePotentiel : c.DomaineCours);
    if (semaines.EstVide()) return refuser();
    if (place) {
      TypeNumerosEtDomaines conflits;
      EvaluationRapideChoisie()(cours, semaines, conflits, indice);
      // Without forcer one conflict is enough to refuse. With it, DeplacerConflits must accept
      // them all, and on a refusal the cursor goes back to the course.
      if (!conflits.empty() && (!forcer || !DeplacerConflits(cours, conflits))) {
        RendreCoursCourantPlacement(cours);
        return refuser();
      }
      // The displaced courses moved the cursor and may have changed the course's family.
      if (!TCours::Lire(cours, c)) return refuser();
    }
    TypeDomaine scission = semaines;
    int32_t nombre = NombreSemainesPlacement(semaines);
    // A placed mobile course that moves to weeks it does not all hold gives up as many of its
    // other weeks as it gains. Holding 1 to 10 and asked for 9 to 12, with all weeks possible, k
    // is 4 - 2 = 2 and the first two cedables are 1 and 2. Of its held weeks, scission then covers
    // 1, 2, 9 and 10, so nombre is 4, and 3 to 8 stay outside the fraction.
    if (place && c.Mobile && EstCoursPlace(ancienEtat)) {
      const TypeDomaine possibles = PlacementParService()
                                        ? InterDomaines(traitement_, c.DomainePotentiel)
                                        : SemainesPlacementSauf(c.DomainePotentiel, SemainesVerrouilleesPlacement());
      const TypeDomaine cedables = InterDomaines(SemainesPlacementSauf(c.DomaineCours, semaines), possibles);
      const int32_t k =
          NombreSemainesPlacement(semaines) - NombreSemainesPlacement(InterDomaines(c.DomaineCours, semaines));
      scission.Bits = semaines.Bits | SemainesPlacementSauf(possibles, c.DomaineCours).Bits |
                      PremieresSemainesPlacement(cedables, k).Bits;
      nombre = NombreSemainesPlacement(InterDomaines(scission, c.DomaineCours));
    }
    if (nombre > 0) {
      uint32_t dans = 0, hors = 0;
      // The course itself given back holds every week: no split happened.
      if (FractionnerCoursParService(cours, scission, static_cast<uint32_t>(nombre), dans, hors) && dans &&
          dans != cours) {
        resultat.CoursDansFraction = dans;
        resultat.CoursHorsFraction = hors;
        resultat.CoursReference = TCours::GetCoursPereOuSoi(dans);
        // From here on the fraction is the course being placed, so the writes below do not go to
        // the other part's record.
        cours = dans;
      }
      if (!TCours::Lire(cours, c)) return refuser();
      ancienDomaine = c.DomaineCours;
    }
    // A mobile course taken off the grid loses its weeks. One that is not mobile keeps them, and
    // PlacerPere later puts it back on those.
    c.DomaineCours = place || !c.Mobile ? semaines : TypeDomaine{};
  } else if (etat == ancienEtat) {
    return refuser();
  }
  c.Etat = etat;
  c.Place = static_cast<uint32_t>(indice);
  c.EntierPlacement = 0;
  { Ref<IResultat> refus(table->ModifierArticle(cours, &c)); }
  // A child that moves while staying placed leaves its father's state as it is, so that case skips
  // the update.
  if (c.Parente == CoursFils && !(EstCoursPlace(ancienEtat) && place)) MettreAJourEtatPere(cours);
  if (TCours::Lire(cours, c)) {
    const bool modifie =
        c.PlaceReference != c.Place || (EstCoursPlace(c.Etat) && c.DomaineCours.Bits != ancienDomaine.Bits);
    c.DrapeauxPlacement = static_cast<uint8_t>(modifie ? c.DrapeauxPlacement | kCoursModifieDepuisReference
                                                       : c.DrapeauxPlacement & ~kCoursModifieDepuisReference);
    Ref<IResultat> refus(table->ModifierArticle(cours, &c));
  }
  if (e != 0 && c.Parente == CoursFils && c.Mobile && c.Fractionnement != Superposable)
    PropagerDomaineAuxCoursFils(cours);
  if (e != 0 && !PlacementParService()) AjouterCousinsEvalues(cours, semaines);
  RendreCoursCourantPlacement(cours);
  const uint32_t compacte = CompacterPlacement(cours);
  RendreCoursCourantPlacement(compacte);
  // After a split the reference stays on the father; otherwise it follows the course that
  // compaction gave back.
  if (!resultat.CoursDansFraction) resultat.CoursReference = compacte;
  resultat.CoursFinal = compacte;
}

// All conflicts are checked before the first is moved. In a single pass, a blocking course found
// last would leave the earlier ones already displaced.
bool TPlacementCours::DeplacerConflits(uint32_t cours, const TypeNumerosEtDomaines& conflits) {
  for (const TypeNumeroEtDomaine& conflit : conflits) {
    TypeCoursMemoire c;
    if (conflit.Numero == cours) return false;
    if (!deplacerImposes_ && TCours::Lire(conflit.Numero, c) && c.Etat == Impose) return false;
  }
  const uint32_t nonPlace = GetPlaceNonPlace(GetBaseCourante());
  for (const TypeNumeroEtDomaine& conflit : conflits) {
    TypeCoursMemoire c;
    if (!TCours::Lire(conflit.Numero, c)) continue;
    aCompacter_.insert(TCours::GetCoursPereOuSoi(conflit.Numero));
    TypeResultatPlacement r;
    // Coming off the grid looks for no conflict, so forcer has no effect here and the recursion
    // stops at one level.
    Placer(conflit.Numero, APoser, static_cast<int32_t>(nonPlace),
           InterDomaines(c.DomainePotentiel, DomaineDepuisHebdomadaire(conflit.Domaine)), false, r);
  }
  return true;
}

void TPlacementCours::PlacerPere(uint32_t pere, TypeEtatCours etat, const TypeDomaine& semaines, int32_t indice,
                                 bool forcer) {
  TypeCoursMemoire p;
  if (!TCours::Lire(pere, p) || p.Parente != CoursPere) return;
  // Listed once: a split adds a child, and orders applied while a service
  // call waits change the relations.
  const std::vector<uint32_t> fils = ListerCoursFils(GetBaseCourante(), pere);
  const TypeDomaine traitement = InterDomaines(traitement_, p.DomainePotentiel);
  // The placed children come off first, so that their old places are free and the loop below finds
  // them unplaced.
  for (uint32_t f : fils) PlacerFils(f, traitement);
  TypeDomaine reste{semaines.Bits & kSemainesValides};
  // Mobile children share the weeks in list order: for weeks 1 to 10, children of 4 and 6 weeks
  // get 1 to 4 and 5 to 10. A child that is not mobile goes on its own weeks and takes nothing
  // from reste.
  for (uint32_t f : fils) {
    TypeCoursMemoire c;
    if (!TCours::Lire(f, c) || !EstNonPlaceFils(c.Etat) || !DomainesSeRencontrent(GetDomaineEffectif(c), semaines))
      continue;
    TypeResultatPlacement r;
    if (!c.Mobile) {
      Placer(f, etat, indice, InterDomaines(c.DomaineCours, semaines), forcer, r);
      continue;
    }
    if (reste.EstVide()) break;
    const TypeDomaine prises = PremieresSemainesPlacement(reste, static_cast<int32_t>(c.NombreSemaines));
    Placer(f, etat, indice, prises, forcer, r);
    reste = SemainesPlacementSauf(reste, prises);
  }
}

// Takes a placed child off the grid on the treatment weeks; nothing is put on it here. An Impose
// child comes off only when deplacerImposes_ allows it, and a child with no week in common is left
// alone.
void TPlacementCours::PlacerFils(uint32_t fils, const TypeDomaine& traitement) {
  TypeCoursMemoire c;
  if (!TCours::Lire(fils, c)) return;
  if (!(c.Etat == Pose || (c.Etat == Impose && deplacerImposes_)) || !DomainesSeRencontrent(c.DomaineCours, traitement))
    return;
  TypeResultatPlacement r;
  Placer(fils, APoser, static_cast<int32_t>(GetPlaceNonPlace(GetBaseCourante())),
         InterDomaines(traitement, c.DomainePotentiel), true, r);
}

void MettreAJourEtatPere(uint32_t fils) {
  TNetCours* table = TableCoursCourante();
  if (!table || !table->GetXi()) return;
  TPositionGardee garde(table);
  if (!RendreCoursCourantPlacement(fils) || !EstCoursPereAvecFils()) return;
  // NonPlacable seeds the choice, and stays the result when no child's state takes priority over
  // it.
  TypeEtatCours etat = NonPlacable;
  PourChaqueCoursFils(&ChoisirEtatFils, &etat, false);
  if (table->Courant()->Etat == etat) return;
  table->Courant()->Etat = etat;
  Ref<IResultat> refus(table->ModifierArticleCourant());
}

void PlacerCours(uint32_t cours, TypeEtatCours etat, int32_t indice, const TypeDomaine& semaines, bool,
                 TypeEnsembleEtatCours etatsVerrouilles, const TypeDomaine& traitement, bool forcer,
                 TypeResultatPlacement& resultat) {
  resultat = {};
  {
    // An Impose course in the way can be displaced only during the service's placement, and only
    // when the caller does not lock that state. The object's block ends before the last line, so
    // the displaced courses are compacted before the course itself.
    TPlacementCours placement(traitement, PlacementParService() && !(etatsVerrouilles & EnsembleEtatCours(Impose)));
    if (!TCours::EstCoursPere(cours)) {
      TPositionGardee garde(TableCoursCourante());
      placement.Placer(cours, etat, indice, semaines, forcer, resultat);
    } else {
      placement.PlacerPere(cours, etat, semaines, indice, forcer);
      resultat.CoursFinal = cours;
    }
  }
  // A missing course has nothing to compact.
  if (resultat.CoursFinal) resultat.CoursFinal = CompacterPlacement(resultat.CoursFinal);
}

}  // namespace tq

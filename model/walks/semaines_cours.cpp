/*
 * Checks changes to the weeks of a course, lists courses whose relations do not match their weeks,
 * and tells whether courses fall on another resource's occupation or on an unavailability. The
 * week check edits the current course in place, so that each step builds on the one before, then
 * puts the record back. The conflict tests reduce one resource to a mask of weeks per place and
 * walk the other's course relations against it. Much of this works on the current records of
 * shared tables, so what is positioned before a call decides what is examined.
 */
#include "model/walks/semaines_cours.h"

#include <algorithm>
#include <bit>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/disponibilites.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/limites_semaines_cours.h"
#include "model/walks/occupations.h"
#include "model/walks/parcours_relations.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

// Counts the bits of the valid weeks; weeks 3, 4 and 10 give 3. The signed 64-bit result lets it
// be compared with sums that may be negative.
int64_t NombreSemainesDe(uint64_t semaines) { return std::popcount(semaines & kSemainesValides); }

// ------------------------------------------------------ the week check

// The steps of the check on the current course, every change made in the
// table's buffer; the code, a refusal at once.
int32_t VerifierSemaines(TypeModificationSemainesCours& q, TNetCours* t) {
  // Fetches the record again at each use, so that no reference is kept across the limit
  // calculations and table writes between the steps.
  const auto c = [t]() -> TypeCoursMemoire& { return *t->Courant(); };
  const auto ecrire = [t] { XiModifierCourant(t->GetXi()); };
  // The cuts are made in the caller's request itself, as are the reductions further down;
  // VerifierModificationSemainesCours decides whether they remain visible.
  q.SouhaiteesAAjouter.Bits &= kSemainesValides;
  q.SouhaiteesARetirer.Bits &= kSemainesValides;
  q.PlaceesAAjouter.Bits &= kSemainesValides;
  q.PlaceesARetirer.Bits &= kSemainesValides;
  int32_t code = kSemainesInchangees;
  if (ExisteProtectionsCours()) return kSemainesRefusees;
  // The family's wished weeks beside the child's, and its weeks beyond them.
  uint64_t fw = 0;
  int64_t d = 0;
  if (c().Parente == CoursFils) {
    TypeDomaine pere;
    GetDomainePotentielCoursPere(pere);
    // For a parent wishing weeks 1-10 with 10 weeks and a child wishing 1-4 with 4, fw holds weeks
    // 5-10 and d is 6. Both are taken before the first change and stay fixed for the later count
    // tests.
    fw = BitsValides(pere) & ~c().DomainePotentiel.Bits;
    d = int64_t{GetNombreSemainesCoursPere()} - c().NombreSemaines;
  }
  if (c().Etat == Impose && (q.EtatsVerrouilles & EnsembleEtatCours(Impose))) return kSemainesRefusees;
  const bool superposable = c().Fractionnement == Superposable;
  TypeLimitesSemainesCours l;

  // Wished weeks added.
  if (q.SouhaiteesAAjouter.Bits) {
    CalculerLimitesSemainesCours(l);
    if (l.CoursMobiles == 0) return kSemainesRefusees;
    uint64_t& a = q.SouhaiteesAAjouter.Bits;
    // Through the reference, the request shrinks to the weeks that are really new: wished 1-5 with
    // 4-6 to add leaves week 6. If nothing is left, the code remains kSemainesInchangees.
    a &= ~c().DomainePotentiel.Bits;
    if (a & ~l.AjoutablesAuxSouhaitees.Bits) return kSemainesRefusees;
    if (a) code = kSemainesModifiees;
    c().DomainePotentiel.Bits |= a;
    ecrire();
  }
  // Placed weeks taken away.
  bool limitesPlacees = false;
  if (q.PlaceesARetirer.Bits) {
    CalculerLimitesSemainesCours(l);
    // Remembers that l was calculated before the removal, so the addition below is judged by the
    // same limits when one request moves placed weeks.
    limitesPlacees = true;
    if (l.CoursPlaces == 0) return kSemainesRefusees;
    uint64_t& r = q.PlaceesARetirer.Bits;
    r &= c().DomaineCours.Bits;
    if (r & ~l.PlaceesModifiables.Bits) return kSemainesRefusees;
    // A course may not lose its last placed week unless the request also places others: with weeks
    // 3 and 4 placed, taking both away is refused, but passes this test when week 5 is to be
    // added.
    if (r == BitsValides(c().DomaineCours) && !q.PlaceesAAjouter.Bits) return kSemainesRefuseesNombre;
    if (r) code = kSemainesModifiees;
    c().DomaineCours.Bits &= ~r;
    c().NombreSemaines = static_cast<uint32_t>(NombreSemainesDe(c().DomaineCours.Bits));
    ecrire();
  }
  // Placed weeks added.
  if (q.PlaceesAAjouter.Bits) {
    if (!limitesPlacees) CalculerLimitesSemainesCours(l);
    if (l.CoursPlaces == 0) return kSemainesRefusees;
    uint64_t& p = q.PlaceesAAjouter.Bits;
    p &= ~c().DomaineCours.Bits;
    if (p & ~l.PlaceesModifiables.Bits) return kSemainesRefusees;
    if (p) code = kSemainesModifiees;
    c().DomaineCours.Bits |= p;
    // The ceiling is tested on the weeks after the addition. A refusal here leaves the record
    // changed and counts on the caller to put it back.
    if (c().Mobile && NombreSemainesDe(c().DomaineCours.Bits) > int64_t{l.SemainesMaximum})
      return kSemainesRefuseesNombre;
    if (!BitsValides(c().DomaineCours)) return kSemainesRefusees;
    ecrire();
  }
  // A new number of weeks.
  const int32_t n = q.NombreSemaines;
  // Zero, a negative number or the number the course has at this point asks for no change. That
  // number may already have been altered by a removal of placed weeks above.
  if (n > 0 && static_cast<uint32_t>(n) != c().NombreSemaines) {
    CalculerLimitesSemainesCours(l);
    const int64_t k = n;
    // A superposable course is held between two bounds. For others the family must have enough
    // wished weeks: with fw 5-10, the child's 1-4 and d = 6, the union has 10 weeks, so k = 4
    // passes (10 needed) and k = 5 is refused (11 needed).
    if (superposable) {
      if (k < l.SemainesMinimum || k > l.SemainesMaximum) return kSemainesRefusees;
    } else if (k < l.SemainesMinimum || NombreSemainesDe(fw | c().DomainePotentiel.Bits) < d + k) {
      return kSemainesRefuseesNombre;
    }
    code = kSemainesModifiees;
    c().NombreSemaines = static_cast<uint32_t>(n);
    ecrire();
  }
  // Wished weeks taken away.
  if (!q.SouhaiteesARetirer.Bits) return code;
  // Calculated again because the steps above may have changed the record since l was last filled.
  CalculerLimitesSemainesCours(l);
  if (l.CoursMobiles == 0) return kSemainesRefusees;
  uint64_t& b = q.SouhaiteesARetirer.Bits;
  b &= c().DomainePotentiel.Bits;
  // Removal is bounded by the same set of weeks as addition to the wished weeks.
  if (b & ~l.AjoutablesAuxSouhaitees.Bits) return kSemainesRefusees;
  // Taking away the whole wished set is refused for a superposable course too, since this test
  // comes before its early return.
  if (b == BitsValides(c().DomainePotentiel)) return kSemainesRefuseesNombre;
  c().DomainePotentiel.Bits &= ~b;
  if (b) code = kSemainesModifiees;
  if (superposable) return code;
  // A request without a new number of weeks (0 or below) keeps the course's.
  const int64_t k = n > 0 ? n : int64_t{c().NombreSemaines};
  // The weeks left must still hold the number of weeks. For a course without a parent (fw and d
  // both 0) wishing 1-6 for 4 weeks, removing 5 and 6 passes with 4 left; removing 4 as well
  // leaves 3 and is refused.
  return NombreSemainesDe(fw | c().DomainePotentiel.Bits) < d + k ? kSemainesRefuseesNombre : code;
}

// ------------------------------------------------------ the conflicts

// Per place of the week, the weeks on which the resource holds a course
// there: what the value of its occupation words over a week set tells
// (CalculerOccupationRessource), for every set at once.
using TSemainesParPlace = std::vector<uint64_t>;

// Fills one mask per place, where bit w stands for week w. An unknown resource leaves the masks at
// zero, which later reads as no occupation. A room group goes through the weekly occupation
// calculation; other resources are read directly from their course relations.
void CalculerSemainesParPlace(uint32_t ressource, TSemainesParPlace& parPlace) {
  // The negative case is cut to 0 before the cast, which would otherwise turn it into a huge size.
  const size_t places = static_cast<size_t>(std::max(NombrePlacesParSemaine(), 0));
  parPlace.assign(places, 0);
  TSupNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* r = ressources ? RessourceExistante(ressources, ressource) : nullptr;
  if (!base || !r) return;
  if (TSalle::EstGroupeDeSalles(*r)) {
    // A room group counts the courses of the group and of its rooms per
    // week; the current resource's weekly occupation is kept aside meanwhile.
    TPositionGardee garde(ressources);
    if (!ChargerArticle(ressources, ressource)) return;
    TOccupationHebdomadairePtr gardee = std::move(base->Contexte().OccupationCourante());
    CalculerOccupationRessourceCourante(false, TypeDomaine{kSemainesValides});
    if (const TypeOccupationHebdomadaire* o = OccupationCourante()) {
      // The occupation may have a different number of places from the grid, so the loop keeps to
      // the smaller of the two.
      const size_t n = std::min(places, static_cast<size_t>(o->NombrePlaces()));
      for (int w = 1; w <= 52; ++w)
        for (size_t p = 0; p < n; ++p)
          if (o->Semaines[static_cast<size_t>(w)][p] & kMasqueValeurOccupation) parPlace[p] |= uint64_t{1} << w;
    }
    base->Contexte().OccupationCourante() = std::move(gardee);
    return;
  }
  const TNetCours* tableCours = TableCoursCourante();
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, 0,
                                [&](uint32_t, const TypeRelationCoursMemoire& rel) {
                                  TypeCoursMemoire c{};
                                  if (!tableCours || !tableCours->LireCours(rel.Cours, c)) return false;
                                  // A relation occupies the resource just in the weeks that it
                                  // shares with the placed weeks of its course.
                                  const uint64_t w = rel.Semaines.Bits & c.DomaineCours.Bits & kSemainesValides;
                                  if (!w || c.Parente == CoursPere || !EstCoursPlace(c.Etat) || c.Duree == 0 ||
                                      c.Place >= places)
                                    return false;
                                  // The sum is made in 64 bits so that it cannot wrap, then cut at
                                  // the end of the week: in a week of 50 places, a course at place
                                  // 48 lasting 4 covers 48 and 49.
                                  const size_t fin = static_cast<size_t>(
                                      std::min<uint64_t>(uint64_t{c.Place} + c.Duree, places));
                                  // A course at place 10 lasting 3 in weeks 2 and 5 sets bits 2
                                  // and 5 (value 36) on places 10, 11 and 12.
                                  for (size_t p = c.Place; p < fin; ++p) parPlace[p] |= w;
                                  return false;
                                });
}

// The walk's course on X's occupation, X's weeks per place given.
bool CoursCourantSurOccupation(uint32_t x, const TSemainesParPlace& parPlace) {
  TNetCours* tableCours = TableCoursCourante();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  if (!ArticleCourantDe(tableCours) || !ArticleCourantDe(relations)) return false;
  const TypeCoursMemoire& c = *tableCours->Courant();
  // The weeks in which the walked resource really attends this course; with none in common there
  // is nothing to compare.
  const uint64_t wk = relations->Courant()->Semaines.Bits & c.DomaineCours.Bits & kSemainesValides;
  if (!wk) return false;
  TNetRessource* ressources = TableRessourcesCourante();
  // The walk relies on its own current resource, so the move to x has to be undone on each way
  // out.
  TPositionGardee garde(ressources);
  if (!ChargerArticle(ressources, x)) return false;
  // Below this limit the course has a place, and its places are compared with the masks. Sharing a
  // place is not enough: the weeks must meet there as well.
  if (c.Place < GetPlaceNonPlace(tableCours->Base())) {
    if (c.Duree == 0 || c.Place >= parPlace.size()) return false;
    const size_t fin = static_cast<size_t>(std::min<uint64_t>(uint64_t{c.Place} + c.Duree, parPlace.size()));
    for (size_t p = c.Place; p < fin; ++p)
      if (parPlace[p] & wk) return true;
    return false;
  }
  // A course without a place cannot be compared place by place, so the answer rests on x's
  // relation to that same course in weeks wk.
  return TRelationCours::RessourceDansCoursSemaines(x, ArticleCourantDe(tableCours), TypeDomaine{wk}, true);
}

// Carries y's masks through the untyped walk argument, so they are calculated once per walk and
// not once per course.
struct TOccupationAutre {
  uint32_t Ressource;
  TSemainesParPlace ParPlace;
};

bool CoursCourantSurOccupationAutre(void* donnees) {
  const auto& o = *static_cast<const TOccupationAutre*>(donnees);
  return CoursCourantSurOccupation(o.Ressource, o.ParPlace);
}

// The courses of the current resource, each relation on its own whatever its
// weeks, with the routine.
bool PourChaqueCoursDeRessourceCouranteEtRelation(TRoutineXi routine, void* donnees) {
  TAppelRoutine appel(routine);
  TMethodeXi methode;
  appel.GetMethode(methode);
  // The three true flags switch off the walk's own selection, so relations without weeks reach the
  // routine too; the routine has to do its own week tests.
  return PourChaqueCoursDeRessourceMethode(methode, donnees, true, true, true, TypeDomaine{kSemainesValides});
}

// A course of the current resource falls on an occupation of y.
bool OccupeSur(uint32_t y) {
  TOccupationAutre o{y, {}};
  // The current resource must still be current when the walk starts, which is why the room group
  // calculation keeps its cursor guarded.
  CalculerSemainesParPlace(y, o.ParPlace);
  return PourChaqueCoursDeRessourceCouranteEtRelation(&CoursCourantSurOccupationAutre, &o);
}

}  // namespace

// Runs the check as a trial: whatever the code returned, the course gets its old content back, so
// applying an accepted change is left to the caller.
int32_t VerifierModificationSemainesCours(TypeModificationSemainesCours& demande, int mode) {
  TNetCours* t = TableCoursCourante();
  if (!ArticleCourantDe(t)) return kSemainesRefusees;
  const TypeCoursMemoire sauve = *t->Courant();
  const TypeModificationSemainesCours demandeSauvee = demande;
  const auto remettre = [&] {
    *t->Courant() = sauve;
    XiModifierCourant(t->GetXi());
    // With mode 1 the caller keeps the request as the check reduced it, down to the weeks with a
    // real effect; in other modes it comes back unchanged.
    if (mode != 1) demande = demandeSauvee;
  };
  int32_t code = kSemainesRefusees;
  try {
    code = VerifierSemaines(demande, t);
  } catch (...) {
    // An exception in the middle of the steps would otherwise leave a half-changed course in the
    // table.
    remettre();
    throw;
  }
  remettre();
  return code;
}

// True means that the change is refused. An acceptable change and a request that changes nothing
// both answer false.
bool TCours::TesterModificationDomaines(TypeModificationSemainesCours& demande, int mode) {
  const int32_t code = VerifierModificationSemainesCours(demande, mode);
  return code == kSemainesRefusees || code == kSemainesRefuseesNombre;
}

void ListerCoursRelationsIncompletes(bool nonVerrouilleesSeulement, std::vector<uint32_t>& liste) {
  liste.clear();
  TNetCours* t = TableCoursCourante();
  if (!t || !t->GetXi()) return;
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  const uint64_t verrouillees = temps ? BitsValides(DomaineDepuisHebdomadaire(temps->DomaineVerrouillage())) : 0;
  TPositionGardee garde(t);
  // In creation order (index 0).
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, t->GetXi(), 0);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  for (uint32_t k : articles) {
    TypeCoursMemoire c{};
    if (!t->LireCours(k, c) || c.Parente == CoursPere) continue;
    uint64_t w = BitsValides(c.DomainePotentiel);
    // A mobile child is measured against its parent's wished weeks, not its own; if the parent
    // cannot be read, no week is expected.
    if (c.Parente == CoursFils && c.Mobile) {
      TypeCoursMemoire pere{};
      w = t->LireCours(TCours::GetCoursPere(k), pere) ? BitsValides(pere.DomainePotentiel) : 0;
    }
    TypeDomaine u{};
    PourChaqueRelationCours(k, &TRelationCours::AjouterSemainesRelationCourante, &u);
    const uint64_t relations = BitsValides(u);
    // A difference in either direction counts, so relations reaching beyond the expected weeks are
    // also reported when the filter is off.
    if (relations == w) continue;
    // The filter keeps a course just when an unlocked week is missing. With weeks 1-10 expected,
    // relations on 1-8 and 9-10 locked, the course is left out; with 9 alone locked, week 10 puts
    // it in the list.
    if (nonVerrouilleesSeulement && (w & ~relations & ~verrouillees) == 0) continue;
    liste.push_back(k);
  }
  std::sort(liste.begin(), liste.end());
}

bool RessourcesSansConflit(uint32_t a, uint32_t b, bool proprietaires) {
  TNetRessource* ressources = TableRessourcesCourante();
  if (!ressources || !ressources->GetXi()) return false;
  TPositionGardee garde(ressources);
  // Stays false when either resource is missing, so a true answer implies that both were found.
  bool resultat = false;
  if (RessourceExistante(ressources, b) && ChargerArticle(ressources, a)) resultat = !OccupeSur(b);
  // Owners matter just when they differ: the owner of a is tried against b, then the owner of b
  // against a. A resource that has no owner to move to keeps the result reached so far.
  if (proprietaires && GetProprietaireRessource(a) != GetProprietaireRessource(b)) {
    if (resultat && ChargerArticle(ressources, a) && PositionnerSurProprietaire()) resultat = !OccupeSur(b);
    if (resultat && PositionnerSurProprietaireDe(b)) resultat = !OccupeSur(a);
  }
  return resultat;
}

// The argument points to a resource number, null counting as 0. The masks are calculated at each
// call, so inside a walk over many courses this costs more than the prepared argument OccupeSur
// uses.
bool RessourceOccupeeAuCoursCourant(void* donnees) {
  const uint32_t x = donnees ? *static_cast<const uint32_t*>(donnees) : 0;
  TSemainesParPlace parPlace;
  CalculerSemainesParPlace(x, parPlace);
  return CoursCourantSurOccupation(x, parPlace);
}

bool RessourceDisponiblePourCoursDe(uint32_t x, uint32_t r) {
  TNetRessource* ressources = TableRessourcesCourante();
  TPositionGardee garde(ressources);
  if (!ChargerArticle(ressources, r)) return false;
  // The first course of r that falls on an unavailability of x ends the walk. If r has no course
  // to examine, nothing is called and the answer is true.
  return !PourChaqueCoursDeRessourceCouranteEtRelation(&CoursCourantSurIndisponibilite, &x);
}

bool CoursCourantSurIndisponibilite(void* donnees) {
  const uint32_t x = donnees ? *static_cast<const uint32_t*>(donnees) : 0;
  TNetCours* tableCours = TableCoursCourante();
  if (!ArticleCourantDe(tableCours)) return false;
  // A copy, so that the values stay the course's own whatever the availability walk below moves.
  const TypeCoursMemoire c = *tableCours->Courant();
  if (c.Place >= GetPlaceNonPlace(tableCours->Base())) return false;
  TNetRessource* ressources = TableRessourcesCourante();
  TPositionGardee garde(ressources);
  if (!ChargerArticle(ressources, x)) return false;
  const uint8_t genre = ressources->Courant()->Genre;
  // A TD group or an option is judged by the availabilities of its owner.
  if (genre == GenreTD || genre == GenreOption) PositionnerSurProprietaire();
  // Starts with the full weeks of the course; the walk strips those of the records that overlap
  // it, and a loss means a conflict. For weeks 1-5, an overlapping record on weeks 4-6 leaves 1-3
  // and the answer is true.
  TypeRetraitDisponibilite retrait{c.Place, c.Duree, TypeDomaine{BitsValides(c.DomaineCours)}};
  PourChaqueDisponibilite(&RetirerSemainesDisponibiliteCourante, &retrait, GRDisponibilite, false, c.DomaineCours);
  return BitsValides(retrait.Semaines) != BitsValides(c.DomaineCours);
}

bool RetirerSemainesDisponibiliteCourante(void* donnees) {
  auto& retrait = *static_cast<TypeRetraitDisponibilite*>(donnees);
  TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante();
  if (!ArticleCourantDe(t)) return false;
  const auto* d = static_cast<const TypeDisponibiliteMemoire*>(t->GetXi());
  int32_t premiere = 0, derniere = 0;
  // A course of no place meets nothing.
  if (retrait.Duree == 0 || !PlagePlacesDisponibilite(*d, premiere, derniere)) return false;
  // The record's last place is included, the course's end is not: a course at place 10 lasting 2
  // meets a record on 11-14 but not one on 12-14. The 64-bit sums keep large places from
  // overflowing.
  if (int64_t{derniere} >= int64_t{retrait.Place} && int64_t{premiere} < int64_t{retrait.Place} + retrait.Duree)
    retrait.Semaines.Bits &= ~d->Semaines.Bits;
  // False keeps the walk going, because several records may each take weeks away.
  return false;
}

bool CumulerSemainesRelationCorrespondante(void* donnees) {
  auto& semaines = *static_cast<TypeDomaine*>(donnees);
  TNetRelationCours* relations = TableRelationsCoursCourante();
  TPositionGardee garde(relations);
  // TraiterCoursCourant has to succeed first, as the weeks are then read from the current
  // relation; the guard gives the caller's relation back afterwards.
  if (!TRelationCours::TraiterCoursCourant() || !ArticleCourantDe(relations)) return false;
  semaines.Bits |= relations->Courant()->Semaines.Bits;
  // Stops the walk once the 52 weeks are covered, since further relations could add nothing.
  return BitsValides(semaines) == kSemainesValides;
}

// Both objects belong to the caller's pointers, which lose what they held before. The lists are
// ready for use on return and are meant to be closed by LibererTravailRessourceCours.
void CreerTravailRessourceCours(std::unique_ptr<TypeTravailRessourceCours>& travail,
                                std::unique_ptr<TypeListesTravailRessourceCours>& listes) {
  travail = std::make_unique<TypeTravailRessourceCours>();
  listes = std::make_unique<TypeListesTravailRessourceCours>();
  listes->Liste1.Initialiser();
  listes->Liste2.Initialiser();
}

void LibererTravailRessourceCours(std::unique_ptr<TypeTravailRessourceCours>& travail,
                                  std::unique_ptr<TypeListesTravailRessourceCours>& listes) {
  // The lists are released before the object holding them is destroyed. The test and the resets
  // accept empty pointers, so a second call does nothing.
  if (listes) {
    listes->Liste1.Liberer();
    listes->Liste2.Liberer();
  }
  listes.reset();
  travail.reset();
}

}  // namespace tq

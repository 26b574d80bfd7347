/*
 * Works out on which weeks a resource can be given to a course, and whether protections and the
 * course's other relations permit a change. CalculerDomaineModifiable fills a state in the current
 * base's context and runs a step per course, or per child of a father; that step visits the
 * resource and its associated resources, each clearing the weeks it refuses.
 * ClasserCoursPourModification repeats this over a list of courses and sorts them into complete
 * and partial. The domain computation treats relations set aside in the state as absent. Current
 * articles serve as implicit arguments almost throughout, so cursors are guarded wherever they are
 * moved.
 */
#include "model/walks/edition_cours.h"

#include <algorithm>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/protection_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/occupations.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/ressources_associees.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

using MemRelationCours = TypeRelationCoursMemoire;

TypeDomaine Valides(uint64_t bits) { return TypeDomaine{bits & kSemainesValides}; }
// Only valid weeks are compared, and an empty a is included in whatever b holds.
bool Inclus(const TypeDomaine& a, const TypeDomaine& b) { return (a.Bits & ~b.Bits & kSemainesValides) == 0; }

// The state sits in the base's context so that a callback without access to the computation's
// locals, such as AjouterCoursOccupationNonEcarte, can still reach it.
TEtatDomaineModifiable* EtatDomaineModifiable() {
  TSupNetBase* base = GetBaseCourante();
  return base ? &base->Contexte().DomaineModifiable() : nullptr;
}

bool EstEcartee(const std::vector<uint32_t>& ecartees, uint32_t relation) {
  // The binary search relies on Ecarter keeping the list sorted.
  return !ecartees.empty() && std::binary_search(ecartees.begin(), ecartees.end(), relation);
}

bool EstEcartee(uint32_t relation) {
  const TEtatDomaineModifiable* e = EtatDomaineModifiable();
  return e && EstEcartee(e->RelationsEcartees, relation);
}

// The set-aside relations, none outside a base.
const std::vector<uint32_t>& Ecartees() {
  // A static list gives the returned reference something lasting to refer to when no base is
  // current.
  static const std::vector<uint32_t> aucune;
  const TEtatDomaineModifiable* e = EtatDomaineModifiable();
  return e ? e->RelationsEcartees : aucune;
}

void Ecarter(uint32_t relation) {
  TEtatDomaineModifiable* e = EtatDomaineModifiable();
  if (!e || !relation) return;
  auto& l = e->RelationsEcartees;
  // lower_bound finds the position that keeps the list sorted, and an article already present is
  // not added twice: 5 set aside in {3, 8} gives {3, 5, 8}.
  auto it = std::lower_bound(l.begin(), l.end(), relation);
  if (it == l.end() || *it != relation) l.insert(it, relation);
}

const TypeRessourceMemoire* Ressource(uint32_t ressource) {
  return RessourceExistante(TableRessourcesCourante(), ressource);
}

uint8_t Genre(uint32_t ressource) {
  const TypeRessourceMemoire* r = Ressource(ressource);
  // 0xFF is the answer for a resource without a record; callers compare with it to tell that case
  // from a real kind.
  return r ? r->Genre : 0xFF;
}

bool EstClasseTDOuOption(uint8_t genre) { return genre == GenreClasse || genre == GenreTD || genre == GenreOption; }

bool EstRessourceGroupeMultiSalles(uint32_t ressource) {
  const TypeRessourceMemoire* r = Ressource(ressource);
  return r && TSalle::EstGroupeDeSalles(*r);
}

// The course's record in place, none when it is no course.
const TypeCoursMemoire* CoursLu(const TNetCours* t, uint32_t cours) {
  // The pointer leads into the table's own storage, which is why EtapeCours copies the record
  // before it starts its walks.
  const TOldXi* xi = t ? XiObjet(t->GetXi()) : nullptr;
  return xi && cours && t->ExisteArticle(cours) ? reinterpret_cast<const TypeCoursMemoire*>(xi->AdresseArticle(cours))
                                                : nullptr;
}

const TypeCoursMemoire* CoursLu(uint32_t cours) { return CoursLu(TableCoursCourante(), cours); }

// The places [place, place + duree) of two courses share one.
bool PlacesSeRencontrent(uint32_t p1, uint32_t d1, uint32_t p2, uint32_t d2) {
  // A course of no length occupies nothing, yet the formula below would find one at place 5 inside
  // a course on places 4 to 6.
  if (d1 == 0 || d2 == 0) return false;
  // The sums use 64 bits so that they cannot wrap. Place 4 with length 2 meets place 5 with length
  // 3, as 4 < 8 and 5 < 6; it does not meet a course starting at 6, as 6 < 6 fails.
  return uint64_t{p1} < uint64_t{p2} + d2 && uint64_t{p2} < uint64_t{p1} + d1;
}

// The union of the weeks of the pair's relations, set-aside ones and
// (sauf, when not 0) one more left out.
TypeDomaine SemainesPaire(uint32_t ressource, uint32_t cours, uint32_t sauf = 0) {
  uint64_t bits = 0;
  const std::vector<uint32_t>& ecartees = Ecartees();
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                [&](uint32_t a, const MemRelationCours& r) {
                                  // The weeks of several relations of the same pair add up, so
                                  // weeks 1-3 and 6-8 give both ranges.
                                  if (a != sauf && !EstEcartee(ecartees, a)) bits |= r.Semaines.Bits;
                                  return false;
                                });
  return Valides(bits);
}

// The first relation of the pair in ascending articles, 0 for none.
uint32_t PremiereRelation(uint32_t cours, uint32_t ressource) {
  uint32_t premiere = 0;
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                [&](uint32_t a, const MemRelationCours&) {
                                  // The order of the walk is not relied on: the smallest article
                                  // is kept by comparison, so the walk has to run to its end.
                                  if (!premiere || a < premiere) premiere = a;
                                  return false;
                                });
  return premiere;
}

// The routine on the resource and its associated resources, each made
// current (EmpilerRoutineParcours); nothing for no resource.
template <class F>
void PourRessourceEtAssociees(uint32_t ressource, bool contenus, bool tous, F&& f) {
  TNetRessource* ressources = TableRessourcesCourante();
  // The load and the walk below move the resource cursor; the guard puts it back for the caller on
  // each way out.
  TPositionGardee garde(ressources);
  if (!ChargerArticle(ressources, ressource)) return;
  EmpilerRoutineParcours(
      contenus, tous,
      [&](void*) {
        f(ArticleCourantDe(ressources));
        return false;
      },
      nullptr);
}

TypeDomaine SemainesDansCours(uint32_t ressource, uint32_t cours, bool contenusDuGroupe) {
  const uint8_t genre = Genre(ressource);
  if (genre == 0xFF || !CoursLu(cours)) return {};
  uint64_t bits = 0;
  // For a kind other than GenreGroupe the contents are followed whatever contenusDuGroupe says;
  // the argument matters only for a grouping.
  PourRessourceEtAssociees(ressource, genre != GenreGroupe || contenusDuGroupe, EstClasseTDOuOption(genre),
                           [&](uint32_t x) {
                             // Room groups add no weeks here, so the direct relations of a room
                             // group asked about do not show in its own answer.
                             if (!EstRessourceGroupeMultiSalles(x)) bits |= SemainesPaire(x, cours).Bits;
                           });
  return Valides(bits);
}

// The editable-domain computation in progress.
struct TCalculDomaine {
  uint32_t Changee = 0;  // the resource being changed; 0 when rooms are asked
  bool ChangeeEstGroupe = false;
  std::vector<uint32_t> MembresChangee;  // a grouping's classes, TD groups, options, sorted
  // Accepted weeks are added here course by course, so one placed child that accepts a week is
  // enough to keep it.
  TypeDomaine Cumul{};                   // the placed courses' results
  // Starts as the weeks asked for; each course step removes the weeks on which its course is
  // placed and those it refused.
  TypeDomaine Reste{};                   // W'
};

bool AjouterCoursOccupationNonEcarte(void* donnees) {
  // The relation is taken from the relation table's cursor. Answering false for one set aside lets
  // the walk go on without counting it.
  return EstEcartee(ArticleCourantDe(TableRelationsCoursCourante())) ? false : AjouterCoursOccupation(donnees);
}

// Step 1 of the resource step: a room group with more than one room, current.
void EtapeGroupeDeSalles(TEtatDomaineModifiable& e, uint32_t groupe, const TypeCoursMemoire& c) {
  const TypeDomaine demandees = e.SemainesDemandees;
  // The occupation is computed with the filtering routine above, so that a relation set aside
  // takes up no room in the values read below.
  CalculerOccupationRessourceCourante(e.AvecDisponibilites, demandees, [&] {
    TAppelRoutine appel(&AjouterCoursOccupationNonEcarte);
    TMethodeXi methode;
    appel.GetMethode(methode);
    bool compter = true;
    PourChaqueSalleDuCoursCourant(methode, &compter, true, false, false, demandees);
  });
  const TypeOccupationHebdomadaire* o = OccupationCourante();
  const TypeRessourceMemoire* r = Ressource(groupe);
  // Without an occupation or a record nothing is cleared, so the weeks stay accepted.
  if (!o || !r) return;
  const uint32_t salles = r->Salle.NombreSalles;
  const size_t places = static_cast<size_t>(o->NombrePlaces());
  // Takes the set bits from the lowest up, bits - 1 clearing the one just handled: weeks 1 and 3
  // give w = 1, then w = 3. Here w is the week number itself, not an index from 0.
  for (uint64_t bits = demandees.Bits & kSemainesValides; bits; bits &= bits - 1) {
    const int w = __builtin_ctzll(bits);
    const uint64_t semaine = uint64_t{1} << w;
    const auto echec = [&] { e.SemainesResultat.Bits &= ~semaine; };
    uint32_t restantes = salles;
    if (e.NombreSallesDemandees) {
      // Counts the rooms of the group that the current course already uses in this single week, so
      // the course must be current in its table.
      const uint64_t utilisees = GetNombreMaxSallesDuGroupe(groupe, TypeDomaine{semaine});
      // The sum is made in 64 bits, so a very large request cannot wrap round and pass.
      if (uint64_t{salles} < utilisees + e.NombreSallesDemandees) {
        echec();
        continue;
      }
      // The highest occupation that still leaves enough rooms: with 5 rooms and 2 asked for it is
      // 3, so a place with value 3 passes and one with value 4 fails.
      restantes = salles - e.NombreSallesDemandees;
    }
    // With no place inside the grid to test, the room count above alone decides the week.
    if (c.Duree == 0 || c.Place >= places) continue;
    // The end is cut to the number of places, so a course running past the grid does not read
    // beyond the week's row.
    const size_t fin = static_cast<size_t>(std::min<uint64_t>(uint64_t{c.Place} + c.Duree, places));
    for (size_t p = c.Place; p < fin; ++p) {
      uint32_t valeur = 0;
      TypeDrapeauxOccupation d;
      DecoderOccupation(o->Semaines[w][p], valeur, d);
      // One failing place refuses the whole week, hence the break. The flags are looked at only
      // when availabilities are asked for.
      if ((e.AvecDisponibilites && (d.A || d.C)) || restantes < valeur) {
        echec();
        break;
      }
    }
  }
}

void EtapeRessource(TEtatDomaineModifiable& e, TCalculDomaine& k, uint32_t x, uint32_t cours,
                    const TypeCoursMemoire& c) {
  TNetRessource* ressources = TableRessourcesCourante();
  TPositionGardee garde(ressources);
  if (!ChargerArticle(ressources, x)) return;
  const uint8_t genre = Genre(x);
  if (genre == GenreSalle) {
    // A room is also bound by the capacity of its group, so the group's step runs first. The test
    // against x keeps a group from calling itself without end.
    const uint32_t groupe = TSalle::GetGroupeDeSalle(x);
    if (groupe && groupe != x) EtapeRessource(e, k, groupe, cours, c);
    ChargerArticle(ressources, x);
  }
  if (EstRessourceGroupeMultiSalles(x)) {
    // For a room group the occupation decides alone. The tests below would refuse a week at the
    // first other course, whereas a group can serve several courses at once.
    EtapeGroupeDeSalles(e, x, c);
    return;
  }
  // The relation being changed does not count as attended.
  uint32_t sauf = 0;
  // For a grouping the same exemption covers its classes, TD groups and options. Only the first
  // relation of the pair is exempt, so the weeks of a second one still count as attended.
  if (k.Changee && (x == k.Changee || (k.ChangeeEstGroupe && EstClasseTDOuOption(genre) &&
                                       std::binary_search(k.MembresChangee.begin(), k.MembresChangee.end(), x))))
    sauf = PremiereRelation(cours, x);
  // This comes before the placement test, so weeks already attended are refused for an unplaced
  // course too.
  e.SemainesResultat.Bits &= ~SemainesPaire(x, cours, sauf).Bits;
  if (!EstCoursPlace(c.Etat)) return;
  // Clashes can arise only on weeks when the course is placed, so the other weeks go through the
  // tests below untouched.
  const TypeDomaine demandees = Valides(e.SemainesDemandees.Bits & c.DomaineCours.Bits);
  if (demandees.EstVide()) return;
  if (e.AvecDisponibilites) {
    TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante();
    std::vector<uint32_t> liste;
    ListerDisponibilitesSemaines(x, demandees, liste);
    for (uint32_t a : liste) {
      const TypeDisponibiliteMemoire* d = t ? t->Adresse(a) : nullptr;
      if (!d || d->Genre != GRDisponibilite || d->PlaceFin < d->PlaceDebut) continue;
      // PlaceFin belongs to the range, so places 10 to 12 make 3. The full 32-bit range has one
      // place more than 32 bits can hold, hence the 64-bit length and the cut that follows.
      const uint64_t longueur = uint64_t{d->PlaceFin} - d->PlaceDebut + 1;
      if (PlacesSeRencontrent(d->PlaceDebut, static_cast<uint32_t>(std::min<uint64_t>(longueur, 0xFFFFFFFF)),
                              c.Place, c.Duree))
        e.SemainesResultat.Bits &= ~(d->Semaines.Bits & demandees.Bits);
    }
  }
  // With no week left there is nothing more to refuse. A grouping stops here, as its associated
  // resources get their own step from the walk in EtapeCours.
  if (Valides(e.SemainesResultat.Bits).EstVide() || genre == GenreGroupe) return;
  // Looked up once: the walk may go over thousands of relations.
  const TNetCours* tableCours = TableCoursCourante();
  const std::vector<uint32_t>& ecartees = e.RelationsEcartees;
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), x, 0, [&](uint32_t a, const MemRelationCours& r) {
    // These tests need only the relation, so they come before the lookup of the other course's
    // record.
    if (!DomainesSeRencontrent(r.Semaines, demandees) || (r.Cours == cours && genre != GenreGroupe) ||
        EstEcartee(ecartees, a))
      return false;
    const TypeCoursMemoire* autre = CoursLu(tableCours, r.Cours);
    if (!autre || autre->Local || autre->Parente == CoursPere || !EstCoursPlace(autre->Etat)) return false;
    // A week is refused only if it is in all three sets: relation on weeks 1-10, other course
    // placed on 5-20 and weeks 8-30 asked for refuse 8-10.
    if (PlacesSeRencontrent(autre->Place, autre->Duree, c.Place, c.Duree))
      e.SemainesResultat.Bits &= ~(r.Semaines.Bits & autre->DomaineCours.Bits & demandees.Bits);
    // Ends the walk once every week is refused, since further relations could change nothing.
    return Valides(e.SemainesResultat.Bits).EstVide();
  });
}

// The per-course step on the current course.
void EtapeCours(TEtatDomaineModifiable& e, TCalculDomaine& k, uint32_t ressource) {
  const uint32_t cours = ArticleCourantDe(TableCoursCourante());
  const TypeCoursMemoire* lu = CoursLu(cours);
  if (!lu) return;
  // A copy, because the steps below walk tables and move cursors while they still need the record.
  const TypeCoursMemoire c = *lu;
  // Each course starts again from all the weeks asked for; what earlier children decided is
  // carried in Cumul and Reste.
  e.SemainesResultat = Valides(e.SemainesDemandees.Bits);
  const uint8_t genre = Genre(ressource);
  if (genre != 0xFF)
    PourRessourceEtAssociees(ressource, true, genre == GenreGroupe || EstClasseTDOuOption(genre),
                             [&](uint32_t x) { EtapeRessource(e, k, x, cours, c); });
  if (EstCoursPlace(c.Etat)) {
    // Example: weeks 1-6 asked for, course placed on 1-4, week 3 refused. Cumul gains 1, 2 and 4,
    // Reste keeps 5 and 6, and the final union is 1, 2, 4, 5, 6.
    k.Cumul.Bits |= e.SemainesResultat.Bits & c.DomaineCours.Bits & kSemainesValides;
    k.Reste.Bits &= ~c.DomaineCours.Bits;
  }
  // A week refused for one course leaves Reste for good; it can then reach the result only through
  // Cumul, from another placed course that accepts it.
  k.Reste.Bits &= ~(e.SemainesDemandees.Bits & ~e.SemainesResultat.Bits);
  e.SemainesResultat = k.Cumul;
}

}  // namespace

// --------------------------------------------------------------- protections

bool PeutAjouterRessourceCourante() {
  const TypeRessourceMemoire* r = Ressource(ArticleCourantDe(TableRessourcesCourante()));
  if (!r || r->Genre != GenreSalle) return !ExisteProtectionsCours();
  // A protected room is refused before the user's right is considered, so the right does not
  // override the room's protection.
  if (EstSalleCouranteProtegee()) return false;
  return AvecDroitUtilisateurCourant04() || !ExisteProtectionsCours();
}

bool PeutAjouterRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesCourante();
  TPositionGardee garde(t);
  return ChargerArticle(t, ressource) && PeutAjouterRessourceCourante();
}

bool PeutAjouterRessourceAuCours(uint32_t ressource, uint32_t cours) {
  TNetCours* t = TableCoursCourante();
  TPositionGardee garde(t);
  // The course is made current first, because the protection tests take no course argument.
  return ChargerArticle(t, cours) && PeutAjouterRessource(ressource);
}

bool PeutRetirerRessourceCourante() {
  const TypeRessourceMemoire* r = Ressource(ArticleCourantDe(TableRessourcesCourante()));
  if (!r || r->Genre != GenreSalle) return !ExisteProtectionsCours();
  // Removal is looser than adding: without protections on the course even a protected room may go.
  // With them, the room must be unprotected and the user must have the right.
  return !(ExisteProtectionsCours() && (EstSalleCouranteProtegee() || !AvecDroitUtilisateurCourant04()));
}

bool PeutRetirerRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesCourante();
  TPositionGardee garde(t);
  return ChargerArticle(t, ressource) && PeutRetirerRessourceCourante();
}

bool PeutRetirerRessourceDuCoursCourant(uint32_t ressource) {
  // No course is loaded here; the guard only makes sure that the tests leave the current course
  // where it was.
  TPositionGardee garde(TableCoursCourante());
  return PeutRetirerRessource(ressource);
}

bool PeutRetirerRessourceDuCours(uint32_t ressource, uint32_t cours) {
  TNetCours* t = TableCoursCourante();
  TPositionGardee garde(t);
  return ChargerArticle(t, cours) && PeutRetirerRessource(ressource);
}

// ------------------------------------------------------------ weeks, rooms

TypeDomaine GetSemainesRessourceDansCours(uint32_t ressource, uint32_t cours) {
  // Passing false leaves out the contents of a grouping, a choice that
  // GetDomaineRessourceDansCours gives to its caller.
  return SemainesDansCours(ressource, cours, false);
}

TypeDomaine GetDomaineRessourceDansCours(uint32_t ressource, uint32_t cours, bool groupe) {
  return SemainesDansCours(ressource, cours, groupe);
}

uint32_t GetNombreMaxSallesDuGroupe(uint32_t salle, const TypeDomaine& semaines) {
  const uint32_t cours = ArticleCourantDe(TableCoursCourante());
  if (!cours || !Ressource(salle)) return 0;
  std::vector<uint32_t> salles;
  ListerSallesDuGroupe(salle, salles);
  salles.push_back(salle);
  std::sort(salles.begin(), salles.end());
  // Indexed by week number, so entry 0 stays 0 and the maximum is 0 when no relation counts.
  uint32_t parSemaine[53] = {};
  const std::vector<uint32_t>& ecartees = Ecartees();
  ParcourirRelationsDuCours(
      TableRelationsCoursCourante(), cours, GenreSalle, [&](uint32_t a, const MemRelationCours& r) {
        if (r.GenreRessource != GenreSalle) return true;
        if (EstEcartee(ecartees, a) || !std::binary_search(salles.begin(), salles.end(), r.Ressource)) return false;
        // The peak matters, not the total: relations on weeks 1-2 and 3-4 give 1, on weeks 1-2 and
        // 2-3 they give 2.
        for (uint64_t bits = r.Semaines.Bits & semaines.Bits & kSemainesValides; bits; bits &= bits - 1)
          ++parSemaine[__builtin_ctzll(bits)];
        return false;
      });
  return *std::max_element(std::begin(parSemaine), std::end(parSemaine));
}

// ------------------------------------------------------- the editable domain

void CalculerDomaineModifiable(bool avecDisponibilites, const TypeDomaine& semaines, uint32_t nombreSalles,
                               TypeDomaine& resultat, uint32_t ecartee) {
  // Cleared before the early return, so a missing base or course answers with no week.
  resultat = {};
  TEtatDomaineModifiable* e = EtatDomaineModifiable();
  TNetCours* tableCours = TableCoursCourante();
  const uint32_t cours = ArticleCourantDe(tableCours);
  const TypeCoursMemoire* c = CoursLu(cours);
  if (!e || !c) return;
  // The list is put back at the end: ecartee is set aside for this call only, while relations the
  // caller had set aside stay in force throughout.
  const std::vector<uint32_t> gardees = e->RelationsEcartees;
  Ecarter(ecartee);
  e->SemainesDemandees = Valides(semaines.Bits);
  e->SemainesResultat = {};
  e->NombreSallesDemandees = nombreSalles;
  e->AvecDisponibilites = avecDisponibilites;
  const uint32_t ressource = ArticleCourantDe(TableRessourcesCourante());
  TCalculDomaine k;
  // When rooms are asked for, no resource counts as being changed, so EtapeRessource exempts no
  // relation and all attended weeks are refused.
  k.Changee = nombreSalles ? 0 : ressource;
  k.ChangeeEstGroupe = k.Changee && Genre(k.Changee) == GenreGroupe;
  if (k.ChangeeEstGroupe) {
    ListerMembresDeRegroupement(k.Changee, k.MembresChangee);
    // EtapeRessource searches the members with binary_search, which needs this order.
    std::sort(k.MembresChangee.begin(), k.MembresChangee.end());
  }
  k.Reste = e->SemainesDemandees;
  if (c->Parente != CoursPere) {
    EtapeCours(*e, k, ressource);
  } else {
    // A father is computed through its children, each made current in turn; the guard then brings
    // the father back.
    TPositionGardee garde(tableCours);
    for (uint32_t fils : TCours::GetCoursFils(cours))
      if (ChargerArticle(tableCours, fils)) EtapeCours(*e, k, ressource);
  }
  // Back to 0, the value that EtapeGroupeDeSalles reads as no rooms asked for.
  e->NombreSallesDemandees = 0;
  resultat = Valides(k.Cumul.Bits | k.Reste.Bits);
  e->RelationsEcartees = gardees;
}

void CalculerDomaineAffectableRessource(bool avecDisponibilites, const TypeDomaine& semaines, TypeDomaine& resultat) {
  // Asking for 0 rooms makes the current resource the one being changed, and article 0 sets no
  // relation aside.
  CalculerDomaineModifiable(avecDisponibilites, semaines, 0, resultat, 0);
}

// ------------------------------------------------------------ classification

void ClasserCoursPourModification(const std::vector<uint32_t>& liste, uint32_t ressource,
                                  const TypeDomaine& semaines, TClassementCours& classement, bool avecProtection,
                                  bool avecDisponibilites, bool intersection) {
  // An intersection has to start from all the weeks asked for and a union from none; the opposite
  // start would fix the result from the outset.
  classement.Semaines = intersection ? Valides(semaines.Bits) : TypeDomaine{};
  classement.Partiels.clear();
  classement.Complets.clear();
  classement.Traites = liste;
  TEtatDomaineModifiable* e = EtatDomaineModifiable();
  TNetCours* tableCours = TableCoursCourante();
  if (!e || !tableCours) return;
  const auto retirer = [&](uint32_t k) {
    auto& t = classement.Traites;
    t.erase(std::remove(t.begin(), t.end(), k), t.end());
  };
  const uint32_t courante = ArticleCourantDe(TableRessourcesCourante());
  const bool groupeMulti = EstRessourceGroupeMultiSalles(courante);
  TPositionGardee garde(tableCours);
  for (uint32_t k0 : liste) {
    // Relations set aside for one course must not affect the next. This also discards whatever the
    // caller had set aside.
    e->RelationsEcartees.clear();
    const TypeCoursMemoire* c0 = CoursLu(k0);
    // The load comes first in the condition because the protection test works on the current
    // course.
    if (!c0 || (avecProtection && (!ChargerArticle(tableCours, k0) || !PeutAjouterRessourceCourante()))) {
      retirer(k0);
      continue;
    }
    std::vector<uint32_t> examines{k0};
    // A father gives way to its children in Traites; they are added one by one as they are
    // examined.
    if (c0->Parente == CoursPere) {
      retirer(k0);
      examines = TCours::GetCoursFils(k0);
    }
    for (uint32_t k : examines) {
      const TypeCoursMemoire* lu = CoursLu(k);
      if (!lu) continue;
      const TypeCoursMemoire c = *lu;
      // A child may also stand in the list itself, so it is looked up first to avoid a duplicate.
      if (std::find(classement.Traites.begin(), classement.Traites.end(), k) == classement.Traites.end())
        classement.Traites.push_back(k);
      const bool filsMobile = c.Parente == CoursFils && c.Mobile;
      const TypeCoursMemoire* pere = filsMobile ? CoursLu(TCours::GetCoursPere(k)) : nullptr;
      // A mobile child follows its father's potential weeks; without a father's record its own are
      // used.
      const TypeDomaine souhaitees = pere ? pere->DomainePotentiel : c.DomainePotentiel;
      TypeDomaine aExaminer = Valides(semaines.Bits & souhaitees.Bits);
      if (ressource) {
        const uint32_t relation = PremiereRelation(k, ressource);
        if (!relation) {
          retirer(k);
          break;
        }
        const MemRelationCours* r = TableRelationsCoursCourante()->Adresse(relation);
        if (r && r->GenreRessource != GenreGroupe) aExaminer.Bits &= r->Semaines.Bits;
        // Set aside so that the computation below does not count the weeks of this relation as
        // attended or occupied.
        Ecarter(relation);
      }
      // The weeks on which the course is judged: a mobile child by its potential weeks even when
      // placed, another placed course by its actual weeks.
      const TypeDomaine effectives =
          Valides(filsMobile ? souhaitees.Bits : EstCoursPlace(c.Etat) ? c.DomaineCours.Bits : c.DomainePotentiel.Bits);
      const TypeDomaine suivies = GetSemainesRessourceDansCours(courante, k);
      const bool aucune = !DomainesSeRencontrent(suivies, effectives);
      // The resource already attends every week to examine, so there is nothing to add. A room
      // group goes on, since a course can take several of its rooms.
      if (!aucune && Inclus(aExaminer, suivies) && !groupeMulti) continue;
      const TypeDomaine restantes = Valides(aExaminer.Bits & ~suivies.Bits);
      TypeDomaine domaine;
      // CalculerDomaineModifiable takes no course argument and reads the current one, so k is
      // loaded first.
      if (!ChargerArticle(tableCours, k)) continue;
      CalculerDomaineModifiable(avecDisponibilites, restantes, 1, domaine);
      const bool rencontre = DomainesSeRencontrent(domaine, effectives);
      if (aucune) {
        // The resource is on none of the course's weeks yet. For effective weeks 1-4, a domain of
        // 1-6 makes the course complete and one of 1-2 makes it partial.
        if (restantes.EstVide() || rencontre)
          (Inclus(effectives, domaine) ? classement.Complets : classement.Partiels).push_back(k);
      } else if (rencontre) {
        // Attended on some of its weeks already, the course can only be partial.
        classement.Partiels.push_back(k);
      }
      // Courses skipped above do not reach this point, so one already fully attended does not
      // narrow an intersection.
      classement.Semaines.Bits = intersection ? classement.Semaines.Bits & domaine.Bits
                                              : (classement.Semaines.Bits | domaine.Bits) & kSemainesValides;
    }
  }
  e->RelationsEcartees.clear();
}

// ------------------------------------------------------------------ limits

bool EstModificationRessourceLimitee(const TypeDomaine& semaines) {
  const uint32_t cours = ArticleCourantDe(TableCoursCourante());
  const uint32_t ressource = ArticleCourantDe(TableRessourcesCourante());
  const uint8_t genre = Genre(ressource);
  if (!cours || genre == 0xFF) return false;
  if (genre != GenreGroupe) {
    // Relations set aside are left out of this test, because SemainesPaire ignores them.
    const bool dedans = DomainesSeRencontrent(SemainesPaire(ressource, cours), semaines);
    return !(dedans && TRelationCours::CompterRelationsHorsGroupes() < 2);
  }
  if (!PremiereRelation(cours, ressource)) return false;
  std::vector<uint32_t> membres;
  ListerMembresDeRegroupement(ressource, membres);
  std::sort(membres.begin(), membres.end());
  bool limitee = false;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0, [&](uint32_t, const MemRelationCours& r) {
    if (r.Ressource == ressource) return false;
    // One relation settles the answer and ends the walk: a resource that is not a class, TD group
    // or option of the grouping, or weeks beyond those given, as 6-8 for a relation on 1-8 and
    // weeks 1-5.
    limitee = !EstClasseTDOuOption(Genre(r.Ressource)) ||
              !std::binary_search(membres.begin(), membres.end(), r.Ressource) ||
              (r.Semaines.Bits & ~semaines.Bits & kSemainesValides) != 0;
    return limitee;
  });
  return limitee;
}

// Tells whether the current course would still have a relation holding a valid week once the
// current resource is taken off the weeks given; without a current course the answer is true.
bool TesterRetraitRessource(const TypeDomaine& semaines) {
  const uint32_t cours = ArticleCourantDe(TableCoursCourante());
  const uint32_t ressource = ArticleCourantDe(TableRessourcesCourante());
  if (!cours) return true;
  const bool groupe = Genre(ressource) == GenreGroupe;
  bool reste = false;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0, [&](uint32_t, const MemRelationCours& r) {
    uint64_t bits = r.Semaines.Bits & kSemainesValides;
    // Taking weeks 1-3 off a relation on 1-5 leaves 4-5, which is enough for true. A grouping's
    // own relation counts for nothing, whatever its weeks.
    if (r.Ressource == ressource) bits = groupe ? 0 : bits & ~semaines.Bits;
    // The first relation that keeps a week ends the walk, and a course without relations gives
    // false.
    reste = bits != 0;
    return reste;
  });
  return reste;
}

}  // namespace tq

/*
 * Marks what holds each place of the week for the current resource. Availability blocks and wishes
 * are painted first, as flags with value 0, then the courses add their value and keep the flags; a
 * block rewrites the whole word, so the reverse order would lose the courses. The weekly form has
 * walk routines that find their target through OccupationCourante(), while the folded form writes
 * into the caller's array and borrows the weekly one for a room group. The remaining code turns
 * course availabilities into a bit set and back, and opens and processes the list of received
 * courses.
 */
#include "model/walks/occupations.h"

#include <algorithm>

#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

void TLiberationOccupationHebdomadaire::operator()(TypeOccupationHebdomadaire* occupation) const {
  delete occupation;
}

namespace {

// Compares by exclusive or, masked to the valid weeks, so two domains that differ only in bits
// outside those weeks count as equal.
bool Egaux(const TypeDomaine& a, const TypeDomaine& b) { return ((a.Bits ^ b.Bits) & kSemainesValides) == 0; }

// A zero or negative count from the grid becomes 0, which gives empty arrays that every loop over
// places leaves at once, instead of a huge size after the cast.
size_t PlacesGrille() {
  const int32_t n = NombrePlacesParSemaine();
  return n > 0 ? static_cast<size_t>(n) : 0;
}

// The places [premiere, premiere + duree) of a course within an array of
// places: false when none of them is in it.
bool PlagesCours(uint32_t place, uint32_t duree, size_t places, size_t& debut, size_t& fin) {
  // The sum is made in 64 bits so that a large place or duration cannot wrap. With 10 places, a
  // course at place 8 of duration 4 gives [8, 10): the part past the week is cut off.
  if (duree == 0 || place >= places) return false;
  debut = place;
  fin = static_cast<size_t>(std::min<uint64_t>(uint64_t{place} + duree, places));
  return true;
}

// An availability block's places within an array of places.
bool PlagesDisponibilite(const TypeDisponibiliteMemoire& d, size_t places, size_t& debut, size_t& fin) {
  // The block's last place is inclusive while fin is exclusive, hence the + 1: places 3 to 5 give
  // [3, 6). A block that starts beyond the array is refused, and one that only ends beyond it is
  // cut.
  int32_t premiere = 0, derniere = 0;
  if (!PlagePlacesDisponibilite(d, premiere, derniere) || premiere < 0 || derniere < premiere) return false;
  if (static_cast<size_t>(premiere) >= places) return false;
  debut = static_cast<size_t>(premiere);
  fin = std::min(static_cast<size_t>(derniere) + 1, places);
  return true;
}

// Changes the value of a word and keeps its four flags. A value wider than the mask loses its high
// bits in EncoderOccupation, so it cannot spill into the flags.
uint32_t Reencoder(uint32_t mot, uint32_t valeur) {
  TypeDrapeauxOccupation d;
  uint32_t ancienne = 0;
  DecoderOccupation(mot, ancienne, d);
  EncoderOccupation(d, valeur, mot);
  return mot;
}

const TypeRessourceMemoire* RessourceCouranteExistante() {
  TNetRessource* t = TableRessourcesCourante();
  return t && t->GetXi() ? RessourceExistante(t, XiArticleCourant(t->GetXi())) : nullptr;
}

bool EstGroupeMultiSalles(const TypeRessourceMemoire* r) { return r && TSalle::EstGroupeDeSalles(*r); }

// None unless an article is current. The result points at the table's loaded record, so it must be
// used before the cursor moves.
const TypeDisponibiliteMemoire* DisponibiliteRessourceCourante() {
  TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante();
  return t && t->GetXi() && XiArticleCourant(t->GetXi()) ? static_cast<const TypeDisponibiliteMemoire*>(t->GetXi())
                                                          : nullptr;
}

// Both genres write A in the week's words (their flags say nothing of the
// genre there); the aggregate of a room group tells them apart.
bool AjouterBlocOccupation(void* donnees, TypeGenreDisponibilite genre) {
  TypeOccupationHebdomadaire* o = OccupationCourante();
  const TypeDisponibiliteMemoire* d = DisponibiliteRessourceCourante();
  if (!o || !d) return false;
  const bool groupe = donnees && *static_cast<const bool*>(donnees);
  const TypeDomaine s = InterDomaines(d->Semaines, o->Domaine);
  // True when the block holds on every week of the occupation's domain, which is the condition for
  // B here and for B or D in the aggregate.
  const bool couvre = Egaux(s, o->Domaine);
  size_t debut = 0, fin = 0;
  if (s.EstVide() || !PlagesDisponibilite(*d, static_cast<size_t>(o->NombrePlaces()), debut, fin)) return false;
  uint32_t mot = 0;
  EncoderOccupation({.A = true, .B = couvre}, 0, mot);
  // The whole word is replaced on each of these weeks, flags and value alike, so the last block or
  // wish painted on a place decides its flags there.
  PourChaqueSemaineValide(s,
                          [&](int w) { std::fill(o->Semaines[w].begin() + debut, o->Semaines[w].begin() + fin, mot); });
  // False lets the walk go on to the next block. Without a room group the aggregate at index 0 is
  // left alone.
  if (!groupe) return false;
  // In the aggregate the flags build up instead of being replaced: B or D stays once a single
  // block covers the domain. Two blocks that each cover half of it set A but leave B false, since
  // each is judged alone.
  for (size_t p = debut; p < fin; ++p) {
    uint32_t valeur = 0;
    TypeDrapeauxOccupation f;
    DecoderOccupation(o->Semaines[0][p], valeur, f);
    if (genre == GRDisponibilite) {
      f.B = f.B || couvre;
      f.A = true;
    } else {
      f.D = f.D || couvre;
      f.C = true;
    }
    EncoderOccupation(f, valeur, o->Semaines[0][p]);
  }
  return false;
}

bool AjouterDisponibiliteOccupation(void* donnees) { return AjouterBlocOccupation(donnees, GRDisponibilite); }
bool AjouterVoeuOccupation(void* donnees) { return AjouterBlocOccupation(donnees, GRVoeu); }

// The courses of the current resource onto per-place values of a folded
// occupation: the course, or the mask when another course holds the place.
struct TOccupationRepliee {
  // Borrowed from the caller, whose array must outlive the walk.
  TTableauOccupations* Mots = nullptr;
  TypeDomaine Domaine{};
};

bool AjouterCoursOccupationRessource(void* donnees) {
  auto* r = static_cast<TOccupationRepliee*>(donnees);
  TNetCours* tableCours = TableCoursCourante();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  if (!tableCours || !relations || !tableCours->GetXi() || !relations->GetXi()) return false;
  const TypeCoursMemoire* c = tableCours->Courant();
  const uint32_t cours = XiArticleCourant(tableCours->GetXi());
  // A father course is left out, as is one whose state is not a placed one.
  if (!cours || c->Parente == CoursPere || !EstCoursPlace(c->Etat)) return false;
  // The result is folded over the weeks, so one week common to the relation, the course and the
  // domain is enough to hold the place.
  if (InterDomaines(InterDomaines(relations->Courant()->Semaines, c->DomaineCours), r->Domaine).EstVide()) return false;
  size_t debut = 0, fin = 0;
  if (!PlagesCours(c->Place, c->Duree, r->Mots->size(), debut, fin)) return false;
  for (size_t p = debut; p < fin; ++p) {
    uint32_t& mot = (*r->Mots)[p];
    // A free place takes the course, the same course met again through another relation changes
    // nothing, and a different one turns the value into the mask, which then stays. Courses 12,
    // 12, 30 on one place give 12, 12, then 0x03FFFFFF.
    const uint32_t valeur = mot & kMasqueValeurOccupation;
    if (valeur == 0) mot = Reencoder(mot, cours);
    else if (valeur != cours) mot = Reencoder(mot, kMasqueValeurOccupation);
  }
  return false;
}

// The walk of the place set of a course's availabilities.
bool InclureDisponibiliteCours(void* donnees) {
  auto* places = static_cast<TypeOccupation*>(donnees);
  TNetDisponibiliteCours* t = TableDisponibilitesCoursCourante();
  if (!t || !t->GetXi() || !XiArticleCourant(t->GetXi())) return false;
  const auto* d = static_cast<const TypeDisponibiliteMemoire*>(t->GetXi());
  size_t debut = 0, fin = 0;
  // The limit is the number of bits the set really has, not the grid's place count, so no bit is
  // set past its last word.
  if (!PlagesDisponibilite(*d, places->size() * 32, debut, fin)) return false;
  for (size_t p = debut; p < fin; ++p) TMethodesBitSet::Inclure(static_cast<uint16_t>(p), *places);
  return false;
}

}  // namespace

// ---------------------------------------------------------------- the word

void EncoderOccupation(const TypeDrapeauxOccupation& d, uint32_t valeur, uint32_t& mot) {
  // The word is rebuilt from nothing, so its former content never matters. B without A, or D
  // without C, is dropped here; value 5 with A and B gives 0x60000005.
  mot = valeur & kMasqueValeurOccupation;
  if (d.A) mot |= kBitOccupationA;
  if (d.A && d.B) mot |= kBitOccupationB;
  if (d.C) mot |= kBitOccupationC;
  if (d.C && d.D) mot |= kBitOccupationD;
}

// Applies the same dependence as the encoding: a word holding bit 29 without bit 30 reads as B
// false.
void DecoderOccupation(uint32_t mot, uint32_t& valeur, TypeDrapeauxOccupation& d) {
  valeur = mot & kMasqueValeurOccupation;
  d.A = (mot & kBitOccupationA) != 0;
  d.B = d.A && (mot & kBitOccupationB) != 0;
  d.C = (mot & kBitOccupationC) != 0;
  d.D = d.C && (mot & kBitOccupationD) != 0;
}

// ------------------------------------------------------------- the arrays

std::unique_ptr<TTableauOccupations> AllouerOccupations() {
  return std::make_unique<TTableauOccupations>(PlacesGrille(), 0u);
}

void LibererOccupations(std::unique_ptr<TTableauOccupations>& occupations) { occupations.reset(); }

void ViderOccupations(TTableauOccupations* occupations) {
  if (occupations) std::fill(occupations->begin(), occupations->end(), 0u);
}

void CopierOccupations(const TTableauOccupations& source, TTableauOccupations& destination) {
  destination = source;
}

TOccupationHebdomadairePtr CreerOccupationHebdomadaire(const TypeDomaine& domaine) {
  TOccupationHebdomadairePtr o(new TypeOccupationHebdomadaire);
  o->Domaine = domaine;
  // All 53 arrays get the same size, which must remain so: NombrePlaces() looks only at index 0
  // and the loops use its answer for every week.
  for (TTableauOccupations& t : o->Semaines) t.assign(PlacesGrille(), 0u);
  return o;
}

void LibererOccupationHebdomadaire(TOccupationHebdomadairePtr& occupation) { occupation.reset(); }

void ViderOccupationHebdomadaire(TypeOccupationHebdomadaire& occupation) {
  for (TTableauOccupations& t : occupation.Semaines) std::fill(t.begin(), t.end(), 0u);
}

// When the arrays are reused the former domain stays in place, so a caller wanting another one has
// to set it afterwards.
void PreparerOccupationHebdomadaire(TOccupationHebdomadairePtr& occupation) {
  // Made again when the grid changed since: its arrays keep their size.
  if (occupation && static_cast<size_t>(occupation->NombrePlaces()) == PlacesGrille())
    ViderOccupationHebdomadaire(*occupation);
  else
    occupation = CreerOccupationHebdomadaire(TypeDomaine{kSemainesValides});
}

// The base's context keeps ownership. The pointer is no longer good once the occupation is
// released or made again for another grid size.
TypeOccupationHebdomadaire* OccupationCourante() {
  TSupNetBase* base = GetBaseCourante();
  return base ? base->Contexte().OccupationCourante().get() : nullptr;
}

void LibererOccupationCourante() {
  if (TSupNetBase* base = GetBaseCourante()) base->Contexte().OccupationCourante().reset();
}

// ------------------------------------------------------- the computations

void CalculerOccupationRessourceCourante(bool avecDisponibilites, const TypeDomaine& domaine,
                                         const std::function<void()>& routine) {
  TSupNetBase* base = GetBaseCourante();
  if (!base) return;
  TOccupationHebdomadairePtr& o = base->Contexte().OccupationCourante();
  PreparerOccupationHebdomadaire(o);
  // Set before the walks, because the routines cut their weeks with the occupation's own domain,
  // not with the argument.
  o->Domaine = domaine;
  // Also serves as the data of the walk routines: they receive its address and read true as "fill
  // the aggregate" for blocks and "count" for courses.
  bool groupe = EstGroupeMultiSalles(RessourceCouranteExistante());
  if (avecDisponibilites) {
    PourChaqueDisponibilite(&AjouterDisponibiliteOccupation, &groupe, GRDisponibilite, false, domaine);
    PourChaqueDisponibilite(&AjouterVoeuOccupation, &groupe, GRVoeu, false, domaine);
  }
  if (routine) {
    // The given routine takes the place of the course walk, and finds the blocks and wishes
    // already painted.
    routine();
  } else if (groupe) {
    // Relations are asked for one by one because AjouterCoursOccupation reads the weeks of the
    // loaded relation. In a merged run only the last relation is loaded, and the weeks of the
    // others would be lost.
    PourChaqueSalleDuCoursCourant(TMethodeRoutine(&AjouterCoursOccupation), &groupe, true, false, false, domaine);
  } else {
    PourChaqueCoursDeRessourceMethode(TMethodeRoutine(&AjouterCoursOccupation), &groupe, true, false, false, domaine);
  }
  // Has to come after the courses, since it takes the maximum of the finished weekly counts.
  if (groupe) CumulerOccupationGroupeDeSalles();
}

bool AjouterCoursOccupation(void* donnees) {
  TypeOccupationHebdomadaire* o = OccupationCourante();
  TNetCours* tableCours = TableCoursCourante();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  if (!o || !tableCours || !relations || !tableCours->GetXi() || !relations->GetXi()) return false;
  const uint32_t cours = XiArticleCourant(tableCours->GetXi());
  const TypeCoursMemoire* c = tableCours->Courant();
  if (!cours || !XiArticleCourant(relations->GetXi()) || c->Parente == CoursPere || c->Local) return false;
  const bool compter = donnees && *static_cast<const bool*>(donnees);
  // A week counts only when the relation, the course and the occupation all have it. An unplaced
  // course needs no test of its state if its place lies outside the array, as PlagesCours then
  // refuses it.
  const TypeDomaine s = InterDomaines(InterDomaines(relations->Courant()->Semaines, c->DomaineCours), o->Domaine);
  size_t debut = 0, fin = 0;
  if (s.EstVide() || !PlagesCours(c->Place, c->Duree, static_cast<size_t>(o->NombrePlaces()), debut, fin))
    return false;
  // When counting, two courses on one place in the same week take its value from 0 to 1 to 2.
  // Otherwise the articles 12 then 30 leave 30, the last written.
  PourChaqueSemaineValide(s, [&](int w) {
    TTableauOccupations& t = o->Semaines[w];
    for (size_t p = debut; p < fin; ++p)
      t[p] = Reencoder(t[p], compter ? (t[p] & kMasqueValeurOccupation) + 1 : cours);
  });
  return false;
}

void CumulerOccupationGroupeDeSalles() {
  TypeOccupationHebdomadaire* o = OccupationCourante();
  if (!o) return;
  TTableauOccupations& agregat = o->Semaines[0];
  for (size_t p = 0; p < agregat.size(); ++p) {
    // The largest weekly count is kept, not the sum: 2, 3 and 1 courses in three weeks give 3. An
    // empty domain leaves 0.
    uint32_t plus = 0;
    PourChaqueSemaineValide(o->Domaine,
                            [&](int w) { plus = std::max(plus, o->Semaines[w][p] & kMasqueValeurOccupation); });
    agregat[p] = Reencoder(agregat[p], plus);
  }
}

void CalculerOccupationRessource(const TypeDomaine& domaine, TTableauOccupations& occupations) {
  // Done before the early returns, so that the caller gets a zeroed array of the grid's size even
  // without a base or a resource.
  occupations.assign(PlacesGrille(), 0u);
  TSupNetBase* base = GetBaseCourante();
  const TypeRessourceMemoire* r = RessourceCouranteExistante();
  if (!base || !r) return;
  if (EstGroupeMultiSalles(r)) {
    // The current resource's weekly occupation is kept aside meanwhile.
    TOccupationHebdomadairePtr gardee = std::move(base->Contexte().OccupationCourante());
    // The context's slot has just been emptied by the move, so this call builds a new occupation
    // instead of clearing the one set aside.
    CalculerOccupationRessourceCourante(true, domaine);
    CopierOccupations(base->Contexte().OccupationCourante()->Semaines[0], occupations);
    // Putting the kept occupation back also frees the temporary one, so its aggregate has to be
    // copied out before this.
    base->Contexte().OccupationCourante() = std::move(gardee);
    return;
  }
  const size_t places = occupations.size();
  // Per place, the weeks of the blocks (U) and of the wishes (V) within D.
  TTableauDomaine blocs(static_cast<int32_t>(places)), voeux(static_cast<int32_t>(places));
  struct TBlocs {
    TTableauDomaine* Domaines;
    TypeDomaine D;
  };
  // Captures nothing and gets all it needs through donnees, as the walk's other routines do.
  const auto unir = [](void* donnees) {
    auto* b = static_cast<TBlocs*>(donnees);
    const TypeDisponibiliteMemoire* d = DisponibiliteRessourceCourante();
    size_t debut = 0, fin = 0;
    if (!d || !PlagesDisponibilite(*d, static_cast<size_t>(b->Domaines->Nombre()), debut, fin)) return false;
    const TypeDomaine s = InterDomaines(d->Semaines, b->D);
    for (size_t p = debut; p < fin; ++p) {
      const auto i = static_cast<int32_t>(p);
      // Weeks are united per place before being compared with the domain, so several blocks can
      // cover it together: over weeks 1 to 52, one block on 1 to 26 and another on 27 to 52 give
      // B.
      b->Domaines->SetDomaine(i, TypeDomaine{b->Domaines->GetDomaine(i).Bits | s.Bits});
    }
    return false;
  };
  TBlocs u{&blocs, domaine}, v{&voeux, domaine};
  PourChaqueDisponibilite(unir, &u, GRDisponibilite, false, domaine);
  PourChaqueDisponibilite(unir, &v, GRVoeu, false, domaine);
  for (size_t p = 0; p < places; ++p) {
    const auto i = static_cast<int32_t>(p);
    const TypeDomaine a = SemainesValides(blocs.GetDomaine(i));
    // Weeks already held by a block are taken out of the wishes, so D requires wishes on the whole
    // domain and no block there. With an empty domain the comparisons hold, but A and C are false
    // and the encoding drops B and D.
    const TypeDomaine c{voeux.GetDomaine(i).Bits & ~a.Bits & kSemainesValides};
    EncoderOccupation({.A = !a.EstVide(), .B = Egaux(a, domaine), .C = !c.EstVide(), .D = Egaux(c, domaine)}, 0,
                      occupations[p]);
  }
  // The courses come last because EncoderOccupation has just reset each word to value 0; they
  // change that value and keep the flags.
  TOccupationRepliee repliee{&occupations, domaine};
  PourChaqueCoursDeRessourceMethode(TMethodeRoutine(&AjouterCoursOccupationRessource), &repliee, false, false, false,
                                    domaine);
}

// ------------------------------------------------------------- place sets

void InitialiserOccupations(TypeOccupation& places) {
  const int32_t mots = NombreMotsPlaces();
  places.assign(mots > 0 ? static_cast<size_t>(mots) : 0, 0u);
}

void FinaliserOccupations(TypeOccupation& places) {
  places.clear();
  places.shrink_to_fit();
}

void EffacerOccupations(TypeOccupation& places) { InitialiserOccupations(places); }

void LireDisponibilitesCours(TypeOccupation& places, TypeGenreDisponibilite genre) {
  EffacerOccupations(places);
  PourChaqueDisponibiliteCours(&InclureDisponibiliteCours, &places, genre, TypeDomaine{kSemainesValides}, false);
}

bool EcrireDisponibilitesCours(const TypeOccupation& places, TypeGenreDisponibilite genre,
                               const TypeDomaine& semaines) {
  TNetCours* tableCours = TableCoursCourante();
  // The article is noted once, and each service call below names the course by it instead of
  // relying on the cursor.
  const uint32_t cours = tableCours && tableCours->GetXi() ? XiArticleCourant(tableCours->GetXi()) : 0;
  const int32_t derniere = DernierePlaceSemaine();
  const TypeDomaine d = SemainesValides(semaines);
  // Weeks outside the valid range are dropped first, so a set with no valid week left is treated
  // as every week.
  const bool toutes = d.EstVide() || Egaux(d, TypeDomaine{kSemainesValides});
  if (toutes ? !SupprimerDisponibilitesCoursDuGenreParService(cours, genre)
             : !EnleverDisponibiliteCoursParService(cours, 0, derniere, genre, d))
    return false;
  const TypeDomaine semainesRuns = toutes ? TypeDomaine{kSemainesValides} : d;
  const auto contient = [&](int32_t p) {
    // The set takes 16-bit places; without the test a larger place would wrap round and read the
    // bit of a low one.
    return p <= 0xFFFF && TMethodesBitSet::Contient(static_cast<uint16_t>(p), places);
  };
  for (int32_t p = 0; p <= derniere; ++p) {
    if (!contient(p)) continue;
    // The inner loop leaves p on the last place of the run and the outer one steps past it. The
    // set {2, 3, 4, 7} gives the runs 2 to 4 and 7 to 7.
    int32_t premiere = p;
    while (p + 1 <= derniere && contient(p + 1)) ++p;
    int32_t fin = p;
    // Works on copies of the bounds, so the scan resumes after the original run. A run for which
    // the adjustment answers false is skipped without failing the whole.
    if (!AjusterPlagePlacesJoursOuvres(premiere, fin)) continue;
    if (!AjouterDisponibiliteCoursParService(cours, premiere, fin, genre, semainesRuns)) return false;
  }
  return true;
}

// ------------------------------------------------------- received courses

void InitialiserCoursRecus(TSupNetBase* base) {
  if (base) base->Contexte().CoursRecus().clear();
}

void OuvrirListeObjetsRequete() { InitialiserCoursRecus(GetBaseCourante()); }

void TraiterListeObjetsRequete() { TraiterCoursRecus(GetBaseCourante()); }

}  // namespace tq

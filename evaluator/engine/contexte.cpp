/*
 * Gathers what the evaluation of one course needs before constraints look at places: where courses
 * sit on the grid, which relations and resources the course uses, and which other placements share
 * them. A master answers for placements by laying temporary changes over the course record; the
 * course context owns that master and loads the course's relations when constructed.
 * ConstruireCousins then asks the master for placements, turns them into cousins and files them in
 * the manager's lists. It reads the Requise flags, so these must be set between construction and
 * that call. Occupation is held per course as rectangles of starts and queried by place.
 */
#include "evaluator/engine/contexte.h"

#include <algorithm>

#include "model/entities/protection_cours.h"
#include "model/walks/ressources_associees.h"

namespace tq {

namespace {

// Week sets are bit masks: 0b1110 less 0b0110 leaves 0b1000. The last mask drops bits of a that
// are not valid weeks.
TypeDomaine SemainesSauf(const TypeDomaine& a, const TypeDomaine& b) { return TypeDomaine{a.Bits & ~b.Bits & kSemainesValides}; }
TypeDomaine SemainesUnies(const TypeDomaine& a, const TypeDomaine& b) { return TypeDomaine{(a.Bits | b.Bits) & kSemainesValides}; }

// The resource, its group and the courses that meet it.
inline constexpr uint8_t kModeRessourcesCousins = 7;

}  // namespace

// ------------------------------------------------------------ temporaries

void TPlacementsTemporaires::AjouterSemaines(uint32_t cours, int32_t indice, const TypeDomaine& semaines) {
  const TypeDomaine s{semaines.Bits & kSemainesValides};
  // Leaving before operator[] keeps an empty request from creating a list for the course.
  if (s.EstVide()) return;
  TEntrees& e = parCours_[cours];
  // The unsigned cast turns kIndiceRetire (-1) into 0xFFFFFFFF, so withdrawn weeks sort after
  // every grid index. The binary search relies on this same order.
  const uint32_t cle = static_cast<uint32_t>(indice);
  auto it = std::lower_bound(e.begin(), e.end(), cle, [](const auto& x, uint32_t c) { return x.first < c; });
  // An index already present gains the weeks, so each index appears once per course.
  if (it != e.end() && it->first == cle) it->second.Bits |= s.Bits;
  else e.insert(it, {cle, s});
}

// Takes the weeks from every index of the course. Entries left empty go, but the course keeps its
// key, so Entrees may then return an empty list instead of null.
void TPlacementsTemporaires::RetirerSemaines(uint32_t cours, const TypeDomaine& semaines) {
  auto it = parCours_.find(cours);
  if (it == parCours_.end()) return;
  TEntrees& e = it->second;
  for (auto& [indice, d] : e) d = SemainesSauf(d, semaines);
  std::erase_if(e, [](const auto& x) { return x.second.EstVide(); });
}

const TPlacementsTemporaires::TEntrees* TPlacementsTemporaires::Entrees(uint32_t cours) const {
  auto it = parCours_.find(cours);
  return it == parCours_.end() ? nullptr : &it->second;
}

// ------------------------------------------------------------ master

TContexteMaster::TContexteMaster(int32_t jours, const TypeDomaine& domaine, int32_t heuresParJour)
    : Domaine(domaine), grille_(RectangleGrille(jours, heuresParJour)) {
  RectanglePlaces = grille_;
}

// Passing null runs the ownership test there: an object made by AjouterPlacementsTemporaires is
// deleted, a caller's object is left alone.
TContexteMaster::~TContexteMaster() { SetPlacementsTemporaires(nullptr); }

void TContexteMaster::RestreindreAPlace(int32_t indice) {
  const TypePlace p = GetPlace(indice);
  RectanglePlaces = EstPlaceNulle(p) ? RectangleVide() : RectangleDe(p, p);
}

TypeRectanglePlaces TContexteMaster::RectangleDebuts(int32_t duree) const {
  TypeRectanglePlaces r = RectanglePlaces;
  // The last start comes from the end of the grid's day, not from RectanglePlaces: with a last
  // hour of 9 and a duration of 3, it is 9 - 3 + 1 = 7, covering 7, 8 and 9. The 64-bit sum keeps
  // extreme durations from overflowing.
  const int64_t dernier = int64_t(grille_.Derniere.Heure) - duree + 1;
  if (dernier < r.Derniere.Heure) {
    if (dernier < r.Premiere.Heure) return RectangleVide();
    r.Derniere.Heure = static_cast<int32_t>(dernier);
    // Hauteur is stored beside the two corners and must follow when one moves.
    r.Hauteur = r.Derniere.Heure - r.Premiere.Heure + 1;
  }
  return r;
}

void TContexteMaster::SetPlacementsTemporaires(TPlacementsTemporaires* placements) {
  if (proprietaire_) delete placements_;
  placements_ = placements;
  proprietaire_ = false;
}

void TContexteMaster::AjouterPlacementsTemporaires(const std::vector<uint32_t>& cours, const TypeDomaine& semaines) {
  if (cours.empty() || semaines.EstVide()) return;
  if (!placements_ || !proprietaire_) {
    // Someone else's object is left to them: ours starts empty.
    SetPlacementsTemporaires(new TPlacementsTemporaires);
    // Must follow SetPlacementsTemporaires, which resets the flag. With it set, later calls add to
    // this object and the destructor frees it.
    proprietaire_ = true;
  }
  for (uint32_t c : cours) {
    // The weeks leave every other index first; otherwise a course would be both placed and
    // withdrawn in the same week.
    placements_->RetirerSemaines(c, semaines);
    placements_->AjouterSemaines(c, kIndiceRetire, semaines);
  }
}

void TContexteMaster::GetPlacements(uint32_t cours, const TypeDomaine& semaines,
                                    std::vector<TypePlacementCours>& liste, TypeDomaine& nonPlaces) const {
  TypeCoursMemoire c;
  TCours::Lire(cours, c);
  GetPlacementsCours(cours, c, semaines, liste, nonPlaces);
}

void TContexteMasterTQ::GetPlacementsCours(uint32_t cours, const TypeCoursMemoire& c, const TypeDomaine& semaines,
                                           std::vector<TypePlacementCours>& liste, TypeDomaine& nonPlaces) const {
  // Temporary entries win over the record week by week. For a course recorded in weeks 1 to 4,
  // with week 2 moved and week 3 withdrawn, the list gets the new index for week 2, then the
  // recorded place for weeks 1 and 4, and nonPlaces gets week 3. Temporary entries keep all their
  // weeks, even outside semaines, so callers must intersect them.
  liste.clear();
  TypeDomaine retires, temporaires;
  if (const TPlacementsTemporaires* t = PlacementsTemporaires())
    if (const auto* e = t->Entrees(cours))
      for (const auto& [indice, d] : *e) {
        temporaires = SemainesUnies(temporaires, d);
        if (static_cast<int32_t>(indice) == kIndiceRetire) retires = SemainesUnies(retires, d);
        else liste.push_back({static_cast<int32_t>(indice), d, 0});
      }
  // Without a placed state the record's Place is not used; only temporary placements can be in the
  // list.
  if (!EstEtatPlace(c.Etat)) {
    nonPlaces = InterDomaines(semaines, c.DomainePotentiel);
    return;
  }
  nonPlaces = InterDomaines(semaines, retires);
  const TypeDomaine d = InterDomaines(SemainesSauf(c.DomaineCours, temporaires), semaines);
  if (!d.EstVide()) liste.push_back({static_cast<int32_t>(c.Place), d, 0});
}

// ------------------------------------------------------------ cousins

void TCousinageTQ::Terminer() {
  // Bit 1 is the same resource, bit 2 a common room group, bit 4 not placed. Two courses in one
  // room of a group give 3. The value is computed once, so a field changed afterwards needs
  // another call.
  drapeaux_ = (GroupeCommun ? 2u : 0u) | (MemeRessource ? 1u : 0u) | (EstEtatPlace(Etat) ? 0u : 4u);
}

TGestionCousinages::TGestionCousinages(std::pmr::memory_resource* arene)
    : listes_{std::pmr::vector<const TCousinageTQ*>(arene), std::pmr::vector<const TCousinageTQ*>(arene),
              std::pmr::vector<const TCousinageTQ*>(arene), std::pmr::vector<const TCousinageTQ*>(arene),
              std::pmr::vector<const TCousinageTQ*>(arene), std::pmr::vector<const TCousinageTQ*>(arene),
              std::pmr::vector<const TCousinageTQ*>(arene), std::pmr::vector<const TCousinageTQ*>(arene),
              std::pmr::vector<const TCousinageTQ*>(arene)} {}

// Only the pointers go; the cousins themselves stay in the context's store.
void TGestionCousinages::Vider() {
  nombre_ = 0;
  for (auto& l : listes_) l.clear();
}

// Lists are laid out as type * 3 + kind: a type 1 cousin with flags 3 goes into lists 3 and 4, yet
// adds only one to nombre_. Flags are read as stored, so Terminer must have run.
void TGestionCousinages::Ajouter(const TCousinageTQ* cousin, int type) {
  const uint32_t drapeaux = cousin->Drapeaux();
  if (type != kCousinsEnPlus && cousin->Domaine.EstVide()) return;
  if (type != kCousinsARetirer && (drapeaux & 4)) return;
  ++nombre_;
  if (drapeaux & 1) listes_[type * 3].push_back(cousin);
  if (drapeaux & 2) listes_[type * 3 + 1].push_back(cousin);
}

// ------------------------------------------------------------ contexts

TContexteEval::TContexteEval(std::unique_ptr<TContexteMaster> master, int32_t duree, uint32_t cours)
    : Cours(cours),
      RectangleDebuts(master->RectangleDebuts(duree)),
      Domaine(master->Domaine),
      Duree(duree),
      master_(std::move(master)) {}

namespace {

// Intersects two rectangles by taking the larger first corner and the smaller last corner. Hours 2
// to 12 against a grid of 0 to 9 give 2 to 9; corners that cross mean no overlap.
TypeRectanglePlaces RectangleDansGrille(const TypeRectanglePlaces& r, const TypeRectanglePlaces& g) {
  if (EstRectangleVide(r) || EstRectangleVide(g)) return RectangleVide();
  const TypePlace a{std::max(r.Premiere.Jour, g.Premiere.Jour), std::max(r.Premiere.Heure, g.Premiere.Heure)};
  const TypePlace b{std::min(r.Derniere.Jour, g.Derniere.Jour), std::min(r.Derniere.Heure, g.Derniere.Heure)};
  return b.Jour < a.Jour || b.Heure < a.Heure ? RectangleVide() : RectangleDe(a, b);
}

}  // namespace

void TContexteEval::EnregistrerOccupation(const TypePlace& p, uint32_t cours, const TypeDomaine& semaines) {
  EnregistrerOccupationDebuts(RectangleDe(p, p), cours, semaines);
}

void TContexteEval::EnregistrerOccupationDebuts(const TypeRectanglePlaces& debuts, uint32_t cours,
                                                const TypeDomaine& semaines) {
  const TypeRectanglePlaces r = RectangleDansGrille(debuts, GetRectangleGrille());
  if (EstRectangleVide(r)) return;
  occupation_[cours].push_back({r, semaines});
  // The cached place list is now out of date. A span obtained earlier from PlacesOccupation for
  // this course must not be used after this.
  placesOccupation_.erase(cours);
}

std::span<const TypePlace> TContexteEval::PlacesOccupation(uint32_t cours) const {
  auto o = occupation_.find(cours);
  if (o == occupation_.end()) return {};
  // The first call after a recording fills the cache, so this const method does write. Spans of
  // other courses stay valid, since map nodes do not move when the table grows.
  auto [it, nouveau] = placesOccupation_.try_emplace(cours);
  if (nouveau) {
    std::pmr::vector<TypePlace>& places = it->second;
    for (const TPlacementOccupation& po : o->second) {
      TypeIterateurPlaces i;
      i.Initialiser(po.Debuts);
      for (TypePlace p; i.Suivant(p);)
        if (std::find(places.begin(), places.end(), p) == places.end()) places.push_back(p);
    }
  }
  return it->second;
}

TypeDomaine TContexteEval::GetDomaineOccupation(const TypePlace& p, uint32_t cours) const {
  auto o = occupation_.find(cours);
  if (o == occupation_.end()) return {};
  TypeDomaine d;
  for (const TPlacementOccupation& po : o->second)
    if (RectangleContient(po.Debuts, p)) d.Bits |= po.Semaines.Bits;
  return d;
}

void TContexteEval::GetOccupationPlace(const TypePlace& p, TypeNumerosEtDomaines& liste) const {
  liste.clear();
  for (const auto& [cours, placements] : occupation_) {
    bool ici = false;
    TypeDomaine d;
    for (const TPlacementOccupation& po : placements)
      if (RectangleContient(po.Debuts, p)) {
        // Tracked apart from the weeks: a recording with an empty week set still lists its course
        // here.
        ici = true;
        d.Bits |= po.Semaines.Bits;
      }
    if (ici) liste.push_back({cours, DomaineVersHebdomadaire(d), 0, 1});
  }
  // The map's iteration order is unspecified; sorting gives the ascending order callers are
  // promised.
  std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.Numero < b.Numero; });
}

TContexteEvalCours::TContexteEvalCours(std::unique_ptr<TContexteMaster> master, int32_t duree, uint32_t cours)
    : TContexteEval(std::move(master), duree, cours) {
  TCours::Lire(cours, EnregistrementCours);
  // A snapshot of the weeks under study: later changes to Domaine do not reach it.
  DomaineCopie = Domaine;
  std::vector<uint32_t> relations;
  if (cours) TRelationCours::GetRessourcesCours(cours, relations);
  for (uint32_t a : relations) {
    TypeRelationCoursMemoire r;
    // Relations that cannot be read are skipped. The stored pointers stay good because the deque
    // does not move its cells when it grows at the end.
    if (TRelationCours::Lire(a, r)) relations_.push_back(&NouvelleRelation(a, r, EnregistrementCours));
  }
}

// Looks at the last resource answered, then at the map, then reads the record. A resource that
// cannot be read is not remembered, so asking again reads again.
const TRessourceTQ* TContexteEvalCours::GetRessource(uint32_t ressource) {
  if (derniere_ && derniere_->Ressource == ressource) return derniere_;
  if (auto it = ressources_.find(ressource); it != ressources_.end()) return derniere_ = it->second;
  TypeRessourceMemoire r;
  if (!ressource || !TRessource::Lire(ressource, r)) return nullptr;
  TRessourceTQ& n = ressourcesTQ_.emplace_back();
  n.Ressource = ressource;
  n.Enregistrement = r;
  // Registered before the group is looked up, so a group chain that leads back here finds this
  // entry instead of recursing without end. The reference n survives the nested insertion because
  // the store is a deque.
  ressources_.emplace(ressource, &n);
  if (r.Genre == GenreSalle && r.Salle.NombreSalles < 2) {
    const uint32_t groupe = TSalle::GetGroupeDeSalle(ressource);
    if (groupe && groupe != ressource) n.GroupeSalles = GetRessource(groupe);
  }
  // The nested call has set derniere_ to the group; this puts it back to the resource asked for.
  return derniere_ = &n;
}

TRelationCoursTQ& TContexteEvalCours::NouvelleRelation(uint32_t relation, const TypeRelationCoursMemoire& enregistrement,
                                                       const TypeCoursMemoire& cours) {
  const TRessourceTQ* ressource = GetRessource(enregistrement.Ressource);
  TRelationCoursTQ& n = relationsTQ_.emplace_back();
  n.Relation = relation;
  n.Enregistrement = enregistrement;
  n.Ressource = ressource;
  n.Cours = cours;
  return n;
}

const TCousinageTQ* TContexteEvalCours::NouveauCousin(const TRelationCoursTQ& relation, const TRelationCoursTQ& cousin,
                                                      bool protege, uint8_t etat, uint32_t indice,
                                                      const TypeDomaine& semaines) {
  TCousinageTQ& n = cousins_.emplace_back();
  n.Relation = relation.Relation;
  n.RelationCousin = cousin.Relation;
  n.CoursCousin = cousin.Enregistrement.Cours;
  n.Domaine = semaines;
  n.Duree = static_cast<int32_t>(cousin.Cours.Duree);
  // The cast back to signed restores a negative index passed through the unsigned parameter.
  n.Place = EstEtatPlace(etat) ? Master().GetPlace(static_cast<int32_t>(indice)) : kPlaceNulle;
  n.RelationTQ = &relation;
  n.RelationCousinTQ = &cousin;
  n.Etat = etat;
  n.Protege = protege;
  const TRessourceTQ* groupe = relation.Ressource ? relation.Ressource->GroupeSalles : nullptr;
  // With rooms A and B of group G, A against B sets only the common group, while A against A sets
  // both flags. Everything else, such as a resource without a group or a relation on G itself,
  // falls to the other branch and counts as the same resource.
  if (groupe && cousin.Ressource && cousin.Ressource->GroupeSalles == groupe) {
    n.GroupeCommun = groupe;
    n.MemeRessource = relation.Ressource != groupe && relation.Ressource == cousin.Ressource;
  } else {
    n.MemeRessource = true;
  }
  // Has to come last: the flags derive from GroupeCommun, MemeRessource and Etat.
  n.Terminer();
  return &n;
}

// Weeks outside the course's potential domain count as if the relation covered them. For a study
// of weeks 1 to 4, a potential of 1 to 3 and a relation on 1 and 2, the result is 1, 2 and 4.
TypeDomaine TContexteEvalCours::DomaineRelation(const TypeDomaine& semainesRelation) const {
  return InterDomaines(DomaineCopie, SemainesUnies(semainesRelation, SemainesSauf(TypeDomaine{kSemainesValides},
                                                                   EnregistrementCours.DomainePotentiel)));
}

// Walks from each relation to the linked resources, then to the relations on those resources, then
// to the placements of their courses. The manager is not emptied here, so running it again without
// Vider would enter the cousins twice.
void TContexteEvalCours::ConstruireCousins() {
  const TypeCoursMemoire& moi = EnregistrementCours;
  const TypeDomaine hors = SemainesSauf(Domaine, moi.DomainePotentiel);
  const TypeDomaine toutes{kSemainesValides};
  std::vector<uint32_t> liees, relations;
  std::vector<TypePlacementCours> placements;
  // NouvelleRelation adds to the store, never to the course's own list.
  for (const TRelationCoursTQ* r : relations_) {
    if (r->Enregistrement.GenreRessource == GenreGroupe) continue;
    const bool requise = r->Requise;
    const TypeDomaine dansEtude = InterDomaines(r->Enregistrement.Semaines, DomaineCopie);
    if (dansEtude.EstVide() && !requise) continue;
    // w1 holds the weeks to compare, w2 the remaining weeks, wanted only when Requise is set. For
    // a study of weeks 1 to 4, all of them potential, and a relation on 3 to 6, w1 is 3 and 4, and
    // w2 is every valid week but those two.
    const TypeDomaine w1 = SemainesUnies(InterDomaines(r->Enregistrement.Semaines, Domaine), hors);
    const TypeDomaine w2 = requise ? SemainesSauf(toutes, InterDomaines(r->Enregistrement.Semaines, Domaine)) : TypeDomaine{};
    ListerRessourcesLieesParMode(r->Enregistrement.Ressource, kModeRessourcesCousins, liees);
    for (uint32_t p : liees) {
      TRelationCours::ListerRelationsRessourceSemaines(p, SemainesUnies(w1, w2), relations);
      for (uint32_t q : relations) {
        if (q == r->Relation && !requise) continue;
        TypeRelationCoursMemoire rq;
        TypeCoursMemoire cq;
        if (!TRelationCours::Lire(q, rq) || !TCours::Lire(rq.Cours, cq)) continue;
        const bool protege = cq.Protection == AccesProtege && EstCoursProtegePourUtilisateur(rq.Cours);
        if (cq.Parente == CoursPere) continue;
        // A parent course does not meet its own children as cousins.
        if (moi.Parente == CoursPere && cq.Parente == CoursFils && TCours::GetCoursPere(rq.Cours) == Cours) continue;
        const TypeDomaine n = InterDomaines(rq.Semaines, w1);
        if (n.EstVide() && w2.EstVide()) continue;
        const TRelationCoursTQ& o = NouvelleRelation(q, rq, cq);
        if (rq.Cours != Cours) {
          TypeDomaine nonPlaces;
          Master().GetPlacementsCours(rq.Cours, cq, SemainesUnies(n, w2), placements, nonPlaces);
          // A course not placed in its record can still have temporary placements. They are given
          // Pose, since the unplaced flag would make the manager refuse them.
          const uint8_t etat = EstEtatPlace(cq.Etat) ? cq.Etat : uint8_t{Pose};
          for (const TypePlacementCours& pl : placements) {
            const uint32_t indice = static_cast<uint32_t>(pl.Indice);
            // One placement can give two cousins, one per type. Intersecting with pl.Domaine is
            // needed because temporary placements arrive with weeks that were not asked for.
            if (!n.EstVide())
              Cousinages.Ajouter(NouveauCousin(*r, o, protege, etat, indice,
                                               InterDomaines(InterDomaines(Domaine, n), pl.Domaine)),
                                 kCousinsACompter);
            if (!w2.EstVide())
              Cousinages.Ajouter(NouveauCousin(*r, o, protege, etat, indice,
                                               InterDomaines(InterDomaines(rq.Semaines, w2), pl.Domaine)),
                                 kCousinsEnPlus);
          }
        } else if (!n.EstVide()) {
          // The course's own relation gets this far only when Requise is set. It gives the
          // course's own weeks in w2, so that totals beyond the study can include them.
          if (q == r->Relation) {
            if (EstEtatPlace(moi.Etat))
              Cousinages.Ajouter(
                  NouveauCousin(*r, o, protege, moi.Etat, moi.Place, InterDomaines(w2, moi.DomaineCours)),
                  kCousinsEnPlus);
          } else {
            // Another relation of the same course on a linked resource is to be taken away, and is
            // kept even when the course is not placed.
            Cousinages.Ajouter(NouveauCousin(*r, o, protege, moi.Etat, moi.Place, n), kCousinsARetirer);
          }
        }
      }
    }
  }
}

}  // namespace tq

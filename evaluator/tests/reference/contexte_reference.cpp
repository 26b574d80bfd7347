/*
 * Builds, in plain set operations on week masks, the context in which one course is evaluated
 * against the courses that share its resources. The master context holds the grid, the weeks, the
 * allowed places and the temporary placements that override stored ones. The course context takes
 * ownership of it, loads the course and its relations, then ConstruireCousins finds the competing
 * relations and files each as a cousin in the lists of Cousinages. Temporary placements and
 * required flags have to be set before ConstruireCousins runs, since it reads them only then.
 */
#include "evaluator/tests/reference/contexte_reference.h"

#include <new>

#include "model/entities/protection_cours.h"
#include "model/walks/ressources_associees.h"

namespace tq::reference {

namespace {

// Weeks outside the valid mask are dropped on the way in and again on the way out, so a complement
// taken in between cannot bring back stray bits.
int64_t BitsReference(const TypeDomaine& d) { return static_cast<int64_t>(d.Bits & MASQUE_SEMAINES_VALIDES); }
TypeDomaine DomaineReference(int64_t bits) {
  return TypeDomaine{static_cast<uint64_t>(bits & MASQUE_SEMAINES_VALIDES)};
}
bool EstPlaceReference(uint8_t etat) { return etat == Impose || etat == Pose; }

}  // namespace

TAssociationCardinalDomaine& TPlacementsTemporaires::De(uint32_t cours) {
  // The index operator inserts a null pointer for a new course, and the association is then
  // created on this first use. Chercher, by contrast, adds nothing and returns null.
  auto& a = parCours_[cours];
  if (!a) a = std::make_unique<TAssociationCardinalDomaine>();
  return *a;
}

TAssociationCardinalDomaine* TPlacementsTemporaires::Chercher(uint32_t cours) const {
  auto it = parCours_.find(cours);
  return it == parCours_.end() ? nullptr : it->second.get();
}

TContexteMasterTQ::TContexteMasterTQ(int32_t jours, const TypeDomaine& domaine, int32_t heuresParJour)
    : Grille(RectangleGrille(jours, heuresParJour)), Domaine(domaine), RectanglePlaces(Grille) {}

void TContexteMasterTQ::SetParametres(const TypeParametresEvaluation& parametres) {
  Parametres = parametres;
  ParametresPersonnalises = true;
}

TypePlace TContexteMasterTQ::GetPlace(int32_t indice) const { return PlaceGrille(indice, Grille.Largeur, Grille.Hauteur); }

void TContexteMasterTQ::RestreindreAPlace(int32_t indice) {
  const TypePlace p = GetPlace(indice);
  // An index off the grid gives the null place, and the context is then left with no place at all
  // instead of the whole grid.
  if (EstPlaceNulle(p)) RectanglePlaces = RectangleVide();
  else RectanglePlaces = RectangleDe(p, p);
}

TypeRectanglePlaces TContexteMasterTQ::RectangleDebuts(int32_t duree) const {
  const TypeRectanglePlaces& r = RectanglePlaces;
  // Last slot at which the course still ends within the day: with last slot 11 and a duration of 3
  // it is 9. A duration of 13 gives -1, hence the empty rectangle. The 64-bit type keeps the
  // subtraction from overflowing.
  const int64_t limite = int64_t(Grille.Derniere.Heure) - duree + 1;
  if (limite >= r.Derniere.Heure) return r;
  if (limite < r.Premiere.Heure) return RectangleVide();
  return RectangleDe(r.Premiere, {r.Derniere.Jour, static_cast<int32_t>(limite)});
}

void TContexteMasterTQ::AjouterPlacementsTemporaires(const std::vector<uint32_t>& cours, const TypeDomaine& semaines) {
  if (cours.empty() || semaines.EstVide()) return;
  if (!placements_) placements_ = std::make_unique<TPlacementsTemporaires>();
  for (uint32_t c : cours) {
    TAssociationCardinalDomaine& a = placements_->De(c);
    // The weeks are first taken off every index and then put under kIndiceRetire, so that a week
    // is never both placed and withdrawn.
    a.RetirerSemainesPartout(DomaineVersHebdomadaire(semaines));
    a.AjouterSemaines(static_cast<uint32_t>(kIndiceRetire), DomaineVersHebdomadaire(semaines));
  }
}

// Temporary placements win over the stored place. If the course is stored in weeks 3, 4 and 5,
// with week 4 moved to index 20 and week 5 withdrawn, the list gets index 20 for week 4 and the
// stored place for week 3, and nonPlaces is week 5.
void TContexteMasterTQ::GetPlacements(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste,
                                      TypeDomaine& nonPlaces) const {
  liste.clear();
  int64_t retires = 0, temporaires = 0;
  if (TAssociationCardinalDomaine* a = placements_ ? placements_->Chercher(cours) : nullptr) {
    uint32_t indice = 0;
    TypeDomaineHebdomadaire d;
    for (bool encore = a->PremierCouple(indice, d); encore; encore = a->CoupleSuivant(indice, d)) {
      temporaires |= DomaineVersInt64(d);
      if (indice == static_cast<uint32_t>(kIndiceRetire)) retires |= DomaineVersInt64(d);
      else liste.push_back({indice, d, 0, 0});
    }
  }
  TypeCoursMemoire c;
  TCours::Lire(cours, c);
  // A course without a stored place reports its potential weeks as not placed. Temporary places
  // gathered above remain in the list.
  if (!EstPlaceReference(c.Etat)) {
    nonPlaces = DomaineReference(BitsReference(semaines) & BitsReference(c.DomainePotentiel));
    return;
  }
  nonPlaces = DomaineReference(BitsReference(semaines) & retires);
  const int64_t d = BitsReference(c.DomaineCours) & ~temporaires & BitsReference(semaines);
  if (d) liste.push_back({c.Place, Int64VersDomaine(d), 0, 0});
}

// Bit 1 is the same resource, bit 2 a common room group and bit 4 a cousin that is not placed. A
// placed cousin with both links gives 3.
uint32_t TCousinageTQ::Drapeaux() const {
  uint32_t d = 0;
  if (GroupeCommun) d |= 2;
  if (MemeRessource) d |= 1;
  if (!EstPlaceReference(Etat)) d |= 4;
  return d;
}

void TGestionCousinages::Vider() {
  nombre_ = 0;
  for (auto& l : listes_) l.clear();
}

// Types 0 and 1 refuse a cousin without weeks, and types 0 and 2 refuse one that is not placed.
// The cousin is counted once even if it enters two lists: type 2 with both links goes to lists 6
// and 7.
void TGestionCousinages::Ajouter(TCousinageTQ* cousin, int type) {
  if (type != 2 && cousin->Domaine.EstVide()) return;
  if (type != 1 && (cousin->Drapeaux() & 4)) return;
  ++nombre_;
  if (cousin->Drapeaux() & 1) listes_[type * 3 + 0].push_back(cousin);
  if (cousin->Drapeaux() & 2) listes_[type * 3 + 1].push_back(cousin);
}

// The start rectangle and the weeks are read through master, so they must be initialised before
// master_ takes the pointer over.
TContexteEvalCours::TContexteEvalCours(std::unique_ptr<TContexteMasterTQ> master, int32_t duree, uint32_t cours)
    : Cours(cours),
      RectangleDebuts(master->RectangleDebuts(duree)),
      Domaine(master->Domaine),
      Duree(duree),
      master_(std::move(master)) {
  TCours::Lire(cours, EnregistrementCours);
  // Keeps the weeks as they were at construction. DomaineRelation and the early test in
  // ConstruireCousins read this copy and not Domaine.
  DomaineCopie = Domaine;
  std::vector<uint32_t> relations;
  TRelationCours::GetRessourcesCours(cours, relations);
  for (uint32_t a : relations) {
    TypeRelationCoursMemoire r;
    if (TRelationCours::Lire(a, r)) Relations.push_back(NouvelleRelation(a, r, EnregistrementCours));
  }
}

TContexteEvalCours::~TContexteEvalCours() {
  // The cousins were built by placement new in storage from cousinsTQ_, so their destructors have
  // to be called by hand.
  for (TCousinageTQ* c : cousins_) c->~TCousinageTQ();
}

TRessourceTQ* TContexteEvalCours::GetRessource(uint32_t ressource) {
  // The last resource is tried first, then the map, then the table. Number 0 and a failed read
  // give null and are not remembered.
  if (derniere_ && derniere_->Ressource == ressource) return derniere_;
  auto it = ressources_.find(ressource);
  if (it != ressources_.end()) {
    derniere_ = it->second;
    return derniere_;
  }
  TypeRessourceMemoire r;
  if (ressource == 0 || !TRessource::Lire(ressource, r)) return nullptr;
  auto* n = static_cast<TRessourceTQ*>(ressourcesTQ_.Allouer());
  n->Ressource = ressource;
  n->Enregistrement = r;
  n->GroupeSalles = nullptr;
  // The resource enters the map before its group is looked up, so a chain of groups leading back
  // to it finds this entry instead of recursing again. That nested call also changes derniere_,
  // which is why it is set last.
  ressources_[ressource] = n;
  if (r.Genre == GenreSalle && r.Salle.NombreSalles < 2) {
    uint32_t groupe = TSalle::GetGroupeDeSalle(ressource);
    if (groupe != 0 && groupe != ressource) n->GroupeSalles = GetRessource(groupe);
  }
  derniere_ = n;
  return n;
}

TRelationCoursTQ* TContexteEvalCours::NouvelleRelation(uint32_t relation, const TypeRelationCoursMemoire& enregistrement,
                                                       const TypeCoursMemoire& cours) {
  auto* n = static_cast<TRelationCoursTQ*>(relationsTQ_.Allouer());
  n->Relation = relation;
  n->Enregistrement = enregistrement;
  n->Ressource = GetRessource(enregistrement.Ressource);
  n->Cours = cours;
  // ConstruireCousins looks for cousins in the extra weeks only if this has been set to true
  // beforehand.
  n->Requise = false;
  return n;
}

TCousinageTQ* TContexteEvalCours::NouveauCousin(TRelationCoursTQ* relation, TRelationCoursTQ* cousin, bool protege,
                                                uint8_t etat, uint32_t indice, const TypeDomaine& semaines) {
  auto* n = ::new (cousinsTQ_.Allouer()) TCousinageTQ;
  cousins_.push_back(n);
  n->RelationTQ = relation;
  n->RelationCousinTQ = cousin;
  n->Relation = relation->Relation;
  n->RelationCousin = cousin->Relation;
  n->CoursCousin = cousin->Enregistrement.Cours;
  n->Protege = protege;
  n->Etat = etat;
  n->Domaine = semaines;
  n->Duree = static_cast<int32_t>(cousin->Cours.Duree);
  n->Place = EstPlaceReference(etat) ? Master().GetPlace(static_cast<int32_t>(indice)) : kPlaceNulle;
  TRessourceTQ* groupe = relation->Ressource ? relation->Ressource->GroupeSalles : nullptr;
  TRessourceTQ* groupeCousin = cousin->Ressource ? cousin->Ressource->GroupeSalles : nullptr;
  // Two different rooms of one group share only the group, while the same room on both sides sets
  // both links. Any other pair counts as the same resource, even when the numbers differ, as they
  // can for linked resources.
  if (groupe != nullptr && groupeCousin == groupe) {
    n->GroupeCommun = groupe;
    n->MemeRessource = relation->Ressource != groupe && relation->Ressource == cousin->Ressource;
  } else {
    n->GroupeCommun = nullptr;
    n->MemeRessource = true;
  }
  return n;
}

TypeDomaine TContexteEvalCours::DomaineRelation(const TypeDomaine& semainesRelation) const {
  TypeDomaine d;
  for (int s = 1; s <= 52; ++s) {
    const uint64_t b = uint64_t{1} << s;
    // A week outside the potential of the course is kept whatever the relation says. With copy 1,
    // 2, 3, relation 1 and potential 1, 2, the result is weeks 1 and 3.
    const bool horsPotentiel = !(EnregistrementCours.DomainePotentiel.Bits & b);
    if ((DomaineCopie.Bits & b) && ((semainesRelation.Bits & b) || horsPotentiel)) d.Bits |= b;
  }
  return d;
}

void TContexteEvalCours::EnregistrerOccupation(const TypePlace& p, uint32_t cours, const TypeDomaine& semaines) {
  // The table is created at the first occupation recorded. Fusionner needs an output domain, which
  // is not used here.
  if (!occupation_) occupation_ = std::make_unique<TDomaineParIdParPlace>(Master().Grille);
  TypeDomaine sortie;
  occupation_->Fusionner(p, cours, semaines, sortie);
}

void TContexteEvalCours::ConstruireCousins() {
  const int64_t domaine = BitsReference(Domaine);
  const int64_t potentiel = BitsReference(EnregistrementCours.DomainePotentiel);
  const int64_t e0 = domaine & ~potentiel;
  const int64_t toutes = MASQUE_SEMAINES_VALIDES;
  for (TRelationCoursTQ* r : Relations) {
    if (r->Enregistrement.GenreRessource == GenreGroupe) continue;
    const int64_t semainesR = BitsReference(r->Enregistrement.Semaines);
    const bool requise = r->Requise;
    const int64_t w = semainesR & BitsReference(DomaineCopie);
    if (w == 0 && !requise) continue;
    // w1 holds the evaluated weeks of the relation plus those outside the potential, and w2 all
    // other weeks than the relation's evaluated ones, if it is required. For domain 1, 2, 3,
    // potential 1, 2 and relation week 1, w1 is weeks 1 and 3, and w2 is every valid week but 1.
    const int64_t w1 = (semainesR & domaine) | e0;
    const int64_t w2 = requise ? toutes & ~(semainesR & domaine) : 0;
    std::vector<uint32_t> liees;
    ListerRessourcesLieesParMode(r->Enregistrement.Ressource, 7, liees);
    for (uint32_t p : liees) {
      std::vector<uint32_t> relations;
      TRelationCours::ListerRelationsRessourceSemaines(p, DomaineReference(w1 | w2), relations);
      for (uint32_t q : relations) {
        // A relation meets itself only when it is required, to find the weeks in which the course
        // already holds the resource.
        if (q == r->Relation && !requise) continue;
        TypeRelationCoursMemoire rq;
        if (!TRelationCours::Lire(q, rq)) continue;
        TypeCoursMemoire cq;
        if (!TCours::Lire(rq.Cours, cq)) continue;
        bool protege = false;
        if (cq.Protection == AccesProtege) protege = EstCoursProtegePourUtilisateur(rq.Cours);
        // Parent courses are never cousins, and when the evaluated course is itself a parent, its
        // own children are left out too.
        if (cq.Parente == CoursPere) continue;
        if (EnregistrementCours.Parente == CoursPere && cq.Parente == CoursFils &&
            TCours::GetCoursPere(rq.Cours) == Cours)
          continue;
        const int64_t n = BitsReference(rq.Semaines) & w1;
        if (n == 0 && w2 == 0) continue;
        TRelationCoursTQ* o = NouvelleRelation(q, rq, cq);
        if (o->Enregistrement.Cours != Cours) {
          TypeNumerosEtDomaines placements;
          TypeDomaine nonPlaces;
          Master().GetPlacements(o->Enregistrement.Cours, DomaineReference(n | w2), placements, nonPlaces);
          for (const TypeNumeroEtDomaine& pl : placements) {
            uint8_t etat = cq.Etat;
            // GetPlacements lists no stored place for an unplaced course, so a placement found
            // here is temporary and the cousin counts as placed.
            if (!EstPlaceReference(etat)) etat = Pose;
            const int64_t v = DomaineVersInt64(pl.Domaine);
            // One placement can give two cousins, type 0 for the evaluated weeks and type 2 for
            // the extra weeks of a required relation. Their weeks are cut separately.
            if (n != 0)
              Cousinages.Ajouter(NouveauCousin(r, o, protege, etat, pl.Numero, DomaineReference(domaine & n & v)), 0);
            if (w2 != 0)
              Cousinages.Ajouter(
                  NouveauCousin(r, o, protege, etat, pl.Numero, DomaineReference(BitsReference(rq.Semaines) & w2 & v)),
                  2);
          }
        } else if (n != 0) {
          if (q == r->Relation) {
            if (EstPlaceReference(EnregistrementCours.Etat))
              Cousinages.Ajouter(NouveauCousin(r, o, protege, EnregistrementCours.Etat, EnregistrementCours.Place,
                                               DomaineReference(w2 & BitsReference(EnregistrementCours.DomaineCours))),
                                 2);
          } else {
            // Another relation of the same course is filed as type 1, which also accepts a course
            // not yet placed.
            Cousinages.Ajouter(NouveauCousin(r, o, protege, EnregistrementCours.Etat, EnregistrementCours.Place,
                                             DomaineReference(n)),
                               1);
          }
        }
      }
    }
  }
}

}  // namespace tq::reference

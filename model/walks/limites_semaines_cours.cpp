/*
 * Works out how far the weeks of the current course may be changed, from the course, its family
 * and the locked weeks. Week sets are 64-bit masks combined by bit operations and cut to the valid
 * weeks. The main computation reads the course and its father's sets first, then fills the limits
 * block by block; for a father it also walks the children to find the weeks they all share with
 * it.
 */
#include "model/walks/limites_semaines_cours.h"

#include <algorithm>
#include <bit>

#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/walks/autorisation_edition.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

uint32_t NombreSemainesValides(uint64_t semaines) {
  return static_cast<uint32_t>(std::popcount(semaines & kSemainesValides));
}
TypeDomaine Domaine(uint64_t semaines) { return TypeDomaine{semaines & kSemainesValides}; }

// Without a base or time parameters no week counts as locked.
uint64_t SemainesVerrouillees() {
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  return temps ? DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()).Bits & kSemainesValides : 0;
}

// A count that stays within 0 and the limit: inconsistent weeks counts of a
// family never wrap round to a huge maximum.
uint32_t Borner(int64_t valeur) {
  return static_cast<uint32_t>(std::clamp<int64_t>(valeur, 0, kSemainesSansLimite));
}

struct TIntersection {
  int Genre;
  uint64_t Semaines;
};

// During the walk the table's current record is the child, not the father. Returning true ends the
// walk once no common week is left.
bool IntersecterFils(void* donnees) {
  auto& i = *static_cast<TIntersection*>(donnees);
  const TypeCoursMemoire* c = TableCoursCourante()->Courant();
  i.Semaines &= (i.Genre == kDomainesPlaces ? c->DomaineCours.Bits : c->DomainePotentiel.Bits) & kSemainesValides;
  return (i.Semaines & kSemainesValides) == 0;
}

}  // namespace

void IntersecterDomainesFils(int genre, TypeDomaine& semaines) {
  if (genre != kDomainesPlaces && genre != kDomainesSouhaites) return;
  TNetCours* table = TableCoursCourante();
  const TypeCoursMemoire* c = table && table->GetXi() && XiArticleCourant(table->GetXi()) ? table->Courant() : nullptr;
  if (!c) return;
  // Starting from the course's own weeks means that a course without children gets its own set
  // back unchanged.
  TIntersection i{genre, genre == kDomainesPlaces ? c->DomaineCours.Bits : c->DomainePotentiel.Bits};
  if (i.Semaines & kSemainesValides) PourChaqueCoursFils(&IntersecterFils, &i, false);
  semaines = TypeDomaine{i.Semaines};
}

void CalculerLimitesSemainesCours(TypeLimitesSemainesCours& l) {
  l = {};
  TNetCours* table = TableCoursCourante();
  if (!table || !table->GetXi() || !XiArticleCourant(table->GetXi())) return;
  TPositionGardee garde(table);
  // A copy, because the walks over the children move the table's cursor while these values are
  // still needed.
  const TypeCoursMemoire c = *table->Courant();
  const bool mobile = c.Mobile != 0;
  const bool pere = c.Parente == CoursPere, fils = c.Parente == CoursFils;
  const bool superposable = c.Fractionnement == Superposable;
  const bool edition = ModeEdition() != kModeConsultation;
  const uint64_t verrou = SemainesVerrouillees();
  const uint64_t placees = c.DomaineCours.Bits & kSemainesValides,
                 souhaitees = c.DomainePotentiel.Bits & kSemainesValides;
  // The family's father: the course itself when a father, its father when a
  // child, none (empty, 0) for a simple course.
  TypeDomaine placeesPere, souhaiteesPere;
  GetDomaineCoursPere(placeesPere);
  GetDomainePotentielCoursPere(souhaiteesPere);
  const uint32_t semainesPere = GetNombreSemainesCoursPere();
  const uint32_t enfants = pere ? CompterCoursFils() : 0;

  if (mobile) {
    l.CoursMobiles += pere ? enfants : 1;
    l.Souhaitees = Domaine(souhaitees);
  }
  if (edition) {
    if (mobile && !fils) {
      l.SemainesReference = std::max<uint32_t>(superposable ? NombreSemainesValides(placees) : c.NombreSemaines, 1);
      l.AjoutablesAuxSouhaitees = Domaine(~verrou & ~placees);
    } else {
      // For a simple course that is not mobile the father's values are empty and 0, so the
      // reference becomes 1 and every unlocked week can be added.
      l.SemainesReference =
          std::max<uint32_t>(superposable ? NombreSemainesValides(placeesPere.Bits) : semainesPere, 1);
      l.AjoutablesAuxSouhaitees = Domaine(~placeesPere.Bits & ~verrou);
    }
  }
  if (placees) {
    // A father that is not mobile counts all its children as placed; a mobile one has its placed
    // children counted.
    l.CoursPlaces += !pere ? 1 : mobile ? CompterCoursFilsPlaces() : enfants;
    l.Placees = Domaine(placees);
  }
  if (edition && !c.Local && !pere && placees) {
    uint64_t b;
    // A child that is not superposable may not take weeks its siblings hold, but keeps its own.
    // With wished weeks 1 to 10, father placed on 1 to 6 and child on 1 to 3, b is 1 to 3 and 7 to
    // 10; locked weeks then drop out.
    if (!fils || superposable) b = mobile ? souhaitees : kSemainesValides;
    else b = ((mobile ? souhaitees : kSemainesValides) & ~placeesPere.Bits) | placees;
    l.PlaceesModifiables = Domaine(b & ~verrou);
  }
  l.NombreSemaines = -1;
  if (mobile) {
    l.CoursMobilesBis += pere ? enfants : 1;
    l.NombreSemaines = static_cast<int32_t>(c.NombreSemaines);
    // A placed course cannot go below the number of weeks it already occupies.
    const uint32_t minimum = EstCoursPlace(c.Etat) ? NombreSemainesValides(placees) : 1;
    if (pere) {
      l.SemainesMinimum = l.SemainesMaximum = c.NombreSemaines;
    } else if (fils) {
      l.SemainesMinimum = minimum;
      // The child gets what the rest of the family leaves. With 30 wished weeks for the father, 5
      // weeks for this child and 20 for the family, the maximum is 30 + 5 - 20 = 15; a negative
      // result becomes 0.
      l.SemainesMaximum =
          superposable ? Borner(int64_t{kSemainesSansLimite} - GetNombreSemainesDesFreres())
                       : Borner(int64_t{NombreSemainesValides(souhaiteesPere.Bits)} + c.NombreSemaines - semainesPere);
    } else {
      l.SemainesMinimum = minimum;
      l.SemainesMaximum = superposable ? kSemainesSansLimite : NombreSemainesValides(souhaitees);
    }
  }
  if (edition && !c.Local)
    l.SouhaiteesHorsVerrouillage = Domaine((mobile && fils ? souhaiteesPere.Bits : souhaitees) & ~verrou);
  if (pere) {
    TypeDomaine communes;
    IntersecterDomainesFils(kDomainesPlaces, communes);
    // Weeks missing from at least one child: father on 1 to 5, children on 1 to 3 and 2 to 5,
    // common weeks 2 and 3, so 1, 4 and 5 remain.
    l.PlaceesRetirablesDuPere = Domaine(placees & ~communes.Bits);
    if (mobile) {
      IntersecterDomainesFils(kDomainesSouhaites, communes);
      l.SouhaiteesRetirablesDuPere = Domaine(souhaitees & ~communes.Bits);
    }
  }
}

}  // namespace tq

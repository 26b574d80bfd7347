/*
 * Adds up the minutes of courses a resource carries and the grid places it has for them, and
 * formats the first against the second. A recount walks the current resource's courses, each
 * adding to sums kept in the base's context, then writes the results into the resource's record.
 * Capacity starts from the week grid and takes off excluded places, holidays, unavailable places
 * and the pause. Nearly everything reads the current base and its tables' current records, so the
 * caller positions those first. The same state also holds the list of resources waiting for a
 * recount.
 */
#include "model/walks/totaux_occupation.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/core/format.h"
#include "base/domaines/methodes_domaine.h"
#include "base/flux/flux.h"
#include "base/temps/custom_time.h"
#include "base/xi/curseur_xi.h"
#include "model/base/contexte_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/entete_parametres_utilisateur.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/settings/wz_stream.h"
#include "model/walks/compteurs_familles.h"
#include "model/walks/compteurs_salles.h"
#include "model/walks/parcours_relations.h"
#include "platform/arithmetique/muldiv.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

void TLiberationTotauxOccupation::operator()(TTotauxOccupation* totaux) const { delete totaux; }

namespace {

constexpr TypeDomaine kToutesSemaines{kSemainesValides};
// Copied in order onto consecutive settings from kPremierReglageOccupationStocke on, so the
// position of a byte here decides which setting it sets.
constexpr uint8_t kDefautsReglagesStockes[] = {3, 3, 2, 2, 1, 2, 2, 6, 14};
// The stored excluded places: one byte per place of the largest grid.
constexpr int32_t kTaillePlacesExclues = 1008;

// The weeks of a that are not in b. The mask also drops bits of a that stand for no valid week.
TypeDomaine Sauf(const TypeDomaine& a, const TypeDomaine& b) {
  return TypeDomaine{a.Bits & ~b.Bits & kSemainesValides};
}
int32_t NombreDeSemaines(const TypeDomaine& d) { return std::popcount(d.Bits & kSemainesValides); }
// Week w is bit w, with no offset, which is why the arrays by week have 53 cells: week 52 is index
// 52. A bit outside the valid weeks gives the empty set.
TypeDomaine Semaine(int w) { return TypeDomaine{(uint64_t{1} << w) & kSemainesValides}; }

void DefautsReglages(TypeReglagesOccupation& r) {
  for (int i = 0; i < 9; ++i) r[kPremierReglageOccupationStocke + i] = kDefautsReglagesStockes[i];
  // Set after the loop, so it holds 2 whatever the table gave.
  r[23] = 2;
}

// Every table of the base keeps its position across a recount.
class TPositionsBase {
 public:
  // Saving here and restoring in the destructor covers each early return of a recount. A null base
  // skips both halves.
  explicit TPositionsBase(TNetBase* base) : base_(base) {
    if (base_) base_->SauverPositions();
  }
  ~TPositionsBase() {
    if (base_) base_->RestaurerPositions();
  }
  // A copy would restore the same saved positions a second time, so copying is forbidden.
  TPositionsBase(const TPositionsBase&) = delete;
  TPositionsBase& operator=(const TPositionsBase&) = delete;

 private:
  TNetBase* base_;
};

// What the computations read of the current base: grid, calendar and
// settings, looked up once per computation.
struct TCadre {
  // Not owned, and neither is Jours: a frame is meant to live no longer than one computation.
  TSupNetBase* Base = nullptr;
  int32_t PlacesParJour = 0;
  int32_t PlacesParHeure = 0;
  int32_t PlacesParSemaine = 0;
  // The bound matters: the holiday, pause and excluded-day arrays have seven rows indexed by
  // working day.
  int32_t JoursOuvres = 0;  // at most 7
  const TJoursOuvres* Jours = nullptr;
  TDateTime PremiereDate = 0;
  TDateTime DerniereDate = 0;
  // Gross capacity: Capacite takes off the excluded places alone, ignoring holidays,
  // unavailability, the pause and the resource's own limits.
  bool Reglage03 = false;
  // When set, holidays count as ordinary days, both for the minutes of courses and for the
  // capacities.
  bool Reglage39 = false;
  // When set, courses in one of the unplaced states still add their minutes in a recount.
  bool Reglage40 = false;
  TypeDomaine SemainesUtilisateur{};
  // Chooses which sum goes into CompteurA: the whole year's when true, the one over the user's
  // weeks when false. CompteurB gets the other.
  bool ApportEnAnnuel = true;
  // The pause window in slots of a day, Debut included and Fin excluded, and the number of places
  // per day set aside for it. Left at 0 the window is empty and nothing is set aside.
  uint32_t Debut = 0, Fin = 0, Duree = 0;
  TypeListeGenreRessource GenresPause = 0;

  // The grid and the working days come from the current base whatever base is passed, so the
  // argument has to be the current base for the frame to be coherent. With a null base only these
  // are filled and the settings keep their defaults.
  explicit TCadre(TSupNetBase* base) : Base(base) {
    const TGrille& g = GrilleCourante();
    PlacesParJour = std::max<int32_t>(0, g.NbPlacesParJour());
    PlacesParHeure = std::max<int32_t>(0, g.NbPlacesParHeure());
    PlacesParSemaine = std::max<int32_t>(0, g.NbPlacesParSemaine());
    Jours = &JoursOuvresCourants();
    JoursOuvres = std::clamp<int32_t>(Jours->GetNombreJoursOuvres(), 0, 7);
    if (!base) return;
    if (const TParametresTemps* t = base->ParametresTemps()) {
      PremiereDate = t->PremiereDate();
      DerniereDate = t->GetDerniereDate();
    }
    if (const TParametresStatutProfesseur* s = base->ParametresStatutProfesseur()) ApportEnAnnuel = s->ApportEnAnnuel();
    const TParametresUtilisateur& u = ParametresUtilisateurDe(base);
    Reglage03 = u.GetReglage03();
    Reglage39 = u.GetReglage39();
    Reglage40 = u.GetReglage40();
    SemainesUtilisateur = u.GetDomaineSemaines();
    if (base->Parametres())
      if (const auto* dp =
              dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom))) {
        Debut = dp->Debut();
        Fin = dp->Fin();
        Duree = dp->Duree();
        GenresPause = dp->GenresRessources();
      }
  }
  // One weekly occurrence of a course of that duration, in minutes.
  uint32_t MinutesOccurrence(uint32_t duree) const {
    // duree is in places: 3 places at 2 places per hour give 3 * 60 / 2 = 90 minutes. The division
    // truncates, and a grid without places per hour gives 0 instead of dividing by zero.
    return PlacesParHeure > 0 ? duree * 60u / static_cast<uint32_t>(PlacesParHeure) : 0;
  }
  bool PrendPause(uint8_t genre) const {
    // The kind must be one of these four and also have its bit set in the settings; a room has no
    // pause even if its bit is set.
    return (genre == GenreProfesseur || genre == GenreClasse || genre == GenreTD || genre == GenreOption) &&
           ((GenresPause >> genre) & 1);
  }
  bool DansPause(int32_t creneau) const {
    return creneau >= 0 && static_cast<uint32_t>(creneau) >= Debut && static_cast<uint32_t>(creneau) < Fin;
  }
  // Whether the working day of that index is a holiday in week w.
  bool EstFerie(int32_t indiceJour, int w) const {
    return EstJourFerie(TJourTQ::GetDateJourSemaine(Jours->GetJourOuvreDIndice(indiceJour), w, PremiereDate));
  }
};

TTotauxOccupation* TotauxCourants() { return TotauxOccupationCourants(); }

// Null unless the courses table stands on a record. The pointer leads into the table's current
// record, so code that calls further routines copies the record first.
const TypeCoursMemoire* CoursCourantEnMemoire() {
  TNetCours* t = TableCoursCourante();
  return t && t->GetXi() && XiArticleCourant(t->GetXi()) ? t->Courant() : nullptr;
}

TypeRessourceMemoire* RessourceCouranteEnMemoire() {
  TNetRessource* t = TableRessourcesCourante();
  return t && t->GetXi() && XiArticleCourant(t->GetXi()) ? t->Courant() : nullptr;
}

uint32_t ArticleRessourceCourante() {
  TNetRessource* t = TableRessourcesCourante();
  return t && t->GetXi() ? XiArticleCourant(t->GetXi()) : 0;
}

// The value of a weighting; 0 when it cannot be read.
int32_t ValeurPonderation(uint32_t ponderation) {
  TNetPonderation* t = TablePonderationCourante();
  TypePonderationMemoire p{};
  if (!t || !ponderation || !t->GetArticle(ponderation, &p)) return 0;
  // Capped before the cast, so that a large stored value does not turn negative in the signed
  // products.
  return static_cast<int32_t>(std::min<uint32_t>(p.Valeur, INT32_MAX));
}

// A weighting of kPonderationUnite leaves the value unchanged, and 0, which is also the answer for
// an unreadable weighting, cancels it.
int32_t Ponderer(int32_t valeur, int32_t ponderation) {
  return MulDiv(valeur, ponderation, static_cast<int32_t>(kPonderationUnite));
}

bool EstPlace(const TCadre& c, const TypeCoursMemoire& cours) {
  // Place is unsigned, so any value at or past the end of the week grid means not placed. With an
  // empty grid no course is placed.
  return cours.Place < static_cast<uint32_t>(c.PlacesParSemaine);
}

int JourDuCours(const TCadre& c, const TypeCoursMemoire& cours) {
  return c.Jours->GetJourDePlace(static_cast<int32_t>(cours.Place));
}

// valeur on every week of semaines, into the months of the year counted
// from the month of the course's day in week 1; nothing for an unplaced
// course.
void RepartirSurMois(int32_t valeur, const TypeDomaine& semaines, bool place, int jour, const TCadre& c,
                     TFixedArrayOfValeurMensuelle& mois) {
  mois.RemplirSelonSemaines(valeur, DomaineVersHebdomadaire(semaines), place ? jour - 1 : -1, c.PremiereDate);
}

// A placed course gives its occurrence minutes for each of its own weeks in d. An unplaced one
// spreads its total over its wanted weeks: occurrences of 60 minutes, 10 weeks to give and 16
// wanted make 600 = 16 * 37 + 8, so the first 8 wanted weeks get 38 minutes and the others 37.
// Over all 16 that is 8 * 38 + 8 * 37 = 600, with nothing lost to truncation.
int32_t MinutesCours(const TCadre& c, const TypeCoursMemoire& cours, TypeDomaine d, bool compterNonPlaces) {
  // The state decides here, while the branches below look at the place.
  if ((cours.Etat == EnEchec || cours.Etat == APoser || cours.Etat == NonPlacable) && !compterNonPlaces) return 0;
  const uint32_t s = c.MinutesOccurrence(cours.Duree);
  int64_t n = 0;
  uint32_t m = 0, g = 0;
  d = InterDomaines(d, kToutesSemaines);
  if (EstPlace(c, cours)) {
    d = InterDomaines(d, cours.DomaineCours);
    n = NombreDeSemaines(d);
    m = s;
  } else {
    // Every week of d counts here, wanted or not, so a caller interested in the wanted weeks alone
    // cuts d beforehand, as AjouterCoursAuxTotaux does.
    n = NombreDeSemaines(d);
    const int32_t souhaitees = NombreDeSemaines(cours.DomainePotentiel);
    // Without wished weeks there is nothing to spread the minutes over.
    if (n != 0 && souhaitees == 0) return 0;
    if (n != 0) {
      const uint32_t total = s * cours.NombreSemaines;
      m = total / static_cast<uint32_t>(souhaitees);
      const uint32_t r = total % static_cast<uint32_t>(souhaitees);
      if (r != 0) {
        TypeDomaine premieres;
        // Chosen among all the wanted weeks and not among those of d, so that the parts of a year
        // computed separately add up to the same total.
        TMethodesDomaine::PremieresSemaines(InterDomaines(cours.DomainePotentiel, kToutesSemaines), static_cast<int>(r),
                                            premieres);
        g = static_cast<uint32_t>(NombreDeSemaines(InterDomaines(premieres, d)));
        // The g weeks at m + 1 minutes leave n, which keeps the weeks at m; the two counts are
        // multiplied separately at the end.
        n -= g;
      }
    }
  }
  if (n == 0 && g == 0) return 0;
  if (EstCoursPlace(cours.Etat) && !c.Reglage39)
    n -= CompterSemainesFeriees(JourDuCours(c, cours), d, c.Jours->GetJoursOuvres(), c.PremiereDate);
  // Holiday weeks were taken from n alone, so the count is kept from going below zero.
  n = std::max<int64_t>(n, 0);
  return static_cast<int32_t>(n * m + int64_t{g} * (m + 1));
}

// Spreads one course over the weeks (h1, h2) and months (m1, m2). The first of each pair carries
// the first weighting, the second carries both, the second weighting being applied to the already
// weighted value.
void Repartir(const TCadre& c, const TypeCoursMemoire& cours, TypeDomaine w, TFixedArrayOfValeurHebdomadaire& h1,
              TFixedArrayOfValeurHebdomadaire& h2, TFixedArrayOfValeurMensuelle& m1,
              TFixedArrayOfValeurMensuelle& m2) {
  const int32_t v1 = ValeurPonderation(cours.Ponderation);
  const int32_t v2 = ValeurPonderation(cours.PonderationT2);
  TypeDomaine feriees{};
  int jour = 1;
  const uint32_t s = c.MinutesOccurrence(cours.Duree);
  uint32_t m = s, r = 0;
  const bool place = EstPlace(c, cours);
  if (place) {
    w = InterDomaines(w, cours.DomaineCours);
    jour = JourDuCours(c, cours);
    // Holidays depend on the weekday, so only a placed course has any; for the other two cases the
    // set stays empty and the removal below does nothing.
    feriees = GetSemainesFeriees(jour, w, c.PremiereDate);
  } else if (cours.Mobile) {
    // Mobile and unplaced: the total is divided over the wanted weeks, m minutes each with r
    // minutes left over, as in MinutesCours.
    w = InterDomaines(w, cours.DomainePotentiel);
    const uint32_t souhaitees = static_cast<uint32_t>(NombreDeSemaines(cours.DomainePotentiel));
    const uint32_t total = s * cours.NombreSemaines;
    // Without wished weeks the course gives nothing.
    m = souhaitees ? total / souhaitees : 0;
    r = souhaitees ? total % souhaitees : 0;
  } else {
    // Not mobile and not placed: the course's own weeks each get the full occurrence, without
    // remainder.
    w = InterDomaines(w, cours.DomaineCours);
  }
  if (!c.Reglage39) w = Sauf(w, feriees);
  TypeDomaine premieres{};
  if (r) TMethodesDomaine::PremieresSemaines(w, static_cast<int>(std::min<uint32_t>(r, 52)), premieres);
  premieres = InterDomaines(premieres, kToutesSemaines);
  TFixedArrayOfValeurHebdomadaire plusH1, plusH2;
  TFixedArrayOfValeurMensuelle plusM1, plusM2;
  const bool avecPremieres = !premieres.EstVide();
  if (avecPremieres) {
    // The whole m + 1 is weighted, not the extra minute alone, which a weighting could round away.
    // Since rounding happens per week, the weeks may not add up exactly to the total weighted once
    // in AjouterCoursAuxTotaux.
    const int32_t a1 = Ponderer(static_cast<int32_t>(m + 1), v1);
    const int32_t a2 = Ponderer(a1, v2);
    const TypeDomaineHebdomadaire f = DomaineVersHebdomadaire(premieres);
    plusH1.Remplir(a1, f);
    plusH2.Remplir(a2, f);
    RepartirSurMois(a1, premieres, place, jour, c, plusM1);
    RepartirSurMois(a2, premieres, place, jour, c, plusM2);
    // These weeks have their m + 1 minutes already; left in w they would receive m more.
    w = Sauf(w, premieres);
  }
  const int32_t b1 = Ponderer(static_cast<int32_t>(m), v1);
  const int32_t b2 = Ponderer(b1, v2);
  const TypeDomaineHebdomadaire reste = DomaineVersHebdomadaire(w);
  h1.Remplir(b1, reste);
  h2.Remplir(b2, reste);
  RepartirSurMois(b1, w, place, jour, c, m1);
  RepartirSurMois(b2, w, place, jour, c, m2);
  if (avecPremieres) {
    const TypeDomaineHebdomadaire f = DomaineVersHebdomadaire(premieres);
    h1.Ajouter(plusH1, f);
    h2.Ajouter(plusH2, f);
    // The months touched by the first weeks may also hold ordinary weeks, so their values are
    // added to those months instead of replacing them.
    const TypeMasqueMois masque =
        TMethodesDomaine::MoisDuDomaine(premieres, TDateDebut{c.PremiereDate});
    m1.Ajouter(plusM1, masque);
    m2.Ajouter(plusM2, masque);
  }
}

// ---- Capacities.

bool PlaceExclue(const TTotauxOccupation& e, int32_t p) {
  if (p < 0) return false;
  const size_t mot = static_cast<size_t>(p) / 32;
  return mot < e.PlacesExclues.size() && ((e.PlacesExclues[mot] >> (p % 32)) & 1);
}

// The excluded place-weeks of one working day in a week without holiday.
int32_t ExcluesDuJour(const TCadre& c, const TTotauxOccupation& e, int32_t indice, bool pause) {
  // Allowance for the pause: Indisponibles charges the full pause for each day, so up to Duree
  // excluded places inside the window are not counted here. With Duree 2, three excluded places in
  // the window and one outside it give 1 + 1 = 2. Under Reglage03 the pause is not charged, so the
  // allowance is 0 and all excluded places count.
  int32_t a = c.Reglage03 ? 0 : static_cast<int32_t>(std::min<uint32_t>(c.Duree, INT32_MAX));
  int32_t n = 0;
  for (int32_t s = 0; s < c.PlacesParJour; ++s) {
    if (!PlaceExclue(e, indice * c.PlacesParJour + s)) continue;
    if (pause && c.DansPause(s) && a > 0)
      --a;
    else
      ++n;
  }
  return n;
}

// CompterPlacesExclues of each week of semaines: the days' counts are the
// same every week, only the holidays differ.
void ExcluesParSemaine(const TCadre& c, const TypeDomaine& semaines, std::array<int32_t, 53>& parSemaine) {
  parSemaine.fill(0);
  TTotauxOccupation* e = TotauxCourants();
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  if (!e) return;
  const bool pause = r && c.PrendPause(r->Genre);
  std::array<int32_t, 7> jours{};
  for (int32_t j = 0; j < c.JoursOuvres; ++j) jours[j] = ExcluesDuJour(c, *e, j, pause);
  const bool ferier = !c.Reglage39 && !c.Reglage03;
  PourChaqueSemaineValide(semaines, [&](int w) {
    int32_t n = 0;
    // A holiday costs the whole day in place of its excluded places, not on top of them. The
    // availability walk skips holidays for that reason.
    for (int32_t j = 0; j < c.JoursOuvres; ++j) n += ferier && c.EstFerie(j, w) ? c.PlacesParJour : jours[j];
    parSemaine[w] = n;
  });
}

// The availability walk's working values for one capacity computation.
struct TIndisponibles {
  const TCadre* Cadre = nullptr;
  // Besides receiving the count, its address lets CompterPlacesDisponibilite recognise that these
  // working values belong to the running walk.
  int32_t* Total = nullptr;
  std::array<int32_t, 53>* ParSemaine = nullptr;
  // Holidays per working-day index and week, filled when first asked.
  std::array<std::array<int8_t, 53>, 7> Feriees{};
};
// Carries the working values to the walk's routine, whose single argument is already taken by the
// total. Set for the length of a walk, then put back to its former value so that computations can
// nest.
TIndisponibles* gIndisponibles = nullptr;

// The walk asks once per place and week, so the answer is kept; j must be below 7 and w below 53.
bool Ferie(TIndisponibles& x, int32_t j, int w) {
  int8_t& f = x.Feriees[j][w];
  if (f == 0) f = x.Cadre->EstFerie(j, w) ? 1 : 2;
  return f == 1;
}

void AjouterIndisponible(TIndisponibles& x, int w, int32_t n) {
  *x.Total += n;
  if (x.ParSemaine) (*x.ParSemaine)[w] += n;
}

// Counts the unavailable place-weeks and the pause. An unavailable place inside the pause first
// uses up that day's allowance uncounted, then the whole pause is added. With Duree 2, one such
// place gives 0 + 2 = 2, and three give 1 + 2 = 3: the overlap is counted once.
int32_t Indisponibles(const TCadre& c, const TypeDomaine& semaines, std::array<int32_t, 53>* parSemaine) {
  TTotauxOccupation* e = TotauxCourants();
  if (parSemaine) parSemaine->fill(0);
  if (!e) return 0;
  const int32_t duree = static_cast<int32_t>(std::min<uint32_t>(c.Duree, INT32_MAX));
  // Both the allowances and DomaineCapacite must be set before the walk, because its routine reads
  // them from the shared state. Allowances used up by an earlier computation are renewed here.
  for (auto& jour : e->DemiPension) jour.fill(duree);
  e->DomaineCapacite = InterDomaines(semaines, kToutesSemaines);
  int32_t total = 0;
  TIndisponibles x;
  x.Cadre = &c;
  x.Total = &total;
  x.ParSemaine = parSemaine;
  TIndisponibles* precedent = gIndisponibles;
  gIndisponibles = &x;
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  // Read before the cursor moves to the owner below, after which the current record may be another
  // resource's.
  const uint8_t genre = r ? r->Genre : 0;
  if (r) {
    SauverPositionRessources();
    // For these two kinds the availabilities walked are those of the owner; the saved position
    // brings the table back to the resource itself.
    if (genre == GenreTD || genre == GenreOption) PositionnerSurProprietaire();
    PourChaqueDisponibilite(&CompterPlacesDisponibilite, &total, GRDisponibilite, false, e->DomaineCapacite);
    RestaurerPositionRessources();
  }
  gIndisponibles = precedent;
  if (r && c.PrendPause(genre) && duree > 0) {
    const auto pauses = [&](const TypeDomaine& d) {
      // The pause is charged on working days that are not holidays: 4 weeks of 5 days with one
      // holiday and Duree 2 give 2 * (20 - 1) = 38.
      const int32_t h = c.Reglage39 ? 0 : CompterJoursFeriesOuvres(d, c.PremiereDate, c.DerniereDate);
      return duree * (NombreDeSemaines(d) * c.JoursOuvres - h);
    };
    if (parSemaine) {
      PourChaqueSemaineValide(e->DomaineCapacite, [&](int w) {
        const int32_t n = pauses(Semaine(w));
        (*parSemaine)[w] += n;
        total += n;
      });
    } else {
      total += pauses(e->DomaineCapacite);
    }
  }
  return total;
}

// Works week by week because the limits are weekly: spare places in one week cannot make up for
// losses in another. For 50 places with 4 excluded and 10 unavailable, 36 remain; a weekly limit
// of 30 leaves 30, and a daily limit of 5 over 5 days leaves 25.
int32_t Capacite(const TCadre& c, const TypeDomaine& semaines) {
  const TypeDomaine d = InterDomaines(semaines, kToutesSemaines);
  std::array<int32_t, 53> exclues{};
  ExcluesParSemaine(c, d, exclues);
  int64_t k = 0;
  const int32_t places = c.PlacesParSemaine;
  if (c.Reglage03) {
    k = int64_t{NombreDeSemaines(d)} * places;
    PourChaqueSemaineValide(d, [&](int w) { k -= exclues[w]; });
    return static_cast<int32_t>(k);
  }
  std::array<int32_t, 53> indisponibles{};
  Indisponibles(c, d, &indisponibles);
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  // Compared directly with numbers of places below, so both limits are in places; 0 means no
  // limit.
  const uint32_t maxHebdo = r ? r->MaxHeuresHebdo : 0;
  const uint32_t maxJour = r ? r->MaxHeuresJour : 0;
  PourChaqueSemaineValide(d, [&](int w) {
    const int64_t retire = int64_t{exclues[w]} + indisponibles[w];
    // Leaves this week at zero and goes on with the next; without the test a week with too many
    // losses would lower the others.
    if (retire >= places) return;
    int64_t u = places - retire;
    if (maxHebdo) u = std::min<int64_t>(u, maxHebdo);
    if (maxJour) u = std::min<int64_t>(u, int64_t{maxJour} * c.JoursOuvres);
    k += u;
  });
  return static_cast<int32_t>(std::min<int64_t>(k, INT32_MAX));
}

// An empty unite falls back on the time separator. It has no effect in decimal form, nor in hours
// and minutes with chiffreEnTete set.
std::string TexteSecondes(int64_t secondes, bool decimal, bool chiffreEnTete, const std::string& unite) {
  const std::string heures = chiffreEnTete ? "#0" : "0";
  if (decimal) return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresDecimales, ",", secondes, heures, "00", "");
  const std::string separateur = unite.empty() ? std::string(1, TCustomTime::SeparateurTemps()) : unite;
  if (chiffreEnTete)
    return TCustomTime::SecondesEnChaineHeuresMinutes(secondes, TMinutesEn::Minutes, TSuffixeMn::Sans,
                                                      TSeparateurHeures(), TGroupesMilliers::Sans,
                                                      TPrefixeHeures(" "));
  return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes, separateur, secondes, heures, "00", "");
}

}  // namespace

// ------------------------------------------------------------------ state

TTotauxOccupation* TotauxOccupationDe(TSupNetBase* base) {
  // The state is created on first request and belongs to the base's context, so the answer is null
  // only without a base. The recount is stored as a pointer, which MettreAJourRessourceCourante
  // calls.
  if (!base) return nullptr;
  auto& totaux = base->Contexte().TotauxOccupation();
  if (!totaux) {
    totaux.reset(new TTotauxOccupation);
    totaux->Nom = "mettre à jour";
    totaux->Recompter = &RecompterRessourceCourante;
    DefautsReglages(totaux->Reglages);
  }
  return totaux.get();
}

TTotauxOccupation* TotauxOccupationCourants() { return TotauxOccupationDe(GetBaseCourante()); }

// ------------------------------------------------------------------ loads

int32_t MinutesCoursDomaine(const TypeDomaine& semaines, bool compterNonPlaces) {
  // Without a current course the answer is 0, the same as for a course that gives nothing.
  const TypeCoursMemoire* cours = CoursCourantEnMemoire();
  if (!cours) return 0;
  const TCadre c(GetBaseCourante());
  return MinutesCours(c, *cours, semaines, compterNonPlaces);
}

// Routine of the walk over a resource's courses: needs the course, its relation and the resource
// all current. It only adds to the shared sums, so whoever starts a walk clears them first.
bool AjouterCoursAuxTotaux(void* donnees) {
  const TypeCoursMemoire* pointe = CoursCourantEnMemoire();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  TTotauxOccupation* e = TotauxCourants();
  if (!pointe || !e || !relations || !relations->GetXi() || !XiArticleCourant(relations->GetXi())) return false;
  // A copy, so that the values hold whatever the calls below do with the courses table.
  const TypeCoursMemoire cours = *pointe;
  if (cours.Parente == CoursPere) return false;
  // A recount hands its frame to every course.
  const TCadre propre(donnees ? nullptr : GetBaseCourante());
  const TCadre& c = donnees ? *static_cast<const TCadre*>(donnees) : propre;
  // The resource counts for the weeks of its relation, cut to the course's wanted weeks; this is
  // the cut MinutesCours relies on for an unplaced course.
  const TypeDomaine w = InterDomaines(relations->Courant()->Semaines, cours.DomainePotentiel);
  const int32_t nU = MinutesCours(c, cours, InterDomaines(w, c.SemainesUtilisateur), c.Reglage40);
  const int32_t nA = MinutesCours(c, cours, w, c.Reglage40);
  e->SommeUtilisateur += nU;
  e->SommeAnnee += nA;
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  // The weighted sums and the spread over weeks and months are kept for teachers alone.
  if (!r || r->Genre != GenreProfesseur) return false;
  const int32_t v1 = ValeurPonderation(cours.Ponderation);
  const int32_t wU = Ponderer(nU, v1), wA = Ponderer(nA, v1);
  e->SommePondereeUtilisateur += wU;
  e->SommePondereeAnnee += wA;
  TFixedArrayOfValeurHebdomadaire h1, h2;
  TFixedArrayOfValeurMensuelle m1, m2;
  Repartir(c, cours, w, h1, h2, m1, m2);
  AjouterCompteursCours(cours.Matiere, h1, h2, m1, m2, {nU, wU, nA, wA});
  return false;
}

void RepartirMinutesCours(const TypeDomaine& semaines, TFixedArrayOfValeurHebdomadaire& hebdomadaire1,
                          TFixedArrayOfValeurHebdomadaire& hebdomadaire2, TFixedArrayOfValeurMensuelle& mensuelle1,
                          TFixedArrayOfValeurMensuelle& mensuelle2) {
  // Cleared before the test on the course, so that without one the caller gets zeros and not
  // earlier values.
  hebdomadaire1.Vider();
  hebdomadaire2.Vider();
  mensuelle1.Vider();
  mensuelle2.Vider();
  const TypeCoursMemoire* cours = CoursCourantEnMemoire();
  if (!cours) return;
  const TypeCoursMemoire copie = *cours;
  Repartir(TCadre(GetBaseCourante()), copie, semaines, hebdomadaire1, hebdomadaire2, mensuelle1, mensuelle2);
}

// Recomputes the counters of the current resource and writes them into its record. The answer is
// false whether or not it succeeded, so it says nothing about the outcome.
bool RecompterRessourceCourante() {
  TSupNetBase* base = GetBaseCourante();
  TNetRessource* table = TableRessourcesCourante();
  TTotauxOccupation* e = TotauxCourants();
  const uint32_t article = ArticleRessourceCourante();
  if (!base || !table || !e || !article) return false;
  // Placed before anything moves a cursor, so that each exit below restores all the tables.
  TPositionsBase positions(base);
  e->Liste.Supprimer(article);
  table->SauverPosition();
  const bool lue = XiLire(table->GetXi(), article) && XiStatut == 1;
  table->RestaurerPosition();
  if (!lue) return false;
  const TCadre c(base);
  // Kept as a copy: the kind is needed after the walks, when the table may stand elsewhere.
  const TypeRessourceMemoire r = *table->Courant();
  uint32_t a = 0, b = 0, pondereeA = 0, pondereeB = 0;
  if (TSalle::EstGroupeDeSalles(r)) {
    // A group of rooms carries no minutes: its counters hold the highest occupation per place, A
    // for the year and B for the user's weeks, whatever ApportEnAnnuel says.
    a = GetMaxOccupationParPlace(kToutesSemaines);
    b = GetMaxOccupationParPlace(c.SemainesUtilisateur);
  } else {
    e->SommeUtilisateur = e->SommeAnnee = e->SommePondereeUtilisateur = e->SommePondereeAnnee = 0;
    if (r.Genre == GenreProfesseur) ViderCompteursRessourceCourante();
    // The frame goes through a plain pointer, hence the cast; AjouterCoursAuxTotaux only reads it.
    PourChaqueCoursDeRessourceMethode(TMethodeRoutine(&AjouterCoursAuxTotaux), const_cast<TCadre*>(&c), true, true, false,
                                      kToutesSemaines);
    // With 36000 minutes over the year and 1200 in the user's weeks, A is 36000 and B 1200 when
    // ApportEnAnnuel is set, and the reverse otherwise.
    a = static_cast<uint32_t>(c.ApportEnAnnuel ? e->SommeAnnee : e->SommeUtilisateur);
    b = static_cast<uint32_t>(c.ApportEnAnnuel ? e->SommeUtilisateur : e->SommeAnnee);
    pondereeA = static_cast<uint32_t>(c.ApportEnAnnuel ? e->SommePondereeAnnee : e->SommePondereeUtilisateur);
    pondereeB = static_cast<uint32_t>(c.ApportEnAnnuel ? e->SommePondereeUtilisateur : e->SommePondereeAnnee);
  }
  // The walks gave the record back: it is read again before it is written.
  if (!XiLire(table->GetXi(), article)) return false;
  TypeRessourceMemoire* ecrit = table->Courant();
  // Only the counters change on the freshly read record, so the rest is written back as just read.
  ecrit->CompteurA = a;
  ecrit->CompteurB = b;
  if (!TSalle::EstGroupeDeSalles(r)) {
    if (r.Genre == GenreProfesseur) {
      ecrit->Professeur.TotalPondereA = pondereeA;
      ecrit->Professeur.TotalPondereB = pondereeB;
      e->DrapeauxRecompte[DRProfesseurs] = 1;
    } else if (r.Genre == GenreClasse) {
      e->DrapeauxRecompte[DRClasses] = 1;
    } else if (r.Genre == GenreSalle) {
      e->DrapeauxRecompte[DRSalles] = 1;
    }
  }
  XiModifierCourant(table->GetXi());
  return false;
}

bool RecompterToutesRessources() {
  // Done once ahead of the walk, not for each resource; a recount of a single resource does not do
  // it.
  ChercherFamillesCFA();
  return PourChaqueRessource([] { return RecompterRessourceCourante(); });
}

// ------------------------------------------------------------- capacities

int32_t NombrePlacesDomaine(const TypeDomaine& semaines) {
  // Gross number, with nothing taken off: 3 weeks of a 50-place grid give 150.
  return NombreDeSemaines(semaines) * std::max<int32_t>(0, NombrePlacesParSemaine());
}

int32_t CompterPlacesExclues(const TypeDomaine& semaines) {
  const TCadre c(GetBaseCourante());
  std::array<int32_t, 53> parSemaine{};
  ExcluesParSemaine(c, semaines, parSemaine);
  int32_t n = 0;
  for (int32_t v : parSemaine) n += v;
  return n;
}

int32_t CompterPlacesExcluesDomaine(const TypeDomaine& semaines) {
  int32_t n = 0;
  // Each week's count is independent of the others, so the sum equals that of CompterPlacesExclues
  // over the whole set; the frame is merely rebuilt for each week.
  PourChaqueSemaineValide(semaines, [&](int w) { n += CompterPlacesExclues(Semaine(w)); });
  return n;
}

int32_t CompterPlacesIndisponibles(const TypeDomaine& semaines) {
  const TCadre c(GetBaseCourante());
  // Also renews the pause allowances and DomaineCapacite in the shared state, replacing what an
  // earlier computation left there.
  return Indisponibles(c, semaines, nullptr);
}

// Routine of the availability walk: adds the places of the current availability, over its weeks
// within DomaineCapacite, to the total.
bool CompterPlacesDisponibilite(void* total) {
  TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante();
  TTotauxOccupation* e = TotauxCourants();
  if (!t || !t->GetXi() || !XiArticleCourant(t->GetXi()) || !e || !total) return false;
  // Called outside CompterPlacesIndisponibles: with its own working values.
  TCadre propre(GetBaseCourante());
  TIndisponibles local;
  // The address of the total tells whether the running computation made this call. If not, the
  // local values are used, and only the total is filled, not the counts by week.
  TIndisponibles& x = gIndisponibles && gIndisponibles->Total == total ? *gIndisponibles : local;
  if (&x == &local) {
    local.Cadre = &propre;
    local.Total = static_cast<int32_t*>(total);
  }
  const TCadre& c = *x.Cadre;
  const auto* d = static_cast<const TypeDisponibiliteMemoire*>(t->GetXi());
  const TypeDomaine w = InterDomaines(d->Semaines, e->DomaineCapacite);
  int32_t premiere = 0, derniere = 0;
  if (w.EstVide() || c.PlacesParJour <= 0 || !PlagePlacesDisponibilite(*d, premiere, derniere)) return false;
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  const bool pause = r && c.PrendPause(r->Genre);
  // The range includes its last place, so the bound is the last place of the grid.
  derniere = std::min(derniere, c.PlacesParSemaine - 1);
  for (int32_t p = std::max(premiere, 0); p <= derniere; ++p) {
    // Already taken off by CompterPlacesExclues; counting it here as well would remove it twice
    // from the capacity.
    if (PlaceExclue(*e, p)) continue;
    // With 10 places per day, place 23 falls on working day 2, slot 3.
    const int32_t j = p / c.PlacesParJour;
    // The holiday and pause arrays have seven rows; a longer grid stops here.
    if (j >= 7) break;
    const bool dansPause = pause && c.DansPause(p % c.PlacesParJour);
    PourChaqueSemaineValide(w, [&](int s) {
      // A holiday is charged as a whole day among the excluded places.
      if (!c.Reglage39 && Ferie(x, j, s)) return;
      // While the day's allowance lasts, a place in the window is covered by the pause that
      // Indisponibles adds afterwards; beyond it, places count normally.
      if (dansPause && e->DemiPension[j][s] > 0)
        --e->DemiPension[j][s];
      else
        AjouterIndisponible(x, s, 1);
    });
  }
  return false;
}

// What the last computation of unavailable places left of a day's pause. The days are indices from
// 0 to 6, the weeks numbers from 1 to 52; anything else gives 0.
int32_t PlacesDemiPensionRestantes(int32_t indiceJour, int32_t semaine) {
  const TTotauxOccupation* e = TotauxCourants();
  if (!e || indiceJour < 0 || indiceJour > 6 || semaine < 1 || semaine > 52) return 0;
  return e->DemiPension[indiceJour][semaine];
}

void DecompterPlaceDemiPension(int32_t indiceJour, int32_t semaine) {
  TTotauxOccupation* e = TotauxCourants();
  if (!e || indiceJour < 0 || indiceJour > 6 || semaine < 1 || semaine > 52) return;
  // No floor at zero: repeated calls can make the rest negative, which the availability walk
  // treats as used up.
  --e->DemiPension[indiceJour][semaine];
}

int32_t CapaciteRessourceCourante(const TypeDomaine& semaines) {
  // The answer is in places, not minutes; FormaterDureeEnPlaces does the conversion.
  return Capacite(TCadre(GetBaseCourante()), semaines);
}

// Mode 0 writes the duration over the capacity, mode 1 the percentage alone, any other mode the
// duration alone. The capacity is that of the current resource.
void FormaterDureeEnPlaces(int32_t minutes, const TypeDomaine& semaines, int mode, bool decimal, bool chiffreEnTete,
                           const std::string& unite, std::string& texte) {
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  // For a group of rooms the counter is an occupation and not a duration, so it is printed as it
  // stands in every mode.
  if (r && r->Genre == GenreSalle && r->Salle.NombreSalles != 1) {
    texte = Formater("%2d", {minutes});
    return;
  }
  const int64_t secondes = int64_t{minutes} * 60;
  texte = TexteSecondes(secondes, decimal, chiffreEnTete, unite);
  if (mode != 0 && mode != 1) return;
  const TCadre c(GetBaseCourante());
  const int64_t k = Capacite(c, semaines);
  // Places to seconds: 36 places at 2 per hour give 36 * 3600 / 2 = 64800, or 18 hours.
  // Multiplying first keeps the fractions of an hour.
  const int64_t ks = c.PlacesParHeure > 0 ? k * 3600 / c.PlacesParHeure : 0;
  if (mode == 0) {
    texte += "/" + TexteSecondes(ks, decimal, chiffreEnTete, unite);
    return;
  }
  // Without capacity a percentage has no meaning, and this also avoids the division by zero below.
  if (ks == 0) {
    texte = "-";
    return;
  }
  // 9 hours out of 18 give 50. A load above the capacity is not capped and shows more than 100.
  const double q = std::nearbyint(100.0 * static_cast<double>(secondes) / static_cast<double>(ks));
  texte = Formater("%3d", {static_cast<int64_t>(q)}) + " %";
}

std::string FormaterDureeEnPlaces(int32_t minutes, const TypeDomaine& semaines, int mode, bool decimal,
                                  bool chiffreEnTete, const std::string& unite) {
  std::string texte;
  FormaterDureeEnPlaces(minutes, semaines, mode, decimal, chiffreEnTete, unite, texte);
  return texte;
}

// ------------------------------------------------- settings, excluded places

void InitialiserReglagesOccupation() {
  if (TTotauxOccupation* e = TotauxCourants()) DefautsReglages(e->Reglages);
}

bool LireReglagesOccupation(TStream* flux) {
  TTotauxOccupation* e = TotauxCourants();
  if (!e) return false;
  // One byte per setting, in the order EcrireReglagesOccupation uses. If the stream ends early,
  // the settings read so far keep their new values.
  for (int i = kPremierReglageOccupationStocke; i <= kDernierReglageOccupationStocke; ++i) {
    uint8_t octet = 0;
    if (!flux || !LireBufferParametres(*flux, &octet, 1, nullptr)) return false;
    e->Reglages[i] = octet;
  }
  return true;
}

bool EcrireReglagesOccupation(TStream* flux) {
  TTotauxOccupation* e = TotauxCourants();
  if (!e || !flux) return false;
  for (int i = kPremierReglageOccupationStocke; i <= kDernierReglageOccupationStocke; ++i)
    if (!TWZStream::EcrireBloc(flux, &e->Reglages[i], 1)) return false;
  return true;
}

bool LirePlacesExclues(TStream* flux) {
  TTotauxOccupation* e = TotauxCourants();
  if (!e || !flux) return false;
  uint8_t cellule[4] = {};
  if (flux->Read(cellule, 4) != 4) return false;
  // Little-endian size. The last byte is widened before its shift, since shifting it as a signed
  // int could overflow.
  const uint32_t taille = cellule[0] | cellule[1] << 8 | cellule[2] << 16 | uint32_t{cellule[3]} << 24;
  if (taille != static_cast<uint32_t>(kTaillePlacesExclues)) {
    // Another layout: passed over, so that the next items stay in line, and
    // nothing of it taken.
    flux->SetPosition(std::min<int64_t>(flux->GetSize(), flux->Position() + taille));
    InitialiserOccupations(e->PlacesExclues);
    return false;
  }
  std::vector<uint8_t> octets(kTaillePlacesExclues);
  // The whole block is read before the current exclusions are reset, so a short stream leaves them
  // as they were.
  if (flux->Read(octets.data(), kTaillePlacesExclues) != kTaillePlacesExclues) return false;
  InitialiserOccupations(e->PlacesExclues);
  // Bytes past the current grid are ignored, and a grid larger than the block is read only up to
  // its size.
  const int32_t places = std::min(std::max<int32_t>(0, NombrePlacesParSemaine()), kTaillePlacesExclues);
  for (int32_t p = 0; p < places; ++p)
    if (octets[static_cast<size_t>(p)]) ExclurePlace(p, true);
  return true;
}

bool EcrirePlacesExclues(TStream* flux) {
  TTotauxOccupation* e = TotauxCourants();
  if (!e || !flux) return false;
  uint8_t bloc[4 + kTaillePlacesExclues] = {};
  // 1008 is 0x3F0: the size bytes are F0 and 03, and the zero-initialised block supplies the other
  // two. LirePlacesExclues expects exactly this size.
  bloc[0] = kTaillePlacesExclues & 0xFF;
  bloc[1] = kTaillePlacesExclues >> 8;
  for (int32_t p = 0; p < kTaillePlacesExclues; ++p) bloc[4 + p] = PlaceExclue(*e, p) ? 1 : 0;
  return flux->Write(bloc, sizeof bloc) == static_cast<int32_t>(sizeof bloc);
}

void InitialiserPlacesExclues() {
  if (TTotauxOccupation* e = TotauxCourants()) InitialiserOccupations(e->PlacesExclues);
}

void LibererPlacesExclues() {
  // Swapping with an empty set gives the memory back, which clearing need not do. Afterwards no
  // place reads as excluded, and ExclurePlace has no effect until the set is initialised again.
  if (TTotauxOccupation* e = TotauxCourants()) TypeOccupation().swap(e->PlacesExclues);
}

bool EstPlaceExclue(int32_t place) {
  const TTotauxOccupation* e = TotauxCourants();
  return e && PlaceExclue(*e, place);
}

void ExclurePlace(int32_t place, bool exclue) {
  TTotauxOccupation* e = TotauxCourants();
  if (!e || place < 0) return;
  const size_t mot = static_cast<size_t>(place) / 32;
  // The set is not grown: its size comes from InitialiserOccupations, which must have run first.
  if (mot >= e->PlacesExclues.size()) return;
  const uint32_t bit = 1u << (place % 32);
  e->PlacesExclues[mot] = exclue ? e->PlacesExclues[mot] | bit : e->PlacesExclues[mot] & ~bit;
}

// ----------------------------------------------- resources to recount

void ReinitialiserRessourcesARecompter() {
  if (TTotauxOccupation* e = TotauxCourants()) e->Liste.Reinitialiser();
}

void LibererRessourcesARecompter() {
  if (TTotauxOccupation* e = TotauxCourants()) e->Liste.Liberer();
}

void ReinitialiserRessourcesARecompter(TNetBase* base) {
  // For a base that need not be the current one; a null base does nothing.
  if (TTotauxOccupation* e = TotauxOccupationDe(base ? BaseModeleDe(base) : nullptr)) e->Liste.Reinitialiser();
}

void LibererRessourcesARecompter(TNetBase* base) {
  if (TTotauxOccupation* e = TotauxOccupationDe(base ? BaseModeleDe(base) : nullptr)) e->Liste.Liberer();
}

void AjouterRessourceARecompter(uint32_t ressource) {
  TTotauxOccupation* e = TotauxCourants();
  // 0 means no record, so it is kept out of the list.
  if (e && ressource) e->Liste.Ajouter(ressource);
}

// A change to a room also concerns the resource that owns it, so both are queued. The cursor is
// put back, which lets this serve as a walk's routine.
bool AjouterRessourceCouranteARecompter(void*) {
  const TypeRessourceMemoire* r = RessourceCouranteEnMemoire();
  if (!r) return false;
  AjouterRessourceARecompter(ArticleRessourceCourante());
  // Tested before the cursor moves, because r leads into the table's current record.
  if (r->Genre != GenreSalle) return false;
  SauverPositionRessources();
  if (PositionnerSurProprietaire()) AjouterRessourceARecompter(ArticleRessourceCourante());
  RestaurerPositionRessources();
  return false;
}

void AjouterRessourceEtPrincipaleARecompter(uint32_t ressource) {
  AjouterRessourceARecompter(ressource);
  // Same pairing as for the current resource, but from a number and without a test on the kind; a
  // principal of 0 adds nothing.
  if (const uint32_t principale = ressource ? TRessource::GetRessourcePrincipale(ressource) : 0)
    AjouterRessourceARecompter(principale);
}

void AjouterRessourcesARecompter(const std::vector<uint32_t>& ressources) {
  for (uint32_t r : ressources) AjouterRessourceEtPrincipaleARecompter(r);
}

void RetirerRessourceCouranteARecompter() {
  TTotauxOccupation* e = TotauxCourants();
  if (const uint32_t a = ArticleRessourceCourante(); e && a) e->Liste.Supprimer(a);
}

bool EstRessourceARecompter(uint32_t ressource) {
  const TTotauxOccupation* e = TotauxCourants();
  int32_t position = 0;
  // The position found is not needed; only the presence counts.
  return e && e->Liste.Chercher(ressource, position);
}

void MettreAJourRessourceCourante() {
  TNetRessource* t = TableRessourcesCourante();
  TTotauxOccupation* e = TotauxCourants();
  const uint32_t article = ArticleRessourceCourante();
  if (!t || !e || !article) return;
  const bool lue = XiLire(t->GetXi(), article) && XiStatut == 1;
  // The removal comes last in the test, so a resource stays queued when its record could not be
  // read or no recount is set. A resource that was not queued is not recounted.
  if (e->Recompter && lue && e->Liste.Supprimer(article)) e->Recompter();
}

}  // namespace tq

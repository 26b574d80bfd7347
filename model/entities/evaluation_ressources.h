// TEvalRess: for one resource, where the courses already entered lie in each
// day of the grid, week by week, and the value of placing a further course
// of that resource at a place: how much it cuts up the free stretches of the
// day, how many empty places it leaves between the resource's courses of the
// day, whether it starts on an odd place. The placement evaluator keeps one
// per resource.
//
// The day is cut into segments by its bounds (0, the half-board window or
// the start of the second half-day, the places per day). The object keeps
// the number of places it was made with: it is made again when the grid
// changes, and places beyond it are never read or written.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"

namespace tq {

class TGrille;
class TParametresDemiPension;

class TEvalRess {
 public:
  static constexpr int kSemaines = 52;
  // The weights of the evaluator's placement context; only K1, K2, K3 and
  // K5 are read here.
  using TPoids = std::array<int32_t, 9>;

  // One place of the week; byte i of an array is week i + 1.
  struct TPlace {
    uint64_t CoursAvantOuA = 0;  // weeks with a course here or earlier in the day
    uint64_t CoursApresOuA = 0;  // weeks with a course here or later in the day
    uint8_t Ecart[kSemaines] = {};
    uint8_t DepuisDebut[kSemaines] = {};  // free places before this one in its run
    uint8_t JusquaFin[kSemaines] = {};    // free places after this one in its run
  };

  // The current base's grid and half-board set.
  TEvalRess();
  // That grid and half-board set (none: no break, one half-day bound of 0).
  TEvalRess(const TGrille& grille, const TParametresDemiPension* demiPension);

  // Stores the genre, empties both week sets and fills the places for a
  // resource with nothing entered.
  void Initialiser(uint8_t genre);
  // Enters a course of duree places from debut in the weeks given (kept to
  // weeks 1 to 52). A start outside the week enters nothing; the course is
  // cut at the week's last place.
  void MarquerCours(int32_t debut, int32_t duree, bool frere, const TypeDomaineHebdomadaire& semaines);
  // The value, between -32766 and 32766, of a course of duree places at
  // place in week semaine (1 to 52); 0 for a place or week outside.
  // Inline: the evaluator asks it for every week of every course it places,
  // with the same weights.
  int32_t GetValeurPlace(int32_t place, int32_t semaine, const TPoids& poids, int32_t duree);
  // GetValeurPlace of every week w of semaines, ascending, into
  // valeurs[w - 1] (0 for the other weeks): the same answers and the same
  // last evaluation as those calls, the place read once.
  void GetValeursPlace(int32_t place, const TPoids& poids, int32_t duree, uint64_t semaines, int32_t (&valeurs)[kSemaines]);

  // Courses are entered 32 weeks at a time where the processor has AVX2,
  // else 16 (SSE2), with the same results. Chooses the wide form when
  // larges and the processor has it, else the narrow one (for tests of
  // both); whether the wide form is now in use, for every object.
  static bool ChoisirBlocsLarges(bool larges);

  uint32_t NombrePlaces() const { return nombrePlaces_; }
  // Up to four bounds, closed by 0.
  const std::array<uint32_t, 5>& Bornes() const { return bornes_; }
  const TPlace& Place(int32_t place) const { return places_[static_cast<size_t>(place)]; }
  uint8_t Genre() const { return genre_; }
  // Bit n for week n.
  uint64_t SemainesFreres() const { return semainesFreres_; }
  uint64_t SemainesAutres() const { return semainesAutres_; }

 private:
  // Place and duration as one word (no place is 2^32 - 1: none held yet),
  // then the place's values.
  // What a value depends on: the place and duration, a, b, g, h and l of
  // the place, from run start and to run end at the course's last place q,
  // and the weights read (K1, K2, K3, K5). A value is reused only when all
  // are equal: another week whose values at q differ, or other weights,
  // get their own value.
  struct TDerniereEvaluation {
    uint64_t PlaceDuree = UINT64_MAX;
    uint8_t G = 0, H = 0, L = 0, A = 0, B = 0, HQ = 0, LQ = 0;
    std::array<int32_t, 4> Poids{};
    int32_t Valeur = 0;
    bool operator==(const TDerniereEvaluation& o) const {
      return PlaceDuree == o.PlaceDuree && G == o.G && H == o.H && L == o.L && A == o.A && B == o.B && HQ == o.HQ &&
             LQ == o.LQ && Poids == o.Poids;
    }
  };
  // The inputs of week i's value at x (its Valeur left 0).
  TDerniereEvaluation Entrees(const TPlace& x, int32_t place, uint32_t i, const TPoids& k, int32_t duree) const {
    const auto semaine = i + 1;
    const int64_t q = int64_t{place} + duree - 1, derniere = int64_t{nombrePlaces_} - 1;
    const TPlace& y = places_[static_cast<size_t>(q < 0 ? 0 : q > derniere ? derniere : q)];
    return {static_cast<uint32_t>(place) | uint64_t{static_cast<uint32_t>(duree)} << 32,
            x.Ecart[i],
            x.DepuisDebut[i],
            x.JusquaFin[i],
            static_cast<uint8_t>(x.CoursAvantOuA >> semaine & 1),
            static_cast<uint8_t>(x.CoursApresOuA >> semaine & 1),
            y.DepuisDebut[i],
            y.JusquaFin[i],
            {k[1], k[2], k[3], k[5]},
            0};
  }

  // place mod placesParJour_ by two multiplications, exact for every 32-bit
  // place (Lemire, Kaser and Kurz's direct remainder).
  uint32_t PlaceDuJour(uint32_t place) const {
    return static_cast<uint32_t>(static_cast<unsigned __int128>(inverseJour_ * place) * placesParJour_ >> 64);
  }

  // 1 when place lies at an odd place of its day: its own parity when the
  // day has an even number of places.
  uint32_t ImpaireDansJour(uint32_t place) const { return (placesParJour_ & 1 ? PlaceDuJour(place) : place) & 1; }

  // The value of a place inside the grid in week i + 1 (0 to 51).
  int32_t Calculer(const TPlace& x, int32_t place, uint32_t i, const TPoids& k, int32_t duree, uint32_t a, uint32_t b) const;

  uint32_t nombrePlaces_;
  uint32_t placesParJour_;
  uint64_t inverseJour_;  // 2^64 / placesParJour_ rounded up (0 for 1)
  std::array<uint32_t, 5> bornes_{};
  std::vector<TPlace> places_;
  uint8_t genre_ = 0;
  TDerniereEvaluation derniere_;
  uint64_t semainesFreres_ = 0;
  uint64_t semainesAutres_ = 0;
};

[[gnu::always_inline]] inline int32_t TEvalRess::Calculer(const TPlace& x, int32_t place, uint32_t i, const TPoids& k,
                                                      int32_t duree, uint32_t a, uint32_t b) const {
  const uint32_t g = x.Ecart[i], h = x.DepuisDebut[i], l = x.JusquaFin[i];
  // In unsigned 32 bits, which wrap as the evaluation does. Between the
  // day's courses the value is short; the three other cases are chosen by
  // masks rather than branches (they follow the courses of the day, which
  // the evaluator's questions jump across), so q's values are read in each,
  // q kept in the week.
  const auto c = static_cast<uint32_t>(duree);
  const uint32_t base = static_cast<uint32_t>(k[5]) & -(ImpaireDansJour(static_cast<uint32_t>(place)) & ~c);
  const auto trou = static_cast<uint32_t>(genre_ == 0 ? k[2] : k[3]);
  uint32_t brute = base - trou * c;
  if (!(a & b)) {
    const uint32_t sansA = a - 1, sansB = b - 1;  // all ones when not set
    const int64_t q = int64_t{place} + duree - 1, derniere = int64_t{nombrePlaces_} - 1;
    const TPlace& y = places_[static_cast<size_t>(q < 0 ? 0 : q > derniere ? derniere : q)];
    const uint32_t reste = l - c + 1;
    // All ones when the course runs past the end of its free run.
    const auto depasse = static_cast<uint32_t>(static_cast<int32_t>(reste) >> 31);
    const uint32_t finY = y.JusquaFin[i];
    const uint32_t o = (reste & ~depasse) | (finY & depasse);
    const uint32_t t = (y.DepuisDebut[i] + finY + 1u) & depasse;
    const uint32_t vide = h + l + 1u;
    const uint32_t somme = (h * h & sansA) + (o * o & sansB) - vide * vide - t * t - (200 & sansA & sansB);
    const auto pondere = static_cast<uint32_t>(static_cast<int32_t>(somme * static_cast<uint32_t>(k[1])) / 100);
    const uint32_t ecart = (g & ~sansA) | ((g - c + 1) & sansA & ~sansB);
    brute = base + pondere + trou * ecart;
  }
  const auto v = static_cast<int32_t>(brute);
  return v < -32766 ? -32766 : v > 32766 ? 32766 : v;
}

[[gnu::always_inline]] inline int32_t TEvalRess::GetValeurPlace(int32_t place, int32_t semaine, const TPoids& k, int32_t duree) {
  const auto i = static_cast<uint32_t>(semaine - 1);
  if (static_cast<uint32_t>(place) >= nombrePlaces_ || i >= kSemaines) return 0;
  const TPlace& x = places_[static_cast<uint32_t>(place)];
  TDerniereEvaluation e = Entrees(x, place, i, k, duree);
  if (e == derniere_) return derniere_.Valeur;
  e.Valeur = Calculer(x, place, i, k, duree, e.A, e.B);
  derniere_ = e;
  return e.Valeur;
}

inline void TEvalRess::GetValeursPlace(int32_t place, const TPoids& k, int32_t duree, uint64_t semaines,
                                       int32_t (&valeurs)[kSemaines]) {
  std::fill(valeurs, valeurs + kSemaines, 0);
  if (static_cast<uint32_t>(place) >= nombrePlaces_) return;
  const TPlace& x = places_[static_cast<uint32_t>(place)];
  TDerniereEvaluation d = derniere_;
  for (uint64_t w = semaines & 0x001FFFFFFFFFFFFEull; w; w &= w - 1) {
    const auto i = static_cast<uint32_t>(std::countr_zero(w) - 1);
    TDerniereEvaluation e = Entrees(x, place, i, k, duree);
    if (!(e == d)) {
      e.Valeur = Calculer(x, place, i, k, duree, e.A, e.B);
      d = e;
    }
    valeurs[i] = d.Valeur;
  }
  derniere_ = d;
}

}  // namespace tq

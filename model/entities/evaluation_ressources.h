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

#include <array>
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
  int32_t GetValeurPlace(int32_t place, int32_t semaine, const TPoids& poids, int32_t duree);

  uint32_t NombrePlaces() const { return nombrePlaces_; }
  // Up to four bounds, closed by 0.
  const std::array<uint32_t, 5>& Bornes() const { return bornes_; }
  const TPlace& Place(int32_t place) const { return places_[static_cast<size_t>(place)]; }
  uint8_t Genre() const { return genre_; }
  // Bit n for week n.
  uint64_t SemainesFreres() const { return semainesFreres_; }
  uint64_t SemainesAutres() const { return semainesAutres_; }

 private:
  struct TDerniereEvaluation {
    bool Valide = false;
    bool A = false, B = false;
    uint8_t G = 0, H = 0, L = 0;
    int32_t Place = 0, Duree = 0, Valeur = 0;
  };

  // place mod placesParJour_ by two multiplications, exact for every 32-bit
  // place (Lemire, Kaser and Kurz's direct remainder).
  uint32_t PlaceDuJour(uint32_t place) const {
    return static_cast<uint32_t>(static_cast<unsigned __int128>(inverseJour_ * place) * placesParJour_ >> 64);
  }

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

}  // namespace tq

// The vocabulary of the evaluator's weekly grid: a place (a day and a slot of
// that day), a rectangle of places, the walk of a rectangle (day by day, slots
// ascending) and the grid index that course records store. Records only: both
// the production engine and the reference engine of the tests use them.
#pragma once

#include <compare>
#include <cstdint>

namespace tq {

struct TypePlace {
  int32_t Jour = -1;
  int32_t Heure = -1;

  friend constexpr bool operator==(const TypePlace&, const TypePlace&) = default;
  // By day, then by slot.
  friend constexpr auto operator<=>(const TypePlace&, const TypePlace&) = default;
};
static_assert(sizeof(TypePlace) == 8);

inline constexpr TypePlace kPlaceNulle{-1, -1};
// Both members negative.
constexpr bool EstPlaceNulle(const TypePlace& p) { return p.Jour < 0 && p.Heure < 0; }

// Jour * heuresParJour + Heure; a place outside the grid of jours days
// (the null place among them) gives jours * heuresParJour, one past the last.
inline int32_t IndiceGrille(const TypePlace& p, int32_t jours, int32_t heuresParJour) {
  if (p.Jour < 0 || p.Heure < 0 || p.Jour >= jours || p.Heure >= heuresParJour)
    return static_cast<int32_t>(int64_t(jours > 0 ? jours : 0) * (heuresParJour > 0 ? heuresParJour : 0));
  return p.Jour * heuresParJour + p.Heure;
}
// The place of a grid index (unsigned division by heuresParJour); a day at or
// beyond jours, or no slot per day, gives the null place.
TypePlace PlaceGrille(int32_t indice, int32_t jours, int32_t heuresParJour);

// Six integers in this order; Largeur and Hauteur follow from the corners.
struct TypeRectanglePlaces {
  TypePlace Premiere{0, 0};
  TypePlace Derniere{-1, -1};
  int32_t Largeur = 0;  // days
  int32_t Hauteur = 0;  // slots per day

  friend constexpr bool operator==(const TypeRectanglePlaces&, const TypeRectanglePlaces&) = default;
};
static_assert(sizeof(TypeRectanglePlaces) == 24);

// The rectangle spanning the two places, whatever their order.
TypeRectanglePlaces RectangleDe(const TypePlace& a, const TypePlace& b);
constexpr TypeRectanglePlaces RectangleVide() { return {}; }
TypeRectanglePlaces RectangleGrille(int32_t jours, int32_t heuresParJour);
inline bool EstRectangleVide(const TypeRectanglePlaces& r) {
  return r.Derniere.Jour < r.Premiere.Jour || r.Derniere.Heure < r.Premiere.Heure;
}
inline bool RectangleContient(const TypeRectanglePlaces& r, const TypePlace& p) {
  return p.Jour >= r.Premiere.Jour && p.Jour <= r.Derniere.Jour && p.Heure >= r.Premiere.Heure &&
         p.Heure <= r.Derniere.Heure;
}
inline bool RectangleContientJour(const TypeRectanglePlaces& r, int32_t jour) {
  return jour >= r.Premiere.Jour && jour <= r.Derniere.Jour;
}
// Largeur * Hauteur, 0 for an empty rectangle.
int32_t NombrePlacesRectangle(const TypeRectanglePlaces& r);
// The place's rank in the rectangle's per-place arrays (day-major); -1 for a
// place outside it.
inline int32_t IndicePlaceRectangle(const TypeRectanglePlaces& r, const TypePlace& p) {
  const int64_t dj = int64_t(p.Jour) - r.Premiere.Jour;
  const int64_t dh = int64_t(p.Heure) - r.Premiere.Heure;
  if (dj < 0 || dj >= r.Largeur || dh < 0 || dh >= r.Hauteur) return -1;
  return static_cast<int32_t>(dj * r.Hauteur + dh);
}

// The start places, within r, at which a course of duree slots overlaps the
// span of longueur slots that begins at p: p's day, slots from
// max(first slot, p.Heure - duree + 1) to min(last slot, p.Heure + longueur - 1).
// Empty when the day is outside r or that range is empty.
TypeRectanglePlaces PlacesEnConflit(const TypeRectanglePlaces& r, const TypePlace& p, int32_t longueur,
                                    int32_t duree);

// The places shared by the place intervals [a..b] and [c..d] of a grid of
// heuresParJour slots a day (a place's rank: Jour * heuresParJour + Heure);
// never negative.
int32_t NombrePlacesCommunes(const TypePlace& a, const TypePlace& b, const TypePlace& c, const TypePlace& d,
                             int32_t heuresParJour);

enum class TypeEtatIterateur : uint8_t { NonCommence, EnCours, Termine };

// Walks a rectangle: day by day, slots ascending.
struct TypeIterateurPlaces {
  TypeEtatIterateur Etat = TypeEtatIterateur::Termine;
  TypeRectanglePlaces Rectangle;
  TypePlace Place;

  // Not started at the first place, or finished for an empty rectangle.
  void Initialiser(const TypeRectanglePlaces& r);
  // The next place; false once the walk is over. Inline: every
  // evaluation walks each place of the grid several times.
  bool Suivant(TypePlace& p) {
    switch (Etat) {
      case TypeEtatIterateur::Termine:
        return false;
      case TypeEtatIterateur::NonCommence:
        Etat = TypeEtatIterateur::EnCours;
        break;
      case TypeEtatIterateur::EnCours:
        if (Place.Heure < Rectangle.Derniere.Heure) {
          ++Place.Heure;
        } else if (Place.Jour < Rectangle.Derniere.Jour) {
          ++Place.Jour;
          Place.Heure = Rectangle.Premiere.Heure;
        } else {
          Etat = TypeEtatIterateur::Termine;
          return false;
        }
        break;
    }
    p = Place;
    return true;
  }
};

}  // namespace tq

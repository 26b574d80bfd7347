/*
 * Does the arithmetic of the grid, where days and hours count from 0 and a rectangle includes both
 * its corners. Rectangles are built from corners or grid sizes, then counted or walked by an
 * iterator. An empty one counts 0 places and leaves the iterator finished from the start.
 */
#include "evaluator/engine/places.h"

#include <algorithm>

namespace tq {

TypePlace PlaceGrille(int32_t indice, int32_t jours, int32_t heuresParJour) {
  if (heuresParJour <= 0) return kPlaceNulle;
  const uint32_t u = static_cast<uint32_t>(indice);
  const uint32_t h = static_cast<uint32_t>(heuresParJour);
  // With 5 days of 10 hours, 23 gives day 2, hour 3; 50 is refused, and so is -1, which becomes
  // 4294967295 once unsigned.
  if (jours <= 0 || u / h >= static_cast<uint32_t>(jours)) return kPlaceNulle;
  return {static_cast<int32_t>(u / h), static_cast<int32_t>(u % h)};
}

TypeRectanglePlaces RectangleDe(const TypePlace& a, const TypePlace& b) {
  TypeRectanglePlaces r;
  r.Premiere = {std::min(a.Jour, b.Jour), std::min(a.Heure, b.Heure)};
  r.Derniere = {std::max(a.Jour, b.Jour), std::max(a.Heure, b.Heure)};
  r.Largeur = r.Derniere.Jour - r.Premiere.Jour + 1;
  r.Hauteur = r.Derniere.Heure - r.Premiere.Heure + 1;
  return r;
}

TypeRectanglePlaces RectangleGrille(int32_t jours, int32_t heuresParJour) {
  TypeRectanglePlaces r;
  r.Premiere = {0, 0};
  r.Derniere = {jours - 1, heuresParJour - 1};
  r.Largeur = jours;
  r.Hauteur = heuresParJour;
  return r;
}

int32_t NombrePlacesRectangle(const TypeRectanglePlaces& r) {
  if (EstRectangleVide(r) || r.Largeur <= 0 || r.Hauteur <= 0) return 0;
  return r.Largeur * r.Hauteur;
}

TypeRectanglePlaces PlacesEnConflit(const TypeRectanglePlaces& r, const TypePlace& p, int32_t longueur,
                                    int32_t duree) {
  if (!RectangleContientJour(r, p.Jour)) return RectangleVide();
  // A start h conflicts when h + duree - 1 >= p.Heure and h <= p.Heure + longueur - 1: for hour 5,
  // longueur 2 and duree 3, starts 3 to 6. The 64-bit sums cannot overflow.
  const int64_t debut = std::max<int64_t>(r.Premiere.Heure, int64_t(p.Heure) - duree + 1);
  const int64_t fin = std::min<int64_t>(r.Derniere.Heure, int64_t(p.Heure) + longueur - 1);
  if (fin < debut) return RectangleVide();
  return RectangleDe({p.Jour, static_cast<int32_t>(debut)}, {p.Jour, static_cast<int32_t>(fin)});
}

int32_t NombrePlacesCommunes(const TypePlace& a, const TypePlace& b, const TypePlace& c, const TypePlace& d,
                             int32_t heuresParJour) {
  // Ranks along the grid: an interval may span days.
  auto rang = [heuresParJour](const TypePlace& p) { return int64_t(p.Jour) * heuresParJour + p.Heure; };
  // Both ends count, hence the + 1; disjoint intervals give zero or less, clamped to 0. At 10
  // hours a day, ranks 8 to 11 and 10 to 15 share 2.
  const int64_t n = std::min(rang(b), rang(d)) - std::max(rang(a), rang(c)) + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

void TypeIterateurPlaces::Initialiser(const TypeRectanglePlaces& r) {
  Rectangle = r;
  Place = r.Premiere;
  Etat = EstRectangleVide(r) ? TypeEtatIterateur::Termine : TypeEtatIterateur::NonCommence;
}

}  // namespace tq

/*
 * Builds lines from pairs of points and evaluates y at a given x. TDroitesParMorceaux keeps its
 * points in strictly increasing X and derives the segments on demand: AjouterPoint empties them,
 * and OrdonneeEn rebuilds them before it picks the one for x.
 */
#include "ui/controls/couleurs/droites.h"

namespace tq {

double TPoint2D::GetCoordonnee(int indice) const { return indice == 0 ? X : indice == 1 ? Y : 0; }

void TPoint2D::SetCoordonnee(int indice, double v) {
  if (indice == 0) X = v;
  if (indice == 1) Y = v;
}

TPoint2D Soustraire2D(const TPoint2D& a, const TPoint2D& b) { return {a.X - b.X, a.Y - b.Y}; }

TDroite2D TDroite2D::CreateParPoints(const TPoint2D& p1, const TPoint2D& p2) {
  return {Soustraire2D(p2, p1), p1};
}

bool TDroite2D::Coefficients(double& a, double& b, double& c) const {
  if (Direction.EstNul()) {
    a = b = c = 0;
    return false;
  }
  a = Direction.Y;
  b = -Direction.X;
  // Points (1,1) and (3,5) give direction (2,4), so a = 4, b = -2, c = 2*1 - 4*1 = -2; at x = 2, y
  // = -(8 - 2) / -2 = 3.
  c = Direction.X * Origine.Y - Direction.Y * Origine.X;
  return true;
}

bool TDroite2D::OrdonneeEn(double x, double& y) const {
  double a, b, c;
  // b is 0 for a vertical line, which has no single y; y is then left untouched.
  if (!Coefficients(a, b, c) || b == 0) return false;
  y = -(a * x + c) / b;
  return true;
}

void TDroitesParMorceaux::AjouterPoint(double x, double y) {
  size_t i = 0;
  for (; i < points_.size(); ++i) {
    if (points_[i].X == x) return;
    if (points_[i].X > x) break;
  }
  points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(i), TPoint2D(x, y));
  segments_.clear();
}

bool TDroitesParMorceaux::ConstruireSegments() {
  segments_.clear();
  if (points_.size() < 2) return false;
  for (size_t i = 0; i + 1 < points_.size(); ++i) segments_.push_back(TDroite2D::CreateParPoints(points_[i], points_[i + 1]));
  return true;
}

bool TDroitesParMorceaux::OrdonneeEn(double x, double& y) {
  if (segments_.empty() && !ConstruireSegments()) return false;
  // The last segment is the fallback when x reaches or passes the last point. The strict test
  // below gives an inner point to the segment on its right: with X at 0, 10 and 20, x = 10 takes
  // segment 1.
  size_t s = segments_.size() - 1;
  for (size_t i = 0; i < segments_.size(); ++i)
    if (points_[i + 1].X > x) {
      s = i;
      break;
    }
  return segments_[s].OrdonneeEn(x, y);
}

}  // namespace tq

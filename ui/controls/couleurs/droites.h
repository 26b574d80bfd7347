// Plane geometry of the recolouring curves: points, straight lines through
// two points, and piecewise-linear curves over points sorted by X.
#pragma once

#include <vector>

namespace tq {

struct TPoint2D {
  double X = 0, Y = 0;

  TPoint2D() = default;
  TPoint2D(double x, double y) : X(x), Y(y) {}
  static TPoint2D CreateCopie(const TPoint2D& p) { return p; }
  // 0 = X, 1 = Y; another index reads 0 and writes nothing.
  double GetCoordonnee(int indice) const;
  void SetCoordonnee(int indice, double v);
  void Assigner(const TPoint2D& p) { *this = p; }
  bool EstNul() const { return X == 0 && Y == 0; }
};

TPoint2D Soustraire2D(const TPoint2D& a, const TPoint2D& b);

struct TDroite2D {
  TPoint2D Direction;
  TPoint2D Origine;

  static TDroite2D CreateParPoints(const TPoint2D& p1, const TPoint2D& p2);
  // The line a·x + b·y + c = 0; false, all three 0, for a null direction.
  bool Coefficients(double& a, double& b, double& c) const;
  bool OrdonneeEn(double x, double& y) const;
};

class TDroitesParMorceaux {
 public:
  // Ignored when a point of that X exists; empties the segments.
  void AjouterPoint(double x, double y);
  bool ConstruireSegments();
  // Below the first point the first segment holds, at or beyond the last
  // one the last segment; the segments are built when needed.
  bool OrdonneeEn(double x, double& y);
  int NombrePoints() const { return static_cast<int>(points_.size()); }
  const std::vector<TPoint2D>& Points() const { return points_; }

 private:
  std::vector<TPoint2D> points_;
  std::vector<TDroite2D> segments_;
};

}  // namespace tq

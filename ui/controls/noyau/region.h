// TRegion: a set of pixels held as sorted spans per row, in place of the
// platform's window regions. A rectangle (g, h, d, b) covers the pixels
// g <= x < d, h <= y < b. Regions are values: every operation answers a new
// one or changes only the region it is called on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ui/controles.h"

namespace tq {

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

class TRegion {
 public:
  TRegion() = default;  // empty
  static TRegion Rectangle(int g, int h, int d, int b);
  static TRegion Rectangle(const TRectangle& r) { return Rectangle(r.Gauche, r.Haut, r.Droite, r.Bas); }
  // The rectangle with its corners cut by quarter ellipses of that bounding
  // size: a pixel of a corner is in when its centre lies in the ellipse
  // (border included). An ellipse wider or higher than the rectangle is
  // clamped to it.
  static TRegion RectangleArrondi(int g, int h, int d, int b, int largeurEllipse, int hauteurEllipse);
  // Alternate (even-odd) fill: a pixel is in when its centre is.
  static TRegion Polygone(const std::vector<TPoint>& sommets);

  TRegion Union(const TRegion& o) const;
  TRegion Intersection(const TRegion& o) const;
  TRegion Difference(const TRegion& o) const;
  void Translater(int dx, int dy);
  bool Contient(int x, int y) const;
  bool Vide() const { return NombreLignes() == 0; }
  // The smallest rectangle holding every pixel; all 0 for the empty region.
  TRectangle Limites() const;
  uint64_t NombrePixels() const;

  // The border of width w (left and right) and height h (top and bottom)
  // inside the region: the pixels that do not stay in it when moved by w
  // sideways or h up or down.
  TRegion Cadre(int w, int h) const;

  // The region as rectangles, row bands merged, from the top, for a painter.
  std::vector<TRectangle> Rectangles() const;
  // Row by row over r: '#' in, '.' out, rows separated by '\n'.
  std::string Masque(const TRectangle& r) const;

  bool operator==(const TRegion&) const = default;

 private:
  // Rows haut_ .. haut_ + lignes_.size() - 1; row i's spans are the pairs
  // xs_[debuts_[i] .. debuts_[i + 1]), each [x0, x1), sorted, disjoint and
  // not touching. The first and last rows are never empty.
  int haut_ = 0;
  std::vector<uint32_t> debuts_;
  std::vector<int> xs_;

  template <class Op>
  TRegion Combiner(const TRegion& o, Op op) const;
  int NombreLignes() const { return debuts_.empty() ? 0 : static_cast<int>(debuts_.size()) - 1; }
  void AjouterLigne(const int* debut, const int* fin);
  void Normaliser();
  const int* DebutLigne(int y) const;
  const int* FinLigne(int y) const;
};

}  // namespace tq

/*
 * Builds and combines pixel regions one row at a time. A builder sets the top row, appends each
 * row's boundaries with AjouterLigne, then trims with Normaliser; a plain rectangle has no empty
 * row and skips the trimming. The set operations share one sweep, Combiner, and differ only in the
 * test they pass to it, and Cadre is built on them. Since == compares the stored fields, one set
 * of pixels must have one stored form, which the trimming and the joining of spans give.
 */
#include "ui/controls/noyau/region.h"

#include <algorithm>
#include <cmath>

namespace tq {

// Rows must come from top to bottom. The leading 0 gives debuts_ one entry more than there are
// rows, so row i always has an end at i + 1. With debut == fin the row is empty but still counted,
// which keeps the rows below at their y.
void TRegion::AjouterLigne(const int* debut, const int* fin) {
  if (debuts_.empty()) debuts_.push_back(0);
  xs_.insert(xs_.end(), debut, fin);
  debuts_.push_back(static_cast<uint32_t>(xs_.size()));
}

// Moves haut_ down past the empty rows at the top and drops those at the bottom; empty rows in the
// middle stay. With no pixel left, haut_ goes back to 0 too, so that the result equals TRegion().
void TRegion::Normaliser() {
  int n = NombreLignes();
  int premiere = 0;
  while (premiere < n && debuts_[premiere] == debuts_[premiere + 1]) ++premiere;
  if (premiere == n) {
    *this = TRegion();
    return;
  }
  // The loop below needs no bound: row premiere is known to hold a span and stops it.
  int derniere = n - 1;
  while (debuts_[derniere] == debuts_[derniere + 1]) --derniere;
  if (premiere == 0 && derniere == n - 1) return;
  std::vector<int> xs(xs_.begin() + debuts_[premiere], xs_.begin() + debuts_[derniere + 1]);
  std::vector<uint32_t> debuts;
  for (int i = premiere; i <= derniere + 1; ++i) debuts.push_back(debuts_[i] - debuts_[premiere]);
  haut_ += premiere;
  xs_ = std::move(xs);
  debuts_ = std::move(debuts);
}

// Null outside the rows, as in FinLigne, so the two together read as an empty row and Combiner
// needs no range test.
const int* TRegion::DebutLigne(int y) const {
  const int i = y - haut_;
  if (i < 0 || i >= NombreLignes()) return nullptr;
  return xs_.data() + debuts_[i];
}

const int* TRegion::FinLigne(int y) const {
  const int i = y - haut_;
  if (i < 0 || i >= NombreLignes()) return nullptr;
  return xs_.data() + debuts_[i + 1];
}

TRegion TRegion::Rectangle(int g, int h, int d, int b) {
  TRegion r;
  if (d <= g || b <= h) return r;
  r.haut_ = h;
  const int span[2] = {g, d};
  for (int y = h; y < b; ++y) r.AjouterLigne(span, span + 2);
  return r;
}

TRegion TRegion::RectangleArrondi(int g, int h, int d, int b, int largeurEllipse, int hauteurEllipse) {
  const int l = d - g, ht = b - h;
  if (l <= 0 || ht <= 0) return TRegion();
  const int we = std::min(largeurEllipse, l), he = std::min(hauteurEllipse, ht);
  // Also keeps a zero or negative ellipse size away from the division by bb.
  if (we <= 1 || he <= 1) return Rectangle(g, h, d, b);
  const double a = we / 2.0, bb = he / 2.0;
  // One inset per row of the top half, mirrored to the bottom and to the right.
  std::vector<int> retraits((ht + 1) / 2, 0);
  for (int k = 0; k < static_cast<int>(retraits.size()); ++k) {
    const double py = k + 0.5;
    if (py >= bb) break;
    const double dy = (bb - py) / bb;
    const double ex = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    // Pixel i is in when i + 0.5 >= a - ex, hence the 0.5 and the rounding up. An 8 by 8 ellipse
    // gives a = 4 and, for k = 0, ex = 1.94: ceil(1.56) = 2. The insets are then 2, 1, 0, 0.
    retraits[k] = std::max(0, static_cast<int>(std::ceil(a - ex - 0.5)));
  }
  TRegion r;
  r.haut_ = h;
  for (int k = 0; k < ht; ++k) {
    const int retrait = retraits[std::min(k, ht - 1 - k)];
    const int span[2] = {g + retrait, d - retrait};
    // In a narrow shape the two insets can meet; the row is then added empty, not as a span of no
    // width.
    r.AjouterLigne(span, span + (span[0] < span[1] ? 2 : 0));
  }
  r.Normaliser();
  return r;
}

TRegion TRegion::Polygone(const std::vector<TPoint>& s) {
  TRegion r;
  if (s.size() < 3) return r;
  int haut = s[0].Y, bas = s[0].Y;
  for (const TPoint& p : s) haut = std::min(haut, p.Y), bas = std::max(bas, p.Y);
  r.haut_ = haut;
  std::vector<double> coupes;
  std::vector<int> spans;
  for (int y = haut; y < bas; ++y) {
    const double py = y + 0.5;
    coupes.clear();
    for (size_t i = 0; i < s.size(); ++i) {
      const TPoint& p = s[i];
      const TPoint& q = s[(i + 1) % s.size()];
      // Vertices have whole coordinates and py ends in .5, so py never falls on a vertex.
      // Horizontal edges are left out, which keeps the divisor from being 0, and the closed
      // outline gives an even number of crossings.
      if ((p.Y <= py && py < q.Y) || (q.Y <= py && py < p.Y))
        coupes.push_back(p.X + (py - p.Y) * (q.X - p.X) / static_cast<double>(q.Y - p.Y));
    }
    std::sort(coupes.begin(), coupes.end());
    spans.clear();
    for (size_t i = 0; i + 1 < coupes.size(); i += 2) {
      // The first pixel whose centre is at or after the crossing: 2.5 gives 2, 2.6 gives 3.
      const int x0 = static_cast<int>(std::ceil(coupes[i] - 0.5));
      const int x1 = static_cast<int>(std::ceil(coupes[i + 1] - 0.5));
      if (x0 >= x1) continue;
      // Touching spans must be stored as one, or == would tell equal regions apart.
      if (!spans.empty() && spans.back() >= x0)
        spans.back() = std::max(spans.back(), x1);
      else
        spans.push_back(x0), spans.push_back(x1);
    }
    r.AjouterLigne(spans.data(), spans.data() + spans.size());
  }
  r.Normaliser();
  return r;
}

template <class Op>
TRegion TRegion::Combiner(const TRegion& o, Op op) const {
  TRegion r;
  if (Vide() && o.Vide()) return r;
  // An empty operand's haut_ says nothing about pixels, so it must not stretch the rows visited.
  const int haut = Vide() ? o.haut_ : o.Vide() ? haut_ : std::min(haut_, o.haut_);
  const int bas = Vide() ? o.haut_ + o.NombreLignes()
                  : o.Vide() ? haut_ + NombreLignes()
                             : std::max(haut_ + NombreLignes(), o.haut_ + o.NombreLignes());
  r.haut_ = haut;
  std::vector<int> spans;
  for (int y = haut; y < bas; ++y) {
    const int *a = DebutLigne(y), *fa = FinLigne(y), *b = o.DebutLigne(y), *fb = o.FinLigne(y);
    spans.clear();
    bool dansA = false, dansB = false, dedans = false;
    while (a != fa || b != fb) {
      const int x = a == fa ? *b : b == fb ? *a : std::min(*a, *b);
      // Both flags change before op is asked, so boundaries shared at x give a single decision and
      // no span of width 0.
      if (a != fa && *a == x) dansA = !dansA, ++a;
      if (b != fb && *b == x) dansB = !dansB, ++b;
      const bool d = op(dansA, dansB);
      if (d != dedans) {
        if (d && !spans.empty() && spans.back() == x)
          spans.pop_back();  // touching spans join
        else
          spans.push_back(x);
        dedans = d;
      }
    }
    r.AjouterLigne(spans.data(), spans.data() + spans.size());
  }
  r.Normaliser();
  return r;
}

TRegion TRegion::Union(const TRegion& o) const {
  return Combiner(o, [](bool a, bool b) { return a || b; });
}
TRegion TRegion::Intersection(const TRegion& o) const {
  return Combiner(o, [](bool a, bool b) { return a && b; });
}
TRegion TRegion::Difference(const TRegion& o) const {
  return Combiner(o, [](bool a, bool b) { return a && !b; });
}

void TRegion::Translater(int dx, int dy) {
  // An empty region keeps haut_ at 0, or it would no longer equal TRegion().
  if (Vide()) return;
  haut_ += dy;
  if (dx)
    for (int& x : xs_) x += dx;
}

bool TRegion::Contient(int x, int y) const {
  const int* a = DebutLigne(y);
  if (!a) return false;
  const int* f = FinLigne(y);
  // The first boundary above x: an odd position means x lies inside a span.
  const int* p = std::upper_bound(a, f, x);
  return (p - a) % 2 == 1;
}

TRectangle TRegion::Limites() const {
  if (Vide()) return {};
  int g = xs_.front(), d = xs_.front();
  for (int i = 0; i < NombreLignes(); ++i) {
    // An inner row may be empty, and its start index would then read another row's boundary.
    if (debuts_[i] == debuts_[i + 1]) continue;
    g = std::min(g, xs_[debuts_[i]]);
    d = std::max(d, xs_[debuts_[i + 1] - 1]);
  }
  return {g, haut_, d, haut_ + NombreLignes()};
}

uint64_t TRegion::NombrePixels() const {
  uint64_t n = 0;
  // Every row holds whole pairs, so the pairs can be walked without regard to rows.
  for (size_t i = 0; i + 1 < xs_.size(); i += 2) n += static_cast<uint64_t>(xs_[i + 1] - xs_[i]);
  return n;
}

TRegion TRegion::Cadre(int w, int h) const {
  if (Vide() || (w <= 0 && h <= 0)) return TRegion();
  TRegion interieur = *this;
  // A pixel is interior when the pixels w to each side and h above and below are in too. For a 10
  // by 10 square with w = h = 1, the interior is 8 by 8 and the frame 36 pixels.
  for (const TPoint& d : {TPoint{-w, 0}, TPoint{w, 0}, TPoint{0, -h}, TPoint{0, h}}) {
    if (d.X == 0 && d.Y == 0) continue;
    TRegion decale = *this;
    decale.Translater(d.X, d.Y);
    interieur = interieur.Intersection(decale);
  }
  return Difference(interieur);
}

std::vector<TRectangle> TRegion::Rectangles() const {
  std::vector<TRectangle> r;
  const int n = NombreLignes();
  for (int i = 0; i < n;) {
    // Rows i to j - 1 have identical spans and share their rectangles; a band of empty rows gives
    // none.
    int j = i + 1;
    const auto debut = xs_.begin() + debuts_[i], fin = xs_.begin() + debuts_[i + 1];
    while (j < n && std::equal(debut, fin, xs_.begin() + debuts_[j], xs_.begin() + debuts_[j + 1])) ++j;
    for (auto p = debut; p != fin; p += 2) r.push_back({p[0], haut_ + i, p[1], haut_ + j});
    i = j;
  }
  return r;
}

std::string TRegion::Masque(const TRectangle& r) const {
  std::string m;
  for (int y = r.Haut; y < r.Bas; ++y) {
    if (y > r.Haut) m += '\n';
    for (int x = r.Gauche; x < r.Droite; ++x) m += Contient(x, y) ? '#' : '.';
  }
  return m;
}

}  // namespace tq

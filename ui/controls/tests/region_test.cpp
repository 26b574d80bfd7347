/*
 * Checks regions by comparing the pixels they report with a plain rule, a drawn mask or another
 * region built a different way. ChaquePixel walks a box and hands each coordinate to a lambda,
 * which asks Contient and asserts on the answer. The shape tests use fixed rectangles, ellipses
 * and polygons, while the set-operation test builds overlapping rectangles from a seeded
 * generator, so a failure can be repeated. Rectangles are half-open throughout: Droite and Bas lie
 * just outside.
 */
#include <gtest/gtest.h>

#include <random>

#include "ui/controls/couleurs/arrondi.h"
#include "ui/controls/noyau/region.h"

namespace tq {
namespace {

// Every pixel of the box, through Contient.
template <class F>
void ChaquePixel(const TRectangle& r, F f) {
  for (int y = r.Haut; y < r.Bas; ++y)
    for (int x = r.Gauche; x < r.Droite; ++x) f(x, y);
}

TEST(Region, RoundRectanglesAreSymmetricAndInsideTheirBox) {
  // Only the first entry names std::array; the list's element type is deduced from it and the
  // other braces convert to it. The entries include ellipses larger than their box, such as 100
  // wide on 5 pixels.
  for (auto [l, h, we, he] : {std::array{20, 10, 21, 21}, {31, 17, 9, 5}, {8, 40, 8, 40}, {5, 5, 100, 3}}) {
    const TRegion r = TRegion::RectangleArrondi(3, 4, 3 + l, 4 + h, we, he);
    const TRectangle boite{3, 4, 3 + l, 4 + h};
    EXPECT_EQ(r.Limites().Largeur(), l);
    EXPECT_EQ(r.Limites().Hauteur(), h);
    ChaquePixel({0, 0, 50, 60}, [&](int x, int y) {
      const bool dedans = r.Contient(x, y);
      if (x < boite.Gauche || x >= boite.Droite || y < boite.Haut || y >= boite.Bas) {
        // ASSERT leaves only the lambda, so the walk goes on with the next pixel and one fault can
        // print many failures.
        ASSERT_FALSE(dedans);
      }
      // Mirror images across both axes.
      const int mx = boite.Gauche + boite.Droite - 1 - x, my = boite.Haut + boite.Bas - 1 - y;
      // The -1 comes from the half-open box: with edges 3 and 23, x = 3 mirrors to 22, the last
      // column inside.
      ASSERT_EQ(dedans, r.Contient(mx, y)) << x << "," << y;
      ASSERT_EQ(dedans, r.Contient(x, my)) << x << "," << y;
    });
    // The middle row and column are whole.
    EXPECT_TRUE(r.Contient(boite.Gauche, boite.Haut + h / 2));
    EXPECT_TRUE(r.Contient(boite.Gauche + l / 2, boite.Haut));
  }
}

TEST(Region, MasksOfTheOutlineShapes) {
  // Radius 3, all corners, on 8 × 6: ellipses of 7 clamped to the 6 rows.
  TRegion r;
  ASSERT_TRUE(CreerRegionArrondie(r, {0, 0, 8, 6}, 3, 15));
  EXPECT_EQ(r.Masque({0, 0, 8, 6}),
            "..####..\n"
            "########\n"
            "########\n"
            "########\n"
            "########\n"
            "..####..");
  // The default set: the top-left corner square, the three others rounded.
  ASSERT_TRUE(CreerRegionArrondie(r, {0, 0, 10, 10}, 4, kCoinsArrondisDefaut));
  EXPECT_EQ(r.Masque({0, 0, 10, 10}),
            "########..\n"
            "#########.\n"
            "##########\n"
            "##########\n"
            "##########\n"
            "##########\n"
            "##########\n"
            "##########\n"
            ".########.\n"
            "..######..");
  // A triangle, filled pixel centre by pixel centre.
  EXPECT_EQ(TRegion::Polygone({{0, 0}, {6, 0}, {0, 6}}).Masque({0, 0, 6, 6}),
            "#####.\n"
            "####..\n"
            "###...\n"
            "##....\n"
            "#.....\n"
            "......");
  // Alternate fill: the inner square of a doubled outline is a hole.
  const TRegion anneau = TRegion::Polygone({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}});
  // The link between the two squares is walked out and back, so its crossings cancel and it leaves
  // no mark on the fill.
  EXPECT_EQ(anneau.Masque({0, 0, 4, 4}),
            "####\n"
            "#..#\n"
            "#..#\n"
            "####");
}

TEST(Region, FramesAreWAndHWide) {
  const TRegion r = TRegion::Rectangle(2, 3, 22, 13);
  const TRegion cadre = r.Cadre(3, 2);
  ChaquePixel({0, 0, 30, 20}, [&](int x, int y) {
    // 3 wide and 2 high: columns 2 to 4 and 19 to 21, rows 3 to 4 and 11 to 12.
    const bool attendu = r.Contient(x, y) && (x < 5 || x >= 19 || y < 5 || y >= 11);
    ASSERT_EQ(cadre.Contient(x, y), attendu) << x << "," << y;
  });
  // Opposite sides of 2 meet in the middle of 4, so the frame is the whole rectangle.
  EXPECT_EQ(TRegion::Rectangle(0, 0, 4, 4).Cadre(2, 2), TRegion::Rectangle(0, 0, 4, 4));
  EXPECT_TRUE(r.Cadre(0, 0).Vide());
  // A round rectangle's frame stays in it and holds its outline.
  const TRegion rond = TRegion::RectangleArrondi(0, 0, 40, 30, 17, 17);
  const TRegion bord = rond.Cadre(1, 1);
  EXPECT_TRUE(bord.Difference(rond).Vide());
  EXPECT_TRUE(bord.Contient(20, 0) && bord.Contient(0, 15) && !bord.Contient(20, 15));
}

TEST(Region, SetOperationsFollowTheirLaws) {
  std::mt19937 alea(118);
  auto hasard = [&] {
    TRegion r;
    for (int i = 0; i < 4; ++i) {
      const int g = static_cast<int>(alea() % 30), h = static_cast<int>(alea() % 30);
      // Corners fall in 0 to 29 and sizes in 1 to 12, so no edge passes 41 and the 45-pixel scan
      // below sees everything.
      r = r.Union(TRegion::Rectangle(g, h, g + 1 + static_cast<int>(alea() % 12), h + 1 + static_cast<int>(alea() % 12)));
    }
    return r;
  };
  for (int essai = 0; essai < 50; ++essai) {
    const TRegion a = hasard(), b = hasard();
    const TRegion u = a.Union(b), n = a.Intersection(b), d = a.Difference(b);
    ChaquePixel({-1, -1, 45, 45}, [&](int x, int y) {
      const bool ia = a.Contient(x, y), ib = b.Contient(x, y);
      ASSERT_EQ(u.Contient(x, y), ia || ib);
      ASSERT_EQ(n.Contient(x, y), ia && ib);
      ASSERT_EQ(d.Contient(x, y), ia && !ib);
    });
    EXPECT_EQ(u, b.Union(a));
    EXPECT_EQ(d.Union(n), a);
    EXPECT_EQ(u.NombrePixels(), a.NombrePixels() + b.NombrePixels() - n.NombrePixels());
    TRegion t = a;
    // Translater moves the region in place, hence the copy.
    t.Translater(-7, 5);
    ChaquePixel({-10, -5, 45, 45}, [&](int x, int y) { ASSERT_EQ(t.Contient(x - 7, y + 5), a.Contient(x, y)); });
    // The bands rebuild the region.
    TRegion refaite;
    for (const TRectangle& rect : u.Rectangles()) refaite = refaite.Union(TRegion::Rectangle(rect));
    EXPECT_EQ(refaite, u);
  }
  EXPECT_TRUE(TRegion::Rectangle(5, 5, 5, 9).Vide());
  EXPECT_TRUE(TRegion::Rectangle(0, 0, 3, 3).Difference(TRegion::Rectangle(0, 0, 3, 3)).Vide());
  EXPECT_EQ(TRegion().Limites().Largeur(), 0);
}

}  // namespace
}  // namespace tq

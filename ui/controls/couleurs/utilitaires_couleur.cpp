/*
 * Converts colours between the packed form, RGB, hue-saturation-lightness and
 * hue-saturation-value, and compares and counts them. Both conversions out of a colour start with
 * Decomposer, which gives the components as fractions with their extremes, and share Teinte for
 * the hue. Both conversions back end in Composante and ComposantesEnCouleur. Results out are
 * rounded to whole degrees and percents, so a round trip can return a slightly different colour.
 */
#include "ui/controls/couleurs/utilitaires_couleur.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tq {

namespace {

// Rounding to the nearest whole number, halves to even (the default mode):
// adding and taking away 2^23 rounds a float of magnitude below 2^22 so,
// without a library call.
int Arrondi(float x) {
  // Written as a negated range so that a NaN also leaves by this branch.
  if (!(x > -4194304.0f && x < 4194304.0f)) return static_cast<int>(std::nearbyint(x));
  // For a positive x the sum lies where neighbouring floats are 1 apart, so the addition itself
  // rounds: 126.5 becomes 126 and 127.5 becomes 128. Compiler options that let float sums be
  // simplified would cancel the two steps and lose the rounding.
  return static_cast<int>((x + 8388608.0f) - 8388608.0f);
}

// Takes a fraction from 0 to 1 to a byte value: 0.5 gives 127.5, then 128. Nothing is clamped
// here.
int Composante(float c) { return Arrondi(c * 255.0f); }

// Red, green and blue as fractions from 0 to 1, their smallest and largest, and the difference d.
// A d of 0 means grey, for which no hue can be computed.
struct TComposantesTS {
  float r, g, b, mn, mx, d;
};

// byte / 255 in single precision, for every byte.
struct TSur255 {
  float v[256];
  constexpr TSur255() : v() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
};
constexpr TSur255 kSur255;

TComposantesTS Decomposer(TColor couleur) {
  const auto c = static_cast<uint32_t>(CouleurVersRGB(couleur));
  TComposantesTS k;
  // Red is read from the low byte of the resolved colour, blue from the third.
  k.r = kSur255.v[c & 0xFF];
  k.g = kSur255.v[c >> 8 & 0xFF];
  k.b = kSur255.v[c >> 16 & 0xFF];
  k.mn = std::min(k.r, std::min(k.g, k.b));
  k.mx = std::max(k.r, std::max(k.g, k.b));
  k.d = k.mx - k.mn;
  return k;
}

// The hue fraction shared by HSL and HSV (d > 0): red wins ties, then green.
float Teinte(const TComposantesTS& k) {
  // Equals (mx - v) / (6d) + 1/2; the halves cancel when two of these are subtracted. Pure green
  // gives 1/3 + 2/3 - 2/3 = 1/3, that is 120 degrees.
  auto delta = [&](float v) { return ((k.mx - v) / 6.0f + k.d / 2.0f) / k.d; };
  float h;
  if (k.r == k.mx)
    h = delta(k.b) - delta(k.g);
  else if (k.g == k.mx)
    h = (1.0f / 3.0f + delta(k.r)) - delta(k.b);
  else
    h = (2.0f / 3.0f + delta(k.g)) - delta(k.r);
  // Red with more blue than green comes out negative: (1, 0, 0.5) gives 0.583 - 0.667 = -0.083,
  // turned into 0.917 or 330 degrees.
  if (h < 0) h += 1.0f;
  if (h > 1) h -= 1.0f;
  return h;
}

}  // namespace

// Exchanges the low and the third byte and drops the top one: 0x336699 becomes 0x996633. A system
// colour is not resolved here.
uint32_t TUtilitairesCouleur::CouleurEnRGB(TColor c) {
  const auto v = static_cast<uint32_t>(c);
  return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}

TColor TUtilitairesCouleur::RGBEnCouleur(uint32_t rgb) {
  return ComposantesEnCouleur(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                              static_cast<int>(rgb & 0xFF));
}

TColor TUtilitairesCouleur::ComposantesEnCouleur(int rouge, int vert, int bleu) {
  return static_cast<TColor>((static_cast<uint32_t>(rouge) & 0xFF) | (static_cast<uint32_t>(vert) & 0xFF) << 8 |
                             (static_cast<uint32_t>(bleu) & 0xFF) << 16);
}

float TUtilitairesCouleur::TeinteEnComposante(float x, float m1, float m2) {
  // One turn is enough for a hue within 0 to 360 degrees, since the caller shifts it by a third at
  // most.
  if (x < 0) x += 1.0f;
  if (x > 1) x -= 1.0f;
  // Over one turn the component climbs from m1 to m2 in the first sixth, stays at m2 up to the
  // half, falls back until two thirds and then stays at m1.
  if (6.0f * x < 1) return m1 + (m2 - m1) * (6.0f * x);
  if (2.0f * x < 1) return m2;
  if (3.0f * x < 2) return m1 + (m2 - m1) * (2.0f / 3.0f - x) * 6.0f;
  return m1;
}

TColor TUtilitairesCouleur::TSLEnCouleur(double teinte, double saturation, double luminosite) {
  const float s = static_cast<float>(saturation) / 100.0f;
  const float l = static_cast<float>(luminosite) / 100.0f;
  const float h = static_cast<float>(teinte) / 360.0f;
  if (s == 0) return ComposantesEnCouleur(Composante(l), Composante(l), Composante(l));
  // m1 and m2 lie evenly around l and are the lowest and highest component. Hue 0, saturation 100,
  // lightness 25 give m2 = 0.5 and m1 = 0, hence red 128, green and blue 0.
  const float m2 = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  return ComposantesEnCouleur(Composante(TeinteEnComposante(h + 1.0f / 3.0f, m1, m2)),
                              Composante(TeinteEnComposante(h, m1, m2)),
                              Composante(TeinteEnComposante(h - 1.0f / 3.0f, m1, m2)));
}

void TUtilitairesCouleur::CouleurEnTSL(TColor couleur, double& teinte, double& saturation, double& luminosite) {
  const TComposantesTS k = Decomposer(couleur);
  const float l = (k.mx + k.mn) / 2.0f;
  float h = 0, s = 0;
  if (k.d != 0) {
    // Divides by the widest spread possible at this lightness. Neither divisor can be 0 here,
    // because d is not 0.
    s = l < 0.5f ? k.d / (k.mx + k.mn) : k.d / (2.0f - k.mx - k.mn);
    h = Teinte(k);
  }
  teinte = Arrondi(h * 360.0f);
  saturation = Arrondi(s * 100.0f);
  luminosite = Arrondi(l * 100.0f);
}

void TUtilitairesCouleur::CouleurEnTSV(TColor couleur, double& teinte, double& saturation, double& valeur) {
  const TComposantesTS k = Decomposer(couleur);
  float h = 0, s = 0;
  if (k.d != 0) {
    // mx is above 0 whenever d is, so black never reaches this division.
    s = k.d / k.mx;
    h = Teinte(k);
  }
  teinte = Arrondi(h * 360.0f);
  saturation = Arrondi(s * 100.0f);
  valeur = Arrondi(k.mx * 100.0f);
}

TColor TUtilitairesCouleur::TSVEnCouleur(double teinte, double saturation, double valeur) {
  const float s = static_cast<float>(saturation) / 100.0f;
  const float v = static_cast<float>(valeur) / 100.0f;
  if (s == 0) return ComposantesEnCouleur(Composante(v), Composante(v), Composante(v));
  // Modulo 360: a hue of 360 is red, as 0 is.
  double t = std::fmod(teinte, 360.0);
  // fmod keeps the sign of the hue: -30 stays -30 and becomes 330 here.
  if (t < 0) t += 360.0;
  const float x = static_cast<float>(t) / 360.0f * 6.0f;
  // i is the sixth of the circle and f the position inside it. Hue 90 at full saturation and value
  // gives x = 1.5, i = 1, f = 0.5, q = 0.5: red 128, green 255, blue 0.
  const float i = std::floor(x);
  const float f = x - i;
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float u = v * (1.0f - s * (1.0f - f));
  float r, g, b;
  switch (static_cast<int>(i)) {
    case 0: r = v, g = u, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = u; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = u, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  return ComposantesEnCouleur(Composante(r), Composante(g), Composante(b));
}

bool TUtilitairesCouleur::EstGris(TColor c) {
  const auto v = static_cast<uint32_t>(c);
  return (v & 0xFF) == (v >> 8 & 0xFF) && (v & 0xFF) == (v >> 16 & 0xFF);
}

// Equal bytes stay equal when red and blue change places, so no conversion is needed.
bool TUtilitairesCouleur::EstGrisRGB(uint32_t rgb) { return EstGris(static_cast<TColor>(rgb)); }

bool TUtilitairesCouleur::CouleursEgales(TColor a, TColor b) {
  return ((static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b)) & 0xFFFFFF) == 0;
}

TColor TUtilitairesCouleur::CouleurDominante(const TImage32& image) {
  std::unordered_map<uint32_t, uint32_t> comptes;
  TColor meilleure = 0;
  uint32_t meilleurCompte = 0;
  for (int y = image.Hauteur() - 1; y >= 0; --y)
    for (int x = 0; x < image.Largeur(); ++x) {
      // The conversion drops the top byte, so pixels that differ only there are counted as one
      // colour.
      const TColor c = RGBEnCouleur(image.Pixel(x, y));
      const uint32_t n = ++comptes[static_cast<uint32_t>(c)];
      // On equal counts the colour that got there first stays: A, B, B, A gives B.
      if (n > meilleurCompte) {
        meilleurCompte = n;
        meilleure = c;
      }
    }
  return meilleure;
}

}  // namespace tq

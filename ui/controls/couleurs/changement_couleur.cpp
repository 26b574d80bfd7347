/*
 * A picture's pixels are turned one by one into colours with red and blue exchanged, looked up
 * first among the pairs, then in the cache, and last computed from the curves. Results come back
 * in the same form, with bit 31 set when the colour is to be kept. Pairs belong before the first
 * picture, because the curves are drawn from them only while CourbeValeur has no points.
 */
#include "ui/controls/couleurs/changement_couleur.h"

#include <algorithm>
#include <new>

#include "ui/controls/couleurs/utilitaires_couleur.h"

namespace tq {

namespace {

// A scanline word and a 0x00BBGGRR colour: red and blue exchanged, the fourth byte dropped.
inline uint32_t Echanger(uint32_t p) { return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16; }

// The mask stands for a modulo, so the table size must be a power of two: Cacher starts at 1024
// and doubles.
inline size_t Hacher(uint32_t c, size_t masque) { return (c * 0x9E3779B1u >> 8) & masque; }

}  // namespace

void TBitmapChangeColor::AjouterCorrespondance(TColor source, TColor cible) {
  const auto s = static_cast<uint32_t>(CouleurVersRGB(source));
  const auto t = static_cast<uint32_t>(CouleurVersRGB(cible));
  auto it = std::lower_bound(paires_.begin(), paires_.end(), s,
                             [](const std::pair<uint32_t, uint32_t>& p, uint32_t v) { return p.first < v; });
  const bool present = it != paires_.end() && it->first == s;
  if (t == 0) {
    if (present) paires_.erase(it);
  } else if (present) {
    it->second = t;
  } else {
    paires_.insert(it, {s, t});
  }
  // What was computed for that colour no longer holds.
  if (!cache_.empty()) {
    // The table is refilled without the source rather than having its slot blanked: a hole would
    // cut the probe chain and hide colours stored beyond it.
    std::vector<std::pair<uint32_t, uint32_t>> ancien = std::move(cache_);
    cache_.clear(), nombreCache_ = 0;
    for (const auto& [c, r] : ancien)
      if (c != kVide && c != s) Cacher(c, r);
  }
}

bool TBitmapChangeColor::ChercherPaire(uint32_t c, uint32_t& cible) const {
  for (const auto& [s, t] : paires_)
    if (s == c) {
      cible = t;
      return true;
    }
  return false;
}

const uint32_t* TBitmapChangeColor::TrouverCache(uint32_t c) const {
  if (cache_.empty()) return nullptr;
  const size_t masque = cache_.size() - 1;
  // Ends because Cacher keeps at least half the slots empty.
  for (size_t i = Hacher(c, masque);; i = (i + 1) & masque) {
    if (cache_[i].first == c) return &cache_[i].second;
    if (cache_[i].first == kVide) return nullptr;
  }
}

void TBitmapChangeColor::Cacher(uint32_t c, uint32_t resultat) {
  // With 1024 slots the 512th colour still fits (512 * 2 = 1024); the 513th moves everything to
  // 2048.
  if ((nombreCache_ + 1) * 2 > cache_.size()) {
    std::vector<std::pair<uint32_t, uint32_t>> ancien = std::move(cache_);
    cache_.assign(std::max<size_t>(1024, ancien.size() * 2), {kVide, 0});
    nombreCache_ = 0;
    for (const auto& [k, r] : ancien)
      if (k != kVide) Cacher(k, r);
  }
  const size_t masque = cache_.size() - 1;
  size_t i = Hacher(c, masque);
  while (cache_[i].first != kVide && cache_[i].first != c) i = (i + 1) & masque;
  if (cache_[i].first == kVide) ++nombreCache_;
  cache_[i] = {c, resultat};
}

bool TBitmapChangeColor::PreparerCourbes() {
  for (const auto& [source, cible] : paires_) {
    double ts, ss, vs, tc, sc, vc;
    TUtilitairesCouleur::CouleurEnTSV(static_cast<TColor>(source), ts, ss, vs);
    TUtilitairesCouleur::CouleurEnTSV(static_cast<TColor>(cible), tc, sc, vc);
    CourbeValeur.AjouterPoint(vs, vc);
    CourbeSaturation.AjouterPoint(ss, sc);
    // A hue of 0 counts as unset: a hue given by the caller is kept, and a target of hue 0 leaves
    // the choice to the next pair.
    if (Teinte == 0) Teinte = tc;
  }
  for (TDroitesParMorceaux* c : {&CourbeValeur, &CourbeSaturation}) {
    c->AjouterPoint(0, 0);
    c->AjouterPoint(100, 100);
  }
  return CourbeValeur.NombrePoints() >= 2;
}

// The result of a colour that is neither kept by the flags nor white or black.
uint32_t TBitmapChangeColor::Calculer(uint32_t c) {
  uint32_t cible;
  if (ChercherPaire(c, cible)) return cible;
  if (const uint32_t* v = TrouverCache(c)) return *v;
  if (SeulementCorrespondances) return kGarde;
  double t, s, v;
  TUtilitairesCouleur::CouleurEnTSV(static_cast<TColor>(c), t, s, v);
  const uint32_t r = ParSaturationValeur(static_cast<int>(s), static_cast<int>(v));
  Cacher(c, r);
  return r;
}

uint32_t TBitmapChangeColor::ParSaturationValeur(int s, int v) {
  if (parSV_.empty()) parSV_.assign(101 * 101, kVide);
  // Both must lie in 0 to 100: saturation 50 and value 20 give slot 5070, and 100 with 100 the
  // last, 10200.
  uint32_t& r = parSV_[static_cast<size_t>(s) * 101 + static_cast<size_t>(v)];
  if (r == kVide) {
    double v2, s2;
    // Set beforehand, so a colour for which either curve has no ordinate is remembered as kept.
    r = kGarde;
    if (CourbeValeur.OrdonneeEn(v, v2) && CourbeSaturation.OrdonneeEn(s, s2))
      r = static_cast<uint32_t>(TUtilitairesCouleur::TSVEnCouleur(Teinte, s2, v2));
  }
  return r;
}

bool TBitmapChangeColor::ConvertirCouleur(uint32_t pixel, uint32_t& nouveau) {
  const uint8_t b = pixel & 0xFF, g = pixel >> 8 & 0xFF, r = pixel >> 16 & 0xFF;
  if (IgnorerTransparent && r == CouleurTransparente[0] && g == CouleurTransparente[1] &&
      b == CouleurTransparente[2])
    return false;
  if (IgnorerGris && r == g && g == b) return false;
  // 0x00112233 becomes 0x00332211; the same exchange turns the result back.
  const uint32_t c = Echanger(pixel);
  // Matters when IgnorerGris is off, as the grey test otherwise catches both.
  if (c == 0xFFFFFF || c == 0) return false;
  const uint32_t n = Calculer(c);
  if (n & kGarde) return false;
  nouveau = Echanger(n);
  return true;
}

bool TBitmapChangeColor::ConvertirBitmap(TImage32& image) {
  if (image.Vide()) return false;
  if (CourbeValeur.NombrePoints() == 0) PreparerCourbes();
  uint32_t* p = image.Pixels();
  const uint32_t* fin = p + image.NombrePixels();
  // Pictures run in spans of one colour: the last decision is kept at hand.
  uint32_t derniere = kVide, resultat = 0;
  bool change = false;
  try {
    for (; p != fin; ++p) {
      // The fourth byte is masked off, so pixels differing only there share a decision, and none
      // can equal kVide, which forces the first pixel to be computed.
      const uint32_t c = *p & 0xFFFFFF;
      if (c != derniere) {
        derniere = c;
        change = ConvertirCouleur(*p, resultat);
      }
      if (change) *p = resultat;
    }
  } catch (const std::bad_alloc&) {  // the cache could not grow
    // Pixels already recoloured stay so.
    return false;
  }
  return true;
}

}  // namespace tq

// The recolouring of skin pictures from one colour scheme to another: a
// 256 × 256 picture of a few hundred colours, one of 65,536 distinct colours
// (every colour through the curves once), and 40 pictures of 4 MPixel in all
// in one call, as a skin's scheme change does; and a 1920 × 1080 rounded
// window region built and framed.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ui/controls/couleurs/arrondi.h"
#include "ui/controls/couleurs/jeux_couleurs.h"
#include "ui/controls/habillage/skin_data.h"

namespace {

using namespace tq;

// A skin picture: spans of the source scheme's colours and of a few hundred
// shades, with magenta transparency, white and greys.
TImage32 ImageSkin(int l, int h, int nuances, uint32_t graine) {
  const auto& olive = JeuxCouleursPredefinis()[kJeuOlive];
  std::mt19937 alea(graine);
  std::vector<uint32_t> palette;
  for (TColor c : olive.Couleurs) palette.push_back(PixelDeCouleur(c));
  palette.push_back(0x00FF00FF);
  palette.push_back(0x00FFFFFF);
  palette.push_back(0x00808080);
  while (static_cast<int>(palette.size()) < nuances) palette.push_back(alea() & 0xFFFFFF);
  TImage32 image(l, h);
  uint32_t* p = image.Pixels();
  for (size_t i = 0; i < image.NombrePixels();) {
    const uint32_t c = palette[alea() % palette.size()];
    for (size_t n = 1 + alea() % 12; n && i < image.NombrePixels(); --n) p[i++] = c;
  }
  return image;
}

void Recolorer(benchmark::State& state, const std::vector<TImage32>& modeles) {
  const auto& jeux = JeuxCouleursPredefinis();
  TWZbsSkinData skin;
  std::vector<TImage32> images;
  std::vector<TImage32*> cibles;
  int64_t pixels = 0;
  for (const TImage32& m : modeles) pixels += static_cast<int64_t>(m.NombrePixels());
  for (auto _ : state) {
    state.PauseTiming();
    images = modeles;
    cibles.clear();
    for (TImage32& i : images) cibles.push_back(&i);
    state.ResumeTiming();
    benchmark::DoNotOptimize(skin.RecolorerImages(cibles, jeux[kJeuOlive], false, &jeux[kJeuMandarine]));
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_RecolorerImageSkin(benchmark::State& state) { Recolorer(state, {ImageSkin(256, 256, 300, 1)}); }
BENCHMARK(BM_RecolorerImageSkin)->Unit(benchmark::kMillisecond);

void BM_RecolorerToutesCouleurs(benchmark::State& state) {
  TImage32 image(256, 256);
  for (uint32_t i = 0; i < image.NombrePixels(); ++i) image.Pixels()[i] = (i * 2654435761u) & 0xFFFFFF;
  Recolorer(state, {image});
}
BENCHMARK(BM_RecolorerToutesCouleurs)->Unit(benchmark::kMillisecond);

void BM_RecolorerSkinEntier(benchmark::State& state) {
  std::vector<TImage32> images;
  for (uint32_t i = 0; i < 40; ++i) images.push_back(ImageSkin(320, 320 + static_cast<int>(i % 5) * 8, 400, i));
  Recolorer(state, images);
}
BENCHMARK(BM_RecolorerSkinEntier)->Unit(benchmark::kMillisecond);

void BM_RegionArrondieEncadree(benchmark::State& state) {
  for (auto _ : state) {
    TRegion r;
    CreerRegionArrondie(r, {0, 0, 1920, 1080}, 8, kCoinsArrondisDefaut);
    benchmark::DoNotOptimize(r.Cadre(2, 2));
  }
}
BENCHMARK(BM_RegionArrondieEncadree)->Unit(benchmark::kMicrosecond);

}  // namespace

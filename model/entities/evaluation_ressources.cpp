#include "model/entities/evaluation_ressources.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

using TOctets = uint8_t[TEvalRess::kSemaines];

// Byte j of entry v: 0xFF when bit j of v is set.
constexpr std::array<uint64_t, 256> kOctetsDesBits = [] {
  std::array<uint64_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v)
    for (unsigned j = 0; j < 8; ++j)
      if (v >> j & 1) t[v] |= uint64_t{0xFF} << (8 * j);
  return t;
}();

// For AVX2's blocks: byte i of a block takes the byte of the block's 32 bits
// that holds bit i (each half of the block shuffled within itself), then
// tests that bit.
typedef uint8_t TOctets32 __attribute__((vector_size(32)));
typedef uint32_t TMots32 __attribute__((vector_size(32)));
constexpr TOctets32 kBit32 = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128,
                              1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// Taille weeks of a place's byte array at once, one byte per week: 16 (SSE2,
// four blocks) or 32 (AVX2, two blocks). The last block of the 52 bytes
// overlaps the one before it: all are read before any is written back, so
// the bytes they share get the same value twice. Everything here is inlined
// into the entry of its form, compiled for that form's instructions.
template <int Taille>
struct TForme {
  typedef uint8_t TBloc __attribute__((vector_size(Taille)));
  static constexpr int kBlocs = Taille == 16 ? 4 : 2;
  static constexpr std::array<size_t, kBlocs> kDebut = [] {
    std::array<size_t, kBlocs> d{};
    for (int k = 0; k < kBlocs; ++k) d[k] = std::min<size_t>(k * Taille, TEvalRess::kSemaines - Taille);
    return d;
  }();
  static_assert(kDebut[kBlocs - 1] + Taille == TEvalRess::kSemaines);

  // A week set as the blocks of its weeks' bytes: 0xFF for a week in the set.
  struct TOctetsSemaines {
    TBloc b[kBlocs];
  };

  // f(k) for each block k, written out rather than looped: the blocks then
  // stay in registers.
  template <class F>
  [[gnu::always_inline]] static void ChaqueBloc(F f) {
    f(0);
    f(1);
    if constexpr (kBlocs == 4) {
      f(2);
      f(3);
    }
  }

  [[gnu::always_inline]] static TOctetsSemaines Deplier(uint64_t semaines) {
    const uint64_t octets = semaines >> 1;  // bit i for byte i
    TOctetsSemaines r;
    if constexpr (Taille == 32) {
      ChaqueBloc([&](int k) __attribute__((always_inline)) {
        const TMots32 mots = TMots32{} + static_cast<uint32_t>(octets >> kDebut[k]);
        TOctets32 o;
        std::memcpy(&o, &mots, sizeof o);
        o = __builtin_shufflevector(o, o, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 18, 18, 18, 18, 18, 18, 18, 18,
                                    19, 19, 19, 19, 19, 19, 19, 19) &
            kBit32;
        o = (TOctets32)(o == kBit32);
        std::memcpy(&r.b[k], &o, sizeof o);
      });
    } else {
      ChaqueBloc([&](int k) __attribute__((always_inline)) {
        const uint64_t m = octets >> kDebut[k];
        uint64_t parties[Taille / 8];
        for (int j = 0; j < Taille / 8; ++j) parties[j] = kOctetsDesBits[m >> (8 * j) & 0xFF];
        std::memcpy(&r.b[k], parties, sizeof(TBloc));
      });
    }
    return r;
  }

  [[gnu::always_inline]] static TOctetsSemaines Lire(const TOctets& t) {
    TOctetsSemaines r;
    ChaqueBloc([&](int k) __attribute__((always_inline)) { std::memcpy(&r.b[k], t + kDebut[k], sizeof(TBloc)); });
    return r;
  }

  [[gnu::always_inline]] static void Ecrire(TOctets& t, const TOctetsSemaines& v) {
    ChaqueBloc([&](int k) __attribute__((always_inline)) { std::memcpy(t + kDebut[k], &v.b[k], sizeof(TBloc)); });
  }

  [[gnu::always_inline]] static bool Vide(const TBloc& v) {
    uint64_t parties[Taille / 8];
    std::memcpy(parties, &v, sizeof(TBloc));
    uint64_t ou = 0;
    for (uint64_t x : parties) ou |= x;
    return !ou;
  }
};

// The walks of a course entered, from the place next to it (depart) by Pas
// (-1 or +1) over n places, to the edge of the day: the run walk sets each
// counter fin (to run end, or from run start) to the distance from the
// course until the run's edge; the gap walk writes the distance until it
// meets a course of the week (cours: at or before, or at or after, facing
// the course); the set walk adds the weeks to ensemble until they are there.
// They touch different fields, so they go together, a block of weeks at a
// time, a walk that has ended changing nothing more, until all have ended:
// one loop whose end the processor mispredicts once.
struct TMarche {
  TEvalRess::TPlace* places;
  int64_t depart, n;
  TOctets TEvalRess::TPlace::*fin;
  uint64_t TEvalRess::TPlace::*cours;
  uint64_t TEvalRess::TPlace::*ensemble;
};

template <class F, int Pas>
[[gnu::always_inline]] inline void MarcherBlocs(const TMarche& m, uint64_t w, const typename F::TOctetsSemaines& ow) {
  using TBloc = typename F::TBloc;
  typename F::TOctetsSemaines r = ow, og = ow;
  uint64_t g = w, e = w;
  TBloc distance{};
  for (int64_t i = 0; i < m.n; ++i, distance += 1) {
    TEvalRess::TPlace& x = m.places[m.depart + i * Pas];
    typename F::TOctetsSemaines v = F::Lire(x.*m.fin);
    TBloc reste{};
    F::ChaqueBloc([&](int k) __attribute__((always_inline)) {
      const TBloc dans = r.b[k] & ~(v.b[k] == 0);  // a 0 is the end of the run
      v.b[k] = (v.b[k] & ~dans) | (distance & dans);
      r.b[k] = dans;
      reste |= dans;
    });
    F::Ecrire(x.*m.fin, v);

    if (const uint64_t ng = g & ~(x.*m.cours); ng != g) {
      g = ng;
      og = g ? F::Deplier(g) : typename F::TOctetsSemaines{};
    }
    typename F::TOctetsSemaines ecart = F::Lire(x.Ecart);
    F::ChaqueBloc([&](int k) __attribute__((always_inline)) { ecart.b[k] = (ecart.b[k] & ~og.b[k]) | (distance & og.b[k]); });
    F::Ecrire(x.Ecart, ecart);

    e &= ~(x.*m.ensemble);
    x.*m.ensemble |= e;
    if (F::Vide(reste) && !(g | e)) break;
  }
}

// A course of places s to e (e in the week, the weeks w not empty) entered,
// the walks going back over nAvant places and on to the place derniere.
struct TCoursEntre {
  TEvalRess::TPlace* places;
  int64_t s, e, nAvant, derniere;
  uint64_t w;
};

template <class F>
[[gnu::always_inline]] inline void EntrerCours(const TCoursEntre& c) {
  using TPlace = TEvalRess::TPlace;
  const typename F::TOctetsSemaines ow = F::Deplier(c.w);
  // Backward to the start of the day.
  MarcherBlocs<F, -1>({c.places, c.s - 1, c.nAvant, &TPlace::JusquaFin, &TPlace::CoursAvantOuA, &TPlace::CoursApresOuA},
                      c.w, ow);
  for (int64_t p = c.s; p <= c.e; ++p) {
    TPlace& x = c.places[p];
    typename F::TOctetsSemaines d = F::Lire(x.DepuisDebut), f = F::Lire(x.JusquaFin);
    F::ChaqueBloc([&](int k) __attribute__((always_inline)) {
      d.b[k] &= ~ow.b[k];
      f.b[k] &= ~ow.b[k];
    });
    F::Ecrire(x.DepuisDebut, d);
    F::Ecrire(x.JusquaFin, f);
    x.CoursAvantOuA |= c.w;
    x.CoursApresOuA |= c.w;
  }
  // Forward to the end of the course's last day.
  MarcherBlocs<F, 1>(
      {c.places, c.e + 1, c.derniere - c.e, &TPlace::DepuisDebut, &TPlace::CoursApresOuA, &TPlace::CoursAvantOuA}, c.w,
      ow);
}

void EntrerCoursSSE2(const TCoursEntre& c) { EntrerCours<TForme<16>>(c); }

[[gnu::target("avx2")]] void EntrerCoursAVX2(const TCoursEntre& c) { EntrerCours<TForme<32>>(c); }

bool AVX2Disponible() {
  static const bool disponible = __builtin_cpu_supports("avx2");
  return disponible;
}

// The form in use: AVX2 when the processor has it.
std::atomic<void (*)(const TCoursEntre&)> gEntrerCours{nullptr};

void (*EntreeCours())(const TCoursEntre&) {
  auto* entree = gEntrerCours.load(std::memory_order_relaxed);
  if (!entree) {
    entree = AVX2Disponible() ? &EntrerCoursAVX2 : &EntrerCoursSSE2;
    gEntrerCours.store(entree, std::memory_order_relaxed);
  }
  return entree;
}

// Every byte of t to octet, in word stores rather than a call.
void Remplir(TOctets& t, uint8_t octet) {
  const uint64_t mot = octet * uint64_t{0x0101010101010101};
  for (size_t i = 0; i + 8 <= sizeof t; i += 8) std::memcpy(t + i, &mot, 8);
  std::memcpy(t + sizeof t - 8, &mot, 8);
}

const TParametresDemiPension* DemiPensionCourante() {
  TNetBase* base = BaseCouranteExistante();
  if (!base || !base->Parametres()) return nullptr;
  return dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
}

}  // namespace

TEvalRess::TEvalRess() : TEvalRess(GrilleCourante(), DemiPensionCourante()) {}

TEvalRess::TEvalRess(const TGrille& grille, const TParametresDemiPension* dp)
    : nombrePlaces_(static_cast<uint32_t>(std::max(grille.NbPlacesParSemaine(), 0))),
      placesParJour_(static_cast<uint32_t>(std::max(grille.NbPlacesParJour(), 1))),
      inverseJour_(UINT64_MAX / placesParJour_ + 1),
      places_(nombrePlaces_) {
  size_t n = 0;
  // Bounds beyond the day would overflow the byte counters: cut to the day.
  auto ajouter = [&](uint32_t borne) {
    borne = std::min(borne, placesParJour_);
    if (n == 0 || borne > bornes_[n - 1]) bornes_[n++] = borne;
  };
  ajouter(0);
  if (dp && dp->Activation()) {
    ajouter(dp->Debut());
    ajouter(dp->Fin());
  } else {
    ajouter(dp ? dp->PlaceDemiJournee() : 0);
  }
  ajouter(placesParJour_);
}

void TEvalRess::Initialiser(uint8_t genre) {
  genre_ = genre;
  semainesFreres_ = semainesAutres_ = 0;
  derniere_ = {};
  const uint32_t jour = std::min(placesParJour_, nombrePlaces_);
  size_t segment = 0;
  for (uint32_t i = 0; i < jour; ++i) {
    while (bornes_[segment + 1] <= i) ++segment;
    TPlace& p = places_[i];
    p.CoursAvantOuA = p.CoursApresOuA = 0;
    Remplir(p.Ecart, 0);
    Remplir(p.DepuisDebut, static_cast<uint8_t>(i - bornes_[segment]));
    Remplir(p.JusquaFin, static_cast<uint8_t>(bornes_[segment + 1] - 1 - i));
  }
  for (uint32_t d = jour; d < nombrePlaces_; d += jour)
    std::copy_n(places_.begin(), std::min(jour, nombrePlaces_ - d), places_.begin() + d);
}

void TEvalRess::MarquerCours(int32_t debut, int32_t duree, bool frere, const TypeDomaineHebdomadaire& semaines) {
  const uint64_t w = static_cast<uint64_t>(DomaineVersInt64(semaines)) & kSemainesValides;
  (frere ? semainesFreres_ : semainesAutres_) |= w;
  const int64_t n = nombrePlaces_;
  if (debut < 0 || debut >= n || duree < 1 || !w) return;
  const int64_t s = debut, e = std::min<int64_t>(s + duree - 1, n - 1);
  const int64_t derniere = std::min<int64_t>(e - PlaceDuJour(static_cast<uint32_t>(e)) + placesParJour_, n) - 1;
  EntreeCours()({places_.data(), s, e, PlaceDuJour(static_cast<uint32_t>(s)), derniere, w});
}

bool TEvalRess::ChoisirBlocsLarges(bool larges) {
  larges = larges && AVX2Disponible();
  gEntrerCours.store(larges ? &EntrerCoursAVX2 : &EntrerCoursSSE2, std::memory_order_relaxed);
  return larges;
}

}  // namespace tq

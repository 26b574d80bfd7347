#include "model/entities/evaluation_ressources.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

constexpr uint64_t kSemainesValides = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

// Sixteen weeks of a place's byte array at once, one byte per week. The 52
// bytes are read as four blocks, the last (weeks 37 to 52) overlapping the
// third: all four are read before any is written back, so the bytes they
// share get the same value twice.
using TBloc = uint8_t __attribute__((vector_size(16)));
constexpr int kBlocs = 4;
constexpr size_t kDebutBloc[kBlocs] = {0, 16, 32, 36};
static_assert(kDebutBloc[kBlocs - 1] + sizeof(TBloc) == TEvalRess::kSemaines);

using TOctets = uint8_t[TEvalRess::kSemaines];

// A week set as the blocks of its weeks' bytes: 0xFF for a week in the set.
struct TOctetsSemaines {
  TBloc b[kBlocs];
};

// f(k) for each block k, written out rather than looped: the blocks then
// stay in registers.
template <class F>
inline void ChaqueBloc(F f) {
  static_assert(kBlocs == 4);
  f(0);
  f(1);
  f(2);
  f(3);
}

// Byte j of entry v: 0xFF when bit j of v is set.
constexpr std::array<uint64_t, 256> kOctetsDesBits = [] {
  std::array<uint64_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v)
    for (unsigned j = 0; j < 8; ++j)
      if (v >> j & 1) t[v] |= uint64_t{0xFF} << (8 * j);
  return t;
}();

inline TOctetsSemaines Deplier(uint64_t semaines) {
  const uint64_t octets = semaines >> 1;  // bit i for byte i
  TOctetsSemaines r;
  ChaqueBloc([&](int k) {
    const uint64_t m = octets >> kDebutBloc[k];
    const uint64_t moities[2] = {kOctetsDesBits[m & 0xFF], kOctetsDesBits[m >> 8 & 0xFF]};
    std::memcpy(&r.b[k], moities, sizeof(TBloc));
  });
  return r;
}

inline TOctetsSemaines Lire(const TOctets& t) {
  TOctetsSemaines r;
  ChaqueBloc([&](int k) { std::memcpy(&r.b[k], t + kDebutBloc[k], sizeof(TBloc)); });
  return r;
}

inline void Ecrire(TOctets& t, const TOctetsSemaines& v) {
  ChaqueBloc([&](int k) { std::memcpy(t + kDebutBloc[k], &v.b[k], sizeof(TBloc)); });
}

// The walks of a course entered, from the place next to it (depart) by Pas
// (-1 or +1) over n places, to the edge of the day: the run walk sets each
// counter fin (to run end, or from run start) to the distance from the
// course until the run's edge; the gap walk writes the distance until it
// meets a course of the week (cours: at or before, or at or after, facing
// the course); the set walk adds the weeks to ensemble until they are there.
// They touch different fields, so each runs on alone until its own end.
struct TMarche {
  TEvalRess::TPlace* places;
  int64_t depart, n;
  TOctets TEvalRess::TPlace::*fin;
  uint64_t TEvalRess::TPlace::*cours;
  uint64_t TEvalRess::TPlace::*ensemble;
};

// The run and gap walks a week at a time, for a few weeks.
template <int Pas>
inline void MarcherSemaineASemaine(const TMarche& m, uint64_t w) {
  uint64_t r = w;
  for (int64_t i = 0; i < m.n && r; ++i) {
    TOctets& t = m.places[m.depart + i * Pas].*m.fin;
    for (uint64_t q = r; q; q &= q - 1) {
      const int j = std::countr_zero(q) - 1;
      if (t[j]) t[j] = static_cast<uint8_t>(i);
      else r &= ~(uint64_t{2} << j);  // the end of the run
    }
  }
  uint64_t g = w;
  for (int64_t i = 0; i < m.n; ++i) {
    TEvalRess::TPlace& x = m.places[m.depart + i * Pas];
    if (!(g &= ~(x.*m.cours))) break;
    for (uint64_t q = g; q; q &= q - 1) x.Ecart[std::countr_zero(q) - 1] = static_cast<uint8_t>(i);
  }
}

// The run and gap walks sixteen weeks at a time.
template <int Pas>
inline void MarcherParBlocs(const TMarche& m, uint64_t w) {
  TOctetsSemaines r = Deplier(w), og = r;
  TBloc distance{};
  for (int64_t i = 0; i < m.n; ++i, distance += 1) {
    TOctets& t = m.places[m.depart + i * Pas].*m.fin;
    TOctetsSemaines v = Lire(t);
    TBloc reste{};
    ChaqueBloc([&](int k) {
      const TBloc dans = r.b[k] & ~(v.b[k] == 0);  // a 0 is the end of the run
      v.b[k] = (v.b[k] & ~dans) | (distance & dans);
      r.b[k] = dans;
      reste |= dans;
    });
    Ecrire(t, v);
    uint64_t moities[2];
    std::memcpy(moities, &reste, sizeof(TBloc));
    if (!(moities[0] | moities[1])) break;
  }
  uint64_t g = w;
  distance = TBloc{};
  for (int64_t i = 0; i < m.n; ++i, distance += 1) {
    TEvalRess::TPlace& x = m.places[m.depart + i * Pas];
    if (const uint64_t reste = g & ~(x.*m.cours); reste != g) {
      if (!reste) break;
      g = reste;
      og = Deplier(g);
    }
    TOctetsSemaines v = Lire(x.Ecart);
    ChaqueBloc([&](int k) { v.b[k] = (v.b[k] & ~og.b[k]) | (distance & og.b[k]); });
    Ecrire(x.Ecart, v);
  }
}

template <int Pas>
inline void Marcher(const TMarche& m, uint64_t w) {
  // Below five weeks, a week at a time takes fewer steps than four blocks.
  if (std::popcount(w) <= 4) MarcherSemaineASemaine<Pas>(m, w);
  else MarcherParBlocs<Pas>(m, w);
  uint64_t e = w;
  for (int64_t i = 0; i < m.n && e; ++i) {
    TEvalRess::TPlace& x = m.places[m.depart + i * Pas];
    e &= ~(x.*m.ensemble);
    x.*m.ensemble |= e;
  }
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
    p = TPlace{};
    std::fill(std::begin(p.DepuisDebut), std::end(p.DepuisDebut), static_cast<uint8_t>(i - bornes_[segment]));
    std::fill(std::begin(p.JusquaFin), std::end(p.JusquaFin), static_cast<uint8_t>(bornes_[segment + 1] - 1 - i));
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
  TPlace* const places = places_.data();

  // Backward to the start of the day.
  Marcher<-1>({places, s - 1, PlaceDuJour(static_cast<uint32_t>(s)), &TPlace::JusquaFin, &TPlace::CoursAvantOuA,
               &TPlace::CoursApresOuA},
              w);
  const TOctetsSemaines ow = Deplier(w);
  for (int64_t p = s; p <= e; ++p) {
    TPlace& x = places[p];
    TOctetsSemaines d = Lire(x.DepuisDebut), f = Lire(x.JusquaFin);
    ChaqueBloc([&](int k) {
      d.b[k] &= ~ow.b[k];
      f.b[k] &= ~ow.b[k];
    });
    Ecrire(x.DepuisDebut, d);
    Ecrire(x.JusquaFin, f);
    x.CoursAvantOuA |= w;
    x.CoursApresOuA |= w;
  }
  // Forward to the end of the course's last day.
  const int64_t derniere = std::min<int64_t>(e - PlaceDuJour(static_cast<uint32_t>(e)) + placesParJour_, n) - 1;
  Marcher<1>({places, e + 1, derniere - e, &TPlace::DepuisDebut, &TPlace::CoursApresOuA, &TPlace::CoursAvantOuA}, w);
}

int32_t TEvalRess::GetValeurPlace(int32_t place, int32_t semaine, const TPoids& k, int32_t duree) {
  if (place < 0 || static_cast<uint32_t>(place) >= nombrePlaces_ || semaine < 1 || semaine > kSemaines) return 0;
  const TPlace& x = places_[static_cast<size_t>(place)];
  const int i = semaine - 1;
  const uint64_t bit = uint64_t{1} << semaine;
  const bool a = (x.CoursAvantOuA & bit) != 0, b = (x.CoursApresOuA & bit) != 0;
  const uint8_t g = x.Ecart[i], h = x.DepuisDebut[i], l = x.JusquaFin[i];
  const TDerniereEvaluation& d = derniere_;
  if (d.Valide && d.Place == place && d.Duree == duree && d.A == a && d.B == b && d.G == g && d.H == h && d.L == l)
    return d.Valeur;

  // In unsigned 32 bits, which wrap as the evaluation does. The cases are
  // chosen by masks rather than branches (they follow the courses of the
  // day, which the evaluator's questions jump across), so q's values are read
  // in every case, q kept in the week.
  const auto c = static_cast<uint32_t>(duree);
  const uint32_t sansA = uint32_t{a} - 1, sansB = uint32_t{b} - 1;  // all ones when not set
  const uint32_t base = static_cast<uint32_t>(k[5]) & -(PlaceDuJour(static_cast<uint32_t>(place)) & ~c & 1);
  const auto trou = static_cast<uint32_t>(genre_ == 0 ? k[2] : k[3]);
  const TPlace& y =
      places_[static_cast<size_t>(std::clamp<int64_t>(int64_t{place} + duree - 1, 0, int64_t{nombrePlaces_} - 1))];
  const uint32_t reste = l - c + 1;
  // All ones when the course runs past the end of its free run.
  const auto depasse = static_cast<uint32_t>(static_cast<int32_t>(reste) >> 31);
  const uint32_t o = (reste & ~depasse) | (y.JusquaFin[i] & depasse);
  const uint32_t t = (y.DepuisDebut[i] + y.JusquaFin[i] + 1u) & depasse;
  const uint32_t vide = h + l + 1u;
  const uint32_t somme = (uint32_t{h} * h & sansA) + (o * o & sansB) - vide * vide - t * t - (200 & sansA & sansB);
  const auto pondere = static_cast<uint32_t>(static_cast<int32_t>(somme * static_cast<uint32_t>(k[1])) / 100);
  const uint32_t ecart = (g & ~sansA) | ((g - c + 1) & sansA & ~sansB);
  const uint32_t entre = ~(sansA | sansB);  // a and b
  const auto v = static_cast<int32_t>(((base - trou * c) & entre) | ((base + pondere + trou * ecart) & ~entre));
  const int32_t valeur = std::clamp(v, -32766, 32766);
  derniere_ = {true, a, b, g, h, l, place, duree, valeur};
  return valeur;
}

}  // namespace tq

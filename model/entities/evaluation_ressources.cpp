#include "model/entities/evaluation_ressources.h"

#include <algorithm>
#include <bit>

#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

constexpr uint64_t kSemainesValides = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

// The 32-bit result of an operation that the evaluation makes in 32 bits.
constexpr int32_t E32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Each week of semaines (bit n for week n) with its byte index n - 1.
template <class F>
void PourChaqueSemaine(uint64_t semaines, F f) {
  for (; semaines; semaines &= semaines - 1) {
    const int n = std::countr_zero(semaines);
    f(n - 1, uint64_t{1} << n);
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
  const int64_t n = nombrePlaces_, jour = placesParJour_;
  if (debut < 0 || debut >= n || duree < 1 || !w) return;
  const int64_t s = debut, e = std::min<int64_t>(s + duree - 1, n - 1);

  // Backward to the start of the day.
  uint64_t r = w, g = w, e1 = w;
  for (int64_t p = s - 1, premiere = s / jour * jour; p >= premiere && (r | g | e1); --p) {
    TPlace& x = places_[static_cast<size_t>(p)];
    const auto distance = static_cast<uint8_t>(s - p - 1);
    PourChaqueSemaine(r, [&](int i, uint64_t bit) {
      if (x.JusquaFin[i]) x.JusquaFin[i] = distance;
      else r &= ~bit;
    });
    g &= ~x.CoursAvantOuA;
    PourChaqueSemaine(g, [&](int i, uint64_t) { x.Ecart[i] = distance; });
    if (e1) {
      e1 &= ~x.CoursApresOuA;
      x.CoursApresOuA |= e1;
    }
  }
  for (int64_t p = s; p <= e; ++p) {
    TPlace& x = places_[static_cast<size_t>(p)];
    PourChaqueSemaine(w, [&](int i, uint64_t) { x.DepuisDebut[i] = x.JusquaFin[i] = 0; });
    x.CoursAvantOuA |= w;
    x.CoursApresOuA |= w;
  }
  // Forward to the end of the course's last day.
  r = g = e1 = w;
  for (int64_t p = e + 1, derniere = std::min(e / jour * jour + jour, n) - 1; p <= derniere && (r | g | e1); ++p) {
    TPlace& x = places_[static_cast<size_t>(p)];
    const auto distance = static_cast<uint8_t>(p - e - 1);
    PourChaqueSemaine(r, [&](int i, uint64_t bit) {
      if (x.DepuisDebut[i]) x.DepuisDebut[i] = distance;
      else r &= ~bit;
    });
    g &= ~x.CoursApresOuA;
    PourChaqueSemaine(g, [&](int i, uint64_t) { x.Ecart[i] = distance; });
    if (e1) {
      e1 &= ~x.CoursAvantOuA;
      x.CoursAvantOuA |= e1;
    }
  }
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

  const int32_t c = duree;
  const int32_t base = (static_cast<uint32_t>(place) % placesParJour_) % 2 == 1 && c % 2 == 0 ? k[5] : 0;
  const int32_t trou = genre_ == 0 ? k[2] : k[3];
  int32_t v;
  if (a && b) {
    v = E32(int64_t{base} - E32(int64_t{trou} * c));
  } else {
    int32_t o = E32(int64_t{l} - c + 1), t = 0;
    if (o < 0) {
      const int64_t q = std::min<int64_t>(int64_t{place} + c - 1, int64_t{nombrePlaces_} - 1);
      const TPlace& y = places_[static_cast<size_t>(q)];
      o = y.JusquaFin[i];
      t = y.DepuisDebut[i] + y.JusquaFin[i] + 1;
    }
    const int32_t vide = h + l + 1;
    auto carre = [](int32_t x) { return E32(int64_t{x} * x); };
    auto pondere = [&](int32_t somme) { return E32(int64_t{somme} * k[1]) / 100; };
    if (a) {
      const int32_t s = E32(int64_t{carre(o)} - carre(vide) - carre(t));
      v = E32(int64_t{base} + pondere(s) + E32(int64_t{trou} * g));
    } else if (b) {
      const int32_t s = E32(int64_t{carre(h)} - carre(vide) - carre(t));
      v = E32(int64_t{base} + pondere(s) + E32(int64_t{trou} * E32(int64_t{g} - c + 1)));
    } else {
      const int32_t s = E32(int64_t{carre(h)} + carre(o) - carre(vide) - carre(t) - 200);
      v = E32(int64_t{base} + pondere(s));
    }
  }
  v = std::clamp(v, -32766, 32766);
  derniere_ = {true, a, b, g, h, l, place, duree, v};
  return v;
}

}  // namespace tq

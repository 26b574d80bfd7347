// Per-week rows as 52 lanes of 32-bit integers (lane w - 1 for week w), and
// the operations the counters run on them under a week set (bit w for week
// w): a masked add, a masked OR, the weeks above a threshold, the largest
// masked lane. Four weeks of a set are expanded at a time into lane masks
// (SSE2, part of every x86-64; plain loops elsewhere). Additions wrap, as
// 32-bit counters do. A set of few weeks is walked bit by bit instead.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq {

inline constexpr int kNombreVoies = 52;

// A row of its own (lanes may also live inside a larger record).
struct alignas(16) TypeVoies {
  int32_t Voie[kNombreVoies] = {};
};

// Week sets of at most four weeks take the bit walk (no population count:
// without a target CPU it is a library call).
inline bool VoiesEparses(uint64_t semaines) {
  semaines &= semaines - 1;
  semaines &= semaines - 1;
  semaines &= semaines - 1;
  return (semaines & (semaines - 1)) == 0;
}

namespace voies {

struct alignas(16) TMasqueQuatre {
  int32_t M[4];
};
// Lane masks of the 16 patterns of four consecutive weeks.
inline constexpr TMasqueQuatre kQuartets[16] = {
    {{0, 0, 0, 0}},     {{-1, 0, 0, 0}},     {{0, -1, 0, 0}},     {{-1, -1, 0, 0}},
    {{0, 0, -1, 0}},    {{-1, 0, -1, 0}},    {{0, -1, -1, 0}},    {{-1, -1, -1, 0}},
    {{0, 0, 0, -1}},    {{-1, 0, 0, -1}},    {{0, -1, 0, -1}},    {{-1, -1, 0, -1}},
    {{0, 0, -1, -1}},   {{-1, 0, -1, -1}},   {{0, -1, -1, -1}},   {{-1, -1, -1, -1}},
};
// Weeks 4k + 1 to 4k + 4 of the set, as four bits.
// The quartets that hold the weeks of a set that is not empty: first and past the last.
inline int PremierQuartet(uint64_t semaines) { return (std::countr_zero(semaines) - 1) >> 2; }
inline int FinQuartets(uint64_t semaines) { return ((62 - std::countl_zero(semaines)) >> 2) + 1; }
inline unsigned Quartet(uint64_t semaines, int k) { return static_cast<unsigned>(semaines >> (4 * k + 1)) & 15u; }
inline int32_t Enveloppe(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); }
#if defined(__SSE2__)
// acc where m is clear or x is not larger, else x.
inline __m128i MaxMasque(__m128i acc, __m128i x, __m128i m) {
  const __m128i choix = _mm_and_si128(_mm_cmpgt_epi32(x, acc), m);
  return _mm_or_si128(_mm_and_si128(choix, x), _mm_andnot_si128(choix, acc));
}
// The largest lane of four running maxima.
inline int32_t MaxVoies(const __m128i (&acc)[4]) {
  alignas(16) int32_t t[16];
  for (int i = 0; i < 4; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(t + 4 * i), acc[i]);
  int32_t r = t[0];
  for (int32_t x : t) r = std::max(r, x);
  return r;
}
#endif

}  // namespace voies

// v[w - 1] += n for each week w of semaines (weeks 1 to 52 only).
inline void VoiesAjouter(int32_t* v, uint64_t semaines, int32_t n) {
  semaines &= 0x001FFFFFFFFFFFFEull;
  if (VoiesEparses(semaines)) {
    for (; semaines; semaines &= semaines - 1) {
      int32_t& c = v[std::countr_zero(semaines) - 1];
      c = voies::Enveloppe(int64_t(c) + n);
    }
    return;
  }
#if defined(__SSE2__)
  if (!semaines) return;
  const __m128i nn = _mm_set1_epi32(n);
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(voies::kQuartets[voies::Quartet(semaines, k)].M));
    __m128i* p = reinterpret_cast<__m128i*>(v + 4 * k);
    _mm_storeu_si128(p, _mm_add_epi32(_mm_loadu_si128(p), _mm_and_si128(m, nn)));
  }
#else
  for (int i = 0; i < kNombreVoies; ++i)
    v[i] = voies::Enveloppe(int64_t(v[i]) + (((semaines >> (i + 1)) & 1) ? n : 0));
#endif
}

// v[w - 1] |= bits for each week w of semaines.
inline void VoiesOu(int32_t* v, uint64_t semaines, int32_t bits) {
  semaines &= 0x001FFFFFFFFFFFFEull;
  if (VoiesEparses(semaines)) {
    for (; semaines; semaines &= semaines - 1) v[std::countr_zero(semaines) - 1] |= bits;
    return;
  }
#if defined(__SSE2__)
  if (!semaines) return;
  const __m128i b = _mm_set1_epi32(bits);
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(voies::kQuartets[voies::Quartet(semaines, k)].M));
    __m128i* p = reinterpret_cast<__m128i*>(v + 4 * k);
    _mm_storeu_si128(p, _mm_or_si128(_mm_loadu_si128(p), _mm_and_si128(m, b)));
  }
#else
  for (int i = 0; i < kNombreVoies; ++i)
    if ((semaines >> (i + 1)) & 1) v[i] |= bits;
#endif
}

// VoiesAjouter, then the largest of depart and the lanes of the weeks of
// semaines, in one pass.
inline int32_t VoiesAjouterMax(int32_t* v, uint64_t semaines, int32_t n, int32_t depart) {
  semaines &= 0x001FFFFFFFFFFFFEull;
  int32_t r = depart;
  if (VoiesEparses(semaines)) {
    for (; semaines; semaines &= semaines - 1) {
      int32_t& c = v[std::countr_zero(semaines) - 1];
      c = voies::Enveloppe(int64_t(c) + n);
      r = std::max(r, c);
    }
    return r;
  }
#if defined(__SSE2__)
  if (!semaines) return r;
  const __m128i nn = _mm_set1_epi32(n);
  // Four running maxima, so that no step waits for the one before.
  __m128i acc[4] = {_mm_set1_epi32(depart), _mm_set1_epi32(depart), _mm_set1_epi32(depart),
                    _mm_set1_epi32(depart)};
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(voies::kQuartets[voies::Quartet(semaines, k)].M));
    __m128i* p = reinterpret_cast<__m128i*>(v + 4 * k);
    const __m128i x = _mm_add_epi32(_mm_loadu_si128(p), _mm_and_si128(m, nn));
    _mm_storeu_si128(p, x);
    acc[k & 3] = voies::MaxMasque(acc[k & 3], x, m);
  }
  r = voies::MaxVoies(acc);
#else
  for (int i = 0; i < kNombreVoies; ++i) {
    if (!((semaines >> (i + 1)) & 1)) continue;
    v[i] = voies::Enveloppe(int64_t(v[i]) + n);
    r = std::max(r, v[i]);
  }
#endif
  return r;
}

// The weeks of semaines whose lane is greater than seuil.
inline uint64_t VoiesAuDela(const int32_t* v, uint64_t semaines, int32_t seuil) {
  semaines &= 0x001FFFFFFFFFFFFEull;
  uint64_t r = 0;
  if (VoiesEparses(semaines)) {
    for (uint64_t b = semaines; b; b &= b - 1)
      if (v[std::countr_zero(b) - 1] > seuil) r |= b & -b;
    return r;
  }
#if defined(__SSE2__)
  if (!semaines) return r;
  const __m128i s = _mm_set1_epi32(seuil);
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4 * k));
    const unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(x, s))));
    r |= uint64_t{bits} << (4 * k + 1);
  }
#else
  for (int i = 0; i < kNombreVoies; ++i)
    if (v[i] > seuil) r |= uint64_t{1} << (i + 1);
#endif
  return r & semaines;
}

// The weeks w of semaines whose lane is greater than seuils[w - 1].
inline uint64_t VoiesAuDelaSeuils(const int32_t* v, const int32_t* seuils, uint64_t semaines) {
  semaines &= 0x001FFFFFFFFFFFFEull;
  uint64_t r = 0;
#if defined(__SSE2__)
  if (!semaines) return r;
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4 * k));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(seuils + 4 * k));
    const unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(x, s))));
    r |= uint64_t{bits} << (4 * k + 1);
  }
#else
  for (int i = 0; i < kNombreVoies; ++i)
    if (v[i] > seuils[i]) r |= uint64_t{1} << (i + 1);
#endif
  return r & semaines;
}

// The largest of depart and the lanes of the weeks of semaines.
inline int32_t VoiesMax(const int32_t* v, uint64_t semaines, int32_t depart) {
  semaines &= 0x001FFFFFFFFFFFFEull;
  int32_t r = depart;
  if (VoiesEparses(semaines)) {
    for (; semaines; semaines &= semaines - 1) r = std::max(r, v[std::countr_zero(semaines) - 1]);
    return r;
  }
#if defined(__SSE2__)
  if (!semaines) return r;
  __m128i acc[4] = {_mm_set1_epi32(depart), _mm_set1_epi32(depart), _mm_set1_epi32(depart),
                    _mm_set1_epi32(depart)};
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(voies::kQuartets[voies::Quartet(semaines, k)].M));
    acc[k & 3] = voies::MaxMasque(acc[k & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4 * k)), m);
  }
  r = voies::MaxVoies(acc);
#else
  for (int i = 0; i < kNombreVoies; ++i)
    if ((semaines >> (i + 1)) & 1) r = std::max(r, v[i]);
#endif
  return r;
}

// The span [debuts, fins) of each week of semaines extended by the slots
// [debut, fin): where a span exists (debuts < fins), a start before it
// moves only its start, else an end after it moves its end; where none
// exists, the span becomes [debut, fin).
inline void VoiesEtendreBornes(int32_t* debuts, int32_t* fins, uint64_t semaines, int32_t debut, int32_t fin) {
  semaines &= 0x001FFFFFFFFFFFFEull;
#if defined(__SSE2__)
  if (!semaines) return;
  const __m128i s = _mm_set1_epi32(debut);
  const __m128i e = _mm_set1_epi32(fin);
  for (int k = voies::PremierQuartet(semaines), fin = voies::FinQuartets(semaines); k < fin; ++k) {
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(voies::kQuartets[voies::Quartet(semaines, k)].M));
    __m128i* pd = reinterpret_cast<__m128i*>(debuts + 4 * k);
    __m128i* pf = reinterpret_cast<__m128i*>(fins + 4 * k);
    const __m128i d = _mm_loadu_si128(pd);
    const __m128i f = _mm_loadu_si128(pf);
    const __m128i existe = _mm_cmpgt_epi32(f, d);
    const __m128i avant = _mm_cmpgt_epi32(d, s);
    // Keep the old start where a span exists and debut is not before it.
    const __m128i garderD = _mm_andnot_si128(avant, existe);
    // Keep the old end where a span exists and debut is before it or fin is not after it.
    const __m128i garderF = _mm_and_si128(existe, _mm_or_si128(avant, _mm_xor_si128(_mm_cmpgt_epi32(e, f), _mm_set1_epi32(-1))));
    const __m128i nd = _mm_or_si128(_mm_and_si128(garderD, d), _mm_andnot_si128(garderD, s));
    const __m128i nf = _mm_or_si128(_mm_and_si128(garderF, f), _mm_andnot_si128(garderF, e));
    _mm_storeu_si128(pd, _mm_or_si128(_mm_and_si128(m, nd), _mm_andnot_si128(m, d)));
    _mm_storeu_si128(pf, _mm_or_si128(_mm_and_si128(m, nf), _mm_andnot_si128(m, f)));
  }
#else
  for (int i = 0; i < kNombreVoies; ++i) {
    if (!((semaines >> (i + 1)) & 1)) continue;
    if (debuts[i] < fins[i]) {
      if (debut < debuts[i])
        debuts[i] = debut;
      else if (fin > fins[i])
        fins[i] = fin;
    } else {
      debuts[i] = debut;
      fins[i] = fin;
    }
  }
#endif
}

}  // namespace tq

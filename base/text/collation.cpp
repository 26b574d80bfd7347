#include "base/text/collation.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tq {
namespace {

struct PoidsCaractere {
  uint8_t primaires[4];    // 0-terminated
  uint8_t secondaires[4];  // 0-terminated
};

#include "base/text/collation_poids.inc"

constexpr uint8_t kPointMedian = 0xB7;
constexpr uint8_t kAucunPoids[1] = {0};

inline bool DebutContraction(uint8_t c) { return c == 'l' || c == 'L'; }

// The weights of one level (1 primary, 2 secondary) of a string, in order;
// ignored characters give none, expansions several.
template <int Niveau>
class Curseur {
 public:
  Curseur(const uint8_t* debut, const uint8_t* fin) : p_(debut), fin_(fin) {}

  // The next weight, 0 at the end of the string.
  uint8_t Suivant() {
    while (*attente_ == 0) {
      if (p_ == fin_) return 0;
      uint8_t c = *p_++;
      const PoidsCaractere* w = &kPoids1252[c];
      if (DebutContraction(c) && p_ != fin_ && *p_ == kPointMedian) {
        ++p_;
        w = &kPoidsLPoint;
      }
      attente_ = Niveau == 1 ? w->primaires : w->secondaires;
    }
    return *attente_++;
  }

 private:
  const uint8_t* p_;
  const uint8_t* fin_;
  const uint8_t* attente_ = kAucunPoids;  // rest of the current character's weights
};

template <int Niveau>
int ComparerNiveau(const uint8_t* a, const uint8_t* finA, const uint8_t* b, const uint8_t* finB) {
  Curseur<Niveau> x(a, finA), y(b, finB);
  for (;;) {
    uint8_t u = x.Suivant(), v = y.Suivant();
    if (u != v) return u < v ? -1 : 1;
    if (u == 0) return 0;
  }
}


// The number of weights of each level of a character.
struct Longueurs {
  uint8_t primaires = 0;
  uint8_t secondaires = 0;
};

constexpr Longueurs LongueursDe(const PoidsCaractere& w) {
  Longueurs l;
  while (l.primaires < 3 && w.primaires[l.primaires]) ++l.primaires;
  while (l.secondaires < 3 && w.secondaires[l.secondaires]) ++l.secondaires;
  return l;
}

constexpr auto kLongueurs = [] {
  std::array<Longueurs, 256> l{};
  for (size_t c = 0; c < 256; ++c) l[c] = LongueursDe(kPoids1252[c]);
  return l;
}();
constexpr Longueurs kLongueursLPoint = LongueursDe(kPoidsLPoint);

}  // namespace

// Primary weights over the whole strings first, then secondary weights. A
// common leading part has the same weights on both sides and is skipped,
// unless its last character could start a contraction with what follows.
int ComparerTextes(std::string_view a, std::string_view b) {
  const uint8_t* pa = reinterpret_cast<const uint8_t*>(a.data());
  const uint8_t* pb = reinterpret_cast<const uint8_t*>(b.data());
  size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  while (i < n && pa[i] == pb[i]) ++i;
  if (i == a.size() && i == b.size()) return 0;
  if (i > 0 && DebutContraction(pa[i - 1])) --i;
  // Two characters of one primary weight each, neither starting a
  // contraction, whose weights differ: they decide.
  if (i < n && !DebutContraction(pa[i]) && !DebutContraction(pb[i]) && kLongueurs[pa[i]].primaires == 1 &&
      kLongueurs[pb[i]].primaires == 1) {
    const uint8_t u = kPoids1252[pa[i]].primaires[0], v = kPoids1252[pb[i]].primaires[0];
    if (u != v) return u < v ? -1 : 1;
  }
  const uint8_t* finA = pa + a.size();
  const uint8_t* finB = pb + b.size();
  if (int r = ComparerNiveau<1>(pa + i, finA, pb + i, finB)) return r;
  return ComparerNiveau<2>(pa + i, finA, pb + i, finB);
}


// Weights are never 0: a 0 ends each level, which orders a string before
// its extensions and keeps the secondary level behind the primary one.
void AjouterCleTexte(std::string_view texte, std::string& cle) {
  const uint8_t* debut = reinterpret_cast<const uint8_t*>(texte.data());
  const uint8_t* fin = debut + texte.size();
  // Both levels in one pass, each into its own zone: at most 3 weights a
  // character, written 4 bytes at a time (hence the slack). Short texts go
  // through the stack.
  constexpr size_t kCourt = 256;
  char pile[2][3 * kCourt + 4];
  std::string tas;
  char* primaires = pile[0];
  char* secondaires = pile[1];
  if (texte.size() > kCourt) {
    tas.resize(2 * (3 * texte.size() + 4));
    primaires = tas.data();
    secondaires = primaires + 3 * texte.size() + 4;
  }
  char* o1 = primaires;
  char* o2 = secondaires;
  for (const uint8_t* p = debut; p != fin;) {
    const uint8_t c = *p++;
    const PoidsCaractere* w = &kPoids1252[c];
    Longueurs l = kLongueurs[c];
    if (DebutContraction(c) && p != fin && *p == kPointMedian) {
      ++p;
      w = &kPoidsLPoint;
      l = kLongueursLPoint;
    }
    std::memcpy(o1, w->primaires, 4);
    o1 += l.primaires;
    std::memcpy(o2, w->secondaires, 4);
    o2 += l.secondaires;
  }
  *o1++ = '\0';
  *o2++ = '\0';
  cle.append(primaires, static_cast<size_t>(o1 - primaires)).append(secondaires, static_cast<size_t>(o2 - secondaires));
}

}  // namespace tq

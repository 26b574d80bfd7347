/*
 * Expands a format text in one left-to-right pass: literal stretches are copied, and each
 * placeholder is parsed, given its argument and rendered. Formater builds a TFormateur for a
 * single call. Its suivant_ cursor serves values as well as "*" widths and precisions, so the
 * order of parsing decides which argument each one gets. The argument's kind is checked before its
 * value is read, and a refusal throws, so the caller never receives a partial text.
 */
#include "base/core/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/core/exception.h"
#include "base/core/ressources.h"

namespace tq {


namespace {

// Widths and precisions above this come from a damaged text, not a layout.
constexpr int kLargeurMax = 4096;
constexpr char kSeparateurMilliers = '\xA0';  // no-break space

using Genre = TArgFormat::TGenre;

[[noreturn]] void Refuser(const TChaineRessource& r, std::string_view gabarit) {
  throw EConvertError(ChargerRessource(r) + " \"" + std::string(gabarit) + "\"");
}

std::string Chiffres(uint64_t v, unsigned base, bool majuscules) {
  const char* c = majuscules ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  // Runs at least once, so 0 gives "0" and not an empty text.
  do {
    s.insert(s.begin(), c[v % base]);
    v /= base;
  } while (v);
  return s;
}

// A negative integer read as unsigned keeps its own width (an Integer gives
// a 32-bit value).
uint64_t CommeNonSigne(const TArgFormat& a) {
  if (a.Genre() == Genre::NonSigne) return a.NonSigne();
  uint64_t v = static_cast<uint64_t>(a.Entier());
  // Cuts off the sign extension: a 32-bit -1 is held as 64 one bits, and the mask leaves
  // 4294967295. Eight-byte values skip this, since a shift by 64 is undefined.
  if (a.Largeur() < 8) v &= (uint64_t{1} << (8 * a.Largeur())) - 1;
  return v;
}

bool EstEntier(const TArgFormat& a) { return a.Genre() == Genre::Entier || a.Genre() == Genre::NonSigne; }

// Groups only the digits between an optional minus and the decimal comma: in 1234567,50 fin is 7,
// so separators go before i = 1 and i = 4. The point must already have become a comma, or the
// decimals would be grouped too.
std::string AvecMilliers(const std::string& s) {
  size_t debut = s.starts_with('-') ? 1 : 0;
  size_t fin = std::min(s.find(','), s.size());
  std::string r = s.substr(0, debut);
  for (size_t i = debut; i < fin; ++i) {
    if (i > debut && (fin - i) % 3 == 0) r += kSeparateurMilliers;
    r += s[i];
  }
  return r + s.substr(fin);
}

std::string Reel(double v, char genre, std::optional<int> precision) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char tampon[512];
  std::string s;
  switch (genre) {
    case 'e': {
      // The digit before the point counts as significant, so 15 asks for 14 decimals. The clamp
      // also absorbs a zero or negative precision.
      int p = std::clamp(precision.value_or(15), 1, 18);
      std::snprintf(tampon, sizeof tampon, "%.*E", p - 1, v);
      s = tampon;
      // The exponent takes at least three digits: 1,5E+003.
      size_t e = s.find('E');
      // Skips the E and the sign that always follows it.
      std::string exposant = s.substr(e + 2);
      while (exposant.size() < 3) exposant.insert(exposant.begin(), '0');
      s = s.substr(0, e + 2) + exposant;
      break;
    }
    case 'g': {
      int p = std::clamp(precision.value_or(15), 1, 18);
      std::snprintf(tampon, sizeof tampon, "%.*G", p, v);
      s = tampon;
      size_t e = s.find('E');
      // An exponent appears only for very large or small values. Its plus sign and leading zeros
      // are dropped: 1E+20 becomes 1E20 and 1E-05 becomes 1E-5.
      if (e != std::string::npos) {
        std::string signe = s[e + 1] == '-' ? "-" : "";
        std::string exposant = s.substr(e + 2);
        while (exposant.size() > 1 && exposant[0] == '0') exposant.erase(0, 1);
        s = s.substr(0, e + 1) + signe + exposant;
      }
      break;
    }
    default: {
      int p = std::clamp(precision.value_or(2), 0, 18);
      // Fixed notation of a huge value is long but bounded (about 330 digits).
      std::snprintf(tampon, sizeof tampon, "%.*f", p, v);
      s = tampon;
    }
  }
  for (char& c : s)
    if (c == '.') c = ',';
  if (genre == 'n' || genre == 'm') s = AvecMilliers(s);
  if (genre == 'm') s += " €";
  return s;
}

class TFormateur {
 public:
  TFormateur(std::string_view modele, std::initializer_list<TArgFormat> args) : m_(modele), args_(args) {}

  std::string Executer() {
    std::string r;
    size_t i = 0;
    while (i < m_.size()) {
      size_t p = m_.find('%', i);
      if (p == std::string_view::npos) p = m_.size();
      r.append(m_.substr(i, p - i));
      if (p == m_.size()) break;
      i = Gabarit(p, r);
    }
    return r;
  }

 private:
  // Reads the placeholder at p (its "%"), appends its text, answers the
  // position after it.
  size_t Gabarit(size_t p, std::string& r) {
    size_t j = p + 1;
    // Holds j by reference, so an error quotes the placeholder from its "%" up to the character
    // reached when it is raised.
    auto gabarit = [&] { return m_.substr(p, std::min(j + 1, m_.size()) - p); };
    if (j < m_.size() && m_[j] == '%') {
      r += '%';
      return j + 1;
    }
    bool gauche = false;
    std::optional<int> largeur, precision;
    // A leading number is an index if ":" follows and a width otherwise. In "%1:-8.3f", 1 moves
    // the cursor, "-" aligns left, 8 is the width and 3 the precision.
    std::optional<int> nombre = Nombre(j, gabarit);
    if (j < m_.size() && m_[j] == ':') {
      if (!nombre) Refuser(Format_RS_FormatIncorrect, gabarit());
      suivant_ = *nombre;
      ++j;
      nombre = std::nullopt;
    }
    // Reached after an index or when no number came first; in "%5d" the 5 is already the width and
    // nothing more is read.
    if (!nombre) {
      if (j < m_.size() && m_[j] == '-') {
        gauche = true;
        ++j;
      }
      nombre = Nombre(j, gabarit);
    }
    largeur = nombre;
    if (j < m_.size() && m_[j] == '.') {
      ++j;
      // A point without a number means precision 0, not the default of the kind.
      precision = Nombre(j, gabarit).value_or(0);
    }
    if (j >= m_.size()) Refuser(Format_RS_FormatIncorrect, gabarit());
    char genre = m_[j];
    // Only "*" can give a negative width, as Nombre reads digits without a sign; -8 acts like "-8"
    // in the text.
    if (largeur && *largeur < 0) {
      gauche = true;
      largeur = -*largeur;
    }
    // Fetched after width and precision, so "%*.*f" takes its arguments in the order width,
    // precision, value.
    std::string texte = Valeur(genre, precision, gabarit);
    if (largeur && static_cast<int>(texte.size()) < *largeur)
      texte.insert(gauche ? texte.end() : texte.begin(), *largeur - texte.size(), ' ');
    r += texte;
    return j + 1;
  }

  // A decimal number or "*" (the next argument, an integer); nothing when
  // neither stands at j.
  template <class F>
  std::optional<int> Nombre(size_t& j, F gabarit) {
    if (j < m_.size() && m_[j] == '*') {
      ++j;
      const TArgFormat& a = Argument(gabarit);
      if (!EstEntier(a)) Refuser(Format_RS_FormatIncorrect, gabarit());
      // Capped just above the limit before the cast, so a huge unsigned value is refused below
      // instead of turning negative.
      int64_t v = a.Genre() == Genre::Entier ? a.Entier() : static_cast<int64_t>(std::min<uint64_t>(a.NonSigne(), kLargeurMax + 1));
      if (v > kLargeurMax || v < -kLargeurMax) Refuser(Format_RS_FormatIncorrect, gabarit());
      return static_cast<int>(v);
    }
    if (j >= m_.size() || m_[j] < '0' || m_[j] > '9') return std::nullopt;
    int v = 0;
    while (j < m_.size() && m_[j] >= '0' && m_[j] <= '9') {
      v = v * 10 + (m_[j++] - '0');
      // Tested at each digit, so v stays below 40970 and a long run of digits cannot overflow it.
      if (v > kLargeurMax) Refuser(Format_RS_FormatIncorrect, gabarit());
    }
    return v;
  }

  template <class F>
  const TArgFormat& Argument(F gabarit) {
    // The cursor can be negative when "*" supplies the index, hence the lower bound.
    if (suivant_ < 0 || static_cast<size_t>(suivant_) >= args_.size()) Refuser(Format_RS_ArgumentManquant, gabarit());
    return args_.begin()[suivant_++];
  }

  template <class F>
  std::string Valeur(char genre, std::optional<int> precision, F gabarit) {
    const TArgFormat& a = Argument(gabarit);
    auto exiger = [&](bool ok) {
      if (!ok) Refuser(Format_RS_FormatIncorrect, gabarit());
    };
    switch (genre) {
      case 'd':
      case 'D':
      case 'u':
      case 'U': {
        exiger(EstEntier(a));
        bool negatif = (genre == 'd' || genre == 'D') && a.Genre() == Genre::Entier && a.Entier() < 0;
        // Subtracting from zero in unsigned arithmetic gives the magnitude even of the lowest
        // int64_t, whose signed negation would overflow.
        uint64_t v = negatif ? uint64_t{0} - static_cast<uint64_t>(a.Entier()) : CommeNonSigne(a);
        std::string s = Chiffres(v, 10, false);
        // The precision counts digits without the sign: -5 with precision 3 gives -005.
        if (precision && static_cast<int>(s.size()) < *precision) s.insert(0, *precision - s.size(), '0');
        return negatif ? "-" + s : s;
      }
      case 'x':
      case 'X': {
        exiger(EstEntier(a));
        std::string s = Chiffres(CommeNonSigne(a), 16, genre == 'X');
        if (precision && static_cast<int>(s.size()) < *precision) s.insert(0, *precision - s.size(), '0');
        return s;
      }
      case 's':
      case 'S': {
        exiger(a.Genre() == Genre::Texte);
        std::string_view t = a.Texte();
        // A negative precision from "*" becomes a huge size_t here and cuts nothing.
        if (precision && static_cast<size_t>(*precision) < t.size()) t = t.substr(0, *precision);
        return std::string(t);
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'n':
      case 'N':
      case 'm':
      case 'M':
        exiger(a.Genre() == Genre::Reel);
        // Setting bit 0x20 lowers an ASCII letter, so Reel tests one case only.
        return Reel(a.Reel(), static_cast<char>(genre | 0x20), precision);
      case 'p':
      case 'P': {
        exiger(a.Genre() == Genre::Pointeur);
        std::string s = Chiffres(reinterpret_cast<uintptr_t>(a.Pointeur()), 16, true);
        return std::string(16 - std::min<size_t>(16, s.size()), '0') + s;
      }
      default:
        Refuser(Format_RS_FormatIncorrect, gabarit());
    }
  }

  std::string_view m_;
  // Refers to the caller's array without owning it, so a formatter must not outlive the call that
  // supplied the list.
  std::initializer_list<TArgFormat> args_;
  int suivant_ = 0;
};

}  // namespace

std::string Formater(std::string_view modele, std::initializer_list<TArgFormat> args) {
  return TFormateur(modele, args).Executer();
}

}  // namespace tq

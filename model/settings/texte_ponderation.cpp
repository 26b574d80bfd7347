/*
 * Turns a weighting value into text in the asked display format. The second function finds the
 * value in the current base's table, then hands it to the first with that base's default format.
 */
#include "model/settings/texte_ponderation.h"

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/temps/custom_time.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ponderation.h"
#include "model/settings/reglages_globaux.h"

namespace tq {

namespace {

// The value as a thousandth-rounded decimal (half up, on the exact value).
std::string EnMilliemes(uint32_t valeur) {
  // Adding half a unit before dividing rounds half up: 12000 gives 24036000 / 72000 = 333, shown
  // as 0 and 333 thousandths. The product needs 64 bits.
  const uint64_t milliemes = (uint64_t{valeur} * 2000 + kPonderationUnite) / (2 * kPonderationUnite);
  std::string decimales = std::to_string(milliemes % 1000);
  // Restores the leading zeros that to_string drops: 50 becomes 050.
  decimales.insert(0, 3 - decimales.size(), '0');
  return std::to_string(milliemes / 1000) + TCustomTime::SeparateurDecimal() + decimales;
}

}  // namespace

std::string TexteDureeValeurPonderation(uint32_t v, uint8_t format, bool sansUneHeure, uint8_t formatParDefaut) {
  if (sansUneHeure && v == kPonderationUnite) return {};
  if (format == 0) format = formatParDefaut;
  const uint32_t h = v / kPonderationUnite;
  const uint32_t m = (v - kPonderationUnite * h) / 600;
  // What is left below a minute, in tenths of a second: 37815 gives h 1, m 3, r 15, so 1 second
  // and 5 tenths.
  const uint32_t r = v - kPonderationUnite * h - 600 * m;
  switch (format) {
    case 0:
    case 2:
      return std::to_string(uint64_t{v} * 60 / kPonderationUnite);
    case 1:
      return std::to_string(v);
    case 3:
      if (r % 10 != 0)
        return Formater(TraduireDefaut("SupAffPonderationFormatHMSD"), {h, m, r / 10, r % 10});
      if (r / 10 != 0) return Formater(TraduireDefaut("SupAffPonderationFormatHMS"), {h, m, r / 10});
      [[fallthrough]];
    case 4:
      if (m == 0) return Formater(TraduireDefaut("SupAffPonderationFormatH"), {h});
      return Formater(TraduireDefaut("SupAffPonderationFormatHM"), {h, m});
    case 5:
      return std::to_string(v) + "/" + std::to_string(kPonderationUnite);
    case 6:
    case 7:
    case 8: {
      uint32_t n = v, d = kPonderationUnite;
      // 36000 has no prime factors but 2, 3 and 5, so this reduces fully: 54000/36000 becomes 3/2.
      // For 0 the loop stops once d reaches 1.
      for (uint32_t p : {2u, 3u, 5u})
        while (n % p == 0 && d % p == 0) {
          n /= p;
          d /= p;
        }
      if (format == 7) return std::to_string(n);
      if (format == 8) return std::to_string(d);
      return d == 1 ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(d);
    }
    case 9:
      return EnMilliemes(v);
    case 10: {
      // The thousandths have a fractional part above 0.0001: r / 36000 > 1/10000.
      const bool tronque = (uint64_t{v} * 1000) % kPonderationUnite * 10000 > kPonderationUnite;
      // The added byte is the ellipsis of Windows-1252: 12000 leaves a remainder and gets it,
      // 18000 does not.
      return EnMilliemes(v) + (tronque ? "\x85" : "");
    }
    default:
      return {};
  }
}

std::string TexteDureePonderation(uint8_t format, bool sansUneHeure) {
  TSupNetBase* base = GetBaseCourante();
  TNetPonderation* table = TablePonderationDe(base);
  void* xi = table ? table->GetXi() : nullptr;
  // No table or no current article gives the empty text.
  if (!xi || XiArticleCourant(xi) == 0) return {};
  const uint32_t valeur = static_cast<const TypePonderationMemoire*>(xi)->Valeur;
  return TexteDureeValeurPonderation(valeur, format, sansUneHeure, FormatDureeParDefautDe(base));
}

}  // namespace tq

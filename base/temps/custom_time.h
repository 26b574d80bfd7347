// TCustomTime: texts and conversions of durations counted in seconds,
// minutes or hundredths of an hour ("1h30", "02h30mn00s", "2,50", "-1.05").
//
// The time separator (".") and the decimal separator (",", the French one)
// are set once at start-up, before any thread uses these routines.
#pragma once

#include <cstdint>
#include <string>

#include "base/temps/date_heure.h"

namespace tq {

// SecondesEnChaine: which parts are written.
enum class TModeSecondes : int {
  HeuresMinutesSecondes = 0,
  HeuresMinutes = 1,
  HeuresDecimales = 2,  // hours, separator, hundredths of an hour
};

// The arguments of SecondesEnChaineHeuresMinutes, each of its own type so
// that an argument given in another position does not compile.
enum class TMinutesEn : bool { Minutes = false, Centiemes = true };
enum class TSuffixeMn : bool { Sans = false, Avec = true };
enum class TGroupesMilliers : bool { Sans = false, Avec = true };
struct TSeparateurHeures {
  explicit TSeparateurHeures(std::string t = {}) : Texte(std::move(t)) {}
  std::string Texte;
};
struct TPrefixeHeures {
  explicit TPrefixeHeures(std::string t = {}) : Texte(std::move(t)) {}
  std::string Texte;
};

class TCustomTime {
 public:
  TCustomTime() = delete;

  static char SeparateurTemps() { return separateurTemps_; }
  static char SeparateurDecimal() { return separateurDecimal_; }
  static void SetSeparateurTemps(char c) { separateurTemps_ = c; }
  static void SetSeparateurDecimal(char c) { separateurDecimal_ = c; }

  // Writes valeur into a picture mask, right to left: "0" forces a digit,
  // "#" writes a blank for a missing one, "*" writes only the digits needed,
  // "[...]" is a group dropped when no digit remains for it, any other
  // character is copied. Digits beyond the mask's left end are still written.
  static std::string FormaterEntierSelonMasque(const std::string& masque, uint64_t valeur);

  // Empty masks are "0" (hours), "00" (minutes), "00" (seconds). In
  // HeuresDecimales an empty separator is ","; otherwise it stays empty.
  static std::string SecondesEnChaine(TModeSecondes mode, const std::string& separateur,
                                      int64_t secondes, const std::string& masqueHeures,
                                      const std::string& masqueMinutes,
                                      const std::string& masqueSecondes);

  // Rounded to the minute (31 remaining seconds or more add one). An empty
  // separator is the time separator; in Centiemes the decimal separator is
  // used instead. The prefix goes in front of fewer than 10 hours (of the
  // leading group with thousands groups), "-" in front of everything.
  static std::string SecondesEnChaineHeuresMinutes(int64_t secondes, TMinutesEn minutesEn,
                                                   TSuffixeMn suffixe,
                                                   const TSeparateurHeures& separateur,
                                                   TGroupesMilliers groupes,
                                                   const TPrefixeHeures& prefixe);

  // Hours, the time separator, two-digit minutes: -65 gives "-1.05".
  static std::string MinutesEnChaine(int minutes);
  static int64_t CentiemesEnMinutes(int centiemes);
  static int64_t MinutesEnCentiemes(int minutes);

  // The time of day heure:minute; an hour above 23 is the end of the day
  // (1.0). A minute above 59 raises EConvertError.
  static TDateTime EncoderHeure(uint16_t heure, uint16_t minute);

 private:
  static inline char separateurTemps_ = '.';
  static inline char separateurDecimal_ = ',';
};

}  // namespace tq

/*
 * Turns durations counted in seconds, minutes or hundredths of an hour into text, and converts
 * minutes to hundredths and back. The routines that take signed values work on the magnitude from
 * Absolue and put the sign back last, so splitting and rounding meet no negative number.
 * SecondesEnChaine splits the seconds and passes each part through the mask writer, while the two
 * other text routines build their result directly, with the shared separators as they stand at the
 * call.
 */
#include "base/temps/custom_time.h"

#include "base/core/exception.h"
#include "base/core/format.h"

namespace tq {

TQ_RESSOURCE(CustomTime, RS_MinuteIncorrecte, "Minute incorrecte : %d");

namespace {

// Negating in unsigned arithmetic stays defined for the smallest int64_t, whose magnitude, 2^63,
// does not fit the signed type.
uint64_t Absolue(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

std::string DeuxChiffres(uint64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// The loop ends only when both the digits and the mask are used up. Under "[* ]000", 1234 gives "1
// 234" and 5 gives "005", the group being dropped; zero under "*" gives an empty text.
std::string TCustomTime::FormaterEntierSelonMasque(const std::string& masque, uint64_t valeur) {
  std::string texte;
  // Positions are 1-based, as the mask is read right to left.
  const long premiereEtoile = static_cast<long>(masque.find('*')) + 1;  // 0 when none
  long i = static_cast<long>(masque.size());
  // Reads valeur by reference, so it must be called before the division by 10 that drops the
  // digit.
  auto chiffre = [&] { return static_cast<char>('0' + valeur % 10); };
  while (valeur > 0 || i > 0) {
    // Left of the mask an implied "*" takes the remaining digits: 123 under "0" still gives "123".
    const char c = i >= 1 ? masque[static_cast<size_t>(i - 1)] : '*';
    switch (c) {
      case '0':
        texte.insert(texte.begin(), chiffre());
        valeur /= 10;
        --i;
        break;
      case '#':
        texte.insert(texte.begin(), valeur != 0 ? chiffre() : ' ');
        valeur /= 10;
        --i;
        break;
      case '*':
        if (valeur != 0) {
          texte.insert(texte.begin(), chiffre());
          valeur /= 10;
        }
        // While digits remain, reading moves one place left. Once none is left it resumes just
        // before the first "*", so the mask characters between the two are not written.
        if (valeur != 0)
          --i;
        else
          i = premiereEtoile - 1;
        break;
      case '[':
        --i;
        break;
      case ']':
        if (valeur != 0) {
          --i;
        } else {
          // Skip back past the matching "[" (groups nest).
          int profondeur = 0;
          for (--i; i >= 1; --i) {
            const char d = masque[static_cast<size_t>(i - 1)];
            if (d == ']') ++profondeur;
            // The decrement runs for each "[" met: at depth 0 it is the match, otherwise it closes
            // one nested group.
            if (d == '[' && profondeur-- == 0) break;
          }
          --i;
        }
        break;
      default:
        texte.insert(texte.begin(), c);
        --i;
    }
  }
  return texte;
}

std::string TCustomTime::SecondesEnChaine(TModeSecondes mode, const std::string& separateur,
                                          int64_t secondes, const std::string& masqueHeures,
                                          const std::string& masqueMinutes,
                                          const std::string& masqueSecondes) {
  const uint64_t s = Absolue(secondes);
  const uint64_t h = s / 3600, m = s % 3600 / 60, sec = s % 60;
  const std::string& mh = masqueHeures.empty() ? "0" : masqueHeures;
  const std::string& mm = masqueMinutes.empty() ? "00" : masqueMinutes;
  const std::string& ms = masqueSecondes.empty() ? "00" : masqueSecondes;
  std::string texte = FormaterEntierSelonMasque(mh, h);
  switch (mode) {
    case TModeSecondes::HeuresMinutes:
      texte += separateur + FormaterEntierSelonMasque(mm, m);
      break;
    case TModeSecondes::HeuresDecimales:
      // The division truncates: 7199 seconds leave 3599 past the hour, which give 99, so this part
      // stays below 100 and never carries into the hours.
      texte += (separateur.empty() ? std::string(",") : separateur) +
               FormaterEntierSelonMasque(mm, (m * 60 + sec) * 100 / 3600);
      break;
    default:
      texte += separateur + FormaterEntierSelonMasque(mm, m) + separateur +
               FormaterEntierSelonMasque(ms, sec);
  }
  return secondes < 0 ? "-" + texte : texte;
}

std::string TCustomTime::SecondesEnChaineHeuresMinutes(int64_t secondes, TMinutesEn minutesEn,
                                                       TSuffixeMn suffixe,
                                                       const TSeparateurHeures& separateur,
                                                       TGroupesMilliers groupes,
                                                       const TPrefixeHeures& prefixe) {
  const std::string sep =
      separateur.Texte.empty() ? std::string(1, separateurTemps_) : separateur.Texte;
  const uint64_t s = Absolue(secondes);
  // Rounding comes before the split into hours so that it can carry: 3571 seconds are 59 minutes
  // and 31 seconds, hence 60 minutes, written as 1 hour 00.
  const uint64_t minutes = s / 60 + (s % 60 > 30 ? 1 : 0);
  const uint64_t h = minutes / 60;
  uint64_t m = minutes % 60;
  // Truncated, not rounded: 50 minutes give 83 and 59 give 98, so two digits are enough.
  if (minutesEn == TMinutesEn::Centiemes) m = m * 10 / 6;

  std::string heures;
  uint64_t tete = h;  // the hours, or their leading group
  if (groupes == TGroupesMilliers::Avec) {
    // Cuts three digits at a time from the right and pads them with zeros: 1005 hours leave " 005"
    // in heures and 1 in tete, joined below as "1 005".
    while (tete >= 1000) {
      heures = " " + std::string(tete % 1000 < 100 ? (tete % 1000 < 10 ? "00" : "0") : "") +
               std::to_string(tete % 1000) + heures;
      tete /= 1000;
    }
  }
  heures = std::to_string(tete) + heures;

  std::string texte;
  if (minutesEn == TMinutesEn::Centiemes)
    texte = heures + separateurDecimal_ + DeuxChiffres(m);
  else
    texte = heures + sep + DeuxChiffres(m) + (suffixe == TSuffixeMn::Avec ? "mn00s" : "");
  if (tete < 10) texte = prefixe.Texte + texte;
  return secondes < 0 ? "-" + texte : texte;
}

std::string TCustomTime::MinutesEnChaine(int minutes) {
  const uint64_t m = Absolue(minutes);
  std::string texte = std::to_string(m / 60) + separateurTemps_ + DeuxChiffres(m % 60);
  return minutes < 0 ? "-" + texte : texte;
}

int64_t TCustomTime::CentiemesEnMinutes(int centiemes) {
  const int64_t c = Absolue(centiemes);
  // Adding 50 before the division rounds to the nearest minute: 33 hundredths give 2030 / 100 =
  // 20.
  const int64_t r = c / 100 * 60 + (c % 100 * 60 + 50) / 100;
  return centiemes < 0 ? -r : r;
}

int64_t TCustomTime::MinutesEnCentiemes(int minutes) {
  const int64_t m = Absolue(minutes);
  // 59 minutes give 5930 / 60 = 98. Minutes survive a round trip through CentiemesEnMinutes, but
  // hundredths may not: 1 gives 1 minute, which gives 2.
  const int64_t r = m / 60 * 100 + (m % 60 * 100 + 30) / 60;
  return minutes < 0 ? -r : r;
}

TDateTime TCustomTime::EncoderHeure(uint16_t heure, uint16_t minute) {
  // The minute is checked before the hour, so 24:75 raises while 24:30 gives 1.0.
  if (minute > 59) throw EConvertError(Formater(ChargerRessource(CustomTime_RS_MinuteIncorrecte), {minute}));
  // Must come before EncoderTemps, which raises for hours from 24 up.
  if (heure > 23) return 1.0;
  return EncoderTemps(heure, minute, 0, 0);
}

}  // namespace tq

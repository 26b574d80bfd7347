// The lexical forms of the XML Schema simple types, as the SOAP reader reads
// them and the writer writes them. Readers answer false for a text that is
// not in the type's lexical space or whose value lies outside the type's range
// (never a wrap); blanks around the text are allowed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/temps/date_heure.h"

namespace tq {

// An integer in [minimum, maximum]: optional sign, decimal digits.
bool LireEntierXsd(std::string_view texte, int64_t minimum, int64_t maximum, int64_t& valeur);
// "true", "false", "1", "0".
bool LireBooleenXsd(std::string_view texte, bool& valeur);
// Decimal or scientific with ".", "INF", "-INF", "+INF", "NaN".
bool LireReelXsd(std::string_view texte, double& valeur);
// "yyyy-mm-dd", an optional time zone ignored; years 1 to 9999.
bool LireDateXsd(std::string_view texte, TDateTime& valeur);
// "yyyy-mm-ddThh:mm:ss[.fff][Z|+hh:mm|-hh:mm]" as a local date and time: a
// value with a time zone is moved to the local zone, one without is local.
bool LireDateHeureXsd(std::string_view texte, TDateTime& valeur);

void AjouterReelXsd(std::string& sortie, double valeur);
void AjouterEntierXsd(std::string& sortie, int64_t valeur);
// False for a date outside years 1 to 9999 (nothing written).
bool AjouterDateXsd(std::string& sortie, TDateTime valeur);
// With milliseconds when there are any, and the local offset at that time.
bool AjouterDateHeureXsd(std::string& sortie, TDateTime valeur);

}  // namespace tq

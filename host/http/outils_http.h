// Small helpers of the HTTP server: the date of "Last-Modified" and
// "If-Modified-Since", and the Base64 of the Basic credentials.
#pragma once

#include <string>
#include <string_view>

#include "base/temps/date_heure.h"

namespace tq {

// "Sun, 06 Nov 1994 08:49:37": the date-time as given (callers pass local
// time), without a zone.
std::string FormaterDateHttp(TDateTime d);
// Reads the fixed positions of that form; the zone after the seconds is
// ignored. Month names are case-sensitive. An impossible date or time raises
// EConvertError.
TDateTime LireDateHttp(std::string_view texte);
// A date and a time of day as one value; before 30/12/1899 the whole part
// counts backwards while the time still counts forwards, so the time is
// taken away there.
TDateTime DateEtHeureHttp(TDateTime date, TDateTime heure);
// Blanks and tabs removed at both ends.
std::string_view ElaguerHttp(std::string_view s);
// Equal ignoring case (code page 1252).
bool EgauxSansCasseAnsi(std::string_view a, std::string_view b);
// Each '%' followed by two hexadecimal digits becomes that byte; '+' becomes
// a blank only with plusEnBlanc (in parameter values, not in paths).
std::string DecoderUrl(std::string_view texte, bool plusEnBlanc);
// The value of nom (compared ignoring case) among URL-encoded pairs joined by
// '&', decoded with '+' as a blank; false when no pair names it.
bool ChercherParametre(std::string_view paires, std::string_view nom, std::string& valeur);
// RFC 4648, padded, on one line.
std::string EncoderBase64(std::string_view texte);
// Appends texte (code page 1252 bytes) as the inside of a JavaScript string
// literal in an HTML script element: backslash, both quotes, "<", ">", "&"
// and the control characters become escapes, so that no byte ends the string
// or the element. Stops before the escape that would take dest past max, so
// a cut never splits one.
void AjouterChaineJavaScript(std::string& dest, std::string_view texte, size_t max = std::string::npos);

}  // namespace tq

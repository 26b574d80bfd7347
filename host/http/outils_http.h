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
// RFC 4648, padded, on one line.
std::string EncoderBase64(std::string_view texte);

}  // namespace tq

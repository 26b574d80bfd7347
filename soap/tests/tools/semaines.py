#!/usr/bin/env python3
"""Reference conversions of the Cours port, written from their description.

Places of a duration: one place lasts 1 / (24 x places per hour) of a day;
the number of places is the duration over a place rounded halves to even
(round()); refused ("refus") outside half a place to a day and a half place,
or when it rounds to no place.

Weeks: planning week w starts on the calendar's first date plus 7 (w - 1)
days and is named by the ISO week of that start (date.isocalendar()).
Calendar week c is the planning week (1 to 52) holding the Monday of ISO
week c; "refus" when none does or c is outside 1 to 52.

Weightings: the value is n x 36000 div d (refused for d = 0 or a value past
32 bits), read back as the fraction value / 36000 in lowest terms
(fractions.Fraction: 36000 has no prime factor but 2, 3 and 5).

Sessions: the start of a session in week s is the date of its place's
weekday (1 Monday .. 7 Sunday) among the seven days of planning week s, plus
the time of day in minutes (datetime).

Usage: semaines.py < lines of
  "places DUREE PPH PARJOUR"          -> N or refus
  "semaine AAAA-MM-JJ W"              -> the ISO week of planning week W
  "calendaire AAAA-MM-JJ C"           -> W or refus
  "ponderation N D"                   -> VALUE NUM DEN or refus
  "seance AAAA-MM-JJ JOUR S MINUTES"  -> AAAA-MM-JJTHH:MM:SS
"""
import datetime
import sys
from fractions import Fraction


def places(duree, pph, par_jour):
    place = 1.0 / (24.0 * pph)
    n = round(duree / place)
    if not (place / 2 <= duree < (par_jour + 0.5) * place) or n < 1:
        return "refus"
    return str(n)


def debut_semaine(premiere, w):
    return premiere + datetime.timedelta(days=7 * (w - 1))


def semaine(premiere, w):
    return str(debut_semaine(premiere, w).isocalendar()[1])


def calendaire(premiere, c):
    if not 1 <= c <= 52:
        return "refus"
    for w in range(1, 53):
        debut = debut_semaine(premiere, w)
        lundi = debut + datetime.timedelta(days=(7 - debut.weekday()) % 7)
        if lundi.isocalendar()[1] == c:
            return str(w)
    return "refus"


def ponderation(n, d):
    if d == 0 or n * 36000 // d > 0xFFFFFFFF:
        return "refus"
    valeur = n * 36000 // d
    f = Fraction(valeur, 36000)
    return f"{valeur} {f.numerator} {f.denominator}"


def seance(premiere, jour, s, minutes):
    debut = debut_semaine(premiere, s)
    jour_date = debut + datetime.timedelta(days=(jour - 1 - debut.weekday()) % 7)
    debut = datetime.datetime.combine(jour_date, datetime.time()) + datetime.timedelta(minutes=minutes)
    return debut.strftime("%Y-%m-%dT%H:%M:%S")


def main():
    for ligne in sys.stdin:
        m = ligne.split()
        if not m:
            continue
        if m[0] == "places":
            print(places(float(m[1]), int(m[2]), int(m[3])))
        elif m[0] == "semaine":
            print(semaine(datetime.date.fromisoformat(m[1]), int(m[2])))
        elif m[0] == "calendaire":
            print(calendaire(datetime.date.fromisoformat(m[1]), int(m[2])))
        elif m[0] == "ponderation":
            print(ponderation(int(m[1]), int(m[2])))
        elif m[0] == "seance":
            print(seance(datetime.date.fromisoformat(m[1]), int(m[2]), int(m[3]), int(m[4])))


if __name__ == "__main__":
    main()

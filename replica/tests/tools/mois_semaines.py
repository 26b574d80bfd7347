"""Independent reference of the filling of a per-month array from a set of
weeks: each week w of the set (1 to 52) puts the value into the month of the
date first date + day index + 7 x (w - 1), months counted from the month of
first date + day index (1 to 13); week 52 landing in month 1 counts in
month 13. A negative day index leaves every month at 0.

Each input line: <value> <day index> <first date YYYY-MM-DD> <weeks, comma
separated, or "tous" for 1 to 52>. Each output line: the 13 month values.
"""
import datetime
import sys


def remplir(valeur, indice, premiere, semaines):
    mois = [0] * 13
    if indice < 0:
        return mois
    debut = premiere + datetime.timedelta(days=indice)
    for w in semaines:
        if not 1 <= w <= 52:
            continue
        d = debut + datetime.timedelta(days=7 * (w - 1))
        m = (d.year - debut.year) * 12 + (d.month - debut.month) + 1
        if w == 52 and m == 1:
            m = 13
        if 1 <= m <= 13:
            mois[m - 1] += valeur
    return mois


def main():
    for ligne in sys.stdin:
        champs = ligne.split()
        if not champs:
            continue
        valeur, indice = int(champs[0]), int(champs[1])
        premiere = datetime.date.fromisoformat(champs[2])
        if champs[3] == "tous":
            semaines = range(1, 53)
        else:
            semaines = [int(s) for s in champs[3].split(",")]
        print(" ".join(str(v) for v in remplir(valeur, indice, premiere, semaines)))


main()

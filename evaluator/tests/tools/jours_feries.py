#!/usr/bin/env python3
"""Independent reference of the weeks in which each day of the weekly grid is
a public holiday, from the calendar of Python's datetime.

Reads on standard input a first line "DAYS YEAR MONTH DAY" (DAYS: the working
days as a set, bit 1 Monday to bit 7 Sunday; then the year's first date),
then one holiday period per line, "FIRST LAST" as whole days since 30
December 1899, both included. Prints one line per working day, in day order:
the weeks (bit n for week n, 1 to 52) in which its date is a holiday, week 1
being the Monday-started week of the first date.
"""
import datetime
import sys


def main():
    lignes = [l.split() for l in sys.stdin.read().splitlines() if l.strip()]
    jours, annee, mois, jour = (int(x) for x in lignes[0])
    origine = datetime.date(1899, 12, 30)
    periodes = [(int(a), int(b)) for a, b in lignes[1:]]
    premiere = datetime.date(annee, mois, jour)
    lundi = premiere - datetime.timedelta(days=premiere.weekday())
    for j in range(1, 8):
        if not (jours >> j) & 1:
            continue
        masque = 0
        for semaine in range(1, 53):
            date = lundi + datetime.timedelta(days=7 * (semaine - 1) + (j - 1))
            n = (date - origine).days
            if any(a <= n <= b for a, b in periodes):
                masque |= 1 << semaine
        print(masque)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Prints, for every day of 1990 to 2040 and a few distant days, one line:
"<day number> <year> <month> <day> <ISO week>", where the day number counts
days from 30 December 1899 (the platform's date origin)."""
import datetime

origine = datetime.date(1899, 12, 30).toordinal()
jours = [datetime.date(1990, 1, 1) + datetime.timedelta(n)
         for n in range((datetime.date(2041, 1, 1) - datetime.date(1990, 1, 1)).days)]
jours += [datetime.date(1, 1, 1), datetime.date(1600, 2, 29), datetime.date(1899, 12, 29),
          datetime.date(1899, 12, 30), datetime.date(1900, 3, 1), datetime.date(9999, 12, 31)]
for j in jours:
    print(j.toordinal() - origine, j.year, j.month, j.day, j.isocalendar()[1])

#!/usr/bin/env python3
"""The holidays as a set of whole days, the reference of the holiday
service's period algebra.

Reads one operation a line: "A d f" (add the days d to f), "P d f" (remove
them), "H d f" (keep only them). After each one writes the maximal runs of
days as "d-f" separated by spaces (an empty line when no day is left).
"""
import sys


def runs(days):
    out = []
    for d in sorted(days):
        if out and out[-1][1] == d - 1:
            out[-1][1] = d
        else:
            out.append([d, d])
    return " ".join("%d-%d" % (a, b) for a, b in out)


def main():
    days = set()
    for line in sys.stdin:
        parts = line.split()
        if not parts:
            continue
        op, d, f = parts[0], int(parts[1]), int(parts[2])
        span = set(range(d, f + 1))
        if op == "A":
            days |= span
        elif op == "P":
            days -= span
        elif op == "H":
            days &= span
        else:
            sys.exit("unknown operation " + op)
        print(runs(days))


if __name__ == "__main__":
    main()

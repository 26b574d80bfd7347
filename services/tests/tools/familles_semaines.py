#!/usr/bin/env python3
"""A course family as week masks: a course that is not mobile, off the grid,
split on week sets and compacted, its members told apart by their duration
only. Each course is (weeks, sessions, duration); its weeks are its wished
weeks too.

A split of the member holding a week on a set S with n sessions: refused
unless S meets the course, leaves some of its weeks out, and n is below its
sessions; otherwise a simple course becomes a father of two children, the
weeks in S and the others, and a child hands the weeks outside S to a new
sibling. A compaction of a member merges, in one pass for a child (with
its own duration) or until no two are alike for a father, the children of
one duration into one, and a father left with one child becomes that child
again. The family's invariants are checked after every step: children
disjoint, the father their union, its sessions their sum.

Input (standard input), one line each, weeks as hexadecimal bit sets
(bit k for week k):
  debut WEEKS DURATION               the simple course, its sessions its weeks
  scinder WEEK WEEKS N               split the member that holds WEEK
  compacter WEEK                     compact the member that holds WEEK
  duree WEEK DURATION                the member that holds WEEK takes it
Output: one line per step after the first: the outcome (ok, refus or
hors, for a split outside the course), then the head (S for a simple
course, P for a father) with its weeks and sessions, then each child's
weeks, sessions and duration, sorted; or "invariant ..." when one fails.
"""
import sys

VALIDES = 0x001FFFFFFFFFFFFE


def nombre(w):
    return bin(w & VALIDES).count("1")


class Famille:
    def __init__(self, semaines, duree):
        self.tete = [semaines, nombre(semaines), duree]
        self.fils = []  # [weeks, sessions, duration]

    def membre(self, semaine):
        bit = 1 << semaine
        if not self.fils:
            return self.tete if self.tete[0] & bit else None
        for f in self.fils:
            if f[0] & bit:
                return f
        return None

    def scinder(self, semaine, s, n):
        c = self.membre(semaine)
        if c is None:
            return "refus"
        s &= c[0] & VALIDES
        n = nombre(s)
        if not s:
            return "hors"
        if not (n > 0 and n < c[1] and c[0] & ~s & VALIDES):
            return "refus"
        d = min(n, nombre(s))
        dehors = [c[0] & ~s & VALIDES, c[1] - d, c[2]]
        if not self.fils:
            self.fils = [dehors, [s, d, c[2]]]
        else:
            self.fils.append(dehors)
            c[0], c[1] = s, d
        return "ok"

    def compacter(self, semaine):
        c = self.membre(semaine)
        if c is None or not self.fils:
            return "ok"
        groupes = {}
        if c is not self.tete:
            # One pass: the siblings of the member's duration join it.
            reste = [f for f in self.fils if f is c or f[2] != c[2]]
            for f in self.fils:
                if f is not c and f[2] == c[2]:
                    c[0] |= f[0]
                    c[1] += f[1]
            self.fils = reste
        else:
            for f in self.fils:
                g = groupes.setdefault(f[2], [0, 0, f[2]])
                g[0] |= f[0]
                g[1] += f[1]
            self.fils = list(groupes.values())
        self.tete[0] = 0
        self.tete[1] = 0
        for f in self.fils:
            self.tete[0] |= f[0]
            self.tete[1] += f[1]
        if len(self.fils) == 1:
            self.tete = list(self.fils[0])
            self.fils = []
        return "ok"

    def invariant(self):
        union, somme = 0, 0
        for f in self.fils:
            if f[0] & union:
                return "invariant children overlap"
            union |= f[0]
            somme += f[1]
        if self.fils and (union != self.tete[0] or somme != self.tete[1]):
            return "invariant father is not the union of its children"
        return None

    def texte(self, aboutissement):
        if not self.fils:
            return "%s S %x %d" % (aboutissement, self.tete[0], self.tete[1])
        fils = sorted("%x %d %d" % tuple(f) for f in self.fils)
        return "%s P %x %d %s" % (aboutissement, self.tete[0], self.tete[1], " ".join(fils))


def main():
    famille = None
    for ligne in sys.stdin:
        champs = ligne.split()
        if not champs:
            continue
        if champs[0] == "debut":
            famille = Famille(int(champs[1], 16), int(champs[2]))
            continue
        if champs[0] == "scinder":
            aboutissement = famille.scinder(int(champs[1]), int(champs[2], 16), int(champs[3]))
        elif champs[0] == "compacter":
            aboutissement = famille.compacter(int(champs[1]))
        else:
            c = famille.membre(int(champs[1]))
            if c is not None:
                c[2] = int(champs[2])
            aboutissement = "ok"
        print(famille.invariant() or famille.texte(aboutissement))


if __name__ == "__main__":
    main()

"""Reference of the availability rectangles of one owner, written apart from
the C++ code: each sequence is played on a list of records with the
recursive add and remove rules (split, merge, wish kept only where no
availability is), then printed as the weeks that each place holds.

Input (standard input): one sequence per line, operations separated by ';',
each "A|E genre weeks first last" (weeks as a hexadecimal mask).
Output: one line per sequence, "g:p=hex" for every place and genre that
holds weeks, sorted, separated by spaces.
"""
import sys

VALIDES = 0x001FFFFFFFFFFFFE


class Proprietaire:
    def __init__(self):
        self.records = []  # [genre, first, last, weeks]

    def de_genre(self, g):
        return [r for r in self.records if r[0] == g]

    def decouper(self, nf, nl, rf, rl):
        avant = None
        if nf < rf:
            avant = (nf, rf - 1, 'nouveau')
        elif rf < nf:
            avant = (rf, nf - 1, 'record')
        apres = None
        if rl < nl:
            apres = (rl + 1, nl, 'nouveau')
        elif nl < rl:
            apres = (nl + 1, rl, 'record')
        return avant, (max(nf, rf), min(nl, rl)), apres

    def ajouter(self, g, w, f, l):
        w &= VALIDES
        if g == 1:
            self.enlever(0, w, f, l)
        if g == 0:
            for r in self.de_genre(1):
                if r[1] <= l and f <= r[2] and (r[3] & w):
                    if f < r[1]:
                        self.ajouter(0, w, f, r[1] - 1)
                    if r[2] < l:
                        self.ajouter(0, w, r[2] + 1, l)
                    reste = w & ~r[3] & VALIDES
                    if reste:
                        self.ajouter(0, reste, f, l)
                    return
        for r in self.de_genre(g):
            chevauche = r[1] <= l and f <= r[2]
            if not chevauche:
                if (r[1] == l + 1 or f == r[2] + 1) and r[3] == w:
                    self.records.remove(r)
                    if f == r[2] + 1:
                        self.ajouter(g, w, r[1], l)
                    else:
                        self.ajouter(g, w, f, r[2])
                    return
                continue
            if r[3] == w:
                u = (min(f, r[1]), max(l, r[2]))
                if u != (r[1], r[2]):
                    self.records.remove(r)
                    self.ajouter(g, w, u[0], u[1])
                return
            avant, milieu, apres = self.decouper(f, l, r[1], r[2])
            self.records.remove(r)
            self.ajouter(g, (r[3] | w) & VALIDES, milieu[0], milieu[1])
            for part in (avant, apres):
                if part:
                    self.ajouter(g, w if part[2] == 'nouveau' else r[3], part[0], part[1])
            return
        if w:
            self.records.append([g, f, l, w])

    def enlever(self, g, w, f, l):
        w &= VALIDES
        for r in self.de_genre(g):
            if not (r[1] <= l and f <= r[2]):
                continue
            avant, milieu, apres = self.decouper(f, l, r[1], r[2])
            anciennes = r[3]
            reste = anciennes & ~w & VALIDES
            self.records.remove(r)
            if reste:
                self.records.append([g, milieu[0], milieu[1], reste])
            for part in (avant, apres):
                if not part:
                    continue
                if part[2] == 'nouveau':
                    self.enlever(g, w, part[0], part[1])
                else:
                    self.records.append([g, part[0], part[1], anciennes])
            return

    def cellules(self):
        c = {}
        for g, f, l, w in self.records:
            for p in range(f, l + 1):
                c[(g, p)] = c.get((g, p), 0) | w
        return ' '.join('%d:%d=%x' % (g, p, c[(g, p)]) for (g, p) in sorted(c) if c[(g, p)])


def main():
    sys.setrecursionlimit(100000)
    for ligne in sys.stdin:
        ligne = ligne.strip()
        o = Proprietaire()
        for op in filter(None, ligne.split(';')):
            k, g, w, f, l = op.split()
            (o.ajouter if k == 'A' else o.enlever)(int(g), int(w, 16), int(f), int(l))
        print(o.cellules())


main()

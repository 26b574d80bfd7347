#!/usr/bin/env python3
"""Reference of the resource evaluation arrays, written from their rules.

Reads a script on stdin, one order a line:
  G P J actif debut fin demi genre   a grid of P places a day and J days; the
                                     half-board break (active 0/1, window,
                                     start of the second half-day); then the
                                     object is initialised for the genre
  M s c w                            enters a course of c places from s in
                                     the weeks of the mask w (bit n: week n)
  V p w c K0 ... K8                  prints the value of a course of c places
                                     at p in week w
  S p                                prints place p: its two week masks, then
                                     gap, from run start, to run end of each
                                     week 1 to 52, joined by ","
Every value is computed in signed 32-bit arithmetic (wrapping), divisions
truncating toward zero after the multiplication; results clamped to
-32766..32766. The last evaluation is reused only for the same place,
duration, a, b, gap, from run start and to run end at the place, from run
start and to run end at the course's last place q, and weights K1, K2, K3
and K5: a value depends on all of them.
"""
import sys

VALIDES = sum(1 << n for n in range(1, 53))


def w32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


class Eval:
    def __init__(self, P, J, actif, debut, fin, demi, genre):
        self.P, self.N = P, P * J
        self.bornes = []
        for b in [0] + ([debut, fin] if actif else [demi]) + [P]:
            b = min(b, P)
            if not self.bornes or b > self.bornes[-1]:
                self.bornes.append(b)
        self.genre = genre
        self.avant = [0] * self.N
        self.apres = [0] * self.N
        self.ecart = [[0] * 52 for _ in range(self.N)]
        self.debut = [[0] * 52 for _ in range(self.N)]
        self.fin = [[0] * 52 for _ in range(self.N)]
        for i in range(self.N):
            j = i % P
            k = max(n for n in range(len(self.bornes) - 1) if self.bornes[n] <= j)
            self.debut[i] = [j - self.bornes[k]] * 52
            self.fin[i] = [self.bornes[k + 1] - 1 - j] * 52
        self.derniere = None

    def marquer(self, s, c, w):
        w &= VALIDES
        if s < 0 or s >= self.N or c < 1 or not w:
            return
        e = min(s + c - 1, self.N - 1)
        semaines = lambda m: [n for n in range(1, 53) if m >> n & 1]
        r = g = st = w
        p = s - 1
        while p >= s // self.P * self.P and (r | g | st):
            for n in semaines(r):
                if self.fin[p][n - 1]:
                    self.fin[p][n - 1] = s - p - 1
                else:
                    r &= ~(1 << n)
            g &= ~self.avant[p]
            for n in semaines(g):
                self.ecart[p][n - 1] = s - p - 1
            if st:
                st &= ~self.apres[p]
                self.apres[p] |= st
            p -= 1
        for p in range(s, e + 1):
            for n in semaines(w):
                self.debut[p][n - 1] = self.fin[p][n - 1] = 0
            self.avant[p] |= w
            self.apres[p] |= w
        r = g = st = w
        p = e + 1
        derniere = min(e // self.P * self.P + self.P, self.N) - 1
        while p <= derniere and (r | g | st):
            for n in semaines(r):
                if self.debut[p][n - 1]:
                    self.debut[p][n - 1] = p - e - 1
                else:
                    r &= ~(1 << n)
            g &= ~self.apres[p]
            for n in semaines(g):
                self.ecart[p][n - 1] = p - e - 1
            if st:
                st &= ~self.avant[p]
                self.avant[p] |= st
            p += 1

    def valeur(self, p, w, c, K):
        if p < 0 or p >= self.N or w < 1 or w > 52:
            return 0
        a = bool(self.avant[p] >> w & 1)
        b = bool(self.apres[p] >> w & 1)
        g, h, l = self.ecart[p][w - 1], self.debut[p][w - 1], self.fin[p][w - 1]
        q = max(0, min(p + c - 1, self.N - 1))
        cle = (p, c, a, b, g, h, l, self.debut[q][w - 1], self.fin[q][w - 1], K[1], K[2], K[3], K[5])
        if self.derniere and self.derniere[0] == cle:
            return self.derniere[1]
        base = K[5] if (p % self.P) % 2 == 1 and c % 2 == 0 else 0
        H = K[2] if self.genre == 0 else K[3]
        if a and b:
            v = w32(base - w32(H * c))
        else:
            o, t = w32(l - c + 1), 0
            if o < 0:
                q = min(p + c - 1, self.N - 1)
                o = self.fin[q][w - 1]
                t = self.debut[q][w - 1] + self.fin[q][w - 1] + 1
            vv = h + l + 1
            sq = lambda x: w32(x * x)
            pond = lambda s: div(w32(s * K[1]), 100)
            if a:
                v = w32(base + pond(w32(sq(o) - sq(vv) - sq(t))) + w32(H * g))
            elif b:
                v = w32(base + pond(w32(sq(h) - sq(vv) - sq(t))) + w32(H * w32(g - c + 1)))
            else:
                v = w32(base + pond(w32(sq(h) + sq(o) - sq(vv) - sq(t) - 200)))
        v = max(-32766, min(32766, v))
        self.derniere = (cle, v)
        return v


def main():
    ev = None
    for ligne in sys.stdin.read().split("\n"):
        if not ligne:
            continue
        x = ligne.split()
        if x[0] == "G":
            ev = Eval(*map(int, x[1:8]))
        elif x[0] == "M":
            ev.marquer(int(x[1]), int(x[2]), int(x[3]))
        elif x[0] == "V":
            print(ev.valeur(int(x[1]), int(x[2]), int(x[3]), [int(k) for k in x[4:13]]))
        else:
            p = int(x[1])
            print("%d,%d,%s,%s,%s" % (ev.avant[p], ev.apres[p], ",".join(map(str, ev.ecart[p])),
                                      ",".join(map(str, ev.debut[p])), ",".join(map(str, ev.fin[p]))))


if __name__ == "__main__":
    main()

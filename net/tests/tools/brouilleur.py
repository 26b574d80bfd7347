"""Independent reference of the text scrambler, written from its description.

Each input line: <field in hexadecimal> <head size>. Each output line: the
field after XOR with the sequence keyed by the head (odd last byte kept).
"""
import sys

import constantes

K = constantes.lire()
M = 0xFFFF


class Suite:
    def __init__(self, cle):
        self.r = {"R1": K["kSuiteDepartR1"], "R2": K["kSuiteDepartR2"],
                  "R3": K["kSuiteDepartR3"], "R4": K["kSuiteDepartR4"],
                  "C1": K["kSuiteDepartC1"], "C2": K["kSuiteDepartC2"]}
        for b in cle:
            self.r["R1"] = (self.g("R1", "R3", "C1") + b) & M
            self.r["R2"] = (b + self.g("R1", "R4", "C1")) & M
            self.r["R3"] = (b + self.g("R2", "R3", "C1")) & M
            self.r["R4"] = (b + self.g("R2", "R4", "C1")) & M
        self.reserve = [self.g("R1", "R3", "C1") for _ in range(K["kSuiteTailleReserve"])]

    def g(self, x, y, c):
        s = (self.r[x] + self.r[y] + self.r[c]) & M
        self.r[c] = (self.r[c] + 1) & M
        self.r[x] = self.r[y]
        self.r[y] = ((s << 8) | (s >> 8)) & M
        return self.r[y]

    def suivant(self):
        if self.r["C1"] == K["kSuiteRemiseAZeroC1"]:
            self.r["C1"] = 0
        i = self.g("R2", "R4", "C2") % K["kSuiteTailleReserve"]
        v = self.reserve[i]
        self.reserve[i] = self.g("R1", "R3", "C1")
        return v


for ligne in sys.stdin:
    if not ligne.strip():
        continue
    champ_hexa, entete = ligne.split()
    champ = bytearray(bytes.fromhex(champ_hexa))
    entete = int(entete)
    suite = Suite(champ[:entete])
    i = entete
    while i + 1 < len(champ):
        m = suite.suivant()
        champ[i] ^= m & 0xFF
        champ[i + 1] ^= m >> 8
        i += 2
    print(champ.hex().upper())

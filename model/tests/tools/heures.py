#!/usr/bin/env python3
"""Reference of the hour texts of the grid's labels, the hour separator
being "h":

  F h m c      FormaterHeure: minutes carried into the hours (any number),
               hours modulo 24 padded with c ("_" stands for a blank) to two
               characters, "h", minutes on two digits
  L text       LireHeure: split at the first "h"; each part trimmed, an
               optional sign and digits or 0; minutes 0 when nothing follows
  V text       EstHeureValide: 5 characters, the third "h", the first a
               digit or a blank, the others digits
  G P H a T    GenererLibelles with P places per day and H per hour, from
               place a and the text T: the entries a to P, each
               "start/end/start visible/end visible", joined by " "

Reads one request a line on stdin ("_" stands for a blank in texts) and
prints one answer a line.
"""
import sys

SEP = "h"


def formater(h, m, c):
    total = h * 60 + m
    h, m = divmod(total, 60)  # floor division: m in 0..59
    h %= 24
    return (c if h < 10 else "") + str(h) + SEP + ("0" if m < 10 else "") + str(m)


def entier(texte):
    t = texte.strip(" \t")
    s = t[1:] if t[:1] in "+-" else t
    if not s or not all("0" <= ch <= "9" for ch in s):
        return 0
    v = int(t)
    return v if -2 ** 31 <= v < 2 ** 31 else 0


def lire(texte):
    i = texte.find(SEP)
    if i < 0:
        return entier(texte), 0
    reste = texte[i + len(SEP):].strip(" \t")
    return entier(texte[:i]), (entier(reste) if reste else 0)


def valide(t):
    return (len(t) == 5 and t[2] == SEP and (t[0].isdigit() or t[0] == " ")
            and t[1].isdigit() and t[3].isdigit() and t[4].isdigit())


def generer(P, H, a, T):
    if a < 0 or a > P:
        return ""
    creneau = 60 // H
    h, m = lire(T)
    sortie = []
    k = 0
    for p in range(a, P + 1):
        debut = formater(h + (m + k * creneau) // 60, (m + k * creneau) % 60, "0")
        fin = formater(h + (m + (k + 1) * creneau) // 60, (m + (k + 1) * creneau) % 60, "0")
        sortie.append("%s/%s/%d/%d" % (debut, fin, p % H == 0, (p + 1) % H == 0))
        k += 1
    return " ".join(sortie)


def main():
    for ligne in sys.stdin.read().split("\n"):
        if not ligne:
            continue
        genre, _, reste = ligne.partition(" ")
        reste = reste.replace("_", " ")
        if genre == "F":
            h, m, c = reste.split(" ", 2)
            print(formater(int(h), int(m), c).replace(" ", "_"))
        elif genre == "L":
            print("%d %d" % lire(reste))
        elif genre == "V":
            print(int(valide(reste)))
        else:
            P, H, a, T = reste.split(" ", 3)
            print(generer(int(P), int(H), int(a), T))


if __name__ == "__main__":
    main()

"""Recolours the picture entree.png from one scheme to another with the model
and compares with sortie.png, the program's result:

  reference_recoloration.py entree.png sortie.png SOURCE CIBLE

SOURCE and CIBLE: the seven colours of each scheme, 0x00BBGGRR in
hexadecimal, separated by commas. Prints "pixels N", "differences D" and the
first differences."""
import sys

from modele_couleurs import Recoloration, lire_png, octets


def main():
    entree, sortie, source, cible = sys.argv[1:5]
    source = [int(x, 16) for x in source.split(",")]
    cible = [int(x, 16) for x in cible.split(",")]
    r, g, b = octets(cible[6])
    modele = Recoloration(ignorer_gris=not (r == g == b))
    for i in range(6, -1, -1):
        modele.ranger(source[i], cible[i])
    modele.preparer()
    l1, h1, avant = lire_png(entree)
    l2, h2, apres = lire_png(sortie)
    if (l1, h1) != (l2, h2):
        print("sizes %dx%d %dx%d" % (l1, h1, l2, h2))
        return
    differences = []
    for y in range(h1):
        for x in range(l1):
            rouge, vert, bleu, alpha = avant[y][x]
            n = modele.convertir(bleu, vert, rouge)
            attendu = (rouge, vert, bleu, alpha) if n is None else (n[2], n[1], n[0], alpha)
            if attendu != apres[y][x]:
                differences.append("%d,%d %s %s %s" % (x, y, avant[y][x], attendu, apres[y][x]))
    print("pixels %d" % (l1 * h1))
    print("differences %d" % len(differences))
    for d in differences[:10]:
        print(d)


main()

"""Prints, for 64 × 64 × 64 colours (each byte i * 255 / 63 rounded), one line:
colour, HSL, HSV, the colours back from those HSL and HSV values, all in
hexadecimal or decimal; then a last line "colorsys N", the number of colours
whose HSL or HSV differs from colorsys's by more than one unit."""
import colorsys
import sys

from modele_couleurs import couleur, couleur_en_tsl, couleur_en_tsv, tsl_en_couleur, tsv_en_couleur

VALEURS = [round(i * 255 / 63) for i in range(64)]
ecarts = 0
sortie = []
for r in VALEURS:
    for g in VALEURS:
        for b in VALEURS:
            c = couleur(r, g, b)
            tsl = couleur_en_tsl(c)
            tsv = couleur_en_tsv(c)
            sortie.append("%x %d %d %d %d %d %d %x %x" % ((c,) + tsl + tsv + (tsl_en_couleur(*tsl), tsv_en_couleur(*tsv))))
            h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
            h2, s2, v2 = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
            def loin(a, b, tour=None):
                d = abs(a - b)
                if tour:
                    d = min(d, tour - d)
                return d > 1
            if (loin(tsl[0], h * 360, 360) or loin(tsl[1], s * 100) or loin(tsl[2], l * 100)
                    or loin(tsv[0], h2 * 360, 360) or loin(tsv[1], s2 * 100) or loin(tsv[2], v2 * 100)):
                ecarts += 1
sortie.append("colorsys %d" % ecarts)
sys.stdout.write("\n".join(sortie) + "\n")

#!/usr/bin/env python3
"""Reads a BMP file (hexadecimal on stdin) with struct, from the format:

  file header (14 bytes): "BM", uint32 file size, 2 x uint16 reserved,
                          uint32 offset of the pixels
  info header (40 bytes): uint32 size, int32 width, int32 height (> 0:
                          bottom-up), uint16 planes, uint16 bits per pixel,
                          uint32 compression (0 = BI_RGB), uint32 image size,
                          int32 x and y pixels per metre, uint32 colours used,
                          uint32 important colours
  pixels: rows from the bottom, blue-green-red, each row padded to 4 bytes

Prints "size|offset|width|height|planes|bits|compression|image size|colours"
then one line per row from the top, pixels as RRGGBB joined by ",".
"""
import struct
import sys


def main():
    data = bytes.fromhex(sys.stdin.read().strip())
    signature, taille, _r1, _r2, debut = struct.unpack_from("<2sIHHI", data, 0)
    assert signature == b"BM", signature
    (taille_info, largeur, hauteur, plans, bits, compression, taille_image,
     _xppm, _yppm, couleurs, _importantes) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    assert taille == len(data), (taille, len(data))
    print("|".join(str(v) for v in (taille, debut, largeur, hauteur, plans, bits,
                                     compression, taille_image, couleurs)))
    assert taille_info == 40 and bits == 24 and compression == 0
    ligne = (largeur * 24 + 31) // 32 * 4
    assert taille_image == ligne * abs(hauteur)
    lignes = []
    for r in range(abs(hauteur)):
        base = debut + r * ligne
        pixels = []
        for x in range(largeur):
            b, g, rr = struct.unpack_from("<BBB", data, base + 3 * x)
            pixels.append("%02X%02X%02X" % (rr, g, b))
        assert data[base + 3 * largeur: base + ligne] == bytes(ligne - 3 * largeur)
        lignes.append(",".join(pixels))
    if hauteur > 0:
        lignes.reverse()
    for l in lignes:
        print(l)


if __name__ == "__main__":
    main()

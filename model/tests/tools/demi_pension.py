#!/usr/bin/env python3
"""Reference of the repair of the half-board values against the grid: for
each line "P H mode activation debut fin duree genres demi" on stdin (P
places per day, H per hour), prints "activation debut fin duree genres
demi" after the repair:
1. mode 0: not active;
2. mode 0, or debut 0, or debut > P - 2: debut := P div 2, less H when H is
   below P div 2;
3. mode 0, or debut >= fin, or fin >= P: fin := P div 2 + H; debut + H when
   debut >= fin; debut + 1 when fin >= P;
4. mode not 1, or duree 0, or fin - debut < duree: duree := H; (fin -
   debut) div 2 when fin - debut < H; 1 when that is 0;
5. mode not 1: genres := 29 (teacher, class, TD group, option);
6. demi > P: demi := P div 2.
"""
import sys


def corriger(P, H, mode, activation, debut, fin, duree, genres, demi):
    if mode == 0:
        activation = 0
    if mode == 0 or debut == 0 or debut > P - 2:
        debut = P // 2
        if H < P // 2:
            debut = P // 2 - H
    if mode == 0 or debut >= fin or fin >= P:
        fin = P // 2 + H
        if debut >= fin:
            fin = debut + H
        if fin >= P:
            fin = debut + 1
    if mode != 1 or duree == 0 or fin - debut < duree:
        duree = H
        if fin - debut < H:
            duree = (fin - debut) // 2
        if duree == 0:
            duree = 1
    if mode != 1:
        genres = 29
    if demi > P:
        demi = P // 2
    return activation, debut, fin, duree, genres, demi


sortie = []
for ligne in sys.stdin.read().split("\n"):
    if ligne:
        sortie.append(" ".join(map(str, corriger(*map(int, ligne.split())))))
print("\n".join(sortie))

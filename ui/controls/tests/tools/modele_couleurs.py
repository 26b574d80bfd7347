"""Colour model of the controls, written from the algorithms' description:
HSL and HSV in single precision (every operation rounded to float32, whole
results rounded halves to even), the piecewise-linear curves in double
precision, the recolouring of a picture, and a PNG reader (8-bit RGB and
RGBA, not interlaced). Standard library only."""
import math
import struct
import zlib


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


UN_TIERS = f32(1.0 / 3.0)
DEUX_TIERS = f32(2.0 / 3.0)


def octets(c):
    return c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF


def couleur(r, g, b):
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16


def composante(x):
    return round(f32(x * 255))


def _decomposer(c):
    r, g, b = (f32(v / 255) for v in octets(c))
    mn = min(r, g, b)
    mx = max(r, g, b)
    return r, g, b, mn, mx, f32(mx - mn)


def _teinte(r, g, b, mx, d):
    def delta(v):
        return f32(f32(f32(f32(mx - v) / 6) + f32(d / 2)) / d)
    dr, dg, db = delta(r), delta(g), delta(b)
    if r == mx:
        h = f32(db - dg)
    elif g == mx:
        h = f32(f32(UN_TIERS + dr) - db)
    else:
        h = f32(f32(DEUX_TIERS + dg) - dr)
    if h < 0:
        h = f32(h + 1)
    if h > 1:
        h = f32(h - 1)
    return h


def couleur_en_tsl(c):
    r, g, b, mn, mx, d = _decomposer(c)
    l = f32(f32(mx + mn) / 2)
    h = s = 0.0
    if d != 0:
        s = f32(d / f32(mx + mn)) if l < 0.5 else f32(d / f32(f32(2 - mx) - mn))
        h = _teinte(r, g, b, mx, d)
    return round(f32(h * 360)), round(f32(s * 100)), round(f32(l * 100))


def couleur_en_tsv(c):
    r, g, b, mn, mx, d = _decomposer(c)
    h = s = 0.0
    if d != 0:
        s = f32(d / mx)
        h = _teinte(r, g, b, mx, d)
    return round(f32(h * 360)), round(f32(s * 100)), round(f32(mx * 100))


def _pas_teinte(x, m1, m2):
    if x < 0:
        x = f32(x + 1)
    if x > 1:
        x = f32(x - 1)
    if f32(6 * x) < 1:
        return f32(m1 + f32(f32(m2 - m1) * f32(6 * x)))
    if f32(2 * x) < 1:
        return m2
    if f32(3 * x) < 2:
        return f32(m1 + f32(f32(f32(m2 - m1) * f32(DEUX_TIERS - x)) * 6))
    return m1


def tsl_en_couleur(t, s, l):
    s = f32(f32(s) / 100)
    l = f32(f32(l) / 100)
    h = f32(f32(t) / 360)
    if s == 0:
        v = composante(l)
        return couleur(v, v, v)
    m2 = f32(l * f32(1 + s)) if l < 0.5 else f32(f32(l + s) - f32(l * s))
    m1 = f32(f32(2 * l) - m2)
    return couleur(composante(_pas_teinte(f32(h + UN_TIERS), m1, m2)), composante(_pas_teinte(h, m1, m2)),
                   composante(_pas_teinte(f32(h - UN_TIERS), m1, m2)))


def tsv_en_couleur(t, s, v):
    s = f32(f32(s) / 100)
    v = f32(f32(v) / 100)
    if s == 0:
        k = composante(v)
        return couleur(k, k, k)
    t = math.fmod(t, 360.0)  # a hue of 360 is red
    if t < 0:
        t += 360.0
    x = f32(f32(f32(t) / 360) * 6)
    i = math.floor(x)
    f = f32(x - i)
    p = f32(v * f32(1 - s))
    q = f32(v * f32(1 - f32(s * f)))
    u = f32(v * f32(1 - f32(s * f32(1 - f))))
    r, g, b = {0: (v, u, p), 1: (q, v, p), 2: (p, v, u), 3: (p, q, v), 4: (u, p, v)}.get(i, (v, p, q))
    return couleur(composante(r), composante(g), composante(b))


class Courbe:
    """Points sorted by X, the segments between them; y = -(a*x + c) / b."""

    def __init__(self):
        self.points = []

    def ajouter(self, x, y):
        if any(px == x for px, _ in self.points):
            return
        i = 0
        while i < len(self.points) and self.points[i][0] < x:
            i += 1
        self.points.insert(i, (x, y))

    def ordonnee(self, x):
        if len(self.points) < 2:
            return None
        n = len(self.points) - 1
        k = next((i for i in range(n) if self.points[i + 1][0] > x), n - 1)
        (x1, y1), (x2, y2) = self.points[k], self.points[k + 1]
        dx, dy = x2 - x1, y2 - y1
        a, b, c = dy, -dx, dx * y1 - dy * x1
        if b == 0:
            return None
        return -(a * x + c) / b


class Recoloration:
    """The recolouring of a picture by pairs and curves."""

    def __init__(self, ignorer_gris=True, seulement_paires=False):
        self.ignorer_gris = ignorer_gris
        self.seulement = seulement_paires
        self.table = {}  # a default of 0: storing 0 removes the key
        self.teinte = 0.0
        self.valeur = Courbe()
        self.saturation = Courbe()
        self.pretes = False

    def ranger(self, source, cible):
        if cible == 0:
            self.table.pop(source, None)
        else:
            self.table[source] = cible

    def preparer(self):
        for source in sorted(self.table):
            cible = self.table[source]
            _, ss, vs = couleur_en_tsv(source)
            tc, sc, vc = couleur_en_tsv(cible)
            self.valeur.ajouter(vs, vc)
            self.saturation.ajouter(ss, sc)
            if self.teinte == 0:
                self.teinte = tc
        for courbe in (self.valeur, self.saturation):
            courbe.ajouter(0, 0)
            courbe.ajouter(100, 100)
        self.pretes = True

    def convertir(self, bleu, vert, rouge):
        """The new (blue, green, red), or None when the pixel is kept."""
        if (rouge, vert, bleu) == (255, 0, 255):
            return None
        if self.ignorer_gris and rouge == vert == bleu:
            return None
        c = couleur(rouge, vert, bleu)
        if self.seulement and c not in self.table:
            return None
        if c in (0xFFFFFF, 0):
            return None
        if c in self.table:
            n = self.table[c]
        else:
            _, s, v = couleur_en_tsv(c)
            v2 = self.valeur.ordonnee(v)
            s2 = self.saturation.ordonnee(s)
            if v2 is None or s2 is None:
                return None
            n = tsv_en_couleur(self.teinte, s2, v2)
            self.ranger(c, n)
        r, g, b = octets(n)
        return b, g, r


def lire_png(chemin):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG."""
    with open(chemin, "rb") as f:
        donnees = f.read()
    if donnees[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, idat, entete = 8, b"", None
    while pos < len(donnees):
        n, genre = struct.unpack(">I4s", donnees[pos:pos + 8])
        corps = donnees[pos + 8:pos + 8 + n]
        if zlib.crc32(genre + corps) != struct.unpack(">I", donnees[pos + 8 + n:pos + 12 + n])[0]:
            raise ValueError("bad CRC")
        if genre == b"IHDR":
            entete = struct.unpack(">IIBBBBB", corps)
        elif genre == b"IDAT":
            idat += corps
        pos += 12 + n
    largeur, hauteur, profondeur, type_couleur, _, _, entrelace = entete
    if profondeur != 8 or type_couleur not in (2, 6) or entrelace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced")
    k = 3 if type_couleur == 2 else 4
    brut = zlib.decompress(idat)
    pas = largeur * k
    precedente = bytearray(pas)
    lignes = []
    for y in range(hauteur):
        filtre = brut[y * (pas + 1)]
        ligne = bytearray(brut[y * (pas + 1) + 1:(y + 1) * (pas + 1)])
        for i in range(pas):
            a = ligne[i - k] if i >= k else 0
            b = precedente[i]
            c = precedente[i - k] if i >= k else 0
            if filtre == 1:
                ligne[i] = (ligne[i] + a) & 0xFF
            elif filtre == 2:
                ligne[i] = (ligne[i] + b) & 0xFF
            elif filtre == 3:
                ligne[i] = (ligne[i] + (a + b) // 2) & 0xFF
            elif filtre == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                ligne[i] = (ligne[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        precedente = ligne
        lignes.append([tuple(ligne[x * k:x * k + 3]) + ((ligne[x * k + 3],) if k == 4 else (255,))
                       for x in range(largeur)])
    return largeur, hauteur, lignes

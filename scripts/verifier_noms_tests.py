#!/usr/bin/env python3
"""Checks that no two test files of one test program define the same name at
namespace scope (free functions, classes, enumerations, variables, aliases,
anonymous namespaces included). The files compile a few at a time in one
translation unit, where such names would clash (an odd compile error) or, for
inline functions and classes, silently mix; which files share a unit changes
as files are added, so every pair of the program's files is checked. The test
headers a file includes count as files of their own.

Usage: verifier_noms_tests.py [--temoin FILE] TEST_FILE...
(exit status 1 on a clash; --temoin: file written when there is none, with
FILE.d naming the headers read)
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
INCLUSION = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Names that several files define on purpose: GoogleTest's printer hook,
# found by the argument's type.
PERMIS = {"PrintTo"}
MOTS = {"const", "constexpr", "consteval", "constinit", "static", "inline", "thread_local", "volatile",
        "extern", "mutable", "unsigned", "signed", "noexcept", "override", "final", "requires",
        "decltype", "alignas", "throw", "typename", "virtual", "explicit", "friend", "auto"}


JETONS = re.compile(
    r"//[^\n]*"
    r"|/\*.*?\*/"
    r'|(?<!\w)(?:u8|u|U|L)?R"([^(\s]*)\(.*?\)\1"'
    r'|(?<!\w)(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"'
    r"|(?<!\w)(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+'"
    r"|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*",
    re.S | re.M)


def nettoyer(texte):
    """The text without comments, preprocessor lines and the contents of
    string and character literals; line breaks kept."""
    def remplacer(m):
        jeton = m.group(0)
        debut = jeton.lstrip("u8UL")[:1]
        garde = '""' if debut in ('"', "R") else "''" if debut == "'" else ""
        return garde + "\n" * jeton.count("\n")
    return JETONS.sub(remplacer, texte)


def sans_modeles(tete):
    """A declaration head without its template parameter lists and attributes."""
    tete = re.sub(r"\[\[.*?\]\]", " ", tete)
    while True:
        m = re.search(r"\btemplate\s*<", tete)
        if not m:
            return tete
        profondeur, j = 1, m.end()
        while j < len(tete) and profondeur:
            profondeur += {"<": 1, ">": -1}.get(tete[j], 0)
            j += 1
        tete = tete[:m.start()] + " " + tete[j:]


def niveau_zero(tete):
    """The head with what stands between brackets blanked, brackets kept."""
    sortie, profondeur = [], 0
    for c in tete:
        if c in "([":
            sortie.append(c if profondeur == 0 else " ")
            profondeur += 1
        elif c in ")]":
            profondeur -= 1
            sortie.append(c if profondeur == 0 else " ")
        else:
            sortie.append(c if profondeur == 0 else " ")
    return "".join(sortie)


def nom_avant(tete, position):
    """The identifier ending just before position (blanks skipped), with
    whether it is qualified (X::nom) or a member (., ->)."""
    j = position
    while j > 0 and tete[j - 1].isspace():
        j -= 1
    k = j
    while k > 0 and (tete[k - 1].isalnum() or tete[k - 1] == "_"):
        k -= 1
    nom = tete[k:j]
    avant = tete[:k].rstrip()
    return nom, avant.endswith("::") or avant.endswith("~")


def macro(nom):
    return bool(re.fullmatch(r"[A-Z][A-Z0-9_]+", nom))


def nom_type(tete):
    """The name a class, struct, union or enum head defines (None for a
    specialisation or an unnamed one)."""
    m = re.search(r"\b(class|struct|union|enum(?:\s+class|\s+struct)?)\s+((?:\w+\s*::\s*)*\w+)\s*(<)?", tete)
    if not m or m.group(3) or "::" in m.group(2):
        return None
    nom = m.group(2)
    return None if nom in MOTS else nom


def nom_fonction(tete):
    """The name of a function whose definition or declaration ends the head,
    None when it is not one of ours at namespace scope."""
    plat = niveau_zero(tete)
    fleche = plat.find("->")
    if fleche >= 0:
        plat = plat[:fleche]
    # A constructor's member initialisers name members, not functions.
    initialiseurs = re.search(r"\)[\w\s]*(?<!:):(?!:)", plat)
    if initialiseurs:
        plat = plat[:initialiseurs.start() + 1]
    while True:
        fin = plat.rfind(")")
        if fin < 0:
            return None
        ouvre = plat.rfind("(", 0, fin)
        nom, qualifie = nom_avant(plat, ouvre)
        if nom in ("noexcept", "requires", "decltype", "alignas", "throw", "__attribute__"):
            plat = plat[:ouvre]
            continue
        if not nom or qualifie or macro(nom) or nom == "operator" or "operator" in plat[max(0, ouvre - 12):ouvre]:
            return None
        return nom


def nom_variable(tete):
    """The name a variable definition introduces ("T nom = ...", "T nom{...}",
    "T nom;", "T nom[3]"), None when the head is something else."""
    plat = niveau_zero(tete)
    egal = re.search(r"(?<![=!<>])=(?!=)", plat)
    if egal:
        plat = plat[:egal.start()]
    plat = re.sub(r"\[\s*\]\s*$", "", plat.rstrip()).rstrip()
    if not plat or plat.endswith(")"):
        return None
    nom, qualifie = nom_avant(plat, len(plat))
    if not nom or qualifie or nom in MOTS or macro(nom):
        return None
    # A type alone ("struct X;") or a single word is no variable.
    reste = plat[:len(plat) - len(nom)].strip()
    if not reste or reste.endswith(("struct", "class", "union", "enum", ",")):
        return None
    return nom


def definitions(texte):
    """{qualified name: (line, kind)} of what the text defines at namespace scope
    (anonymous namespaces left out of the qualification)."""
    texte = nettoyer(texte)
    trouves = {}
    pile = []  # per open brace: ("ns", name) or ("bloc", None)
    espaces = []  # named namespaces open
    suite_bloc = False  # the statement goes on after a class body or initializer

    def noter(nom, ou, genre):
        if nom and nom not in PERMIS:
            trouves.setdefault("::".join(espaces + [nom]), (ou, genre))

    def au_niveau_espace():
        return all(k == "ns" for k, _ in pile)

    debut = 0  # where the current head starts
    for m in re.finditer(r"[{};]", texte):
        c, i = m.group(0), m.start()
        if not au_niveau_espace():
            # Inside a body: only its braces count.
            if c == "{":
                pile.append(("bloc", None))
            elif c == "}":
                pile.pop()
                if au_niveau_espace():
                    debut = i + 1
            continue
        brut = texte[debut:i]
        # The line of the head's first word.
        saut = len(brut) - len(brut.lstrip())
        ou = texte.count("\n", 0, debut + saut) + 1
        debut = i + 1
        t = sans_modeles(brut).strip()
        if c == "{":
            mn = re.fullmatch(r"(?:inline\s+)?namespace\s*([\w:\s]*)", t)
            if mn:
                noms = [x for x in re.split(r"\s*::\s*", mn.group(1).strip()) if x]
                pile.append(("ns", noms))
                espaces.extend(noms)
                continue
            if re.fullmatch(r'extern\s*""', t):
                pile.append(("ns", []))
                continue
            plat = niveau_zero(t)
            if re.search(r"\b(class|struct|union|enum)\b", plat.split("=")[0]) and not re.search(r"\)\s*(const\s*)?$", plat):
                noter(nom_type(t), ou, "type")
                suite_bloc = True
            elif re.search(r"(?<![=!<>])=(?!=)", plat) or not re.search(r"\)[\w\s:&*<>,]*$", plat.split("->")[0]):
                noter(nom_variable(t), ou, "variable")
                suite_bloc = True
            else:
                noter(nom_fonction(t), ou, "fonction")
                suite_bloc = False
            pile.append(("bloc", None))
        elif c == "}":
            if pile:
                _, noms = pile.pop()
                if noms:
                    del espaces[len(espaces) - len(noms):]
            suite_bloc = False
        else:
            if suite_bloc:
                suite_bloc = False
                # "struct T { ... } nom;": the variables declared after a body.
                for partie in brut.split("=")[0].split(","):
                    mv = re.fullmatch(r"[\s*&]*([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*", partie)
                    if mv and mv.group(1) not in MOTS:
                        noter(mv.group(1), ou, "variable")
            elif re.match(r"(using|typedef)\b", t):
                mu = re.fullmatch(r"using\s+(\w+)\s*=(.*)", t, re.S)
                if mu:
                    # Declaring an alias again to the same type is allowed.
                    noter(mu.group(1), ou, "using " + " ".join(mu.group(2).split()))
                elif t.startswith("typedef"):
                    noter(nom_variable(t[len("typedef"):]), ou, "typedef " + " ".join(t.split()))
            elif t and not re.match(r"(extern|friend|static_assert|template|namespace|class|struct|union|enum)\b", t):
                if not re.search(r"\)[\w\s]*$", niveau_zero(t).split("=")[0]):
                    noter(nom_variable(t), ou, "variable")
    return trouves


def entetes_d_essai(chemin, racine, vus):
    """The test headers (under a tests/ folder) a file includes, directly or not."""
    try:
        with open(chemin, encoding="utf-8", errors="replace") as f:
            texte = f.read()
    except OSError:
        return
    for inclus in INCLUSION.findall(texte):
        for base in (os.path.dirname(chemin), racine):
            candidat = os.path.normpath(os.path.join(base, inclus))
            if os.path.isfile(candidat):
                break
        else:
            continue
        if "/tests/" in candidat.replace(os.sep, "/") and candidat not in vus:
            vus.add(candidat)
            entetes_d_essai(candidat, racine, vus)


def main():
    args = sys.argv[1:]
    temoin = None
    if args[:1] == ["--temoin"]:
        temoin, args = args[1], args[2:]
    fichiers = [os.path.abspath(a) for a in args]
    racine = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    entetes = set()
    for f in fichiers:
        entetes_d_essai(f, racine, entetes)
    # name -> [(file, line)]
    noms = {}
    for f in sorted(set(fichiers) | entetes):
        with open(f, encoding="utf-8", errors="replace") as fl:
            for nom, (ligne, genre) in definitions(fl.read()).items():
                noms.setdefault(nom, []).append((os.path.relpath(f, racine), ligne, genre))
    fautes = []
    for nom, ou in sorted(noms.items()):
        genres = {g for _, _, g in ou}
        if len(ou) > 1 and not (len(genres) == 1 and genres.pop().startswith(("using ", "typedef "))):
            fautes.append(f"{nom} is defined by more than one test file of the program, which may share a "
                          f"translation unit: " + ", ".join(f"{p}:{l}" for p, l, _ in ou)
                          + " (give each its own name, or share one in a test header)")
    for f in fautes:
        print(f, file=sys.stderr)
    if fautes:
        return 1
    if temoin:
        with open(temoin, "w") as f:
            f.write("")
        # The headers read, so that a change to one checks again.
        with open(temoin + ".d", "w") as f:
            f.write(temoin.replace(" ", "\\ ") + ": "
                    + " ".join(e.replace(" ", "\\ ") for e in sorted(entetes)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

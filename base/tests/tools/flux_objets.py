#!/usr/bin/env python3
"""Decoder of object streams written by the binary formatter.

Grammar (little-endian):
  string  = int32 n, then n bytes (n <= 0: empty)
  object  = string name; "NIL" is no object; otherwise what the format writes:
    complete format, typed parameter:
        bool temporaire, string nom, bool liberer, int32 reserve, value
    elements format, typed parameter: value
  value by parameter class:
    BOOLEEN bool (1 byte) | CARDINAL uint32 | INTEGER int32 | INT64 int64
    REAL, SINGLE, DATETIME, DUREE double | STRING string (code page 1252)
    WIDESTRING string (UTF-8) | CLASS string (meta-information name or NIL)
    DOMAINE int64 (printed as 16 hexadecimal digits) | OBJECT, INTERFACE object
  typed array (TARRAYOF<kind>), in every format:
        bool temporaire, int32 taille, int32 increment, bool liberer,
        bool trie, int32 mode, object param, bool toujours, bool doublons,
        bool tracable, int32 count (0 <= count <= taille), count values
    of its element kind (TARRAYOFNUMERO: CARDINAL)
  result (complete format; its class gives its parameter kinds):
        bool temporaire, one typed parameter's content (as above, without
        its name) per parameter, int32 n, n objects (the children; n <= 0:
        none), then what the class adds (see RESULTS)
  exception carrying a result (EResultat and its family):
        string message, object (the result or NIL)
  network order (its class gives its parameter kinds, index 0 first; the
  index 0 parameter is the result), in the request and answer modes only
  (other objects as in the complete format):
    request: bool synchrone, each parameter of index != 0 (the
        TOrdreDeclencherException: 1 and 2) whole, without a header
    answer: each parameter of index 0 (the TOrdreDeclencherException:
        0, 1 and 2) whole, without a header
    composed command (TCOMMANDERESEAUCOMPOSEE, TNOTIFICATIONSRESEAU):
        request: bool synchrone, int32 count, count objects; answer: nothing

  method and parameter descriptions and their serialisers (complete format):
    TINFOMETHODE: bool temporaire, string nom, uint16 taille, bool registre,
        int32 indicateurs, the state of a TARRAYOFOBJECT (its elements
        TINFOPARAMETRE objects)
    TINFOPARAMETRE: bool temporaire, string nom, int32 decalage,
        uint8 direction, object serialiser (or NIL)
    TSERIALISATEUR<kind>: bool temporaire, then RAW int32 taille;
        INTERFACE guid (16 bytes, little-endian fields); DYNARRAY object;
        NUMEROARTICLE string table, uint32 options; TABLEAUNUMEROSARTICLES
        string table; DYNARRAYNUMEROSARTICLES object, string table; the
        other kinds nothing
  stream dictionary (complete format):
    TDICTIONNAIREFLUX: bool temporaire, int32 count (each entry takes at
        least 8 bytes), then per entry string name (names in strictly
        increasing byte order), string stream bytes

Reads the stream from stdin; prints one line per top-level object.
Usage: flux_objets.py [--elements | --requete | --reponse]
                      [--ordre NAME=KIND,KIND...]...
       flux_objets.py --ecrire-descriptions | --ecrire-valeurs
(the writers print, one line each, hexadecimal bytes written from this
grammar: descriptions of every serialiser kind, and the value forms of the
parameter serialisers as "name hex")
(the format of the top-level objects; nested objects use the same format;
--ordre names an order class and the kinds of its parameters, index 0 first).
A damaged stream ends the output with a line "damaged: ...".
"""
import struct
import sys
import uuid

PROFONDEUR_MAX = 64


class Damaged(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Damaged("short read at %d (%d wanted)" % (self.pos, n))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def unpack(self, fmt):
        size = struct.calcsize(fmt)
        return struct.unpack(fmt, self.take(size))[0]

    def string(self):
        n = self.unpack("<i")
        return self.take(n) if n > 0 else b""


def text(b, encoding):
    return ascii(b.decode(encoding))


def value(r, kind, elements, depth):
    if kind == "BOOLEEN":
        b = r.unpack("<B")
        if b > 1:
            raise Damaged("boolean %d" % b)
        return str(b)
    if kind == "CARDINAL":
        return str(r.unpack("<I"))
    if kind == "INTEGER":
        return str(r.unpack("<i"))
    if kind == "INT64":
        return str(r.unpack("<q"))
    if kind in ("REAL", "SINGLE", "DATETIME", "DUREE"):
        return repr(r.unpack("<d"))
    if kind == "STRING":
        return text(r.string(), "cp1252")
    if kind == "WIDESTRING":
        return text(r.string(), "utf-8")
    if kind == "CLASS":
        return r.string().decode("ascii")
    if kind == "DOMAINE":
        return "%016X" % r.unpack("<Q")
    if kind in ("OBJECT", "INTERFACE"):
        return obj(r, elements, depth + 1)
    raise Damaged("unknown parameter kind " + kind)


ARRAY_KINDS = {
    "TARRAYOFOBJECT": "OBJECT", "TARRAYOFCARDINAL": "CARDINAL",
    "TARRAYOFNUMERO": "CARDINAL", "TARRAYOFINTERFACE": "INTERFACE",
    "TARRAYOFSTRING": "STRING", "TARRAYOFCLASS": "CLASS",
    "TARRAYOFINTEGER": "INTEGER", "TARRAYOFDATETIME": "DATETIME",
    "TARRAYOFDOMAINE": "DOMAINE",
}


def array(r, name, elements, depth):
    temporaire = value(r, "BOOLEEN", elements, depth)
    taille = r.unpack("<i")
    increment = r.unpack("<i")
    liberer = value(r, "BOOLEEN", elements, depth)
    trie = value(r, "BOOLEEN", elements, depth)
    mode = r.unpack("<i")
    param = obj(r, elements, depth + 1)
    toujours = value(r, "BOOLEEN", elements, depth)
    doublons = value(r, "BOOLEEN", elements, depth)
    tracable = value(r, "BOOLEEN", elements, depth)
    count = r.unpack("<i")
    if count < 0 or count > taille:
        raise Damaged("count %d for capacity %d" % (count, taille))
    if count > len(r.data) - r.pos:
        raise Damaged("count %d beyond the stream" % count)
    items = [value(r, ARRAY_KINDS[name], elements, depth) for _ in range(count)]
    return ("%s(temporaire=%s, taille=%d, increment=%d, liberer=%s, trie=%s, "
            "mode=%d, param=%s, toujours=%s, doublons=%s, tracable=%s, "
            "elements=[%s])" % (name, temporaire, taille, increment, liberer,
                                trie, mode, param, toujours, doublons,
                                tracable, ", ".join(items)))


# Result classes: their parameter kinds and what they write after the children.
RESULTS = {
    "TRESULTAT": ([], None), "TERREUR": (["STRING"], None),
    "TERREURANNULATION": (["STRING"], None),
}
EXCEPTIONS = {"ERESULTAT", "ERESULTATANNULATION", "EEXCEPTIONNET",
              "EEXCEPTIONLECTUREFICHIER"}


def result(r, name, elements, depth):
    kinds, extra = RESULTS[name]
    temporaire = value(r, "BOOLEEN", elements, depth)
    params = [parameter("TPARAMETRE" + k, r, False, depth) for k in kinds]
    n = r.unpack("<i")
    if n > len(r.data) - r.pos:
        raise Damaged("%d children beyond the stream" % n)
    children = [obj(r, elements, depth + 1) for _ in range(max(n, 0))]
    text_ = "%s(temporaire=%s, parametres=[%s], resultats=[%s]" % (
        name, temporaire, ", ".join(params), ", ".join(children))
    if extra:
        text_ += ", " + extra(r)
    return text_ + ")"


# Order classes: the kinds of their parameters, index 0 first.
ORDERS = {
    "TORDREDECLENCHEREXCEPTION": ["OBJECT", "OBJECT", "OBJECT"],
    "TCOMMANDERESEAUCOMPOSEE": ["OBJECT"],
    "TNOTIFICATIONSRESEAU": ["OBJECT"],
}
COMPOSED = {"TCOMMANDERESEAUCOMPOSEE", "TNOTIFICATIONSRESEAU"}
MODE = [None]  # "requete", "reponse" or None


def order(r, name, elements, depth):
    kinds = ORDERS[name]
    if name == "TORDREDECLENCHEREXCEPTION":
        wanted = [1, 2] if MODE[0] == "requete" else [0, 1, 2]
    else:
        wanted = (list(range(1, len(kinds))) if MODE[0] == "requete"
                  else [0])
    fields = []
    if MODE[0] == "requete":
        fields.append("synchrone=%s" % value(r, "BOOLEEN", elements, depth))
    if name in COMPOSED:
        if MODE[0] == "requete":
            n = r.unpack("<i")
            if n < 0 or n > len(r.data) - r.pos:
                raise Damaged("%d orders beyond the stream" % n)
            orders = [obj(r, elements, depth + 1) for _ in range(n)]
            fields.append("ordres=[%s]" % ", ".join(orders))
        return "%s(%s)" % (name, ", ".join(fields))
    params = [parameter("TPARAMETRE" + kinds[i], r, False, depth)
              for i in wanted]
    fields.append("parametres=[%s]" % ", ".join(params))
    return "%s(%s)" % (name, ", ".join(fields))


def parameter(name, r, elements, depth):
    kind = name[len("TPARAMETRE"):]
    if elements:
        return "%s(%s)" % (name, value(r, kind, elements, depth))
    temporaire = r.unpack("<B")
    nom = text(r.string(), "cp1252")
    liberer = r.unpack("<B")
    reserve = r.unpack("<i")
    v = value(r, kind, elements, depth)
    return "%s(temporaire=%d, nom=%s, liberer=%d, reserve=%d, valeur=%s)" % (
        name, temporaire, nom, liberer, reserve, v)


SERIALISEURS = {
    "TSERIALISATEURPARAMETRECARDINAL", "TSERIALISATEURPARAMETREDYNARRAY", "TSERIALISATEURPARAMETREINT64",
    "TSERIALISATEURPARAMETREINTERFACE", "TSERIALISATEURPARAMETREOBJECT", "TSERIALISATEURPARAMETRESTREAM",
    "TSERIALISATEURPARAMETRERAW", "TSERIALISATEURPARAMETREREAL", "TSERIALISATEURPARAMETRESTRING",
    "TSERIALISATEURPARAMETREWIDESTRING", "TSERIALISATEURNUMEROARTICLE", "TSERIALISATEURTABLEAUNUMEROSARTICLES",
    "TSERIALISATEURDYNARRAYNUMEROSARTICLES",
}


def description(r, name, elements, depth):
    temporaire = value(r, "BOOLEEN", elements, depth)
    if name == "TINFOMETHODE":
        nom = text(r.string(), "cp1252")
        taille = r.unpack("<H")
        registre = value(r, "BOOLEEN", elements, depth)
        indicateurs = r.unpack("<i")
        parametres = array(r, "TARRAYOFOBJECT", elements, depth + 1)
        return ("TINFOMETHODE(temporaire=%s, nom=%s, taille=%d, registre=%s, indicateurs=%d, parametres=%s)"
                % (temporaire, nom, taille, registre, indicateurs, parametres))
    if name == "TINFOPARAMETRE":
        nom = text(r.string(), "cp1252")
        decalage = r.unpack("<i")
        direction = r.unpack("<B")
        return ("TINFOPARAMETRE(temporaire=%s, nom=%s, decalage=%d, direction=%d, serialisateur=%s)"
                % (temporaire, nom, decalage, direction, obj(r, elements, depth + 1)))
    fields = ["temporaire=%s" % temporaire]
    if name == "TSERIALISATEURPARAMETRERAW":
        fields.append("taille=%d" % r.unpack("<i"))
    if name == "TSERIALISATEURPARAMETREINTERFACE":
        fields.append("guid={%s}" % str(uuid.UUID(bytes_le=r.take(16))).upper())
    if name in ("TSERIALISATEURPARAMETREDYNARRAY", "TSERIALISATEURDYNARRAYNUMEROSARTICLES"):
        fields.append("elements=%s" % obj(r, elements, depth + 1))
    if name in ("TSERIALISATEURNUMEROARTICLE", "TSERIALISATEURTABLEAUNUMEROSARTICLES",
                "TSERIALISATEURDYNARRAYNUMEROSARTICLES"):
        fields.append("table=%s" % text(r.string(), "cp1252"))
    if name == "TSERIALISATEURNUMEROARTICLE":
        fields.append("options=%d" % r.unpack("<I"))
    return "%s(%s)" % (name, ", ".join(fields))


# ------------------------------------------------------------------ writers

def w_string(b):
    return struct.pack("<i", len(b)) + b


def w_obj(name, state=b""):
    return w_string(name.encode("ascii")) + state


NIL = w_string(b"NIL")
CALENDRIER = w_string(b"CALENDRIER")
GUID_RESULTAT = "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}"


def w_serialiser(kind, state=b""):
    return w_obj("TSERIALISATEUR" + kind, b"\0" + state)


def w_parameter(nom, decalage, direction, serialiser):
    return w_obj("TINFOPARAMETRE", b"\0" + w_string(nom.encode("cp1252")) +
                 struct.pack("<iB", decalage, direction) + serialiser)


def w_objects_array(items):
    # The state of a TArrayOfObject made with capacity 0 and step 100 and
    # filled by appending: capacity 100 once it holds an element, sorted
    # while it holds none.
    return (b"\0" + struct.pack("<ii", 100 if items else 0, 100) + b"\1" + (b"\0" if items else b"\1") +
            struct.pack("<i", 0) + NIL +
            b"\0\1\1" + struct.pack("<i", len(items)) + b"".join(items))


def w_method(nom, taille, registre, indicateurs, parametres):
    return w_obj("TINFOMETHODE", b"\0" + w_string(nom.encode("cp1252")) + struct.pack("<H?i", taille, registre,
                                                                                          indicateurs) +
                 w_objects_array(parametres))


def descriptions():
    cardinal = w_serialiser("PARAMETRECARDINAL")
    every_kind = [
        w_parameter("Result", 8, 6, w_serialiser("PARAMETREINTERFACE", uuid.UUID(GUID_RESULTAT).bytes_le)),
        w_parameter("ANumero", 16, 1, w_serialiser("NUMEROARTICLE", CALENDRIER + struct.pack("<I", 2))),
        w_parameter("ATableau", 20, 3, w_serialiser("TABLEAUNUMEROSARTICLES", CALENDRIER)),
        w_parameter("AArticles", 24, 1, w_serialiser("DYNARRAYNUMEROSARTICLES", cardinal + CALENDRIER)),
        w_parameter("ANombre", 28, 1, cardinal),
        w_parameter("ATotal", 32, 7, w_serialiser("PARAMETREINT64")),
        w_parameter("AValeur", 36, 1, w_serialiser("PARAMETREREAL")),
        w_parameter("ALibelle", 44, 1, w_serialiser("PARAMETRESTRING")),
        w_parameter("ATexte", 48, 6, w_serialiser("PARAMETREWIDESTRING")),
        w_parameter("ASemaines", 52, 5, w_serialiser("PARAMETRERAW", struct.pack("<i", 7))),
        w_parameter("AObjet", 56, 3, w_serialiser("PARAMETREOBJECT")),
        w_parameter("AFlux", 60, 3, w_serialiser("PARAMETRESTREAM")),
        w_parameter("ANoms", 64, 1, w_serialiser("PARAMETREDYNARRAY", w_serialiser("PARAMETRESTRING"))),
        w_parameter("ARien", 68, 1, NIL),
    ]
    return [
        w_method("QueryInterface", 12, False, 0, []),
        w_method("Tout", 64, False, 6, every_kind),
        w_method("Basculer", 8, False, 0, [w_parameter("AActif", 12, 1, w_serialiser("PARAMETRERAW",
                                                                                      struct.pack("<i", 1)))]),
    ]


def valeurs():
    semaines = bytes([0x02, 0, 0, 0, 0, 0, 0x10])  # weeks 1 and 52
    return [
        ("cardinal", struct.pack("<I", 0x01020304)),
        ("int64", struct.pack("<q", -2)),
        ("reel", struct.pack("<d", 1.5)),
        ("chaine", w_string("déjà".encode("cp1252"))),
        ("chaine_large", w_string("déjà Ω".encode("utf-8"))),
        ("booleen", struct.pack("<i", 1) + b"\1"),
        ("semaines", struct.pack("<i", 7) + semaines),
        ("chaines", struct.pack("<I", 3) + b"".join(w_string(t.encode("cp1252")) for t in ("un", "", "trois"))),
        ("resultat_nil", NIL),
        ("flux", struct.pack("<ii", 4, 10) + bytes(range(10))),
        ("tableau_nil", struct.pack("<i", -1)),
        ("guid_resultat", b"\0" + uuid.UUID(GUID_RESULTAT).bytes_le),
    ]


def dictionary(r):
    temporaire = r.unpack("<B")
    n = r.unpack("<i")
    if n < 0 or n * 8 > len(r.data) - r.pos:
        raise Damaged("stream count %d" % n)
    entries, previous = [], None
    for _ in range(n):
        name = r.string()
        if previous is not None and name <= previous:
            raise Damaged("stream name out of order or twice: %s" % text(name, "cp1252"))
        previous = name
        entries.append("%s=%s" % (text(name, "cp1252"), r.string().hex()))
    return "TDICTIONNAIREFLUX(temporaire=%d%s)" % (temporaire, "".join(", " + e for e in entries))


def obj(r, elements, depth=0):
    if depth > PROFONDEUR_MAX:
        raise Damaged("nested too deep")
    name = r.string().decode("ascii")
    if name == "NIL":
        return "NIL"
    if name in ("TINFOMETHODE", "TINFOPARAMETRE") or name in SERIALISEURS:
        return description(r, name, elements, depth)
    if name in ARRAY_KINDS:
        return array(r, name, elements, depth)
    if name == "TDICTIONNAIREFLUX":
        return dictionary(r)
    if MODE[0] and name in ORDERS:
        return order(r, name, elements, depth)
    if name in RESULTS:
        return result(r, name, elements, depth)
    if name in EXCEPTIONS:
        message = text(r.string(), "cp1252")
        return "%s(message=%s, resultat=%s)" % (
            name, message, obj(r, elements, depth + 1))
    if not name.startswith("TPARAMETRE"):
        raise Damaged("unknown class " + name)
    return parameter(name, r, elements, depth)


def main():
    args = sys.argv[1:]
    if "--ecrire-descriptions" in args:
        for d in descriptions():
            print(d.hex())
        return
    if "--ecrire-valeurs" in args:
        for nom, b in valeurs():
            print(nom, b.hex())
        return
    elements = "--elements" in args
    if "--requete" in args:
        MODE[0] = "requete"
    if "--reponse" in args:
        MODE[0] = "reponse"
    for i, a in enumerate(args):
        if a == "--ordre":
            nom, kinds = args[i + 1].split("=")
            ORDERS[nom] = kinds.split(",")
    r = Reader(sys.stdin.buffer.read())
    try:
        while r.pos < len(r.data):
            print(obj(r, elements))
    except Damaged as e:
        print("damaged: %s" % e)


if __name__ == "__main__":
    main()

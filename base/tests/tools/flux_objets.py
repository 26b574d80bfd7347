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

Reads the stream from stdin; prints one line per top-level object.
Usage: flux_objets.py [--elements | --requete | --reponse]
                      [--ordre NAME=KIND,KIND...]...
(the format of the top-level objects; nested objects use the same format;
--ordre names an order class and the kinds of its parameters, index 0 first).
A damaged stream ends the output with a line "damaged: ...".
"""
import struct
import sys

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


def obj(r, elements, depth=0):
    if depth > PROFONDEUR_MAX:
        raise Damaged("nested too deep")
    name = r.string().decode("ascii")
    if name == "NIL":
        return "NIL"
    if name in ARRAY_KINDS:
        return array(r, name, elements, depth)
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

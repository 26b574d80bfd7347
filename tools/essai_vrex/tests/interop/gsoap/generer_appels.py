#!/usr/bin/python3
"""Writes the gSOAP calls of the case replay for the operations named.

   generer_appels.py CATALOGUE VREX_H OPERATIONS SORTIE

CATALOGUE is the build's catalogue.json; VREX_H the header wsdl2h made from
the served description (it gives each namespace's prefix); OPERATIONS a file
of "Port.Operation" lines. SORTIE gets one translation unit: a function per
operation that reads the case's argument texts into the parameters of its
soap_call_ and writes the answer's "return" as JSON, typed after the
catalogue (keys as numbers, a date-time as its UTC instant, an enumeration
as its name, a structure as an object of its fields), then the table that
rejouer_vrex.cpp looks names up in.
"""
import json
import re
import sys

XSD = {"string", "boolean", "unsignedInt", "unsignedShort", "double", "date", "dateTime"}


class Generateur:
    def __init__(self, catalogue, entete):
        self.types = {t["nom"]: t for t in catalogue["types"]}
        self.ports = {p["nom"]: p for p in catalogue["ports"]}
        self.entete = entete
        self.structures = {}

    def prefixe_espace(self, espace):
        m = re.search(r"^//gsoap (\w+)\s+service namespace:\s*%s\s*$" % re.escape(espace), self.entete, re.M)
        if not m:
            raise SystemExit("no prefix for %s in the generated header" % espace)
        return m.group(1)

    def prefixe_type(self, nom):
        m = re.search(r"\b(\w+)__%s\b" % re.escape(nom), self.entete)
        if not m:
            raise SystemExit("no generated type %s" % nom)
        return m.group(1)

    def sorte(self, nom):
        return self.types[nom]["sorte"] if nom in self.types else ("xsd" if nom in XSD else None)

    def ecrire(self, nom, expr, profondeur=0):
        """C++ expression: the JSON text of expr, of catalogue type nom."""
        sorte = self.sorte(nom)
        if not nom:
            return '"null"'
        if nom == "dateTime":
            return "rejouer::JsonDateHeure(%s)" % expr
        if sorte == "enumeration":
            return "rejouer::Texte(soap_%s__%s2s(s, %s))" % (self.prefixe_type(nom), nom, expr)
        if sorte == "structure":
            self.structures[nom] = None
            return "Json_%s(s, %s)" % (nom, expr)
        if sorte == "array":
            j, t, i = "j%d" % profondeur, "t%d" % profondeur, "i%d" % profondeur
            item = self.ecrire(self.types[nom]["base"], "%s->__ptritem[%s]" % (t, i), profondeur + 1)
            return ('[&] { std::string %s = "["; auto* %s = rejouer::Adresse(%s); '
                    'for (int %s = 0; %s && %s < %s->__size; ++%s) %s += (%s ? "," : "") + %s; return %s + "]"; }()'
                    % (j, t, expr, i, t, i, t, i, j, i, item, j))
        if sorte is None:
            raise SystemExit("unknown type " + nom)
        return "rejouer::Json(%s)" % expr

    def structure(self, nom):
        champs = [c.split(":") for c in self.types[nom]["facettes"].split(",")]
        corps = ' + ",'.join('\\"%s\\":" + %s' % (c.strip(), self.ecrire(t.strip(), "v->" + c.strip()))
                             for c, t in champs)
        return ('std::string Json_%s(soap* s, const %s__%s* v) {\n  (void)s;\n  if (!v) return "null";\n'
                '  return std::string("{") + "%s + "}";\n}\n' % (nom, self.prefixe_type(nom), nom, corps))

    def appel(self, port, op):
        o = next((o for o in self.ports[port]["operations"] if o["nom"] == op), None)
        if o is None:
            raise SystemExit("no operation %s.%s in the catalogue" % (port, op))
        p = self.prefixe_espace(self.ports[port]["espace"])
        entrees = [a for a in o["parties"] if not a["sortie"]]
        lignes = ["std::string Appel_%s_%s(soap* s, const char* adresse, const std::vector<std::string>& a) {"
                  % (port, op),
                  '  if (a.size() != %d) return "{\\"client\\":\\"%d arguments expected\\"}";'
                  % (len(entrees), len(entrees)),
                  "  using S = rejouer::Signature<decltype(soap_call_%s__%s)>;" % (p, op)]
        passes = []
        for i, a in enumerate(entrees):
            sorte = self.sorte(a["type"])
            if sorte == "array":
                lignes.append("  rejouer::ArgumentTableau<std::remove_pointer_t<S::Parametre<%d>>> a%d(a[%d]);"
                              % (i, i, i))
                passes.append("&a%d.tableau" % i)
                continue
            lignes.append("  S::Parametre<%d> a%d{};" % (i, i))
            if sorte == "enumeration":
                lignes.append("  soap_s2%s__%s(s, a[%d].c_str(), &a%d);" % (self.prefixe_type(a["type"]), a["type"], i, i))
            else:
                lignes.append("  rejouer::Lire(a[%d], a%d);" % (i, i))
            passes.append("a%d" % i)
        lignes.append("  %s__%sResponse r;" % (p, op))
        lignes.append("  if (soap_call_%s__%s(s, adresse, nullptr, %sr) != SOAP_OK) return rejouer::Faute(s);"
                      % (p, op, "".join(x + ", " for x in passes)))
        if o["retour"]:
            lignes.append('  return "{\\"ok\\":" + %s + "}";' % self.ecrire(o["retour"], "r.return_"))
        else:
            lignes.append('  return "{\\"ok\\":null}";')
        lignes.append("}")
        return "\n".join(lignes) + "\n"


def main():
    fichier_catalogue, fichier_entete, fichier_operations, sortie = sys.argv[1:5]
    with open(fichier_catalogue, encoding="utf-8") as f:
        catalogue = json.load(f)
    with open(fichier_entete, encoding="utf-8", errors="replace") as f:
        g = Generateur(catalogue, f.read())
    with open(fichier_operations, encoding="utf-8") as f:
        operations = sorted({l.strip() for l in f if l.strip()})
    appels = [g.appel(*nom.split(".")) for nom in operations]
    structures = [g.structure(nom) for nom in sorted(g.structures)]
    with open(sortie, "w", encoding="utf-8") as f:
        f.write("// Generated by generer_appels.py: do not edit.\n#include \"rejouer_vrex.h\"\n\nnamespace {\n\n")
        f.write("\n".join(structures + appels))
        f.write("\n}  // namespace\n\nnamespace rejouer {\n\nconst Operation kOperations[] = {\n")
        f.write("".join('    {"%s", Appel_%s},\n' % (nom, nom.replace(".", "_")) for nom in operations))
        f.write("};\nconst size_t kNombreOperations = sizeof kOperations / sizeof kOperations[0];\n\n"
                "}  // namespace rejouer\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the service's ports from the operation catalogue (soap/catalogue/):
the C++ types, one class TVrex<Port> per port with its methods in port-type
order, EnregistrerPort<Port> (its types, then its interface with one
TQ_OPERATION_SOAP line per operation, its options and its class), the
registration in the order of the description, the description's parameters,
and catalogue.json for the tests, the interop drivers and the page of calls.

Every row names its family's parameters: a row without them is refused;
"manuel" marks a method written by hand, and so does any parameter of a
"particulier" row. Other rows get a body that calls
their family (soap/familles/familles_vrex.h) with the parameters
"genre=KIND" and those the family takes (see CORPS), "entete=HEADER" naming
a header the port's file includes. A port line whose ninth column is
"constructeur" declares its class's constructor, written by hand.

The catalogue is refused (exit status 1, one line per fault) on a per-port
count other than the published one, totals other than 844 operations, 1688
messages and 637 "return" parts, a repeated name, an unknown type or a
documentation text that names no operation of its port.

Usage: generer_ports_soap.py <catalogue folder> <output folder>
"""
import json
import os
import re
import sys

from fichier_genere import ecrire_si_change

# Operations per port type, as the description publishes them.
NOMBRES = {"Matieres": 47, "ModulesCursus": 71, "Enseignants": 98, "Promotions": 75, "Diplomes": 75,
           "TDOptions": 113, "Etudiants": 101, "Regroupements": 44, "Salles": 64, "Cours": 75,
           "Familles": 80, "Admin": 1}
TOTAL_OPERATIONS, TOTAL_MESSAGES, TOTAL_RETOURS = 844, 1688, 637
FAMILLES = {"cle", "cles_valides", "cles_invalides", "nombre", "liste", "creation", "suppression", "recherche",
            "lecture", "lecture_tableau", "ecriture", "tri", "restriction", "relation", "relation_ajout",
            "relation_retrait", "extraction", "particulier"}
XSD = {"string": "std::string", "boolean": "bool", "unsignedInt": "uint32_t", "unsignedShort": "uint16_t",
       "double": "double", "date": "TDateXsd", "dateTime": "TDateHeureXsd"}
# Operation names that documentation texts may mention: CamelCase words of
# three capitals or more.
MOT_OPERATION = re.compile(r"\b[A-Z][a-z]+(?:[A-Z0-9][a-z0-9]*){2,}\b")

# The body of each family, from its parameters ({genre}, {lire}...) and its
# parts ({a0}, {a1}: converted to numbers where they are keys).
CORPS = {
    "cle": "return EstCleValideVrex<{genre}>({a0});",
    "cles_valides": "return {r}FiltrerClesVrex<{genre}>({a0}, true){fin};",
    "cles_invalides": "return {r}FiltrerClesVrex<{genre}>({a0}, false){fin};",
    "nombre": "return NombreVrex<{genre}>({sans_exclu});",
    "liste": "return {r}TousLesVrex<{genre}>(NombreVrex<{genre}>({sans_exclu})){fin};",
    "lecture": "return {r}LireValeurVrex<{genre}>({a0}, {lire}){fin};",
    "lecture_tableau": "return {r}LireTableauVrex<{genre}>({a0}, {lire}){fin};",
    "ecriture": "EcrireValeurVrex({propriete}, {a0}, {a1});",
    "tri": "return {r}TrierVrex<{genre}>({a0}, {index}){fin};",
    "restriction": "return {r}RestreindreVrex<{genre}>({a0}, {condition}){fin};",
    "relation": "return {r}RelationVrex<{genre}>({a0}, {marche}){fin};",
    "relation_ajout": "ChangerRelationVrex<{genre}, {genre2}>({a0}, {a1}, true, {existe}, {service}, {echec});",
    "relation_retrait": "ChangerRelationVrex<{genre}, {genre2}>({a0}, {a1}, false, {existe}, {service}, {echec});",
    "suppression": "SupprimerVariante{variante}Vrex<{genre}>({t0}, {service});",
    "extraction": "ExtraireTableauVrex<{genre}>({t0}, {a1});",
    "extraction_lecture": "return EstExtraitVrex<{genre}>({a0});",
}
# Parameters that a family may leave out, with their default.
DEFAUTS = {"sans_exclu": "true", "genre2": "{genre}"}

fautes = []


def faute(texte):
    fautes.append(texte)


def colonnes(ligne):
    return [c.strip() for c in ligne.split("|")]


def lire_types(chemin):
    types = []
    for n, ligne in enumerate(open(chemin, encoding="utf-8"), 1):
        if not ligne.strip() or ligne.startswith("#"):
            continue
        c = colonnes(ligne)
        if len(c) != 5:
            faute(f"{chemin}:{n}: five columns expected")
            continue
        nom, sorte, base, facettes, cpp = c
        types.append({"nom": nom, "sorte": sorte, "base": base, "facettes": facettes, "cpp": cpp})
    return types


def lire_port(chemin):
    port, doc, operations = None, "", []
    for n, ligne in enumerate(open(chemin, encoding="utf-8"), 1):
        if not ligne.strip() or ligne.startswith("#"):
            continue
        c = colonnes(ligne.rstrip("\n"))
        if c[0] == "port":
            port = {"nom": c[1], "interface": c[2], "classe": c[3], "espace": c[4], "rang_enregistrement": int(c[5]),
                    "rang_description": int(c[6]), "types": c[7].split(),
                    "constructeur": len(c) > 8 and c[8] == "constructeur"}
        elif c[0] == "documentation":
            doc = c[1]
        else:
            if len(c) != 7:
                faute(f"{chemin}:{n}: seven columns expected")
                continue
            parties = []
            for p in filter(None, (x.strip() for x in c[2].split(","))):
                sortie = p.startswith("out ")
                nom, _, t = p[4 if sortie else 0:].partition(":")
                parties.append({"nom": nom.strip(), "type": t.strip(), "sortie": sortie})
            operations.append({"rang": int(c[0]), "nom": c[1], "parties": parties, "retour": c[3],
                               "famille": c[4], "parametres": c[5], "documentation": c[6], "ligne": n})
    if port is None:
        faute(f"{chemin}: no port line")
        return None
    port.update(documentation=doc, operations=operations, fichier=chemin)
    return port


def verifier(types, partages, ports):
    par_nom = {t["nom"]: t for t in types}
    connus = {t["nom"] for t in types} | set(XSD)
    if len(connus) != len(types) + len(XSD):
        faute("types.vrex: a type is declared twice")
    noms = {}
    messages = retours = 0
    for p in ports:
        if NOMBRES.get(p["nom"]) != len(p["operations"]):
            faute(f"{p['fichier']}: {len(p['operations'])} operations, {NOMBRES.get(p['nom'])} expected")
        for t in p["types"]:
            if t not in connus:
                faute(f"{p['fichier']}: unknown type {t}")
        ops = {o["nom"] for o in p["operations"]}
        for k, o in enumerate(p["operations"], 1):
            where = f"{p['fichier']}:{o['ligne']}"
            if o["rang"] != k:
                faute(f"{where}: row {o['rang']}, {k} expected")
            if o["nom"] in noms:
                faute(f"{where}: {o['nom']} already in {noms[o['nom']]}")
            noms[o["nom"]] = p["nom"]
            if o["famille"] not in FAMILLES:
                faute(f"{where}: unknown family {o['famille']}")
            for t in [x["type"] for x in o["parties"]] + ([o["retour"]] if o["retour"] else []):
                if t not in connus:
                    faute(f"{where}: unknown type {t}")
            if len({x["nom"] for x in o["parties"]}) != len(o["parties"]):
                faute(f"{where}: a part is named twice")
            if not o["parametres"]:
                faute(f"{where}: {o['nom']} has no family parameters")
            elif not ecrite_a_la_main(o):
                corps = corps_famille(o, par_nom)
                if corps is None:
                    faute(f"{where}: the family {o['famille']} is written by hand (manuel)")
                elif "(" not in corps:
                    faute(f"{where}: the family {o['famille']} needs the parameter {corps}")
                elif "genre" not in parametres_famille(o):
                    faute(f"{where}: no genre= parameter")
            messages += 2
            retours += bool(o["retour"])
        for texte, ou in [(p["documentation"], p["fichier"])] + [(o["documentation"], o["nom"]) for o in p["operations"]]:
            for mot in MOT_OPERATION.findall(texte):
                if mot not in ops and mot not in connus and not mot.startswith("A"):
                    faute(f"{p['fichier']}: the documentation of {ou} names {mot}, no operation of the port")
    total = sum(len(p["operations"]) for p in ports)
    if (total, messages, retours) != (TOTAL_OPERATIONS, TOTAL_MESSAGES, TOTAL_RETOURS):
        faute(f"{total} operations, {messages} messages, {retours} return parts; "
              f"{TOTAL_OPERATIONS}, {TOTAL_MESSAGES}, {TOTAL_RETOURS} expected")
    if sorted(p["rang_enregistrement"] for p in ports) != list(range(1, len(ports) + 1)) or \
            sorted(p["rang_description"] for p in ports) != list(range(1, len(ports) + 1)):
        faute("the ranks of the ports are not 1 to 12 in both orders")
    enregistres = partages + [t for p in ports for t in p["types"]]
    if sorted(enregistres) != sorted(t["nom"] for t in types) or len(set(enregistres)) != len(enregistres):
        faute("the shared and port types are not each of types.vrex once")


def cpp(t, types):
    if t in XSD:
        return XSD[t]
    return t


def parametre(partie, parametres_types):
    t = partie["type"]
    c = cpp(t, parametres_types)
    if partie["sortie"]:
        return f"{c}& {partie['nom']}"
    if c == "std::string" or t.startswith("ArrayOf"):
        return f"const {c}& {partie['nom']}"
    return f"{c} {partie['nom']}"


def chaine(texte):
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ecrire_types(types):
    L = ["// Generated from soap/catalogue/types.vrex: do not edit.",
         "// The service's named types as C++ types: keys and weeks are enumerations",
         "// over their integer, so that each travels under its own name.",
         "#pragma once", "", "#include <cstdint>", "#include <string>", "#include <vector>", "",
         '#include "platform/soap/types_soap.h"', "", "namespace tq {", ""]
    for t in types:
        if t["sorte"] == "restriction":
            L.append(f"enum class {t['nom']} : {XSD[t['base']]} {{}};")
        elif t["sorte"] == "enumeration":
            L.append(f"enum class {t['nom']} : uint8_t {{ {', '.join(t['facettes'].split())} }};")
        elif t["sorte"] == "base":
            L.append(f"using {t['nom']} = {XSD[t['base']]};")
    L.append("")
    for t in types:
        if t["sorte"] == "array" and t["base"] != "TTqVrexTypeSeance":
            L.append(f"using {t['nom']} = std::vector<{cpp(t['base'], types)}>;")
    for t in types:
        if t["sorte"] == "structure":
            L += ["", f"struct {t['nom']} {{"]
            for champ in t["facettes"].split(","):
                n, _, ct = champ.partition(":")
                c = cpp(ct.strip(), types)
                init = "{}" if not ct.strip().startswith("ArrayOf") and c not in ("std::string",) else ""
                L.append(f"  {c} {n.strip()}{init};")
            L.append("};")
    for t in types:
        if t["sorte"] == "array" and t["base"] == "TTqVrexTypeSeance":
            L.append(f"using {t['nom']} = std::vector<{t['base']}>;")
    L += ["", "}  // namespace tq", ""]
    return "\n".join(L)


def ecrire_ports_h(ports, types):
    L = ["// Generated from soap/catalogue/: do not edit.",
         "// The classes of the service's ports, one method per operation in port-type",
         "// order, and the routines that register them.",
         "#pragma once", "", "#include <cstddef>", "#include <string>", "",
         '#include "platform/soap/ecrivain_wsdl.h"', '#include "platform/soap/registre_invocables.h"',
         '#include "platform/soap/registre_types.h"', '#include "soap/catalogue/types_vrex.h"', "",
         "namespace tq {", ""]
    for p in ports:
        L.append(f"class {p['classe']} : public TInvokableClass {{")
        L.append(" public:")
        if p["constructeur"]:
            # Written by hand: it may refuse the call before any operation runs.
            L.append(f"  {p['classe']}();")
        for o in p["operations"]:
            r = cpp(o["retour"], types) if o["retour"] else "void"
            L.append(f"  {r} {o['nom']}({', '.join(parametre(x, types) for x in o['parties'])});")
        L += ["};", ""]
    for p in sorted(ports, key=lambda p: p["rang_enregistrement"]):
        L.append(f"void EnregistrerPort{p['nom']}(TRegistreInvocables& invocables, TRegistreTypes& types, "
                 "const std::string& espace, const std::string& encodage, TOptionsInvocation options);")
    L += ["", "// A port's interface, its options and its class, without its types."]
    for p in ports:
        L.append(f"void EnregistrerInterface{p['nom']}(TRegistreInvocables& invocables, const std::string& encodage, "
                 "TOptionsInvocation options);")
    L += ["", "// The shared types, in the order of registration (after the double is",
          "// unregistered).",
          "void EnregistrerTypesPartagesVrex(TRegistreTypes& types, const std::string& espace);",
          "// Every type, then every port, in the order of the service description.",
          "void EnregistrerPortsOrdreDescription(TRegistreInvocables& invocables, TRegistreTypes& types,",
          "                                      const std::string& espace, const std::string& encodage,",
          "                                      TOptionsInvocation options);",
          "// The ports' services, addresses, documentation and facets in the description.",
          "void CompleterParametresDescriptionVrex(TParametresWsdl& parametres);",
          "",
          "// One row of the catalogue: its port's name and namespace, its operation,",
          "// whether it is written (its family parameters are not empty) and its family.",
          "struct TLigneCatalogueVrex {",
          "  const char* Port;",
          "  const char* Espace;",
          "  const char* Operation;",
          "  bool Ecrite;",
          "  const char* Famille;",
          "};",
          "extern const TLigneCatalogueVrex kLignesCatalogueVrex[];",
          "extern const size_t kNombreLignesCatalogueVrex;",
          "", "}  // namespace tq", ""]
    return "\n".join(L)


def enregistrer_type(t, types):
    n = t["nom"]
    if t["sorte"] == "restriction":
        return [f"  types.RegistrerRestriction<{n}>({chaine(n)}, espace);"]
    if t["sorte"] == "enumeration":
        valeurs = ", ".join(chaine(v) for v in t["facettes"].split())
        return [f"  types.RegistrerEnumeration<{n}>({chaine(n)}, espace, {{{valeurs}}});"]
    if t["sorte"] == "base":
        return [f"  types.RegistrerBase<{XSD[t['base']]}>({chaine(n)}, espace);"]
    if t["sorte"] == "array":
        return [f"  types.RegistrerTableau<{n}>({chaine(n)}, espace);"]
    L = [f"  types.RegistrerStructure<{n}>({chaine(n)}, espace)"]
    for champ in t["facettes"].split(","):
        c = champ.partition(":")[0].strip()
        L.append(f"      .Champ({chaine(c)}, &{n}::{c})")
    L[-1] += ";"
    return L


def parametres_famille(o):
    """A row's family parameters as a dictionary (a bare word maps to "")."""
    return dict((m.split("=", 1) + [""])[:2] for m in o["parametres"].split())


def ecrite_a_la_main(o):
    return o["parametres"] == "manuel" or (o["famille"] == "particulier" and o["parametres"])


def est_cle(t, par_nom):
    return t in par_nom and par_nom[t]["cpp"] == "enum uint32_t"


def cle_de_tableau(t, par_nom):
    """The key type of an array of keys, None for any other type."""
    if t in par_nom and par_nom[t]["sorte"] == "array" and est_cle(par_nom[t]["base"], par_nom):
        return par_nom[t]["base"]
    return None


def corps_famille(o, par_nom):
    """The body of a row written by its family, or None with a fault."""
    famille = o["famille"]
    if famille == "extraction" and o["retour"] == "boolean":
        famille = "extraction_lecture"
    if famille not in CORPS:
        return None
    valeurs = dict(DEFAUTS)
    valeurs.update({k: v for k, v in parametres_famille(o).items() if k != "entete"})
    for i, x in enumerate(o["parties"]):
        n, t = x["nom"], x["type"]
        valeurs[f"a{i}"] = (f"static_cast<uint32_t>({n})" if est_cle(t, par_nom)
                            else f"NumerosVrex({n})" if cle_de_tableau(t, par_nom) else n)
        # A key where the family takes an array: an array of one.
        valeurs[f"t{i}"] = valeurs[f"a{i}"] if cle_de_tableau(t, par_nom) else f"std::vector<uint32_t>{{{valeurs[f'a{i}']}}}"
    r = o["retour"]
    valeurs["r"] = (f"static_cast<{r}>(" if est_cle(r, par_nom)
                    else f"ClesDeNumerosVrex<{cle_de_tableau(r, par_nom)}>(" if cle_de_tableau(r, par_nom) else "")
    valeurs["fin"] = ")" if valeurs["r"] else ""
    valeurs["genre2"] = valeurs["genre2"].replace("{genre}", valeurs.get("genre", ""))
    try:
        return CORPS[famille].format(**valeurs)
    except KeyError as e:
        return e.args[0]


def ecrire_port_cpp(p, types):
    """One port's family methods and its registration routines."""
    par_nom = {t["nom"]: t for t in types}
    entetes = sorted({parametres_famille(o)["entete"] for o in p["operations"]
                      if not ecrite_a_la_main(o) and "entete" in parametres_famille(o)})
    ecrites = [o for o in p["operations"] if not ecrite_a_la_main(o)]
    L = [f"// Generated from soap/catalogue/{p['nom'].lower()}.vrex: do not edit.", "",
         '#include "soap/catalogue/ports_vrex.h"']
    if ecrites:
        L.append('#include "soap/familles/familles_vrex.h"')
    L += [f'#include "{e}"' for e in entetes]
    L += ["", "namespace tq {", ""]
    for o in ecrites:
        r = cpp(o["retour"], types) if o["retour"] else "void"
        noms = ", ".join(parametre(x, types) for x in o["parties"])
        L += [f"{r} {p['classe']}::{o['nom']}({noms}) {{", f"  {corps_famille(o, par_nom)}", "}"]
    L.append("")
    L.append(f"void EnregistrerInterface{p['nom']}(TRegistreInvocables& invocables, "
             "const std::string& encodage, TOptionsInvocation options) {")
    L.append(f"  TDescriptionInterface& i = invocables.RegistrerInterface({chaine(p['interface'])}, "
             f"{chaine(p['espace'])}, encodage);")
    for o in p["operations"]:
        noms = ", ".join(chaine(x["nom"]) for x in o["parties"])
        L.append(f"  TQ_OPERATION_SOAP(i, {p['classe']}, {o['nom']}{', ' + noms if noms else ''});")
    L += ["  i.Options = options;", f"  invocables.RegistrerClasse<{p['classe']}>({chaine(p['interface'])});",
          "}", ""]
    L.append(f"void EnregistrerPort{p['nom']}(TRegistreInvocables& invocables, TRegistreTypes& types, "
             "const std::string& espace, const std::string& encodage, TOptionsInvocation options) {")
    for t in p["types"]:
        L += enregistrer_type(par_nom[t], types)
    if not p["types"]:
        L.append("  (void)types;")
        L.append("  (void)espace;")
    L += [f"  EnregistrerInterface{p['nom']}(invocables, encodage, options);", "}", ""]
    L += ["}  // namespace tq", ""]
    return "\n".join(L)


def ecrire_ports_cpp(ports, types, partages):
    par_nom = {t["nom"]: t for t in types}
    L = ["// Generated from soap/catalogue/: do not edit.", "", '#include "soap/catalogue/ports_vrex.h"', "",
         "#include <iterator>", "", "namespace tq {", ""]
    L.append("void EnregistrerTypesPartagesVrex(TRegistreTypes& types, const std::string& espace) {")
    for t in partages:
        L += enregistrer_type(par_nom[t], types)
    L += ["}", ""]
    L.append("void EnregistrerPortsOrdreDescription(TRegistreInvocables& invocables, TRegistreTypes& types,")
    L.append("                                      const std::string& espace, const std::string& encodage,")
    L.append("                                      TOptionsInvocation options) {")
    for t in types:
        L += enregistrer_type(t, types)
    for p in sorted(ports, key=lambda p: p["rang_description"]):
        L.append(f"  EnregistrerInterface{p['nom']}(invocables, encodage, options);")
    L += ["}", ""]
    L.append("void CompleterParametresDescriptionVrex(TParametresWsdl& parametres) {")
    for p in ports:
        if p["documentation"]:
            L.append(f"  parametres.Documentations.push_back({{{chaine(p['interface'])}, \"\", {chaine(p['documentation'])}}});")
        for o in p["operations"]:
            if o["documentation"]:
                L.append(f"  parametres.Documentations.push_back({{{chaine(p['interface'])}, {chaine(o['nom'])}, "
                         f"{chaine(o['documentation'])}}});")
    for t in types:
        if t["sorte"] == "restriction" and t["facettes"]:
            mini, _, maxi = t["facettes"].partition("..")
            L.append(f"  parametres.Bornes.push_back({{{chaine(t['nom'])}, {int(mini)}, {int(maxi)}}});")
    L += ["}", ""]
    L.append("const TLigneCatalogueVrex kLignesCatalogueVrex[] = {")
    for p in sorted(ports, key=lambda p: p["rang_enregistrement"]):
        for o in p["operations"]:
            L.append(f"    {{{chaine(p['nom'])}, {chaine(p['espace'])}, {chaine(o['nom'])}, "
                     f"{'true' if o['parametres'] else 'false'}, {chaine(o['famille'])}}},")
    L += ["};", "const size_t kNombreLignesCatalogueVrex = std::size(kLignesCatalogueVrex);", "",
          "}  // namespace tq", ""]
    return "\n".join(L)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    dossier, sortie = sys.argv[1], sys.argv[2]
    types = lire_types(os.path.join(dossier, "types.vrex"))
    partages = []
    for ligne in open(os.path.join(dossier, "partages.vrex"), encoding="utf-8"):
        if ligne.startswith("types |"):
            partages = ligne.split("|", 1)[1].split()
    ports = [p for p in (lire_port(os.path.join(dossier, f)) for f in sorted(os.listdir(dossier))
                         if f.endswith(".vrex") and f not in ("types.vrex", "partages.vrex")) if p]
    ports.sort(key=lambda p: p["rang_description"])
    verifier(types, partages, ports)
    if fautes:
        for f in fautes:
            print(f"generer_ports_soap: {f}", file=sys.stderr)
        sys.exit(1)
    os.makedirs(os.path.join(sortie, "soap", "catalogue"), exist_ok=True)
    base = os.path.join(sortie, "soap", "catalogue")
    ecrire_si_change(os.path.join(base, "types_vrex.h"), ecrire_types(types))
    ecrire_si_change(os.path.join(base, "ports_vrex.h"), ecrire_ports_h(ports, types))
    ecrire_si_change(os.path.join(base, "ports_vrex.cpp"), ecrire_ports_cpp(ports, types, partages))
    for p in ports:
        ecrire_si_change(os.path.join(base, f"port_{p['nom'].lower()}.cpp"), ecrire_port_cpp(p, types))
    catalogue = {"types": types, "partages": partages,
                 "ports": [{k: v for k, v in p.items() if k != "fichier"} for p in ports]}
    for p in catalogue["ports"]:
        for o in p["operations"]:
            del o["ligne"]
    ecrire_si_change(os.path.join(sortie, "catalogue.json"), json.dumps(catalogue, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the C++ side of the service declarations (services/interfaces/*.idl):
per declaration a header with the C++ interface and the declaration of its
type information, and for the target one unit that defines the type
information (the types' descriptions, the methods and their parameters),
each interface's proxy forwarder (a class implementing it that hands every
call to its proxy) and executing dispatch (a method index called on an
implementation), and registers them at start-up (the link keeps the unit:
tq_services_<target>).
Files are written only when their text changes; the stamp file is touched
every time.

A declaration, one interface per file ('#' starts a comment):
  unit ServiceTQ_Calendrier;                 (optional; else the file's stem)
  IServiceX = interface(IParent) ['{GUID}']
    function Creer(const ALibelle: string; out ANumeroCree: Cardinal {numero T}): IResultat; stdcall;
    procedure Y(A, B: Cardinal); safecall; {indicateurs 6}
  end;
Parameter annotations: {numero TABLE}, {tableau TABLE}, {flux}.
A line 'acces complet;' inside the interface gives it the getters
GetService<X>DeListe, GetService<X>DeBase and GetService<X>; 'acces liste;'
the first only.

The type table, one type a line:
  NAME KIND C++TYPE HEADER [taille=N] [ordinaux=A..B] [elements=A..B]
                           [guid={...}] [element=TYPE | element=brut:N]
  KIND: entier enumeration reel ensemble classe chaine chainelarge interface
  int64 tableau; HEADER "-" for none (a class without header is declared
  forward and cannot be marshalled yet).

Usage: generer_services.py --types types.idl --racine SRC --sortie DIR
                           --unite UNIT.cpp --temoin STAMP [--table services.table] file.idl...
(the .idl paths relative to SRC; headers go to DIR/<path>.h; a declaration of
an interface of the table must have its row's GUID, parent and own method count)
"""
import argparse
import os
import re
import sys

from fichier_genere import ecrire_si_change

GENRES = {
    "entier": "Entier", "enumeration": "Enumeration", "reel": "Reel", "ensemble": "Ensemble",
    "classe": "Classe", "chaine": "Chaine", "chainelarge": "ChaineLarge", "interface": "Interface",
    "int64": "Int64", "tableau": "Tableau",
}
# Value parameters passed as they are; the others as const references.
SCALAIRES = {"entier", "enumeration", "reel", "int64", "ensemble"}
# Results that come back through a hidden pointer.
FLAGS = {"var": "tq::kParamVar", "const": "tq::kParamConst", "out": "tq::kParamOut"}


class Erreur(Exception):
    pass


class Type:
    def __init__(self, nom, genre, cpp, entete, options, ou):
        self.nom, self.genre, self.cpp, self.entete, self.ou = nom, genre, cpp, entete, ou
        self.taille = int(options.get("taille", "4"))
        self.minimum = self.maximum = 0
        bornes = options.get("ordinaux") or options.get("elements")
        if bornes:
            a, b = bornes.split("..")
            self.minimum, self.maximum = int(a), int(b)
        self.guid = options.get("guid")
        self.element = options.get("element")
        if genre == "ensemble":
            self.taille = (self.maximum - (self.minimum // 8) * 8 + 8) // 8
            if self.taille == 3:
                raise Erreur(f"{ou}: the set {nom} would take 3 bytes")
        if genre == "enumeration":
            self.taille = 1
        if genre in ("reel", "int64"):
            self.taille = 8
        if genre == "interface" and not self.guid:
            raise Erreur(f"{ou}: the interface {nom} has no guid")
        if genre == "tableau" and not self.element:
            raise Erreur(f"{ou}: the array {nom} has no element")

    def ident(self):
        return "kType" + re.sub(r"\W", "_", self.nom)


def champs_des_lignes(chemin):
    """(place, fields) of each line of a table, comments and blank lines left out."""
    with open(chemin, encoding="utf-8") as f:
        for no, ligne in enumerate(f, 1):
            ligne = ligne.split("#", 1)[0].strip()
            if ligne:
                yield f"{chemin}:{no}", ligne.split()


def lire_types(chemin):
    types = {}
    for ou, champs in champs_des_lignes(chemin):
        if len(champs) < 4 or champs[1] not in GENRES:
            raise Erreur(f"{ou}: expected NAME KIND C++TYPE HEADER [options]")
        options = {}
        for o in champs[4:]:
            if "=" not in o:
                raise Erreur(f"{ou}: option {o} is not key=value")
            k, v = o.split("=", 1)
            options[k] = v
        if champs[0].lower() in types:
            raise Erreur(f"{ou}: the type {champs[0]} is declared twice")
        types[champs[0].lower()] = Type(champs[0], champs[1], champs[2], champs[3], options, ou)
    for t in types.values():
        if t.element and not t.element.startswith("brut:") and t.element.lower() not in types:
            raise Erreur(f"{t.ou}: unknown element type {t.element}")
    return types


TETE = re.compile(r"^(\w+)\s*=\s*interface\s*\(\s*(\w+)\s*\)\s*\[\s*'(\{[0-9A-Fa-f-]{36}\})'\s*\]$")
METHODE = re.compile(
    r"^(function|procedure)\s+(\w+)\s*(?:\((.*)\))?\s*(?::\s*(\w+))?\s*;\s*(stdcall|safecall|register|cdecl|pascal)?"
    r"\s*;?\s*(?:\{\s*indicateurs\s+(\d+)\s*\})?$", re.I)
PARAMETRE = re.compile(r"^(?:(const|var|out)\s+)?([\w\s,]+?)\s*:\s*(\w+)\s*(?:\{\s*(numero|tableau|flux)\s*(\w*)\s*\})?$",
                       re.I)


def lire_declaration(chemin, relatif, types):
    unite = os.path.splitext(os.path.basename(chemin))[0]
    interface = None
    with open(chemin, encoding="utf-8") as f:
        for no, ligne in enumerate(f, 1):
            ligne = ligne.split("#", 1)[0].strip()
            ou = f"{relatif}:{no}"
            if not ligne:
                continue
            m = re.match(r"^unit\s+(\w+)\s*;$", ligne, re.I)
            if m:
                unite = m.group(1)
                continue
            m = re.match(r"^acces\s+(complet|liste)\s*;$", ligne, re.I)
            if m:
                if not interface or interface["fin"]:
                    raise Erreur(f"{ou}: acces outside an interface")
                interface["acces"] = m.group(1).lower()
                continue
            m = TETE.match(ligne)
            if m:
                if interface:
                    raise Erreur(f"{ou}: one interface per declaration file")
                interface = {"nom": m.group(1), "parent": m.group(2), "guid": m.group(3).upper(), "unite": unite,
                             "methodes": [], "fichier": relatif, "fin": False, "acces": ""}
                continue
            if re.match(r"^end\s*;$", ligne, re.I):
                if not interface:
                    raise Erreur(f"{ou}: end without interface")
                interface["fin"] = True
                continue
            m = METHODE.match(ligne)
            if not m or not interface or interface["fin"]:
                raise Erreur(f"{ou}: cannot read: {ligne}")
            genre, nom, params, resultat, convention, indicateurs = m.groups()
            if genre.lower() == "function" and not resultat:
                raise Erreur(f"{ou}: the function {nom} has no result type")
            if genre.lower() == "procedure" and resultat:
                raise Erreur(f"{ou}: the procedure {nom} has a result type")
            methode = {"nom": nom, "convention": (convention or "register").lower(), "resultat": None,
                       "parametres": [], "indicateurs": int(indicateurs or 0)}
            if resultat:
                methode["resultat"] = type_connu(types, resultat, ou)
            for p in (params or "").split(";"):
                p = p.strip()
                if not p:
                    continue
                mp = PARAMETRE.match(p)
                if not mp:
                    raise Erreur(f"{ou}: cannot read the parameter {p}")
                mode, noms, tnom, annotation, table = mp.groups()
                t = type_connu(types, tnom, ou)
                if annotation and annotation.lower() != "flux" and not table:
                    raise Erreur(f"{ou}: the annotation {annotation} names no table")
                for n in (x.strip() for x in noms.split(",")):
                    methode["parametres"].append({"nom": n, "mode": (mode or "").lower(), "type": t,
                                                  "annotation": (annotation or "").lower(), "table": table})
            interface["methodes"].append(methode)
    if not interface or not interface["fin"]:
        raise Erreur(f"{relatif}: no complete interface")
    noms = [m["nom"].lower() for m in interface["methodes"]]
    doubles = sorted({n for n in noms if noms.count(n) > 1})
    if doubles:
        raise Erreur(f"{relatif}: methods declared twice: {', '.join(doubles)}")
    return interface


def type_connu(types, nom, ou):
    t = types.get(nom.lower())
    if not t:
        raise Erreur(f"{ou}: unknown type {nom}")
    return t


def cpp_interface(t):
    return f"tq::Ref<{t.cpp}>"


def cpp_valeur(t):
    if t.genre == "classe":
        return f"{t.cpp}*"
    if t.genre == "interface":
        return cpp_interface(t)
    return t.cpp


def cpp_parametre(p):
    t, mode = p["type"], p["mode"]
    v = cpp_valeur(t)
    if mode in ("var", "out"):
        return f"{v}& {p['nom']}"
    # A const object is still the caller's pointer, passed as it is.
    if t.genre != "classe" and (mode == "const" or t.genre not in SCALAIRES):
        return f"const {v}& {p['nom']}"
    return f"{v} {p['nom']}"


def indicateurs(p):
    flags = []
    if p["mode"] in FLAGS:
        flags.append(FLAGS[p["mode"]])
    if p["type"].genre == "classe" and p["mode"] in ("", "const"):
        flags.append("tq::kParamAdresse")
    return " | ".join(flags) if flags else "0"


def entetes_de(types_utilises):
    systeme, projet = set(), set()
    for t in types_utilises:
        if t.entete == "-":
            continue
        (systeme if t.entete.startswith("<") else projet).add(t.entete)
    return sorted(systeme), sorted(projet)


def fermeture(types, depart):
    vus = []
    def ajouter(t):
        if t in vus:
            return
        if t.element and not t.element.startswith("brut:"):
            ajouter(types[t.element.lower()])
        vus.append(t)
    for t in depart:
        ajouter(t)
    return vus


def types_de(interface):
    r = []
    for m in interface["methodes"]:
        if m["resultat"]:
            r.append(m["resultat"])
        r += [p["type"] for p in m["parametres"]]
    return r


def ecrire_entete(interface, interfaces, types):
    utilises = fermeture(types, types_de(interface))
    systeme, projet = entetes_de(utilises)
    nom = interface["nom"]
    lignes = [f"// Generated from {interface['fichier']} by scripts/generer_services.py: do not edit.",
              "#pragma once", ""]
    lignes += [f"#include {e}" for e in ["<cstdint>", "<string>", "<vector>"] + [s for s in systeme if s not in
                                                                                ("<cstdint>", "<string>", "<vector>")]]
    lignes.append("")
    parent = interface["parent"]
    inclus = ["services/framework/info_type.h"] + projet
    if interface["acces"]:
        inclus.append("services/client/acces_services.h")
    if parent.lower() != "iinterface":
        inclus.append(interfaces[parent.lower()]["entete"])
    lignes += [f'#include "{e}"' for e in sorted(set(inclus))]
    lignes += ["", "namespace tq {", ""]
    avants = sorted({t.cpp.split("::")[-1] for t in utilises if t.genre == "classe" and t.entete == "-"})
    lignes += [f"class {a};" for a in avants]
    if avants:
        lignes.append("")
    base = "IInterface" if parent.lower() == "iinterface" else interfaces[parent.lower()]["nom"]
    lignes += [f"struct {nom} : virtual {base} {{",
               f'  static constexpr TGUID IID = TGUID::Lire("{interface["guid"]}");']
    for m in interface["methodes"]:
        r = m["resultat"]
        rtype = "void" if not r else cpp_valeur(r)
        params = ", ".join(cpp_parametre(p) for p in m["parametres"])
        lignes.append(f"  virtual {rtype} {m['nom']}({params}) = 0;")
    lignes += ["};", "",
               f"extern const TInfoInterfaceService kInfo{nom};",
               "template <>",
               f"inline const TInfoInterfaceService& InfoInterface<{nom}>() {{",
               f"  return kInfo{nom};",
               "}", ""]
    lignes += getters(interface)
    lignes += ["}  // namespace tq", ""]
    return "\n".join(lignes)


def getters(interface):
    """The named getters a declaration asks for ('acces liste' or 'acces complet')."""
    if not interface["acces"]:
        return []
    nom = interface["nom"]
    if not nom.startswith("IService"):
        raise Erreur(f"{interface['fichier']}: getters need a name IService<X>")
    x = nom[len("IService"):]
    lignes = [f"inline void GetService{x}DeListe(TListeProxiesServicesInvocables* AListe, Ref<{nom}>& AService) {{",
              f"  AService = ServiceDeListe<{nom}>(AListe);", "}"]
    if interface["acces"] == "complet":
        lignes += [f"inline void GetService{x}DeBase(int32_t AIndexBase, Ref<{nom}>& AService) {{",
                   f"  GetService{x}DeListe(ListeProxiesDeBase(AIndexBase), AService);", "}",
                   f"inline void GetService{x}(Ref<{nom}>& AService) {{ GetService{x}DeBase(IndexBaseServices(), AService); }}"]
    return lignes + [""]


def lire_table(chemin):
    """The rows of the service table: interface name (lower case) -> row."""
    table = {}
    for ou, champs in champs_des_lignes(chemin):
        if len(champs) != 6 or not champs[0].isdigit() or not champs[5].isdigit():
            raise Erreur(f"{ou}: expected ROW CLASS PARENT INTERFACE GUID COUNT")
        table[champs[3].lower()] = {"ligne": int(champs[0]), "classe": champs[1], "parent": champs[2],
                                    "guid": champs[4].upper(), "nombre": int(champs[5])}
    return table


def verifier_table(table, interfaces):
    """Each declaration of a tabled interface has its row's GUID, own method
    count and parent (IServiceRessource for the services of resources)."""
    for cle, i in interfaces.items():
        r = table.get(cle)
        if not r:
            continue
        if i["guid"] != r["guid"]:
            raise Erreur(f"{i['fichier']}: the GUID of {i['nom']} is {r['guid']} (row {r['ligne']})")
        if len(i["methodes"]) != r["nombre"]:
            raise Erreur(f"{i['fichier']}: {i['nom']} has {len(i['methodes'])} methods of its own, "
                         f"its row {r['ligne']} says {r['nombre']}")
        parent = "IServiceRessource" if r["parent"] == "TServiceRessource" else "IInterface"
        if i["parent"].lower() != parent.lower():
            raise Erreur(f"{i['fichier']}: the parent of {i['nom']} is {parent} (row {r['ligne']})")


def decrire_type(t, types):
    champs = [f'.Nom = "{t.nom}"', f".Genre = tq::TypeGenreType::{GENRES[t.genre]}", f".Taille = {t.taille}"]
    if t.minimum or t.maximum:
        champs += [f".Minimum = {t.minimum}", f".Maximum = {t.maximum}"]
    if t.genre == "interface":
        champs += [f'.Guid = tq::TGUID::Lire("{t.guid}")']
    if t.genre == "classe" and t.entete != "-":
        champs += [f".Classe = &tq::ClasseDe<{t.cpp}>", f".LireObjet = &tq::LireObjetDe<{t.cpp}>",
                   f".EcrireObjet = &tq::EcrireObjetDe<{t.cpp}>"]
    if t.genre == "interface":
        champs += [f".LireInterface = &tq::LireInterfaceDe<{t.cpp}>",
                   f".EcrireInterface = &tq::EcrireInterfaceDe<{t.cpp}>"]
    if t.genre == "tableau":
        if t.element.startswith("brut:"):
            champs.append(f".Element = &{t.ident()}Element")
        else:
            champs.append(f".Element = &{types[t.element.lower()].ident()}")
        champs.append(f".Tableau = &tq::kOperationsTableau<{t.cpp}>")
    cv = cpp_valeur(t)
    champs += [f".CreerValeur = &tq::CreerValeurDe<{cv}>", f".DetruireValeur = &tq::DetruireValeurDe<{cv}>"]
    lignes = []
    if t.genre == "tableau" and t.element.startswith("brut:"):
        n = int(t.element[5:])
        lignes.append(f'constexpr tq::TInfoType {t.ident()}Element{{.Nom = "brut", '
                      f'.Genre = tq::TypeGenreType::Brut, .Taille = {n}}};')
        lignes.append(f"static_assert(sizeof({t.cpp}::value_type) == {n});")
    lignes.append(f"constexpr tq::TInfoType {t.ident()}{{{', '.join(champs)}}};")
    if t.genre in ("entier", "enumeration", "ensemble") and t.cpp != "bool":
        lignes.append(f"static_assert(sizeof({t.cpp}) == {t.taille});")
    return lignes


def lignee(i, interfaces):
    """The interfaces from the furthest ancestor below IInterface to i."""
    r = []
    while True:
        r.insert(0, i)
        p = i["parent"].lower()
        if p == "iinterface":
            return r
        i = interfaces[p]


def methodes_par_slot(i, interfaces):
    slot, r = 3, []
    for a in lignee(i, interfaces):
        for m in a["methodes"]:
            r.append((slot, m))
            slot += 1
    return r


def valeurs_trame(m):
    """(C++ expression of the value's address, type) in marshalling order."""
    r = []
    stdcall_fonction = m["convention"] == "stdcall" and m["resultat"]
    safecall = m["convention"] == "safecall"
    if stdcall_fonction:
        r.append(("&Result", "&" + m["resultat"].ident()))
    if safecall:
        r.append(("&HResult", "&kTypeHResult"))
    for p in m["parametres"]:
        r.append((f"tq::AdresseArgument({p['nom']})", "&" + p["type"].ident()))
    if safecall and m["resultat"]:
        r.append(("&Result", "&" + m["resultat"].ident()))
    return r


def ecrire_concentrateur(i, interfaces):
    nom = i["nom"]
    lignes = [f"class TConcentrateur{nom} final : public tq::TConcentrateurServiceInvocable, public virtual tq::{nom} {{",
              f"  TQ_INTERFACES(tq::TConcentrateurServiceInvocable, tq::{nom})", "", " public:",
              "  using TConcentrateurServiceInvocable::TConcentrateurServiceInvocable;"]
    for slot, m in methodes_par_slot(i, interfaces):
        r = m["resultat"]
        rtype = "void" if not r else cpp_valeur(r)
        params = ", ".join(cpp_parametre(p) for p in m["parametres"])
        lignes.append(f"  {rtype} {m['nom']}({params}) override {{")
        if r:
            lignes.append(f"    {rtype} Result{{}};")
        if m["convention"] == "safecall":
            lignes.append("    uint32_t HResult = 0;")
        lignes.append("    tq::TTrameAppel t;")
        valeurs = ", ".join(f"{{{a}, {ty}}}" for a, ty in valeurs_trame(m))
        lignes.append(f"    t.Valeurs = {{{valeurs}}};")
        lignes.append(f"    Invoquer({slot}, t);")
        if r:
            lignes.append("    return Result;")
        lignes.append("  }")
    lignes += ["};", "",
               f"tq::TConcentrateurServiceInvocable* CreerConcentrateur{nom}(tq::TProxyAutoServiceInvocable* proxy) {{",
               f"  return tq::Nouveau<TConcentrateur{nom}>(proxy);", "}", "",
               f"void Executer{nom}(tq::IInterface* implementation, int32_t index, tq::TTrameAppel& t) {{",
               f"  tq::Ref<tq::{nom}> i = tq::Interroger<tq::{nom}>(implementation);",
               f'  if (!i) tq::RefuserImplementation("{nom}");',
               "  auto& v = t.Valeurs;", "  switch (index) {"]
    for slot, m in methodes_par_slot(i, interfaces):
        valeurs = valeurs_trame(m)
        premier = 1 if (m["convention"] == "stdcall" and m["resultat"]) or m["convention"] == "safecall" else 0
        args = ", ".join(f"*static_cast<{cpp_valeur(p['type'])}*>(v[{premier + k}].Adresse)"
                         for k, p in enumerate(m["parametres"]))
        appel = f"i->{m['nom']}({args})"
        if m["resultat"]:
            pos = 0 if m["convention"] == "stdcall" else len(valeurs) - 1
            appel = f"*static_cast<{cpp_valeur(m['resultat'])}*>(v[{pos}].Adresse) = {appel}"
        lignes += [f"    case {slot}:", f"      {appel};", "      return;"]
    lignes += ["  }", "  tq::RefuserIndiceMethode(index);", "}", ""]
    return lignes


def ecrire_unite(cible, liste, types, interfaces=None):
    interfaces = interfaces or {i["nom"].lower(): i for i in liste}
    utilises = fermeture(types, [t for i in liste for t in types_de(i)])
    lignes = [f"// Generated for {cible} by scripts/generer_services.py from its service declarations: do not edit.",
              ""]
    lignes += ['#include "services/framework/concentrateur.h"']
    lignes += [f'#include "{i["entete"]}"' for i in liste]
    lignes += ["", "namespace {", "",
               'constexpr tq::TInfoType kTypeHResult{.Nom = "HResult", .Genre = tq::TypeGenreType::Entier, '
               '.Taille = 4, .CreerValeur = &tq::CreerValeurDe<uint32_t>, '
               '.DetruireValeur = &tq::DetruireValeurDe<uint32_t>};']
    for t in utilises:
        lignes += decrire_type(t, types)
    lignes.append("")
    for i in liste:
        for m in i["methodes"]:
            if not m["parametres"]:
                continue
            elements = []
            for p in m["parametres"]:
                annotation = {"": "Aucune", "numero": "Numero", "tableau": "Tableau", "flux": "Flux"}[p["annotation"]]
                table = f'"{p["table"]}"' if p["table"] else "nullptr"
                elements.append(f'    {{"{p["nom"]}", {indicateurs(p)}, &{p["type"].ident()}, '
                                f"tq::TypeAnnotationParametre::{annotation}, {table}}},")
            lignes += [f"constexpr tq::TInfoParametreInterface kParametres{i['nom']}_{m['nom']}[] = {{"] + elements
            lignes += ["};"]
        lignes.append(f"constexpr tq::TInfoMethodeInterface kMethodes{i['nom']}[] = {{")
        for m in i["methodes"]:
            convention = {"stdcall": "Stdcall", "safecall": "Safecall"}.get(m["convention"], "Autre")
            resultat = f"&{m['resultat'].ident()}" if m["resultat"] else "nullptr"
            params = f"kParametres{i['nom']}_{m['nom']}" if m["parametres"] else "{}"
            lignes.append(f'    {{"{m["nom"]}", tq::TypeConventionAppel::{convention}, {resultat}, {params}, '
                          f'{m["indicateurs"]}}},')
        lignes += ["};", ""]
    for i in liste:
        lignes += ecrire_concentrateur(i, interfaces)
    lignes += ["}  // namespace", "", "namespace tq {", ""]
    for i in liste:
        parent = "nullptr" if i["parent"].lower() == "iinterface" else "&kInfo" + i["parent_nom"]
        methodes = f"kMethodes{i['nom']}" if i["methodes"] else "{}"
        lignes.append(f'constinit const TInfoInterfaceService kInfo{i["nom"]}{{"{i["nom"]}", "{i["unite"]}", '
                      f'TGUID::Lire("{i["guid"]}"), {parent}, true, {methodes}, &CreerConcentrateur{i["nom"]}, '
                      f'&Executer{i["nom"]}}};')
    lignes += ["", "}  // namespace tq", "", "namespace {", "",
               "[[maybe_unused]] const bool gServicesEnregistres = ("
               + "".join(f"tq::EnregistrerInterfaceService(tq::kInfo{i['nom']}), " for i in liste) + "true);",
               "", "}  // namespace", "",
               f'extern "C" void tq_services_{re.sub(r"[^A-Za-z0-9_]", "_", cible)}() {{}}', ""]
    return "\n".join(lignes)


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--types", required=True)
    a.add_argument("--racine", required=True)
    a.add_argument("--sortie", required=True)
    a.add_argument("--unite", required=True)
    a.add_argument("--temoin")
    a.add_argument("--cible", default="")
    a.add_argument("--table", help="the service table the declarations are checked against")
    a.add_argument("declarations", nargs="+")
    args = a.parse_args()
    try:
        types = lire_types(args.types)
        liste = []
        for rel in args.declarations:
            i = lire_declaration(os.path.join(args.racine, rel), rel, types)
            i["entete"] = os.path.splitext(rel)[0] + ".h"
            liste.append(i)
        interfaces = {}
        for i in liste:
            if i["nom"].lower() in interfaces:
                raise Erreur(f"{i['fichier']}: the interface {i['nom']} is declared twice")
            interfaces[i["nom"].lower()] = i
        for i in liste:
            p = i["parent"].lower()
            if p != "iinterface" and p not in interfaces:
                raise Erreur(f"{i['fichier']}: the parent {i['parent']} is not among the declarations")
            i["parent_nom"] = interfaces[p]["nom"] if p != "iinterface" else ""
            herites = []
            q = p
            while q != "iinterface":
                herites += [m["nom"].lower() for m in interfaces[q]["methodes"]]
                q = interfaces[q]["parent"].lower()
            repetes = sorted({m["nom"] for m in i["methodes"] if m["nom"].lower() in herites})
            if repetes:
                raise Erreur(f"{i['fichier']}: methods declared twice: {', '.join(repetes)}")
        if args.table:
            verifier_table(lire_table(args.table), interfaces)
        # Parents before their children in the unit.
        ordre = []
        def placer(i):
            if i in ordre:
                return
            if i["parent"].lower() != "iinterface":
                placer(interfaces[i["parent"].lower()])
            ordre.append(i)
        for i in liste:
            placer(i)
    except Erreur as e:
        sys.exit(f"generer_services.py: {e}")
    for i in ordre:
        ecrire_si_change(os.path.join(args.sortie, i["entete"]), ecrire_entete(i, interfaces, types))
    ecrire_si_change(args.unite, ecrire_unite(args.cible or os.path.basename(args.unite), ordre, types, interfaces))
    if args.temoin:
        with open(args.temoin, "w", encoding="utf-8") as f:
            f.write("ok\n")


if __name__ == "__main__":
    main()

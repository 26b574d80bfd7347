#!/usr/bin/env python3
"""Checks of scripts/generer_services.py: what stops the build, and files
written only when their text changes."""
import os
import subprocess
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(ICI, "..", "generer_services.py")

TYPES = """\
Cardinal     entier      uint32_t               <cstdint> taille=4
string       chaine      std::string            <string>
IResultat    interface   tq::IResultat          base/resultats/resultat.h guid={AC15BF1D-9D54-4066-8558-52E28EF62EC8}
Semaines     ensemble    tq::TypeDomaineHebdomadaire base/domaines/domaine_hebdomadaire.h elements=1..52
"""
TETE = "IServiceX = interface(IInterface) ['{11111111-2222-3333-4444-555555555555}']\n"


TABLE = """\
# row class parent interface guid count
0  TServiceX  TServiceInvocable  IServiceX  {11111111-2222-3333-4444-555555555555} 1
1  TServiceY  TServiceRessource  IServiceY  {11111111-2222-3333-4444-666666666666} 1
"""
TETE_Y = "IServiceY = interface(IServiceX) ['{11111111-2222-3333-4444-666666666666}']\n"


def generer(dossier, declaration, types=TYPES, table=None):
    with open(os.path.join(dossier, "types.idl"), "w") as f:
        f.write(types)
    with open(os.path.join(dossier, "x.idl"), "w") as f:
        f.write(declaration)
    options = []
    if table is not None:
        with open(os.path.join(dossier, "services.table"), "w") as f:
            f.write(table)
        options = ["--table", os.path.join(dossier, "services.table")]
    return subprocess.run(
        [sys.executable, SCRIPT, "--types", os.path.join(dossier, "types.idl"), "--racine", dossier,
         "--sortie", os.path.join(dossier, "gen"), "--unite", os.path.join(dossier, "gen", "u.cpp"),
         "--temoin", os.path.join(dossier, "gen", "u.ok")] + options + ["x.idl"],
        capture_output=True, text=True)


class Generation(unittest.TestCase):
    def test_faults_stop_the_build(self):
        cas = [
            (TETE + "  function A(B: Entier): IResultat; stdcall;\nend;\n", TYPES, "unknown type Entier"),
            (TETE + "  function A: IResultat; stdcall;\n  procedure a(B: Cardinal); stdcall;\nend;\n", TYPES,
             "methods declared twice: a"),
            (TETE + "end;\n", TYPES + "Trois ensemble tq::T - elements=0..20\n", "would take 3 bytes"),
            (TETE + "  function A(B: Cardinal {numero}): IResultat; stdcall;\nend;\n", TYPES, "names no table"),
            (TETE + "  function A(B: Cardinal): IResultat stdcall\nend;\n", TYPES, "cannot read"),
            ("IServiceX = interface(IServiceY) ['{11111111-2222-3333-4444-555555555555}']\nend;\n", TYPES,
             "parent IServiceY"),
            (TETE, TYPES, "no complete interface"),
            ("  acces complet;\n" + TETE + "end;\n", TYPES, "acces outside an interface"),
        ]
        un = "  function A: IResultat; stdcall;\n"
        # Declarations checked against the service table.
        cas += [
            (TETE.replace("5555}", "5556}") + un + "end;\n", TYPES, "the GUID of IServiceX is", TABLE),
            (TETE + un + "  function B: IResultat; stdcall;\nend;\n", TYPES, "its row 0 says 1", TABLE),
            (TETE_Y.replace("IServiceX", "IInterface") + un + "end;\n", TYPES, "is IServiceRessource", TABLE),
            (TETE + un + "end;\n", TYPES, "expected ROW CLASS", TABLE + "2 TServiceZ\n"),
        ]
        for declaration, types, message, *table in cas:
            with self.subTest(message), tempfile.TemporaryDirectory() as d:
                r = generer(d, declaration, types, *table)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(message, r.stderr)
                self.assertFalse(os.path.exists(os.path.join(d, "gen", "u.cpp")))

    def test_unchanged_files_are_not_written_again(self):
        declaration = TETE + ("  function Creer(const ALibelle: string; out ANumero: Cardinal {numero CALENDRIER}):"
                              " IResultat; stdcall; {indicateurs 6}\n  procedure P(const S: Semaines); safecall;\n"
                              "end;\n")
        with tempfile.TemporaryDirectory() as d:
            self.assertEqual(generer(d, declaration).returncode, 0)
            entete = os.path.join(d, "gen", "x.h")
            with open(entete) as f:
                texte = f.read()
            self.assertIn("virtual tq::Ref<tq::IResultat> Creer(const std::string& ALibelle, uint32_t& ANumero) = 0;",
                          texte)
            self.assertIn("virtual void P(const tq::TypeDomaineHebdomadaire& S) = 0;", texte)
            with open(os.path.join(d, "gen", "u.cpp")) as f:
                unite = f.read()
            self.assertIn('{"ANumero", tq::kParamOut, &kTypeCardinal, tq::TypeAnnotationParametre::Numero, '
                          '"CALENDRIER"}', unite)
            self.assertIn('&kTypeIResultat, kParametresIServiceX_Creer, 6}', unite)
            os.utime(entete, (1, 1))
            os.utime(os.path.join(d, "gen", "u.cpp"), (1, 1))
            self.assertEqual(generer(d, declaration).returncode, 0)
            self.assertEqual(os.stat(entete).st_mtime, 1)
            self.assertEqual(os.stat(os.path.join(d, "gen", "u.cpp")).st_mtime, 1)
            self.assertNotEqual(os.stat(os.path.join(d, "gen", "u.ok")).st_mtime, 1)

    def test_getters_follow_the_access_line(self):
        for acces, presents, absents in [
            ("  acces complet;\n", ["GetServiceXDeListe(", "GetServiceXDeBase(", "GetServiceX("], []),
            ("  acces liste;\n", ["GetServiceXDeListe("], ["GetServiceXDeBase(", "GetServiceX("]),
            ("", [], ["GetServiceX", "acces_services.h"]),
        ]:
            with self.subTest(acces), tempfile.TemporaryDirectory() as d:
                r = generer(d, TETE + acces + "  function A: IResultat; stdcall;\nend;\n", TYPES, TABLE)
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(os.path.join(d, "gen", "x.h")) as f:
                    texte = f.read()
                for p in presents:
                    self.assertIn(p, texte)
                for a in absents:
                    self.assertNotIn(a, texte)


if __name__ == "__main__":
    unittest.main()

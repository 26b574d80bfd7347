#!/usr/bin/env python3
"""Checks of scripts/verifier_noms_tests.py on small test files."""
import os
import subprocess
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(ICI, "..", "verifier_noms_tests.py")
sys.path.insert(0, os.path.join(ICI, ".."))
import verifier_noms_tests as v  # noqa: E402

ENTETE = """#include <gtest/gtest.h>
namespace tq {
namespace {
"""
PIED = """
}  // namespace
}  // namespace tq
"""


class Definitions(unittest.TestCase):
    def test_what_counts_at_namespace_scope(self):
        cas = [
            # (text between the namespaces, names expected)
            ("struct Banc { int a; void F() { int b = 0; } };", {"tq::Banc"}),
            ("template <class F>\nstruct TBanc : Base<F> {\n  F* f;\n};", {"tq::TBanc"}),
            ("enum class Couleur : int { Rouge, Vert };", {"tq::Couleur"}),
            ("std::string Hexa(const std::vector<uint8_t>& v) { return {}; }", {"tq::Hexa"}),
            ("inline int R(int v) noexcept { return v; }", {"tq::R"}),
            ("auto Paire(int a) -> std::pair<int, int> { return {a, a}; }", {"tq::Paire"}),
            ("int gVivants = 0;\nconst char* const kOutils = \"a/b\";", {"tq::gVivants", "tq::kOutils"}),
            ("std::vector<int> gListe{1, 2};", {"tq::gListe"}),
            ("struct TTrace {\n  TTrace() {}\n} gTrace;\nenum E { A, B } gE, *gP;", {"tq::TTrace", "tq::gTrace", "tq::E", "tq::gE", "tq::gP"}),
            ("const bool gFait = [] { int x = 1; return x > 0; }();", {"tq::gFait"}),
            ("using TOctets = std::vector<uint8_t>;", {"tq::TOctets"}),
            # Declarations, members, locals, macros and literals define nothing.
            ("struct Avant;\nint Compter(int n);\nextern int gAilleurs;", set()),
            ("TEST(Suite, Cas) { int locale = 0; struct Dedans {}; }", set()),
            ("TQ_DECLARER_CLASSE(TPoint);\nTEST_F(Fixture, Cas) { }", set()),
            ("void TPoint::Methode() { }\nbool operator==(const A&, const A&) { return true; }", set()),
            ("TPoint::TPoint(int x) : TBase(x), x_(x), y_{0} {}\nTPoint::~TPoint() noexcept {}", set()),
            ("// struct Commentaire {};\nconst char* gTexte = \"struct Chaine { };\";", {"tq::gTexte"}),
            ("namespace essai {\nstruct Dedans {};\n}", {"tq::essai::Dedans"}),
        ]
        for texte, attendu in cas:
            with self.subTest(texte=texte):
                self.assertEqual(set(v.definitions(ENTETE + texte + PIED)), attendu)


class Programme(unittest.TestCase):
    def verifier(self, fichiers):
        with tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR")) as d:
            os.makedirs(os.path.join(d, "tests"))
            chemins = []
            for nom, texte in fichiers.items():
                chemin = os.path.join(d, "tests", nom)
                with open(chemin, "w") as f:
                    f.write(texte)
                if nom.endswith(".cpp"):
                    chemins.append(chemin)
            temoin = os.path.join(d, "temoin")
            r = subprocess.run([sys.executable, SCRIPT, "--temoin", temoin] + chemins,
                               capture_output=True, text=True)
            return r.returncode, r.stderr, os.path.exists(temoin)

    def test_clashes_named_with_both_files(self):
        cas = [
            ({"a_test.cpp": ENTETE + "struct Banc {};" + PIED, "b_test.cpp": ENTETE + "struct Banc {};" + PIED},
             "tq::Banc", ["a_test.cpp:4", "b_test.cpp:4"]),
            ({"a_test.cpp": ENTETE + "int Hexa(int v) { return v; }" + PIED,
              "b_test.cpp": ENTETE + "std::string Hexa(std::string v) { return v; }" + PIED},
             "tq::Hexa", ["a_test.cpp", "b_test.cpp"]),
            ({"a_test.cpp": ENTETE + "using T = int;" + PIED, "b_test.cpp": ENTETE + "using T = long;" + PIED},
             "tq::T", ["a_test.cpp", "b_test.cpp"]),
            # A test header counts as a file of its own.
            ({"a_test.cpp": '#include "essai.h"\n' + ENTETE + PIED, "essai.h": "namespace tq {\nint gN = 0;\n}\n",
              "b_test.cpp": ENTETE + "int gN = 1;" + PIED},
             "tq::gN", ["essai.h:2", "b_test.cpp"]),
        ]
        for fichiers, nom, ou in cas:
            with self.subTest(nom=nom):
                code, erreur, temoin = self.verifier(fichiers)
                self.assertEqual(code, 1)
                self.assertFalse(temoin)
                self.assertIn(nom + " is defined by more than one test file", erreur)
                for o in ou:
                    self.assertIn(o, erreur)

    def test_names_of_their_own_pass(self):
        code, erreur, temoin = self.verifier({
            "a_test.cpp": ENTETE + "struct BancA {};\nusing TOctets = std::vector<uint8_t>;" + PIED,
            "b_test.cpp": ENTETE + "struct BancB {};\nusing TOctets = std::vector<uint8_t>;" + PIED,
            "c_test.cpp": "namespace tq::autre {\nstruct BancA {};\n}\n",
        })
        self.assertEqual((code, erreur), (0, ""))
        self.assertTrue(temoin)


if __name__ == "__main__":
    unittest.main()

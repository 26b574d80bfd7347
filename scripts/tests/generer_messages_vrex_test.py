#!/usr/bin/env python3
"""Checks of scripts/generer_messages_vrex.py: the declarations and texts of
the source tree pass, and each fault of a copy stops it naming the key."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(ICI, "..", "generer_messages_vrex.py")
SOAP = os.path.join(ICI, "..", "..", "soap")


class Messages(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.copier()

    def copier(self):
        self.cles = os.path.join(self.tmp, "messages.cles")
        self.textes = os.path.join(self.tmp, "francais.xml")
        shutil.copy(os.path.join(SOAP, "catalogue", "messages.cles"), self.cles)
        shutil.copy(os.path.join(SOAP, "langues", "francais.xml"), self.textes)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def generer(self):
        return subprocess.run([sys.executable, SCRIPT, self.cles, self.textes, self.tmp], capture_output=True,
                              text=True)

    def ajouter(self, declaration, texte):
        with open(self.cles, "a", encoding="utf-8") as f:
            f.write(declaration + "\n")
        if texte is not None:
            with open(self.textes, encoding="utf-8") as f:
                contenu = f.read()
            with open(self.textes, "w", encoding="utf-8") as f:
                f.write(contenu.replace("</chaines>", texte + "\n</chaines>"))

    def test_the_tree_passes_with_a_constant_per_key(self):
        r = self.generer()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.tmp, "soap", "catalogue", "messages_vrex.h"), encoding="utf-8") as f:
            h = f.read()
        self.assertIn("inline constexpr TCleMessageVrex<'S', 'S'> SupVrexMatieresCreationImpossible_SS{", h)
        self.assertIn("inline constexpr TFormeVrex<3> SupVrexMatieresTroisMatieresInvalides{", h)
        # Declared with the arguments their callers pass, not their suffix.
        self.assertIn("TCleMessageVrex<'D'> SupVrexEnseignantsEchecModificationMdPNonAdmin{", h)
        self.assertIn("TCleMessageVrex<'S'> SupVrexRegroupementsIdentifiantIntrouvable_SS{", h)
        with open(self.cles, encoding="utf-8") as f:
            declarees = sum(1 for l in f if l.startswith("SupVrex"))
        self.assertEqual(h.count("inline constexpr"), declarees)

    def test_each_fault_stops_naming_its_key(self):
        cas = [
            ("SupVrexEssaiSansTexte | D", None, "SupVrexEssaiSansTexte: no French text"),
            ("SupVrexEssaiVide | D", '<chaine cle="SupVrexEssaiVide"> </chaine>', "SupVrexEssaiVide: no French text"),
            ("SupVrexEssai_D | D", '<chaine cle="SupVrexEssai_D">%d et %d</chaine>', "no argument 1"),
            ("SupVrexEssai_S | S", '<chaine cle="SupVrexEssai_S">%d</chaine>', "argument 0 is S"),
            ("SupVrexEssai_DS | DS", '<chaine cle="SupVrexEssai_DS">%1:d</chaine>', "argument 1 is S"),
            ("SupVrexEssaiLargeur | S", '<chaine cle="SupVrexEssaiLargeur">%*s</chaine>', "argument 0 is S"),
            ("SupVrexEssaiReel | D", '<chaine cle="SupVrexEssaiReel">%f</chaine>', "not a placeholder"),
            ("SupVrexEssaiForme | $1$2", '<chaine cle="SupVrexEssaiForme">$2 puis $1</chaine>', "needs $1 $2 in order"),
            ("SupVrexEssaiForme3 | $1$2$3", '<chaine cle="SupVrexEssaiForme3">$1 $2</chaine>', "needs $1 $2 $3"),
            ("SupVrexMatieresLibelleVide | ", None, "SupVrexMatieresLibelleVide declared twice"),
            ("SupVrexEssaiLettres | DX", '<chaine cle="SupVrexEssaiLettres">x</chaine>', "D and S letters"),
            ("", '<chaine cle="SupVrexEssaiOrphelin">x</chaine>', "SupVrexEssaiOrphelin: a text nobody declares"),
        ]
        for declaration, texte, attendu in cas:
            with self.subTest(declaration=declaration):
                self.copier()
                self.ajouter(declaration, texte)
                r = self.generer()
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(attendu, r.stderr)

    def test_accepted_forms(self):
        # Extra arguments, "%%", indexes that go back, and a text left unformatted.
        self.ajouter("SupVrexEssaiPlus_DSD | DSD", '<chaine cle="SupVrexEssaiPlus_DSD">%1:s à 100 %% (%0:d)</chaine>')
        self.ajouter("SupVrexEssaiBrut | ", '<chaine cle="SupVrexEssaiBrut">50 % &amp; plus</chaine>')
        self.ajouter("SupVrexEssaiPrecision | DS", '<chaine cle="SupVrexEssaiPrecision">%.*s</chaine>')
        r = self.generer()
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    unittest.main()

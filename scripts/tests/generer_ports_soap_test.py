#!/usr/bin/env python3
"""Checks of scripts/generer_ports_soap.py: the catalogue of the source tree
passes, and each fault of a copy of it stops the generator with its line."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(ICI, "..", "generer_ports_soap.py")
CATALOGUE = os.path.join(ICI, "..", "..", "soap", "catalogue")


def generer(dossier, sortie):
    return subprocess.run([sys.executable, SCRIPT, dossier, sortie], capture_output=True, text=True)


class Catalogue(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.copie = os.path.join(self.tmp, "catalogue")
        shutil.copytree(CATALOGUE, self.copie)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def modifier(self, fichier, avant, apres):
        chemin = os.path.join(self.copie, fichier)
        with open(chemin, encoding="utf-8") as f:
            texte = f.read()
        self.assertIn(avant, texte)
        with open(chemin, "w", encoding="utf-8") as f:
            f.write(texte.replace(avant, apres, 1))

    def test_the_catalogue_passes_and_gives_every_file(self):
        r = generer(self.copie, os.path.join(self.tmp, "sortie"))
        self.assertEqual(r.returncode, 0, r.stderr)
        produits = os.listdir(os.path.join(self.tmp, "sortie", "soap", "catalogue"))
        self.assertEqual(len([p for p in produits if p.startswith("port_")]), 12)
        self.assertTrue(os.path.exists(os.path.join(self.tmp, "sortie", "catalogue.json")))

    def test_each_fault_is_refused(self):
        cas = [
            # (file, text, replacement, words of the message)
            ("admin.vrex", "| manuel |", "| manuel |\n2 | Autre |  | string | particulier |  |",
             "2 operations, 1 expected"),
            ("matieres.vrex", "47 | TrierTableauDeMatieresParIdentifiant", "47 | CleMatiereEstValide",
             "already in"),
            ("matieres.vrex", "AMatiere: TTqVrexCleMatiere | boolean", "AMatiere: TTqVrexCleMatier | boolean",
             "unknown type TTqVrexCleMatier"),
            ("salles.vrex", "NombreOccurencesSalleDansLeCours (ASalle, ACours) + 1",
             "NombreOccurrencesSalleDansLeCours (ASalle, ACours) + 1", "names NombreOccurrencesSalleDansLeCours"),
            ("cours.vrex", "| TTqVrexDuree | lecture |", "|  | lecture |", "return parts"),
            ("matieres.vrex", "| cle |", "| verification |", "unknown family verification"),
            ("partages.vrex", " ArrayOfdate\n", "\n", "types.vrex once"),
        ]
        for fichier, avant, apres, message in cas:
            with self.subTest(message=message):
                self.tearDown()
                self.setUp()
                self.modifier(fichier, avant, apres)
                r = generer(self.copie, os.path.join(self.tmp, "sortie"))
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.tmp, "sortie")))


if __name__ == "__main__":
    unittest.main()

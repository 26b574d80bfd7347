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

    def reecrire_parametres(self, fichier, nouveaux):
        """Each row's family parameters replaced by nouveaux(old)."""
        chemin = os.path.join(self.copie, fichier)
        with open(chemin, encoding="utf-8") as f:
            lignes = f.read().split("\n")
        for i, ligne in enumerate(lignes):
            colonnes = [c.strip() for c in ligne.split("|")]
            if len(colonnes) >= 7 and colonnes[0].isdigit():
                colonnes[5] = nouveaux(colonnes[5])
                lignes[i] = " | ".join(colonnes).rstrip()
        with open(chemin, "w", encoding="utf-8") as f:
            f.write("\n".join(lignes))

    def vider_parametres(self, fichier):
        """The port's rows as before it was written: no family parameters."""
        self.reecrire_parametres(fichier, lambda _: "")

    def rendre_manuelles(self, fichier):
        """The port's rows still without family parameters, written by hand."""
        self.reecrire_parametres(fichier, lambda p: p or "manuel")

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
            ("matieres.vrex", "| creation |  |", "| creation | genre=TCleMatiereVrex |", "written by hand"),
            ("matieres.vrex", "| tri |  |", "| tri | genre=TCleMatiereVrex |", "needs the parameter index"),
            ("matieres.vrex", "| cle |  |", "| cle | entete=x.h |", "needs the parameter genre"),
        ]
        for fichier, avant, apres, message in cas:
            with self.subTest(message=message):
                self.tearDown()
                self.setUp()
                self.vider_parametres("matieres.vrex")
                self.modifier(fichier, avant, apres)
                self.rendre_manuelles("matieres.vrex")
                r = generer(self.copie, os.path.join(self.tmp, "sortie"))
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.tmp, "sortie")))

    def test_family_rows_get_their_bodies(self):
        lignes = {
            "| cle |  |": "| cle | genre=G entete=soap/ports/g.h |",
            "| cles_valides |  |": "| cles_valides | genre=G |",
            "| unsignedInt | nombre |  |": "| unsignedInt | nombre | genre=G sans_exclu=false |",
            "| lecture |  |": "| lecture | genre=G lire=LireLibelle |",
            "| ecriture |  |": "| ecriture | genre=G propriete=kLibelle |",
            "| suppression |  |": "| suppression | genre=G variante=A service=Supprimer |",
            "| TrierTableauDeMatieresParCle | ATableau: ArrayOfTTqVrexCleMatiere | ArrayOfTTqVrexCleMatiere | tri |  |":
                "| TrierTableauDeMatieresParCle | ATableau: ArrayOfTTqVrexCleMatiere | ArrayOfTTqVrexCleMatiere | tri "
                "| genre=G index=0 |",
            "AMatiere: TTqVrexCleMatiere | boolean | extraction |  |":
                "AMatiere: TTqVrexCleMatiere | boolean | extraction | genre=G |",
            "AEstExtraite: boolean |  | extraction |  |": "AEstExtraite: boolean |  | extraction | genre=G |",
        }
        self.vider_parametres("matieres.vrex")
        for avant, apres in lignes.items():
            self.modifier("matieres.vrex", avant, apres)
        self.rendre_manuelles("matieres.vrex")
        r = generer(self.copie, os.path.join(self.tmp, "sortie"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.tmp, "sortie", "soap", "catalogue", "port_matieres.cpp"), encoding="utf-8") as f:
            port = f.read()
        for attendu in [
                '#include "soap/familles/familles_vrex.h"\n#include "soap/ports/g.h"',
                "bool TVrexMatieres::CleMatiereEstValide(TTqVrexCleMatiere AMatiere) {\n"
                "  return EstCleValideVrex<G>(static_cast<uint32_t>(AMatiere));\n}",
                "  return ClesDeNumerosVrex<TTqVrexCleMatiere>(FiltrerClesVrex<G>(NumerosVrex(ATableau), true));",
                "  return NombreVrex<G>(false);",
                "  return LireValeurVrex<G>(static_cast<uint32_t>(AMatiere), LireLibelle);",
                "  EcrireValeurVrex(kLibelle, static_cast<uint32_t>(AMatiere), ALibelle);",
                "  SupprimerVarianteAVrex<G>(std::vector<uint32_t>{static_cast<uint32_t>(AMatiere)}, Supprimer);",
                "  return ClesDeNumerosVrex<TTqVrexCleMatiere>(TrierVrex<G>(NumerosVrex(ATableau), 0));",
                "  return EstExtraitVrex<G>(static_cast<uint32_t>(AMatiere));",
                "  ExtraireTableauVrex<G>(std::vector<uint32_t>{static_cast<uint32_t>(AMatiere)}, AEstExtraite);",
        ]:
            self.assertIn(attendu, port)
        # The rows written by hand get no body here.
        self.assertNotIn("TVrexMatieres::CreerMatiere(", port)

    def test_a_row_without_its_family_is_refused(self):
        self.vider_parametres("matieres.vrex")
        self.modifier("matieres.vrex", "| cle |  |", "| cle | genre=G |")
        r = generer(self.copie, os.path.join(self.tmp, "sortie"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("CreerMatiere has no family parameters", r.stderr)
        self.assertNotIn("CleMatiereEstValide has no family", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "sortie")))


if __name__ == "__main__":
    unittest.main()

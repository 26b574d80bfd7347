#!/usr/bin/python3
"""The replay's comparison of a client's answer with a case's expected text.

   rejouer_cas_vrex_test.py CATALOGUE
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rejouer_cas_vrex as r  # noqa: E402

CATALOGUE = None


class Comparaison(unittest.TestCase):
    def test_answers_against_expected_texts(self):
        types = r.Types(CATALOGUE)
        # (answer as a client gives it, expected text, return type, equal)
        cas = [
            ("3", "3", "TTqVrexCleMatiere", True),
            (3, "4", "TTqVrexCleMatiere", False),
            ([1, 2], "1|2", "ArrayOfTTqVrexCleMatiere", True),
            ([2, 1], "1|2", "ArrayOfTTqVrexCleMatiere", False),
            ([1], "1|2", "ArrayOfTTqVrexCleMatiere", False),
            ({"item": ["1", "2"]}, "1|2", "ArrayOfTTqVrexCleMatiere", True),
            (None, "", "ArrayOfstring", True),
            ([""], "", "ArrayOfstring", True),  # one empty item reads as none
            (["a"], "", "ArrayOfstring", False),
            (True, "true", "boolean", True),
            ("false", "true", "boolean", False),
            (0.5, "0.5", "TTqVrexDuree", True),
            (0.25, "0.5", "TTqVrexDuree", False),
            ("2026-03-02T09:30:00Z", "2026-03-02T10:30:00+01:00", "dateTime", True),
            ("2026-03-02T09:30:00.000Z", "2026-03-02T10:30:00+00:00", "dateTime", False),
            ("2026-09-01T00:00:00.000Z", "2026-09-01", "date", True),
            ({"return": {"attributes": {}, "$value": "x"}, "APonderationCreee": False}, "x", "string", True),
            ({"attributes": {"xsi:type": "xsd:string"}}, "", "string", True),
            (None, "x", "string", False),
            ("mcPlaceFixe", "mcPlaceFixe", "TTqVrexPlacementSeances", True),
            ("x", "x ", "string", False),
        ]
        for v, attendu, type_, egaux in cas:
            with self.subTest(v=v, attendu=attendu, type_=type_):
                self.assertEqual(r.egal(v, attendu, type_, types), egaux)
        # Trimmed only for a client that trims.
        self.assertTrue(r.egal("0 %", "  0 %", "string", types, rogner=True))
        self.assertFalse(r.egal("1 %", "  0 %", "string", types, rogner=True))

    def test_articles_resolved_as_the_runner_does(self):
        self.assertEqual(r.resoudre_texte("Clé @maths, @? et @maths_2.", {"maths": 7, "maths_2": 9}),
                         "Clé 7, @? et 9.")

    def test_arguments_typed_after_the_catalogue(self):
        types = r.Types(CATALOGUE)
        operation = types.operations[("Matieres", "LibellesTableauDeMatieres")]
        cas = {"arguments": [["ATableau", "unsignedInt[]", "@maths|3"]]}
        self.assertEqual(r.arguments(cas, operation, types, {"maths": 7}), [("ATableau", [7, 3])])
        cas = {"arguments": [["ATableau", "unsignedInt[]", ""]]}
        self.assertEqual(r.arguments(cas, operation, types, {}), [("ATableau", [])])


if __name__ == "__main__":
    with open(sys.argv.pop(1), encoding="utf-8") as f:
        CATALOGUE = json.load(f)
    unittest.main()

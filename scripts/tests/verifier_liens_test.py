#!/usr/bin/env python3
"""Checks of scripts/verifier_liens.py on small checkouts."""
import os
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, ".."))
import verifier_liens as v  # noqa: E402


class Documents(unittest.TestCase):
    def verifier(self, readme, docs=None):
        """The faults found in a checkout holding base/core/objet.h, tools/ and the given documents."""
        with tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR")) as d:
            os.makedirs(os.path.join(d, "base", "core"))
            os.makedirs(os.path.join(d, "tools"))
            os.makedirs(os.path.join(d, "docs"))
            os.makedirs(os.path.join(d, "build", "bench"))
            open(os.path.join(d, "base", "core", "objet.h"), "w").close()
            with open(os.path.join(d, "README.md"), "w") as f:
                f.write(readme)
            for nom, texte in (docs or {}).items():
                with open(os.path.join(d, "docs", nom), "w") as f:
                    f.write(texte)
            return v.verifier(d)

    def test_names_that_exist_pass(self):
        self.assertEqual(self.verifier(
            "# Start it\n\nSee [the layers](docs/architecture.md#the-stack-of-tq_base) and "
            "`base/core/objet.h` in `base/core/`.\n",
            {"architecture.md": "## The stack of `tq_base`\n\nBack to [the README](../README.md#start-it), "
                                "[above](#the-stack-of-tq_base), the [site](https://example.org).\n"}), [])

    def test_what_is_not_a_path_is_not_checked(self):
        cas = [
            "`build/bench/tq_model_bench`",          # build output, not in the checkout
            "`bench/<name>_bench.cpp`",                # a placeholder
            "`fuzz/corpus/*`",                         # a glob
            "`/var/lib/tavernoquilix/registre.xml`",   # a system path
            "`${XDG_DATA_HOME:-~/.local/share}/x/`",   # a shell expression
            "`settings/wz_stream.h`",                  # relative to a library's folder
            "`tools/x.sh --port 8080`",                # a command
            "`CheminEssai(\"a/b\")`",                  # code
            "`Dossier_HTML/`",
            "`[text](absent.md)`",                     # a link written as code
        ]
        for texte in cas:
            with self.subTest(texte=texte):
                self.assertEqual(self.verifier(texte + "\n"), [])

    def test_fenced_blocks_are_not_read(self):
        self.assertEqual(self.verifier("```\n`base/absent.h` [x](absent.md)\n```\n"), [])

    def test_missing_names_are_reported_with_their_line(self):
        fautes = self.verifier("Title\n\nSee [the model](docs/model.md) and `base/core/absent.h`.\n",
                               {"a.md": "`base/core/objet.h/`\n[up](../NOTES.md)\n`tools/`\n"
                                        "[start](../README.md#start) [here](#nowhere)\n```\n# Not a heading\n```\n"
                                        "[fenced](#not-a-heading)\n"})
        self.assertEqual(fautes, [
            "README.md:3: link to docs/model.md, which does not exist",
            "README.md:3: `base/core/absent.h` names nothing in the checkout",
            "docs/a.md:1: `base/core/objet.h/` names no folder of the checkout",
            "docs/a.md:2: link to ../NOTES.md, which does not exist",
            "docs/a.md:4: link to ../README.md#start, a heading that does not exist",
            "docs/a.md:4: link to #nowhere, a heading that does not exist",
            "docs/a.md:8: link to #not-a-heading, a heading that does not exist",
        ])

    def test_the_projects_documents_pass(self):
        self.assertEqual(v.verifier(os.path.join(ICI, "..", "..")), [])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Self-tests of the layering checks on small trees that break their rules on purpose."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402
import check_seams  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")


class CheckLayeringTest(unittest.TestCase):
    def setUp(self):
        self.libraries = check_layering.load_manifest(os.path.join(FIXTURE, "manifest.json"))

    def test_usable_libraries_follow_public_links_only(self):
        cases = [
            ("fix_low", {"fix_low"}),
            ("fix_mid", {"fix_mid", "fix_low", "fix_hidden"}),
            # mid passes low on; hidden is mid's private link.
            ("fix_high", {"fix_high", "fix_mid", "fix_low"}),
        ]
        for name, expected in cases:
            with self.subTest(name):
                self.assertEqual(check_layering.usable(self.libraries, name), expected)

    def test_finds_each_include_that_breaks_the_rule(self):
        problems = check_layering.check(FIXTURE, self.libraries)
        self.assertEqual(problems, [
            ("high/High.cpp", 5, "fix_high", "hidden/Hidden.h", "fix_hidden"),
            ("high/High.cpp", 6, "fix_high", "low/sub/Deep.h", None),
            ("low/Low.h", 5, "fix_low", "high/High.h", "fix_high"),
        ])

    def test_the_check_fails_and_names_the_upward_include(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            result = check_layering.main(
                ["--manifest", os.path.join(FIXTURE, "manifest.json"), "--root", FIXTURE])
        self.assertEqual(result, 1)
        self.assertIn('low/Low.h:5: fix_low includes "high/High.h" of fix_high, which it does '
                      'not link', out.getvalue())
        self.assertIn('high/High.cpp:6: fix_high includes "low/sub/Deep.h", which no library '
                      'owns', out.getvalue())


class CheckSeamsTest(unittest.TestCase):
    def test_a_seam_without_a_row_and_a_row_without_a_seam_fail(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "low"))
            os.makedirs(os.path.join(root, "app"))
            with open(os.path.join(root, "low", "IFoo.h"), "w") as header:
                header.write("// template <> IQuiet& TRegistry<IQuiet>::Headless();\n"
                             "template <> IFoo& TRegistry<IFoo>::Headless();\n"
                             "template <> const IBar& TRegistry<const IBar>::Headless();\n")
            with open(os.path.join(root, "app", "CStartupServices.cpp"), "w") as table:
                table.write('        {"IFoo", "CFoo (app)", ...},\n'
                            '        {"IGone", nullptr, ...},\n')
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                result = check_seams.main(["--root", root])
            self.assertEqual(result, 1)
            self.assertEqual(out.getvalue().splitlines(), [
                "low/IFoo.h: seam IBar has no row in app/CStartupServices.cpp",
                "app/CStartupServices.cpp: row IGone names no seam",
            ])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Self-tests of the layering checks on small trees that break their rules on purpose."""

import contextlib
import io
import json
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
        self.rules = check_layering.load_rules(os.path.join(FIXTURE, "rules.json"))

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
            # The program reads its own file alone, not its tool's beside it, and reaches the
            # tool's header by its bare name; the tool keeps its hidden link to itself.
            ("prog/main.cpp", 5, "fix_prog", "hidden/Hidden.h", "fix_hidden"),
        ])

    def test_finds_each_link_the_rules_forbid_with_its_chain(self):
        never_hidden = "programs keep off the hidden library"
        below = "high keeps to the layers below it"
        no_program = "nothing links a program's code"
        self.assertEqual(check_layering.check_rules(self.libraries, self.rules), [
            # A private link still ends up in the program.
            ("fix_high", "fix_hidden", ("fix_high", "fix_mid", "fix_hidden"), below),
            ("fix_loop_a", "fix_tool", ("fix_loop_a", "fix_tool"), no_program),
            ("fix_loop_b", "fix_tool", ("fix_loop_b", "fix_loop_a", "fix_tool"), no_program),
            # The shortest chain is named; the program's own tool is excepted from the third.
            ("fix_prog", "fix_hidden", ("fix_prog", "fix_tool", "fix_hidden"), never_hidden),
            ("fix_tool", "fix_hidden", ("fix_tool", "fix_hidden"), never_hidden),
        ])

    def test_finds_links_that_run_in_a_cycle(self):
        self.assertEqual(check_layering.cycles(self.libraries), [("fix_loop_a", "fix_loop_b")])

    def test_a_long_chain_of_links_is_no_cycle(self):
        chain = {"lib%04d" % i: {"folders": ["f%d" % i], "interface": [],
                                 "links": ["lib%04d" % (i + 1)] if i < 4999 else []}
                 for i in range(5000)}
        self.assertEqual(check_layering.cycles(chain), [])
        chain["lib4999"]["links"] = ["lib0000"]
        self.assertEqual(len(check_layering.cycles(chain)), 1)

    def test_warns_of_links_whose_headers_are_never_included(self):
        self.assertEqual(check_layering.unincluded_links(FIXTURE, self.libraries),
                         [("fix_prog", "fix_high")])

    def test_a_rule_needs_one_of_only_and_never(self):
        for rule in ({"from": ["a"], "why": "x"},
                     {"from": ["a"], "only": ["a"], "never": ["b"], "why": "x"}):
            with self.subTest(rule), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "rules.json")
                with open(path, "w") as handle:
                    json.dump({"rules": [rule]}, handle)
                with self.assertRaises(ValueError):
                    check_layering.load_rules(path)

    def test_the_project_rules_name_folders_that_exist(self):
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        rules, folder_rules = check_layering.load_rule_lists(check_layering.DEFAULT_RULES)
        for rule in rules + folder_rules:
            for key in ("from", "except", "only", "never"):
                for folder in rule.get(key, []):
                    if folder.endswith("/*"):
                        folder = folder[:-2]
                    with self.subTest(rule=rule["why"], folder=folder):
                        self.assertTrue(folder == "*" or
                                        os.path.isdir(os.path.join(root, folder)))

    def test_folder_rules_hold_each_include_of_a_folder_to_its_floor(self):
        rules = [
            {"from": ["model/looks"], "never": ["model/tree", "ui/*"], "why": "looks low"},
            {"from": ["model"], "only": ["model", "model/props", "platform/*"],
             "why": "root keeps to its floor"},
        ]
        cases = [
            # (file, included header, why it breaks or None)
            ("model/looks/L.cpp", "model/tree/T.h", "looks low"),
            ("model/looks/L.cpp", "model/props/P.h", None),
            # "ui/*" is ui and every folder below it.
            ("model/looks/L.cpp", "ui/U.h", "looks low"),
            ("model/looks/L.cpp", "ui/sub/U.h", "looks low"),
            ("model/looks/L.cpp", "uix/U.h", None),
            # A folder rule's own folder is that folder alone: the root's rule leaves its
            # subfolders' files to their own rules.
            ("model/R.cpp", "model/tree/T.h", "root keeps to its floor"),
            ("model/R.cpp", "model/props/P.h", None),
            ("model/R.cpp", "platform/window/W.h", None),
            ("model/tree/T.cpp", "model/library/B.h", None),
        ]
        for relative, included, why in cases:
            with self.subTest(relative=relative, included=included):
                found = [(relative, 7, "lib", included, "lib")]
                expected = [(relative, 7, included, why)] if why else []
                self.assertEqual(check_layering.check_folder_rules(found, rules), expected)

    def test_the_project_rules_keep_the_frame_below_the_application(self):
        # The application's rule excepts its own folder and those below it, so the frame,
        # a library in a folder of the application's, needs a rule of its own.
        rules = check_layering.load_rules(check_layering.DEFAULT_RULES)
        cases = [
            ("the application links the frame", "sorvik_app", "sorvik_app_frame", []),
            ("the frame links the application", "sorvik_app_frame", "sorvik_app",
             [("sorvik_app_frame", "sorvik_app")]),
        ]
        for name, linking, linked, expected in cases:
            with self.subTest(name):
                libraries = {
                    "sorvik_app": {"folders": ["app"], "links": [], "interface": []},
                    "sorvik_app_frame": {"folders": ["app/frame"], "links": [],
                                         "interface": []},
                }
                libraries[linking]["links"].append(linked)
                problems = check_layering.check_rules(libraries, rules)
                self.assertEqual([(problem[0], problem[1]) for problem in problems], expected)

    def test_the_check_fails_and_names_the_upward_include(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            result = check_layering.main(
                ["--manifest", os.path.join(FIXTURE, "manifest.json"), "--root", FIXTURE,
                 "--rules", os.path.join(FIXTURE, "rules.json")])
        self.assertEqual(result, 1)
        self.assertIn('low/Low.h:5: fix_low includes "high/High.h" of fix_high, which it does '
                      'not link', out.getvalue())
        self.assertIn('high/High.cpp:6: fix_high includes "low/sub/Deep.h", which no library '
                      'owns', out.getvalue())
        self.assertIn("fix_prog links fix_hidden (fix_prog -> fix_tool -> fix_hidden): programs "
                      "keep off the hidden library", out.getvalue())
        self.assertIn("the links of fix_loop_a, fix_loop_b run in a cycle", out.getvalue())
        self.assertIn('high/High.cpp:6: includes "low/sub/Deep.h": high keeps off low\'s inner '
                      'floor', out.getvalue())
        self.assertIn("warning: fix_prog links fix_high but includes none of its headers",
                      out.getvalue())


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

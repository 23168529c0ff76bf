#!/usr/bin/env python3
"""Self-tests of the test-habit check on small trees that break each habit on purpose."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_test_habits  # noqa: E402

CLEAN = """\
#include "tests/platform/TempFolder.h"
TEST(CleanTest, UsesTheSharedHabits)
{
    const TempFolder folder("clean");
    PumpUntil([&] { return shown; });
    // Pump(); in a comment is no call.
    CScriptedUiService ui;
}
"""


class CheckTestHabitsTest(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        base = {"tests/platform/TempFolder.h":
                "std::filesystem::temp_directory_path() / (what + \"-XXXXXX\");\n",
                "tests/clean/CleanTest.cpp": CLEAN}
        base.update(files)
        for name, text in base.items():
            path = os.path.join(folder.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
        return folder.name

    def test_a_clean_tree_passes(self):
        self.assertEqual(check_test_habits.check(self.tree({}), set()), [])

    def test_each_broken_habit_is_found(self):
        cases = [
            ("a folder below the temporary folder",
             "auto f = std::filesystem::temp_directory_path() / \"mine\";\n", "own-temp-folder"),
            ("the test framework's folder", "auto f = ::testing::TempDir() + \"x\";\n",
             "own-temp-folder"),
            ("a folder made by hand", "mkdtemp(pattern.data());\n", "own-temp-folder"),
            ("a bare pump", "    Pump();\n", "bare-pump"),
            ("a bare settle", "        Settle();\n", "bare-pump"),
            ("a local settle", "static void Settle()\n{\n}\n", "bare-pump"),
            ("an answering box fake", "class CMyAnswers : public IUiService\n{\n};\n", "new-fake"),
            ("a view host fake", "    struct CHost : IProjViewHost\n    {\n    };\n", "new-fake"),
            ("a fake among other bases",
             "class CHost : public IUndoHost, public IUiService\n{\n};\n", "new-fake"),
        ]
        for what, text, rule in cases:
            with self.subTest(what):
                root = self.tree({"tests/some/SomeTest.cpp": text})
                messages = check_test_habits.check(root, set())
                self.assertEqual(len(messages), 1, messages)
                self.assertTrue(messages[0].startswith("tests/some/SomeTest.cpp:"), messages)
                self.assertIn(check_test_habits.RULES[rule][1], messages[0])

    def test_a_listed_file_passes_until_it_is_mended(self):
        root = self.tree({"tests/some/SomeTest.cpp": "    Pump();\n"})
        known = {("bare-pump", "tests/some/SomeTest.cpp")}
        self.assertEqual(check_test_habits.check(root, known), [])
        mended = self.tree({"tests/some/SomeTest.cpp": CLEAN})
        messages = check_test_habits.check(mended, known)
        self.assertEqual(len(messages), 1, messages)
        self.assertIn("remove its line", messages[0])

    def test_the_list_excuses_only_its_own_rule(self):
        root = self.tree({"tests/some/SomeTest.cpp": "    Pump();\nmkdtemp(p);\n"})
        messages = check_test_habits.check(root, {("bare-pump", "tests/some/SomeTest.cpp")})
        self.assertEqual(len(messages), 1, messages)
        self.assertIn("TempFolder", messages[0])

    def test_the_shared_folder_may_make_its_folder(self):
        root = self.tree({})
        self.assertEqual(check_test_habits.violations(root), [])


if __name__ == "__main__":
    unittest.main()

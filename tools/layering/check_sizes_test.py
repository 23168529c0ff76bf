#!/usr/bin/env python3
"""Self-tests of the size check on small trees that break its limits on purpose."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_sizes  # noqa: E402


def body(lines):
    """A function body of exactly `lines` lines, the braces' lines included."""
    return "{\n" + "    x();\n" * (lines - 2) + "}\n"


class LongFunctionsTest(unittest.TestCase):
    def test_measures_each_kind_of_function_head(self):
        cases = [
            ("free function", "int f(int a)\n" + body(5), [("f", 5)]),
            ("member", "void CFoo::Bar() const\n" + body(6), [("CFoo::Bar", 6)]),
            ("template", "template <class T> void g(T t)\n" + body(5), [("g", 5)]),
            ("inline in a class",
             "class CFoo : public CBar\n{\npublic:\n    void Run()\n    " + body(5) + "};\n",
             [("Run", 5)]),
            ("inside a namespace", "namespace\n{\nvoid h()\n" + body(5) + "} // namespace\n",
             [("h", 5)]),
            ("constructor with braced members",
             "CFoo::CFoo() : m_a{1}, m_b(2)\n" + body(5), [("CFoo::CFoo", 5)]),
            ("after a declaration macro",
             "IMPLEMENT_SERIAL(CFoo, CObject, 1)\n\nvoid CFoo::Serialize(CArchive& ar)\n"
             + body(5), [("CFoo::Serialize", 5)]),
            ("operator", "bool operator==(const A& a, const A& b)\n" + body(5),
             [("operator==", 5)]),
            ("short one", "void f()\n" + body(4), []),
            ("an initialiser is no function",
             "constexpr int kTable[] = {\n" + "    1,\n" * 8 + "};\n", []),
            ("a struct is looked into, not measured",
             "struct TRow\n{\n" + "    int a;\n" * 8 + "};\n", []),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(check_sizes.long_functions(text, 4), expected)

    def test_lambdas_and_literals_belong_to_their_function(self):
        text = textwrap.dedent("""\
            void f()
            {
                auto g = [] { return '}'; };
                const char* s = "{{{ // }";
                /* } */ // {
                x();
            }
            void k()
            {
            }
            """)
        self.assertEqual(check_sizes.long_functions(text, 4), [("f", 6)])


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.allow = os.path.join(self.root, "allow.txt")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as handle:
            handle.write(text)

    def run_check(self, allow_text, central=(), file_limit=6):
        with open(self.allow, "w", encoding="utf-8") as handle:
            handle.write(allow_text)
        return check_sizes.check(self.root, self.allow, file_limit=file_limit, function_limit=4,
                                 central=list(central))

    def test_central_classes_count_all_their_files(self):
        self.write("doc/CDoc.h", "a\n" * 3)
        self.write("app/CApp.cpp", "a\n" * 3)
        self.write("app/CAppMore.cpp", "a\n" * 3)
        central = [("CDoc", ["doc/CDoc.h"], 3, "keep it small"),
                   ("CApp", ["app/CApp*.cpp"], 5, "keep it small")]
        self.assertEqual(self.run_check("", central), [
            "CApp: 6 lines, more than 5 (keep it small): app/CApp.cpp, app/CAppMore.cpp"])

    def test_a_listed_central_class_may_only_shrink_to_its_limit(self):
        self.write("doc/CDoc.h", "a\n" * 3)
        self.write("app/CApp.cpp", "a\n" * 6)
        self.write("view/CView.h", "a\n" * 5)
        central = [("CDoc", ["doc/CDoc.h"], 3, "small"), ("CApp", ["app/CApp*.cpp"], 5, "small"),
                   ("CView", ["view/CView.h"], 4, "small")]
        problems = self.run_check("class CDoc 4\nclass CApp 5\nclass CView 5\nclass CGone 9\n",
                                  central)
        self.assertEqual(sorted(problems), [
            "CApp: 6 lines, grew beyond the 5 it is allowed on its way to 5 (small): app/CApp.cpp",
            "CDoc: 3 lines, within the limit of 3: take it off the list",
            "CGone: listed but no such central class: take it off the list",
        ])

    def test_the_document_header_and_application_object_are_held_at_their_limits(self):
        # The program's own table: one line over either limit fails, the limit itself passes.
        doc_limit = check_sizes.DOC_HEADER_LIMIT
        app_limit = check_sizes.APP_OBJECT_LIMIT
        self.assertEqual((doc_limit, app_limit), (700, 1800))
        for extra, failing in ((0, []), (1, ["CAppObj", "CSorvikDoc.h"])):
            with self.subTest(extra=extra):
                self.write("document/CSorvikDoc.h", "x\n" * (doc_limit + extra))
                self.write("app/CAppObj.h", "x\n" * 800)
                self.write("app/CAppObjFrame.cpp", "x\n" * (app_limit - 800 + extra))
                problems = self.run_check("", check_sizes.CENTRAL, file_limit=2000)
                self.assertEqual(sorted(p.split(":")[0] for p in problems), failing)
                if failing:
                    self.assertIn("CSorvikDoc.h: %d lines, more than %d" % (doc_limit + 1,
                                                                            doc_limit),
                                  "\n".join(problems))
                    self.assertIn("app/CAppObj.h, app/CAppObjFrame.cpp", "\n".join(problems))

    def test_long_files_fail_unless_listed_at_their_size(self):
        self.write("a/Long.cpp", "x\n" * 9)
        self.write("a/Listed.cpp", "x\n" * 8)
        self.write("a/Grown.cpp", "x\n" * 9)
        self.write("a/Split.cpp", "x\n" * 5)
        self.write("tests/Huge.cpp", "x\n" * 99)
        problems = self.run_check(
            "# comment\nfile a/Listed.cpp 8\nfile a/Grown.cpp 8\nfile a/Split.cpp 7\n"
            "file a/Gone.cpp 9\n")
        self.assertEqual(sorted(problems), [
            "a/Gone.cpp: listed but no such file: take it off the list",
            "a/Grown.cpp: 9 lines, grew beyond the 8 it is allowed",
            "a/Long.cpp: 9 lines, more than 6: split it by concern",
            "a/Split.cpp: 5 lines, within the limit of 6: take it off the list",
        ])

    def test_long_functions_fail_unless_listed_at_their_size(self):
        self.write("a/F.cpp", "void Long()\n" + body(5) + "void Listed()\n" + body(5)
                   + "void Grown()\n" + body(6) + "void Short()\n" + body(3))
        problems = self.run_check("function a/F.cpp Listed 5\nfunction a/F.cpp Grown 5\n"
                                  "function a/F.cpp Short 5\nfunction a/No.cpp X 5\n",
                                  file_limit=100)
        self.assertEqual(sorted(problems), [
            "a/F.cpp: Grown: 6 lines, grew beyond the 5 it is allowed",
            "a/F.cpp: Long: 5 lines, more than 4: give its steps names",
            "a/F.cpp: Short: within the limit of 4 lines or gone: take it off the list",
            "a/No.cpp: X: listed but no such file: take it off the list",
        ])

    def test_a_malformed_entry_is_named(self):
        problems = self.run_check("file a/X.cpp many\n")
        self.assertEqual(len(problems), 1)
        self.assertIn("not an entry", problems[0])


if __name__ == "__main__":
    unittest.main()

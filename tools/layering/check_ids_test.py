#!/usr/bin/env python3
"""Self-tests of the id check on small trees that give numbers second names on purpose."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_ids  # noqa: E402

COMMANDS = """\
inline constexpr UINT ID_EDIT_DELETE = 32788;
inline constexpr UINT ID_VIEW_PAN = 32905;
"""
FRAMEWORK = """\
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
"""
HINTS = """\
inline constexpr std::uint64_t kHintTreeChanged = 0x400;
inline constexpr std::uint64_t kHintNodeDeleted = 1ull << 35;
inline constexpr std::uint64_t kHintBoth = kHintTreeChanged | kHintNodeDeleted;
"""


class CheckIdsTest(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        base = {"foundation/CommandIds.h": COMMANDS,
                "platform/window/FrameworkCommandIds.h": FRAMEWORK,
                "foundation/UpdateHints.h": HINTS}
        base.update(files)
        for name, text in base.items():
            path = os.path.join(folder.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
        return folder.name

    def test_a_clean_tree_passes(self):
        root = self.tree({"views/View.cpp": "constexpr int kMargin = 4;\n"})
        self.assertEqual(check_ids.check(root), [])

    def test_each_second_name_is_found(self):
        cases = [
            ("two names in the command header",
             {"foundation/CommandIds.h": COMMANDS + "inline constexpr UINT ID_PAN = 32905;\n"},
             "foundation/CommandIds.h:3: ID_PAN is 0x8089, already named ID_VIEW_PAN"),
            ("an alias in the command header",
             {"foundation/CommandIds.h": COMMANDS + "inline constexpr UINT ID_DEL = ID_EDIT_DELETE;\n"},
             "foundation/CommandIds.h:3: ID_DEL is 0x8014, already named ID_EDIT_DELETE"),
            ("one number in both headers",
             {"foundation/CommandIds.h": COMMANDS + "inline constexpr UINT ID_COPY = 57634;\n"},
             "foundation/CommandIds.h:3: ID_COPY is 0xe122, already named ID_EDIT_COPY"),
            ("two names for one hint bit",
             {"foundation/UpdateHints.h": HINTS +
              "inline constexpr std::uint64_t kHintGone = 0x800000000;\n"},
             "foundation/UpdateHints.h:4: kHintGone is 0x800000000, already named "
             "kHintNodeDeleted"),
            ("a local constant by the number",
             {"views/View.cpp": "constexpr UINT kPanCommand = 32905;\n"},
             "views/View.cpp:1: kPanCommand is 32905, the command ID_VIEW_PAN"),
            ("a test's constant by the number, whatever its name",
             {"tests/document/DocTest.cpp": "constexpr UINT kDelete = 32788;\n"},
             "tests/document/DocTest.cpp:1: kDelete is 32788, the command ID_EDIT_DELETE"),
            ("a class constant by the framework's number",
             {"document/Doc.h": "    static constexpr unsigned int kCopyId = 57634;\n"},
             "document/Doc.h:1: kCopyId is 57634, the command ID_EDIT_COPY"),
            ("a local alias",
             {"views/View.cpp": "constexpr UINT kDeleteId = ID_EDIT_DELETE;\n"},
             "views/View.cpp:1: kDeleteId is another name for ID_EDIT_DELETE"),
            ("a command the headers lack",
             {"app/Frame.cpp": "constexpr UINT kCmdHide = 32900;\n"},
             "app/Frame.cpp:1: kCmdHide is the command number 32900 outside the command-id "
             "headers"),
            ("a hint by its number",
             {"solver/Data.h": "    static constexpr std::uint64_t kHintObjects = 0x400;\n"},
             "solver/Data.h:1: kHintObjects is the number 0x400; use the hint names"),
            ("a listener's mask by its number",
             {"views/View.cpp": "constexpr std::uint64_t kRefreshHints = 0x1ACC0;\n"},
             "views/View.cpp:1: kRefreshHints is the number 0x1acc0; use the hint names"),
            ("a hint bit by a shift",
             {"grid/Grid.h": "    static constexpr std::uint64_t kHintStale = 1ull << 36;\n"},
             "grid/Grid.h:1: kHintStale is the number 0x1000000000; use the hint names"),
        ]
        for title, files, expected in cases:
            with self.subTest(title):
                self.assertEqual(check_ids.check(self.tree(files)), [expected])

    def test_numbers_with_other_meanings_pass(self):
        root = self.tree({
            # The top bit of a 16-bit field is no command; nor is a byte count.
            "platform/Archive.cpp": "constexpr WORD kClassTag = 32768;\n",
            "document/File.cpp": "constexpr std::uint64_t kMaxBytes = 32905;\n",
            # Windows that take a command's number, and a message.
            "app/frame/Docking.h": "inline constexpr UINT kToolBarMainId = 59392;\n",
            "app/frame/Frame.h": "inline constexpr UINT WM_SOLVER_ENDED = 32905;\n",
            # A dialog numbers its own controls; the viewer numbers its own commands.
            "dialogs/Dlg.h": "    static constexpr int IDC_APPLY_COMMAND = 10017;\n",
            "viewer/app/Settings.h": "inline constexpr UINT kStreamlineCommand = 32905;\n",
            # A count beside the hints, and combinations of hint names.
            "document/Doc.h": "    static constexpr int kMaxHintLevels = 64;\n"
                              "constexpr std::uint64_t kMask = kHintTreeChanged | kHintBoth;\n",
        })
        self.assertEqual(check_ids.check(root), [])


if __name__ == "__main__":
    unittest.main()

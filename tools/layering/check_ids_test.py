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
VIEWER = """\
inline constexpr unsigned int kCreateSectionCommand = 33035;
inline constexpr unsigned int kZoomModeCommand = 33082;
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
                "viewer/commands/ViewerCommandIds.h": VIEWER,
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
            ("two names in the viewer's header",
             {"viewer/commands/ViewerCommandIds.h":
              VIEWER + "inline constexpr unsigned int kNewSectionCommand = 33035;\n"},
             "viewer/commands/ViewerCommandIds.h:3: kNewSectionCommand is 0x810b, already named "
             "kCreateSectionCommand"),
            ("the viewer's header naming a framework command again",
             {"viewer/commands/ViewerCommandIds.h":
              VIEWER + "inline constexpr unsigned int kCopyCommand = 0xE122;\n"},
             "viewer/commands/ViewerCommandIds.h:3: kCopyCommand is 0xe122, already named "
             "ID_EDIT_COPY"),
            ("a viewer window's constant by the viewer's number",
             {"programs/quenvale/Frame.cpp": "constexpr UINT kCreateSection = 33035;\n"},
             "programs/quenvale/Frame.cpp:1: kCreateSection is 33035, the command "
             "kCreateSectionCommand"),
            ("a viewer test's constant by the number",
             {"tests/programs/quenvale/SectionTest.cpp": "constexpr UINT kSection = 33035;\n"},
             "tests/programs/quenvale/SectionTest.cpp:1: kSection is 33035, the command "
             "kCreateSectionCommand"),
            ("a viewer enumerator by the number",
             {"viewer/views/scene3d/Scene.h": "    enum ECommand : UINT\n    {\n"
                                                "        kZoomMode = 33082,\n    };\n"},
             "viewer/views/scene3d/Scene.h:3: kZoomMode is 33082, the command kZoomModeCommand"),
            ("a viewer enumerator by the framework's number",
             {"viewer/dialogs/Dlg.h": "    enum\n    {\n        kHelp = 0xE122\n    };\n"},
             "viewer/dialogs/Dlg.h:3: kHelp is 57634, the command ID_EDIT_COPY"),
            ("a viewer alias",
             {"viewer/views/objman/Tree.h": "    static constexpr UINT kZoom = kZoomModeCommand;\n"},
             "viewer/views/objman/Tree.h:1: kZoom is another name for kZoomModeCommand"),
            ("a viewer command the header lacks",
             {"viewer/mainframe/Bar.h": "    static constexpr UINT kAviCommand = 33009;\n"},
             "viewer/mainframe/Bar.h:1: kAviCommand is the command number 33009 outside the "
             "command-id headers"),
            ("the modeller's command named in the viewer",
             {"viewer/document/Doc.h": "    static constexpr UINT kPanCmd = ID_VIEW_PAN;\n"},
             "viewer/document/Doc.h:1: kPanCmd names the modeller's command ID_VIEW_PAN; the "
             "viewer numbers its own"),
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
            # A dialog numbers its own controls; each program numbers its own commands, so
            # a number is one command in the modeller and another, or none, in the viewer.
            "dialogs/Dlg.h": "    static constexpr int IDC_APPLY_COMMAND = 10017;\n",
            "viewer/settings/Settings.h": "inline constexpr int kSliderRange = 32905;\n",
            "views/View.cpp": "constexpr int kCreateSectionTimer = 33035;\n",
            "viewer/views/View.h": "    enum { kSectionMode = 32905 };\n"
                                   "    enum EParts { kFirstPart = 1, kLastPart = 33082 - 1 };\n",
            # A count beside the hints, and combinations of hint names.
            "document/Doc.h": "    static constexpr int kMaxHintLevels = 64;\n"
                              "constexpr std::uint64_t kMask = kHintTreeChanged | kHintBoth;\n",
        })
        self.assertEqual(check_ids.check(root), [])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Checks that every command id of both programs and every update-hint bit of the modeller has
one name.

Menus, toolbars, accelerators, the usage counts and the handlers meet on a command's number;
a second name for that number (a local constant in a view, a test's own table) drifts from the
first without anyone noticing, and a listener that tests a hint bit by another name than its
sender's hears nothing the day one of them changes. So:

- in the command-id headers, each number has one name;
- in the hint header, each single bit has one name;
- elsewhere, no constant or enumerator names a command id by its number, or by another name
  for it, and no constant with "Hint" in its name is written as a number.

The viewer is a program of its own with its own command numbers: its folders (and their tests)
are held to its header and the framework's, the modeller's to the modeller's and the
framework's. A number may mean one command in each program.

    check_ids.py --root .
"""

import argparse
import os
import re
import sys

FRAMEWORK_HEADER = "platform/window/FrameworkCommandIds.h"
COMMAND_HEADERS = ("foundation/CommandIds.h", FRAMEWORK_HEADER)
VIEWER_COMMAND_HEADERS = ("viewer/commands/ViewerCommandIds.h", FRAMEWORK_HEADER)
HINT_HEADER = "foundation/UpdateHints.h"
# The viewer's folders, numbered by its own header.
VIEWER_FOLDERS = ("viewer", "tests/viewer", "programs/quenvale", "tests/programs/quenvale")
# The checker's own trees break the rules.
SKIPPED = ("build", ".git", "tools", "external", "tests/fuzz/corpus")
# Numbers that mean something else where these names use them: the frame's bar and pane
# windows take the framework's numbers of the commands that show them, and the first
# application message happens to fall among the commands.
OTHER_MEANINGS = {
    "WM_SOLVER_ENDED": "a window message",
    "kToolBarMainId": "the main toolbar's window",
    "IDC_TOOLBAR": "a dialog's toolbar window",
    "kBarId": "the status bar's window",
    "kStripId": "a tool window's strip, numbered as the main toolbar",
    "kClientId": "the first pane window",
    "kPaneId": "the first pane window",
}
# The lowest command number: below it the numbers are a dialog's own controls, strings and
# pictures, which each dialog numbers for itself.
FIRST_COMMAND = 32768

CONSTANT = re.compile(
    r"^\s*(?:inline\s+|static\s+)*(?:constexpr|const)\s+(?P<type>[\w:]+(?:\s+[\w:]+)*?)\s+"
    r"(?P<name>\w+)\s*=\s*(?P<value>0[xX][0-9A-Fa-f]+|\d+|1ull\s*<<\s*\d+|[A-Za-z_]\w*)"
    r"\s*[uUlL]*\s*;")
# An enumerator written as a number: enums of command ids are second names as much as constants.
ENUMERATOR = re.compile(
    r"^\s*(?P<name>k[A-Z]\w*|ID_\w+)\s*=\s*(?P<value>0[xX][0-9A-Fa-f]+|\d+)\s*,?\s*(?://.*)?$")
COMMAND_LIKE = re.compile(r"^ID_|Cmd|Command")


def number(text):
    """The literal's value, or None when the text is a name."""
    text = text.strip()
    shift = re.match(r"1ull\s*<<\s*(\d+)$", text)
    if shift:
        return 1 << int(shift.group(1))
    if re.match(r"^(0[xX][0-9A-Fa-f]+|\d+)$", text):
        return int(text, 0)
    return None


def constants(path, enumerators=False):
    """(line, type, name, value text) of each constant defined by a number or one name, and
    with `enumerators` of each enumerator written as a number (its type is "enum")."""
    found = []
    with open(path, encoding="utf-8", errors="replace") as handle:
        for line_number, line in enumerate(handle, 1):
            match = CONSTANT.match(line)
            if match:
                found.append((line_number, match.group("type"), match.group("name"),
                              match.group("value")))
                continue
            match = ENUMERATOR.match(line) if enumerators else None
            if match:
                found.append((line_number, "enum", match.group("name"), match.group("value")))
    return found


def in_viewer(relative):
    return any(relative == folder or relative.startswith(folder + "/")
               for folder in VIEWER_FOLDERS)


def sources(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root).replace(os.sep, "/")
        if relative != "." and (relative in SKIPPED or relative.split("/")[0] in SKIPPED):
            subfolders[:] = []
            continue
        subfolders.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def two_names(headers, wanted, root):
    """Problems where one number has two names across the headers; {name: value} of the rest."""
    problems = []
    by_value = {}
    names = {}
    for header in headers:
        for line, _, name, text in constants(os.path.join(root, header)):
            value = number(text)
            if value is None:
                value = names.get(text)
                if value is None:
                    continue
            if not wanted(value):
                continue
            if value in by_value:
                problems.append("%s:%d: %s is %#x, already named %s" %
                                (header, line, name, value, by_value[value]))
            else:
                by_value[value] = name
                names[name] = value
    return problems, names


def check(root):
    # The framework's numbers first: each program's header builds on them.
    problems, commands = two_names(COMMAND_HEADERS[::-1], lambda value: True, root)
    command_names = {value: name for name, value in commands.items()}
    viewer_problems, viewer_commands = two_names(VIEWER_COMMAND_HEADERS[::-1],
                                                 lambda value: True, root)
    # The framework header's own problems are reported once.
    problems += [problem for problem in viewer_problems if problem not in problems]
    viewer_command_names = {value: name for name, value in viewer_commands.items()}

    def single_bit(value):
        return value and value & (value - 1) == 0

    problems += two_names([HINT_HEADER], single_bit, root)[0]

    headers = set(COMMAND_HEADERS + VIEWER_COMMAND_HEADERS + (HINT_HEADER,))
    for relative, path in sources(root):
        if relative in headers:
            continue
        viewer = in_viewer(relative)
        names = viewer_commands if viewer else commands
        by_value = viewer_command_names if viewer else command_names
        # Enumerators are read in the viewer, whose views listed their commands in enums.
        for line, type_name, name, text in constants(path, enumerators=viewer):
            value = number(text)
            where = "%s:%d: %s" % (relative, line, name)
            if "Hint" in name and "int64" in type_name and value is not None:
                problems.append("%s is the number %#x; use the hint names" % (where, value))
                continue
            if name in OTHER_MEANINGS or "int64" in type_name:
                continue
            if value is None:
                if text in names:
                    problems.append("%s is another name for %s" % (where, text))
                elif viewer and text in commands:
                    problems.append("%s names the modeller's command %s; the viewer numbers "
                                    "its own" % (where, text))
                continue
            if value < FIRST_COMMAND:
                continue
            # 0x8000 is also the top bit of every 16-bit field: only names tell a command there.
            if value in by_value and value != FIRST_COMMAND:
                problems.append("%s is %d, the command %s" % (where, value, by_value[value]))
            elif COMMAND_LIKE.search(name):
                problems.append("%s is the command number %d outside the command-id headers" %
                                (where, value))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="the source tree")
    arguments = parser.parse_args(argv)
    problems = check(arguments.root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

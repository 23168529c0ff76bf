#!/usr/bin/env python3
"""Checks that the tests keep the shared habits the project agreed on.

- A test's temporary folder is TempFolder (tests/platform/TempFolder.h): a folder of its own
  under the system's temporary folder is left behind when the test fails or crashes, and two
  runs of one test side by side share it.
- A GUI test waits for the state it reads (a pump with a condition): a bare Pump() or Settle()
  passes on a quick machine and fails on a loaded one, and a local definition of either starts
  another vocabulary.
- The message-box service and the view host have their shared fakes; a test does not define
  another fake of IUiService or IProjViewHost.

Files that broke a rule before the check came are listed in known_exceptions.txt, one
"<rule> <path>" a line; the list only shrinks: a listed file that keeps the rule again fails
until its line is removed.

    check_test_habits.py --root .
"""

import argparse
import os
import re
import sys

RULES = {
    "own-temp-folder": (
        re.compile(r"\btemp_directory_path\s*\(|\bTempDir\s*\(\s*\)|\bmkdtemp\s*\("),
        "makes its own temporary folder; use TempFolder (tests/platform/TempFolder.h)"),
    "bare-pump": (
        re.compile(r"^\s*(?:Pump|Settle)\s*\(\s*\)\s*;|"
                   r"^\s*(?:static\s+|inline\s+)*void\s+(?:Pump|Settle)\s*\(\s*\)\s*$"),
        "pumps without a condition; wait for the state the test reads"),
    "new-fake": (
        re.compile(r"^\s*(?:class|struct)\s+\w+[^;{]*:[^;{]*\b(?:IUiService|IProjViewHost)\b"),
        "defines a fake of IUiService or IProjViewHost; use the shared one"),
}
# Where the shared helpers themselves live.
OWNERS = {
    "own-temp-folder": ("tests/platform/TempFolder.h",),
    "bare-pump": (),
    "new-fake": (),
}
EXTENSIONS = (".cpp", ".h")
KNOWN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_exceptions.txt")


def strip_comment(line):
    at = line.find("//")
    return line if at < 0 else line[:at]


def violations(root):
    """(rule, path, line number, text) of every broken habit under tests/."""
    found = []
    tests = os.path.join(root, "tests")
    for folder, subfolders, files in os.walk(tests):
        subfolders[:] = sorted(s for s in subfolders if s != "corpus")
        for name in sorted(files):
            if not name.endswith(EXTENSIONS):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as handle:
                lines = handle.read().splitlines()
            for number, line in enumerate(lines, 1):
                code = strip_comment(line)
                for rule, (pattern, _) in RULES.items():
                    if relative in OWNERS[rule]:
                        continue
                    if pattern.search(code):
                        found.append((rule, relative, number, line.strip()))
    return found


def read_known(path):
    known = set()
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                line = line.strip()
                if line and not line.startswith("#"):
                    rule, relative = line.split(None, 1)
                    known.add((rule, relative))
    return known


def check(root, known):
    """The messages of the broken habits not listed, and of listed files now clean."""
    messages = []
    seen = set()
    for rule, relative, number, text in violations(root):
        seen.add((rule, relative))
        if (rule, relative) not in known:
            messages.append(f"{relative}:{number}: {RULES[rule][1]}: {text}")
    for rule, relative in sorted(known - seen):
        messages.append(f"{relative}: keeps the {rule} habit now; remove its line from "
                        f"known_exceptions.txt")
    return messages


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".")
    parser.add_argument("--known", default=KNOWN)
    parser.add_argument("--list", action="store_true",
                        help="print the rule and path of every file that breaks a habit")
    args = parser.parse_args()
    if args.list:
        for entry in sorted({(rule, relative) for rule, relative, _, _ in violations(args.root)}):
            print(*entry)
        return 0
    messages = check(args.root, read_known(args.known))
    for message in messages:
        print(message)
    return 1 if messages else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the application's table of seams lists every seam of the program.

A seam declares its headless default beside its interface (`template <> IFoo&
TRegistry<IFoo>::Headless();`); the table in app/CStartupServices.cpp names each seam's
interface in a row ({"IFoo", ...}). A seam missing from the table would never be registered at
start-up, nor its commands disabled; a row whose seam is gone would test nothing.

    check_seams.py --root .
"""

import argparse
import os
import re
import sys

DECLARATION = re.compile(r"TRegistry<\s*(?:const\s+)?(\w+)\s*>::Headless\(\)\s*;")
ROW = re.compile(r'^\s*\{"(I\w+)",', re.MULTILINE)
# Folders that hold no seams of the program: tests declare their own for the registry's test.
SKIPPED = {"tests", "build", "tools", ".git"}


def declared_seams(root):
    """{interface: header} of every seam declared under root."""
    seams = {}
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative.split(os.sep)[0] in SKIPPED:
            subfolders[:] = []
            continue
        for name in files:
            if not name.endswith(".h"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as handle:
                for line in handle:
                    if line.lstrip().startswith("//"):
                        continue
                    for match in DECLARATION.finditer(line):
                        seams[match.group(1)] = os.path.relpath(path, root)
    return seams


def table_rows(table_path):
    with open(table_path, encoding="utf-8") as handle:
        return set(ROW.findall(handle.read()))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--table", default="app/CStartupServices.cpp",
                        help="the table's source, relative to the root")
    arguments = parser.parse_args(argv)
    seams = declared_seams(arguments.root)
    rows = table_rows(os.path.join(arguments.root, arguments.table))
    problems = ["%s: seam %s has no row in %s" % (seams[name], name, arguments.table)
                for name in sorted(set(seams) - rows)]
    problems += ["%s: row %s names no seam" % (arguments.table, name)
                 for name in sorted(rows - set(seams))]
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("%d seams, each with its row" % len(seams))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Checks that each library includes only what its CMake links allow.

Every `#include "folder/..."` in a library's own sources must name a header of that library or
of a library it may use. A library may use the libraries it links itself (PUBLIC or PRIVATE)
and, through them, what those pass on to their users (their PUBLIC and INTERFACE links, as far
as they reach): the same libraries whose usage requirements CMake hands to it. A library that
another links PRIVATE stays that library's own business.

The build writes the libraries, their folders and their links into a manifest (see
cmake/Layering.cmake); this script reads it and the sources, and prints one line per include
that breaks the rule.

    check_layering.py --manifest build/layering.json --root .
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")


def load_manifest(path):
    """{library: {"folders": [...], "links": [...], "interface": [...]}}"""
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)["libraries"]


def folder_owners(libraries):
    """Each source folder (relative, '/'-separated) and the library built from it."""
    owners = {}
    for name, library in libraries.items():
        for folder in library["folders"]:
            owners[folder.strip("/")] = name
    return owners


def usable(libraries, name):
    """The libraries `name` may include from, itself among them."""
    library = libraries[name]
    reached = {name}
    pending = [link for link in library["links"] + library["interface"] if link in libraries]
    while pending:
        other = pending.pop()
        if other in reached:
            continue
        reached.add(other)
        pending.extend(link for link in libraries[other]["interface"] if link in libraries)
    return reached


def check(root, libraries):
    """The broken includes, as (file, line, library, included path, owner or None)."""
    owners = folder_owners(libraries)
    # Quoted includes of other trees (a third-party header) are not ours to check.
    top_folders = {entry for entry in os.listdir(root) if os.path.isdir(os.path.join(root, entry))}
    problems = []
    for name in sorted(libraries):
        allowed = usable(libraries, name)
        for folder in sorted(libraries[name]["folders"]):
            directory = os.path.join(root, folder)
            if not os.path.isdir(directory):
                continue
            for entry in sorted(os.listdir(directory)):
                if not entry.endswith(SOURCE_SUFFIXES):
                    continue
                relative = folder.strip("/") + "/" + entry
                with open(os.path.join(directory, entry), encoding="utf-8",
                          errors="replace") as handle:
                    for number, text in enumerate(handle, 1):
                        match = INCLUDE.match(text)
                        if not match or "/" not in match.group(1):
                            continue
                        included = match.group(1)
                        if included.split("/")[0] not in top_folders:
                            continue
                        owner = owners.get(included.rsplit("/", 1)[0])
                        if owner not in allowed:
                            problems.append((relative, number, name, included, owner))
    return problems


def describe(problem):
    relative, number, name, included, owner = problem
    if owner is None:
        return '%s:%d: %s includes "%s", which no library owns' % (
            relative, number, name, included)
    return '%s:%d: %s includes "%s" of %s, which it does not link' % (
        relative, number, name, included, owner)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--manifest", required=True, help="the build's layering.json")
    parser.add_argument("--root", required=True, help="the source tree")
    arguments = parser.parse_args(argv)
    libraries = load_manifest(arguments.manifest)
    problems = check(arguments.root, libraries)
    for problem in problems:
        print(describe(problem))
    if problems:
        print("%d include(s) not allowed by the libraries' links" % len(problems))
        return 1
    print("%d libraries: every include is allowed by the links" % len(libraries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

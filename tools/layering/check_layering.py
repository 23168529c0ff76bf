#!/usr/bin/env python3
"""Checks that each library includes only what its CMake links allow, and links only what the
layering rules allow.

Every `#include "folder/..."` in a library's own sources must name a header of that library or
of a library it may use. A library may use the libraries it links itself (PUBLIC or PRIVATE)
and, through them, what those pass on to their users (their PUBLIC and INTERFACE links, as far
as they reach): the same libraries whose usage requirements CMake hands to it. A library that
another links PRIVATE stays that library's own business.

The rules (rules.json beside this script) say which folders may never reach which: a library
whose folder a rule names `from` may reach, through any chain of links, PRIVATE ones too
(they end up in the same program), only the folders of `only`, and none of `never`. The links
must not run in a cycle. A link to a library none of whose headers the linking library
includes is reported as a warning: it may only be passed on, or be left over.

Where one library spans folders that are floors of their own (the model's subfolders), the
rules' "folders" list holds them to their order include by include: a file in a folder that a
folder rule names `from` may include headers only of the folders of `only`, and none of
`never`. A folder rule's folder is that folder alone; "x/*" is x and every folder below it.

The build writes the libraries and programs, their folders (or files) and their links into a
manifest (see cmake/Layering.cmake); this script reads it, the rules and the sources, and prints
one line per include, link or cycle that breaks a rule.

    check_layering.py --manifest build/layering.json --root . [--rules rules.json]
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^>]+)>$")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
DEFAULT_RULES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rules.json")


def load_manifest(path):
    """{library: {"folders": [...], "links": [...], "interface": [...], "files": [...]?}}"""
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)["libraries"]


def load_rules(path):
    """[{"from": [...], "except": [...]?, "only": [...] or "never": [...], "why": "..."}]"""
    return load_rule_lists(path)[0]


def load_rule_lists(path):
    """The library rules and the folder rules (the same form) of a rules' file."""
    with open(path, encoding="utf-8") as handle:
        content = json.load(handle)
    lists = (content["rules"], content.get("folders", []))
    for rules in lists:
        for rule in rules:
            if ("only" in rule) == ("never" in rule):
                raise ValueError("a rule needs one of only and never: %r" % (rule,))
    return lists


def folder_owners(libraries):
    """Each source folder (relative, '/'-separated) and the library built from it."""
    owners = {}
    for name, library in libraries.items():
        if "files" in library:
            continue
        for folder in library["folders"]:
            owners[folder.strip("/")] = name
    return owners


def file_owners(libraries):
    """Each file of a library that names its files one by one, and that library."""
    return {path: name for name, library in libraries.items()
            for path in library.get("files", [])}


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


def own_files(root, library):
    """The library's own source files, relative to the root."""
    if "files" in library:
        return sorted(path for path in library["files"] if path.endswith(SOURCE_SUFFIXES))
    files = []
    for folder in sorted(library["folders"]):
        directory = os.path.join(root, folder)
        if not os.path.isdir(directory):
            continue
        for entry in sorted(os.listdir(directory)):
            if entry.endswith(SOURCE_SUFFIXES):
                files.append(folder.strip("/") + "/" + entry)
    return files


def includes(root, libraries):
    """Every include of ours in each library's files: (file, line, library, path, owner)."""
    folders = folder_owners(libraries)
    files = file_owners(libraries)
    # Quoted includes of other trees (a third-party header) are not ours to check.
    top_folders = {entry for entry in os.listdir(root) if os.path.isdir(os.path.join(root, entry))}
    found = []
    for name in sorted(libraries):
        for relative in own_files(root, libraries[name]):
            with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as handle:
                for number, text in enumerate(handle, 1):
                    match = INCLUDE.match(text)
                    if not match:
                        continue
                    included = match.group(1)
                    if "/" not in included:
                        # A header beside the source, as a program's folder has them.
                        beside = relative.rsplit("/", 1)[0] + "/" + included
                        if beside not in files:
                            continue
                        included = beside
                    if included.split("/")[0] not in top_folders:
                        continue
                    owner = files.get(included, folders.get(included.rsplit("/", 1)[0]))
                    found.append((relative, number, name, included, owner))
    return found


def check(root, libraries, found=None):
    """The broken includes, as (file, line, library, included path, owner or None); `found`
    is what includes() gave, when the caller has it already."""
    allowed = {name: usable(libraries, name) for name in libraries}
    if found is None:
        found = includes(root, libraries)
    return [include for include in found if include[4] not in allowed[include[2]]]


def link_target(link):
    """The target a link names, its LINK_ONLY wrapper taken off."""
    match = LINK_ONLY.match(link)
    return match.group(1) if match else link


def direct_links(libraries, name):
    """The libraries of ours that `name` links, PRIVATE, PUBLIC or INTERFACE, in order."""
    library = libraries[name]
    links = []
    for link in library["links"] + library["interface"]:
        target = link_target(link)
        if target in libraries and target != name and target not in links:
            links.append(target)
    return links


def reached_through(libraries, name):
    """{library reached by linking: the shortest chain of links to it, `name` first}."""
    paths = {name: (name,)}
    queue = [name]
    while queue:
        current = queue.pop(0)
        for link in direct_links(libraries, current):
            if link not in paths:
                paths[link] = paths[current] + (link,)
                queue.append(link)
    del paths[name]
    return paths


def in_folders(library, patterns):
    """Whether one of the library's folders is one of `patterns` or lies below one."""
    for pattern in patterns:
        if pattern == "*":
            return True
        for folder in library["folders"]:
            folder = folder.strip("/")
            if folder == pattern or folder.startswith(pattern + "/"):
                return True
    return False


def check_rules(libraries, rules):
    """The links the rules forbid, as (library, reached library, chain of links, why)."""
    problems = []
    for name in sorted(libraries):
        library = libraries[name]
        applying = [rule for rule in rules if in_folders(library, rule["from"]) and
                    not in_folders(library, rule.get("except", []))]
        if not applying:
            continue
        paths = reached_through(libraries, name)
        for reached in sorted(paths):
            other = libraries[reached]
            for rule in applying:
                if "only" in rule:
                    broken = not in_folders(other, rule["only"])
                else:
                    broken = in_folders(other, rule["never"])
                if broken:
                    problems.append((name, reached, paths[reached], rule["why"]))
                    break
    return problems


def folder_matches(folder, patterns):
    """Whether `folder` is one of `patterns`, or lies in or below an "x/*" one."""
    for pattern in patterns:
        if pattern.endswith("/*"):
            base = pattern[:-2]
            if folder == base or folder.startswith(base + "/"):
                return True
        elif folder == pattern:
            return True
    return False


def check_folder_rules(found, rules):
    """The includes the folder rules forbid, as (file, line, included path, why)."""
    problems = []
    for relative, number, _, included, _ in found:
        folder = relative.rsplit("/", 1)[0]
        target = included.rsplit("/", 1)[0]
        for rule in rules:
            if not folder_matches(folder, rule["from"]):
                continue
            if "never" in rule:
                broken = folder_matches(target, rule["never"])
            else:
                broken = not folder_matches(target, rule["only"])
            if broken:
                problems.append((relative, number, included, rule["why"]))
                break
    return problems


def cycles(libraries):
    """Each set of libraries whose links run in a circle, as a sorted tuple."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []

    def visit(name):
        # Tarjan's strongly connected components, with an explicit stack of iterators so a
        # long chain of links cannot exhaust Python's recursion.
        work = [(name, iter(direct_links(libraries, name)))]
        index[name] = low[name] = len(index)
        stack.append(name)
        on_stack.add(name)
        while work:
            current, links = work[-1]
            advanced = False
            for link in links:
                if link not in index:
                    index[link] = low[link] = len(index)
                    stack.append(link)
                    on_stack.add(link)
                    work.append((link, iter(direct_links(libraries, link))))
                    advanced = True
                    break
                if link in on_stack:
                    low[current] = min(low[current], index[link])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                if len(component) > 1:
                    found.append(tuple(sorted(component)))

    for name in sorted(libraries):
        if name not in index:
            visit(name)
    return sorted(found)


def unincluded_links(root, libraries, found=None):
    """The links of ours whose headers the linking library never includes, as (library,
    linked library); libraries without sources of their own are left out."""
    if found is None:
        found = includes(root, libraries)
    included = {name: set() for name in libraries}
    for _, _, name, _, owner in found:
        included[name].add(owner)
    unused = []
    for name in sorted(libraries):
        if not own_files(root, libraries[name]):
            continue
        for link in sorted(set(direct_links(libraries, name))):
            if link not in included[name]:
                unused.append((name, link))
    return unused


def describe(problem):
    relative, number, name, included, owner = problem
    if owner is None:
        return '%s:%d: %s includes "%s", which no library owns' % (
            relative, number, name, included)
    return '%s:%d: %s includes "%s" of %s, which it does not link' % (
        relative, number, name, included, owner)


def describe_folder_rule(problem):
    relative, number, included, why = problem
    return '%s:%d: includes "%s": %s' % (relative, number, included, why)


def describe_rule(problem):
    name, reached, path, why = problem
    return "%s links %s (%s): %s" % (name, reached, " -> ".join(path), why)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--manifest", required=True, help="the build's layering.json")
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--rules", default=DEFAULT_RULES, help="the rules' file")
    arguments = parser.parse_args(argv)
    libraries = load_manifest(arguments.manifest)
    rules, folder_rules = load_rule_lists(arguments.rules)
    found = includes(arguments.root, libraries)
    problems = [describe(problem) for problem in check(arguments.root, libraries, found)]
    problems += [describe_rule(problem) for problem in check_rules(libraries, rules)]
    problems += [describe_folder_rule(problem)
                 for problem in check_folder_rules(found, folder_rules)]
    problems += ["the links of %s run in a cycle" % ", ".join(cycle)
                 for cycle in cycles(libraries)]
    for name, link in unincluded_links(arguments.root, libraries, found):
        print("warning: %s links %s but includes none of its headers" % (name, link))
    for problem in problems:
        print(problem)
    if problems:
        print("%d include(s), link(s) or cycle(s) break the layering" % len(problems))
        return 1
    print("%d libraries and programs: every include is allowed by the links, every link by "
          "the rules" % len(libraries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

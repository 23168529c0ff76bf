#!/usr/bin/env python3
"""Checks the size of the program's classes, files and functions.

Why: a class that every feature reaches grows by one handler per feature until nobody can see
what it is for; the project document keeps data, change notification, undo and the rule table,
and the application object keeps the start-up and the frame, while each feature's commands
live beside the feature. A file of thousands of lines or a function of hundreds mixes concerns
that want their own names and tests. Where such a rule lives only in a note, the next feature
walks through it; this check holds it.

  - The central classes stay within their limits (CENTRAL below).
  - No product file is longer than --file-limit lines, and no function body than
    --function-limit lines, except those of the allow-list, which may only shrink: an entry
    fails when its file or function grew beyond the listed size, when it is within the limits
    again (take the entry out), or when it names nothing that exists.

The allow-list (tools/layering/size_allow.txt) is plain text, one entry a line:
    file <path> <lines>
    function <path> <name> <lines>
    class <key> <lines>       (a central class on its way down to its limit)
with '#' starting a comment. Paths are from the top of the source tree.

    check_sizes.py --root . [--allow tools/layering/size_allow.txt]
"""

import argparse
import glob
import os
import re
import sys

FILE_LIMIT = 2000
FUNCTION_LIMIT = 200

# The modeller's two hubs, which every feature reaches and which therefore grow by one handler
# per feature unless held: the project document's header and the application object.
# Why 700: the document keeps data, change notification, undo and the rule table; each feature's
# commands live beside the feature (IDocCommandSet), its windows in CDocWindows.
DOC_HEADER_LIMIT = 700
# Why 1,800: the application object starts the program and holds its parts (frame, libraries,
# runs); the commands of a feature belong to that feature.
APP_OBJECT_LIMIT = 1800

# The central classes: (key, files (globs from the root), limit in lines, why).
CENTRAL = [
    ("CSorvikDoc.h", ["document/CSorvikDoc.h"], DOC_HEADER_LIMIT,
     "the document keeps data, change notification, undo and the rule table; each feature's "
     "commands live beside the feature (IDocCommandSet)"),
    ("CAppObj", ["app/CAppObj.h", "app/CAppObj*.cpp"], APP_OBJECT_LIMIT,
     "the application object starts the program and holds its parts; the commands of a feature "
     "belong to that feature"),
    ("CPlot3DDoc", ["viewer/document/CPlot3DDoc.h", "viewer/document/CPlot3DDoc*.cpp"], 2000,
     "the viewer's document keeps the result, change notification and its parts; sections, "
     "streamlines, XY plots, probes, the view history and the time steps are parts with their "
     "own commands (CPlotDocXyPlots, CPlotDocStreamlines, CPlotDocProjectReport)"),
    ("CPlot3DViewScene", ["viewer/views/scene3d/CPlot3DViewScene.h",
                          "viewer/views/scene3d/CPlot3DViewScene*.cpp"], 2000,
     "the 3-D view draws through one drawer per kind of object"),
    ("CPlot3DViewSection", ["viewer/views/section/CPlot3DViewSection.h",
                            "viewer/views/section/CPlot3DViewSection*.cpp"], 2000,
     "the section view draws through one drawer per kind of object"),
]

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
# Folders that hold no product code.
SKIPPED = {"tests", "bench", "tools", "build", ".git", ".ci"}


def product_files(root):
    """Paths (from the root, with '/') of the product's source files."""
    found = []
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        top = relative.split(os.sep)[0]
        if top in SKIPPED or top.startswith("build"):
            subfolders[:] = []
            continue
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                found.append(os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/"))
    return found


def count_lines(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        return sum(1 for _ in handle)


def strip_code(text):
    """The text with comments, string and character literals blanked out (newlines kept), so
    that braces and parentheses inside them do not count."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            end = n if close < 0 else close + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


SCOPE_HEAD = re.compile(r"\b(namespace|class|struct|union|enum)\b|\bextern\s*$")
NAME_BEFORE_PAREN = re.compile(r"((?:[A-Za-z_~]\w*\s*::\s*)*~?[A-Za-z_]\w*|operator\s*[^\s(]+)\s*$")


def function_name(head):
    """The name of the function whose header is `head` (the text before its body), or None when
    the head is no function's (an initialiser, an array, a lambda at namespace scope)."""
    head = head.strip()
    depth = 0
    for char in re.sub(r"operator\s*[=!<>]=?", "operator", head):
        depth += char == "("
        depth -= char == ")"
        # An '=' outside the parameters: a variable's initialiser, not a function.
        if char == "=" and depth == 0:
            return None
    # A constructor's initialiser list: the head ends at the ':' after the parameter list.
    depth = 0
    close = -1
    for index, char in enumerate(head):
        if char == "(":
            depth += 1
        elif char == ")":
            depth -= 1
            if depth == 0:
                close = index
                break
    if close < 0:
        return None
    open_paren = head.rfind("(", 0, close)
    # The name stands before the first parameter list's opening parenthesis.
    depth = 0
    for index in range(close, -1, -1):
        if head[index] == ")":
            depth += 1
        elif head[index] == "(":
            depth -= 1
            if depth == 0:
                open_paren = index
                break
    match = NAME_BEFORE_PAREN.search(head[:open_paren])
    if not match:
        return None
    name = re.sub(r"\s+", "", match.group(1))
    if name in {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
                "alignof", "noexcept", "static_assert"}:
        return None
    return name


def strip_templates(head):
    """The head without its template parameter lists (`template <class T>`)."""
    while True:
        match = re.search(r"\btemplate\s*<", head)
        if not match:
            return head
        depth = 0
        for index in range(match.end() - 1, len(head)):
            if head[index] == "<":
                depth += 1
            elif head[index] == ">":
                depth -= 1
                if depth == 0:
                    head = head[:match.start()] + head[index + 1:]
                    break
        else:
            return head[:match.start()]


def opens_scope(head):
    """Whether a brace after `head` opens a namespace, class or linkage block."""
    before_call = strip_templates(head).split("(")[0]
    return bool(SCOPE_HEAD.search(before_call))


def in_initialiser_list(head):
    """Whether the head ends inside a constructor's initialiser list (`X() : m_a{...`)."""
    depth = 0
    closed = False
    for index, char in enumerate(head):
        if char == "(":
            depth += 1
        elif char == ")":
            depth -= 1
            closed = closed or depth == 0
        elif char == ":" and depth == 0 and closed:
            if head[index - 1:index] != ":" and head[index + 1:index + 2] != ":":
                return bool(re.search(r"[\w>]\s*$", head))
    return False


def matching_brace(code, at):
    depth = 0
    for index in range(at, len(code)):
        if code[index] == "{":
            depth += 1
        elif code[index] == "}":
            depth -= 1
            if depth == 0:
                return index
    return len(code) - 1


def long_functions(text, limit):
    """[(name, lines)] of the function bodies of the text longer than `limit` lines, counting
    from the line of the opening brace to the line of the closing one. Functions inside
    namespaces and classes count; lambdas and local classes inside a function belong to it."""
    code = strip_code(text)
    # Preprocessor lines take no part in heads.
    code = re.sub(r"(?m)^[ \t]*#.*$", lambda m: " " * len(m.group(0)), code)
    # Nor do the framework's declaration macros, which stand without a semicolon.
    code = re.sub(r"(?m)^[ \t]*[A-Z][A-Z0-9_]*\([^()\n]*\)[ \t]*$",
                  lambda m: " " * len(m.group(0)), code)
    found = []
    start = 0  # where the current declaration's head starts
    i = 0
    n = len(code)
    while i < n:
        c = code[i]
        if c in ";}":
            start = i + 1
        elif c == "{":
            head = code[start:i]
            if opens_scope(head):
                start = i + 1
            elif in_initialiser_list(head):
                # A member's braced initialiser: the head goes on to the body.
                i = matching_brace(code, i)
            else:
                end = matching_brace(code, i)
                name = function_name(head)
                if name:
                    lines = code.count("\n", i, end) + 1
                    if lines > limit:
                        found.append((name, lines))
                i = end
                start = end + 1
        i += 1
    return found


def load_allow_list(path):
    """({path: lines}, {(path, name): lines}, {key: lines}, [problems]) of the allow-list."""
    files, functions, classes, problems = {}, {}, {}, []
    if not os.path.exists(path):
        return files, functions, classes, problems
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            try:
                if line[0] == "file" and len(line) == 3:
                    files[line[1]] = int(line[2])
                    continue
                if line[0] == "function" and len(line) == 4:
                    functions[(line[1], line[2])] = int(line[3])
                    continue
                if line[0] == "class" and len(line) == 3:
                    classes[line[1]] = int(line[2])
                    continue
            except ValueError:
                pass
            problems.append("%s:%d: not an entry: %s" % (path, number, raw.strip()))
    return files, functions, classes, problems


def check(root, allow_path, file_limit=FILE_LIMIT, function_limit=FUNCTION_LIMIT,
          central=CENTRAL):
    """The problems found, as lines of text."""
    problems = []
    allowed_files, allowed_functions, allowed_classes, problems_of_list = load_allow_list(
        allow_path)
    for key, patterns, limit, why in central:
        paths = sorted({p for pattern in patterns for p in glob.glob(os.path.join(root, pattern))})
        total = sum(count_lines(p) for p in paths)
        named = ", ".join(os.path.relpath(p, root) for p in paths)
        if key in allowed_classes:
            if total > allowed_classes[key]:
                problems.append("%s: %d lines, grew beyond the %d it is allowed on its way to %d "
                                "(%s): %s" % (key, total, allowed_classes[key], limit, why, named))
            elif total <= limit:
                problems.append("%s: %d lines, within the limit of %d: take it off the list" % (
                    key, total, limit))
        elif total > limit:
            problems.append("%s: %d lines, more than %d (%s): %s" % (key, total, limit, why,
                                                                   named))
    for key in sorted(set(allowed_classes) - {entry[0] for entry in central}):
        problems.append("%s: listed but no such central class: take it off the list" % key)
    problems += problems_of_list
    seen_files, seen_functions = set(), set()
    for path in product_files(root):
        full = os.path.join(root, path)
        lines = count_lines(full)
        if path in allowed_files:
            seen_files.add(path)
            if lines > allowed_files[path]:
                problems.append("%s: %d lines, grew beyond the %d it is allowed" % (
                    path, lines, allowed_files[path]))
            elif lines <= file_limit:
                problems.append("%s: %d lines, within the limit of %d: take it off the list" % (
                    path, lines, file_limit))
        elif lines > file_limit:
            problems.append("%s: %d lines, more than %d: split it by concern" % (
                path, lines, file_limit))
        with open(full, encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        longest = {}
        for name, length in long_functions(text, function_limit):
            longest[name] = max(length, longest.get(name, 0))
        for name, length in sorted(longest.items()):
            key = (path, name)
            if key in allowed_functions:
                seen_functions.add(key)
                if length > allowed_functions[key]:
                    problems.append("%s: %s: %d lines, grew beyond the %d it is allowed" % (
                        path, name, length, allowed_functions[key]))
            else:
                problems.append("%s: %s: %d lines, more than %d: give its steps names" % (
                    path, name, length, function_limit))
    for path in sorted(set(allowed_files) - seen_files):
        problems.append("%s: listed but no such file: take it off the list" % path)
    for path, name in sorted(set(allowed_functions) - seen_functions):
        if os.path.exists(os.path.join(root, path)):
            problems.append("%s: %s: within the limit of %d lines or gone: take it off the list"
                            % (path, name, function_limit))
        else:
            problems.append("%s: %s: listed but no such file: take it off the list" % (path, name))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--allow", default=None,
                        help="the allow-list (default tools/layering/size_allow.txt)")
    parser.add_argument("--file-limit", type=int, default=FILE_LIMIT)
    parser.add_argument("--function-limit", type=int, default=FUNCTION_LIMIT)
    arguments = parser.parse_args(argv)
    allow = arguments.allow or os.path.join(arguments.root, "tools", "layering", "size_allow.txt")
    problems = check(arguments.root, allow, arguments.file_limit, arguments.function_limit)
    for problem in problems:
        print(problem)
    if problems:
        print("\nWhy: " + " ".join(__doc__.split("Why: ", 1)[1].split("\n\n", 1)[0].split()))
        return 1
    print("the central classes, files and functions are within their limits")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Finds the sources that must not share a unity batch with the rest of their target.

    tools/unity-clashes.py BUILD_DIR

Reads the batches BUILD_DIR compiles (its compile_commands.json names them) and, for each target,
the names its batched sources define file-locally (in an anonymous namespace, or `static`). A
name that two batched sources of one target define would clash in a shared batch or, worse, let
a call pick the other source's overload; a `using namespace` at file level opens that namespace
for every later source of the batch (accepted when every batched source of the target opens it). Exits 1 and names the sources to put in `mw_unity_alone`
(cmake/MergeworksTargets.cmake) when there is any, 0 otherwise. The reading is line-based and
follows the project's layout: the contents of an anonymous namespace start in the first column.
"""
import collections
import json
import pathlib
import re
import sys

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
RAW_STRING = re.compile(r'R"([^(\s]*)\((.*?)\)\1"', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
CHAR = re.compile(r"'(?:\\.|[^'\\\n])+'")
BLOCK_COMMENT = re.compile(r'/\*.*?\*/', re.S)
LINE_COMMENT = re.compile(r'//[^\n]*')
TYPE = re.compile(r'^(?:struct|class|enum\s+class|enum|union)\s+([A-Za-z_]\w*)')
ALIAS = re.compile(r'^using\s+([A-Za-z_]\w*)\s*=')
USING_NAMESPACE = re.compile(r'^using\s+namespace\s+[\w:]+\s*;')
MACRO_CALL = re.compile(r'^[A-Z_][A-Z0-9_]*\s*\(')


def code_of(path):
    """The source without comments and literals, line breaks kept."""
    text = path.read_text(errors="replace")
    keep_lines = lambda m: "\n" * m.group(0).count("\n")
    text = RAW_STRING.sub(lambda m: '""' + keep_lines(m), text)
    text = BLOCK_COMMENT.sub(keep_lines, text)
    text = LINE_COMMENT.sub("", text)
    text = STRING.sub('""', text)
    text = CHAR.sub("' '", text)
    return text.split("\n")


def declared_name(line):
    """The name a first-column declaration defines, or None."""
    m = TYPE.match(line) or ALIAS.match(line)
    if m:
        return m.group(1)
    if MACRO_CALL.match(line) or line.startswith(("template", "namespace", "}", "{", "#", "extern")):
        return None
    head = re.split(r"[(={;\[]", line, maxsplit=1)[0].rstrip()
    m = re.search(r"(::)?\s*([A-Za-z_]\w*)$", head)
    if not m or m.group(1) or m.group(2) in ("operator", "return", "else"):
        return None
    return m.group(2)


def local_names(path):
    """(names defined file-locally, with their declaration, and the `using namespace` lines)."""
    names, openers = {}, []
    depth, anonymous = 0, []
    for line in code_of(path):
        stripped = line.strip()
        at_file_level = line[:1] not in ("", " ", "\t")
        if at_file_level and USING_NAMESPACE.match(stripped):
            openers.append(stripped)
        elif at_file_level and ((anonymous and depth == anonymous[-1]) or line.startswith("static ")):
            name = declared_name(stripped[len("static "):] if line.startswith("static ") else stripped)
            if name:
                names.setdefault(name, stripped)
        if re.match(r"^\s*(inline\s+)?namespace\s*\{", line):
            anonymous.append(depth + 1)
        depth += line.count("{") - line.count("}")
        while anonymous and depth < anonymous[-1]:
            anonymous.pop()
    return names, openers


def batched_sources(build):
    """{target folder: [sources in its batches]}, from the batches the build compiles now."""
    targets = collections.defaultdict(list)
    for entry in json.loads((build / "compile_commands.json").read_text()):
        batch = build / entry.get("directory", ".") / entry["file"]
        if not re.search(r"/Unity/unity_\d+_cxx\.cxx$", batch.as_posix()):
            continue
        included = INCLUDE.findall(batch.read_text())
        targets[batch.parent.parent].extend((batch.parent / p).resolve() for p in included)
    return targets


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(argv[1])
    try:
        targets = batched_sources(build)
    except OSError as error:
        print(f"unity-clashes: {error}", file=sys.stderr)
        return 2
    if not targets:
        print(f"unity-clashes: no unity batches under {build}", file=sys.stderr)
        return 2
    problems = []
    for target, sources in sorted(targets.items()):
        owners = collections.defaultdict(list)
        opened = collections.defaultdict(set)
        for source in sources:
            names, openers = local_names(source)
            for name, declaration in names.items():
                owners[name].append((source, declaration))
            for opener in openers:
                opened[opener].add(source)
        # A namespace every batched source of the target opens anyway changes nothing for the
        # others; the standard literals are meant to be opened.
        for opener, openers in sorted(opened.items()):
            others = [str(s) for s in sources if s not in openers]
            if others and "literals" not in opener:
                problems.append(f"{target.name}: `{opener}` at file level in "
                                f"{' '.join(str(s) for s in sorted(openers))} reaches {' '.join(others)}")
        for name, found in sorted(owners.items()):
            # The same alias to the same type may be declared twice.
            if len(found) > 1 and not (ALIAS.match(found[0][1]) and len({d for _, d in found}) == 1):
                files = " ".join(str(s) for s, _ in found)
                problems.append(f"{target.name}: `{name}` is file-local in more than one source: {files}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"unity-clashes: {len(problems)} problem(s); keep all but one of each group apart with "
              "mw_unity_alone in the CMakeLists that makes the target")
        return 1
    print(f"unity-clashes: {sum(len(s) for s in targets.values())} batched sources in "
          f"{len(targets)} targets share no file-local name")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

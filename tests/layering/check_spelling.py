#!/usr/bin/env python3
"""Fails where a C++ source spells a thing the project spells one way.

- pi is std::numbers::pi: no M_PI and no pi constant of a file's own (kPi, twoPi).
- Helpers that must live in a header go in a namespace called detail, under no
  other name (archivedetail, internal, impl).
- File-local constants (const or constexpr at namespace scope, inside an anonymous
  namespace or static) are spelled kCamelCase.
Comments and string literals (shader sources among them) are not read.

    check_spelling.py [source-dir]
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import report, sources  # noqa: E402

LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
PI_MACRO = re.compile(r"\bM_PI\w*\b")
PI_CONSTANT = re.compile(r"^\s*(?:(?:static|inline)\s+)*(?:constexpr|const)\s+(?:long\s+)?(?:double|float)\s+"
                         r"((?:k|two|half|k[A-Z]\w*)?[Pp]i)\s*[={(]")
NAMESPACE = re.compile(r"\bnamespace\s+([\w:]+)\s*\{")
HELPER_NAMESPACE = re.compile(r"\w*detail\w*|internal|impl|priv|private", re.I)
CONSTANT = re.compile(r"^\s*((?:(?:static|inline)\s+)*)(?:constexpr|const)\s+[\w:<>,\s*&]*?"
                      r"\b([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*(=|\{|\()")
MORE_DECLARATORS = re.compile(r",\s*([A-Za-z_]\w*)\s*=")
K_CAMEL = re.compile(r"k[A-Z][A-Za-z0-9]*")


def blank(match):
    """The literal or comment as spaces, its line breaks kept so line numbers hold."""
    return re.sub(r"[^\n]", " ", match.group(0))


def scopes_by_line(code):
    """For each line, the kinds of the scopes open at its start: 'anon', 'named' or 'other'."""
    stack, result, pending = [], [], None
    for line in code.split("\n"):
        result.append(list(stack))
        for m in re.finditer(r"\bnamespace\s*([\w:]*)\s*(?=\{)|[{}]", line):
            token = m.group(0)
            if token.startswith("namespace"):
                pending = "named" if m.group(1) else "anon"
            elif token == "{":
                stack.append(pending or "other")
                pending = None
            elif stack:
                stack.pop()
    return result


def statement_starts(lines):
    """For each line, whether a statement can begin there (the code before it ends one)."""
    starts, last = [], ";"
    for line in lines:
        starts.append(last in ";{}:")
        stripped = line.strip()
        if stripped and not stripped.startswith("#"):
            last = stripped[-1]
    return starts


def is_function(line, name_end):
    """A declarator followed by a parameter list, not by constructor arguments."""
    rest = line[name_end:].strip()
    if not rest.endswith(");"):
        return True
    return bool(re.search(r"\b(const|unsigned|int|double|bool|float)\b|[&*]\s*\w+\s*[,)]", rest))


def problems_in(rel, text):
    code = LITERAL.sub(blank, text)
    lines = code.split("\n")
    scopes = scopes_by_line(code)
    starts = statement_starts(lines)
    found = []
    for number, line in enumerate(lines, 1):
        where = f"{rel}:{number}"
        if PI_MACRO.search(line):
            found.append(f"{where}: M_PI: spell pi std::numbers::pi (<numbers>)")
        m = PI_CONSTANT.match(line)
        if m:
            found.append(f"{where}: {m.group(1)}: spell pi std::numbers::pi (<numbers>), with no constant of its own")
        for ns in NAMESPACE.finditer(line):
            for part in ns.group(1).split("::"):
                if part != "detail" and HELPER_NAMESPACE.fullmatch(part):
                    found.append(f"{where}: {part}: helpers go in a namespace called detail")
        open_scopes = scopes[number - 1]
        if not starts[number - 1] or any(s == "other" for s in open_scopes):
            continue  # a continued statement, or inside a class or function
        m = CONSTANT.match(line)
        if not m or m.group(4) == "(" and is_function(line, m.end(2)):
            continue
        if "anon" not in open_scopes and "static" not in m.group(1):
            continue  # may be declared in a header: exported names keep the system's spelling
        names = [m.group(2)] + MORE_DECLARATORS.findall(line[m.end():])
        for name in names:
            if not K_CAMEL.fullmatch(name):
                found.append(f"{where}: {name}: file-local constants are spelled kCamelCase")
    return found


def check(root):
    problems = []
    for path in sources(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        if not rel.endswith((".h", ".hpp", ".cpp", ".cc", ".inc")):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            problems += problems_in(rel, f.read())
    return problems


def main(argv):
    return report(argv, check, "{count} spelling(s) differ from the project's one spelling")


if __name__ == "__main__":
    sys.exit(main(sys.argv))

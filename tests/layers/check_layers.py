#!/usr/bin/env python3
"""Checks the layer rule over src/: dependencies point qv -> orl -> zph only.

A target's layer is the prefix of its name (zph_, orl_, qv_); programs stand above all three. A
source file's layer is the prefix of its name, or else the layer of the target that builds it (a
header goes with its .cpp). Fails, listing every finding, on
  - a target that links a target of a higher layer,
  - a file that includes a header of a higher layer,
  - a string literal naming the program (its name, folders, icon or files) in a zph or orl file:
    the program hands these down.
Findings listed in known_findings.txt beside this script are printed but do not fail: they are
work still to do, and the list only shrinks (a listed finding that no longer occurs fails too, so
that its line is removed).
"""
import os
import re
import sys

LAYERS = {"zph": 0, "orl": 1, "qv": 2}
NAMES = {v: k for k, v in LAYERS.items()}
IDENTITY = re.compile(r"quorvel", re.IGNORECASE)
COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries|target_sources)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"STATIC", "SHARED", "OBJECT", "MODULE", "INTERFACE", "PUBLIC", "PRIVATE", "WIN32", "MACOSX_BUNDLE",
            "EXCLUDE_FROM_ALL", "IMPORTED", "ALIAS", "GLOBAL"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def target_layer(name):
    prefix = name.split("_", 1)[0]
    return LAYERS.get(prefix) if "_" in name else None


def name_layer(path):
    base = os.path.basename(path)
    for prefix, layer in LAYERS.items():
        if base.startswith(prefix) and base[len(prefix):len(prefix) + 1].isupper():
            return layer
    return None


def read_targets(src):
    sources, links = {}, {}
    for folder, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
        text = re.sub(r"#[^\n]*", "", text)
        for command, args in COMMAND.findall(text):
            words = args.split()
            if not words:
                continue
            target, rest = words[0], [w for w in words[1:] if w not in KEYWORDS and "$" not in w]
            if command in ("add_library", "add_executable", "target_sources"):
                for w in rest:
                    if w.endswith((".cpp", ".h")):
                        path = os.path.normpath(os.path.join(folder, w))
                        sources.setdefault(target, []).append(path)
            else:
                links.setdefault(target, []).extend(rest)
    return sources, links


def strip_comments(text):
    # Keeps string literals, drops // and /* */ comments.
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    src = os.path.join(root, "src")
    sources, links = read_targets(src)
    findings = []

    for target, libs in sorted(links.items()):
        own = target_layer(target)
        for lib in libs:
            other = target_layer(lib)
            if own is not None and other is not None and other > own:
                findings.append(f"link: {target} ({NAMES[own]}) links {lib} ({NAMES[other]})")

    file_layer = {}
    for target, files in sources.items():
        layer = target_layer(target)
        for path in files:
            stem = os.path.splitext(path)[0]
            for candidate in (path, stem + ".h", stem + ".cpp"):
                file_layer.setdefault(candidate, name_layer(candidate) if name_layer(candidate) is not None else layer)

    def layer_of(path):
        if path in file_layer:
            return file_layer[path]
        return name_layer(path)

    checked = 0
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            layer = layer_of(path)
            if layer is None:
                continue
            checked += 1
            text = open(path, encoding="utf-8").read()
            rel = os.path.relpath(path, root)
            for include in INCLUDE.findall(text):
                target = os.path.normpath(os.path.join(src, include))
                other = layer_of(target)
                if other is not None and other > layer:
                    findings.append(f"include: {rel} ({NAMES[layer]}) includes {include} ({NAMES[other]})")
            if layer < LAYERS["qv"]:
                code = strip_comments(text)
                for line_no, line in enumerate(code.split("\n"), 1):
                    for literal in re.findall(r'"(?:[^"\\\n]|\\.)*"', line):
                        if IDENTITY.search(literal):
                            findings.append(f"identity: {rel} ({NAMES[layer]}) has {literal}")

    known_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_findings.txt")
    known = []
    if os.path.exists(known_file):
        for line in open(known_file, encoding="utf-8"):
            line = line.strip()
            if line and not line.startswith("#"):
                known.append(line)
    link_count = sum(len(v) for v in links.values())
    print(f"layers: {len(links)} link lines ({link_count} links), {checked} source files checked")
    failures = 0
    for finding in findings:
        if finding in known:
            print(f"known: {finding}")
        else:
            print(finding)
            failures += 1
    for line in known:
        if line not in findings:
            print(f"stale: {line} (no longer found: remove it from known_findings.txt)")
            failures += 1
    known_count = sum(1 for finding in findings if finding in known)
    print(f"layers: {len(findings)} finding(s), {known_count} known, {failures} failing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

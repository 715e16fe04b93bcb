#!/usr/bin/env python3
"""Brings the program's catalogues (resources/translations/quorvel_*.ts) up to date with the
sources: lupdate collects the texts of tr() and QT_TRANSLATE_NOOP, and the texts handed to
TranslateString("...") are added to their shared "zphTranslate" context, keeping their translations.

With --check the catalogues are updated in a temporary copy only, and every text without a
translation is listed; the exit code is 1 when there is one.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTEXT = "zphTranslate"
CALL = re.compile(r'\bTranslateString\(\s*"((?:[^"\\]|\\.)*)"\s*\)')
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'"}


def lupdate_program():
    for candidate in (os.environ.get("LUPDATE"), "/usr/lib/qt6/bin/lupdate", shutil.which("lupdate")):
        if candidate and os.path.exists(candidate):
            return candidate
    sys.exit("lupdate (Qt Linguist tools) not found")


def unescape(text):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(0)), text)


def translate_string_texts(src):
    texts = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    for match in CALL.finditer(f.read()):
                        text = unescape(match.group(1))
                        if text not in texts:
                            texts.append(text)
    return texts


def context_of(root, name):
    for context in root.findall("context"):
        if context.findtext("name") == name:
            return context
    context = ET.SubElement(root, "context")
    ET.SubElement(context, "name").text = name
    return context


def translations_in(root, name):
    found = {}
    for context in root.findall("context"):
        if context.findtext("name") == name:
            for message in context.findall("message"):
                translation = message.find("translation")
                if translation is not None and translation.text and translation.get("type") != "unfinished":
                    found[message.findtext("source")] = translation.text
    return found


def write(tree, path):
    ET.indent(tree, space="    ")
    body = ET.tostring(tree.getroot(), encoding="unicode")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")


def update(ts, src):
    kept = translations_in(ET.parse(ts).getroot(), CONTEXT) if os.path.exists(ts) else {}
    subprocess.run([lupdate_program(), "-silent", "-no-obsolete", "-locations", "none", src, "-ts", ts],
                   check=True)
    tree = ET.parse(ts)
    context = context_of(tree.getroot(), CONTEXT)
    present = {m.findtext("source") for m in context.findall("message")}
    for text in translate_string_texts(src):
        if text in present:
            continue
        message = ET.SubElement(context, "message")
        ET.SubElement(message, "source").text = text
        translation = ET.SubElement(message, "translation")
        if text in kept:
            translation.text = kept[text]
        else:
            translation.set("type", "unfinished")
    for message in context.findall("message"):
        translation = message.find("translation")
        source = message.findtext("source")
        if translation is not None and translation.get("type") == "unfinished" and source in kept:
            translation.attrib.pop("type")
            translation.text = kept[source]
    write(tree, ts)


def missing(ts):
    result = []
    for context in ET.parse(ts).getroot().findall("context"):
        for message in context.findall("message"):
            translation = message.find("translation")
            if translation is None or not translation.text or translation.get("type") == "unfinished":
                result.append((context.findtext("name"), message.findtext("source")))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="list texts without a translation, change nothing")
    args = parser.parse_args()
    folder = os.path.join(ROOT, "resources", "translations")
    catalogues = sorted(f for f in os.listdir(folder) if f.startswith("quorvel_") and f.endswith(".ts"))
    failed = False
    with tempfile.TemporaryDirectory() as scratch:
        for name in catalogues:
            ts = os.path.join(folder, name)
            if args.check:
                ts = shutil.copy(ts, os.path.join(scratch, name))
            update(ts, os.path.join(ROOT, "src"))
            for context, source in missing(ts):
                print(f"{name}: no translation in {context}: {source!r}")
                failed = True
    if args.check and not failed:
        print(f"every text has a translation in {', '.join(catalogues)}")
    return 1 if failed and args.check else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
"""Benchmark yardstick: extracts the citation templates (name and parameters)
of a wikitext file with mwparserfromhell, a general wikitext parser.

    mwparserfromhell_extract.py INPUT TEMPLATES_INI [PIECE_BYTES]

The text is parsed in pieces of about PIECE_BYTES (default 1 MiB), cut at blank
lines: the parser slows down more than linearly on very large texts, and the
pieces spare it that. Prints the number of citations and parameters found."""
import sys

import mwparserfromhell


def citation_names(ini_path):
    names = set()
    with open(ini_path, encoding="utf-8") as ini:
        for line in ini:
            line = line.strip()
            if line.lower().startswith("ini="):
                names.update(n.casefold() for n in line[4:].split(";") if n)
    return names


def pieces(text, size):
    start = 0
    while start < len(text):
        end = text.find("\n\n", start + size)
        end = len(text) if end < 0 else end + 2
        yield text[start:end]
        start = end


def main():
    path, ini = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 1 << 20
    names = citation_names(ini)
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    citations = parameters = 0
    for piece in pieces(text, size):
        for template in mwparserfromhell.parse(piece).filter_templates(recursive=True):
            if str(template.name).strip().casefold() in names:
                params = [(str(p.name).strip(), str(p.value).strip()) for p in template.params]
                citations += 1
                parameters += len(params)
    print(f"citations {citations} parameters {parameters}")


main()

#!/usr/bin/env python3
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the seed corpora of the fuzz targets, one folder per target, from the
test corpus (tests/data/corpus) and the built-in template file (data/).

    make_seeds.py --root REPO --out FOLDER

The folders are made anew each time; nothing here is committed."""

import argparse
import json
import shutil
from pathlib import Path

# Languages of data/Templates.ini, in file order: a first byte of index + 1
# makes it the current language of the import target, index the target
# language of the finder target.
LANGS = ["de", "en", "es", "fr", "it", "pt"]
MAX_SEED = 16 * 1024  # bytes; longer seeds only slow the fuzzer down


def write(folder: Path, name: str, data: bytes) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data[:MAX_SEED])


def slices(text: str, size: int):
    """Pieces of text at line ends, each at most size bytes in UTF-8."""
    piece, length = [], 0
    for line in text.splitlines(keepends=True):
        n = len(line.encode("utf-8"))
        if piece and length + n > size:
            yield "".join(piece)
            piece, length = [], 0
        piece.append(line)
        length += n
    if piece:
        yield "".join(piece)


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", type=Path, required=True)
    ap.add_argument("--out", type=Path, required=True)
    args = ap.parse_args()
    corpus = args.root / "tests" / "data" / "corpus"
    templates = (args.root / "data" / "Templates.ini").read_bytes()
    if args.out.exists():
        shutil.rmtree(args.out)

    citations = []
    with open(corpus / "citations.jsonl", encoding="utf-8") as f:
        for line in f:
            if line.strip():
                citations.append(json.loads(line))

    # The import: every third citation, in its own language, some in a
    # reference tag.
    for i, c in enumerate(citations[::3]):
        lang = LANGS.index(c["lang"]) + 1 if c["lang"] in LANGS else 0
        text = c["text"]
        if i % 4 == 1:
            text = "<ref>" + text + "</ref>"
        elif i % 4 == 2:
            text = '<ref name="r%d">' % i + text + "</ref>"
        write(args.out / "citeimport", "c%04d" % i, bytes([lang]) + text.encode("utf-8"))

    # Reference tags: the shapes the wiki reads, names with quotes and
    # character references, other attributes.
    tags = ['<ref>', '<ref name="Smith 2001">', "<ref name='smith'>", '<ref name=smith>',
            '<ref  name = "sp" >', '<REF NAME="up">', '<ref name="a" group="n">',
            '<ref group="n">', "<ref name='say \"hi\"'>", '<ref name="a&quot;b&#39;c&amp;d">',
            '<ref name="x" />', '<references>', '<ref name="unclosed>', '<ref x=a/ >',
            "it's \"x\" &amp; a>b"]
    for i, tag in enumerate(tags):
        write(args.out / "reftag", "r%02d" % i, (tag + "{{cite web|url=u}}</ref>").encode("utf-8"))

    # The finder and conversion: groups of eight citations as short articles,
    # and slices of the articles, into the languages in turn.
    finder = args.out / "citefinder"
    for g in range(0, len(citations), 8 * 3):
        group = citations[g:g + 8]
        text = "".join("Text %d.<ref>%s</ref>\n" % (k, c["text"]) for k, c in enumerate(group))
        first = (g // 24) % len(LANGS) | (0x80 if g % 48 else 0)
        write(finder, "g%04d" % (g // 24), bytes([first]) + text.encode("utf-8"))
    for n, path in enumerate(sorted((corpus / "articles").glob("*.wiki"))):
        text = path.read_text(encoding="utf-8", errors="surrogateescape")
        for k, piece in enumerate(list(slices(text, 8 * 1024))[::6]):
            write(finder, "a%02d_%03d" % (n, k),
                  bytes([(n + k) % len(LANGS)]) + piece.encode("utf-8", "surrogateescape"))

    # The INI parser and the template set: the template file, and slices of it.
    for target in ("ini", "templateset"):
        write(args.out / target, "templates", templates)
    text = templates.decode("utf-8")
    head = text[:text.index("[CiteWeb-")] if "[CiteWeb-" in text else ""
    for k, piece in enumerate(slices(text, 2048)):
        write(args.out / "ini", "t%03d" % k, piece.encode("utf-8"))
        write(args.out / "templateset", "t%03d" % k, (head + piece).encode("utf-8"))

    # Encodings: citations in each encoding a file may have.
    enc = args.out / "textencoding"
    for i, c in enumerate(citations[::60]):
        text = c["text"].replace("\n", "\r\n")
        write(enc, "u%03d" % i, text.encode("utf-8"))
        write(enc, "b%03d" % i, b"\xef\xbb\xbf" + text.encode("utf-8"))
        write(enc, "l%03d" % i, b"\xff\xfe" + text.encode("utf-16-le"))
        write(enc, "h%03d" % i, b"\xfe\xff" + text.encode("utf-16-be"))
        try:
            write(enc, "w%03d" % i, text.encode("cp1252"))
        except UnicodeEncodeError:
            pass

    # The Created page's file: a few collections of citations as the page keeps
    # them, with each line end, encoding and kind of damage a file may have.
    page = args.out / "createdpage"
    refs = ["<ref>%s</ref>" % c["text"].replace("\n", " ") for c in citations[::90][:4]]
    collection = "\n".join(refs) + "\n"
    write(page, "lf", collection.encode("utf-8"))
    write(page, "crlf", collection.replace("\n", "\r\n").encode("utf-8"))
    write(page, "cr", collection.replace("\n", "\r").encode("utf-8"))
    write(page, "mixed", collection.replace("\n", "\r\n", 1).encode("utf-8"))
    write(page, "no-last-end", collection.rstrip("\n").encode("utf-8"))
    write(page, "utf8-bom", b"\xef\xbb\xbf" + collection.replace("\n", "\r\n").encode("utf-8"))
    write(page, "utf16le", b"\xff\xfe" + collection.replace("\n", "\r\n").encode("utf-16-le"))
    write(page, "utf16be", b"\xfe\xff" + collection.encode("utf-16-be"))
    write(page, "utf16-odd", b"\xff\xfe" + collection.encode("utf-16-le") + b"x")
    write(page, "cp1252", collection.replace("\n", "\r\n").encode("cp1252", "replace")
          + "Caf\u00e9 \u201cq\u201d\r\n".encode("cp1252"))
    write(page, "bad-byte", b"\xef\xbb\xbf" + collection.encode("utf-8") + b"\xff\n")
    write(page, "stray-byte", collection.encode("utf-8") + b"caf\xe9\n")
    write(page, "separators", "a\u2029b\u2028c\n".encode("utf-8"))
    write(page, "binary", b"<ref>a</ref>\n\x00\x01")
    write(page, "empty", b"")

    for folder in sorted(args.out.iterdir()):
        print("%s: %d seeds" % (folder.name, sum(1 for _ in folder.iterdir())))


if __name__ == "__main__":
    main()

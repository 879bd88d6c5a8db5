#!/usr/bin/env python3
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
"""Check the default template file data/Templates.ini for mistakes that the
program would not report but that would make it write or import wrongly.

The file is read the way Citomat reads INI files: each line trimmed of
blanks and control characters, lines starting with ";" skipped, "[name]"
opening a section, "key=value" split at the first "=" and both sides trimmed,
section and key names without regard to letter case. Repeated sections and
keys are errors here (the program would silently use only the first).

Usage: tools/check_templates.py [PATH]   (default: data/Templates.ini beside
this script's parent). Prints one line per problem; exit status 1 if any.
"""

import sys
from pathlib import Path

LANGS = ["de", "en", "es", "fr", "it", "pt"]

COMMON = ["coauthors", "url", "title", "date", "page", "pages", "doi"]
DATED = COMMON + ["location", "year", "month"]
KINDS = {
    "CiteWeb": DATED + ["accessdate", "booktitle", "publisher", "editor", "quote"],
    "CiteJournal": DATED + ["publisher", "volume", "journal", "issue", "issn"],
    "CiteBook": DATED + ["publisher", "volume", "edition", "chapter", "isbn"],
    "CiteNew": COMMON + ["agency", "publisher", "accessdate"],
}
AUTHOR_PARTS = ["first", "last", "author", "authorlink"]
LIMITS = ["last_num", "author_num"]


def trim(text):
    # Blanks and control characters alike, as the program trims.
    return text.strip("".join(chr(c) for c in range(33)))


def parse_ini(text, problems):
    """Return {section (lower case): (name, {key (lower case): value})}."""
    sections = {}
    current = None
    for number, raw in enumerate(text.splitlines(), 1):
        line = trim(raw)
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            name = trim(line[1:-1])
            if name.lower() in sections:
                problems.append(f"line {number}: section [{name}] repeated")
                current = None
            else:
                current = {}
                sections[name.lower()] = (name, current)
            continue
        if current is None:
            problems.append(f"line {number}: outside any section: {line}")
            continue
        if "=" not in line:
            problems.append(f"line {number}: neither key nor comment: {line}")
            continue
        key, value = line.split("=", 1)
        key, value = trim(key), trim(value)
        if key.lower() in current:
            problems.append(f"line {number}: key {key} repeated in its section")
            continue
        current[key.lower()] = value
    return sections


def read_integer(value, default):
    """The program's integer reading: 0x.. hexadecimal, else signed decimal;
    anything else gives the default."""
    try:
        if len(value) >= 3 and value[:2] in ("0x", "0X"):
            return int(value[2:], 16)
        if value.strip() != value or "_" in value:
            return default
        return int(value, 10)
    except ValueError:
        return default


def alternatives(value):
    return value.split(";")


def fold(text):
    # Import compares names ignoring letter case.
    return trim(text).casefold()


def check_list(where, value, problems, allow_empty_first):
    """A ";" list: no stray empty pieces, no padding, no repeats."""
    alts = alternatives(value)
    for i, alt in enumerate(alts):
        if alt == "":
            if not (i == 0 and allow_empty_first and len(alts) > 1):
                problems.append(f"{where}: empty name in '{value}'")
        elif trim(alt) != alt:
            # The first name is written untrimmed, the others compared trimmed:
            # padding is never intended.
            problems.append(f"{where}: spaces around '{alt}'")
    seen = set()
    for alt in alts:
        if alt and fold(alt) in seen:
            problems.append(f"{where}: '{alt}' listed twice in '{value}'")
        seen.add(fold(alt))


def check_template(lang, kind, keys, problems):
    where = f"[{kind}-{lang}]"
    labels = KINDS[kind]
    known = {"ini", "help", *labels, *AUTHOR_PARTS, *LIMITS}
    for key in keys:
        if key not in known:
            problems.append(f"{where}: unknown key {key}")

    if not keys.get("ini"):
        problems.append(f"{where}: no template name (ini)")
    else:
        check_list(f"{where} ini", keys["ini"], problems, False)
    if not keys.get("help"):
        problems.append(f"{where}: no help page")

    written = {}
    accepted = {}
    for label in labels:
        value = keys.get(label, "")
        if not value:
            continue
        check_list(f"{where} {label}", value, problems, True)
        first = alternatives(value)[0]
        if first:
            if fold(first) in written:
                problems.append(f"{where}: {label} and {written[fold(first)]} "
                                f"both write '{first}'")
            written[fold(first)] = label
        for alt in alternatives(value):
            if not alt:
                continue
            other = accepted.get(fold(alt))
            if other and other != label:
                problems.append(f"{where}: '{alt}' of {label} always imports "
                                f"into {other}")
            accepted.setdefault(fold(alt), label)

    for part in AUTHOR_PARTS:
        value = keys.get(part, "")
        if not value:
            continue
        check_list(f"{where} {part}", value, problems, True)
        for alt in alternatives(value):
            if not alt:
                continue
            # Import reads the last digit as the row number before it compares.
            if alt[-1].isdigit():
                problems.append(f"{where} {part}: '{alt}' ends in a digit")
            if fold(alt) in accepted:
                problems.append(f"{where} {part}: '{alt}' imports into "
                                f"{accepted[fold(alt)]}")
            for n in range(1, 10):
                if fold(alt + str(n)) in accepted:
                    problems.append(f"{where} {part}: '{alt}{n}' imports into "
                                    f"{accepted[fold(alt + str(n))]}")

    limits = {}
    for key in LIMITS:
        raw = keys.get(key)
        limits[key] = 1 if raw is None else read_integer(raw, None)
        if limits[key] is None or not 0 <= limits[key] <= 255:
            problems.append(f"{where}: {key}={raw} is not a number 0..255")
    if limits["last_num"] and not (alternatives(keys.get("last", ""))[0]
                                   or alternatives(keys.get("first", ""))[0]):
        problems.append(f"{where}: last_num allows names that cannot be written")
    if limits["author_num"] and not alternatives(keys.get("author", ""))[0]:
        problems.append(f"{where}: author_num allows authors that cannot be "
                        f"written")


def check(path):
    problems = []
    data = Path(path).read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        problems.append("starts with a byte-order mark")
        data = data[3:]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        return [f"not UTF-8: {error}"]
    sections = parse_ini(text, problems)

    langs_section = sections.get("languages", ("", {}))[1]
    count = read_integer(langs_section.get("langscount", ""), 0)
    codes = []
    for i in range(count):
        entry = langs_section.get(f"langs{i}", "")
        code, colon, name = entry.partition(":")
        if not colon or not code or not name:
            problems.append(f"[Languages] Langs{i}='{entry}' is not code:name")
        codes.append(code)
    if codes != LANGS:
        problems.append(f"[Languages] lists {codes}, expected {LANGS}")
    extra = [k for k in langs_section
             if k != "langscount" and k not in {f"langs{i}" for i in range(count)}]
    if extra:
        problems.append(f"[Languages] keys beyond LangsCount: {extra}")

    months = sections.get("months", ("", {}))[1]
    for code in codes:
        value = months.get(code.lower())
        if value is None:
            problems.append(f"[Months] no list for {code}")
            continue
        check_list(f"[Months] {code}", value, problems, False)
        if len(alternatives(value)) != 12:
            problems.append(f"[Months] {code} has {len(alternatives(value))} "
                            f"names, not 12")

    expected = {"languages", "months"}
    for code in codes:
        for kind in KINDS:
            name = f"{kind}-{code}".lower()
            expected.add(name)
            if name not in sections:
                problems.append(f"section [{kind}-{code}] missing")
            else:
                check_template(code, kind, sections[name][1], problems)
    for name in sections:
        if name not in expected:
            problems.append(f"unexpected section [{sections[name][0]}]")
    return problems


def main(argv):
    default = Path(__file__).resolve().parent.parent / "data" / "Templates.ini"
    path = argv[1] if len(argv) > 1 else default
    problems = check(path)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{path}: OK")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generate src/core/text/UnicodeTables.inc from the Unicode Character Database.

The tables freeze three things at Unicode 4.1, for the basic multilingual plane
only (U+0000..U+FFFF):

  * general category Lu, as runs of two or more consecutive code points
    (ranges) and lone code points (singles);
  * general category Ll, the same way;
  * every canonical decomposition (UnicodeData field 5 without a <tag>) into
    exactly two BMP code points, as {character, base, combining mark}, sorted
    by character. Hangul syllables are composed algorithmically and have no
    field 5, so they are not listed.

A code point counts when DerivedAge gives it an age of 4.1 or earlier. The
current UnicodeData.txt gives the current general category; the few letters
whose category has changed since 4.1 are put back by CATEGORY_CHANGES below.
Canonical decompositions of assigned characters have been frozen since
Unicode 3.1 (the corrigenda in NormalizationCorrections.txt all predate 4.1),
so the current field 5 is the 4.1 one.

Usage:
  tools/gen_unicode_tables.py [--unicode-data PATH] [--derived-age PATH]
                              [--output PATH]

Defaults: /usr/share/unicode/{UnicodeData,DerivedAge}.txt (Debian package
unicode-data) and src/core/text/UnicodeTables.inc beside this script's parent.
The output depends only on the input files.
"""

import argparse
import os
import re
import sys

MAX_AGE = (4, 1)
BMP_LAST = 0xFFFF

# General categories that changed after Unicode 4.1, for BMP code points
# assigned by 4.1 whose category in 4.1 or now is Lu or Ll. Each entry:
# (first, last, category in 4.1, category in the input). Checked against the
# categories of the Unicode 4.1.0 UnicodeData.txt. The generator fails when the
# input does not give the expected current category, so a changed input is
# noticed rather than silently mixed in.
CATEGORY_CHANGES = [
    (0x00AA, 0x00AA, "Ll", "Lo"),  # FEMININE ORDINAL INDICATOR
    (0x00BA, 0x00BA, "Ll", "Lo"),  # MASCULINE ORDINAL INDICATOR
    (0x0294, 0x0294, "Ll", "Lo"),  # LATIN LETTER GLOTTAL STOP
    (0x10D0, 0x10FA, "Lo", "Ll"),  # GEORGIAN LETTER AN..AIN (Mkhedruli)
    (0x13A0, 0x13F4, "Lo", "Lu"),  # CHEROKEE LETTER A..MV
    (0x1D62, 0x1D6A, "Ll", "Lm"),  # LATIN SUBSCRIPT SMALL LETTER I..GREEK CHI
    (0x2071, 0x2071, "Ll", "Lm"),  # SUPERSCRIPT LATIN SMALL LETTER I
    (0x207F, 0x207F, "Ll", "Lm"),  # SUPERSCRIPT LATIN SMALL LETTER N
    (0x2132, 0x2132, "So", "Lu"),  # TURNED CAPITAL F
    (0x2183, 0x2183, "Nl", "Lu"),  # ROMAN NUMERAL REVERSED ONE HUNDRED
]


def parse_age(text):
    major, minor = text.strip().split(".")
    return (int(major), int(minor))


def read_ages(path):
    """Return a list of (first, last) code point ranges with age <= MAX_AGE."""
    ranges = []
    line_re = re.compile(r"^([0-9A-Fa-f]+)(?:\.\.([0-9A-Fa-f]+))?\s*;\s*([0-9]+\.[0-9]+)")
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            m = line_re.match(line)
            if not m:
                raise SystemExit(f"{path}: cannot read line: {raw.rstrip()}")
            first = int(m.group(1), 16)
            last = int(m.group(2), 16) if m.group(2) else first
            if parse_age(m.group(3)) <= MAX_AGE:
                ranges.append((first, last))
    return ranges


def assigned_by_4_1(path):
    """The set of BMP code points that DerivedAge gives an age of 4.1 or earlier."""
    result = set()
    for first, last in read_ages(path):
        if first > BMP_LAST:
            continue
        result.update(range(first, min(last, BMP_LAST) + 1))
    return result


def read_unicode_data(path):
    """Yield (code point, category, decomposition field) for each BMP entry.

    First>/Last> pairs stand for every code point between them."""
    pending_first = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            raw = raw.rstrip("\n")
            if not raw:
                continue
            fields = raw.split(";")
            if len(fields) < 6:
                raise SystemExit(f"{path}: cannot read line: {raw}")
            cp = int(fields[0], 16)
            name, category, decomposition = fields[1], fields[2], fields[5]
            if name.endswith(", First>"):
                pending_first = cp
                continue
            if name.endswith(", Last>"):
                if pending_first is None:
                    raise SystemExit(f"{path}: Last> without First> at {fields[0]}")
                for c in range(pending_first, min(cp, BMP_LAST) + 1):
                    yield c, category, ""
                pending_first = None
                continue
            if cp <= BMP_LAST:
                yield cp, category, decomposition


def group_runs(code_points):
    """Split sorted code points into runs: (ranges of two or more, singles)."""
    runs = []
    for cp in code_points:
        if runs and cp == runs[-1][1] + 1:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])
    ranges = [(first, last) for first, last in runs if last > first]
    singles = [first for first, last in runs if last == first]
    return ranges, singles


def hex4(cp):
    return f"0x{cp:04X}"


def emit_list(out, items, per_line):
    for i in range(0, len(items), per_line):
        out.append("    " + " ".join(items[i:i + per_line]))


def emit_letter_tables(out, prefix, description, code_points):
    ranges, singles = group_runs(sorted(code_points))
    out.append(f"// {description}: {len(code_points)} code points, "
               f"{len(ranges)} ranges and {len(singles)} single code points.")
    out.append(f"static constexpr UnicodeRange {prefix}Ranges[] = {{")
    emit_list(out, [f"{{{hex4(a)}, {hex4(b)}}}," for a, b in ranges], 5)
    out.append("};")
    out.append(f"static constexpr char16_t {prefix}Singles[] = {{")
    emit_list(out, [f"{hex4(c)}," for c in singles], 10)
    out.append("};")
    out.append("")
    return ranges, singles


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unicode-data", default="/usr/share/unicode/UnicodeData.txt")
    parser.add_argument("--derived-age", default="/usr/share/unicode/DerivedAge.txt")
    parser.add_argument("--output",
                        default=os.path.join(here, "..", "src", "core", "text", "UnicodeTables.inc"))
    args = parser.parse_args(argv)

    assigned = assigned_by_4_1(args.derived_age)
    upper, lower, decompositions = set(), set(), []
    changes = {}
    for first, last, old, now in CATEGORY_CHANGES:
        for cp in range(first, last + 1):
            changes[cp] = (old, now)
    seen = set()
    for cp, category, decomposition in read_unicode_data(args.unicode_data):
        if cp not in assigned:
            continue
        if cp in changes:
            seen.add(cp)
            old, now = changes[cp]
            if category != now:
                raise SystemExit(f"U+{cp:04X}: expected category {now} in the input, "
                                 f"found {category}; review CATEGORY_CHANGES")
            category = old
        if category == "Lu":
            upper.add(cp)
        elif category == "Ll":
            lower.add(cp)
        if decomposition and not decomposition.startswith("<"):
            parts = [int(p, 16) for p in decomposition.split()]
            if len(parts) == 2 and all(p <= BMP_LAST for p in parts):
                decompositions.append((cp, parts[0], parts[1]))
    missing = sorted(set(changes) - seen)
    if missing:
        raise SystemExit("CATEGORY_CHANGES names code points not assigned by 4.1: "
                         + ", ".join(f"U+{cp:04X}" for cp in missing))
    decompositions.sort()

    out = [
        "// Citomat - citation templates for Wikipedia editions.",
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        "//",
        "// Generated by tools/gen_unicode_tables.py from the Unicode Character Database",
        "// (UnicodeData.txt and DerivedAge.txt): letters and canonical two-code-point",
        "// decompositions of the basic multilingual plane as of Unicode 4.1.",
        "// Do not edit by hand; run the script again instead.",
        "//",
        "// Included by src/core/text/UnicodeTables.cpp, which defines UnicodeRange and",
        "// UnicodeDecomposition before the #include.",
        "",
    ]
    emit_letter_tables(out, "Upper", "General category Lu", upper)
    emit_letter_tables(out, "Lower", "General category Ll", lower)
    if decompositions:
        span = f" from U+{decompositions[0][0]:04X} to U+{decompositions[-1][0]:04X}"
    else:
        span = ""
    out.append(f"// Canonical decompositions into exactly two code points: "
               f"{len(decompositions)} entries{span},")
    out.append("// sorted by character: {character, base, combining mark}.")
    out.append("static constexpr UnicodeDecomposition Decompositions[] = {")
    emit_list(out, [f"{{{hex4(c)}, {hex4(b)}, {hex4(m)}}}," for c, b, m in decompositions], 3)
    out.append("};")

    text = "\n".join(out) + "\n"
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)

    up_r, up_s = group_runs(sorted(upper))
    lo_r, lo_s = group_runs(sorted(lower))
    print(f"Lu: {len(upper)} code points, {len(up_r)} ranges, {len(up_s)} singles")
    print(f"Ll: {len(lower)} code points, {len(lo_r)} ranges, {len(lo_s)} singles")
    print(f"BaseLetter: {len(decompositions)} entries{span}")
    print(f"Wrote {os.path.normpath(args.output)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

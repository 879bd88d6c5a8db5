#!/bin/sh
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether `citomat-cli convert` grows in proportion to its input on shapes that
# make a careless scan read the same text over and over: long runs of braces and
# of brackets, deeply nested citations, and a template file whose name list is
# very long. Each shape runs at size n and 3n; the processor time above that of
# an empty run should then grow about threefold. A ratio above LIMIT (default
# 5; a quadratic scan gives about 9) or a run over TIMEOUT seconds (default 120)
# fails the shape.
#   bench/scaling.sh [BUILD_DIR]
set -eu
BUILD=${1:-build}
LIMIT=${LIMIT:-5}
TIMEOUT=${TIMEOUT:-120}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=$(cd "$BUILD/bin" && pwd)/citomat-cli
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# make SHAPE N: writes the article and the template file of SHAPE at size N.
make() {
    python3 - "$1" "$2" "$WORK" "$ROOT/data/Templates.ini" <<'PY'
import sys
shape, n, work, templates = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
ini = open(templates, encoding="utf-8").read()
article = "Text.<ref>{{cite web|url=http://x|title=T}}</ref>\n"
if shape == "braces":
    article = "{" * n + "}" * n
elif shape == "brackets":
    article = "[" * n + "]" * n
elif shape == "nested":
    article = "{{cite web|title=a|" * n + "}}" * n
elif shape == "names":
    names = ";".join("cite web%d" % i for i in range(n))
    ini = ini.replace("[CiteWeb-en]\nini=", "[CiteWeb-en]\nini=%s;" % names, 1)
open(work + "/article.wiki", "w", encoding="utf-8").write(article)
open(work + "/templates.ini", "w", encoding="utf-8").write(ini)
PY
}

# cpu: processor seconds of one conversion of the files made last, or "timeout".
cpu() {
    if timeout "$TIMEOUT" /usr/bin/time -f "%U %S" -o "$WORK/time" "$CLI" \
        --templates "$WORK/templates.ini" convert --to de -o /dev/null "$WORK/article.wiki" \
        >/dev/null 2>&1; then
        awk '{ printf "%.3f", $1 + $2 }' "$WORK/time"
    else
        echo timeout
    fi
}

make none 0
BASE=$(cpu)
failed=0
printf '%-10s %9s %9s %9s %7s\n' shape n "cpu n" "cpu 3n" ratio
for run in braces:1000000 brackets:1000000 nested:100000 names:200000; do
    shape=${run%%:*} n=${run#*:}
    make "$shape" "$n"
    small=$(cpu)
    make "$shape" $((3 * n))
    large=$(cpu)
    if [ "$small" = timeout ] || [ "$large" = timeout ]; then
        ratio=timeout
        failed=1
    else
        ratio=$(awk -v s="$small" -v l="$large" -v b="$BASE" \
            'BEGIN { d = s - b; if (d < 0.01) d = 0.01; printf "%.2f", (l - b) / d }')
        awk -v r="$ratio" -v m="$LIMIT" 'BEGIN { exit !(r > m) }' && failed=1
    fi
    printf '%-10s %9s %9s %9s %7s\n' "$shape" "$n" "$small" "$large" "$ratio"
done
[ "$failed" -eq 0 ] || echo "Some shape does not grow in proportion to its input" >&2
exit "$failed"

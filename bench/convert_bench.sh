#!/bin/sh
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
# Converting one large wikitext with `citomat-cli convert` against extracting the
# same citation templates (name and parameters) with three general wikitext
# parsers, side by side on the same input in one run: wall time, throughput and
# peak resident memory, and the ratios.
#   bench/convert_bench.sh [BUILD_DIR] [SIZE_MB] [TARGET_CODE]
# The input is the corpus articles concatenated, over and over, to SIZE_MB
# (default 20) in a temporary folder. citomat-cli runs RUNS times (default 5)
# and its best time counts; each yardstick runs once. The yardsticks are
# python3-mwparserfromhell (Debian package) and the npm packages wikiparser-node
# and wtf_wikipedia, installed into bench/node_modules when missing.
set -eu
BUILD=${1:-build}
SIZE_MB=${2:-20}
TARGET=${3:-fr}
RUNS=${RUNS:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
CLI=$(cd "$BUILD/bin" && pwd)/citomat-cli
TEMPLATES=$ROOT/data/Templates.ini
CORPUS=${CORPUS:-$ROOT/tests/data/corpus/articles}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if ! /usr/bin/python3 -c 'import mwparserfromhell' 2>/dev/null; then
    echo "Needs the Debian package python3-mwparserfromhell (apt-get install python3-mwparserfromhell)" >&2
    exit 1
fi
if [ ! -d "$HERE/node_modules/wikiparser-node" ] || [ ! -d "$HERE/node_modules/wtf_wikipedia" ]; then
    npm install --prefix "$HERE" --no-save --no-package-lock --silent wikiparser-node wtf_wikipedia
fi

INPUT=$WORK/input.wiki
: >"$INPUT"
while [ "$(stat -c %s "$INPUT")" -lt $((SIZE_MB * 1000000)) ]; do
    cat "$CORPUS"/*.wiki >>"$INPUT"
done
BYTES=$(stat -c %s "$INPUT")

# measure NAME COUNT_COMMAND COMMAND...: one timed run; appends "NAME seconds KiB
# citations" to the results. COUNT_COMMAND reads the citation count from the
# run's standard output (out) and error (err).
measure() {
    name=$1 count=$2
    shift 2
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$WORK/kib" "$@" >"$WORK/out" 2>"$WORK/err" || {
        echo "$name failed:" >&2
        tail -5 "$WORK/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "$name $(((end - start) / 1000)) $(tail -1 "$WORK/kib") $(sh -c "$count")" >>"$WORK/results"
}

CITOMAT_COUNT="head -1 $WORK/err | cut -d' ' -f1"
PEER_COUNT="cut -d' ' -f2 $WORK/out"
i=0
while [ "$i" -lt "$RUNS" ]; do
    rm -f "$WORK/converted.wiki" "$WORK/stdout.wiki" # a new file each time, as a user writes
    measure "citomat-cli_convert_-o_FILE" "$CITOMAT_COUNT" \
        "$CLI" --templates "$TEMPLATES" convert --to "$TARGET" -o "$WORK/converted.wiki" "$INPUT"
    measure "citomat-cli_convert_>stdout" "$CITOMAT_COUNT" \
        sh -c "exec \"$CLI\" --templates \"$TEMPLATES\" convert --to $TARGET \"$INPUT\" >\"$WORK/stdout.wiki\""
    i=$((i + 1))
done
measure mwparserfromhell "$PEER_COUNT" \
    /usr/bin/python3 "$HERE/peers/mwparserfromhell_extract.py" "$INPUT" "$TEMPLATES"
measure wtf_wikipedia "$PEER_COUNT" node "$HERE/peers/wtf_wikipedia_extract.js" "$INPUT" "$TEMPLATES"
measure wikiparser-node "$PEER_COUNT" \
    node "$HERE/peers/wikiparser_node_extract.js" "$INPUT" "$TEMPLATES"

echo "input: $BYTES bytes ($(cat "$CORPUS"/*.wiki | wc -c) bytes of corpus articles repeated), target $TARGET, $(nproc) cores"
echo "versions: $(/usr/bin/python3 -c 'import mwparserfromhell as m; print("mwparserfromhell", m.__version__)'),"\
    "wtf_wikipedia $(node -p "require('$HERE/node_modules/wtf_wikipedia/package.json').version"),"\
    "wikiparser-node $(node -p "require('$HERE/node_modules/wikiparser-node/package.json').version"),"\
    "node $(node --version)"
awk -v bytes="$BYTES" '
{
    us[$1] = (us[$1] == "" || $2 < us[$1]) ? $2 : us[$1] # best wall time
    kib[$1] = ($3 > kib[$1]) ? $3 : kib[$1]              # highest peak
    found[$1] = $4
    if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
}
END {
    printf "%-30s %9s %9s %9s %11s %10s\n", "tool", "seconds", "MB/s", "peak MiB", "peak/input", "citations"
    for (i = 1; i <= n; i++) {
        t = order[i]
        mbs[t] = bytes / us[t]
        printf "%-30s %9.3f %9.2f %9.1f %11.2f %10s\n", t, us[t] / 1e6, mbs[t], kib[t] / 1024, kib[t] * 1024 / bytes, found[t]
        if (t !~ /^citomat/ && mbs[t] > best) { best = mbs[t]; fastest = t }
    }
    c = "citomat-cli_convert_-o_FILE"
    printf "fastest yardstick: %s, %.2f MB/s\n", fastest, best
    printf "throughput ratio citomat-cli (-o FILE) / fastest yardstick: %.1f\n", mbs[c] / best
    printf "throughput ratio citomat-cli (>stdout) / fastest yardstick: %.1f\n", mbs["citomat-cli_convert_>stdout"] / best
    printf "peak memory of citomat-cli / input size: %.2f\n", kib[c] * 1024 / bytes
}' "$WORK/results"

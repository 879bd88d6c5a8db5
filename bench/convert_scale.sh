#!/bin/sh
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
# How `citomat-cli convert -o FILE` compares with the machine's limit, in one run
# on inputs of 1, 8, 32 and 128 MB (the corpus articles repeated and cut to
# size), on one core (`taskset -c 0`) and on two (`taskset -c 0,1`):
#   - its wall time against a plain memory scan of the same file: `wc -l`, which
#     read()s every byte into a small buffer and looks at each (counting line
#     ends), single-threaded, from the page cache as the conversion reads it;
#   - its peak resident memory (/usr/bin/time -f %M) against the input size;
#   - its throughput against the fastest of the peer extractors of
#     bench/convert_bench.sh, measured on a PEER_MB input with the same cores.
# Each conversion and scan runs RUNS times (default 3), paired so that a load
# from elsewhere weighs on both alike; the best time counts, and the highest
# peak. The load average is shown before and after: on a shared machine, run
# it when the load is low.
#   bench/convert_scale.sh [BUILD_DIR] [TARGET_CODE]
# (SIZES, RUNS, PEER_MB and PEERS=0, to leave the peers out, in the environment.)
set -eu
BUILD=${1:-build-rel}
TARGET=${2:-fr}
RUNS=${RUNS:-3}
SIZES=${SIZES:-1 8 32 128}
PEER_MB=${PEER_MB:-8}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
CLI=$(cd "$BUILD/bin" && pwd)/citomat-cli
TEMPLATES=$ROOT/data/Templates.ini
CORPUS=${CORPUS:-$ROOT/tests/data/corpus/articles}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

PEERS=${PEERS:-1} # 0 leaves the peers out
if [ "$PEERS" = 1 ]; then
    if ! /usr/bin/python3 -c 'import mwparserfromhell' 2>/dev/null ||
        [ ! -d "$HERE/node_modules/wikiparser-node" ] || [ ! -d "$HERE/node_modules/wtf_wikipedia" ]; then
        echo "No peer extractors (see bench/convert_bench.sh): the peer ratio is left out" >&2
        PEERS=0
    fi
fi

# input MB: the corpus articles repeated and cut to MB million bytes.
input() {
    f=$WORK/in$1.wiki
    if [ ! -f "$f" ]; then
        : >"$WORK/all.wiki"
        while [ "$(stat -c %s "$WORK/all.wiki")" -lt $(($1 * 1000000)) ]; do
            cat "$CORPUS"/*.wiki >>"$WORK/all.wiki"
        done
        head -c $(($1 * 1000000)) "$WORK/all.wiki" >"$f"
        rm -f "$WORK/all.wiki"
    fi
    echo "$f"
}

# timed CPUS NAME COMMAND...: one run; appends "NAME CPUS microseconds KiB" to the results.
timed() {
    cpus=$1 name=$2
    shift 2
    start=$(date +%s%N)
    taskset -c "$cpus" /usr/bin/time -f "%M" -o "$WORK/kib" "$@" >/dev/null 2>"$WORK/err" || {
        echo "$name failed:" >&2
        tail -5 "$WORK/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "$name $cpus $(((end - start) / 1000)) $(tail -1 "$WORK/kib")" >>"$WORK/results"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for mb in $SIZES; do
    in=$(input "$mb")
    cat "$in" >/dev/null # into the page cache
    for cpus in 0 0,1; do
        i=0
        while [ "$i" -lt "$RUNS" ]; do
            rm -f "$WORK/out.wiki" # a new file each time, as a user writes
            timed "$cpus" "convert$mb" "$CLI" --templates "$TEMPLATES" convert --to "$TARGET" \
                -o "$WORK/out.wiki" "$in"
            timed "$cpus" "scan$mb" wc -l "$in"
            i=$((i + 1))
        done
    done
done
if [ "$PEERS" = 1 ]; then
    in=$(input "$PEER_MB")
    for cpus in 0 0,1; do
        timed "$cpus" peer_mwparserfromhell /usr/bin/python3 "$HERE/peers/mwparserfromhell_extract.py" "$in" "$TEMPLATES"
        timed "$cpus" peer_wtf_wikipedia node "$HERE/peers/wtf_wikipedia_extract.js" "$in" "$TEMPLATES"
        timed "$cpus" peer_wikiparser-node node "$HERE/peers/wikiparser_node_extract.js" "$in" "$TEMPLATES"
    done
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "target $TARGET, $(nproc) cores online, best of $RUNS; scan = wc -l; peers on $PEER_MB MB"

awk -v peer_bytes="$((PEER_MB * 1000000))" -v sizes="$SIZES" '
{
    key = $1 " " $2
    us[key] = (us[key] == "" || $3 < us[key]) ? $3 : us[key]
    kib[key] = ($4 > kib[key]) ? $4 : kib[key]
    if ($1 ~ /^peer_/) {
        mbs = peer_bytes / $3
        if (mbs > best[$2]) { best[$2] = mbs; fastest[$2] = substr($1, 6) }
    }
}
END {
    printf "%6s %6s %10s %9s %10s %11s %10s\n", "MB", "cores", "convert s", "scan s", "conv/scan", "peak/input", "x peer"
    n = split(sizes, list, " ")
    for (i = 1; i <= n; i++) {
        for (c = 1; c <= 2; c++) {
            cpus = c == 1 ? "0" : "0,1"
            conv = us["convert" list[i] " " cpus]; scan = us["scan" list[i] " " cpus]
            bytes = list[i] * 1000000
            peer = best[cpus] > 0 ? sprintf("%10.0f", bytes / conv / best[cpus]) : sprintf("%10s", "-")
            printf "%6s %6d %10.3f %9.3f %10.1f %11.2f %s\n", list[i], c, conv / 1e6, scan / 1e6,
                conv / scan, kib["convert" list[i] " " cpus] * 1024 / bytes, peer
        }
    }
    for (c = 1; c <= 2; c++) {
        cpus = c == 1 ? "0" : "0,1"
        if (best[cpus] > 0)
            printf "fastest peer on %d core(s): %s, %.2f MB/s\n", c, fastest[cpus], best[cpus]
    }
}' "$WORK/results"

#!/bin/sh
# Builds the libFuzzer targets (clang, CITOMAT_FUZZ, ASan and UBSan) in
# build-fuzz/, makes their seed corpora there, and runs each target in turn for
# SECONDS (default 60), one process each:
#   fuzz/run.sh [SECONDS] [TARGET...]
# An input that takes over one second is a hang. Prints the executions, time
# and faults of each target; exits with 1 when any target found a fault. The
# inputs that found one are in build-fuzz/fuzz/artifacts/TARGET/, the corpus
# grown so far in build-fuzz/fuzz/corpus/TARGET/ (kept for the next run).
# CITOMAT_FUZZ_BUILD names another build folder, CITOMAT_FUZZ_RSS the memory
# limit in MB (default 2048).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${CITOMAT_FUZZ_BUILD:-$ROOT/build-fuzz}
RSS=${CITOMAT_FUZZ_RSS:-2048}
SECS=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-ini templateset citeimport citefinder textencoding reftag createdpage}

case "$SECS" in
    '' | *[!0-9]*)
        echo "usage: fuzz/run.sh [SECONDS] [TARGET...]" >&2
        exit 2
        ;;
esac

"$ROOT/scripts/setup.sh" deps clang libclang-rt-14-dev python3
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCITOMAT_FUZZ=ON -DCITOMAT_SANITIZE=ON -DCITOMAT_BENCHMARKS=OFF >/dev/null
BUILD_TARGETS="fuzz_seeds"
for t in $TARGETS; do BUILD_TARGETS="$BUILD_TARGETS fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j2 --target $BUILD_TARGETS >"$BUILD/fuzz-build.log" 2>&1 || {
    tail -n 40 "$BUILD/fuzz-build.log" >&2
    exit 2
}

WORK="$BUILD/fuzz"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32:malloc_context_size=10}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp}"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=

failed=0
printf '%-14s %12s %8s %8s %8s %8s\n' target executions seconds crashes hangs ooms
for t in $TARGETS; do
    case "$t" in
        ini | templateset) dict="$ROOT/fuzz/dict/ini.dict" max_len=4096 ;;
        citefinder) dict="$ROOT/fuzz/dict/wikitext.dict" max_len=16384 ;;
        citeimport | reftag) dict="$ROOT/fuzz/dict/wikitext.dict" max_len=4096 ;;
        *) dict="" max_len=4096 ;;
    esac
    corpus="$WORK/corpus/$t"
    artifacts="$WORK/artifacts/$t"
    regressions="$ROOT/fuzz/regressions/$t"
    log="$WORK/$t.log"
    mkdir -p "$corpus" "$artifacts"
    [ -d "$regressions" ] || regressions=""
    before=$(find "$artifacts" -type f | wc -l)
    start=$(date +%s)
    # One worker in fork mode goes on after a fault, so that every fault of the
    # run is found and kept, not only the first.
    "$BUILD/bin/fuzz_$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$SECS" -timeout=1 -rss_limit_mb="$RSS" -max_len="$max_len" \
        ${dict:+-dict="$dict"} -artifact_prefix="$artifacts/" \
        "$corpus" "$WORK/seeds/$t" ${regressions:+"$regressions"} >"$log" 2>&1 || true
    secs=$(($(date +%s) - start))
    # The status lines of fork mode: "#EXECS: cov: ... oom/timeout/crash: O/T/C ...".
    status=$(grep '^#[0-9][0-9]*: cov:' "$log" | tail -n 1)
    execs=$(echo "$status" | sed -n 's/^#\([0-9][0-9]*\):.*/\1/p')
    counts=$(echo "$status" | sed -n 's|.*oom/timeout/crash: \([0-9]*\)/\([0-9]*\)/\([0-9]*\).*|\3 \2 \1|p')
    # shellcheck disable=SC2086
    set -- ${counts:-0 0 0}
    # Inputs kept by this run: a fault may also end a run before its status line.
    faults=$(($(find "$artifacts" -type f | wc -l) - before))
    printf '%-14s %12s %8s %8s %8s %8s\n' "$t" "${execs:-?}" "$secs" "$1" "$2" "$3"
    if [ "$faults" -gt 0 ] || [ $(($1 + $2 + $3)) -gt 0 ] || [ -z "$execs" ]; then
        failed=1
        [ -z "$execs" ] && tail -n 20 "$log" >&2
    fi
done
[ "$failed" -eq 0 ] || echo "Faults found: see $WORK/artifacts/ and the logs in $WORK/" >&2
exit "$failed"

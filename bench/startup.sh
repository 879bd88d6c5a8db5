#!/bin/sh
# Start-up to the first painted frame, Citomat against a bare window with a menu bar,
# both with --quit-after-start, in one run: mean wall time over N starts and the
# peak resident memory. Uses a fresh per-user folder so no user file is touched,
# and a runtime folder of its own so that a copy the user runs cannot refuse it.
#   bench/startup.sh [BUILD_DIR] [N]
set -eu
BUILD=${1:-build}
N=${2:-20}
BIN="$BUILD/bin"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The user's files in folders of the run's own.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
mkdir -m 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run" TMPDIR="$WORK"

measure() {
    total=0
    peak=0
    i=0
    while [ "$i" -lt "$N" ]; do
        /usr/bin/time -f "%e %M" -o "$WORK/t" "$@" --quit-after-start >/dev/null 2>&1
        read -r secs kib <"$WORK/t"
        total=$(echo "$total + $secs" | bc -l)
        [ "$kib" -gt "$peak" ] && peak=$kib
        i=$((i + 1))
    done
    echo "$(echo "scale=4; $total / $N" | bc -l) $peak"
}

"$BIN/citomat" --quit-after-start >/dev/null 2>&1 # first start writes the template file
set -- $(measure "$BIN/citomat")
cit_t=$1 cit_m=$2
set -- $(measure "$BIN/citomat_minimal_window")
min_t=$1 min_m=$2
echo "citomat:        mean ${cit_t} s, peak ${cit_m} KiB"
echo "minimal window: mean ${min_t} s, peak ${min_m} KiB"
echo "ratio: time $(echo "scale=2; $cit_t / $min_t" | bc -l), memory $(echo "scale=2; $cit_m / $min_m" | bc -l)"

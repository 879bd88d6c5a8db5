#!/bin/sh
# Installs the Debian packages that building and testing Citomat need (only the
# missing ones), configures and builds in build/, then does what was asked:
#   scripts/setup.sh            set up and build only
#   scripts/setup.sh start      ... then start the program
#   scripts/setup.sh test       ... then run every test, in the normal build and
#                               again built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in build-asan/
#                               (SANITIZE=0 skips that second run)
#   scripts/setup.sh deps [PKG...]  install the missing packages (and PKGs) only
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build"
PACKAGES="g++ make cmake pkg-config qt6-base-dev qt6-qpa-plugins libqt6svg6 libbenchmark-dev gettext"
DEPS_ONLY=0
if [ "${1:-}" = deps ]; then
    shift
    DEPS_ONLY=1
    PACKAGES="$PACKAGES $*"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

if [ "$DEPS_ONLY" = 1 ]; then exit 0; fi

JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS"

case "${1:-}" in
    start)
        shift
        exec "$BUILD/bin/citomat" "$@"
        ;;
    test)
        (cd "$BUILD" && ctest --output-on-failure -j "$JOBS")
        if [ "${SANITIZE:-1}" != 0 ]; then
            echo "Again with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
            cmake -S "$ROOT" -B "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug \
                -DCITOMAT_SANITIZE=ON -DCITOMAT_BENCHMARKS=OFF >/dev/null
            cmake --build "$ROOT/build-asan" -j "$JOBS"
            cd "$ROOT/build-asan"
            export ASAN_OPTIONS=detect_leaks=1
            export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
            exec ctest --output-on-failure -j "$JOBS"
        fi
        ;;
    "") ;;
    *)
        echo "usage: scripts/setup.sh [start|test|deps [PKG...]]" >&2
        exit 2
        ;;
esac

#!/bin/sh
# Installs the Debian packages that building and testing Citomat need (only the
# missing ones), configures and builds in build/, then does what was asked:
#   scripts/setup.sh            set up and build only
#   scripts/setup.sh start      ... then start the program
#   scripts/setup.sh test       check the formatting of the C++ files, build
#                               with warnings as errors, run every test in the
#                               normal build, again built with AddressSanitizer
#                               and UndefinedBehaviorSanitizer in build-asan/,
#                               and the conversion tests built with
#                               ThreadSanitizer in build-tsan/ (SANITIZE=0 skips
#                               the sanitizer runs)
#   scripts/setup.sh deps [PKG...]  install the missing packages (and PKGs) only
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build"
PACKAGES="g++ make cmake pkg-config qt6-base-dev qt6-qpa-plugins libqt6svg6 libbenchmark-dev gettext qt6-translations-l10n
    clang-format git xvfb openbox x11-utils desktop-file-utils
    appstream man-db groff-base"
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
WERROR=""
if [ "${1:-}" = test ]; then
    # The project's own C++ files, as the project's .clang-format has them; the
    # corpus and generated tables are not ours to format.
    echo "Checking the formatting (clang-format)"
    cd "$ROOT"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        SOURCES=$(git ls-files -- '*.cpp' '*.h' ':!:tests/data/*' ':!:*.inc')
    else
        SOURCES=$(find src tests fuzz bench tools -path tests/data -prune -o \
            \( -name '*.cpp' -o -name '*.h' \) -print)
    fi
    printf '%s\n' "$SOURCES" | xargs -d '\n' clang-format --dry-run -Werror
    WERROR="-DCITOMAT_WERROR=ON"
fi
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo $WERROR >/dev/null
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
                -DCITOMAT_SANITIZE=ON -DCITOMAT_BENCHMARKS=OFF -DCITOMAT_WERROR=ON >/dev/null
            cmake --build "$ROOT/build-asan" -j "$JOBS"
            (cd "$ROOT/build-asan" &&
                ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                    ctest --output-on-failure -j "$JOBS")

            # The article conversion shares its work among threads; only the
            # conversion tests and what they run are built here.
            echo "The conversion tests with ThreadSanitizer (build-tsan/)"
            cmake -S "$ROOT" -B "$ROOT/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DCITOMAT_TSAN=ON -DCITOMAT_BENCHMARKS=OFF -DCITOMAT_WERROR=ON >/dev/null
            cmake --build "$ROOT/build-tsan" -j "$JOBS" \
                --target tst_convert tst_cliconvert citomat-cli
            cd "$ROOT/build-tsan"
            # QProcess starts a program from a vfork-like child that shares the
            # parent's memory; ThreadSanitizer then takes the test itself for a
            # forked child and kills it at its next new thread. Nothing runs in
            # a forked child here, so that check is off.
            export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0
            exec ctest --output-on-failure -j "$JOBS" -R '^(tst_convert|tst_cliconvert)$'
        fi
        ;;
    "") ;;
    *)
        echo "usage: scripts/setup.sh [start|test|deps [PKG...]]" >&2
        exit 2
        ;;
esac

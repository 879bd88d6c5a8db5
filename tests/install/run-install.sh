#!/bin/sh
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into a temporary prefix and starts the installed programs
# there, as a packager would: they must find their catalogues and built-in
# template file under the prefix, keep the user's files in the XDG folders, and
# write nothing beside the executables.
# Usage: run-install.sh BUILD_DIR
set -u
BUILD=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/citomat-install.XXXXXX") || exit 1
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM
PREFIX=$WORK/prefix
FAILED=0
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || {
    cat "$WORK/install.log" >&2
    fail "cmake --install"
    exit 1
}
for f in bin/citomat bin/citomat-cli share/locale/de/LC_MESSAGES/citomat.mo \
    share/applications/org.citomat.Citomat.desktop \
    share/metainfo/org.citomat.Citomat.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.citomat.Citomat.svg \
    share/man/man1/citomat.1 share/man/man1/citomat-cli.1 \
    share/bash-completion/completions/citomat-cli share/zsh/vendor-completions/_citomat-cli \
    share/doc/citomat/LICENSE; do
    [ -e "$PREFIX/$f" ] || fail "not installed: $f"
done

# A user with no files yet, whose folders all lie in the temporary folder.
mkdir -p "$WORK/home" "$WORK/runtime" && chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" XDG_DATA_HOME="$WORK/home/data"
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
unset APPDATA
# Everything under the prefix stays as installed: the programs may only read it.
chmod -R a-w "$PREFIX"
ls -R "$PREFIX" >"$WORK/before"

# The command-line tool: the built-in template file, and its German messages.
OUT=$(LANGUAGE= "$PREFIX/bin/citomat-cli" langs 2>&1)
echo "$OUT" | grep -q "de	Deutsch" || fail "citomat-cli langs without a template file: $OUT"
OUT=$(LANGUAGE=de "$PREFIX/bin/citomat-cli" render --kind web --lang xx 2>&1)
echo "$OUT" | grep -q "Unbekannte Sprache" || fail "no German message from citomat-cli: $OUT"

# The window program starts, shows its window and closes as the user would.
OUT=$(LANGUAGE=de timeout 120 "$PREFIX/bin/citomat" --quit-after-start 2>&1) ||
    fail "citomat --quit-after-start failed: $OUT"
[ -f "$XDG_CONFIG_HOME/citomat/Templates.ini" ] ||
    fail "the built-in template file was not written to the configuration folder"
[ -f "$XDG_CONFIG_HOME/citomat/citomat.ini" ] || fail "no settings file in the configuration folder"
[ -d "$XDG_DATA_HOME/citomat" ] || fail "no data folder for the Created page"
grep -q "FN=$XDG_DATA_HOME/citomat/Save.txt" "$XDG_CONFIG_HOME/citomat/citomat.ini" ||
    fail "the Created page is not kept in the data folder"
# The tool now reads the user's file the window program wrote.
printf '[Citomat]\nVersion=3\n[Languages]\nLangsCount=1\nLangs0=sv:Svenska\n' \
    >"$XDG_CONFIG_HOME/citomat/Templates.ini"
OUT=$("$PREFIX/bin/citomat-cli" langs 2>&1)
[ "$OUT" = "0	sv	Svenska" ] || fail "citomat-cli does not read the user's template file: $OUT"

ls -R "$PREFIX" >"$WORK/after"
diff "$WORK/before" "$WORK/after" >&2 || fail "something was written under the prefix"
[ "$FAILED" = 0 ] && echo "install test passed"
exit $FAILED

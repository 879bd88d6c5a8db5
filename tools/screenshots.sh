#!/bin/sh
# Screenshots of the four citation pages, with the More part open, as a user
# of one interface language sees them on a real desktop (Xvfb with openbox):
#   tools/screenshots.sh LANGUAGE EDITION SUFFIX    e.g.  fr 3 -fr
# EDITION is the index of the wiki's language in the bottom bar. The pictures
# go to docs/frame-<kind><SUFFIX>.png. Needs xvfb, openbox, xdotool and
# imagemagick; runs the program of build/bin with settings of its own.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LANG_UI=$1
EDITION=$2
SUFFIX=${3:-}
export DISPLAY=${DISPLAY_SHOTS:-:57}
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1280x1000x24 >/dev/null 2>&1 &
    sleep 1
    openbox >/dev/null 2>&1 &
    sleep 1
fi
# Settings of its own, in folders of its own: the user's files are not touched.
WORK=$(mktemp -d)
mkdir -m 700 "$WORK/run"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run"
USERDIR="$XDG_CONFIG_HOME/citomat"
mkdir -p "$USERDIR"
printf '[PS_Main]\nX=10\nY=10\n[Options]\nLanguage=%s\nAutoSave=0\nMinimizeAfterCopy=0\n' \
    "$EDITION" >"$USERDIR/citomat.ini"
for K in web journal book news; do printf 'MoreFields-%s=1\n' "$K" >>"$USERDIR/citomat.ini"; done
LANGUAGE=$LANG_UI LANG=C.UTF-8 LC_ALL=C.UTF-8 "$ROOT/build/bin/citomat" >/dev/null 2>&1 &
APP=$!
sleep 3
W=$(timeout 20 xdotool search --sync --onlyvisible --pid $APP | tail -1)
xdotool windowactivate --sync "$W"
sleep 0.5
for K in web journal book news; do
    import -window "$W" "$ROOT/docs/frame-$K$SUFFIX.png"
    xdotool key --window "$W" ctrl+Tab
    sleep 0.7
done
kill $APP
sleep 0.5
rm -rf "$WORK"

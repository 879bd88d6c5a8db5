#!/bin/sh
# Runs a test program on a desktop of its own: a virtual X server with a
# window manager, as users run the program. Usage: run-desktop.sh PROGRAM [ARGS]
set -eu
for N in $(seq 90 140); do
    if [ ! -e "/tmp/.X$N-lock" ] && [ ! -e "/tmp/.X11-unix/X$N" ]; then break; fi
done
Xvfb ":$N" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
trap 'kill $WPID $XPID 2>/dev/null || true' EXIT INT TERM
export DISPLAY=":$N"
for _ in $(seq 50); do
    if xdpyinfo >/dev/null 2>&1; then break; fi
    sleep 0.1
done
openbox >/dev/null 2>&1 &
WPID=$!
# The manager announces itself on the root window once it runs.
for _ in $(seq 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
    sleep 0.1
done
# The X client libraries keep their caches until the process ends; leaks are
# checked by the offscreen tests.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" QT_QPA_PLATFORM=xcb "$@"

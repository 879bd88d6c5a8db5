#!/bin/sh
# Renders the SVG icons of data/icons into the PNG files the program loads
# (data/icons/png/<name>-<size>.png): bitmaps read by the toolkit's own PNG
# reader, so that start-up loads no SVG renderer and no image-format plugin.
# Run after changing an icon; needs rsvg-convert (Debian: librsvg2-bin).
#   tools/render_icons.sh
set -eu
cd "$(dirname "$0")/../data/icons"
mkdir -p png
for svg in *.svg; do
    name=${svg%.svg}
    # Tool and menu icons are drawn 16 px wide, twice that on a high-density
    # screen; the program's own icon also serves the window list and task bar
    # (menus and desktops take the scalable one installed with the program).
    sizes="16 24 32 48"
    [ "$name" = citomat ] && sizes="16 24 32 48 64"
    for size in $sizes; do
        rsvg-convert -w "$size" -h "$size" "$svg" -o "png/$name-$size.png"
    done
done

#!/usr/bin/env bash
# Renders the PNG icons (desktop menus, the window icon) from packaging/selenara.svg.
# Needs rsvg-convert (Debian librsvg2-bin). Run from the repository root.
set -euo pipefail
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" packaging/selenara.svg -o "packaging/icons/selenara-$size.png"
done
cp packaging/icons/selenara-256.png app/pictures/window_icon.png

#!/usr/bin/env bash
# Regenerates, from the public-domain lunar sources, every picture and table that
# tools/imagery makes: map/pictures/ (with the globe textures the program relights), maps/,
# images/, phase/, app/pictures/, map/feature_table.tsv and tools/imagery/FIT.md. Run from the
# repository root:
#   tools/imagery/regenerate.sh [OUTPUT_ROOT]
# OUTPUT_ROOT defaults to the repository itself. The sources come from Debian packages:
#   apt-get install stellarium-data fonts-dejavu-core fonts-urw-base35
set -euo pipefail

root=$(pwd)
out=${1:-$root}
stellarium=${STELLARIUM_DIR:-/usr/share/stellarium}
build=${IMAGERY_BUILD_DIR:-$root/build-imagery-tool}
text_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
title_font=/usr/share/fonts/opentype/urw-base35/P052-Bold.otf

if [ ! -f "$root/tools/imagery/feature_sources.tsv" ]; then
  echo "regenerate.sh: run from the repository root" >&2
  exit 1
fi
for source in "$stellarium/textures/moon_4k.jpg" "$stellarium/textures/moon_normals.png" \
  "$stellarium/data/nomenclature.dat" "$text_font" "$title_font"; do
  if [ ! -f "$source" ]; then
    echo "regenerate.sh: missing $source" >&2
    echo "  apt-get install stellarium-data fonts-dejavu-core fonts-urw-base35" >&2
    exit 1
  fi
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSELENARA_BUILD_TESTS=OFF -DSELENARA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target selenara_imagery >/dev/null

# The close-up folder holds only what the table names: clear stale pictures first.
mkdir -p "$out/images"
find "$out/images" -maxdepth 1 -name '*.bmp' -delete

scratch=$(mktemp -d)  # the unpacked gazetteer and Qt's private runtime folder
trap 'rm -rf "$scratch"' EXIT
gzip -dcf "$stellarium/data/nomenclature.dat" >"$scratch/nomenclature.txt"
mkdir -m 700 "$scratch/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime "$build/selenara_imagery" \
  --stellarium "$stellarium" \
  --gazetteer "$scratch/nomenclature.txt" \
  --sites "$root/tools/common/landing-sites.tsv" \
  --tool-dir "$root/tools/imagery" \
  --font "$text_font" \
  --title-font "$title_font" \
  --out "$out"

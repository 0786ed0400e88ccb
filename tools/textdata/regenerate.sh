#!/usr/bin/env bash
# Regenerates data/captions.dat, data/moondata.001-006, data/latlong.dat and data/latzone.dat
# from the public sources and the tables in tools/textdata/. Run from the repository root:
#   tools/textdata/regenerate.sh [output folder]     (default: data)
# Sources (Debian packages): stellarium-data (IAU/USGS lunar nomenclature), tzdata (zone.tab,
# iso3166.tab, and the zone rules Qt reads). Same sources, same bytes.
set -euo pipefail

out_dir="${1:-data}"
build_dir="build-textdata"
gazetteer=/usr/share/stellarium/data/nomenclature.dat
zone_tab=/usr/share/zoneinfo/zone.tab
iso3166=/usr/share/zoneinfo/iso3166.tab

if [[ ! -f tools/textdata/regenerate.sh ]]; then
  echo "regenerate.sh: run from the repository root" >&2
  exit 2
fi
for source in "$gazetteer" "$zone_tab" "$iso3166"; do
  if [[ ! -r "$source" ]]; then
    echo "regenerate.sh: $source is missing: apt-get install stellarium-data tzdata" >&2
    exit 2
  fi
done

generator=()
if command -v ninja > /dev/null; then generator=(-G Ninja); fi
cmake -S tools/textdata -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" --target selenara_textdata > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package ships the file gzip-compressed under its plain name; -f passes plain text through.
gzip -dcf "$gazetteer" > "$work/nomenclature.txt"

mkdir -p "$out_dir"
echo "sources: $(dpkg-query -W -f='${Package} ${Version}, ' stellarium-data tzdata 2> /dev/null)"
TZ=UTC LC_ALL=C.UTF-8 "$build_dir/selenara_textdata" \
  --gazetteer "$work/nomenclature.txt" \
  --zone-tab "$zone_tab" \
  --iso3166 "$iso3166" \
  --tables tools/textdata \
  --sites tools/common/landing-sites.tsv \
  --out "$out_dir"

#!/usr/bin/env bash
# Regenerates the text data into a temporary folder and compares it byte for byte with the
# committed files in data/. Run from the repository root. Exit 0: identical; 1: differs;
# 2: the sources are missing (see regenerate.sh).
set -euo pipefail

files=(captions.dat moondata.001 moondata.002 moondata.003 moondata.004 moondata.005
       moondata.006 latlong.dat latzone.dat)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT

bash tools/textdata/regenerate.sh "$fresh"
status=0
for file in "${files[@]}"; do
  if ! cmp -s "data/$file" "$fresh/$file"; then
    echo "check.sh: data/$file differs from a fresh build" >&2
    status=1
  fi
done
if [[ $status -eq 0 ]]; then echo "check.sh: all ${#files[@]} files match"; fi
exit $status

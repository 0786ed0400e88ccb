#!/usr/bin/env bash
# Regenerates every asset of tools/imagery into a temporary folder and compares it byte for
# byte with what is committed. Run from the repository root.
set -euo pipefail

root=$(pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$root/tools/imagery/regenerate.sh" "$scratch"

status=0
while IFS= read -r file; do
  if ! cmp -s "$scratch/$file" "$root/$file"; then
    echo "differs: $file"
    status=1
  fi
done < <(cd "$scratch" && find . -type f | sed 's|^\./||' | sort)
# Nothing stale beside the generated files.
for folder in maps images phase phase/north map/pictures app/pictures; do
  while IFS= read -r file; do
    if [ ! -f "$scratch/$folder/$file" ]; then
      echo "not generated: $folder/$file"
      status=1
    fi
  done < <(cd "$root/$folder" && find . -maxdepth 1 -type f ! -name '.*' | sed 's|^\./||' | sort)
done
count=$(cd "$scratch" && find . -type f | wc -l)
if [ "$status" -eq 0 ]; then
  echo "check.sh: all $count generated files match"
fi
exit "$status"

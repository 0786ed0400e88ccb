#!/usr/bin/env bash
# The manual page renders without a single warning, and the build's compressed copy is the
# page itself. Skipped (77) where man is not installed.
set -euo pipefail
source=$1/packaging/selenara.1
built=$2/selenara.1.gz
command -v man >/dev/null || { echo "man not installed"; exit 77; }
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$source" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
cmp <(gzip -dc "$built") "$source" || { echo "$built is not the page"; exit 1; }
# gzip -n: no name or time stamp inside, so the package is reproducible.
[ "$(od -An -tx1 -j3 -N1 "$built" | tr -d ' ')" = "00" ] || { echo "$built keeps a name"; exit 1; }
echo "manual page renders cleanly"

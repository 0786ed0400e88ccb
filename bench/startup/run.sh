#!/usr/bin/env bash
# Start-up time and peak memory of Selenara beside two bare Qt windows, one empty and one
# that lays out a line of text (loading the font database, as every window with text does).
#   bench/startup/run.sh [build-dir] [runs]
# Each program shows its window and exits once it is shown. Prints the median wall time of
# each, the ratios, and the peak resident memory of each (kB).
set -euo pipefail
build=${1:-build/release}
runs=${2:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

measure() {  # prints "<milliseconds> <maxrss_kB>" per run
  local program=$1 start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o /tmp/selenara_time.$$ env SELENARA_EXIT_WHEN_SHOWN=1 "$program" \
      >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $(cat /tmp/selenara_time.$$)"
  done
  rm -f /tmp/selenara_time.$$
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the file cache once so neither side pays for the first read.
SELENARA_EXIT_WHEN_SHOWN=1 "$build/selenara" >/dev/null 2>&1 || true

sel=$(measure "$build/selenara")
sel_t=$(echo "$sel" | awk '{print $1}' | median)
sel_m=$(echo "$sel" | awk '{print $2}' | sort -n | tail -1)
echo "runs per program:        $runs ($QT_QPA_PLATFORM)"
echo "Selenara, median:        ${sel_t} ms, peak RSS ${sel_m} kB"
for yardstick in bare_window bare_text_window; do
  "$build/$yardstick" >/dev/null 2>&1 || true
  bare=$(measure "$build/$yardstick")
  bare_t=$(echo "$bare" | awk '{print $1}' | median)
  bare_m=$(echo "$bare" | awk '{print $2}' | sort -n | tail -1)
  echo "$yardstick, median: ${bare_t} ms, peak RSS ${bare_m} kB"
  awk -v a="$bare_t" -v b="$sel_t" -v ma="$bare_m" -v mb="$sel_m" 'BEGIN {
    printf "  start-up ratio:        %.2f\n", b / a
    printf "  extra peak memory:     %.1f MB\n", (mb - ma) / 1024 }'
done

#!/usr/bin/env bash
# Every C++ file of ours follows the committed .clang-format.
set -euo pipefail
cd "$1"
files=$(find app ephemeris location map database instruments log tests tools bench fuzz \
          \( -name '*.cpp' -o -name '*.h' \) -not -path '*/build*')
clang-format --dry-run --Werror $files
echo "$(echo "$files" | wc -l) files formatted"

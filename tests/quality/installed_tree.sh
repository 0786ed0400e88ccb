#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed program, through its link
# on the PATH, from an unrelated working folder: it must find its data and show its window.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for folder in data maps images phase; do
  [ -d "$prefix/share/selenara/$folder" ] || { echo "missing $folder in the installed tree"; exit 1; }
done
[ -f "$prefix/share/applications/io.example.Selenara.desktop" ] || { echo "no desktop entry"; exit 1; }
cd /
SELENARA_EXIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen "$prefix/bin/selenara"
echo "installed tree starts from $(pwd)"

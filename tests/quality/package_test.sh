#!/usr/bin/env bash
# Builds the Debian package from a Release build, has lintian judge it (no error, no warning),
# installs it into a scratch root, starts the installed program from another folder, removes
# it again and checks that nothing of it is left behind. Exits 77 (skipped) without the tools.
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
[ "$(id -u)" = 0 ] || { echo "needs root for dpkg --root: skipped"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") ||
  { cat "$scratch/cpack.log"; exit 1; }
package=$(ls "$scratch"/out/selenara_*.deb)

lintian --fail-on error,warning --tag-display-limit 0 "$package"

# Read once: grep -q closing the pipe early would fail the pipeline under pipefail.
depends=$(dpkg-deb --field "$package" Depends)
for needed in libc6 libqt6core6 qt6-qpa-plugins; do
  [[ "$depends" == *"$needed"* ]] || { echo "no $needed dependency: $depends"; exit 1; }
done

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The host has the libraries; the scratch root's empty database does not know them.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$package" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; exit 1; }
[ -x "$root/usr/bin/selenara" ] || { echo "no /usr/bin/selenara"; exit 1; }
[ -d "$root/usr/share/selenara/data" ] || { echo "no /usr/share/selenara/data"; exit 1; }
(cd / && SELENARA_EXIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen "$root/usr/bin/selenara")

dpkg --root="$root" --force-depends --force-script-chrootless --purge selenara \
  >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; exit 1; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
       -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
[ -z "$left" ] || { echo "left behind after removal:"; echo "$left"; exit 1; }
echo "package $(basename "$package"): lintian clean, installs, starts, removes cleanly"

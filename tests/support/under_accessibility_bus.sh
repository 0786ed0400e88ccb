#!/usr/bin/env bash
# Runs a test program on a private Xvfb as a screen reader meets it: a session bus of its own
# with the accessibility bus on it, and Qt's bridge to that bus switched on, so the program
# sends the events a screen reader hears.
#   tests/support/under_accessibility_bus.sh <program> [arguments...]
# Exits 77 (skipped) when Xvfb, dbus-run-session or the accessibility bus launcher is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
command -v dbus-run-session >/dev/null && [ -x "$launcher" ] ||
  { echo "no session bus or accessibility bus launcher: skipped"; exit 77; }
if [ -z "${SELENARA_OWN_ACCESSIBILITY_BUS:-}" ]; then
  export SELENARA_OWN_ACCESSIBILITY_BUS=1
  # The bus daemon's note that it may not raise its descriptor limit is no fault of ours.
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi
"$launcher" --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null' EXIT
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
  sleep 0.05
done
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 bash "$here/under_xvfb.sh" "$@"

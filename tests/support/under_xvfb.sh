#!/usr/bin/env bash
# Runs a test program on a private X server (Xvfb) with Qt's xcb platform, for behaviour that
# needs a real window system: keyboard focus, window activation.
#   tests/support/under_xvfb.sh <program> [arguments...]
# SELENARA_XVFB_SCREEN sets the screen (default 1280x1024x24).
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb not installed: skipped"; exit 77; }
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${SELENARA_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$displayfile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
[ -s "$displayfile" ] || { echo "Xvfb did not start"; exit 1; }
# No session bus belongs to the private server; looking for one leaves libdbus allocations
# that LeakSanitizer would report. A run with an accessibility bus of its own
# (under_accessibility_bus.sh) keeps its bus.
bus=disabled:
[ -n "${SELENARA_OWN_ACCESSIBILITY_BUS:-}" ] && bus=$DBUS_SESSION_BUS_ADDRESS
DISPLAY=":$(head -1 "$displayfile")" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$bus "$@"

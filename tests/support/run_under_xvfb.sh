#!/usr/bin/env bash
# Runs a test program on a private Xvfb through the xcb platform. Without Xvfb the program
# runs offscreen and skips what needs a real X server.
set -euo pipefail
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1; then
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi
export QT_QPA_PLATFORM=offscreen
exec "$@"

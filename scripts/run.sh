#!/usr/bin/env bash
# Starts the program; without a display (a server, a container) it runs under Xvfb.
set -euo pipefail
program="$1"
shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$program" "$@"
fi
echo "No display found: starting under Xvfb (xvfb-run)." >&2
exec xvfb-run -a -s "-screen 0 1366x768x24" "$program" "$@"

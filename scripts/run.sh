#!/usr/bin/env bash
# Starts the program; without a display (a server, a container) it runs under Xvfb.
set -euo pipefail
program="$1"
shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$program" "$@"
fi
echo "No display found: starting the program under Xvfb (xvfb-run), on a virtual screen nobody sees." >&2
echo "To stop it, press Ctrl+C here, or from another terminal run:" >&2
echo '  kill "$(head -n 1 ~/Documents/ravelto_tienda_taller.lock)"   (the lock beside the database)' >&2
exec xvfb-run -a -s "-screen 0 1366x768x24" "$program" "$@"

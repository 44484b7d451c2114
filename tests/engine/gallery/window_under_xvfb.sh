#!/bin/sh
# Opens the gallery in a real window on a virtual X server, draws some frames and checks the last one.
gallery="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (package xvfb), the window test needs it"
  exit 77
fi
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$gallery" --frames 20 --check-window

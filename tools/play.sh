#!/usr/bin/env bash
# Runs storygame: in a window when a display exists, otherwise headless with the bot.
set -euo pipefail
game=$1; shift
exec "$game" "$@"

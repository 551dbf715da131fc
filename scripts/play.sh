#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Without a display it
# plays headless on autoplay instead, so the command still shows the game run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --play
CC_TESTS=OFF bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/chromacannon "$@"
fi
echo "play: no display found, playing headless with autoplay"
exec build/chromacannon --headless --autoplay --levels 10 "$@"

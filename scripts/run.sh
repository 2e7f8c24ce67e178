#!/usr/bin/env bash
# Builds the project and opens the game in a window. Without a display it says so and runs
# the self-play instead: by default three hands of game code 3 at 20000 search iterations
# a searched move, the same on every machine. Any argument is the self-play's and replaces
# all of these defaults (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ "$#" -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/quorvan
  fi
  echo "no display: running the self-play instead of the game's window" >&2
  set -- --mode 3 --hands 3 --iterations 20000 --seed 1
fi
exec build/release/selfplay "$@"

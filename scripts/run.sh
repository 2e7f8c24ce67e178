#!/usr/bin/env bash
# Builds the project and runs its main program, the self-play: by default three hands of
# game code 3 at 20000 search iterations a searched move, the same on every machine. Any
# argument replaces all of these defaults (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ "$#" -eq 0 ]; then
  set -- --mode 3 --hands 3 --iterations 20000 --seed 1
fi
exec build/release/selfplay "$@"

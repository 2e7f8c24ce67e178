#!/usr/bin/env bash
# Builds the project and runs its main program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/chips_demo "$@"

#!/usr/bin/env bash
# Configures and builds Tavolin (program, tools, sample course) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${TAVOLIN_BUILD_DIR:-build}"
source scripts/ccache-env.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_launcher[@]}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

#!/usr/bin/env bash
# Configures and builds Tavolin (program, tools, sample course) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${TAVOLIN_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

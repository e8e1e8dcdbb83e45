#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package of a school's
# computers: build/package/tavolin_VERSION_amd64.deb (version: project() in
# CMakeLists.txt). Arguments go to CMake, as with scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${TAVOLIN_BUILD_DIR:-build}"
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package" >/dev/null
ls "$BUILD_DIR"/package/tavolin_*_amd64.deb

#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test;
# then the same tests once more on a build with the address and undefined
# behaviour sanitizers (scripts/test-sanitized.sh). TAVOLIN_SANITIZED=0 leaves
# the second run out (a quicker check while working).
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
# The register server tests start a PostgreSQL server of their own (the
# packages come with install-deps.sh); here they fail rather than skip when
# they cannot.
export TAVOLIN_REQUIRE_PG_SERVER=1
bash scripts/install-deps.sh
bash scripts/build.sh -DTAVOLIN_WERROR=ON -DTAVOLIN_TESTS=ON
ctest --test-dir "${TAVOLIN_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
if [ "${TAVOLIN_SANITIZED:-1}" != "0" ]; then
  bash scripts/test-sanitized.sh
fi

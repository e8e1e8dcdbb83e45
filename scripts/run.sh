#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavolin on the sample course.
# Extra arguments go to the program (for example --window).
set -euo pipefail
cd "$(dirname "$0")/.."
# The classroom link must not broadcast beyond this machine unless asked to.
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${TAVOLIN_BUILD_DIR:-build}/bin/tavolin" "$@"

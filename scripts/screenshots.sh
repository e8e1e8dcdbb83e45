#!/usr/bin/env bash
# Refreshes the README's pictures in docs/ with a scripted tour of the sample
# course. Builds first; the tour runs on a copy of the course with one pupil.
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
BUILD_DIR="${TAVOLIN_BUILD_DIR:-build}"
bash scripts/build.sh >/dev/null
course=$(mktemp -d)
trap 'rm -rf "$course"' EXIT
cp -r "$BUILD_DIR/tavolin/." "$course/"
# The tour signs in as a pupil registered here.
"$BUILD_DIR/bin/tavolin" --window --no-sound --content "$course" --script /dev/stdin <<'SCRIPT'
click 600 450
waitfor Register
click 449 328
waitfor Confirmation
click 460 260
type Сэсэг
click 460 293
type nuusa
click 460 329
type nuusa
click 341 373
waitfor MessageWindow
click 400 332
waitfor MessageWindow hidden
quit
SCRIPT
cd docs
"../$BUILD_DIR/bin/tavolin" --window --no-sound --content "$course" --script tour.script
echo "Pictures written to docs/."

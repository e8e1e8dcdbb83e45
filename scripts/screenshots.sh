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
(cd docs && "../$BUILD_DIR/bin/tavolin" --window --no-sound --content "$course" --script tour.script)
# The teacher console beside the course on this computer, on four ports of
# their own. Сэсэг signs in and checks an exercise, then leaves the program;
# Баир registers at the same computer and opens the literature reader. The
# console's picture is taken while Баир is still linked.
# Ports below the ephemeral range, so that no outgoing connection holds one.
base=$((20000 + RANDOM % 9000))
export TAVOLIN_CLASSROOM_PORTS="$base,$((base + 1)),$((base + 2)),$((base + 3))"
(cd docs && "../$BUILD_DIR/tavolin/teacher" --script /dev/stdin <<CONSOLE) &
waitfile $course/second-pupil.json
idle
shot teacher-console.png
dump $course/console-shot.json
quit
CONSOLE
console=$!
"$BUILD_DIR/bin/tavolin" --window --no-sound --content "$course" --script /dev/stdin <<'PUPIL'
click 600 450
waitfor Login
click 460 260
type Сэсэг
click 460 293
type nuusa
click 341 326
idle
click 668 175
idle
click 335 145
waitfor TreeView1
dclick 200 99
idle
dclick 220 116
idle
dclick 300 385
idle
click 75 146
type Ү
key Space
type һ
key Space
type ү
key Space
type ө
idle
click 654 70
idle
click 537 436
idle
quit
PUPIL
"$BUILD_DIR/bin/tavolin" --window --no-sound --content "$course" --script /dev/stdin <<PUPIL
click 600 450
waitfor Login
click 449 328
click 460 260
type Баир
click 460 293
type sokol
click 460 329
type sokol
click 341 373
idle
click 400 332
idle
click 341 326
idle
click 668 225
idle
click 335 145
waitfor TreeView1
idle
dump $course/second-pupil.json
waitfile $course/console-shot.json
quit
PUPIL
wait "$console"
echo "Pictures written to docs/."

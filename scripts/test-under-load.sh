#!/usr/bin/env bash
# Runs the whole test suite ROUNDS times in a row (default 3), on the normal
# and on the sanitizer build that scripts/test.sh made, while stress-ng keeps
# every core of the machine busy: the suite must pass every round. Prints the
# time each pass took.
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export TAVOLIN_REQUIRE_PG_SERVER=1
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ROUNDS="${1:-3}"
BUILD_DIR="${TAVOLIN_BUILD_DIR:-build}"
ASAN_BUILD_DIR="${TAVOLIN_ASAN_BUILD_DIR:-build-asan}"

stress-ng --cpu "$(nproc)" --timeout 0 --quiet &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null || true' EXIT

for round in $(seq 1 "$ROUNDS"); do
  for dir in "$BUILD_DIR" "$ASAN_BUILD_DIR"; do
    started=$(date +%s)
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" >"$dir/under-load-$round.log" 2>&1 || {
      tail -n 40 "$dir/under-load-$round.log"
      echo "round $round, $dir: FAILED (log: $dir/under-load-$round.log)"
      exit 1
    }
    echo "round $round, $dir: $(grep -E 'tests passed' "$dir/under-load-$round.log"), $(($(date +%s) - started)) s"
  done
done

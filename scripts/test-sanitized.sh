#!/usr/bin/env bash
# Builds the program, its tools and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the unit and
# end-to-end tests there. The first report of either stops the program that
# made it, so the test fails. Prints how long the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
# Leaks are not checked: Qt and the font libraries keep caches to the end.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
BUILD_DIR="${TAVOLIN_ASAN_BUILD_DIR:-build-asan}"

source scripts/ccache-env.sh
started=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIN_SANITIZE=ON \
  -DTAVOLIN_TESTS=ON -DTAVOLIN_BENCH=OFF "${compiler_launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
built=$(date +%s)
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
finished=$(date +%s)
echo "sanitizer build: $((built - started)) s, sanitizer tests: $((finished - built)) s"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# while (FUZZ_SECONDS, default 60) on a corpus kept in build-fuzz/corpus/,
# seeded from the sample course's sources. Stops at the first crash, leaving
# the input that caused it in build-fuzz/. Installs clang when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
BUILD_DIR=build-fuzz

bash scripts/install-deps.sh --fuzz
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTAVOLIN_FUZZ=ON -DTAVOLIN_TESTS=OFF -DTAVOLIN_BENCH=OFF >/dev/null
TARGETS=(classroom_record_fuzz exercises_record_fuzz course_coursefiles_fuzz platform_page_fuzz)
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${TARGETS[@]}"

seed() {  # seed DIR FILES...: copies readable sample files as starting inputs
  local dir=$1; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/" || true; done
}
shopt -s nullglob
seed "$BUILD_DIR/corpus/course_coursefiles_fuzz" build/tavolin/data/*.sav build/tavolin/data/ST/*.sav
seed "$BUILD_DIR/corpus/platform_page_fuzz" content/*/*.html build/tavolin/data/theory/*.htm
seed "$BUILD_DIR/corpus/exercises_record_fuzz"
seed "$BUILD_DIR/corpus/classroom_record_fuzz"

for target in "${TARGETS[@]}"; do
  echo "== $target for ${SECONDS_EACH}s"
  (cd "$BUILD_DIR" && "./bin/$target" -max_total_time="$SECONDS_EACH" -max_len=8192 \
     -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "corpus/$target")
done
echo "fuzzing: no crash"

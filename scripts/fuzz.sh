#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# while (FUZZ_SECONDS, default 60) on a corpus kept in build-fuzz/corpus/,
# seeded from the sample course's sources. Stops at the first crash, leaving
# the input that caused it in build-fuzz/. Installs clang when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Qt and the font libraries keep caches to the end: leaks are not checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
BUILD_DIR=build-fuzz

bash scripts/install-deps.sh --fuzz
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTAVOLIN_FUZZ=ON -DTAVOLIN_TESTS=OFF -DTAVOLIN_BENCH=OFF >/dev/null
TARGETS=(classroom_record_fuzz exercises_record_fuzz course_coursefiles_fuzz platform_page_fuzz
  family_treefiles_fuzz family_kinbuild_fuzz family_quizfiles_fuzz family_treechange_fuzz
  greetings_gamefiles_fuzz greetings_quizfiles_fuzz greetings_colouringfiles_fuzz
  teacher_records_fuzz)
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${TARGETS[@]}"

seed() {  # seed DIR FILES...: copies readable sample files as starting inputs
  local dir=$1; shift
  mkdir -p "$dir"
  # named after their whole path: the course has many files of one name
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/${f//\//_}" || true; done
}
seed_tree() {  # seed_tree DIR B1.chr...: the pair as family_treefiles_fuzz takes it
  local dir=$1; shift
  mkdir -p "$dir"
  for chr in "$@"; do
    local chp="${chr%1.chr}2.chp" count
    count=$(( $(stat -c %s "$chr") / 32 ))
    { printf "\\$(printf %03o "$count")\\000"; cat "$chr" "$chp"; } >"$dir/$(basename "$chr" 1.chr)"
  done
}
shopt -s nullglob
seed "$BUILD_DIR/corpus/course_coursefiles_fuzz" build/tavolin/data/*.sav build/tavolin/data/ST/*.sav
seed "$BUILD_DIR/corpus/platform_page_fuzz" content/*/*.html build/tavolin/data/theory/*.htm
seed "$BUILD_DIR/corpus/exercises_record_fuzz"
seed "$BUILD_DIR/corpus/classroom_record_fuzz"
# a lesson on one computer: hello, a login "dulma", two grades, bye, hello again
mkdir -p "$BUILD_DIR/corpus/teacher_records_fuzz"
printf '\000\003\005dulma\004\021\005\004\042\003\002\000' \
  >"$BUILD_DIR/corpus/teacher_records_fuzz/lesson"
seed_tree "$BUILD_DIR/corpus/family_treefiles_fuzz" build/tavolin/data/DB/Saves/*1.chr
seed "$BUILD_DIR/corpus/family_kinbuild_fuzz" content/family/trees/*.tsv
seed "$BUILD_DIR/corpus/family_quizfiles_fuzz" build/tavolin/data/DB/Quests.txt
mkdir -p "$BUILD_DIR/corpus/family_treechange_fuzz"  # "@": the folder of the pair
printf 'commit\n@/tree1.chr\n@/tree2.chp\n' >"$BUILD_DIR/corpus/family_treechange_fuzz/commit"
printf 'prepare\n@/tree1.chr\n@/tree2.chp\n@/cat/tree3.jpg\n' \
  >"$BUILD_DIR/corpus/family_treechange_fuzz/prepare"
mkdir -p "$BUILD_DIR/corpus/greetings_gamefiles_fuzz"
printf '9#dorzho#2#3#4#\r\n5#sayana#1#1#3#\r\n#####\r\n' \
  >"$BUILD_DIR/corpus/greetings_gamefiles_fuzz/res.txt"
seed "$BUILD_DIR/corpus/greetings_quizfiles_fuzz" build/tavolin/images/amar/*/*/id*.txt
printf 'dorzho/30#150\r\nsayana/20#90\r\n' >"$BUILD_DIR/corpus/greetings_quizfiles_fuzz/res.sav"
seed "$BUILD_DIR/corpus/greetings_colouringfiles_fuzz" build/tavolin/images/games/p1/burcur.cur \
  build/tavolin/images/1part/grammar/tab0_1_1.bmp

for target in "${TARGETS[@]}"; do
  echo "== $target for ${SECONDS_EACH}s"
  # tests/FOLDER/fuzz/NAME.dict, where there is one: the words of the format
  stem=${target%_fuzz}
  dict="$PWD/tests/${stem%%_*}/fuzz/${stem#*_}.dict"
  dict_flag=(); [ -f "$dict" ] && dict_flag=(-dict="$dict")
  (cd "$BUILD_DIR" && "./bin/$target" -max_total_time="$SECONDS_EACH" -max_len=8192 \
     -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "${dict_flag[@]}" "corpus/$target")
done
echo "fuzzing: no crash"

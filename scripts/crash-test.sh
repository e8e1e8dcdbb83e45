#!/usr/bin/env bash
# Kills the real program at random moments while it stores grades, 100 times
# (CRASH_KILLS to change), and checks after each kill that the user register
# is whole and holds every grade the program said it stored: first with the
# register in the file data/usr, then with it on a PostgreSQL server the test
# starts for itself (skipped when no server programs are installed); then kills
# tavolin-kin as many times while it saves family trees under one name, and
# checks after each kill that the pair is one tree or the other, whole. The
# test run (ctest) does the same with fewer kills.
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVOLIN_CLASSROOM_BROADCAST="${TAVOLIN_CLASSROOM_BROADCAST:-127.255.255.255}"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
BUILD_DIR="${TAVOLIN_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" -j "$(nproc)" --target e2e_register_test family_kincommand_test
TAVOLIN_CRASH_KILLS="${CRASH_KILLS:-100}" "$BUILD_DIR/bin/e2e_register_test" \
  --gtest_filter='Seeds/KilledWhileStoring.*/0:RegisterServerE2E.Killed*'
TAVOLIN_CRASH_KILLS="${CRASH_KILLS:-100}" "$BUILD_DIR/bin/family_kincommand_test" \
  --gtest_filter='SavedInTurn.KilledWhileSavingTheNameKeepsAWholePair'

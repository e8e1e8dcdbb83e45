#!/usr/bin/env bash
# Installs the Debian packages Tavolin needs to build, run and test.
# With --fuzz, also what the libFuzzer targets need. Only packages that are
# missing are installed; root uses apt-get directly,
# anyone else goes through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev qt6-translations-l10n
  libsdl2-dev libsndfile1-dev libchm-dev libsodium-dev fp-utils
  # tavolin-import reads the old course's Jet stores with libmdb.
  mdbtools-dev
  libxcb-randr0-dev libwayland-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-dejavu-core fonts-liberation2 espeak-ng
  clang-format
  # Qt's Wayland plugin: on a Wayland desktop the program talks to it directly.
  qt6-wayland
  # The full-screen tests run on an X server and a Wayland compositor of their
  # own, both drawing into memory only.
  xvfb x11-xserver-utils weston
  # The user register on a PostgreSQL server: Qt's driver, and a server the
  # tests and the benchmark start in a temporary folder of their own.
  libqt6sql6-psql postgresql postgresql-common
  # The Debian package and its checks (scripts/package.sh and its test).
  dpkg-dev file lintian desktop-file-utils appstream util-linux
  # The proof that the tests never flake: the suite runs with every core kept
  # busy (stress-ng --cpu "$(nproc)").
  stress-ng
)
# The fuzz targets need clang and its libFuzzer runtime (scripts/fuzz.sh).
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

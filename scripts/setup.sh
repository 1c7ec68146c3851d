#!/usr/bin/env bash
# Installs the Debian packages Vantrel needs, where missing.
#   setup.sh run          what building and running the program need (scripts/run.sh)
#   setup.sh [test]       that and the tools of the tests, benchmarks and fuzz
#                         targets (scripts/test.sh)
set -euo pipefail

# The compiler, CMake, SDL2 with SDL2_mixer, and the two console fonts the
# window's glyphs are built from.
runPackages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev
  console-setup-linux console-data
)
# GoogleTest and Google Benchmark; the virtual X display, the key typing, the
# screenshots and the window manager of the window tests; srec_cat for the
# Intel HEX round trips; clang and its sanitizer runtimes for the fuzz targets.
testPackages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils openbox srecord
  clang libclang-rt-dev
)

case "${1:-}" in
  run) packages=("${runPackages[@]}") ;;
  test | "") packages=("${runPackages[@]}" "${testPackages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

#!/usr/bin/env bash
# Sets up, builds and runs every test: once in Release with warnings as
# errors, once under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=ON -DBUILD_TESTING=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON -DVANTREL_SANITIZE=ON -DBUILD_TESTING=ON
cmake --build build-sanitize -j"$jobs" --target vantrel_tests vantrel-script
# The window test drives the real SDL window; the sanitizer run covers the system's own code.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -E window_smoke

# Each reader of outside text for a bounded time from its seed corpus.
scripts/fuzz.sh 20

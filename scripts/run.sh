#!/usr/bin/env bash
# Sets up what building and running need, builds the program (Release,
# without the tests) and starts it in the repository's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)" --target vantrel
exec build/vantrel

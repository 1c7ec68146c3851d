#!/usr/bin/env bash
# Sets up, builds (Release) and starts Vantrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target vantrel
exec build/vantrel

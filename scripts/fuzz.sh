#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded
# time (seconds, default 20) from its seed corpus in tests/fuzz/corpus/<name>.
# Usage: scripts/fuzz.sh [seconds] [target ...]
# With -runs=N in FUZZ_EXTRA (e.g. FUZZ_EXTRA=-runs=10000000) a run stops
# after N inputs instead. Fails when any target finds a crash, a hang or a
# sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF -DVANTREL_WERROR=ON > /dev/null
if ! cmake --build build-fuzz -j"$jobs" --target vantrel_fuzzers > build-fuzz/build.log 2>&1; then
  cat build-fuzz/build.log
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/*_fuzz; do targets+=("$(basename "$exe")"); done
fi

pids=()
for name in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/${name%_fuzz}
  work=build-fuzz/corpus/${name%_fuzz}
  mkdir -p "$work" build-fuzz/logs
  # New inputs go to the work folder; the committed seeds are only read.
  ( cd build-fuzz/logs && \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "../fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 ${FUZZ_EXTRA:-} "../../$work" "../../$seeds" \
      > "$name.log" 2>&1 ) &
  pids+=("$!")
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$name.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $name: passed, ${runs:-?} inputs"
  else
    echo "fuzz $name: FAILED"
    tail -n 40 "build-fuzz/logs/$name.log"
    failed=1
  fi
done
exit $failed

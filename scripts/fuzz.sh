#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded
# time (seconds, default 20) from its seed corpus in tests/fuzz/corpus/<name>,
# as many at once as there are cores.
# Usage: scripts/fuzz.sh [seconds] [target ...]
# With -runs=N in FUZZ_EXTRA (e.g. FUZZ_EXTRA=-runs=10000000) a run stops
# after N inputs instead. Fails when any target finds a crash, a hang or a
# sanitizer report, and when the run left the seed corpus changed.
#
# libFuzzer saves every new input into the first corpus folder it is given.
# The runs here give it build-fuzz/corpus/<name> first and the seeds second,
# so the seeds are only read; a target run by hand must be given a work
# folder first in the same way (build-fuzz/fuzz/NAME_fuzz WORK SEEDS).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
buildJobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
# Each fuzzer is one process on one core.
maxRunning=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DBUILD_TESTING=OFF -DVANTREL_WERROR=ON > /dev/null
if ! cmake --build build-fuzz -j"$buildJobs" --target vantrel_fuzzers > build-fuzz/build.log 2>&1; then
  cat build-fuzz/build.log
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/*_fuzz; do targets+=("$(basename "$exe")"); done
fi

# Every file of the committed corpus with its checksum, to compare after the runs.
CorpusListing() { (cd tests/fuzz/corpus && find . -type f -exec sha1sum {} + | sort -k 2); }
corpusBefore=$(CorpusListing)

mkdir -p build-fuzz/logs
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$maxRunning" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  seeds=tests/fuzz/corpus/${name%_fuzz}
  work=build-fuzz/corpus/${name%_fuzz}
  mkdir -p "$work"
  rm -f "build-fuzz/logs/$name.status"
  # New inputs go to the work folder; the committed seeds are only read.
  ( cd build-fuzz/logs
    status=0
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "../fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 ${FUZZ_EXTRA:-} "../../$work" "../../$seeds" \
      > "$name.log" 2>&1 || status=$?
    echo "$status" > "$name.status" ) &
  running=$((running + 1))
done
wait

failed=0
for name in "${targets[@]}"; do
  if [ "$(cat "build-fuzz/logs/$name.status" 2>/dev/null)" = 0 ]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$name.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $name: passed, ${runs:-?} inputs"
  else
    echo "fuzz $name: FAILED"
    tail -n 40 "build-fuzz/logs/$name.log"
    failed=1
  fi
done

if [ "$(CorpusListing)" != "$corpusBefore" ]; then
  echo "fuzz: the run changed the seed corpus in tests/fuzz/corpus (< before the run, > after it):"
  diff <(echo "$corpusBefore") <(CorpusListing) | grep '^[<>]' || true
  failed=1
fi
exit $failed

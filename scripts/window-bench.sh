#!/usr/bin/env bash
# Measures the window as a user meets it, on a virtual X display of its own,
# and the headless driver on the same program. Run by hand on a Release build
# (not by ctest); every figure comes from /proc, the clock or Google Benchmark.
#
#   window-bench.sh [--shot FILE.png] [build folder, default the repository's build]
#
# It prints:
#   - the time from start to the first frame on screen (the first lit pixel in
#     the virtual display's framebuffer) and the resident memory at idle;
#   - the CPU of the whole process (all threads, from /proc/PID/task/*/schedstat)
#     per second over 5 s at the idle prompt, and the line editor's passes a
#     second (its sleeps, from the logic thread's context switches);
#   - a G run of a counter loop that ends itself with the break opcode 68 after
#     a known number of instructions: the run's instructions per second in the
#     window, and the CPU of the window thread, of the process's other threads
#     and of the logic thread while it runs;
#   - the bare opcode loop BM_BareCounterLoop (fetch and execute, nothing else)
#     and the headless G run BM_RunCounterLoop of the same loop, measured in the
#     same minute, and the window run as a share of the bare loop;
#   - the headless driver's G run of the same program, alone and while a {Wait}
#     is pending (CPU time, so the pause itself does not count).
# With --shot it also saves a screenshot of the window after the run and a few
# commands.
set -u
# The files named on the command line are taken from the folder it is typed
# in; the build folder defaults to the repository's.
scripts=$(cd "$(dirname "$0")" && pwd)

shotFile=""
if [ "${1:-}" = "--shot" ]; then
    shotFile=$(realpath -m "${2:?--shot takes a file name}")
    shift 2
fi
build=$(realpath -m "${1:-$scripts/../build}")
program=$build/vantrel
driver=$build/vantrel-script
bench=$build/vantrel_bench
caption="Vantrel - 1802 Olden-Olden Emulator"

fail() {
    echo "window-bench: $*" >&2
    exit 1
}
for f in "$program" "$driver" "$bench"; do
    [ -x "$f" ] || fail "$f is missing (build the Release build with -DBUILD_TESTING=ON first, as scripts/test.sh does)"
done
for tool in Xvfb xdotool import cc; do command -v "$tool" >/dev/null || fail "$tool is missing"; done

# The program: R5 = H * 256 turns of the 16-bit counter R1, then the break
# opcode at 0016. It executes 6 + H*256*197123 + 2*H + 1 instructions, the
# break included (65,536 x INC, GLO, BNZ a turn, GHI and BNZ at every 256th,
# DEC, GLO, BNZ at every turn's end, GHI and BNZ at each of the H low-byte zeros).
program_line() { printf 'E0=F8 %02X B5 F8 00 A5 A1 B1 11 81 3A 08 91 3A 08 25 85 3A 08 95 3A 08 68' "$1"; }
instructions() { echo $((6 + $1 * 256 * 197123 + 2 * $1 + 1)); }
windowTurns=8   # 403,707,927 instructions
driverTurns=2   # 100,926,987 instructions

. "$scripts/own-display.sh"

# Waits for the first pixel of a black screen to light up in Xvfb's
# memory-mapped framebuffer (an XWD file) and prints the wall clock then, in
# microseconds.
cat >"$work/firstframe.c" <<'EOF'
#include <arpa/inet.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
    int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 1;
    const uint8_t* file = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    if (file == MAP_FAILED) return 1;
    const uint32_t* header = (const uint32_t*)file;
    uint32_t headerSize = ntohl(header[0]), bitsPerPixel = ntohl(header[11]), bytesPerLine = ntohl(header[12]);
    uint32_t height = ntohl(header[5]), colours = ntohl(header[19]);
    if (bitsPerPixel != 32) return 1;
    const uint32_t* pixels = (const uint32_t*)(file + headerSize + colours * 12);
    size_t count = (size_t)bytesPerLine / 4 * height;
    for (int polls = 0; polls < 20000; ++polls) {
        for (size_t i = 0; i < count; ++i) {
            if (pixels[i] & 0xFFFFFF) {
                struct timespec now;
                clock_gettime(CLOCK_REALTIME, &now);
                printf("%lld\n", (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000);
                return 0;
            }
        }
        usleep(500);
    }
    return 1;
}
EOF
cc -O2 -o "$work/firstframe" "$work/firstframe.c" || fail "cannot build the framebuffer watcher"

mkdir "$work/fb" "$work/run"
StartOwnDisplay -br -fbdir "$work/fb"
for _ in $(seq 50); do [ -s "$work/fb/Xvfb_screen0" ] && break; sleep 0.1; done
sleep 0.3

micros() { echo $((${EPOCHREALTIME/./})); }

# Start-up: from the exec to the first lit pixel.
"$work/firstframe" "$work/fb/Xvfb_screen0" >"$work/firstframe.out" &
watcherPid=$!
sleep 0.2
startUs=$(micros)
(cd "$work/run" && exec "$program") >"$work/program.log" 2>&1 &
programPid=$!
wait "$watcherPid" || fail "no frame appeared on the screen"
firstFrameMs=$(( ($(cat "$work/firstframe.out") - startUs) / 1000 ))

window=$(timeout 20 xdotool search --sync --name "^${caption}\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window with the caption \"$caption\""
xdotool mousemove --window "$window" 480 350
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# The logic thread by its name; the window thread is the main thread.
logicTid=""
for task in /proc/"$programPid"/task/*; do
    [ "$(cat "$task/comm")" = "vantrel-logic" ] && logicTid=$(basename "$task")
done
[ -n "$logicTid" ] || fail "no vantrel-logic thread"
mainTid=$programPid

# CPU nanoseconds: of one thread, and of the whole process (the threads alive
# now; one that ends meanwhile is skipped).
threadNs() { local a _; read -r a _ <"/proc/$programPid/task/$1/schedstat" && echo "$a"; }
processNs() {
    local total=0 a _ f
    for f in /proc/"$programPid"/task/*/schedstat; do
        { read -r a _ <"$f" && total=$((total + a)); } 2>/dev/null
    done
    echo "$total"
}
# The CPU of every thread but the logic and the window, added up from sample
# to sample thread by thread, so that threads that come and go (the sound
# device's) count for what they ran: into othersNs.
declare -A othersSeen
othersNs=0
countOthers() {
    local f tid a _
    for f in /proc/"$programPid"/task/*; do
        tid=${f##*/}
        [ "$tid" = "$logicTid" ] || [ "$tid" = "$mainTid" ] && continue
        { read -r a _ <"$f/schedstat"; } 2>/dev/null || continue
        othersNs=$((othersNs + a - ${othersSeen[$tid]:-0}))
        othersSeen[$tid]=$a
    done
}
switches() { sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$programPid/task/$logicTid/status"; }

# A sleep that forks nothing, for the sampling loop.
exec {sleeper}<> <(:)
nap() { read -r -t "$1" -u "$sleeper" || true; }

sleep 1.5
idleSeconds=5
n0=$(processNs); s0=$(switches); t0=$(micros)
sleep "$idleSeconds"
n1=$(processNs); s1=$(switches); t1=$(micros)
rssKb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$programPid/status")

# The G run. The program goes in first and the editor settles; the run starts
# when the logic thread starts taking a whole core and ends when it stops.
xdotool type --delay 10 "$(program_line $windowTurns)"
xdotool key Return
sleep 1.5
xdotool type --delay 10 "G"
xdotool key Return
# Samples: microseconds, then CPU nanoseconds of the logic thread, of the
# window thread and of the other threads. An interval is busy when the logic
# took more than half of it.
samples="$work/samples"
: >"$samples"
busy='NR > 1 { busy = ($2 - l) / (($1 - t) * 1000) > 0.5 } { t = $1; l = $2 }'
countOthers
for _ in $(seq 3000); do
    countOthers
    echo "$(micros) $(threadNs "$logicTid") $(threadNs "$mainTid") $othersNs" >>"$samples"
    nap 0.01
    # Done once the logic has been busy and then idle for 20 samples.
    [ "$(wc -l <"$samples")" -gt 20 ] &&
        awk "$busy"' NR > 1 { if (busy) ran = 1; idle = ran && !busy ? idle + 1 : 0 }
                     END { exit !(ran && idle >= 20) }' "$samples" && break
done
# The run: from the start of the first busy interval to the end of the last;
# the CPU of each thread over that span.
read -r runUs logicNs mainNs restNs < <(awk '
    NR > 1 && ($2 - l) / (($1 - t) * 1000) > 0.5 {
        if (!started) { started = 1; t0 = t; l0 = l; m0 = m; o0 = o }
        t1 = $1; l1 = $2; m1 = $3; o1 = $4
    }
    { t = $1; l = $2; m = $3; o = $4 }
    END { printf "%.0f %.0f %.0f %.0f\n", t1 - t0, l1 - l0, m1 - m0, o1 - o0 }' "$samples")
[ "${runUs:-0}" -gt 0 ] || fail "the G run was not seen"
runCount=$(instructions $windowTurns)

if [ -n "$shotFile" ]; then
    for line in "D0" "" "R5" "?"; do
        [ -n "$line" ] && xdotool type --delay 20 "$line"
        xdotool key Return
        sleep 0.4
    done
    sleep 0.5
    import -window "$window" "$shotFile" || fail "no screenshot"
fi
xdotool type --delay 20 "Q"
xdotool key Return
sleep 0.3
xdotool key space
sleep 0.3
kill "$programPid" 2>/dev/null
programPid=""

# The bare loop and the headless run, in the same minute.
benchFigure() {
    "$bench" --benchmark_filter="^$1\$" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | awk -F, '$1 ~ /_median"?$/ { print $7 }'
}
bare=$(benchFigure BM_BareCounterLoop) || exit 1
headless=$(benchFigure BM_RunCounterLoop) || exit 1
[ -n "$bare" ] && [ -n "$headless" ] || fail "the benchmarks gave no figure"

# The driver: CPU seconds of a script with the run, less those of the same
# script without it. A run must end at its break opcode, not by Esc or the
# driver's guard.
cpuSeconds() {
    local TIMEFORMAT='%3U %3S' out
    out=$( { time (cd "$work/run" && printf '%b' "$1" | "$driver" >"$work/driver.out" 2>&1); } 2>&1 )
    if [ "$2" = run ] && ! grep -q "Breakpoint encountered for address 0016" "$work/driver.out"; then
        fail "the driver's run did not end at its break opcode"
    fi
    awk '{ print $1 + $2 }' <<<"$out"
}
driverCount=$(instructions $driverTurns)
line=$(program_line $driverTurns)
base=$(cpuSeconds "$line\n" none) || exit 1
plain=$(cpuSeconds "$line\nG\n" run) || exit 1
waiting=$(cpuSeconds "$line\nG\n{Wait 5000}{Esc}" run) || exit 1

awk -v ff="$firstFrameMs" -v rss="$rssKb" -v n0="$n0" -v n1="$n1" -v s0="$s0" -v s1="$s1" \
    -v t0="$t0" -v t1="$t1" -v runUs="$runUs" -v count="$runCount" -v logicNs="$logicNs" -v mainNs="$mainNs" \
    -v restNs="$restNs" -v bare="$bare" -v headless="$headless" \
    -v dcount="$driverCount" -v base="$base" -v plain="$plain" -v waiting="$waiting" 'BEGIN {
    idle = (n1 - n0) / (t1 - t0) / 10
    printf "start to first frame on screen       %6d ms\n", ff
    printf "resident memory at idle              %6.1f MB\n", rss / 1024
    printf "idle prompt, whole process           %6.2f %% of a core (over %.1f s)\n", idle, (t1 - t0) / 1e6
    printf "line editor at idle                  %6.1f passes/s\n", (s1 - s0) * 1e6 / (t1 - t0)
    rate = count / (runUs / 1e6)
    printf "G run in the window                  %6.1f M instructions/s (%.0f in %.3f s)\n", rate / 1e6, count,
        runUs / 1e6
    printf "  window thread during the run       %6.2f %% of a core\n", mainNs / (runUs * 10)
    printf "  the other threads                  %6.2f %% of a core\n", restNs / (runUs * 10)
    printf "  logic thread during the run        %6.1f %% of a core\n", logicNs / (runUs * 10)
    printf "bare opcode loop (BM_BareCounterLoop) %5.1f M instructions/s\n", bare / 1e6
    printf "headless G run (BM_RunCounterLoop)   %6.1f M instructions/s\n", headless / 1e6
    printf "window run / bare loop               %6.2f\n", rate / bare
    printf "driver G run                         %6.1f M instructions/s\n", dcount / (plain - base) / 1e6
    printf "driver G run during a {Wait}         %6.1f M instructions/s\n", dcount / (waiting - base) / 1e6
}'

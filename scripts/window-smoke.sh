#!/usr/bin/env bash
# Smoke test of the real window: starts vantrel on a virtual X display, finds
# its window by the caption, checks its size, types "?" and Enter, checks from
# a screenshot that the prompt row shows something and that the keys reached
# the program, then ends the program with Q, Enter and a key.
#
#   window-smoke.sh path/to/vantrel
set -u

caption="Vantrel - 1802 Olden-Olden Emulator"

fail() {
    echo "window-smoke: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: window-smoke.sh path/to/vantrel"
program=$(realpath "$1") || fail "no program at $1"
[ -x "$program" ] || fail "$program is not an executable"
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages xvfb, xdotool, imagemagick)"
done

work=$(mktemp -d)
xvfbPid=""
programPid=""
cleanup() {
    [ -n "$programPid" ] && kill "$programPid" 2>/dev/null
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfbPid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$work/display")"

# Run it in an empty folder so that nothing lands in the source tree.
(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
programPid=$!

window=$(timeout 20 xdotool search --sync --name "^${caption}\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window with the caption \"$caption\" (program output: $(cat "$work/program.log"))"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: *//p')
[ "$geometry" = "960x700" ] || fail "the window is $geometry, not 960x700"

xdotool mousemove --window "$window" 480 350
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 1

shot() { import -window "$window" "$1" || fail "no screenshot"; }
# The number of colours in a band of pixel rows: 1 means blank.
colours() { convert "$1" -crop "960x$3+0+$2" +repage -format '%k' info:; }

shot "$work/before.png"
xdotool type --delay 100 "?"
xdotool key --delay 100 Return
sleep 1.5
shot "$work/after.png"

# Row 49, the prompt row, is pixel rows 672-685.
[ "$(colours "$work/after.png" 672 14)" -gt 1 ] || fail "the prompt row is blank after ? and Enter"
# The quick command list printed above the prompt changes rows 1-48.
difference=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | sed 's/ .*//')
[ "${difference%.*}" -gt 0 ] 2>/dev/null || fail "the screen did not change after ? and Enter (keys not received?)"

xdotool type --delay 100 "Q"
xdotool key --delay 100 Return
sleep 1
xdotool key space
for _ in $(seq 50); do
    kill -0 "$programPid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$programPid" 2>/dev/null; then
    fail "the program was still running 5 s after Q, Enter and a key"
fi
wait "$programPid"
status=$?
programPid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "window-smoke: passed"

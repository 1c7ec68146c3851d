#!/usr/bin/env bash
# Smoke test of the real window: starts vantrel on a virtual X display, finds
# its window by the caption, checks its size, types "?" and Enter, checks from
# a screenshot that the prompt row shows something and that the keys reached
# the program. Then it types a 100-character E line and an FS command at
# 200 keys a second, much faster than the line editor takes them, and checks
# that the file FS saved holds exactly what the headless driver saves from the
# same keys: every byte of the E line arrived and both commands ran. Last it
# ends the program with Q, Enter and a key.
#
#   window-smoke.sh path/to/vantrel   (vantrel-script beside it)
set -u

caption="Vantrel - 1802 Olden-Olden Emulator"

fail() {
    echo "window-smoke: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: window-smoke.sh path/to/vantrel"
program=$(realpath "$1") || fail "no program at $1"
[ -x "$program" ] || fail "$program is not an executable"
driver="$(dirname "$program")/vantrel-script"
[ -x "$driver" ] || fail "no headless driver at $driver"
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages xvfb, xdotool, imagemagick)"
done

. "$(dirname "$0")/own-display.sh"
StartOwnDisplay

# Run it in an empty folder so that nothing lands in the source tree.
mkdir "$work/run" "$work/driver"
(cd "$work/run" && exec "$program") >"$work/program.log" 2>&1 &
programPid=$!

window=$(timeout 20 xdotool search --sync --name "^${caption}\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window with the caption \"$caption\" (program output: $(cat "$work/program.log"))"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: *//p')
[ "$geometry" = "960x700" ] || fail "the window is $geometry, not 960x700"

xdotool mousemove --window "$window" 480 350
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

shot() { import -window "$window" "$1" 2>/dev/null; }
# Whether a band of pixel rows of a screenshot shows anything (more than one colour).
shows() { [ "$(convert "$1" -crop "960x$3+0+$2" +repage -format '%k' info: 2>/dev/null)" -gt 1 ] 2>/dev/null; }
# Polls a condition for up to 15 s.
waitFor() {
    for _ in $(seq 75); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
# Row 49, the prompt row, is pixel rows 672-685; row 50 is 686-699.
promptShown() { shot "$work/now.png" && shows "$work/now.png" 672 14; }
# Rows 1-48 (pixel rows 0-671) differ from the screenshot before; the blinking
# cursor on row 49 is left out.
changed() {
    shot "$work/now.png" || return 1
    local pixels
    pixels=$(compare -metric AE "$work/before.png[960x672+0+0]" "$work/now.png[960x672+0+0]" null: 2>&1 | sed 's/ .*//')
    [ "${pixels%.*}" -gt 0 ] 2>/dev/null
}
lastRowShown() { shot "$work/now.png" && shows "$work/now.png" 686 14; }
ended() { ! kill -0 "$programPid" 2>/dev/null; }

# The start-up screen ends with the prompt.
waitFor promptShown || fail "no prompt on row 49 after start-up"
sleep 0.5
shot "$work/before.png" || fail "no screenshot"

xdotool type --delay 100 "?"
xdotool key --delay 100 Return
# The quick command list printed above the prompt changes the screen.
waitFor changed || fail "the screen did not change after ? and Enter (keys not received?)"
sleep 0.5
promptShown || fail "the prompt row is blank after ? and Enter"

# Typed ahead: 32 bytes in a 100-character E line (letters in both cases),
# Enter, a second command and Enter, 5 ms apart.
bytes=""
for i in $(seq 0 31); do
    byte=$(printf '%02X' $(( (i * 37 + 11) % 256 )))
    [ $((i % 2)) -eq 1 ] && byte=${byte,,}
    bytes+="${bytes:+ }$byte"
done
eLine="E300=$bytes"
[ ${#eLine} -eq 100 ] || fail "the E line is ${#eLine} characters, not 100"
fsLine="FSI TYPED 300 31F"
# (xdotool types "\n" as the Linefeed key, which a PC keyboard does not
# have: the Enters are Return keys.)
xdotool type --delay 5 "$eLine"
xdotool key Return
xdotool type --delay 5 "$fsLine"
xdotool key Return
(cd "$work/driver" && printf '%s\n%s\n' "$eLine" "$fsLine" | "$driver" >/dev/null) ||
    fail "the headless driver did not run the typed lines"
[ -s "$work/driver/TYPED.HEX" ] || fail "the headless driver saved no TYPED.HEX"
saved() { [ -s "$work/run/TYPED.HEX" ]; }
waitFor saved || fail "no TYPED.HEX after typing ahead: the Enter or the FS line was lost"
cmp -s "$work/run/TYPED.HEX" "$work/driver/TYPED.HEX" ||
    fail "TYPED.HEX differs from the driver's: keys of the E line were lost ($(tr -d '\r' <"$work/run/TYPED.HEX"))"

xdotool type --delay 100 "Q"
xdotool key --delay 100 Return
waitFor lastRowShown || fail "Q and Enter did not show the closing line on row 50"
sleep 0.3
xdotool key space
waitFor ended || fail "the program was still running 15 s after Q, Enter and a key"
wait "$programPid"
status=$?
programPid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "window-smoke: passed"

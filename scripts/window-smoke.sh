#!/usr/bin/env bash
# Smoke test of the real window, on a virtual X display of its own with a
# window manager (openbox, whose Alt+F4 closes the active window).
#
# The first session finds the window by the caption, checks its size, types
# "?" and Enter, checks from a screenshot that the prompt row shows something
# and that the keys reached the program. It holds F1 past the key repeat delay
# in instruction entry (I 100) and checks that the dimmed default is still
# shown; presses Alt+F4 twice and checks that the window stays and EF4 flips
# each time; types a line at about 19 keys a second and checks that F1 right
# after it lights the EF1 lamp within half a second; holds F5 at the prompt
# and checks that it stepped more than once; runs a loop and checks that Pause
# freezes it and the next key lets it go on. Then it types a burst of E lines
# with Shift+F1 and F1 between them and an FS command, and a 100-character E
# line and an FS command, at 200 keys a second, much faster than the line
# editor takes them, and checks that the files FS saved hold exactly what the
# headless driver saves from the same keys: every key arrived and every
# command ran. Last it ends the program with Q, Enter and a key.
#
# More sessions end the program in the other ways: Ctrl+Break during a run; a
# close request without Alt; and, while FL loads a 20 MB file, the window
# destroyed (xdotool windowclose) or its X connection killed (xdotool
# windowkill), which must end the process at once and without a signal.
#
#   window-smoke.sh path/to/vantrel   (vantrel-script beside it)
set -u

caption="Vantrel - 1802 Olden-Olden Emulator"
openboxConfig=/etc/xdg/openbox/rc.xml

fail() {
    echo "window-smoke: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: window-smoke.sh path/to/vantrel"
program=$(realpath "$1") || fail "no program at $1"
[ -x "$program" ] || fail "$program is not an executable"
driver="$(dirname "$program")/vantrel-script"
[ -x "$driver" ] || fail "no headless driver at $driver"
for tool in Xvfb xdotool import convert xprop openbox; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing (Debian packages xvfb, xdotool, imagemagick, x11-utils, openbox)"
done
[ -f "$openboxConfig" ] || fail "no openbox configuration at $openboxConfig"

. "$(dirname "$0")/own-display.sh"
StartOwnDisplay

# The window manager: Debian's configuration, with Super+F4 as a second way
# to close a window (a close request without Alt). Its files stay in the work
# folder.
wmPid=""
trap '[ -n "$wmPid" ] && kill "$wmPid" 2>/dev/null; cleanup' EXIT
sed 's|<keyboard>|<keyboard><keybind key="W-F4"><action name="Close"/></keybind>|' "$openboxConfig" >"$work/rc.xml"
StartWindowManager() {
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        openbox --sm-disable --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
    wmPid=$!
}

# (import waits for a click when the window is gone: the timeout ends that.)
shot() { timeout 5 import -window "$window" "$1" 2>/dev/null; }
# Whether a band of pixel rows of a screenshot shows anything (more than one colour).
shows() { [ "$(convert "$1" -crop "960x$3+0+$2" +repage -format '%k' info: 2>/dev/null)" -gt 1 ] 2>/dev/null; }
ended() { [ -n "$programPid" ] && ! kill -0 "$programPid" 2>/dev/null; }
# Polls a condition for up to 15 s; gives up at once when the program has ended.
waitFor() {
    for _ in $(seq 75); do
        "$@" && return 0
        ended && return 1
        sleep 0.2
    done
    return 1
}
wmRunning() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wmGone() { ! kill -0 "$wmPid" 2>/dev/null; }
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
# Lamp EFn: glyph 219 at row 10, column 6n + 25, in 10 on 2 (light green)
# when on and 2 on 2 (green) when off. One pixel inside the glyph tells.
lampIs() {
    local colour
    shot "$work/now.png" || return 1
    colour=$(convert "$work/now.png" -format "%[hex:p{$(((6 * $1 + 24) * 8 + 4)),$((9 * 14 + 7))}]" info: 2>/dev/null)
    case "$2" in
        on) [ "$colour" = 55FF55 ] ;;
        off) [ "$colour" = 00AA00 ] ;;
    esac
}
# The dimmed default of instruction entry, in colour 8, from row 49, column 7.
dimmedDefaultShown() {
    shot "$work/now.png" &&
        convert "$work/now.png" -crop 24x14+48+672 +repage -format %c histogram:info: 2>/dev/null | grep -q '#555555'
}
# The activity spinner at row 2, column 2: it changes with every instruction
# of a run.
spinner() { shot "$work/now.png" && convert "$work/now.png" -crop 8x14+8+14 +repage -format '%#' info: 2>/dev/null; }
spinnerMoved() { [ "$(spinner)" != "$spinnerBefore" ]; }
running() {
    spinnerBefore=$(spinner)
    waitFor spinnerMoved
}

# Starts the program in the given folder, finds its window and waits for the
# prompt of the start-up screen.
StartProgram() {
    (cd "$1" && exec "$program") >"$work/program.log" 2>&1 &
    programPid=$!
    window=$(timeout 20 xdotool search --sync --name "^${caption}\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window with the caption \"$caption\" (program output: $(cat "$work/program.log"))"
    xdotool mousemove --window "$window" 480 350
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    waitFor promptShown || fail "no prompt on row 49 after start-up"
}
# Waits for the program to end and sets status to its exit status.
EndedWithin15s() {
    waitFor ended || fail "the program was still running 15 s after $1 (program output: $(cat "$work/program.log"))"
    wait "$programPid"
    status=$?
    programPid=""
}
fileSaved() { [ -s "$1" ]; }
# The file NAME.HEX that FS saved in the window's session is, byte for byte,
# the one the headless driver saves from the same keys (a key script ending
# with its FS line); the third argument says what a difference means.
SavedAsByTheDriver() {
    local name=$1 script=$2 lost=$3
    (cd "$work/driver" && printf '%s\n' "$script" | "$driver" >/dev/null) ||
        fail "the headless driver did not run the keys that save $name.HEX"
    [ -s "$work/driver/$name.HEX" ] || fail "the headless driver saved no $name.HEX"
    waitFor fileSaved "$work/run/$name.HEX" || fail "no $name.HEX from the window: $lost"
    cmp -s "$work/run/$name.HEX" "$work/driver/$name.HEX" ||
        fail "$name.HEX differs from the driver's: $lost ($(tr -d '\r' <"$work/run/$name.HEX"))"
}
# Starts a run of a branch to itself.
StartLoop() {
    xdotool type --delay 20 "E0=30 00"
    xdotool key Return
    xdotool type --delay 20 "G"
    xdotool key Return
    running || fail "G of a loop: the spinner does not move"
}

# Now and then, on a machine where other virtual displays come and go, the
# first client cannot connect to a display just started; openbox then ends at
# once and is started again.
for _ in 1 2 3; do
    StartWindowManager
    for _ in $(seq 75); do
        { wmRunning || wmGone; } && break
        sleep 0.2
    done
    wmGone || break
done
wmRunning || fail "openbox did not start: $(cat "$work/openbox.log")"

mkdir "$work/run" "$work/driver"
StartProgram "$work/run"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: *//p')
[ "$geometry" = "960x700" ] || fail "the window is $geometry, not 960x700"

# The start-up screen ends with the prompt.
sleep 0.5
shot "$work/before.png" || fail "no screenshot"

xdotool type --delay 100 "?"
xdotool key --delay 100 Return
# The quick command list printed above the prompt changes the screen.
waitFor changed || fail "the screen did not change after ? and Enter (keys not received?)"
sleep 0.5
promptShown || fail "the prompt row is blank after ? and Enter"

# A held F1 is one press: F1 held past the key repeat delay (660 ms on this
# display) holds EF1 on and never reaches the line editor, whose dimmed
# default stays.
xdotool type --delay 200 "I 100"
xdotool key Return
waitFor dimmedDefaultShown || fail "I 100 shows no dimmed default on row 49"
sleep 0.5
xdotool keydown F1
waitFor lampIs 1 on || fail "EF1 is not on while F1 is held"
sleep 1.5
xdotool keyup F1
waitFor lampIs 1 off || fail "EF1 is still on after F1 was let go"
dimmedDefaultShown || fail "the dimmed default of I 100 is gone after F1 was held: its repeats reached the line editor"
xdotool key Escape

# Alt+F4, which the window manager turns into a close request, flips EF4 and
# keeps the window. (Alt is held the way a hand holds it, past the request.)
for state in on off; do
    xdotool keydown alt
    xdotool key F4
    waitFor lampIs 4 "$state" || { ended && fail "Alt+F4 ended the program"; fail "Alt+F4 did not turn EF4 $state"; }
    xdotool keyup alt
done
xdotool getwindowname "$window" >/dev/null 2>&1 || fail "the window is gone after Alt+F4"

# F1 keeps up with typing: right after a 67-character line typed at about 19
# keys a second (xdotool presses Shift for each capital, so the line makes
# some 200 key events), a held F1 lights its lamp within half a second. The
# line is cleared with Ctrl+X.
line="E100=AB CD EF 01 23 45 67 89 AB CD EF 01 23 45 67 89 AB CD EF 01 23"
[ ${#line} -eq 67 ] || fail "the line is ${#line} characters, not 67"
xdotool type --delay 52 "$line"
# (The lamp is watched without a pause between screenshots, about 0.1 s each.)
pressedAt=$(date +%s%N)
xdotool keydown F1
litAfterMs=""
for _ in $(seq 150); do
    if lampIs 1 on; then
        litAfterMs=$((($(date +%s%N) - pressedAt) / 1000000))
        break
    fi
done
xdotool keyup F1
[ -n "$litAfterMs" ] || fail "EF1 is not on while F1 is held after typing"
echo "window-smoke: EF1 lit ${litAfterMs} ms after F1, right after a line typed at 19 keys a second"
[ "$litAfterMs" -le 500 ] || fail "EF1 lit ${litAfterMs} ms after F1, more than 500 ms, after a line typed at 19 keys a second"
waitFor lampIs 1 off || fail "EF1 is still on after F1 was let go"
xdotool key ctrl+x

# A held F5 steps once per key repeat: with every byte of memory STXD (73)
# and X = 2, each step stores D (77) at R2 and moves R2 down, from 021F. F5
# held for 1.5 s (the first repeat after 660 ms, then 25 a second) steps many
# times. (The commands are typed at 25 keys a second, which the line editor
# keeps up with: a step reads one typed key for the program, INP 3, so a key
# still waiting when F5 steps would be taken.)
for command in "CLM 73" "CLR" "RX=2" "R2=21F" "RDD=77"; do
    xdotool type --delay 40 "$command"
    xdotool key Return
done
sleep 1
xdotool keydown F5
sleep 1.5
xdotool keyup F5
sleep 1.5
xdotool type --delay 40 "FSI STEPS 200 21F"
xdotool key Return
waitFor fileSaved "$work/run/STEPS.HEX" || fail "no STEPS.HEX after F5 was held"
steps=$(head -n 2 "$work/run/STEPS.HEX" | tr -d '\r' | cut -c 10-41 | fold -w 2 | grep -c 77)
echo "window-smoke: F5 held for 1.5 s stepped $steps times"
[ "$steps" -ge 2 ] || fail "F5 held for 1.5 s stepped $steps times, not once per key repeat"

# Pause freezes a run; the next key (swallowed) lets it go on; Esc ends it.
StartLoop
xdotool key Pause
# That nothing moves can only be watched for a while: a second.
sleep 0.3
spinnerBefore=$(spinner)
for _ in $(seq 5); do
    sleep 0.2
    [ "$(spinner)" = "$spinnerBefore" ] || fail "the run went on after Pause"
done
xdotool key space
waitFor spinnerMoved || fail "the run stayed paused after a key"
xdotool key Escape

# A burst with Shift+F1 and F1 between its lines: the function keys act while
# the lines before them still wait, and take none of their keys, nor of the
# lines after them. (It follows a run, whose polls leave no key event
# waiting.)
burstLines=("E100=11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 00" "E110=AA BB CC DD EE FF 01 02 03 04 05 06 07 08 09 0A"
    "E120=12 34 56" "FSI BURST 100 122")
xdotool type --delay 5 "${burstLines[0]}"
xdotool key Return shift+F1
xdotool type --delay 5 "${burstLines[1]}"
xdotool key Return F1
xdotool type --delay 5 "${burstLines[2]}"
xdotool key Return
xdotool type --delay 5 "${burstLines[3]}"
xdotool key Return
SavedAsByTheDriver BURST "$(printf '%s\n{Shift+F1}%s\n{F1}%s\n%s\n' "${burstLines[@]}")" \
    "keys around Shift+F1 or F1 were lost"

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
SavedAsByTheDriver TYPED "$(printf '%s\n%s\n' "$eLine" "$fsLine")" "keys typed ahead were lost"

xdotool type --delay 100 "Q"
xdotool key --delay 100 Return
waitFor lastRowShown || fail "Q and Enter did not show the closing line on row 50"
sleep 0.3
xdotool key space
EndedWithin15s "Q, Enter and a key"
[ "$status" -eq 0 ] || fail "the program ended with status $status after Q"

# Ctrl+Break ends the program at once, even during a run.
mkdir "$work/run2"
StartProgram "$work/run2"
StartLoop
xdotool key ctrl+Pause
EndedWithin15s "Ctrl+Break"
[ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Break"

# A close request without Alt ends the program at once.
mkdir "$work/run3"
StartProgram "$work/run3"
xdotool key super+F4
EndedWithin15s "a close request (Super+F4)"
[ "$status" -eq 0 ] || fail "the program ended with status $status after a close request"

# The window taken from under the program while FL reads a large file, in two
# ways: destroyed (xdotool windowclose: the program's next request on it is an
# X error) and its client killed (xdotool windowkill: the X connection is
# lost). Either way the process ends at once, with its line on standard error,
# not by a crash in the middle of the load. The load has begun once the logic
# thread has used 30 ms of CPU.
logicTicks() {
    local task
    for task in /proc/"$programPid"/task/*; do
        if [ "$(cat "$task/comm" 2>/dev/null)" = vantrel-logic ]; then
            awk '{ print $14 + $15 }' "$task/stat"
            return 0
        fi
    done
    return 1
}
mkdir "$work/run4"
yes 200 | head -c 20000000 >"$work/run4/BIG.DEC"
for way in "windowclose:the program ends on an X error" "windowkill:the program ends: the connection to the X display was lost"; do
    command=${way%%:*}
    line="vantrel: ${way#*:}"
    StartProgram "$work/run4"
    ticksBefore=$(logicTicks) || fail "no logic thread in /proc/$programPid/task"
    xdotool type --delay 20 "FLD BIG"
    xdotool key Return
    loading=""
    for _ in $(seq 500); do
        ticks=$(logicTicks) || break
        if [ $((ticks - ticksBefore)) -ge 3 ]; then
            loading=yes
            break
        fi
        sleep 0.02
    done
    [ -n "$loading" ] || fail "FLD BIG did not start loading"
    xdotool "$command" "$window"
    EndedWithin15s "xdotool $command"
    [ "$status" -lt 128 ] || fail "the program crashed (signal $((status - 128))) on xdotool $command during FL"
    grep -q "^$line" "$work/program.log" ||
        fail "no line \"$line\" on standard error after xdotool $command (status $status: $(cat "$work/program.log"))"
done
echo "window-smoke: passed"

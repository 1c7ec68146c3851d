# Sourced by the window scripts: a work folder, a virtual X display of the
# script's own, and the clean-up of both and of the program under test.
# The sourcing script defines fail() first, sets programPid when it starts the
# program, and calls StartOwnDisplay with any further Xvfb options.

work=$(mktemp -d)
xvfbPid=""
programPid=""
cleanup() {
    [ -n "$programPid" ] && kill "$programPid" 2>/dev/null
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3; DISPLAY is set to it.
StartOwnDisplay() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfbPid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfbPid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display number"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

#!/usr/bin/env bash
# Window smoke test: starts the program in a real window on a virtual X display, types through
# start-up, checks the picture, the visible bell, the mouse and F12, measures the idle CPU and quits.
#   scripts/window_smoke_test.sh BINARY
# Needs xvfb-run, xdotool, xwininfo, xwd and ImageMagick's convert, compare and identify.
set -u

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BINARY" >&2
    exit 2
fi
BINARY=$(readlink -f "$1")
if [[ ! -x "$BINARY" ]]; then
    echo "FAIL: $1 is not an executable" >&2
    exit 2
fi
for tool in xvfb-run xdotool xwininfo xwd convert compare identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is not installed" >&2
        exit 2
    fi
done

# Run the rest on a fresh virtual display.
if [[ -z "${VDX_SMOKE_DISPLAY_READY:-}" ]]; then
    export VDX_SMOKE_DISPLAY_READY=1
    exec timeout 120 xvfb-run -a -s "-screen 0 1400x1050x24" bash "$0" "$BINARY"
fi

IDLE_CPU_LIMIT=20  # percent
WORK=$(mktemp -d)
LOG="$WORK/program.log"
SHOT="$WORK/window.png"
PID=""
failed=0

cleanup() {
    if [[ -n "$PID" ]] && alive; then kill "$PID" 2>/dev/null; fi
    if [[ $failed -eq 0 ]]; then rm -rf "$WORK"; else echo "kept for inspection: $WORK"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failed=1
    if [[ -s "$LOG" ]]; then
        echo "--- program output ---"
        tail -n 20 "$LOG"
    fi
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    for ((i = 0; i < tries; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Running and not yet a zombie waiting for us.
alive() {
    local state
    state=$(ps -o stat= -p "$PID" 2>/dev/null)
    [[ -n "$state" && "$state" != Z* ]]
}

capture() { xwd -id "$WIN" -silent 2>/dev/null | convert xwd:- "png:$SHOT" 2>/dev/null; }

# The colour of one window pixel as RRGGBB.
pixel() { convert "$SHOT" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }

# The number of pixels of colour $1 in the window rectangle W x H + X + Y.
count_colour() {
    convert "$SHOT" -crop "$2x$3+$4+$5" +repage -fill black +opaque "#$1" -fill white -opaque "#$1" \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null
}

# True when column $1 (or a neighbour, for rounding) is yellow at a quarter, half and
# three quarters of the height.
yellow_column() {
    local x=$1 y ok
    for y in $((HEIGHT / 4)) $((HEIGHT / 2)) $((HEIGHT * 3 / 4)); do
        ok=0
        for dx in -1 0 1 2; do
            local cx=$((x + dx))
            ((cx < 0 || cx >= WIDTH)) && continue
            [[ "$(pixel "$cx" "$y")" == "FFFF55" ]] && ok=1 && break
        done
        [[ $ok -eq 1 ]] || return 1
    done
}

frame_shown() { capture && yellow_column "$PIC_X"; }

# The picture inside the window: the 4:3 rectangle less a frame of 1 % of the height on every side
# (where the visible bell flashes).
picture_rect() {
    FRAME=$((HEIGHT / 100))
    ((FRAME < 2)) && FRAME=2
    PIC_H=$((HEIGHT - 2 * FRAME))
    PIC_W=$((PIC_H * 4 / 3))
    PIC_X=$(((WIDTH - PIC_W) / 2))
    PIC_Y=$(((HEIGHT - PIC_H) / 2))
}
# Window pixel of screen pixel ($1, $2).
win_x() { echo $((PIC_X + ($1 * PIC_W + PIC_W / 2) / 640)); }
win_y() { echo $((PIC_Y + ($2 * PIC_H + PIC_H / 2) / 350)); }
click_at() { focus; xdotool mousemove --window "$WIN" "$(win_x "$1")" "$(win_y 0 "$2")" click 1; }
wheel_at() { focus; xdotool mousemove --window "$WIN" "$(win_x "$1")" "$(win_y 0 "$2")" click "$3"; }
# The newest vdx-shot-NNN.png after F12.
newest_shot() { ls -1 "$WORK"/vdx-shot-*.png 2>/dev/null | tail -n 1; }
f12_shot() {
    local before
    before=$(ls -1 "$WORK"/vdx-shot-*.png 2>/dev/null | wc -l)
    press F12
    wait_for 5 bash -c "[[ \$(ls -1 '$WORK'/vdx-shot-*.png 2>/dev/null | wc -l) -gt $before ]]" || return 1
    sleep 2.3  # the notice on row 23 goes away again
    newest_shot
}
same_pictures() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1)" == "0" ]]; }

# Real (XTEST) keystrokes to the focused window: SDL ignores events sent to a window directly.
focus() { xdotool windowfocus "$WIN" 2>/dev/null; }
type_keys() { focus; xdotool type --delay 80 "$1"; }
press() { focus; xdotool key "$@"; }

cd "$WORK" || fail "no temporary folder"
# A settings folder of its own: the language question comes as on a first start.
export XDG_CONFIG_HOME="$WORK/config"
# Leak reports from the desktop's own libraries are not this program's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
"$BINARY" >"$LOG" 2>&1 &
PID=$!

find_window() {
    WIN=$(xdotool search --name '^VELDRANOX$' 2>/dev/null | head -n 1)
    [[ -n "$WIN" ]]
}
wait_for 15 find_window || fail "no window named VELDRANOX appeared"
wait_for 5 bash -c "xwininfo -id $WIN | grep -q 'Map State: IsViewable'" || fail "the window is not shown"
WIDTH=$(xwininfo -id "$WIN" | awk '/Width:/ {print $2}')
HEIGHT=$(xwininfo -id "$WIN" | awk '/Height:/ {print $2}')
echo "window $WIN: ${WIDTH} x ${HEIGHT}"
diff=$((WIDTH * 3 - HEIGHT * 4))
((diff < 0)) && diff=$((-diff))
((diff <= 3)) || fail "the window is ${WIDTH} x ${HEIGHT}, not 4:3"
picture_rect

# Start-up: language, the help page, Z0 and f0.
sleep 1
type_keys "e"
wait_for 10 frame_shown || fail "no chart frame after choosing the language"
sleep 1.5
type_keys " "
sleep 1
type_keys "50"
press Return
sleep 0.5
type_keys "100"
press Return
sleep 1.5
alive || fail "the program ended during start-up"

capture || fail "cannot capture the window"
yellow_column "$PIC_X" || fail "no yellow frame at the picture's left edge"
frame_x=$((PIC_X + 471 * PIC_W / 640))
yellow_column "$frame_x" || fail "no yellow frame edge at x = $frame_x"
panel_x=$((frame_x + 4))
text_h=$((28 * HEIGHT / 350))  # text rows 1 and 2
white=$(count_colour FFFFFF $((WIDTH - panel_x)) "$text_h" "$panel_x" 0)
[[ "${white:-0}" -gt 20 ]] || fail "no white text in the panel's first rows ($white pixels)"
echo "frame at x = 0 and x = $frame_x, $white white pixels in panel rows 1-2"

# The visible bell: Del with nothing selected beeps, and the frame around the picture turns red
# (#FF5555) while the picture keeps its yellow frame.
flash_seen=0
for attempt in 1 2 3 4 5; do
    press Delete
    capture
    if [[ "$(pixel 0 $((HEIGHT / 2)))" == "FF5555" ]]; then flash_seen=1; break; fi
    sleep 0.5
done
[[ $flash_seen -eq 1 ]] || fail "no red frame after a beep"
yellow_column "$PIC_X" || fail "the flash changed the picture's yellow frame"
sleep 0.5
capture
[[ "$(pixel 0 $((HEIGHT / 2)))" == "000000" ]] || fail "the frame stays red after the flash"
echo "bell flash seen on the frame"

# The mouse: a click on the chart moves the cursor, a click on the frame between chart and panel
# does nothing; with an element selected the wheel tunes it.
shot_a=$(f12_shot) || fail "F12 saved no picture"
[[ "$(identify -format '%wx%h' "$shot_a")" == "1280x960" ]] || fail "the F12 picture is not 1280 x 960"
click_at 471 100
sleep 1
shot_b=$(f12_shot) || fail "F12 saved no second picture"
same_pictures "$shot_a" "$shot_b" || fail "a click outside the chart changed the screen"
click_at 300 120
sleep 1
shot_c=$(f12_shot) || fail "F12 saved no third picture"
same_pictures "$shot_b" "$shot_c" && fail "a click on the chart did not move the cursor"
press F9
sleep 0.5
press F8
sleep 0.5
type_keys "L"
sleep 1.3
type_keys "0.05"
press Return
type_keys "S"
sleep 1.5
click_at 480 175  # element 1's row
sleep 0.5
shot_d=$(f12_shot) || fail "F12 saved no fourth picture"
wheel_at 300 120 4  # one notch up
sleep 0.5
shot_e=$(f12_shot) || fail "F12 saved no fifth picture"
same_pictures "$shot_d" "$shot_e" && fail "the wheel did not tune the selected element"
echo "mouse click, list click and wheel change the screen; F12 pictures are 1280 x 960"

# Idle CPU while the program waits in its main loop.
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep 5
t1=$(ticks)
cpu=$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN {printf "%.1f", d * 100 / hz / 5}')
echo "idle CPU over 5 s: ${cpu} %"
awk -v c="$cpu" -v l="$IDLE_CPU_LIMIT" 'BEGIN {exit !(c <= l)}' || fail "idle CPU ${cpu} % is above ${IDLE_CPU_LIMIT} %"

# Quit and confirm; the design has unsaved changes, so the program asks to save them first, and N
# quits without saving.
type_keys "q"
sleep 0.5
type_keys "Y"
sleep 1
alive || fail "the program ended after q Y without asking to save the unsaved design"
type_keys "N"
ended() { ! alive; }
wait_for 5 ended || fail "the program did not end within 5 s after q Y N"
wait "$PID"
status=$?
PID=""
[[ $status -eq 0 ]] || fail "the program ended with status $status"

# Without a sound card nothing is printed.
[[ ! -s "$LOG" ]] || fail "the program printed: $(head -c 400 "$LOG")"

echo "PASS: window smoke test"

#!/usr/bin/env bash
# Processor load of the window: starts the program on a virtual X display with SDL's software
# renderer, on the benchmarks' eight-element reference network, and measures the share of one core
# the process takes (its threads' run time in /proc/PID/task/*/schedstat) while it idles on the
# chart, while the input cursor of F5 blinks, while an arrow key is held (the desktop's repeat),
# while the band view is opened and closed once a second and while the wheel tunes the selected
# element (25 notches a second). Then MonteCarlo runs of 99 999 trials, each in a freshly started
# window and, just before it, headless.
#   scripts/window_load.sh BINARY [SECONDS]
# Needs xvfb-run, xdotool and bash 5 (EPOCHREALTIME).
set -u

if [[ $# -lt 1 ]]; then
    echo "usage: $0 BINARY [SECONDS]" >&2
    exit 2
fi
BINARY=$(readlink -f "$1")
SECONDS_EACH=${2:-10}
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed" >&2; exit 2; }
done
if [[ -z "${VDX_LOAD_DISPLAY_READY:-}" ]]; then
    export VDX_LOAD_DISPLAY_READY=1
    exec timeout 600 xvfb-run -a -s "-screen 0 1400x1050x24" bash "$0" "$BINARY" "$SECONDS_EACH"
fi

export SDL_RENDER_DRIVER=software
WORK=$(mktemp -d)
cd "$WORK" || exit 1
export XDG_CONFIG_HOME="$WORK/config"  # no settings kept from an earlier start
PID=""
trap '[[ -n "$PID" ]] && kill "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT

# The design, made by the program itself: Z0 50 ohm, f0 145 MHz, 12.5 - j30 ohm, every kind of
# element and two stubs (bench/bench_ladder.h, kReferenceLadder), saved as 7.vdx.
printf '299.792\n20\n\nE\n' > vdx.cfg
printf '%s' ' 50{Enter}145{Enter}II12.5{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C15{Enter}P' \
    '{F8}T0.4{Enter}75{Enter}0.66{Enter}0.3{Enter}0{F8}T0.2{Enter}50{Enter}0.8{Enter}0.1{Enter}3' \
    '{F8}Z5{Enter}10{Enter}S{F8}M1.3{Enter}{F8}T0.15{Enter}100{Enter}0.9{Enter}0{Enter}2' \
    '{F8}C40{Enter}S{Ctrl-S}7{Enter}' > design.txt
"$BINARY" --headless --keys design.txt >/dev/null 2>&1 && [[ -f 7.vdx ]] || { echo "FAIL: no design"; exit 1; }

focus() { xdotool windowfocus "$WIN" 2>/dev/null; }
type_keys() { focus; xdotool type --delay 80 "$1"; }
press() { focus; xdotool key "$@"; }

# Starts the program on the design and waits until it shows it.
start_window() {
    "$BINARY" 7.vdx >"$WORK/program.log" 2>&1 &
    PID=$!
    WIN=""
    for ((i = 0; i < 150; ++i)); do
        WIN=$(xdotool search --name '^VELDRANOX' 2>/dev/null | head -n 1)
        [[ -n "$WIN" ]] && break
        sleep 0.1
    done
    [[ -n "$WIN" ]] || { echo "FAIL: no window"; exit 1; }
    sleep 1
    type_keys " "  # the help page; then the design opens
    sleep 2
}
quit_window() {
    press q
    sleep 0.3
    type_keys "Y"
    sleep 0.3
    # An edited design asks to save it first: N quits without saving.
    if kill -0 "$PID" 2>/dev/null; then type_keys "N"; fi
    for ((i = 0; i < 50; ++i)); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.1
    done
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=""
}

# The nanoseconds the process has run, all its threads, into CPU_NS, and the clock into NOW_NS,
# without starting a process, so that the run's end is seen within a millisecond.
sample() {
    local task run rest
    CPU_NS=0
    for task in /proc/"$PID"/task/*/schedstat; do
        read -r run rest 2>/dev/null <"$task" && CPU_NS=$((CPU_NS + run))
    done
    NOW_NS=$((${EPOCHREALTIME/./} * 1000))
}
# Percent of one core while the command after it runs.
share_during() {
    local c0 t0
    sample
    c0=$CPU_NS t0=$NOW_NS
    "$@" >/dev/null
    sample
    awk -v c=$((CPU_NS - c0)) -v t=$((NOW_NS - t0)) 'BEGIN {printf "%.2f", c * 100 / t}'
}
hold_right() {
    focus
    xdotool keydown Right
    sleep "$SECONDS_EACH"
    xdotool keyup Right
}
open_band_views() {
    for ((k = 0; k < SECONDS_EACH; ++k)); do
        type_keys "R"
        press Return  # the default band
        sleep 0.5
        type_keys "x"
        sleep 0.3
    done
}
# Up and back down, over the chart.
turn_wheel() {
    local notches=$((SECONDS_EACH * 25 / 2))
    focus
    xdotool mousemove --window "$WIN" 400 400
    xdotool click --repeat "$notches" --delay 40 4
    xdotool click --repeat "$notches" --delay 40 5
}

start_window
echo "idle on the chart: $(share_during sleep "$SECONDS_EACH") %"
# F5 asks for f0: an input field with its blinking cursor.
press F5
sleep 1
echo "idle with the blinking cursor: $(share_during sleep "$SECONDS_EACH") %"
type_keys "145"
press Return
sleep 1
echo "Right held: $(share_during hold_right) %"
sleep 1
echo "band view opened and closed once a second: $(share_during open_band_views) %"
press F6  # selects element 1 for the wheel
sleep 1
echo "wheel turned, 25 notches a second: $(share_during turn_wheel) %"
quit_window

# MonteCarlo at 0.2 % for every tolerance. Headless: the whole process, less the same one without
# trials, the least of three each ("WALL_MS CPU_MS").
TOLERANCES='0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}'
headless_ms() {
    local keys=$1 line
    printf '%s' " {F10}{burst}${TOLERANCES}${keys}{Enter}{/burst}" > keys.txt
    for _ in 1 2 3; do
        line=$({ TIMEFORMAT='%3R %3U %3S'; time "$BINARY" --headless --keys keys.txt 7.vdx >/dev/null 2>&1; } 2>&1)
        echo "$line"
    done | awk 'NR == 1 || $1 < w {w = $1} NR == 1 || $2 + $3 < c {c = $2 + $3} END {print w * 1000, c * 1000}'
}
# In the window: from the last Enter until the process has not used the processor for half a second
# ("WALL_MS CPU_MS"). xdotool takes tens of milliseconds to start, so the clock starts when it has
# sent the key; the processor time from before it.
window_ms() {
    local c0 t0 last_c last_t
    press F10
    sleep 0.5
    for _ in 1 2 3 4 5 6; do
        type_keys "0.2"
        press Return
        sleep 0.3
    done
    type_keys "$1"
    sleep 1
    focus
    sample
    c0=$CPU_NS
    xdotool key --delay 0 Return
    sample
    t0=$NOW_NS last_c=$CPU_NS last_t=$NOW_NS
    while ((NOW_NS - t0 < 60000000000)); do
        sample
        if ((CPU_NS != last_c)); then
            last_c=$CPU_NS last_t=$NOW_NS
        elif ((NOW_NS - last_t > 500000000)); then
            break
        fi
    done
    echo "$(((last_t - t0) / 1000000)) $(((last_c - c0) / 1000000))"
}
# Rounds of a headless measurement followed at once by one in a freshly started window, so that
# both see the machine alike; on a shared machine a process may run at two thirds of its speed for
# a while, so the medians and the least times are compared. In the window too, the run without
# trials (the prompts closing, the panel and the chart drawn again, the last frame shown) is taken
# off.
ROUNDS=7
for ((round = 1; round <= ROUNDS; ++round)); do
    read -r with_wall with_cpu <<<"$(headless_ms 99999)"
    read -r none_wall none_cpu <<<"$(headless_ms 0)"
    start_window
    read -r window_none_wall window_none_cpu <<<"$(window_ms 0)"
    read -r window_wall window_cpu <<<"$(window_ms 99999)"
    quit_window
    echo "$((with_wall - none_wall)) $((with_cpu - none_cpu)) $((window_wall - window_none_wall))" \
        "$((window_cpu - window_none_cpu))"
done | awk -v n="$ROUNDS" '
    function sort(a,   i, j, t) {
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) {t = a[i]; a[i] = a[j]; a[j] = t}
    }
    function median(a) { sort(a); return a[int((n + 1) / 2)] }
    function least(a) { sort(a); return a[1] }
    {
        hw[NR] = $1; hc[NR] = $2; ww[NR] = $3; wc[NR] = $4
        printf "  round %d: headless %d ms (processor %d ms), window %d ms (processor %d ms)\n", NR, $1, $2, $3, $4
    }
    END {
        h = median(hw); c = median(hc); w = median(ww); p = median(wc)
        printf "MonteCarlo 99999 trials, medians of %d rounds: window %d ms (processor %d ms), headless %d ms (processor %d ms): %.2f x (processor %.2f x)\n",
            n, w, p, h, c, w / h, p / c
        h = least(hw); c = least(hc); w = least(ww); p = least(wc)
        printf "MonteCarlo 99999 trials, least of %d rounds: window %d ms (processor %d ms), headless %d ms (processor %d ms): %.2f x (processor %.2f x)\n",
            n, w, p, h, c, w / h, p / c
    }'
echo "load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores, $(date '+%Y-%m-%d %H:%M')"

#!/usr/bin/env bash
# Processor load of the window: starts the program on a virtual X display with SDL's software
# renderer, types through start-up, then measures from /proc/PID/stat the idle load (the blinking
# input cursor of F1 included) and the load while a cursor key is held.
#   scripts/window_load.sh BINARY [SECONDS]
# Needs xvfb-run and xdotool.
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
    exec timeout 300 xvfb-run -a -s "-screen 0 1400x1050x24" bash "$0" "$BINARY" "$SECONDS_EACH"
fi

export SDL_RENDER_DRIVER=software
WORK=$(mktemp -d)
cd "$WORK" || exit 1
export XDG_CONFIG_HOME="$WORK/config"  # the language question comes as on a first start
"$BINARY" >"$WORK/program.log" 2>&1 &
PID=$!
trap 'kill "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT

for ((i = 0; i < 150; ++i)); do
    WIN=$(xdotool search --name '^VELDRANOX$' 2>/dev/null | head -n 1)
    [[ -n "$WIN" ]] && break
    sleep 0.1
done
[[ -n "$WIN" ]] || { echo "FAIL: no window"; exit 1; }
focus() { xdotool windowfocus "$WIN" 2>/dev/null; }
type_keys() { focus; xdotool type --delay 80 "$1"; }
press() { focus; xdotool key "$@"; }

sleep 1
type_keys "e"
sleep 1.5
type_keys " "
sleep 1
type_keys "50"
press Return
sleep 0.5
type_keys "100"
press Return
sleep 2

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
# Percent of one core over the next $1 seconds.
load() {
    local t0 t1
    t0=$(ticks)
    sleep "$1"
    t1=$(ticks)
    awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$1" 'BEGIN {printf "%.1f", d * 100 / hz / s}'
}

echo "idle on the chart: $(load "$SECONDS_EACH") %"
# F5 asks for f0: an input field with its blinking cursor.
press F5
sleep 1
echo "idle with the blinking cursor: $(load "$SECONDS_EACH") %"
type_keys "100"
press Return
sleep 1
focus
xdotool keydown Right
held=$(load "$SECONDS_EACH")
xdotool keyup Right
echo "Right held: $held %"
press q
sleep 0.3
type_keys "Y"

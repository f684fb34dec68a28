#!/usr/bin/env bash
# F11 on a bare X display (no window manager): full screen shows the whole 4:3 picture, scaled to
# the display's height and centred, and F11 again gives the window back its place and picture.
#   scripts/window_fullscreen_test.sh BINARY
# Needs xvfb-run, xdotool, xwininfo and ImageMagick's import, convert and compare.
set -u

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BINARY" >&2
    exit 2
fi
BINARY=$(readlink -f "$1")
[[ -x "$BINARY" ]] || { echo "FAIL: $1 is not an executable" >&2; exit 2; }
for tool in xvfb-run xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed" >&2; exit 2; }
done

# A wide display, so that a picture that is not centred shows.
DISPLAY_W=1600
DISPLAY_H=900
if [[ -z "${VDX_FULLSCREEN_DISPLAY_READY:-}" ]]; then
    export VDX_FULLSCREEN_DISPLAY_READY=1
    exec timeout 90 xvfb-run -a -s "-screen 0 ${DISPLAY_W}x${DISPLAY_H}x24" bash "$0" "$BINARY"
fi

WORK=$(mktemp -d)
PID=""
failed=0
cleanup() {
    [[ -n "$PID" ]] && kill "$PID" 2>/dev/null
    if [[ $failed -eq 0 ]]; then rm -rf "$WORK"; else echo "kept for inspection: $WORK"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; failed=1; exit 1; }

cd "$WORK" || fail "no temporary folder"
export XDG_CONFIG_HOME="$WORK/config"
printf '299.792\n20\n\nE\n' > vdx.cfg  # no language question: the help page with its chart frame
"$BINARY" > program.log 2>&1 &
PID=$!
WIN=""
for ((i = 0; i < 150; ++i)); do
    WIN=$(xdotool search --name '^VELDRANOX$' 2>/dev/null | head -n 1)
    [[ -n "$WIN" ]] && break
    sleep 0.1
done
[[ -n "$WIN" ]] || fail "no window"
sleep 1

geometry() { xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
# The columns and rows of the chart frame's yellow along the middle row and a column inside the chart.
yellow_columns() { convert "$1" -crop "${DISPLAY_W}x1+0+$((DISPLAY_H / 2))" +repage txt:- |
                       awk -F'[,:]' '/#FFFF55/ {print $1}' | tr '\n' ' '; }
yellow_rows() { convert "$1" -crop "1x${DISPLAY_H}+$2+0" +repage txt:- |
                    awk -F'[,:]' '/#FFFF55/ {print $2}' | tr '\n' ' '; }

windowed=$(geometry)
import -window root before.png
xdotool key --window "$WIN" F11
sleep 1.5
read -r x y w h <<< "$(geometry)"
[[ "$x $y $w $h" == "0 0 $DISPLAY_W $DISPLAY_H" ]] || fail "full screen window at $x $y, $w x $h"
import -window root full.png
# The picture: the display's height less the bell's frame of 1 % on each side, 4:3, centred.
frame=$((DISPLAY_H / 100))
((frame < 2)) && frame=2
pic_h=$((DISPLAY_H - 2 * frame))
pic_w=$((pic_h * 4 / 3))
pic_x=$(((DISPLAY_W - pic_w) / 2))
read -r left _ <<< "$(yellow_columns full.png)"
[[ -n "$left" ]] || fail "no chart frame in full screen"
((left >= pic_x - 2 && left <= pic_x + 2)) || fail "the picture's left edge is at $left, not $pic_x (centred)"
rows=($(yellow_rows full.png $((pic_x + pic_w / 2))))
top=${rows[0]:-}
bottom=${rows[${#rows[@]}-1]:-}
[[ -n "$top" ]] || fail "no chart frame rows in full screen"
((top >= frame - 1 && top <= frame + 1)) || fail "the picture's top is at $top, not $frame"
((bottom >= frame + pic_h - 3 && bottom <= frame + pic_h)) ||
    fail "the picture's bottom is at $bottom, not $((frame + pic_h - 1)): not whole"

xdotool key --window "$WIN" F11
sleep 1.5
[[ "$(geometry)" == "$windowed" ]] || fail "back from full screen at $(geometry), was $windowed"
import -window root back.png
differing=$(compare -metric AE before.png back.png /dev/null 2>&1)
[[ "$differing" == "0" ]] || fail "$differing pixels differ from the window before F11"
echo "full screen: the whole picture at $left,$top to $bottom, centred; the window back at $windowed"

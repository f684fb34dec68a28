#!/usr/bin/env bash
# The chart as SVG end to end: the picture of a saved design is well-formed XML, rsvg-convert renders it,
# and its grids, arcs and markers lie within a pixel of the program's own screenshot of the opened
# design; a bad argument gives status 2, one line on stderr and no file.
source "$2/lib.bash" "$1"
PY=/usr/bin/python3
COMPARE="$2/svg_compare.py"
printf '299.792\r\n100\r\n\r\nE\r\n' > vdx.cfg  # 100 points per arc: the arcs as dense dots

run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P{F8}C15{Enter}S{Ctrl-S}12{Enter}'
[[ $status -eq 0 && -f 12.vdx ]] || fail "saving the design: status $status"

export_svg() {  # args...: runs the export, status in $status
  set +e
  "$BIN" "$@" > stdout.log 2> stderr.log
  status=$?
  set -e
}

for background in white black; do
  export_svg --export-svg "chart-$background.svg" --design 12.vdx --background "$background" --layers Z,Y,R,Q
  [[ $status -eq 0 ]] || fail "--background $background: status $status: $(cat stderr.log)"
  [[ ! -s stdout.log && ! -s stderr.log ]] || fail "--background $background wrote $(cat stdout.log stderr.log)"
  xmllint --noout "chart-$background.svg" 2> lint.txt || fail "xmllint: $(cat lint.txt)"
  rsvg-convert "chart-$background.svg" -o "chart-$background.png" 2> render.txt ||
    fail "rsvg-convert: $(cat render.txt)"
done
grep -q '<rect width="100%" height="100%" fill="#FFFFFF"/>' chart-white.svg || fail "no white background"
grep -q '<rect width="100%" height="100%" fill="#000000"/>' chart-black.svg || fail "no black background"
grep -q '<text xml:space="preserve" x="472" y="[0-9.]*">     50.0000 Ohm</text>' chart-white.svg ||
  fail "the panel's Z0 row is not beside the chart"

# A rendering of one part of the picture on black, at the screen's 640 x 350 pixels.
parts="text #frame #readout #grid-impedance #grid-admittance #grid-polar #grid-constant-q #nodes #marks
       #start #end #cursor #construction-circle #construction-centre #arcs"
render_only() {  # svg png part...: the picture with every other part hidden
  local svg="$1" png="$2" keep hidden=""
  shift 2
  keep=" $* "
  for part in $parts; do [[ "$keep" == *" $part "* ]] || hidden+="${hidden:+, }$part"; done
  echo "$hidden { display: none }" > only.css
  rsvg-convert -w 640 -h 350 -s only.css "$svg" -o "$png" || fail "rsvg-convert $svg"
}
compare() {  # what, then the arguments of svg_compare.py
  local what="$1"
  shift
  "$PY" "$COMPARE" "$@" > compare.txt || fail "$what: $(cat compare.txt)"
}

# Each grid alone, against the screen with that layer alone (F1 to F4 switch them), both ways.
layers=("Z::#grid-impedance:0000AA" "Y:{F1}{F2}:#grid-admittance:00AA00"
        "R:{F1}{F3}:#grid-polar:AA0000" "Q:{F1}{F4}:#grid-constant-q:555555")
for layer in "${layers[@]}"; do
  IFS=: read -r letter keys part colour <<< "$layer"
  run_keys " $keys" --screenshot "screen-$letter.png" 12.vdx
  [[ $status -eq 0 ]] || fail "the screenshot of layer $letter: status $status"
  export_svg --export-svg "layer-$letter.svg" --design 12.vdx --background black --layers "$letter"
  [[ $status -eq 0 ]] || fail "--layers $letter: status $status: $(cat stderr.log)"
  render_only "layer-$letter.svg" "render-$letter.png" "$part"
  compare "layer $letter" "screen-$letter.png" "render-$letter.png" "$colour" --labels "layer-$letter.svg" --both
done

# With no grid on the screen: the element arcs' dots (and the cursor) lie on the picture's polylines,
# the start box and the end marker on the picture's.
run_keys ' {F1}' --screenshot screen-overlay.png 12.vdx
render_only layer-Z.svg render-arcs.png "#arcs" "#cursor"
compare "the arcs" screen-overlay.png render-arcs.png FFFFFF --min 150
render_only layer-Z.svg render-start.png "#start"
compare "the start" screen-overlay.png render-start.png FF5555 --min 4
render_only layer-Z.svg render-end.png "#end"
compare "the end marker" screen-overlay.png render-end.png FFFF55 --min 2

# Refusals: status 2, one line on stderr, nothing on stdout, no file.
printf 'not a design\r\n' > bad.vdx
refusals=("--export-svg out.svg --design missing.vdx|missing.vdx: cannot be read"
          "--export-svg out.svg --design bad.vdx|bad.vdx: not a design file"
          "--export-svg out.svg --design 12.vdx --background grey|--background grey: must be white or black"
          "--export-svg out.svg --design 12.vdx --layers Z,X|--layers Z,X: not a list"
          "--export-svg out.png --design 12.vdx|--export-svg out.png: the file must end in .svg"
          "--export-svg out.svg --design 12.vdx --points 5|--points does not go with --export-svg"
          "--export-svg out.svg|--export-svg needs --design FILE.vdx")
for refusal in "${refusals[@]}"; do
  read -r -a args <<< "${refusal%%|*}"
  export_svg "${args[@]}"
  [[ $status -eq 2 ]] || fail "${refusal%%|*}: status $status, expected 2"
  [[ "$(wc -l < stderr.log)" -eq 1 ]] || fail "${refusal%%|*}: not one line: $(cat stderr.log)"
  grep -qF "veldranox: ${refusal#*|}" stderr.log || fail "${refusal%%|*}: $(cat stderr.log)"
  [[ ! -s stdout.log ]] || fail "${refusal%%|*}: wrote $(cat stdout.log)"
  [[ ! -e out.svg && ! -e out.png ]] || fail "${refusal%%|*}: a file was written"
done

"$BIN" --help > help.txt
for item in "--export-svg OUT.svg" "--background" "--layers"; do
  grep -qF -- "$item" help.txt || fail "--help does not name $item"
done
grep -qF -- '\-\-export\-svg' "$2/../../docs/veldranox.1.in" || fail "the manual page has no --export-svg"
finish

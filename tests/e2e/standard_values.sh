#!/usr/bin/env bash
# Standard values end to end, as a new user meets them: an older vdx.cfg (ten items) starts with them
# off; E12 then steps a capacitor through 27, 33 and 39 pF, the panel's readout following; a vdx.cfg
# with the eleventh item starts in E12, and the editor takes the nearest standard value.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n32\n32\n1\n2\n4\n56\n' > vdx.cfg
start=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}'
command -v python3 > /dev/null || { echo "SKIP: python3 is missing"; exit 0; }

# The readout of a 25 - j30 ohm start with C pF in parallel at 100 MHz, as the panel prints R and X
# ("+2.5000E+01"): Z = 1 / (1 / (25 - j30) + j 2 pi 100e6 C 1e-12); the program's pi differs from
# Python's far below the digits shown.
readout() {
  python3 -c "
import math, sys
c = float(sys.argv[1])
z = 1 / (1 / complex(25, -30) + 2j * math.pi * 100e6 * c * 1e-12)
print(' R = %+.4E' % z.real)
print(' X = %+.4E' % z.imag)" "$1"
}

# Off: the tuning step is 1 %.
run_keys "${start}{F8}C30{Enter}PA{F6}" --screen-text off.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line off.txt 13 "C +3.03E+01"

# E12: down to 27, then up to 33 and 39, one value per key; the readout of element 1 each time.
keys="${start}{F8}C30{Enter}PE12{Enter}"
steps=("Z" "ZA" "ZAA")
values=(27 33 39)
for i in 0 1 2; do
  run_keys "${keys}${steps[$i]}{F6}" --screen-text "e12_$i.txt"
  v=${values[$i]}
  expect_line "e12_$i.txt" 13 "C +$(printf '%.2E' "$v")"
  mapfile -t want < <(readout "$v")
  expect_line "e12_$i.txt" 3 "${want[0]}"
  expect_line "e12_$i.txt" 4 "${want[1]}"
done

# vdx.cfg's eleventh item: E12 from the start; 31.8 typed becomes 33, shown for a moment.
printf '299.792\n20\n\nE\n32\n32\n1\n2\n4\n56\n12\n' > vdx.cfg
run_keys "${start}{F8}C31.8{Enter}P{F6}" --screen-text cfg.txt --events events.txt
expect_line cfg.txt 13 "C +3.30E+01"
mapfile -t want < <(readout 33)
expect_line cfg.txt 3 "${want[0]}"
grep -q "wait 1.500" events.txt || fail "the editor did not hold its notice: $(cat events.txt)"
# e rounds every L and C; E0 turns the series off again.
run_keys "${start}E0{Enter}{F8}C31.8{Enter}PE24{Enter}e{F6}" --screen-text snap.txt
expect_line snap.txt 13 "C +3.30E+01"
run_keys "${start}E0{Enter}{F8}C31.8{Enter}P{F6}" --screen-text zero.txt
expect_line zero.txt 13 "C +3.18E+01"

"$BIN" --help > help.txt
grep -qF "E series of L and C" help.txt || fail "--help does not mention E"
finish

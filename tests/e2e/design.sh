#!/usr/bin/env bash
# A matching design end to end: start 25 - j30 ohm, series L, parallel C, short stub; tuning and a sweep.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
design=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P{F8}T0.3{Enter}50{Enter}0.66{Enter}{Enter}4'

# Node 1 selected: Z = 25 + j1.415927 ohm (25 - j30 + j 2 pi 100e6 0.05e-6, pi = 3.1415927), shown
# correctly rounded to five digits: 1.4159.
run_keys "$design{F6}" --screen-text node1.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line node1.txt 3 " R = +2.5000E+01"
expect_line node1.txt 4 " X = +1.4159E+00"
expect_line node1.txt 13 "L +5.00E-02 S A-Z   *"

# "A" twice raises the inductor by 1 % each: 0.05 * 1.01^2 = 0.051005 uH, shown in its list row.
run_keys "${design}AA" --screen-text tuned.txt
expect_line tuned.txt 13 "L +5.10E-02 S"

# A sweep from 90 to 110 MHz by 5 with a cross every 2 steps gives f0 back and leaves marks.
run_keys "$design!{burst}90{Enter}110{Enter}5{Enter}2{Enter}{/burst}{text swept.txt}" --events events.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line swept.txt 2 "    100.0000 MHz"
expect_no_text swept.txt "press <ESC> to quit"

# F7 beeps; "/" on element 1 shows its red X at column 78.
run_keys "$design{F6}{F7}/" --screen-text excluded.txt --events events.txt
expect_line excluded.txt 13 "L +5.00E-02 S A-Z X *"
[[ $(grep -c "beep" events.txt) -ge 2 ]] || fail "F7 did not beep: $(cat events.txt)"

# Ctrl-S writes 12.vdx (127 CR LF lines, the signature first); Ctrl-R in a new run brings the design back.
run_keys "$design{Ctrl-S}12{Enter}" --screen-text saved.txt
[[ -f 12.vdx ]] || fail "12.vdx not written"
[[ $(wc -l < 12.vdx) -eq 127 ]] || fail "12.vdx has $(wc -l < 12.vdx) lines"
[[ "$(head -c 11 12.vdx | od -An -c | tr -s ' ')" == " K . O R D A N I X \r \n" ]] || fail "12.vdx does not start with its signature"
run_keys " 50{Enter}100{Enter}{Ctrl-R}12{Enter}" --screen-text loaded.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line loaded.txt 13 "L +5.00E-02 S A-Z"
expect_line loaded.txt 15 "T +3.00E-01 4 D-C"
expect_line loaded.txt 1 "     50.0000 Ohm"
expect_line loaded.txt 22 "  R= +2.5000E+01"
# A missing file says so for three seconds.
run_keys " 50{Enter}100{Enter}{Ctrl-R}77{Enter}" --events events.txt
grep -q "wait 3.000" events.txt || fail "no 3-second notice for a missing file"

# Keys typed ahead go in typed order: the second F8 typed during the first editor's echo opens the
# editor for "C20 P" instead of leaving "C" to the main loop.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}{burst}S{F8}C20{Enter}P{/burst}' --screen-text typed.txt
expect_line typed.txt 13 "L +5.00E-02 S A-Z"
expect_line typed.txt 14 "C +2.00E+01 P S-X"
# The N= field holds six characters: a seventh digit beeps.
run_keys "$design{Ctrl-S}1234567{Enter}" --events events.txt
[[ $(grep -c "beep" events.txt) -eq 2 ]] || fail "the 7th digit did not beep once: $(cat events.txt)"

finish

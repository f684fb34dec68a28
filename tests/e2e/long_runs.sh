#!/usr/bin/env bash
# Long runs end by themselves: a sweep step that cannot move f0 is refused and asked again, so a key
# script that types one runs to its end, though a long run takes no key typed at a person's pace.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
design='{Space}50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S'

# runs KEYS: the binary on the script, with a limit only so that a sweep for ever fails the test.
runs() {
  printf '%s' "$1" > keys.txt
  set +e
  timeout 60 "$BIN" --headless --keys keys.txt --screen-text final.txt --events events.txt > out.txt 2> err.txt
  status=$?
  set -e
}

# A step of 0 once swept for ever. Now the 0 beeps, 1 is the step, and the script runs out at the
# steps per marker (an Esc there would cancel the sweep).
runs "$design!100{Enter}200{Enter}0{Enter}1{Enter}"
[[ $status -eq 0 ]] || fail "step 0: the script did not end by itself (status $status)"
[[ $(grep -c ' beep$' events.txt) -eq 2 ]] || fail "step 0: not one beep beside the start's: $(cat events.txt)"
expect_line final.txt 22 " steps per marker  "

# Steps too small to move f0 and a band of too many steps are refused alike; the sweep then runs the
# band with the step typed next and gives the chart back at f0.
runs "$design!100{Enter}200{Enter}1e-300{Enter}1e-5{Enter}10{Enter}1{Enter}"
[[ $status -eq 0 ]] || fail "small steps: status $status"
[[ $(grep -c ' beep$' events.txt) -eq 3 ]] || fail "small steps: not two refusals: $(cat events.txt)"
expect_line final.txt 2 "100.0000 MHz"
expect_line final.txt 25 "q=quit r=new ?=help"

finish

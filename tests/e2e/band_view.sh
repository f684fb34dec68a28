#!/usr/bin/env bash
# The band view ("R") end to end: the panel texts of a real match for the default band, the view
# closed by a key, and "R" in --help, the README's key table and the manual page.
docs="$(cd "$2/../../docs" && pwd)"
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
design=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P'

# 25 - j30 ohm, 0.0875 uH in series, 31.8 pF in parallel, over 50 .. 150 MHz: with
# Y = 1 / (25 - j30 + j w 0.0875) + j w 31.8e-6, w = 2 pi f (pi = 3.1415927), the SWR = 2 edges solve
# 9 |Y - 1/50|^2 = |Y + 1/50|^2 and the best point the zero of the derivative of |r|^2, each a polynomial
# in f once multiplied out (roots by numpy): |r| < 1/3 from 62.40797 to 125.41999 MHz, the best
# |r| = 2.6014e-4 (71.696 dB) at 100.0500 MHz. The axis is labelled every 10 MHz, f0 above its line.
run_keys "${design}R{Enter}" --screen-text band.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line band.txt 22 "RLmax=+71.70 dB"
expect_line band.txt 23 "SWR<2:62.408-125.420"
expect_line band.txt 24 " 50   60   70   80   90   100  110  120  130  140  150 "
expect_line band.txt 2 " f0=100 "
# Another band holding the whole run shows the same figures.
run_keys "${design}R60{Enter}130{Enter}" --screen-text wide.txt
expect_line wide.txt 22 "RLmax=+71.70 dB"
expect_line wide.txt 23 "SWR<2:62.408-125.420"

# A key closes it: the chart and the panel are as before the view.
run_keys "$design" --screenshot before.png
run_keys "${design}R{Enter}x" --screenshot after.png
cmp -s before.png after.png || fail "the chart is not back after the band view"

# A band of 90 .. 110 MHz lies inside the SWR < 2 run: the run goes on past both limits.
run_keys "${design}R90{Enter}110{Enter}" --screen-text narrow.txt
expect_line narrow.txt 23 "SWR<2:<90->110"

"$BIN" --help > help.txt
grep -qF '"R"' help.txt || fail "--help does not mention R"
grep -qE '^\| `R` \|' "$docs/../README.md" || fail "the README key table has no R"
grep -qxF '.B R' "$docs/veldranox.1.in" || fail "the manual page has no R"
finish

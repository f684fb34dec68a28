#!/usr/bin/env bash
# The band view ("R") end to end: the panel texts of a real match for the default band, the view
# closed by a key, and "R" in --help, the README's key table and the manual page.
docs="$(cd "$2/../../docs" && pwd)"
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
design=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P'

# 25 - j30 ohm, 0.0875 uH in series, 31.8 pF in parallel, over 50 .. 150 MHz in 400 columns: with
# Z = 1 / (1 / (25 - j30 + j 2 pi f 0.0875) + j 2 pi f 31.8e-6) and |r| = |Z - 50| / |Z + 50|
# (pi = 3.1415927), worked out in Python, the smallest |r| is at column 200, 100.125 MHz, 60.484 dB;
# |r| < 1/3 runs from column 50 (62.531 MHz) to column 300 (125.188 MHz).
run_keys "${design}R{Enter}" --screen-text band.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line band.txt 22 "RLmax=+60.48 dB"
expect_line band.txt 23 "SWR<2:62.531-125.188"
expect_line band.txt 24 "50.00"
expect_line band.txt 24 "100.13"
expect_line band.txt 24 "150.00"

# A key closes it: the chart and the panel are as before the view.
run_keys "$design" --screenshot before.png
run_keys "${design}R{Enter}x" --screenshot after.png
cmp -s before.png after.png || fail "the chart is not back after the band view"

# A band of 90 .. 110 MHz lies inside the SWR < 2 run: the run is the whole band.
run_keys "${design}R90{Enter}110{Enter}" --screen-text narrow.txt
expect_line narrow.txt 23 "SWR<2:90.000-110.000"

"$BIN" --help > help.txt
grep -qF '"R"' help.txt || fail "--help does not mention R"
grep -qE '^\| `R` \|' "$docs/../README.md" || fail "the README key table has no R"
grep -qxF '.B R' "$docs/veldranox.1" || fail "the manual page has no R"
finish

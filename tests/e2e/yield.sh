#!/usr/bin/env bash
# `--yield` end to end: its summary row and trial rows recomputed with numpy (yield_check.py) on two
# designs typed here, and its refusals: status 2 and one line.
here="$(realpath "$2")"
source "$here/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg

# An L match with a band requirement typed with Ctrl-B; the start 25 ohm and 53.05 pF in series.
run_keys ' 50{Enter}100{Enter}II25{Enter}C53.05{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P{Ctrl-B}90{Enter}110{Enter}1.5{Enter}{Ctrl-S}1{Enter}'
# Every kind, stubs and lossy lines, without a requirement.
run_keys ' 50{Enter}145{Enter}II12.5{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C15{Enter}P{F8}T0.4{Enter}75{Enter}0.66{Enter}0.3{Enter}0{F8}T0.2{Enter}50{Enter}0.8{Enter}0.1{Enter}3{F8}Z5{Enter}10{Enter}S{F8}M1.3{Enter}{F8}T0.15{Enter}100{Enter}0.9{Enter}0{Enter}2{F8}C40{Enter}S{Ctrl-S}2{Enter}'
[[ -f 1.vdx && -f 2.vdx ]] || fail "designs not saved"
grep -q '^band.swr=1.5' 1.vdx || fail "no band requirement in 1.vdx"

"$BIN" --yield --design 1.vdx --trials 10000 --tol L=5 --tol C=5 --csv t1.csv > s1.csv || fail "--yield 1 failed"
"$BIN" --yield --design 2.vdx --trials 10000 --seed 987654321 --f1 140 --f2 150 --swr 3.4 --tol L=2 --tol C=3 \
    --tol TL=1 --tol TZ=2 --tol Z=4 --tol N=1 --csv t2.csv > s2.csv || fail "--yield 2 failed"

if /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
    /usr/bin/python3 "$here/yield_check.py" lmatch s1.csv t1.csv || fail "lmatch against numpy"
    /usr/bin/python3 "$here/yield_check.py" mixed s2.csv t2.csv || fail "mixed against numpy"
else
    echo "numpy checks skipped: needs python3-numpy (scripts/setup --tests)"
fi

# The same seed gives the same run; the summary alone without --csv.
"$BIN" --yield --design 1.vdx --trials 10000 --tol L=5 --tol C=5 > again.csv
cmp -s s1.csv again.csv || fail "a seeded run does not repeat"

# F10 on a design with a requirement keeps its tolerances with it: --yield on the saved design, from the seed
# of F10's first run, counts the trials the window showed.
run_keys ' 50{Enter}100{Enter}II25{Enter}C53.05{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P{Ctrl-B}90{Enter}110{Enter}1.5{Enter}{F10}5{Enter}4{Enter}700{Enter}x{Ctrl-S}3{Enter}' --screen-text f10.txt
grep -q '^montecarlo.tolerances=0 5 4 ' 3.vdx || fail "F10 did not keep its tolerances"
"$BIN" --yield --design 3.vdx --trials 700 > s3.csv || fail "--yield 3 failed"
shown=$(awk -F, 'NR == 2 { printf "%.2f", 100 * $1 }' s3.csv)
run_keys ' 50{Enter}100{Enter}II25{Enter}C53.05{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P{Ctrl-B}90{Enter}110{Enter}1.5{Enter}{F10}5{Enter}4{Enter}700{Enter}' --screen-text f10.txt
expect_line f10.txt 22 "yield $shown %"

for args in "--yield" "--yield --design 2.vdx" "--yield --design 1.vdx --trials 0" \
    "--yield --design 1.vdx --trials 2.5" "--yield --design 1.vdx --seed x" "--yield --design 1.vdx --tol Q=5" \
    "--yield --design 1.vdx --tol L=101" "--yield --design 1.vdx --f1 120" "--yield --design 1.vdx --swr 1" \
    "--yield --design missing.vdx" "--yield --design 1.vdx --bogus 1" "--yield --design 1.vdx --csv"; do
    status=0
    # shellcheck disable=SC2086
    "$BIN" $args > out.txt 2> err.txt || status=$?
    [[ $status -eq 2 ]] || fail "$args: status $status"
    [[ $(wc -l < err.txt) -eq 1 && ! -s out.txt ]] || fail "$args: not one line: $(cat err.txt)"
done
finish

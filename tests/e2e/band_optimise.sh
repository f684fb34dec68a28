#!/usr/bin/env bash
# Ctrl-O end to end: the design it leaves, saved and read back, against scipy's Nelder-Mead from the
# same start (band_optimise_check.py).
here="$(realpath "$2")"
source "$here/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg

run_keys ' 50{Enter}100{Enter}II25{Enter}C53.05{Enter}{F8}L0.06{Enter}S{F8}C20{Enter}P{Ctrl-B}90{Enter}110{Enter}1.5{Enter}{Ctrl-O}x{Ctrl-S}1{Enter}'
run_keys ' 50{Enter}145{Enter}II12.5{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C15{Enter}P{F8}T0.4{Enter}75{Enter}0.66{Enter}0.3{Enter}0{F8}C40{Enter}S{Ctrl-B}140{Enter}150{Enter}2{Enter}{Ctrl-O}x{Ctrl-S}2{Enter}'
[[ -f 1.vdx && -f 2.vdx ]] || fail "designs not saved"

if /usr/bin/python3 -c 'import numpy, scipy' 2>/dev/null; then
    /usr/bin/python3 "$here/band_optimise_check.py" lmatch 1.vdx || fail "lmatch against scipy"
    /usr/bin/python3 "$here/band_optimise_check.py" line 2.vdx || fail "line against scipy"
else
    echo "scipy checks skipped: needs python3-numpy and python3-scipy (scripts/setup --tests)"
fi
finish

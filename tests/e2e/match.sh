#!/usr/bin/env bash
# `--match` end to end: the CSV's shape and first row, the design files, and the refusals' status.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{Ctrl-S}d1{Enter}'
[[ -f 1.vdx ]] || fail "no design saved"

"$BIN" --match --design 1.vdx --match-out s > match.csv || fail "--match failed"
head -1 match.csv | grep -qxF 'topology,element1,value1,unit1,element2,value2,unit2,element3,value3,unit3,return_loss_db,swr2_low_mhz,swr2_high_mhz' ||
    fail "header"
# 25 - j30 ohm to 50 ohm at 100 MHz, series first: X = 30 + sqrt(25 (50 - 25)) = 55 ohm, so
# L = 55 / (2 pi 100 MHz) = 0.0875 uH.
sed -n 2p match.csv | grep -q '^L series-first,L series,0.0875' || fail "first row: $(sed -n 2p match.csv)"
rows=$(($(wc -l < match.csv) - 1))
[[ -f "s$rows.vdx" && ! -f "s$((rows + 1)).vdx" ]] || fail "design files do not follow the rows"

for args in "--match" "--match --design 1.vdx --series E12" "--match --design 1.vdx --q x" \
    "--match --design 1.vdx --to 1" "--match --design missing.vdx"; do
    # shellcheck disable=SC2086
    status=0
    "$BIN" $args > out.txt 2> err.txt || status=$?
    [[ $status -eq 2 ]] || fail "$args: status $status"
    [[ $(wc -l < err.txt) -eq 1 && ! -s out.txt ]] || fail "$args: not one line"
done
finish

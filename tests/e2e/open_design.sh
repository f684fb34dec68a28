#!/usr/bin/env bash
# A design named on the command line: shown instead of the Z0 and f0 prompts, exactly as Ctrl-R shows
# it; a name that cannot be read ends with status 2 before anything starts.
source "$2/lib.bash" "$1"

printf '299.792\r\n20\r\n\r\nE\r\n' > vdx.cfg
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{Ctrl-S}12{Enter}'
[[ $status -eq 0 ]] || fail "saving the design: status $status"
[[ -f 12.vdx ]] || fail "no 12.vdx"

run_keys ' 50{Enter}100{Enter}{Ctrl-R}12{Enter}' --screenshot loaded.png --screen-text loaded.txt
run_keys ' ' --screenshot named.png --screen-text named.txt 12.vdx
[[ $status -eq 0 ]] || fail "opening 12.vdx: status $status"
expect_line named.txt 1 "     50.0000 Ohm"
expect_line named.txt 13 "L +5.00E-02 S"
cmp -s loaded.png named.png || fail "the named design does not look as the loaded one"
cmp -s loaded.txt named.txt || fail "the named design's text differs: $(diff loaded.txt named.txt)"

run_keys ' ' missing.vdx
[[ $status -eq 2 ]] || fail "missing file: status $status, expected 2"
grep -q "cannot read missing.vdx" err.txt || fail "missing file not reported: $(cat err.txt)"
[[ ! -s out.txt ]] || fail "output before the error: $(cat out.txt)"

printf 'not a design\r\n' > bad.vdx
run_keys ' ' bad.vdx
[[ $status -eq 2 ]] || fail "a file that is no design: status $status, expected 2"
grep -q "bad.vdx is not a design file" err.txt || fail "no design file not reported: $(cat err.txt)"

"$BIN" --help > help.txt
for item in "Del" "Ctrl-Z" "Ctrl-Y" "F11" "F12" "Ctrl+arrows" "mouse" "FILE.vdx"; do
  grep -qF -- "$item" help.txt || fail "--help does not name $item"
done
finish

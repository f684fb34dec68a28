#!/usr/bin/env bash
# Designs by name and the list of Ctrl-R, the question before quitting with unsaved changes, the
# typed cursor's readout, and --export against a complex target checked with numpy.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
start=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}'

# Saved under a name, reopened from the list in a new run (a fresh settings folder: by name).
run_keys "${start}{F8}L0.05{Enter}S{Ctrl-S}stage-a{Enter}"
[[ -f stage-a.vdx ]] || fail "stage-a.vdx not saved"
run_keys "${start}{F8}C20{Enter}P{Ctrl-S}stage-b{Enter}"
run_keys ' 50{Enter}100{Enter}{Ctrl-R}{Down}{text list.txt}{Enter}' --screen-text opened.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line list.txt 2 "Design files  (Down/Up, Enter)"
expect_line list.txt 4 "> stage-a "
expect_line list.txt 5 "  stage-b "
expect_line opened.txt 13 "L +5.00E-02 S"
expect_line opened.txt 24 "step 1 %   stage-a "
# The same user's next run lists the design opened last first.
kept="$(mktemp -d "$work/kept.XXXXXX")"
printf ' 50{Enter}100{Enter}{Ctrl-R}stage-b{Enter}' > open-b.txt
XDG_CONFIG_HOME="$kept" "$BIN" --headless --keys open-b.txt || fail "opening stage-b"
printf ' 50{Enter}100{Enter}{Ctrl-R}{Down}{Enter}' > open-first.txt
XDG_CONFIG_HOME="$kept" "$BIN" --headless --keys open-first.txt --screen-text first.txt || fail "opening the first"
expect_line first.txt 13 "C +2.00E+01 P"

# Quitting with unsaved changes asks; Esc goes back to the design, which goes on taking keys.
run_keys "${start}{F8}L0.05{Enter}SqY{text asked.txt}{Esc}{F8}C20{Enter}P" --screen-text back.txt
[[ $status -eq 0 ]] || fail "status $status"
expect_line asked.txt 22 "Save changes?"
expect_line asked.txt 23 "(Y/N/Esc)"
expect_line back.txt 14 "C +2.00E+01 P"
expect_line back.txt 24 "*"
# N quits without saving; Y asks a name for a design never saved, saves and quits.
run_keys "${start}{F8}L0.05{Enter}SqYN"
[[ $status -eq 0 ]] || fail "N: status $status"
run_keys "${start}{F8}L0.05{Enter}SqYYkept{Enter}{F8}C20{Enter}P" --screen-text after.txt
[[ -f kept.vdx ]] || fail "Y did not save kept.vdx"
expect_no_text after.txt "C +2.00E+01"  # quit before those keys

# The typed cursor's readout is the typed values.
run_keys ' 50{Enter}100{Enter}{Ctrl-G}37.3{Enter}-12.5{Enter}' --screen-text typed.txt
expect_line typed.txt 3 " R = +3.7300E+01"
expect_line typed.txt 4 " X = -1.2500E+01"

# --export against the target 25 + j10: Γ = (Z - Zt*)/(Z + Zt) by numpy from the R and X written.
"$BIN" --export target.csv --design stage-a.vdx --from 10 --to 150 --points 57 --target 25,10 ||
  fail "--export --target"
"$BIN" --export target.s1p --design stage-a.vdx --target 25,10 2> err.txt && fail "--target with .s1p"
grep -q "CSV" err.txt || fail "--target with .s1p: $(cat err.txt)"
"$BIN" --export t.csv --design stage-a.vdx --target 0,10 2> err.txt && fail "--target 0,10"
head -1 target.csv | grep -qxF '# vs Zt=25+j10 ohm' || fail "header: $(head -1 target.csv)"
if /usr/bin/python3 -c 'import numpy' 2> /dev/null; then
  /usr/bin/python3 - <<'PYEOF' || fail "numpy comparison"
import numpy as np
rows = np.genfromtxt("target.csv", delimiter=",", names=True, skip_header=1)
z = rows["r_ohm"] + 1j * rows["x_ohm"]
zt = 25 + 10j
g = (z - np.conj(zt)) / (z + zt)
assert np.allclose(rows["gamma_re"] + 1j * rows["gamma_im"], g, rtol=0, atol=1e-12)
assert np.allclose(rows["return_loss_db"], -20 * np.log10(np.abs(g)), rtol=1e-12)
# 25 - j30 with 0.05 uH in series meets the conjugate 25 - j10 where X = -10.
pi = 3.1415927
f_match = 20 / (2 * pi * 0.05)
best = rows["freq_mhz"][np.argmax(rows["return_loss_db"])]
assert abs(best - f_match) <= 2.5, (best, f_match)
PYEOF
else
  echo "note: no numpy here (python3-numpy); the target's CSV was checked for its header only"
fi
finish

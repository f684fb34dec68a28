#!/usr/bin/env bash
# The network handed on: the .s2p read by scikit-rf and the netlist run by ngspice, each against
# `--export` on designs that hold every element kind (network_check.py), and the refusals of both.
source "$2/lib.bash" "$1"
PY=/usr/bin/python3
printf '299.792\r\n20\r\n\r\nE\r\n' > vdx.cfg

if ! "$PY" -c 'import skrf' 2> /dev/null || ! command -v ngspice > /dev/null; then
  echo "skipped: needs python3-scikit-rf and ngspice (scripts/setup --tests)"
  exit 0
fi
"$PY" "$2/network_check.py" "$BIN" 2> check-err.txt || fail "network_check.py: $(tail -3 check-err.txt)"

# Refusals: status 2, one line on stderr, nothing on stdout, no file.
printf 'not a design\r\n' > bad.vdx
refusals=("--export-s2p out.s2p --design missing.vdx|missing.vdx: cannot be read"
          "--export-spice out.cir --design bad.vdx|bad.vdx: not a design file"
          "--export-s2p out.s1p --design lines.vdx|--export-s2p out.s1p: the file must end in .s2p"
          "--export-spice out.spi --design lines.vdx|--export-spice out.spi: the file must end in .cir"
          "--export-s2p out.s2p --design lines.vdx --load 5.s1p|--load does not go with --export-s2p"
          "--export-spice out.cir --design lines.vdx --points 0|--points 0: must be 1 to 1000000"
          "--export-spice out.cir --design lines.vdx --from 9 --to 3|--from 9 is above --to 3"
          "--export-s2p out.s2p --design lines.vdx --from -1|--from -1: the band must lie above 0 MHz"
          "--export-spice out.cir|--export-spice needs --design FILE.vdx"
          "--export-spice out.cir --design lines-start0.vdx|lines-start0.vdx: the design has no start impedance"
          "--export-spice out.cir --design lines.vdx --from 1e303 --to 2e303|lines.vdx: the band has a netlist value that is not finite")
# A design without a start: the netlist needs one, the two-port does not.
sed '19s/.*/ 0 \r/' lines.vdx > lines-start0.vdx
for refusal in "${refusals[@]}"; do expect_refusal "$refusal" out.s2p out.cir out.s1p out.spi; done
run_bin --export-s2p start0.s2p --design lines-start0.vdx
[[ $status -eq 0 && -s start0.s2p ]] || fail "the two-port of a design without a start: status $status"

# Names from the command line cannot reach the netlist as lines of their own: a design named with a
# line break in it, an output name with blanks and shell characters.
cp lines.vdx $'odd\n.include evil.vdx'
run_bin --export-spice 'my net;$x.cir' --design $'odd\n.include evil.vdx' --points 3
[[ $status -eq 0 ]] || fail "odd names: status $status: $(cat stderr.log)"
! grep -q '^\.include' 'my net;$x.cir' || fail "a design name started a netlist line"
grep -qx 'wrdata my_net__x.data v(port)' 'my net;$x.cir' || fail "the data file name: $(grep wrdata 'my net;$x.cir')"
ngspice -b 'my net;$x.cir' > ngspice.log 2>&1 || fail "ngspice on odd names: $(tail -3 ngspice.log)"
[[ "$(wc -l < my_net__x.data)" -eq 3 ]] || fail "ngspice did not write my_net__x.data"

# Ctrl-E in the program: each format of the design on the screen, as the command line writes it for
# the design saved (the Γ of its start saved to 16 digits, so the numbers agree to 1e-12), the picture
# with the grids the chart shows.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P{Ctrl-S}12{Enter}{F2}'\
'{Ctrl-E}1win{Enter}{Ctrl-E}2win{Enter}{Ctrl-E}3win{Enter}{Ctrl-E}4win{Enter}{Ctrl-E}5win{Enter}'
[[ $status -eq 0 ]] || fail "Ctrl-E: status $status: $(cat err.txt)"
for format in s1p csv s2p; do
  option=--export
  [[ $format == s2p ]] && option=--export-s2p
  run_bin "$option" "cli.$format" --design 12.vdx
  "$PY" - "win.$format" "cli.$format" <<'PYEOF' || fail "Ctrl-E .$format differs from $option: $(cat compare.txt)"
import sys
def rows(path):
    lines = [l for l in open(path) if not l.startswith(("!", "#", "freq_mhz"))]
    return [[float(v) for v in l.replace(",", " ").split() if v != "inf"] for l in lines]
a, b = rows(sys.argv[1]), rows(sys.argv[2])
worst = max(abs(x - y) / max(abs(y), 1) for ra, rb in zip(a, b) for x, y in zip(ra, rb))
open("compare.txt", "w").write("%d and %d rows, worst %.3g" % (len(a), len(b), worst))
sys.exit(0 if len(a) == len(b) == 201 and worst <= 1e-12 else 1)
PYEOF
done
ngspice -b win.cir > ngspice.log 2>&1 && [[ "$(wc -l < win.data)" -eq 201 ]] || fail "ngspice on Ctrl-E's netlist"
xmllint --noout win.svg 2> lint.txt || fail "xmllint on Ctrl-E's picture: $(cat lint.txt)"
grep -q 'id="grid-admittance"' win.svg && grep -q 'id="grid-impedance"' win.svg ||
  fail "Ctrl-E's picture lacks the grids shown"

"$BIN" --help > help.txt
for item in "--export-s2p OUT.s2p" "--export-spice OUT.cir" "Ctrl-E"; do
  grep -qF -- "$item" help.txt || fail "--help does not name $item"
done
finish

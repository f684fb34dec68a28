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
          "--export-spice out.cir --design lines-start0.vdx|lines-start0.vdx: the design has no start impedance")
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

"$BIN" --help > help.txt
for item in "--export-s2p OUT.s2p" "--export-spice OUT.cir"; do
  grep -qF -- "$item" help.txt || fail "--help does not name $item"
done
finish

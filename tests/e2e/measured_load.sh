#!/usr/bin/env bash
# A measured load end to end: an analyser's one-port file as the start, then the design exported over a
# band and read back with scikit-rf.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
PY=/usr/bin/python3

# 101 points from 50 to 1050 MHz, 10 MHz apart, as an analyser writes them (Hz, S, RI, CR LF). The load is
# R = 20 + (f - 50)^2 / 100, X = (f - 150) / 2 ohm: curved in R, so interpolating differs from the curve.
"$PY" - <<'PYEOF'
lines = ["! 2024-05-01 analyser export", "# Hz S RI R 50"]
for i in range(101):
    f = 50 + 10 * i
    z = complex(20 + (f - 50) ** 2 / 100, (f - 150) / 2)
    s = (z - 50) / (z + 50)
    lines.append("%d %.17g %.17g" % (f * 1000000, s.real, s.imag))
open("5.s1p", "w", newline="").write("\r\n".join(lines) + "\r\n")
PYEOF

# The number after a row's five-character label, against an expected value to the five digits shown.
expect_value() {  # file row expected
  local got
  got="$("$PY" -c "import sys; print(open(sys.argv[1], encoding='utf-8').read().split('\n')[int(sys.argv[2]) - 1][64:75])" "$1" "$2")"
  "$PY" -c "import sys; g, e = float(sys.argv[1]), float(sys.argv[2]); sys.exit(abs(g - e) > 6e-5 * max(abs(e), 1e-12))" \
    "$got" "$3" || fail "$1 row $2: expected $3, shown $got"
}

# A series Z of 0 ohm passes the start on, so F6 shows the start's impedance on rows 3 and 4: at a listed
# frequency the point itself, one "+" later (101 MHz, the element still selected and shown) the straight
# line between 100 and 110 MHz (R = 45 + 0.1 * 11, not the curve's 46.01).
run_keys ' 50{Enter}100{Enter}IF5{Enter}{F8}Z0{Enter}0{Enter}S{F6}{text at100.txt}+{text at101.txt}'
[[ $status -eq 0 ]] || fail "status $status: $(cat err.txt)"
expect_value at100.txt 3 45
expect_value at100.txt 4 -25
expect_line at101.txt 2 "    101.0000 MHz"
expect_value at101.txt 3 46.1
expect_value at101.txt 4 -24.5

# A two-port file is refused with a 3-second notice, and the file is asked for again.
printf '# MHz S RI R 50\r\n100 0 0 0 0 0 0 0 0\r\n' > 6.s1p
run_keys ' 50{Enter}100{Enter}IF6{Enter}5{Enter}{F8}Z0{Enter}0{Enter}S{F6}' --events events.txt --screen-text refused.txt
grep -q "wait 3.000" events.txt || fail "no 3-second notice for a refused file"
expect_value refused.txt 3 45

# Saved, a table start is the plain R + jX it has at f0 (kind 1 on line 5).
run_keys ' 50{Enter}100{Enter}IF5{Enter}{Ctrl-S}4{Enter}'
[[ "$(sed -n 5p 4.vdx | tr -d '\r ')" == 1 ]] || fail "4.vdx line 5: $(sed -n 5p 4.vdx)"

# A design to export: start 25 - j30 ohm, series L 0.05 uH, parallel C 20 pF, short stub in parallel.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P{F8}T0.3{Enter}50{Enter}0.66{Enter}{Enter}4{Ctrl-S}3{Enter}'
[[ -f 3.vdx ]] || fail "3.vdx not written"
for load in "" "--load 5.s1p"; do
  # shellcheck disable=SC2086
  "$BIN" --export matched.s1p --design 3.vdx $load --from 50 --to 150 --points 101 || fail "export to .s1p ($load)"
  # shellcheck disable=SC2086
  "$BIN" --export matched.csv --design 3.vdx $load --from 50 --to 150 --points 101 || fail "export to .csv ($load)"
  "$PY" - "$load" <<'PYEOF' || fail "scikit-rf comparison ($load)"
import csv, sys
import numpy as np
import skrf

pi = 3.1415927  # the program's pi, in omega and beta alike
loaded = sys.argv[1] != ""
net = skrf.Network("matched.s1p")
f = net.frequency.f / 1e6
s11 = net.s[:, 0, 0]
rows = list(csv.DictReader(open("matched.csv")))
assert len(rows) == 101 == len(f), (len(rows), len(f))
assert abs(f[0] - 50) < 1e-9 and abs(f[-1] - 150) < 1e-9
assert np.allclose(net.z0[:, 0], 50)

freq = np.array([float(r["freq_mhz"]) for r in rows])
g_csv = np.array([complex(float(r["gamma_re"]), float(r["gamma_im"])) for r in rows])
z_csv = np.array([complex(float(r["r_ohm"]), float(r["x_ohm"])) for r in rows])
assert np.allclose(freq, f, rtol=1e-15, atol=0)
assert np.allclose(s11, g_csv, rtol=1e-15, atol=1e-15), "the .s1p and the .csv differ"
# (Debian's scikit-rf 0.15 cannot convert to Z with the current numpy, so Z from its S here.)
z_skrf = net.z0[:, 0] * (1 + s11) / (1 - s11)
assert np.allclose(z_skrf, z_csv, rtol=1e-9), "R and X do not match the reflection coefficient"
for r, g in zip(rows, g_csv):
    m = abs(g)
    assert abs(float(r["return_loss_db"]) + 20 * np.log10(m)) < 1e-9
    assert abs(float(r["swr"]) - (1 + m) / (1 - m)) < 1e-9 * (1 + m) / (1 - m)

# Independently: the start, then the ladder by circuit formulas.
if loaded:
    grid = 50 + 10 * np.arange(101.0)
    start = np.interp(f, grid, 20 + (grid - 50) ** 2 / 100) + 1j * np.interp(f, grid, (grid - 150) / 2)
else:
    start = np.full(len(f), 25 - 30j)
w = 2 * pi * f * 1e6
z = start + 1j * w * 0.05e-6
z = 1 / (1 / z + 1j * w * 20e-12)
beta = 2 * pi / (299.792 / f)
stub = 50 * np.tanh(1j * beta * 0.3 / 0.66)
z = 1 / (1 / z + 1 / stub)
expected = (z - 50) / (z + 50)
worst = np.max(np.abs(s11 - expected))
assert worst < 1e-9, worst
PYEOF
done

# A bad load: one line on stderr naming the file and the line, status 2, no output.
rm -f out.s1p
set +e
"$BIN" --export out.s1p --design 3.vdx --load 6.s1p 2> err.txt
status=$?
set -e
[[ $status -eq 2 ]] || fail "bad load: status $status"
[[ "$(cat err.txt)" == "veldranox: 6.s1p line 2: more than one port's data on a line: not a one-port file" ]] || fail "bad load: $(cat err.txt)"
[[ ! -e out.s1p ]] || fail "out.s1p written for a bad load"

finish

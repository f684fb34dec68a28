#!/usr/bin/env bash
# A measured two-port (a block) in the ladder: placed with the editor, saved, exported over a band and
# compared with scikit-rf's cascade; its amplifier circles (--circles) against the textbook formulas in
# numpy; bad two-port files refused with their line, the design left as it was.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
PY=/usr/bin/python3
if ! "$PY" -c 'import numpy, skrf' 2>/dev/null; then
  echo "SKIP: python3-numpy and python3-scikit-rf are needed (scripts/setup --tests)"
  exit 0
fi

# Two hand-written devices from 50 to 150 MHz: stable.s2p (version 1, MA, with noise parameters) is
# unconditionally stable, unstable.s2p (version 2.0, RI, 12_21 order, 75 ohm) potentially unstable.
"$PY" - <<'PYEOF'
import cmath, math
def polar(m, deg): return cmath.rect(m, math.radians(deg))
lines = ["! hand-written, unconditionally stable", "# MHz S MA R 50"]
for i, f in enumerate(range(50, 151, 25)):
    s11, s21, s12, s22 = (0.62 - 0.02 * i, -100 - 12 * i), (4.2 - 0.3 * i, 95 - 9 * i), (0.035 + 0.004 * i, 50 - 2 * i), (0.52 - 0.015 * i, -35 - 6 * i)
    lines.append("%d %s" % (f, " ".join("%.6g %.6g" % p for p in (s11, s21, s12, s22))))
for i, f in enumerate((50, 100, 150)):
    lines.append("%d %.4g %.4g %.4g %.4g" % (f, 0.9 + 0.2 * i, 0.55 - 0.05 * i, 120 + 15 * i, 0.28 - 0.02 * i))
open("stable.s2p", "w").write("\n".join(lines) + "\n")
rows = ["[Version] 2.0", "# MHz S RI R 75", "[Number of Ports] 2", "[Two-Port Data Order] 12_21",
        "[Number of Frequencies] 3", "[Reference] 75 75", "[Network Data]"]
kept = []
for i, f in enumerate((50, 100, 150)):
    s11, s12, s21, s22 = polar(0.85 - 0.03 * i, -60 - 10 * i), polar(0.09, 55 - 3 * i), polar(5.5 - 0.5 * i, 115 - 8 * i), polar(0.7, -25 - 5 * i)
    rows.append("%d %r %r %r %r\n  %r %r %r %r" % (f, s11.real, s11.imag, s12.real, s12.imag, s21.real, s21.imag, s22.real, s22.imag))
    kept.append([[s11, s12], [s21, s22]])
open("unstable.s2p", "w").write("\n".join(rows) + "\n[End]\n")
import numpy
numpy.save("unstable.npy", numpy.array(kept))  # Debian's scikit-rf 0.15 reads no version 2.0 file
PYEOF

# Start 25 - j30 ohm, series L 0.05 uH, the block, parallel C 20 pF.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}Bstable{Enter}{F8}C20{Enter}P{text placed.txt}{Ctrl-S}3{Enter}'
[[ $status -eq 0 ]] || fail "status $status: $(cat err.txt)"
expect_line placed.txt 14 "B stable"
[[ "$(sed -n 128,129p 3.vdx | tr -d '\r')" == $'[extensions]\nelement.2.block=stable.s2p' ]] || fail "3.vdx block: $(sed -n '128,$p' 3.vdx)"
# The unstable device alone, turned round twice (R after F8 with it selected): as placed.
run_keys ' 50{Enter}100{Enter}II40{Enter}X10{Enter}{F8}Bunstable{Enter}{F6}{F8}R{F6}{F8}R{Ctrl-S}4{Enter}'
[[ $status -eq 0 ]] || fail "status $status: $(cat err.txt)"
[[ "$(sed -n 68p 4.vdx | tr -d '\r ')" == 66 && "$(sed -n 70p 4.vdx | tr -d '\r ')" == 32 ]] || fail "4.vdx element 1: $(sed -n 68,70p 4.vdx | tr -d '\r' | tr '\n' ' ')"

# Turned round once: port 1 toward the load.
run_keys ' 50{Enter}100{Enter}II40{Enter}X10{Enter}{F8}Bstable{Enter}{F6}{F8}R{Ctrl-S}9{Enter}'
[[ "$(sed -n 70p 9.vdx | tr -d '\r ')" == 82 ]] || fail "9.vdx element 1 connection: $(sed -n 70p 9.vdx)"
"$BIN" --export band9.s1p --design 9.vdx --from 50 --to 150 --points 41 || fail "export 9"
"$BIN" --export band.s1p --design 3.vdx --from 50 --to 150 --points 41 || fail "export"
"$BIN" --export band4.s1p --design 4.vdx --from 50 --to 150 --points 41 || fail "export 4"
"$PY" - <<'PYEOF' || fail "scikit-rf cascade"
import numpy as np
import skrf
pi = 3.1415927  # the program's pi
out = skrf.Network("band.s1p")
freq = out.frequency
f = freq.f / 1e6
def series(z):
    s = np.zeros((len(f), 2, 2), complex)
    s[:, 0, 0] = s[:, 1, 1] = z / (z + 100)
    s[:, 0, 1] = s[:, 1, 0] = 100 / (z + 100)
    return skrf.Network(frequency=freq, s=s, z0=50)
def shunt(y):
    s = np.zeros((len(f), 2, 2), complex)
    s[:, 0, 0] = s[:, 1, 1] = -y * 50 / (2 + y * 50)
    s[:, 0, 1] = s[:, 1, 0] = 2 / (2 + y * 50)
    return skrf.Network(frequency=freq, s=s, z0=50)
def load(z, z0=50):
    return skrf.Network(frequency=freq, s=((z - z0) / (z + z0)) * np.ones((len(f), 1, 1)), z0=z0)
w = 2 * pi * f * 1e6
block = skrf.Network("stable.s2p").interpolate(freq, kind="linear", coords="cart")
cascade = shunt(1j * w * 20e-12) ** block ** series(1j * w * 0.05e-6) ** load(25 - 30j)
worst = np.max(np.abs(cascade.s[:, 0, 0] - out.s[:, 0, 0]))
assert worst < 1e-9, ("**", worst)
# The same by connect, port by port.
inner = skrf.connect(block, 1, series(1j * w * 0.05e-6), 0)
whole = skrf.connect(skrf.connect(shunt(1j * w * 20e-12), 1, inner, 0), 1, load(25 - 30j), 0)
worst = np.max(np.abs(whole.s[:, 0, 0] - out.s[:, 0, 0]))
assert worst < 1e-9, ("connect", worst)
# A 75-ohm block on a 50-ohm chart: scikit-rf renormalises it.
out4 = skrf.Network("band4.s1p")
b = skrf.Network(frequency=skrf.Frequency.from_f([50, 100, 150], unit="mhz"), s=np.load("unstable.npy"), z0=75)
b = b.interpolate(freq, kind="linear", coords="cart")
# To 50 ohm by the textbook formula (scikit-rf 0.15's renormalize needs an older numpy).
r = (50 - 75) / (50 + 75)
s50 = np.array([(m - r * np.eye(2)) @ np.linalg.inv(np.eye(2) - r * m) for m in b.s])
g = (skrf.Network(frequency=freq, s=s50, z0=50) ** load(40 + 10j)).s[:, 0, 0]
worst = np.max(np.abs(g - out4.s[:, 0, 0]))
assert worst < 1e-9, ("75 ohm", worst)
flipped = skrf.Network("stable.s2p").interpolate(freq, kind="linear", coords="cart").flipped()
worst = np.max(np.abs((flipped ** load(40 + 10j)).s[:, 0, 0] - skrf.Network("band9.s1p").s[:, 0, 0]))
assert worst < 1e-9, ("turned round", worst)
PYEOF

# The circles at a listed frequency and between two, with the defaults and with levels given.
for args in "--design 3.vdx --element 2" "--design 3.vdx --element 2 --at 87.5 --gain 10,12 --nf 1.5" \
            "--design 4.vdx --element 1 --at 120" "--design 4.vdx --element 1 --gain 15,20"; do
  # shellcheck disable=SC2086
  "$BIN" --circles $args > circles.csv || fail "--circles $args"
  "$PY" - $args <<'PYEOF' || fail "circles $args"
import csv, sys
import numpy as np
import skrf
args = sys.argv[1:]
opt = lambda name, default=None: args[args.index(name) + 1] if name in args else default
design = opt("--design")
at = float(opt("--at", "100"))
if design == "3.vdx":
    net = skrf.Network("stable.s2p")
else:
    net = skrf.Network(frequency=skrf.Frequency.from_f([50, 100, 150], unit="mhz"), s=np.load("unstable.npy"), z0=75)
f = net.frequency.f / 1e6
def lin(x): return np.interp(at, f, x.real) + 1j * np.interp(at, f, x.imag)
S = np.array([[lin(net.s[:, i, j]) for j in range(2)] for i in range(2)])
r0 = net.z0[0, 0].real
r = (50 - r0) / (50 + r0)  # to the chart's 50 ohm
S = (S - r * np.eye(2)) @ np.linalg.inv(np.eye(2) - r * S)
s11, s12, s21, s22 = S[0, 0], S[0, 1], S[1, 0], S[1, 1]
D = s11 * s22 - s12 * s21
K = (1 - abs(s11) ** 2 - abs(s22) ** 2 + abs(D) ** 2) / (2 * abs(s12 * s21))
mu = (1 - abs(s11) ** 2) / (abs(s22 - D * np.conj(s11)) + abs(s12 * s21))
if at in f:  # scikit-rf's own K at a listed frequency (its reference is the file's)
    k_skrf = net.stability[list(f).index(at)]
    if r0 == 50: assert abs(k_skrf - K) < 1e-12, (k_skrf, K)
rows = list(csv.reader(open("circles.csv")))
assert rows[0] == ["name", "level", "re", "im", "radius"], rows[0]
got = {}
for row in rows[1:]: got.setdefault(row[0], []).append(row[1:])
num = lambda v: float(v) if v != "" else None
def check(name, re, im=None, radius=None, tol=1e-9, level=None, index=0):
    row = got[name][index]
    if level is not None: assert abs(float(row[0]) - level) < 1e-12, (name, row, level)
    for v, w in ((row[1], re), (row[2], im), (row[3], radius)):
        if w is None: assert v == "", (name, row)
        else: assert abs(float(v) - w) < tol, (name, row, w)
check("K", K, tol=1e-12); check("delta", abs(D), tol=1e-12); check("mu", mu, tol=1e-12)
stable = K > 1 and abs(D) < 1
C1, C2 = s11 - D * np.conj(s22), s22 - D * np.conj(s11)
B1 = 1 + abs(s11) ** 2 - abs(s22) ** 2 - abs(D) ** 2
B2 = 1 + abs(s22) ** 2 - abs(s11) ** 2 - abs(D) ** 2
if stable:
    gms = (B1 - np.sqrt(B1 ** 2 - 4 * abs(C1) ** 2)) / (2 * C1)
    gml = (B2 - np.sqrt(B2 ** 2 - 4 * abs(C2) ** 2)) / (2 * C2)
    check("gms", gms.real, gms.imag); check("gml", gml.real, gml.imag)
else:
    check("gms", None); check("gml", None)
cs = np.conj(C1) / (abs(s11) ** 2 - abs(D) ** 2); rs = abs(s12 * s21) / abs(abs(s11) ** 2 - abs(D) ** 2)
cl = np.conj(C2) / (abs(s22) ** 2 - abs(D) ** 2); rl = abs(s12 * s21) / abs(abs(s22) ** 2 - abs(D) ** 2)
check("source_stability", cs.real, cs.imag, rs); check("load_stability", cl.real, cl.imag, rl)
msg = abs(s21) / abs(s12)
gmax = msg * (K - np.sqrt(K * K - 1)) if stable else msg
gains = [float(v) for v in opt("--gain").split(",")] if opt("--gain") else [10 * np.log10(gmax) - d for d in (1, 2, 3)]
for i, gdb in enumerate(gains):
    g = 10 ** (gdb / 10) / abs(s21) ** 2
    rad = 1 - 2 * K * abs(s12 * s21) * g + abs(s12 * s21) ** 2 * g ** 2
    for name, a, C in (("gain_available", s11, C1), ("gain_operating", s22, C2)):
        den = 1 + g * (abs(a) ** 2 - abs(D) ** 2)
        if rad < 0 or (stable and g * abs(s12 * s21) > K): check(name, None, level=gdb, index=i); continue
        c = g * np.conj(C) / den
        check(name, c.real, c.imag, np.sqrt(rad) / abs(den), level=gdb, index=i)
if design == "3.vdx":
    nf_f = [50, 100, 150]
    nf = np.interp(at, nf_f, [0.9, 1.1, 1.3])
    opts = [m * np.exp(1j * np.radians(a)) for m, a in ((0.55, 120), (0.5, 135), (0.45, 150))]
    go = np.interp(at, nf_f, [o.real for o in opts]) + 1j * np.interp(at, nf_f, [o.imag for o in opts])
    rn = np.interp(at, nf_f, [0.28, 0.26, 0.24])
    check("gopt", go.real, go.imag)
    levels = [float(v) for v in opt("--nf").split(",")] if opt("--nf") else [nf + d for d in (0.25, 0.5, 1)]
    for i, level in enumerate(levels):
        N = (10 ** (level / 10) - 10 ** (nf / 10)) / (4 * rn) * abs(1 + go) ** 2
        c = go / (N + 1)
        check("noise", c.real, c.imag, np.sqrt(N * (N + 1 - abs(go) ** 2)) / (N + 1), level=level, index=i)
else:
    check("gopt", None)
    assert "noise" not in got
PYEOF
done

# Not a block, out of range, bad arguments: one line and status 2.
for args in "--design 3.vdx --element 1" "--design 3.vdx --element 2 --at 40" "--design 3.vdx --element 9" \
            "--design 3.vdx" "--design 3.vdx --element 2 --gain x"; do
  set +e
  # shellcheck disable=SC2086
  "$BIN" --circles $args > circles.csv 2> err.txt
  status=$?
  set -e
  [[ $status -eq 2 && $(wc -l < err.txt) -eq 1 && ! -s circles.csv ]] || fail "--circles $args: status $status, $(cat err.txt)"
done
grep -q "element 1 is not a block" <(set +e; "$BIN" --circles --design 3.vdx --element 1 2>&1) || fail "not a block: no reason"

# Outside the block's frequencies (f0 40 MHz, the file from 50): the nodes after it say so, the chart
# has no point for them.
run_keys ' 50{Enter}40{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}Bstable{Enter}{F8}C20{Enter}P{F6}{F6}{text block_node.txt}{F6}{text last_node.txt}{F6}{text cursor.txt}'
[[ $status -eq 0 ]] || fail "out of range: status $status: $(cat err.txt)"
expect_line block_node.txt 3 "out of range"
expect_line last_node.txt 3 "out of range"
expect_line cursor.txt 3 " R = "

# Ctrl-A over a selected block, then again: the screen exactly as before, also with F4 between them;
# key 1 puts the cursor on the simultaneous match, the readout then its impedance.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}Bstable{Enter}{F8}C20{Enter}P{F6}{F6}{shot before.png}{Ctrl-A}{shot shown.png}{text shown.txt}{Ctrl-A}{shot hidden.png}{Ctrl-A}{F4}{Ctrl-A}{F4}{shot again.png}{Ctrl-A}1{text at_gms.txt}'
[[ $status -eq 0 ]] || fail "Ctrl-A: status $status: $(cat err.txt)"
cmp -s before.png hidden.png || fail "Ctrl-A twice does not give the screen back"
cmp -s before.png again.png || fail "Ctrl-A, F4, Ctrl-A, F4 does not give the screen back"
! cmp -s before.png shown.png || fail "Ctrl-A drew nothing"
expect_line shown.txt 22 "K="
expect_line shown.txt 23 "stable"
"$BIN" --circles --design 3.vdx --element 2 > at_f0.csv
"$PY" - <<'PYEOF' || fail "key 1: the readout is not at the simultaneous match"
import csv
gms = [r for r in csv.reader(open("at_f0.csv")) if r[0] == "gms"][0]
g = complex(float(gms[2]), float(gms[3]))
z = 50 * (1 + g) / (1 - g)
rows = open("at_gms.txt", encoding="utf-8").read().split("\n")
r, x = float(rows[2][65:76]), float(rows[3][65:76])
# The cursor sits on a pixel: within a pixel's worth of impedance.
assert abs(complex(r, x) - z) < 0.02 * abs(z) + 0.5, (r, x, z)
PYEOF

# A block's file follows its element: Del moves the later block up, undo brings both back, a design
# opened and saved again is the same file.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}Bstable{Enter}{F8}Bunstable{Enter}{F6}{F6}{Del}{Ctrl-S}6{Enter}{Ctrl-Z}{Ctrl-S}7{Enter}{Ctrl-Y}{Ctrl-R}7{Enter}{Ctrl-S}8{Enter}'
[[ $status -eq 0 ]] || fail "Del and undo: status $status: $(cat err.txt)"
[[ "$(sed -n '128,$p' 6.vdx | tr -d '\r')" == $'[extensions]\nelement.2.block=unstable.s2p' ]] || fail "6.vdx: $(sed -n '128,$p' 6.vdx)"
[[ "$(sed -n '128,$p' 7.vdx | tr -d '\r')" == $'[extensions]\nelement.2.block=stable.s2p\nelement.3.block=unstable.s2p' ]] || fail "7.vdx: $(sed -n '128,$p' 7.vdx)"
cmp -s 7.vdx 8.vdx || fail "7.vdx opened and saved again differs"

list_row() {  # file row: columns 61 to 73 of a screen text row, the element list's cells
  "$PY" -c "import sys; print(open(sys.argv[1], encoding='utf-8').read().split('\n')[int(sys.argv[2]) - 1][60:73])" "$1" "$2"
}

# A design whose block file has gone: opened, a 3-second notice and "out of range" after it; the export
# and --circles stop naming the file.
mv stable.s2p stable.away
run_keys ' 50{Enter}100{Enter}{Ctrl-R}3{Enter}{F6}{F6}{text gone.txt}' --events events.txt
grep -q "wait 3.000" events.txt || fail "missing block: no notice"
expect_line gone.txt 3 "out of range"
set +e
"$BIN" --export gone.s1p --design 3.vdx 2> err.txt
status=$?
set -e
[[ $status -eq 2 && "$(cat err.txt)" == *"stable.s2p"* && ! -e gone.s1p ]] || fail "export of a missing block: $status $(cat err.txt)"
mv stable.away stable.s2p

# Bad two-port files: refused for three seconds with the reason, asked again; the design is unchanged.
printf '# MHz S RI\n1 .1 0 .2 0 .3 0\n .1 0 .2 0 .3 0\n .1 0 .2 0 .3 0\n' > three.s2p
printf '# MHz S RI\n50 .1 0 .2 0 .3 0 .4 0\n100 .1 0 .2 0 .3 0 .4\n' > short.s2p
printf '# MHz S RI\n100 .1 0 .2 0 .3 0 .4 0\n50 .1 0 .2 0 .3 0 .4 0\n' > unsorted.s2p
printf '# MHz S RI\n50 .1 0 .2 0 .3 0 .4 0\n100 .1 0 .2 0 .3 0 .4 0\n90 1 .5 10 .2\n60 1 .5 10 .2\n' > noise.s2p
for bad in three:2 short:3 unsorted:3 noise:5; do
  run_keys " 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}B${bad%%:*}{Enter}{Enter}{text after.txt}{Ctrl-S}5{Enter}" --events events.txt
  [[ $status -eq 0 ]] || fail "$bad: status $status"
  grep -q "wait 3.000" events.txt || fail "$bad: no 3-second notice"
  expect_line after.txt 13 "L +5.00E-02 S"
  [[ "$(list_row after.txt 14)" == "             " ]] || fail "$bad: row 14 $(sed -n 14p after.txt)"
  [[ "$(sed -n 4p 5.vdx | tr -d '\r ')" == 1 && $(wc -l < 5.vdx) -eq 127 ]] || fail "$bad: 5.vdx has more than the L"
done
# A name that would leave the folder is no name.
cp stable.s2p ..s2p.s2p
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}B..s2p{Enter}{Enter}{text badname.txt}' --events events.txt
grep -q "wait 3.000" events.txt || fail "'..s2p': no notice"
[[ "$(list_row badname.txt 13)" == "             " ]] || fail "'..s2p' taken as a block name"

finish

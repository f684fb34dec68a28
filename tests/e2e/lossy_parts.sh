#!/usr/bin/env bash
# Inductors and capacitors with a finite Q end to end: every node of a few lossy designs at f0 against
# ngspice (the parts as L or C in series with their loss resistance), then a new user's design of Q 50
# inductors: its loss at f0 on the panel, in the band view, in the CSV export and in the design file.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
PY=/usr/bin/python3

# The designs and their keys, made by one small program; each has a start R + jX and its elements as
# kind, value (uH or pF), connection and Q, all at f0 = 100 MHz.
cat > designs.py <<'PYEOF'
DESIGNS = [
    ("L Q 40, C Q 200", (25, -30), [("L", 0.0875, "S", 40), ("C", 31.8, "P", 200)]),
    ("C Q 100, L Q 50", (100, 50), [("C", 10, "S", 100), ("L", 0.1, "P", 50)]),
    ("three parts", (10, 5), [("L", 0.03, "P", 30), ("C", 40, "S", 500), ("L", 0.02, "S", 80)]),
]

def keys(start, parts):
    k = " 50{Enter}100{Enter}II%g{Enter}X%g{Enter}" % start
    for i, (kind, value, conn, q) in enumerate(parts, 1):
        k += "{F8}%s%g{Enter}%s" % (kind, value, conn)
        if q:
            k += "{F6}" * i + "Q%g{Enter}" % q
    return k
PYEOF

# The program's screen at every node, one run a node.
"$PY" - <<'PYEOF'
from designs import DESIGNS, keys
with open("runs.txt", "w") as out:
    for d, (name, start, parts) in enumerate(DESIGNS):
        for node in range(1, len(parts) + 1):
            out.write("%d_%d\t%s\n" % (d, node, keys(start, parts) + "{F6}" * node))
PYEOF
while IFS=$'\t' read -r tag script; do
  run_keys "$script" --screen-text "screen_$tag.txt"
  [[ $status -eq 0 ]] || fail "$tag: status $status"
done < runs.txt

if ! command -v ngspice > /dev/null; then
  echo "SKIP: ngspice is not installed (Debian package ngspice): the circuit-simulator comparison is left out"
else
  # Each node by ngspice: a 1 A AC source into the node, so V(node) is its impedance; a 0 V source in
  # front of the load gives the load's current, and so the power the load takes.
  "$PY" - <<'PYEOF' || fail "the readouts differ from ngspice (above)"
import math, re, subprocess, sys
from designs import DESIGNS

F = 100e6
W = 2 * math.pi * F

def netlist(start, parts):
    r, x = start
    lines = ["lossy ladder", "Vs n0 nl 0", "RL nl nc %.17g" % r]
    if x < 0:
        lines.append("CL nc 0 %.17g" % (-1 / (W * x)))
    elif x > 0:
        lines.append("LL nc 0 %.17g" % (x / W))
    else:
        lines.append("VL nc 0 0")
    for i, (kind, value, conn, q) in enumerate(parts, 1):
        node, before = "n%d" % i, "n%d" % (i - 1)
        if kind == "L":
            element, reactance = "L%d %%s k%d %.17g" % (i, i, value * 1e-6), W * value * 1e-6
        else:
            element, reactance = "C%d %%s k%d %.17g" % (i, i, value * 1e-12), 1 / (W * value * 1e-12)
        # The part, then its loss resistance |X| / Q to the node before it (series) or to ground.
        far = before if conn == "S" else "0"
        if conn == "S":
            lines.append(element % node)
        else:
            lines += ["VN%d %s %s 0" % (i, node, before), element % before]
        lines.append("R%d k%d %s %.17g" % (i, i, far, reactance / q) if q else "VR%d k%d %s 0" % (i, i, far))
    top = "n%d" % len(parts)
    lines += ["I1 0 %s AC 1" % top, ".control", "ac lin 1 %g %g" % (F, F), "set numdgt=15",
              "print v(%s) v(n0) i(vs)" % top, ".endc", ".end"]
    return "\n".join(lines) + "\n"

def solve(start, parts):
    open("ladder.cir", "w").write(netlist(start, parts))
    text = subprocess.run(["ngspice", "-b", "ladder.cir"], capture_output=True, text=True).stdout
    values = {}
    for name, re_, im in re.findall(r"^(\S+) = ([-+0-9.e]+),([-+0-9.e]+)$", text, re.M):
        values[name] = complex(float(re_), float(im))
    if len(values) != 3:
        sys.exit("ngspice gave no result:\n" + text)
    return values

def shown(screen, row, start, end):
    return open(screen, encoding="utf-8").read().split("\n")[row - 1][start:end].strip()

def agrees(text, value, template):
    # The text is the value correctly rounded, or lies within a hair of it at a rounding boundary.
    if text == template % value:
        return True
    unit = 10 ** (math.floor(math.log10(abs(value))) - 4) if "E" in template else 1e-3
    return abs(float(text) - value) <= unit * 0.5000001

failed = 0
for d, (name, start, parts) in enumerate(DESIGNS):
    for node in range(1, len(parts) + 1):
        v = solve(start, parts[:node])
        top = [k for k in v if k not in ("v(n0)", "i(vs)")][0]
        z, zl, il = v[top], v["v(n0)"], v["i(vs)"]
        loss = 10 * math.log10(z.real / (zl * il.conjugate()).real)
        g = (z - 50) / (z + 50)
        mism = 10 * math.log10(1 - abs(g) ** 2)
        screen = "screen_%d_%d.txt" % (d, node)
        checks = [("R", shown(screen, 3, 64, 75), z.real, "%+.4E"), ("X", shown(screen, 4, 64, 75), z.imag, "%+.4E"),
                  ("Loss", shown(screen, 22, 64, 70), loss, "%+.3f"), ("Mism", shown(screen, 23, 64, 70), mism, "%+.3f")]
        for what, text, value, template in checks:
            if not agrees(text, value, template):
                print("FAIL: %s node %d %s: shown %s, ngspice %s" % (name, node, what, text, template % value))
                failed += 1
sys.exit(1 if failed else 0)
PYEOF
fi

# A new user's match: 25 - j30 ohm, then 0.0875 uH of Q 50 in series, 31.8 pF (ideal) in parallel and
# 0.02 uH of Q 50 in series. By the circuit formulas: the power through a series part goes as Re Z (same
# current), through a parallel one as Re Y (same voltage).
design=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.0875{Enter}S{F6}Q50{Enter}{F8}C31.8{Enter}P{F8}L0.02{Enter}S{F6}{F6}{F6}Q50{Enter}'
read -r loss mism < <("$PY" - <<'PYEOF'
import math
w = 2 * 3.1415927 * 100e6
zl = complex(25, -30)
z1 = zl + complex(w * 0.0875e-6 / 50, w * 0.0875e-6)
z2 = 1 / (1 / z1 + 1j * w * 31.8e-12)
z3 = z2 + complex(w * 0.02e-6 / 50, w * 0.02e-6)
ratio = z1.real / zl.real * (1 / z2).real / (1 / z1).real * z3.real / z2.real
g = (z3 - 50) / (z3 + 50)
print("%.6f %.6f" % (10 * math.log10(ratio), 10 * math.log10(1 - abs(g) ** 2)))
PYEOF
)
shown_loss="$(printf '%+.3f' "$loss")"
shown_mism="$(printf '%+.3f' "$mism")"
run_keys "${design}{F6}{F6}{F6}" --screen-text node3.txt
expect_line node3.txt 22 "Loss=$shown_loss dB"
expect_line node3.txt 23 "Mism=$shown_mism dB"
expect_line node3.txt 13 "L +8.75E-02 S A-Zq"
expect_line node3.txt 14 "C +3.18E+01 P S-X "
[[ "$(grep -o 'Loss=' node3.txt | wc -l)" -eq 1 ]] || fail "Loss= is not shown exactly once at F6"
run_keys "${design}R{Enter}" --screen-text band.txt
expect_line band.txt 24 "Loss=$shown_loss dB"
expect_line band.txt 25 "Mism=$shown_mism dB"
[[ "$(grep -o 'Loss=' band.txt | wc -l)" -eq 1 ]] || fail "Loss= is not shown exactly once in the band view"

# Saved, the design file holds the two Q in its block; the CSV export at f0 has the same loss.
run_keys "${design}{Ctrl-S}4{Enter}"
[[ "$(tail -n 3 4.vdx | tr -d '\r')" == $'[extensions]\nelement.1.q=50\nelement.3.q=50' ]] ||
  fail "4.vdx does not end in its Q: $(tail -n 3 4.vdx)"
# Loaded and saved again, byte for byte; the loaded design shows the same loss.
run_keys ' 50{Enter}100{Enter}{Ctrl-R}4{Enter}{Ctrl-S}6{Enter}{F6}{F6}{F6}' --screen-text loaded.txt
cmp -s 4.vdx 6.vdx || fail "4.vdx loaded and saved again differs"
expect_line loaded.txt 22 "Loss=$shown_loss dB"
"$BIN" --export f0.csv --design 4.vdx --from 100 --points 1 > /dev/null 2>&1 || fail "--export failed"
"$PY" - "$loss" "$mism" <<'PYEOF' || fail "the CSV loss columns differ from the formulas"
import csv, sys
row = next(csv.DictReader(open("f0.csv")))
ok = abs(float(row["dissipated_loss_db"]) - float(sys.argv[1])) < 1e-6 and \
     abs(float(row["mismatch_loss_db"]) - float(sys.argv[2])) < 1e-6
sys.exit(0 if ok else 1)
PYEOF
# The same design without Q saves as it always did: no block at all.
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P{Ctrl-S}5{Enter}'
[[ "$(wc -l < 5.vdx)" -eq 127 ]] || fail "an ideal design's file is not its 127 lines"

"$BIN" --help > help.txt
grep -qE '^  Q +Q of the selected L or C' help.txt || fail "--help does not list Q"
finish

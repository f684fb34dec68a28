#!/usr/bin/env python3
"""The network's two-port file and SPICE netlist checked by the tools they are meant for.

Usage: network_check.py BIN. Writes design files into the current folder, exports each one with BIN
(--export, --export-s2p, --export-spice), then
- reads the .s2p with scikit-rf, connects port 2 to the start's one-port (the same design without
  elements, exported with --export) and compares the input reflection with --export's to 1e-9; on
  ladders without loss checks S^H S = I and on all S12 = S21 to 1e-12;
- runs the netlist with ngspice -b and compares its Zin = V(port) with --export's Zin.
The expected numbers are those of the other tools; nothing is computed here from the program's code.
Prints one line per fault and exits 1 if there was any.
"""
import math
import os
import subprocess
import sys

import numpy as np
import skrf

BIN = sys.argv[1]
faults = []
# The program holds pi as 3.1415927 (its documented constant); the start's stored reflection is set
# with it, as the program would have set it.
PROGRAM_PI = 3.1415927
S, P = 83, 80


def zed(r, x):
    return ("Z", 90, r, None, x, 0, 0)


def element(kind, value, conn, ztx=0.0, speed=0.0, att=0.0):
    return (kind, value, conn, ztx, speed, att)


def num(v):
    return " %s " % repr(float(v))


def write_design(name, f0, z0, start, elements):
    """start: (mode, unit letter, second value, first value); elements: (kind code, value, conn, ztx,
    speed factor, dB/m)."""
    mode, unit, second, first = start
    w = 2 * PROGRAM_PI * f0
    if mode == 1 and unit == "X":
        z = complex(first, second)
    elif mode == 2:
        z = complex(first, -1 / (w * second * 1e-6))
    elif mode == 3:
        z = complex(first, w * second)
    elif mode == 4:
        z = 1 / complex(first, w * second * 1e-6)
    elif mode == 5:
        z = 1 / complex(first, -1 / (w * second))
    g = (z - z0) / (z + z0)
    menu = "A" if mode in (4, 5) else "I"
    lines = ["K.ORDANIX", num(f0), num(z0), num(len(elements)), num(mode), num(1), num(len(elements)),
             num(0), unit, num(second), num(first), num(abs(g)), num(math.degrees(math.atan2(g.imag, g.real))),
             menu, num(second), num(first), num(g.real), num(g.imag), num(1), num(232 * g.real + 234),
             num(-172 * g.imag + 173)] + [num(0)] * 6 + ["+"]
    rows = [(0, 0, 0, 0, 0, 0)] + list(elements) + [(0, 0, 0, 0, 0, 0)] * (10 - len(elements))
    for r in rows:
        lines += [num(r[3]), num(r[4]), num(r[5])]
    for r in rows:
        lines += [num(r[0]), num(r[1]), num(r[2]), num(0), num(0), num(0)]
    assert len(lines) == 127
    with open(name, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def run(*args):
    done = subprocess.run([BIN, *args], capture_output=True, text=True)
    if done.returncode != 0:
        faults.append("%s: status %d: %s" % (" ".join(args), done.returncode, done.stderr.strip()))
    return done.returncode == 0


def gamma_of(path):
    return skrf.Network(path).s[:, 0, 0]


def zin_of_gamma(g, z0):
    return z0 * (1 + g) / (1 - g)


Z_, L_, C_, T_, M_ = 90, 76, 67, 84, 77
DESIGNS = {
    # Lumped parts, lossless and lossy (resistors), the transformer; R with a series C as start.
    "lumped": (100, 50, (2, "C", 40, 25), [
        element(L_, 0.05, S), element(C_, 20, P), element(Z_, 10, S, 0), element(Z_, 200, P, 0),
        element(L_, 0.3, P), element(C_, 30, S), element(M_, 1.4, 32)], "band", False),
    # Lines without loss: the cascade and the four stubs; G with a parallel L as start.
    "lines": (100, 50, (5, "L", 0.2, 0.01), [
        element(T_, 0.4, 48, 75, 0.8), element(T_, 0.2, 49, 60, 0.7), element(T_, 0.3, 50, 50, 0.9),
        element(T_, 0.1, 51, 50, 0.66), element(T_, 0.25, 52, 40, 1.0), element(M_, 0.8, 32)], "band", True),
    # The same with loss; R with a series L as start.
    "lossy-lines": (150, 75, (3, "L", 0.02, 30), [
        element(T_, 0.4, 48, 75, 0.8, 0.5), element(T_, 0.2, 49, 60, 0.7, 1.5), element(T_, 0.3, 50, 50, 0.9, 3),
        element(T_, 0.1, 51, 50, 0.66, 2), element(T_, 0.25, 52, 40, 1.0, 0.7), element(L_, 0.04, S)], "band",
        False),
    # G with a parallel C as start, a parallel and a series C, a line.
    "parallel-start": (50, 50, (4, "C", 60, 0.015), [
        element(C_, 50, P), element(T_, 1.2, 48, 50, 0.66), element(C_, 10, S)], "band", True),
    # Z elements with a reactance and a start fixed as R + jX: constant over frequency here, fixed at f0
    # in the netlist, so ngspice agrees at f0 only.
    "fixed": (100, 50, (1, "X", -30, 25), [
        element(Z_, 10, S, -5), element(Z_, 200, P, 100), element(L_, 0.05, S), element(Z_, 0, S, 40)],
        "f0", False),
}


def check_two_port(name, z0, lossless):
    if not (run("--export-s2p", name + ".s2p", "--design", name + ".vdx", "--points", "101") and
            run("--export", name + ".s1p", "--design", name + ".vdx", "--points", "101") and
            run("--export", name + "-start.s1p", "--design", name + "-start.vdx", "--points", "101")):
        return
    two_port = skrf.Network(name + ".s2p")
    start = skrf.Network(name + "-start.s1p")
    loaded = two_port ** start
    expected = gamma_of(name + ".s1p")
    worst = np.max(np.abs(loaded.s[:, 0, 0] - expected))
    if not worst <= 1e-9:
        faults.append("%s: the .s2p with its start differs from --export by %.3g" % (name, worst))
    s = two_port.s
    if abs(two_port.z0[0, 0] - z0) != 0:
        faults.append("%s: the .s2p is referred to %s, not %g" % (name, two_port.z0[0, 0], z0))
    recip = np.max(np.abs(s[:, 0, 1] - s[:, 1, 0]))
    if not recip <= 1e-12:
        faults.append("%s: S12 and S21 differ by %.3g" % (name, recip))
    if lossless:
        unitary = max(np.max(np.abs(m.conj().T @ m - np.eye(2))) for m in s)
        if not unitary <= 1e-12:
            faults.append("%s: S^H S differs from I by %.3g" % (name, unitary))
    print("%s: .s2p with its start within %.2g of --export, S12 - S21 %.2g" % (name, worst, recip))


def check_netlist(name, z0, band):
    extra = ["--points", "101"]
    if band == "two":  # ngspice's "lin 2" sweeps one point: the netlist has two analyses instead
        extra = ["--points", "2"]
    if band == "f0":
        f0 = DESIGNS[name][0]
        extra = ["--from", str(f0), "--to", str(f0), "--points", "1"]
    if not (run("--export-spice", name + ".cir", "--design", name + ".vdx", *extra) and
            run("--export", name + "-spice.s1p", "--design", name + ".vdx", *extra)):
        return
    done = subprocess.run(["ngspice", "-b", name + ".cir"], capture_output=True, text=True)
    if done.returncode != 0 or not os.path.exists(name + ".data"):
        faults.append("%s: ngspice: status %d: %s" % (name, done.returncode, done.stdout[-400:]))
        return
    data = np.atleast_2d(np.loadtxt(name + ".data"))
    zin = data[:, 1] + 1j * data[:, 2]
    expected = zin_of_gamma(gamma_of(name + "-spice.s1p"), z0)
    freqs = skrf.Network(name + "-spice.s1p").f
    if len(zin) != len(expected) or np.max(np.abs(data[:, 0] - freqs) / freqs) > 1e-12:
        faults.append("%s: ngspice swept %d points, --export %d" % (name, len(zin), len(expected)))
        return
    worst = np.max(np.abs(zin - expected) / np.abs(expected))
    if not worst <= 1e-6:
        faults.append("%s: ngspice's Zin differs from --export by %.3g relative" % (name, worst))
    print("%s: ngspice's Zin within %.2g relative of --export over %d points" % (name, worst, len(zin)))


for name, (f0, z0, start, elements, band, lossless) in DESIGNS.items():
    write_design(name + ".vdx", f0, z0, start, elements)
    write_design(name + "-start.vdx", f0, z0, start, [])
    check_two_port(name, z0, lossless)
    check_netlist(name, z0, band)
    if band == "band":
        check_netlist(name, z0, "two")

for fault in faults:
    print("FAIL: " + fault)
sys.exit(1 if faults else 0)

#!/usr/bin/python3
"""Checks Ctrl-O from outside: the worst SWR over the band of the design the program saved after
optimising, recomputed with numpy, against scipy's Nelder-Mead on the same values from the same start.

    band_optimise_check.py DESIGN OPTIMISED.vdx

DESIGN names one of the designs below, as the e2e script types them. The program's worst SWR must be
within 1 % of scipy's, or better, and no worse than the start's.
"""
import sys
from pathlib import Path

import numpy as np
from scipy.optimize import minimize

sys.path.insert(0, str(Path(__file__).resolve().parent))
import yield_check as yc  # noqa: E402

# The elements as yield_check has them (tolerances unused), the band, and which values move.
DESIGNS = {
    "lmatch": dict(z0=50, f1=90, f2=110,
                   start=lambda f: 25 - 1j / (2 * yc.PI * f * 53.05e-6),
                   elements=[("L", "S", 0.06, 0, 1, 0, 0, None), ("C", "P", 20, 0, 1, 0, 0, None)]),
    "line": dict(z0=50, f1=140, f2=150,
                 start=lambda f: (12.5 - 30j) * np.ones_like(f),
                 elements=[("L", "S", 0.05, 0, 1, 0, 0, None), ("C", "P", 15, 0, 1, 0, 0, None),
                           ("T", "0", 0.4, 75, 0.66, 0.3, 0, None), ("C", "S", 40, 0, 1, 0, 0, None)]),
}


def saved_values(path, n):
    lines = Path(path).read_bytes().split(b"\r\n")
    return np.array([float(lines[62 + 6 * i]) for i in range(1, n + 1)])  # line 63 + 6 i, 1-based


def main():
    name, optimised = sys.argv[1:3]
    d = DESIGNS[name]
    n = len(d["elements"])
    v0 = np.array([e[2] for e in d["elements"]])
    x0 = np.array([[e[3] for e in d["elements"]]])

    def swr(values):
        return float(yc.worst_swr(d, np.asarray(values)[None, :], x0)[0])

    def objective(u):
        return swr(v0 * np.exp(np.clip(u, -np.log(100), np.log(100))))

    ours = swr(saved_values(optimised, n))
    best = minimize(objective, np.zeros(n), method="Nelder-Mead",
                    options=dict(xatol=1e-10, fatol=1e-13, maxfev=20000, maxiter=20000))
    theirs = objective(best.x)
    start = swr(v0)
    print(f"{name}: start {start:.6f}, program {ours:.6f}, scipy {theirs:.6f}")
    assert ours <= start, "the program left a worse design"
    assert ours <= theirs * 1.01, "the program is more than 1 % worse than scipy"


if __name__ == "__main__":
    main()

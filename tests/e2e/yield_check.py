#!/usr/bin/python3
"""Checks a `veldranox --yield` run from outside: the summary row it printed and the trial rows of
its --csv file, recomputed with numpy over all trials and the band's 400 columns at once.

    yield_check.py DESIGN SUMMARY.csv TRIALS.csv

DESIGN names one of the designs below, as the e2e script types them. Each trial's values must be the
nominal ones times the factors of the documented generator (splitmix64 from the seed, one draw per
main value and one more for the X of a Z or the Zt of a line, element by element), each trial's worst
SWR must match numpy's to 1e-9, and the count of trials below the limit must match exactly.
"""
import csv
import math
import sys

import numpy as np

PI = 3.1415927  # the program's value of pi
C = 299.792
DB_PER_NEPER = 8.68589
MASK = (1 << 64) - 1

# kind, connection, nominal value, nominal ztx, speed factor, attenuation dB/m, tolerance % of value,
# tolerance % of ztx (None: not drawn)
DESIGNS = {
    "lmatch": dict(z0=50, seed=0x2545F4914F6CDD1D, f1=90, f2=110, swr=1.5,
                   start=lambda f: 25 - 1j / (2 * PI * f * 53.05e-6),
                   elements=[("L", "S", 0.0875, 0, 1, 0, 5, None), ("C", "P", 31.8, 0, 1, 0, 5, None)]),
    "mixed": dict(z0=50, seed=987654321, f1=140, f2=150, swr=3.4,
                  start=lambda f: (12.5 - 30j) * np.ones_like(f),
                  elements=[("L", "S", 0.05, 0, 1, 0, 2, None), ("C", "P", 15, 0, 1, 0, 3, None),
                            ("T", "0", 0.4, 75, 0.66, 0.3, 1, 2), ("T", "3", 0.2, 50, 0.8, 0.1, 1, 2),
                            ("Z", "S", 5, 10, 1, 0, 4, 4), ("M", "", 1.3, 0, 1, 0, 1, None),
                            ("T", "2", 0.15, 100, 0.9, 0, 1, 2), ("C", "S", 40, 0, 1, 0, 3, None)]),
}


def splitmix(state):
    while True:
        state = (state + 0x9E3779B97F4A7C15) & MASK
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        z ^= z >> 31
        yield (z >> 11) * 2.0 ** -53


def columns(f1, f2):
    f = f1 + (f2 - f1) * np.arange(400) / 399
    f[-1] = f2
    return f


def worst_swr(d, values, ztx):
    """values, ztx: (trials, elements). The worst SWR over the 400 columns of each trial."""
    f = columns(d["f1"], d["f2"])[None, :]
    w = 2 * PI * f
    z = d["start"](columns(d["f1"], d["f2"]))[None, :] * np.ones((values.shape[0], 1))
    for k, (kind, conn, *_rest) in enumerate(d["elements"]):
        v = values[:, k:k + 1]
        x = ztx[:, k:k + 1]
        if kind in "LCZ":
            part = {"L": lambda: 1j * w * v, "C": lambda: 1 / (1j * w * v * 1e-6), "Z": lambda: v + 1j * x}[kind]()
            z = z + part if conn == "S" else z * part / (z + part)
        elif kind == "M":
            z = z * v * v
        else:
            sf, att = _rest[2], _rest[3]
            l = v / sf
            t = np.tanh((att / DB_PER_NEPER) * l + 1j * (2 * PI * f / C) * l)
            if conn == "0":
                z = x * (z + x * t) / (x + z * t)
            else:
                stub = x / t if conn in "13" else x * t
                z = z + stub if conn in "12" else z * stub / (z + stub)
    m = np.abs((z - d["z0"]) / (z + d["z0"]))
    m = np.where(np.isfinite(m) & (m <= 1), m, 1.0).max(axis=1)
    with np.errstate(divide="ignore"):
        return np.where(m < 1, (1 + m) / (1 - m), np.inf)


def main():
    name, summary_path, trials_path = sys.argv[1:4]
    d = DESIGNS[name]
    with open(summary_path) as fh:
        rows = list(csv.reader(fh))
    assert rows[0] == ["yield", "low95", "high95", "trials", "passed", "worst_swr", "rl_f0_mean_db",
                       "rl_f0_std_db"], rows[0]
    assert len(rows) == 2, "one summary row"
    summary = dict(zip(rows[0], rows[1]))
    with open(trials_path) as fh:
        table = list(csv.reader(fh))
    n = len(d["elements"])
    assert table[0] == ["trial"] + [f"{c}{i}" for i in range(1, n + 1) for c in ("value", "ztx")] + ["worst_swr"]
    data = np.array([[float(x) for x in r] for r in table[1:]])
    trials = data.shape[0]
    assert int(summary["trials"]) == trials
    assert np.array_equal(data[:, 0], np.arange(1, trials + 1))
    values, ztx, swr = data[:, 1:2 * n:2], data[:, 2:2 * n + 1:2], data[:, -1]

    # The factors of the documented generator, trial by trial, element by element.
    draw = splitmix(d["seed"])
    expect_v, expect_x = np.zeros((trials, n)), np.zeros((trials, n))
    for t in range(trials):
        for k, (_kind, _conn, v0, x0, _sf, _att, tv, tx) in enumerate(d["elements"]):
            expect_v[t, k] = v0 * (1 + 2 * (next(draw) - 0.5) * (tv / 100))
            if tx is not None:
                expect_x[t, k] = x0 * (1 + 2 * (next(draw) - 0.5) * (tx / 100))
    assert np.allclose(values, expect_v, rtol=1e-14, atol=0), "values are not the generator's"
    assert np.allclose(ztx, expect_x, rtol=1e-14, atol=0), "second values are not the generator's"

    ours = worst_swr(d, values, ztx)
    finite = np.isfinite(ours)
    assert np.array_equal(finite, np.isfinite(swr)), "total reflections differ"
    assert np.allclose(swr[finite], ours[finite], rtol=1e-9, atol=0), \
        f"worst SWR differs by {np.max(np.abs(swr[finite] / ours[finite] - 1))}"
    passed = int(np.count_nonzero(ours < d["swr"]))
    assert passed == int(summary["passed"]), f"numpy passes {passed}, the program {summary['passed']}"
    assert math.isclose(float(summary["yield"]), passed / trials, rel_tol=1e-15)
    assert math.isclose(float(summary["worst_swr"]), float(ours.max()), rel_tol=1e-9)
    print(f"{name}: {passed} of {trials} trials pass, as numpy counts them")


if __name__ == "__main__":
    main()

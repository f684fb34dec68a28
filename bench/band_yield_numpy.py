#!/usr/bin/python3
"""The work of BM_BandYield100000Trials400Columns in numpy: the reference ladder solver
(ladder_numpy.py beside bench_numpy.py) on the eight-element network, vectorised over trials and the
400 columns of 140..150 MHz, in blocks of trials that fit in memory, every value scattered by 5 %,
then each trial's worst |Γ|. Prints the median of three runs.

    band_yield_numpy.py REFERENCE_FOLDER
"""
import statistics
import sys
import time
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(sys.argv[1]).resolve()))
import netjson as nj  # noqa: E402
import ladder_numpy as ln  # noqa: E402

TRIALS, COLUMNS, BLOCK = 100000, 400, 2500


def run(net, rng):
    n = len(net["elements"])
    v0 = np.array([e["value"] for e in net["elements"]])
    z0 = np.array([e["ztx"] for e in net["elements"]])
    second = np.array([e["kind"] in ("Z", "T") for e in net["elements"]])
    f = np.linspace(140.0, 150.0, COLUMNS)[None, :]
    worst = np.empty(TRIALS)
    for b in range(0, TRIALS, BLOCK):
        vals = v0 * rng.uniform(0.95, 1.05, (BLOCK, n))
        ztx = np.where(second, z0 * rng.uniform(0.95, 1.05, (BLOCK, n)), z0)
        g = ln.output_gamma(net, nj.PI_APPROX, f0=f, values=vals[:, None, :], ztx=ztx[:, None, :])
        worst[b:b + BLOCK] = np.abs(g).max(axis=1)
    return worst


def main():
    net = nj.load_network(str(Path(sys.argv[1]) / "eight_elements.json"))
    rng = np.random.default_rng(1)
    times = []
    for _ in range(3):
        t = time.perf_counter()
        run(net, rng)
        times.append(time.perf_counter() - t)
    print(f"numpy {np.__version__}: band yield {TRIALS} trials x {COLUMNS} columns {statistics.median(times):.2f} s")


if __name__ == "__main__":
    main()

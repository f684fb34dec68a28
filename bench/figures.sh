#!/usr/bin/env bash
# The heavy commands against the numpy yardstick, measured side by side: each round runs the
# benchmarks (median of 5) and then numpy, and prints the ratios of that round; the machine may be
# shared, so only ratios taken in the same minute mean anything. Then the peak memory of a 10^6-point
# export. Wall times: a MonteCarlo run's is the 99999-trial run less the same prompts without trials.
#   bench/figures.sh [ROUNDS]   (default 3; builds build-bench as scripts/bench does)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-3}"
build="$here/build-bench"
reference="${VDX_REFERENCE:-$here/../shared/reference}"
[[ -f "$reference/bench_numpy.py" ]] || reference="$here/../../shared/reference"
[[ -f "$reference/bench_numpy.py" ]] || { echo "no bench_numpy.py beside the checkout (set VDX_REFERENCE)"; exit 1; }
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVDX_BUILD_TESTS=OFF -DVDX_BUILD_WINDOW=OFF \
    -DVDX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"${VDX_JOBS:-4}" --target veldranox_bench veldranox >"$build/build.log" 2>&1 || {
    cat "$build/build.log"
    exit 1
}
date -u '+%Y-%m-%d %H:%M UTC'
nproc | sed 's/^/cores: /'
for ((r = 1; r <= rounds; ++r)); do
  uptime | sed 's/.*load average/load average/'
  ours="$("$build/bench/veldranox_bench" --benchmark_filter='MonteCarlo|AutotuneEight|SweepEight' \
      --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)"
  numpy="$(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$reference/bench_numpy.py")"
  OURS="$ours" NUMPY="$numpy" /usr/bin/python3 - <<'PY'
import json, os, re
runs = {b["run_name"]: b["real_time"] for b in json.loads(os.environ["OURS"])["benchmarks"]
        if b.get("aggregate_name") == "median"}
m = re.search(r"MonteCarlo 99999 trials ([0-9.]+) ms, sweep 5000 points ([0-9.]+) ms", os.environ["NUMPY"])
np_mc, np_sweep = float(m.group(1)), float(m.group(2))
mc = runs["BM_MonteCarlo99999Trials"] - runs["BM_MonteCarloNoTrials"]
mc1 = runs["BM_MonteCarlo99999TrialsOneThread"] - runs["BM_MonteCarloNoTrials"]
sweep = runs["BM_SweepEightElements5000Steps"]
print(f"  numpy: MonteCarlo {np_mc:.1f} ms, sweep {np_sweep:.2f} ms")
print(f"  MonteCarlo {mc:.1f} ms = {mc / np_mc:.2f} x numpy; on one thread {mc1:.1f} ms = {mc1 / np_mc:.2f} x numpy")
print(f"  sweep {sweep:.2f} ms = {sweep / np_sweep:.2f} x numpy; autotune {runs['BM_AutotuneEightElements']:.2f} ms")
PY
done
"$here/bench/export_memory.sh" "$build/apps/veldranox/veldranox"

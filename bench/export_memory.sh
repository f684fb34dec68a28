#!/usr/bin/env bash
# Peak memory of a 10^6-point CSV export (and of a 10^6-point .s1p beside it): the export writes its
# text a piece at a time, so its peak stays near what the band's numbers take. Measured with
# /usr/bin/time -v (Debian package "time").
#   bench/export_memory.sh [BINARY]   (default: build/apps/veldranox/veldranox)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/apps/veldranox/veldranox}"
[[ -x "$bin" ]] || { echo "no binary at $bin: build first or give its path"; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config"
printf '299.792\n20\n\nE\n' > vdx.cfg
# Z0 50, f0 145, start 12.5 - j30, then a series L, a parallel C and a line, saved as 1.vdx.
printf '%s' ' 50{Enter}145{Enter}{Space}IC.05{Enter}OC15{Enter}IT.4{Enter}75{Enter}.66{Enter}.3{Enter}{Ctrl-S}1{Enter}' > keys.txt
"$bin" --headless --keys keys.txt > /dev/null 2>&1 || true
[[ -s 1.vdx ]] || { echo "the design run wrote no 1.vdx"; exit 1; }
for out in band.csv band.s1p; do
  /usr/bin/time -v "$bin" --export "$out" --design 1.vdx --points 1000000 2> time.txt > /dev/null
  peak_kb="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' time.txt)"
  wall="$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' time.txt)"
  echo "$out: 1000000 points, $(wc -c < "$out") bytes, peak $((peak_kb / 1024)) MB ($peak_kb kB), wall $wall"
done

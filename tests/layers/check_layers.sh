#!/usr/bin/env bash
# The layer check on a small tree: quiet about includes that point down, failing on one that points up
# and on a cycle, whatever the order says.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/low" "$tree/mid" "$tree/high"
printf '#pragma once\nint low();\n' >"$tree/low/low.h"
printf '#pragma once\n#include "low/low.h"\nint mid();\n' >"$tree/mid/mid.h"
printf '#include "mid/mid.h"\n#include "low/low.h"\n#include "high/high.h"\n' >"$tree/high/high.cpp"
printf '#pragma once\n' >"$tree/high/high.h"

fail() { echo "FAIL: $*"; exit 1; }

out="$("$check" --root "$tree" --order "low mid high")" || fail "a tree that includes downwards only was refused"
grep -q 'mid .*-> low' <<<"$out" || fail "the graph was not printed: $out"

# One include against the order.
printf '#pragma once\n#include "high/high.h"\nint low();\n' >"$tree/low/low.h"
if err="$("$check" --root "$tree" --order "low mid high" 2>&1)"; then fail "an upward include passed"; fi
grep -q 'low/low.h:2: low/ includes high/, which is above it' <<<"$err" || fail "no place named: $err"
grep -q 'include cycle between folders: high -> low -> high' <<<"$err" || fail "the cycle was not named: $err"

# The same tree with the order turned round still has its cycle.
if err="$("$check" --root "$tree" --order "high mid low" 2>&1)"; then fail "a cycle passed"; fi
grep -q 'include cycle' <<<"$err" || fail "the cycle was not named: $err"

# A folder the order does not know.
printf '#pragma once\nint low();\n' >"$tree/low/low.h"
mkdir -p "$tree/extra" && printf '#pragma once\n' >"$tree/extra/extra.h"
if err="$("$check" --root "$tree" --order "low mid high" 2>&1)"; then fail "an unknown folder passed"; fi
grep -q 'folder extra/ is not in the layer order' <<<"$err" || fail "the unknown folder was not named: $err"
echo "layer check: all cases as expected"

#!/usr/bin/env bash
# The include check on a small tree: quiet about includes the map allows, failing on one it does not
# allow, on a folder it does not know, on a cycle in the map and on a loop between the units of a folder.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/low" "$tree/mid" "$tree/high"
printf 'low:\nmid: low\nhigh: low mid\n' >"$tree/dependencies.txt"
printf '#pragma once\nint low();\n' >"$tree/low/low.h"
printf '#pragma once\n#include "low/low.h"\nint mid();\n' >"$tree/mid/mid.h"
printf '#include "mid/mid.h"\n#include "low/low.h"\n#include "high/high.h"\n' >"$tree/high/high.cpp"
printf '#pragma once\n' >"$tree/high/high.h"

fail() { echo "FAIL: $*"; exit 1; }

out="$("$check" --root "$tree")" || fail "a tree that keeps to its map was refused"
grep -q 'mid .*-> low' <<<"$out" || fail "the graph was not printed: $out"

# One include the map does not allow (and that closes a loop between the folders).
printf '#pragma once\n#include "high/high.h"\nint low();\n' >"$tree/low/low.h"
if err="$("$check" --root "$tree" 2>&1)"; then fail "a forbidden include passed"; fi
grep -q 'low/low.h:2: low/ includes high/, which the map does not allow' <<<"$err" || fail "no place named: $err"
printf '#pragma once\nint low();\n' >"$tree/low/low.h"

# mid may not use high, even though high is no lower: the map allows exactly what it lists.
printf '#pragma once\n#include "low/low.h"\n#include "high/high.h"\nint mid();\n' >"$tree/mid/mid.h"
if err="$("$check" --root "$tree" 2>&1)"; then fail "an include outside the map passed"; fi
grep -q 'mid/mid.h:3: mid/ includes high/' <<<"$err" || fail "no place named: $err"
printf '#pragma once\n#include "low/low.h"\nint mid();\n' >"$tree/mid/mid.h"

# A cycle in the map itself.
printf 'low: high\nmid: low\nhigh: low mid\n' >"$tree/dependencies.txt"
if err="$("$check" --root "$tree" 2>&1)"; then fail "a cycle in the map passed"; fi
grep -q 'cycle in the dependency map: high -> low -> high' <<<"$err" || fail "the cycle was not named: $err"
printf 'low:\nmid: low\nhigh: low mid\n' >"$tree/dependencies.txt"

# Two units of one folder that include each other.
printf '#pragma once\n#include "mid/other.h"\nint mid();\n' >"$tree/mid/mid.h"
printf '#pragma once\nint other();\n' >"$tree/mid/other.h"
printf '#include "mid/other.h"\n#include "mid/mid.h"\n' >"$tree/mid/other.cpp"
if err="$("$check" --root "$tree" 2>&1)"; then fail "a loop inside a folder passed"; fi
grep -q 'include loop inside mid/: mid -> other -> mid' <<<"$err" || fail "the loop was not named: $err"
rm "$tree/mid/other.cpp"

# A folder the map does not know.
mkdir -p "$tree/extra" && printf '#pragma once\n' >"$tree/extra/extra.h"
if err="$("$check" --root "$tree" 2>&1)"; then fail "an unknown folder passed"; fi
grep -q 'folder extra/ is not in the dependency map' <<<"$err" || fail "the unknown folder was not named: $err"
rm -r "$tree/extra"
"$check" --root "$tree" >/dev/null || fail "the mended tree was refused"
echo "layer check: all cases as expected"

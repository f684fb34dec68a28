#!/usr/bin/env bash
# The layout check on a small tree: quiet about named places and the layout header itself, failing on a
# literal row and column, also when the call is spread over lines.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/layout" "$tree/chart"
printf 'inline constexpr int kTitleRow = 22;\nvoid f(P& p) { printAt(p, 22, 60, "x"); }\n' >"$tree/layout/panel_layout.h"
printf 'void g(P& p, int i) {\n    printAt(p, kTitleRow, kPanelColumn, "a");\n    printAt(p, listRow(i), 80, "*");\n    printAt(p, kListFirstRow + 1, 73, "k");\n}\n' >"$tree/chart/rows.cpp"

fail() { echo "FAIL: $*"; exit 1; }

"$check" --root "$tree" >/dev/null || fail "named places were refused"

printf 'void h(P& p) {\n    locate(p, 22, 60);\n    printAt(\n        p, 23, 62, "N=");\n}\n' >"$tree/chart/bad.cpp"
if err="$("$check" --root "$tree" 2>&1)"; then fail "literal places passed"; fi
grep -q 'chart/bad.cpp:2: locate(p, 22, 60)' <<<"$err" || fail "the locate was not named: $err"
grep -q 'chart/bad.cpp:3: printAt( p, 23, 62,' <<<"$err" || fail "the call over two lines was not named: $err"
grep -q '^layout/panel_layout.h:' <<<"$err" && fail "the layout header was checked: $err"
grep -q 'rows.cpp' <<<"$err" && fail "a named place was reported: $err"
echo "layout check: all cases as expected"

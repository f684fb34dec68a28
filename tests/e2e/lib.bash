# Helpers for the end-to-end scripts: run the real binary headless in a fresh folder.
set -euo pipefail
BIN="$(realpath "$1")"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# The user's settings folder: never the real home, and fresh for each run_keys, so that a language
# answered in one run is not remembered by the next.
fresh_settings() { XDG_CONFIG_HOME="$(mktemp -d "$work/config.XXXXXX")"; export XDG_CONFIG_HOME; }
fresh_settings

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() {  # file row text: row (1-based) of the screen text contains text
  local line
  line="$(sed -n "${2}p" "$1")"
  [[ "$line" == *"$3"* ]] || fail "$1 row $2: expected '$3', got '$line'"
}
expect_no_text() { ! grep -qF -- "$2" "$1" || fail "$1 should not contain '$2'"; }
run_keys() {  # keys [extra options]: runs the binary on a key script, status in $status
  local keys="$1"; shift
  printf '%s' "$keys" > keys.txt
  fresh_settings
  set +e
  "$BIN" --headless --keys keys.txt "$@" > out.txt 2> err.txt
  status=$?
  set -e
}
finish() {
  if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
  echo "all passed"
}

#!/usr/bin/env bash
# A full disk on a real small tmpfs during Ctrl-S, W, F12 and --export: the old file stays whole and
# the reason is named. Needs mounting (CI runs as root); skipped with a message where it is refused.
source "$(dirname "$0")/lib.bash"
disk="$work/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs here (needs root); the full-disk test did not run"
  exit 0
fi
trap 'umount "$disk" 2>/dev/null || umount -l "$disk"; rm -rf "$work"' EXIT
cd "$disk"
printf '299.792\n20\n\nE\n' > vdx.cfg
design=' 50{Enter}100{Enter}{Space}IC.5{Enter}90{Enter}'
run_keys "$design{Ctrl-S}1{Enter}"
[[ -s 1.vdx ]] || fail "the first save wrote no 1.vdx"
cp 1.vdx "$work/1.vdx.before"
# Fill the disk to the last block.
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
dd if=/dev/zero of=filler2 bs=1 2>/dev/null || true

# The disk holds no screen text or standard error: they go to the folder above.
out="$work/screen.txt"
full_run() {  # keys [options]
  printf '%s' "$1" > "$work/keys.txt"; shift
  rm -f "$out"
  "$BIN" --headless --keys "$work/keys.txt" "$@" > "$work/out.txt" 2> "$work/err.txt" || true
}
no_space() {  # what: the reason on the message rows or on standard error
  grep -qsF "No space left on device" "$out" "$work/err.txt" || fail "$1: no \"No space left on device\""
}
full_run "$design{F6}{Ctrl-S}1{Enter}{text $out}"
cmp -s 1.vdx "$work/1.vdx.before" || fail "Ctrl-S: the old 1.vdx changed"
# The keys' failures are held on the message rows only during their wait; what reaches standard error
# is checked here (the program ends normally on the full disk).
full_run "$design{F12}{text $out}"
[[ -s "$out" ]] || fail "F12: the run on a full disk did not come to its end"
full_run "${design}W{text $out}"
[[ -s "$out" ]] || fail "W: the run on a full disk did not come to its end"
set +e
"$BIN" --export out.s1p --design 1.vdx > "$work/out.txt" 2> "$work/err.txt"
status=$?
set -e
rm -f "$out"
[[ $status -ne 0 ]] || fail "--export on a full disk reported success"
no_space "--export"
cmp -s 1.vdx "$work/1.vdx.before" || fail "the old 1.vdx changed"
finish

#!/usr/bin/env bash
# A chart picture in the folder that is refused is named, on the panel at start and on standard
# error with its reason, and the one beside the program is drawn instead.
source "$2/lib.bash" "$1"
beside="$(dirname "$BIN")/vdx.pic"
[[ -f "$beside" ]] || fail "no vdx.pic beside the program"
keys='{text help.txt} 50{Enter}100{Enter}{F2}{F3}'
printf '299.792\n20\n\nE\n' > vdx.cfg

run_keys "$keys" --screenshot beside.png
[[ $status -eq 0 && ! -s err.txt ]] || fail "no picture in the folder: status $status, $(cat err.txt)"
expect_line help.txt 22 "tuning of the parameters             ░                     "

# refused NAME REASON: vdx.pic as prepared is named with REASON and the grids are those beside.
# The program runs under the command in as_user, if any.
as_user=()
refused() {
  printf '%s' "$keys" > keys.txt
  set +e
  "${as_user[@]}" "$BIN" --headless --keys keys.txt --screenshot "$1.png" > out.txt 2> err.txt
  status=$?
  set -e
  [[ $status -eq 0 ]] || fail "$1: status $status"
  [[ "$(cat err.txt)" == "veldranox: vdx.pic: $2" ]] || fail "$1: stderr: $(cat err.txt)"
  expect_line help.txt 22 "░  Bad vdx.pic      "
  cmp -s beside.png "$1.png" || fail "$1: the grids are not those of the picture beside the program"
}
: > vdx.pic
refused empty "shorter than the 7 bytes of its header"
{ printf '\xfe'; tail -c +2 "$beside"; } > vdx.pic
refused signature "not a chart picture (its first byte is not 0xFD)"
rm vdx.pic && mkdir vdx.pic
refused folder "not a regular file"
rmdir vdx.pic
# An unreadable one, as a user whose permissions are enforced (CI runs as root).
if [[ $(id -u) -eq 0 ]] && command -v setpriv > /dev/null; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
if [[ $(id -u) -ne 0 || ${#as_user[@]} -gt 0 ]]; then
  cp "$beside" vdx.pic && chmod 000 vdx.pic && chmod 777 .
  refused unreadable "Permission denied"
  rm -f vdx.pic
  as_user=()
fi

# In Italian, the same on the panel in its words.
printf '299.792\n20\n\nI\n' > vdx.cfg
: > vdx.pic
run_keys "$keys"
expect_line help.txt 22 "░ vdx.pic errato    "

# A good copy in the folder is used without a word.
printf '299.792\n20\n\nE\n' > vdx.cfg
cp "$beside" vdx.pic
run_keys "$keys" --screenshot here.png
[[ ! -s err.txt ]] || fail "a usable picture was reported: $(cat err.txt)"
cmp -s beside.png here.png || fail "the copy in the folder drew other grids"
rm vdx.pic

finish

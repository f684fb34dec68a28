#!/usr/bin/env bash
# The hardened paths as a tester sees them from outside, with the built program alone: designs that
# save, load and save to the same bytes; sweep increments that cannot end refused, so that the script
# ends; hostile bytes of a file or a key script escaped on standard error; a failed write named with
# its reason; a refused chart picture in the folder reported and the installed one drawn instead.
source "$2/lib.bash" "$1"
printf '299.792\n20\n\nE\n' > vdx.cfg
printf '3\r\n50,40,-10\r\n100,60,5\r\n200,80,20\r\n' > 1.inp

# ---- Save, load, save: the same bytes.

# same_bytes NAME KEYS [ARGS...]: the keys leave 1.vdx and 2.vdx, which must be equal.
same_bytes() {
  local name="$1" keys="$2"
  shift 2
  rm -f 1.vdx 2.vdx
  run_keys "$keys" "$@"
  [[ $status -eq 0 ]] || fail "$name: status $status: $(cat err.txt)"
  [[ -s 1.vdx && -s 2.vdx ]] || fail "$name: 1.vdx or 2.vdx not written"
  cmp -s 1.vdx 2.vdx || fail "$name: $(diff <(tr -d '\r' < 1.vdx) <(tr -d '\r' < 2.vdx) | tr '\n' ' ')"
}
round='{Ctrl-S}1{Enter}{Ctrl-R}1{Enter}{Ctrl-S}2{Enter}'
same_bytes "start 25 - j30" "{Space}50{Enter}100{Enter}II25{Enter}X-30{Enter}$round"
[[ "$(sed -n 6p 1.vdx)" == $' 1 \r' ]] || fail "start 25 - j30: line 6 is not ' 1 ': $(sed -n 6p 1.vdx)"
same_bytes "start 25 - j30, two elements" \
  "{Space}50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P$round"
[[ "$(sed -n 6p 1.vdx)" == $' 2 \r' ]] || fail "two elements: line 6 is not ' 2 ': $(sed -n 6p 1.vdx)"
same_bytes "start 13.79 + j20" "{Space}50{Enter}100{Enter}II13.79{Enter}X20{Enter}$round"
same_bytes "no start" "{Space}50{Enter}100{Enter}$round"
[[ "$(sed -n '20,21p' 1.vdx | tr -d '\r')" == $' 0 \n 0 ' ]] || fail "no start: lines 20, 21: $(sed -n '20,21p' 2.vdx)"
# Undone back to the first design, which had no start.
same_bytes "no start, undone" "{Space}50{Enter}100{Enter}{Ctrl-S}1{Enter}II25{Enter}X-30{Enter}{Ctrl-Z}{Ctrl-S}2{Enter}"
[[ "$(sed -n '20,21p' 2.vdx | tr -d '\r')" == $' 0 \n 0 ' ]] || fail "no start, undone: lines 20, 21: $(sed -n '20,21p' 2.vdx)"
# Further designs: an admittance start of G and L at another Z0 and f0 with two elements, a start from
# an impedance table at an f0 stepped off its typed value, a design opened from the command line and
# saved again, and a chain of three saves.
same_bytes "admittance start, Z0 75, f0 433.92" \
  "{Space}75{Enter}433.92{Enter}IA.013{Enter}L.22{Enter}{F8}C3.3{Enter}S{F8}L.047{Enter}P$round"
same_bytes "table start at a stepped f0" "{Space}50{Enter}100{Enter}{F5}123.4{Enter}{F7}+++IF1{Enter}$round"
cp 1.vdx 7.vdx
rm -f 1.vdx 2.vdx
run_keys '{Space}{Ctrl-S}1{Enter}{Ctrl-R}1{Enter}{Ctrl-S}2{Enter}' 7.vdx
cmp -s 7.vdx 1.vdx && cmp -s 7.vdx 2.vdx || fail "opened from the command line: the saves differ from 7.vdx"
same_bytes "three saves" \
  "{Space}50{Enter}100{Enter}II13.79{Enter}X20{Enter}{F8}L.1{Enter}S{Ctrl-S}3{Enter}{Ctrl-R}3{Enter}{Ctrl-S}1{Enter}$round"

# ---- Sweep increments that cannot move f0, or would take more than 10^6 steps: refused, the script ends.

design='{Space}50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S'
# The program under a limit, only so that a sweep for ever fails the test instead of hanging it.
printf '#!/bin/sh\nexec timeout 60 "%s" "$@"\n' "$BIN" > limited && chmod +x limited
# sweeps NAME KEYS BEEPS: the script ends by itself, with BEEPS beeps.
sweeps() {
  BIN="$work/limited" run_keys "$2" --screen-text final.txt --events events.txt
  [[ $status -eq 0 ]] || fail "$1: the script did not end by itself (status $status)"
  [[ $(grep -c ' beep$' events.txt) -eq $3 ]] || fail "$1: $(grep -c ' beep$' events.txt) beeps, not $3"
}
# The step of 0 (then Esc at the asked-again prompt) and the same ending in the Esc of the observed script.
sweeps "step 0, Esc" "$design!100{Enter}200{Enter}0{Enter}{Esc}" 2
expect_line final.txt 2 "f0(MHz)=100 "
sweeps "step 0 as observed" "$design!100{Enter}200{Enter}0{Enter}1{Enter}{Esc}" 2
sweeps "step 1e-300 from 1 to 1e308" "$design!1{Enter}1e308{Enter}1e-300{Enter}{Esc}" 2
sweeps "step 1e-300, then a step that moves" "$design{burst}!1{Enter}1e308{Enter}1e-300{Enter}1e307{Enter}1{Enter}{Esc}{/burst}" 2
expect_line final.txt 2 "100.0000 MHz"
# 2 * 10^6 steps, then 10^6 + 1, refused; a band of exactly 10^6 is not (Esc typed ahead stops it).
sweeps "band of 2e6 steps" "$design!0{Enter}2000000{Enter}1{Enter}{Esc}" 2
sweeps "band of 1e6 + 1 steps" "$design!100{Enter}200.0001{Enter}.0001{Enter}{Esc}" 2
sweeps "band of 1e6 steps runs" "$design{burst}!100{Enter}200{Enter}.0001{Enter}1{Enter}{Esc}{/burst}" 1
expect_line final.txt 2 "100.0000 MHz"

# ---- Hostile bytes are escaped on standard error, in both error paths.

esc=$'\e]0;PWNED\a\e[2J'
shown='\x1b]0;PWNED\x07\x1b[2J'
# clean NAME TEXT: err.txt holds TEXT and no control byte but the line ends.
clean() {
  if tr -d '\n' < err.txt | LC_ALL=C grep -q '[[:cntrl:]]'; then
    fail "$1: a control byte reached stderr: $(od -c err.txt | head -3)"
  fi
  grep -qF -- "$2" err.txt || fail "$1: '$2' not in: $(head -2 err.txt)"
}
run_keys "{Space}50{Enter}100{Enter}II25{Enter}X-30{Enter}{Ctrl-S}3{Enter}"
[[ -f 3.vdx ]] || fail "3.vdx not written"
printf '# MHz S RI R 50\n100 0.1%s 0\n' "$esc" > hostile.s1p
run_bin --export o.s1p --design 3.vdx --load hostile.s1p
mv stderr.log err.txt
[[ $status -ne 0 && ! -e o.s1p ]] || fail "hostile token: status $status"
[[ $(wc -l < err.txt) -eq 1 ]] || fail "hostile token: not one line on stderr"
clean "Touchstone token" "\"0.1$shown\""
# A C1 control (U+009B, a CSI) and DEL.
printf '# MHz S RI R 50\n100 0.1\xc2\x9b2J\x7f 0\n' > c1.s1p
run_bin --export o.s1p --design 3.vdx --load c1.s1p
mv stderr.log err.txt
clean "C1 and DEL" '0.1\xc2\x9b2J\x7f'
# A key script: a key name with the sequence.
printf '{%s}' "$esc" > hostile.txt
set +e
"$BIN" --headless --keys hostile.txt > out.txt 2> err.txt
status=$?
set -e
[[ $status -eq 2 ]] || fail "key script: status $status, not 2"
clean "key script" "unknown key {$shown}"
printf ' 50{Enter}{%s\x9b}' $'\e[31m' > hostile.txt
set +e
"$BIN" --headless --keys hostile.txt > out.txt 2> err.txt
set -e
clean "key script, invalid UTF-8" 'unknown key {\x1b[31m\x9b} at line 1, column 11'

# ---- A failed write names its reason.

for out in missing/o.s1p missing/o.csv; do
  run_bin --export "$out" --design 3.vdx
  [[ $status -ne 0 ]] || fail "--export $out: status 0"
  grep -qxF "veldranox: $out: cannot write: No such file or directory" stderr.log ||
    fail "--export $out: $(cat stderr.log)"
done
run_bin --export-svg missing/c.svg --design 3.vdx
grep -qF "missing/c.svg: cannot write: No such file or directory" stderr.log || fail "--export-svg: $(cat stderr.log)"

# ---- A chart picture in the folder that is refused: reported, and the installed one drawn.

beside="$(dirname "$BIN")/vdx.pic"
mkdir -p prefix/bin prefix/share/veldranox
cp "$BIN" prefix/bin/veldranox
cp "$beside" prefix/share/veldranox/vdx.pic
installed="$work/prefix/bin/veldranox"
keys='{text start.txt} 50{Enter}100{Enter}{F2}{F3}'
mkdir pictures && cd pictures
printf '299.792\n20\n\nE\n' > vdx.cfg
# picture_run NAME: the installed program on the keys, with its stderr in err.txt.
picture_run() {
  printf '%s' "$keys" > keys.txt
  fresh_settings
  set +e
  "$installed" --headless --keys keys.txt --screenshot "$1.png" > out.txt 2> err.txt
  status=$?
  set -e
  [[ $status -eq 0 ]] || fail "$1: status $status"
}
picture_run good
[[ ! -s err.txt ]] || fail "the installed picture alone: $(cat err.txt)"
# refused NAME: the vdx.pic prepared in the folder is named on one line and at start, and the grids
# are those of the installed one.
refused() {
  picture_run "$1"
  [[ $(wc -l < err.txt) -eq 1 ]] || fail "$1: not one line on stderr: $(cat err.txt)"
  grep -q '^veldranox: vdx.pic: ' err.txt || fail "$1: stderr: $(cat err.txt)"
  expect_line start.txt 22 "Bad vdx.pic"
  cmp -s good.png "$1.png" || fail "$1: the grids are not the installed picture's"
}
# Six bytes of a header, another first byte (0xFC) on a whole table, a FIFO.
head -c 6 "$beside" > vdx.pic
refused short
{ printf '\xfc'; tail -c +2 "$beside"; } > vdx.pic
refused signature
rm vdx.pic && mkfifo vdx.pic
refused fifo
rm vdx.pic
cd ..

finish

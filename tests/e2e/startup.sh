#!/usr/bin/env bash
# Start-up with and without vdx.cfg, quit, the outputs and the option errors.
source "$2/lib.bash" "$1"

# No configuration: the language prompt, then the help page, the prompts and the main loop.
run_keys '{text lang.txt}e{text help.txt} 50{Enter}100{Enter}{text main.txt}qY' \
  --screenshot final.png --screen-text final.txt --events events.txt
[[ $status -eq 0 ]] || fail "quit with Y: status $status"
expect_line lang.txt 1 "VELDRANOX"
expect_line lang.txt 15 "Language/Linguaggio   I=Italiano E=English"
expect_line help.txt 2 "VELDRANOX"
expect_line help.txt 24 "press a key to continue"
expect_line main.txt 1 "Z0=50"
expect_line main.txt 2 "f0(MHz)=100"
expect_line main.txt 12 "Type Val Conn Key Sel"
expect_line main.txt 25 "q=quit r=new ?=help"
[[ $(wc -l < final.txt) -eq 25 ]] || fail "screen text has not 25 lines"
grep -q "^0.000 beep$" events.txt || fail "no beep at the help page: $(cat events.txt)"
# PNG signature and a 640 x 350 header.
[[ "$(head -c 8 final.png | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "final.png is no PNG"
[[ "$(head -c 24 final.png | tail -c 8 | od -An -tx1 | tr -d ' \n')" == "000002800000015e" ]] || fail "PNG not 640x350"

# With the language configured there is no prompt; the Italian texts are used.
printf '299.792\r\n20\r\n\r\nI\r\n' > vdx.cfg
run_keys '{text help.txt} 50{Enter}100{Enter}' --screen-text final.txt
[[ $status -eq 0 ]] || fail "script end: status $status"
expect_no_text help.txt "Language/Linguaggio"
expect_line help.txt 24 "premere un tasto per continuare"
expect_line final.txt 12 "Tipo Val Conn Key Sel"
rm vdx.cfg

# "q" then "n" goes on: the script ends in the main loop, still with status 0.
run_keys 'e 50{Enter}100{Enter}qn{text after.txt}' --screen-text final.txt
[[ $status -eq 0 ]] || fail "q n: status $status"
expect_line after.txt 25 "q=quit r=new ?=help"

# The language answered at the first start is kept for the user: in $XDG_CONFIG_HOME/veldranox, or
# in ~/.config/veldranox without it, the folders made then; the next start asks nothing.
kept_start() {  # keys screen env...: one run with the given environment
  printf '%s' "$1" > keys.txt
  local screen="$2"; shift 2
  env "$@" "$BIN" --headless --keys keys.txt --screen-text "$screen" > out.txt 2> err.txt \
    || fail "kept language run: $(cat err.txt)"
}
kept_start 'i' asked.txt XDG_CONFIG_HOME="$work/xdg"
[[ "$(cat "$work/xdg/veldranox/settings")" == "language=I" ]] || fail "language not kept under XDG_CONFIG_HOME"
kept_start '{text again.txt} 50{Enter}100{Enter}' final.txt XDG_CONFIG_HOME="$work/xdg"
expect_no_text again.txt "Language/Linguaggio"
expect_line final.txt 12 "Tipo Val Conn Key Sel"
mkdir "$work/home"
kept_start 'e' asked.txt -u XDG_CONFIG_HOME HOME="$work/home"
[[ "$(cat "$work/home/.config/veldranox/settings")" == "language=E" ]] || fail "language not kept under ~/.config"
kept_start '{text again.txt} 50{Enter}100{Enter}' final.txt -u XDG_CONFIG_HOME HOME="$work/home"
expect_no_text again.txt "Language/Linguaggio"
expect_line final.txt 12 "Type Val Conn Key Sel"

# Options and scripts that are wrong: a clear message and status 2.
set +e
"$BIN" --bogus > out.txt 2> err.txt; s=$?
set -e
[[ $s -eq 2 ]] && grep -q "unknown option --bogus" err.txt || fail "unknown option: $s $(cat err.txt)"
run_keys 'e {Entr}'
[[ $status -eq 2 ]] && grep -q "unknown key {Entr} at line 1, column 3" err.txt || fail "bad token: $status $(cat err.txt)"
set +e
"$BIN" --headless --keys missing.txt > out.txt 2> err.txt; s=$?
set -e
[[ $s -eq 2 ]] && grep -q "cannot read the key script missing.txt" err.txt || fail "missing script: $s"
# Scripts too big to run are refused before anything runs, without the memory they would take:
# one of more than 10 MB, one that types more than 10 million keys in all, and a FIFO (no writer:
# reading it would wait for ever).
head -c 10000001 /dev/zero | tr '\0' 'a' > big.txt
for i in $(seq 101); do printf '{Up*100000}'; done > many.txt
mkfifo fifo.txt
for script in big.txt many.txt fifo.txt; do
  set +e
  timeout 20 "$BIN" --headless --keys "$script" --screen-text never.txt > out.txt 2> err.txt; s=$?
  set -e
  [[ $s -eq 2 && ! -e never.txt ]] || fail "$script: status $s $(cat err.txt)"
  cp err.txt "err-$script"
done
grep -q "big.txt is larger than 10000000 bytes" err-big.txt || fail "big: $(cat err-big.txt)"
grep -q "more than 10000000 keys in all at line 1, column 1101" err-many.txt || fail "many: $(cat err-many.txt)"
grep -q "cannot read the key script fifo.txt" err-fifo.txt || fail "fifo: $(cat err-fifo.txt)"
# Through a file: a grep -q that stops reading early would break the pipe of a long --help.
"$BIN" --help > help.txt
grep -q -- "--screenshot" help.txt || fail "--help lists no options"

finish

#!/usr/bin/env bash
# Input quoted in a message on standard error reaches the terminal only as text: bytes below 0x20,
# 0x7F and bytes outside UTF-8 appear as \xNN escapes, on every error path of the command line.
source "$2/lib.bash" "$1"

esc=$'\e]0;PWNED\a\e[2J'     # retitles and clears a terminal
shown='\x1b]0;PWNED\x07\x1b[2J'
usage_lines=$(( $("$BIN" --help | wc -l) + 1 ))

# check NAME LINES TEXT: err.txt holds LINES lines, no control byte but their ends, and TEXT.
check() {
  local lines
  lines=$(wc -l < err.txt)
  [[ $lines -eq $2 ]] || fail "$1: $lines lines on stderr, not $2: $(od -c err.txt | head -5)"
  if tr -d '\n' < err.txt | LC_ALL=C grep -q '[[:cntrl:]]'; then
    fail "$1: a control byte reached stderr: $(od -c err.txt | head -5)"
  fi
  grep -qF -- "$3" err.txt || fail "$1: '$3' not in: $(head -1 err.txt)"
}
run() {  # NAME LINES TEXT command...: runs the command with stderr in err.txt, then checks it
  local name="$1" lines="$2" text="$3"; shift 3
  set +e
  "$@" > out.txt 2> err.txt
  local s=$?
  set -e
  [[ $s -ne 0 ]] || fail "$name: status 0"
  check "$name" "$lines" "$text"
}

# A design to export: start 25 - j30 ohm, series L 0.05 uH.
run_keys 'e 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{Ctrl-S}3{Enter}'
[[ -f 3.vdx ]] || fail "3.vdx not written"

# Touchstone files whose tokens carry the sequence: a number, an option, a keyword, a version.
printf '# MHz S RI R 50\n100 0.1%s 0\n' "$esc" > number.s1p
printf '# MHz S RI R 50 %s\n100 0.1 0\n' "$esc" > option.s1p
# (A keyword ends at the first "]" and is read in lower case.)
printf '[Version] 2.0\n[Number of Ports] 1\n[a\e[2j\a]\n' > keyword.s1p
printf '[Version] 2%s\n' "$esc" > version.s1p
printf '[Version] 2.0\n[Number of Ports] 1%s\n' "$esc" > ports.s1p
printf '# MHz S RI R 50\n100 0.1\xe9\xff 0\n' > latin.s1p
run number 1 "number.s1p line 2: \"0.1$shown\" is not a number" "$BIN" --export o.s1p --design 3.vdx --load number.s1p
run option 1 "unknown option \"$shown\"" "$BIN" --export o.s1p --design 3.vdx --load option.s1p
run keyword 1 'unknown keyword [a\x1b[2j\x07]' "$BIN" --export o.s1p --design 3.vdx --load keyword.s1p
run version 1 "version \"2$shown\" is not read" "$BIN" --export o.s1p --design 3.vdx --load version.s1p
run ports 1 "([Number of Ports] 1$shown)" "$BIN" --export o.s1p --design 3.vdx --load ports.s1p
run latin 1 '"0.1\xe9\xff" is not a number' "$BIN" --export o.s1p --design 3.vdx --load latin.s1p

# Arguments and file names of --export.
run from 1 "--from 1$shown: not a number" "$BIN" --export o.s1p --design 3.vdx --from "1$esc"
run points 1 "--points 2$shown: not a whole number" "$BIN" --export o.s1p --design 3.vdx --points "2$esc"
run exportName 1 "--export o$shown.txt: the file must end" "$BIN" --export "o$esc.txt" --design 3.vdx
run loadName 1 "--load l$shown.txt: the file must end" "$BIN" --export o.s1p --design 3.vdx --load "l$esc.txt"
run option 1 "--x$shown does not go with --export" "$BIN" --export o.s1p --design 3.vdx "--x$esc" 1
run design 1 "d$shown.vdx: cannot be read" "$BIN" --export o.s1p --design "d$esc.vdx"
run missingLoad 1 "m$shown.s1p: cannot be read" "$BIN" --export o.s1p --design 3.vdx --load "m$esc.s1p"
run output 1 "f$shown/o.s1p: cannot write: No such file or directory" "$BIN" --export "f$esc/o.s1p" --design 3.vdx

# The program's own arguments: an unknown option, a design, a key script.
run unknown "$usage_lines" "unknown option --$shown" "$BIN" "--$esc"
run openDesign 1 "cannot read d$shown.vdx" "$BIN" --headless --keys keys.txt "d$esc.vdx"
run keysName "$usage_lines" "cannot read the key script k$shown.txt" "$BIN" --headless --keys "k$esc.txt"

# A key script with the sequence as a key name, as a repeat count, and as the name of an output.
printf '{%s}' "$esc" > hostile.txt
run keyName "$usage_lines" "unknown key {$shown} at line 1, column 1" "$BIN" --headless --keys hostile.txt
printf '{Up*%s}' "$esc" > hostile.txt
run repeat "$usage_lines" "bad repeat count in {Up*$shown}" "$BIN" --headless --keys hostile.txt
printf 'e{shot s%s/a.png}{text t%s/a.txt}' "$esc" "$esc" > hostile.txt
run shotName 2 "cannot write s$shown/a.png: No such file or directory" "$BIN" --headless --keys hostile.txt
grep -qF "cannot write t$shown/a.txt: No such file or directory" err.txt || fail "text output not named: $(cat err.txt)"
run screenshot 1 "cannot write p$shown/a.png" "$BIN" --headless --keys keys.txt --screenshot "p$esc/a.png"

# A file name that is valid UTF-8 is shown as it is.
run utf8 1 "Ωµ.vdx: cannot be read" "$BIN" --export o.s1p --design "Ωµ.vdx"

finish
